/*
 * Looks up Java class names by class id or by object type code, from a table converted to string
 * variants once, on first use.
 */
#include "qrk/bridge/JavaClassNames.h"

#include <array>

namespace vyrqrk {
namespace {

using Names = std::array<CStringVariant, JavaClass::kCount>;

Names Build() {
  Names names;
  for (const JavaClass::JavaClassRow& row : JavaClass::kClassNames) {
    names[row.id].SetUTF8(row.name);
  }
  return names;
}

const Names& AllNames() {
  static const Names names = Build();
  return names;
}

}  // namespace

const CStringVariant& JavaClassName(JavaClass::eJavaClass id) { return AllNames()[id]; }

const CStringVariant& JavaClassOfObjectType(std::int32_t code) {
  // The code indexes kClassOfObjectType directly, so it is checked first; an invalid one gets the
  // eNoClass name.
  if (!QRKObjectType::IsValidCode(code)) return JavaClassName(JavaClass::eNoClass);
  return JavaClassName(JavaClass::kClassOfObjectType[code].javaClass);
}

}  // namespace vyrqrk
