#include "platform/oleaut.h"

#include <cstdint>
#include <cstring>

#include "platform/taskmem.h"

namespace {

constexpr std::size_t kPrefixBytes = sizeof(std::uint32_t);
// Largest unit count whose byte count, prefix and terminator still fit a 32-bit size.
constexpr UINT kMaxUnits = (0xFFFFFFFFu - kPrefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR);

void* BlockOf(BSTR bstr) { return reinterpret_cast<unsigned char*>(bstr) - kPrefixBytes; }

std::uint32_t PrefixOf(BSTR bstr) {
  std::uint32_t bytes;
  std::memcpy(&bytes, BlockOf(bstr), sizeof bytes);
  return bytes;
}

// A block of len uninitialised units with its prefix and terminator written.
BSTR NewBlock(UINT len) {
  if (len > kMaxUnits) return nullptr;
  const std::uint32_t bytes = len * static_cast<std::uint32_t>(sizeof(OLECHAR));
  auto* block = static_cast<unsigned char*>(
      CoTaskMemAlloc(kPrefixBytes + bytes + sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &bytes, sizeof bytes);
  BSTR text = reinterpret_cast<BSTR>(block + kPrefixBytes);
  text[len] = 0;
  return text;
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* psz, UINT len) {
  BSTR text = NewBlock(len);
  if (text != nullptr && psz != nullptr && len != 0) {
    std::memcpy(text, psz, len * sizeof(OLECHAR));
  }
  return text;
}

BSTR SysAllocString(const OLECHAR* psz) {
  if (psz == nullptr) return nullptr;
  UINT len = 0;
  while (psz[len] != 0) ++len;
  return SysAllocStringLen(psz, len);
}

// A fresh block is filled before the old one is released, so psz may point into *pbstr. A null
// psz keeps the old units (as many as fit).
INT_PTR SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) {
  if (pbstr == nullptr) return FALSE;
  BSTR text = NewBlock(len);
  if (text == nullptr) return FALSE;
  BSTR old = *pbstr;
  if (psz != nullptr) {
    if (len != 0) std::memmove(text, psz, len * sizeof(OLECHAR));
  } else if (old != nullptr) {
    const UINT keep = SysStringLen(old) < len ? SysStringLen(old) : len;
    if (keep != 0) std::memcpy(text, old, keep * sizeof(OLECHAR));
  }
  SysFreeString(old);
  *pbstr = text;
  return TRUE;
}

void SysFreeString(BSTR bstr) {
  if (bstr != nullptr) CoTaskMemFree(BlockOf(bstr));
}

UINT SysStringLen(BSTR bstr) {
  return bstr == nullptr ? 0 : PrefixOf(bstr) / static_cast<UINT>(sizeof(OLECHAR));
}

UINT SysStringByteLen(BSTR bstr) { return bstr == nullptr ? 0 : PrefixOf(bstr); }
