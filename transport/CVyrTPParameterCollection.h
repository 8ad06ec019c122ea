// The parameters of a received command by name, with typed getters that convert between the TP
// value types and fall back to a default for a missing name. Names are cut to 10 bytes wherever
// they enter or are looked up, and ordered by unsigned bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vyr {

class CVyrBSTR;
class CVyrTPConnection;
class CVyrTPObject;

class CVyrTPParameterCollection {
  struct Entry {
    CVyrTPObject* object;
    bool owns;
  };
  // Kept sorted by name: a command carries a handful of parameters, which one block holds and a
  // binary search finds. std::string orders by unsigned bytes and holds a 10-byte name inline.
  using Map = std::vector<std::pair<std::string, Entry>>;

 public:
  // A cursor over the entries; the collection must outlive it.
  class Iterator {
   public:
    virtual ~Iterator() = default;
    bool HasNext() const;
    // The current name (from the ANSI code page) and object (still the collection's); false at
    // the end, leaving the outputs alone.
    bool Next(CVyrBSTR& name, CVyrTPObject*& object);

   private:
    friend class CVyrTPParameterCollection;
    Iterator(Map::const_iterator position, Map::const_iterator end)
        : m_position(position), m_end(end) {}
    Map::const_iterator m_position;
    Map::const_iterator m_end;
  };

  CVyrTPParameterCollection();
  // Reads count parameters from the connection; a repeated name replaces the earlier value.
  // Errors pass through after the values read so far are released.
  CVyrTPParameterCollection(CVyrTPConnection* connection, std::int32_t count);
  virtual ~CVyrTPParameterCollection();
  CVyrTPParameterCollection(const CVyrTPParameterCollection&) = delete;
  CVyrTPParameterCollection& operator=(const CVyrTPParameterCollection&) = delete;

  // Replaces the entry of the name (releasing its object when it owned it) or adds one.
  void Set(const char* name, CVyrTPObject* object, bool owns);
  CVyrTPObject* GetObject(const char* name) const;

  std::int64_t GetInt64(const char* name, std::int64_t defaultValue) const;
  std::int32_t GetInt32(const char* name, std::int32_t defaultValue) const;
  // On integers only the low 16 bits are tested (booleans travel as Int16 0 or 1).
  bool GetBool(const char* name, bool defaultValue) const;
  double GetDouble(const char* name, double defaultValue) const;
  // The UTF-8 text of a String, valid while the collection holds it; null otherwise.
  const char* GetString(const char* name) const;

  Iterator GetIterator() const;
  std::size_t GetCount() const { return m_entries.size(); }

 private:
  static std::string Key(const char* name);
  Map::const_iterator Find(const std::string& key) const;

  Map m_entries;
};

}  // namespace Vyr
