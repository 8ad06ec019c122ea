#include "transport/CVyrTPParameterCollection.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrCString.h"
#include "foundation/VyrHostOrder.h"
#include "transport/CVyrTPCommandReader.h"
#include "transport/CVyrTPObject.h"
#include "transport/CVyrTPStringObject.h"
#include "transport/TPProtocol.h"
#include "transport/TPText.h"

namespace Vyr {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Decimal parse as the platform's atoi does it: leading blanks, a sign, digits up to the first
// other byte; values beyond the 32-bit range saturate at its limits.
std::int32_t ParseInt32(const char* text) {
  while (IsBlank(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
  std::int64_t magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    magnitude = magnitude * 10 + (*text - '0');
    if (magnitude > limit) {
      magnitude = limit;
      break;
    }
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Decimal floating-point parse as the platform's atof does it, independent of the locale.
double ParseDouble(const char* text) {
  while (IsBlank(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  // A sign must be followed by the number itself, as from_chars takes no '+'.
  if (*text == '-' || *text == '+') return 0.0;
  double value = 0.0;
  const char* end = text + std::strlen(text);
  const auto result = std::from_chars(text, end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large saturates, too small goes to zero, as strtod reports them.
    value = std::strtod(text, nullptr);
  } else if (result.ec != std::errc()) {
    return 0.0;
  }
  return negative ? -value : value;
}

// The value classes are told apart by the object's type field; the class must agree with it,
// since a tag read into an object is stored unchecked.
template <typename T>
const T* ValueAs(const CVyrTPObject& object, std::int32_t type) {
  if (object.GetType() != type) return nullptr;
  // Nearly always the built-in class itself, which needs no search of the class tree.
  if (typeid(object) == typeid(T)) return static_cast<const T*>(&object);
  return dynamic_cast<const T*>(&object);
}

// A value object's number as a 64-bit integer; false when the object holds no integer.
bool IntegerValue(const CVyrTPObject& object, std::int64_t& value) {
  if (const auto* int16 = ValueAs<CVyrTPInt16Object>(object, TP::kTypeInt16)) {
    value = int16->GetValue();
  } else if (const auto* int32 = ValueAs<CVyrTPInt32Object>(object, TP::kTypeInt32)) {
    value = int32->GetValue();
  } else if (const auto* int64 = ValueAs<CVyrTPInt64Object>(object, TP::kTypeInt64)) {
    value = int64->GetValue();
  } else {
    return false;
  }
  return true;
}

const CVyrTPStringObject* StringObject(const CVyrTPObject& object) {
  return ValueAs<CVyrTPStringObject>(object, TP::kTypeString);
}

// The count comes from the peer: room for more than this grows as the parameters arrive.
constexpr std::int32_t kLargestReservation = 64;

template <typename Entries, typename Name>
auto LowerBound(Entries& entries, const Name& key) {
  return std::lower_bound(entries.begin(), entries.end(), key,
                          [](const auto& entry, const auto& k) { return entry.first < k; });
}

}  // namespace

bool CVyrTPParameterCollection::Iterator::HasNext() const { return m_position != m_end; }

bool CVyrTPParameterCollection::Iterator::Next(CVyrBSTR& name, CVyrTPObject*& object) {
  if (m_position == m_end) return false;
  // Straight into name: no temporary to move from and destroy for each parameter.
  name.Attach(CVyrBSTR::AllocFromMultiByte(m_position->first.text, -1));
  object = m_position->second.object;
  ++m_position;
  return true;
}

CVyrTPParameterCollection::CVyrTPParameterCollection() = default;

CVyrTPParameterCollection::CVyrTPParameterCollection(CVyrTPConnection* connection,
                                                     std::int32_t count) {
  try {
    CVyrTPCommandReader reader(connection);
    if (count > 0) m_entries.reserve(static_cast<std::size_t>(std::min(count, kLargestReservation)));
    for (std::int32_t i = 0; i < count; ++i) {
      char name[TP::kMaxNameLength + 1];
      CVyrTPObjectPtr value = reader.ReadParameter(name);
      Set(name, value.get(), true);
      value.release();
    }
  } catch (...) {
    for (auto& entry : m_entries) {
      if (entry.second.owns && entry.second.object != nullptr) entry.second.object->Release();
    }
    throw;
  }
}

CVyrTPParameterCollection::~CVyrTPParameterCollection() {
  for (auto& entry : m_entries) {
    if (entry.second.owns && entry.second.object != nullptr) entry.second.object->Release();
  }
}

CVyrTPParameterCollection::Name CVyrTPParameterCollection::Key(const char* name) {
  static_assert(TP::kMaxNameLength == 10, "a name is 8 head and 2 tail bytes");
  Name key{};
  std::memcpy(key.text, name == nullptr ? "" : name, BoundedTextLength(name, TP::kMaxNameLength));
  std::uint64_t head = 0;
  std::uint16_t tail = 0;
  std::memcpy(&head, key.text, sizeof head);
  std::memcpy(&tail, key.text + sizeof head, sizeof tail);
  key.head = BigEndianBits(head);
  key.tail = BigEndianBits(tail);
  return key;
}

void CVyrTPParameterCollection::Set(const char* name, CVyrTPObject* object, bool owns) {
  // Owned before anything can fail, so a failed insertion does not lose the object.
  CVyrTPObjectPtr guard(owns ? object : nullptr);
  const Name key = Key(name);
  const auto position = LowerBound(m_entries, key);
  if (position != m_entries.end() && position->first == key) {
    Entry& entry = position->second;
    if (entry.owns && entry.object != nullptr && entry.object != object) entry.object->Release();
    entry = Entry{object, owns};
  } else {
    m_entries.emplace(position, key, Entry{object, owns});
  }
  guard.release();
}

CVyrTPParameterCollection::Map::const_iterator CVyrTPParameterCollection::Find(
    const Name& key) const {
  const auto position = LowerBound(m_entries, key);
  return position != m_entries.end() && position->first == key ? position : m_entries.end();
}

CVyrTPObject* CVyrTPParameterCollection::GetObject(const char* name) const {
  const auto position = Find(Key(name));
  return position == m_entries.end() ? nullptr : position->second.object;
}

std::int64_t CVyrTPParameterCollection::GetInt64(const char* name,
                                                 std::int64_t defaultValue) const {
  const CVyrTPObject* object = GetObject(name);
  if (object == nullptr) return defaultValue;
  std::int64_t value = 0;
  if (IntegerValue(*object, value)) return value;
  if (const CVyrTPStringObject* string = StringObject(*object)) {
    return CVyrCString(string->GetUTF8(), false).ToInt64();
  }
  return defaultValue;
}

std::int32_t CVyrTPParameterCollection::GetInt32(const char* name,
                                                 std::int32_t defaultValue) const {
  const CVyrTPObject* object = GetObject(name);
  if (object == nullptr) return defaultValue;
  std::int64_t value = 0;
  if (IntegerValue(*object, value)) return static_cast<std::int32_t>(value);  // low 32 bits
  if (const CVyrTPStringObject* string = StringObject(*object)) {
    const char* text = string->GetUTF8();
    return text == nullptr ? 0 : ParseInt32(text);
  }
  return defaultValue;
}

bool CVyrTPParameterCollection::GetBool(const char* name, bool defaultValue) const {
  const CVyrTPObject* object = GetObject(name);
  if (object == nullptr) return defaultValue;
  std::int64_t value = 0;
  if (IntegerValue(*object, value)) return (value & 0xFFFF) != 0;
  if (const CVyrTPStringObject* string = StringObject(*object)) {
    const char* text = string->GetUTF8();
    if (text == nullptr) return false;
    return std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0 ||
           std::strcmp(text, "TRUE") == 0;
  }
  return defaultValue;
}

double CVyrTPParameterCollection::GetDouble(const char* name, double defaultValue) const {
  const CVyrTPObject* object = GetObject(name);
  if (object == nullptr) return defaultValue;
  std::int64_t value = 0;
  if (IntegerValue(*object, value)) return static_cast<double>(value);
  if (const CVyrTPStringObject* string = StringObject(*object)) {
    const char* text = string->GetUTF8();
    return text == nullptr ? 0.0 : ParseDouble(text);
  }
  return defaultValue;
}

const char* CVyrTPParameterCollection::GetString(const char* name) const {
  const CVyrTPObject* object = GetObject(name);
  const CVyrTPStringObject* string = object == nullptr ? nullptr : StringObject(*object);
  return string == nullptr ? nullptr : string->GetUTF8();
}

CVyrTPParameterCollection::Iterator CVyrTPParameterCollection::GetIterator() const {
  return Iterator(m_entries.begin(), m_entries.end());
}

}  // namespace Vyr
