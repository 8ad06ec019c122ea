// The abstract path: the text of one file-system path and the operations every kind of path
// offers. Paths are created by CVyrPathWin32::CreatePath; every operation that returns a path
// object or an iterator returns a new one that the caller owns and deletes through the virtual
// destructor.
#pragma once

#include <cstdint>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrLibraryObject.h"
#include "foundation/CVyrPathProgress.h"

namespace Vyr {

class CVyrPathIteratorBase;

class CVyrPathBase : public CVyrLibraryObject {
 public:
  ~CVyrPathBase() override;
  CVyrPathBase(const CVyrPathBase&) = delete;
  CVyrPathBase& operator=(const CVyrPathBase&) = delete;

  // The slots keep this order: code built against an earlier foundation calls them by position.
  virtual void CreateDirectory(bool createParents) = 0;
  virtual void Move(const CVyrPathBase* destination, bool failIfExists,
                    CVyrPathProgressCallback callback, void* context) = 0;
  virtual void Move(const CVyrBSTR& destination, bool failIfExists,
                    CVyrPathProgressCallback callback, void* context) = 0;
  virtual void Delete(bool recursive, CVyrPathProgressCallback callback, void* context) = 0;
  virtual void Copy(const CVyrPathBase* destination, bool flag, CVyrPathProgressCallback callback,
                    void* context) = 0;
  virtual void Copy(const CVyrBSTR& destination, bool flag, CVyrPathProgressCallback callback,
                    void* context) = 0;
  virtual bool Exists() const = 0;
  virtual void SetHidden(bool hidden) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual bool IsHidden() const = 0;
  virtual bool IsReadOnly() const = 0;
  virtual bool IsWritable() const = 0;
  virtual bool IsCompressed() const = 0;
  virtual bool IsDirectory() const = 0;
  virtual bool IsFile() const = 0;
  // A new listing of this directory; CVyrInvalidPathException for a file.
  virtual CVyrPathIteratorBase* GetIterator(const CVyrBSTR& filter) const = 0;
  // A new directory path; CVyrInvalidPathException when there is no parent.
  virtual CVyrPathBase* GetParent() const = 0;
  virtual const CVyrBSTR& GetPath() const;
  virtual CVyrBSTR GetName() const = 0;
  // Byte count of a file; CVyrInvalidPathException for a directory.
  virtual std::uint64_t GetSize() const = 0;
  // File times: 100-nanosecond units since 1601, UTC.
  virtual std::uint64_t GetLastAccessTime() const = 0;
  virtual std::uint64_t GetLastWriteTime() const = 0;
  virtual std::uint64_t GetCreationTime() const = 0;
  virtual void GetTimes(std::uint64_t& creation, std::uint64_t& lastWrite,
                        std::uint64_t& lastAccess) const = 0;
  virtual void SetLastAccessTime(std::uint64_t time) = 0;
  virtual void SetLastWriteTime(std::uint64_t time) = 0;
  virtual void SetCreationTime(std::uint64_t time) = 0;
  // A null pointer leaves that time alone.
  virtual void SetTimes(const std::uint64_t* creation, const std::uint64_t* lastWrite,
                        const std::uint64_t* lastAccess) = 0;
  // The library's attribute flags (ePathAttr...).
  virtual std::uint32_t GetAttributes() const = 0;
  virtual void SetAttributes(std::uint32_t flags) = 0;
  virtual void Touch() = 0;
  virtual CVyrBSTR GetLongPathName() const = 0;
  virtual CVyrPathBase* GetLongPath() const = 0;

 protected:
  CVyrPathBase() = default;
  void SetPath(const CVyrBSTR& path);

 private:
  CVyrBSTR m_path;
};

}  // namespace Vyr
