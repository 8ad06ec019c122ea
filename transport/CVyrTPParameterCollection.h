// The parameters of a received command by name, with typed getters that convert between the TP
// value types and fall back to a default for a missing name. Names are cut to 10 bytes wherever
// they enter or are looked up, and ordered by unsigned bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "transport/TPProtocol.h"

namespace Vyr {

class CVyrBSTR;
class CVyrTPConnection;
class CVyrTPObject;

class CVyrTPParameterCollection {
  struct Entry {
    CVyrTPObject* object;
    bool owns;
  };
  // A name cut to its 10 bytes. Its first 8 and last 2 bytes, zero-padded, as big-endian
  // numbers order names as their unsigned bytes do (no name holds a zero byte), so that the
  // search compares two numbers instead of two texts.
  struct Name {
    std::uint64_t head;
    std::uint32_t tail;
    char text[TP::kMaxNameLength + 1];  // zero-terminated
    bool operator<(const Name& other) const {
      return head != other.head ? head < other.head : tail < other.tail;
    }
    bool operator==(const Name& other) const { return head == other.head && tail == other.tail; }
  };
  // Kept sorted by name: a command carries a handful of parameters, which one block holds and a
  // binary search finds.
  using Map = std::vector<std::pair<Name, Entry>>;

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
  static Name Key(const char* name);
  Map::const_iterator Find(const Name& key) const;

  Map m_entries;
};

}  // namespace Vyr
