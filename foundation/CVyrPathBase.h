// The abstract path: the text of one file-system path and the operations every kind of path
// offers. Paths are created by CVyrPathWin32::CreatePath; every operation that returns a path
// object returns a new one that the caller owns and deletes through the virtual destructor.
#pragma once

#include <cstdint>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrLibraryObject.h"

namespace Vyr {

class CVyrPathBase : public CVyrLibraryObject {
 public:
  ~CVyrPathBase() override;
  CVyrPathBase(const CVyrPathBase&) = delete;
  CVyrPathBase& operator=(const CVyrPathBase&) = delete;

  // Operations in the order of the path table. The attribute, time, copy, move, delete and
  // listing operations take their places between these as those layers are added.
  virtual bool Exists() const = 0;
  virtual bool IsDirectory() const = 0;
  virtual bool IsFile() const = 0;
  // A new directory path; CVyrInvalidPathException when there is no parent.
  virtual CVyrPathBase* GetParent() const = 0;
  virtual const CVyrBSTR& GetPath() const;
  virtual CVyrBSTR GetName() const = 0;
  // Byte count of a file; CVyrInvalidPathException for a directory.
  virtual std::uint64_t GetSize() const = 0;
  virtual CVyrBSTR GetLongPathName() const = 0;
  virtual CVyrPathBase* GetLongPath() const = 0;

 protected:
  CVyrPathBase() = default;
  void SetPath(const CVyrBSTR& path);

 private:
  CVyrBSTR m_path;
};

}  // namespace Vyr
