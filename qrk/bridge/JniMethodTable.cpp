/*
 * Builds one descriptor object for each row of kSharedMethods and hands it out by method id. A
 * row's return letter selects, through kKinds, the descriptor class that is created, so the letter
 * sent to the bridge and the C++ result type always agree.
 */
#include "qrk/bridge/JniMethodTable.h"

#include <array>
#include <memory>

namespace vyrqrk {
namespace {

using Descriptors = std::array<std::unique_ptr<CVyrJniMethodBase>, JniMethod::kCount>;

template <char Letter>
std::unique_ptr<CVyrJniMethodBase> Make(const JniMethod::JniMethodRow& row) {
  return std::make_unique<typename JniMethodOfLetter<Letter>::type>(row.name, row.signature);
}

// Maps a letter known only at run time to a Make instance, whose letter has to be a compile-time
// template argument.
struct KindRow {
  JniReturn::eJniReturnLetter letter;
  std::unique_ptr<CVyrJniMethodBase> (*make)(const JniMethod::JniMethodRow&);
};

constexpr KindRow kKinds[] = {
    {JniReturn::eVoid, Make<JniReturn::eVoid>},
    {JniReturn::eObject, Make<JniReturn::eObject>},
    {JniReturn::eString, Make<JniReturn::eString>},
    {JniReturn::eBool, Make<JniReturn::eBool>},
    {JniReturn::eInt, Make<JniReturn::eInt>},
    {JniReturn::eInt64, Make<JniReturn::eInt64>},
    {JniReturn::eInt64Array, Make<JniReturn::eInt64Array>},
    {JniReturn::eVariantPairArray, Make<JniReturn::eVariantPairArray>},
    {JniReturn::eVariantArray, Make<JniReturn::eVariantArray>},
};

// Runs at compile time. It guarantees that Build finds a maker for each row, so no row leaves a
// null descriptor behind.
constexpr bool EveryRowHasAKind() {
  for (const JniMethod::JniMethodRow& row : JniMethod::kSharedMethods) {
    bool found = false;
    for (const KindRow& kind : kKinds) found = found || kind.letter == row.returnLetter;
    if (!found) return false;
  }
  return true;
}
static_assert(EveryRowHasAKind(), "every row's return letter has a descriptor class");

Descriptors Build() {
  Descriptors descriptors;
  for (const JniMethod::JniMethodRow& row : JniMethod::kSharedMethods) {
    for (const KindRow& kind : kKinds) {
      // A row with the letter 'I', for example, matches eInt and becomes a
      // CVyrJniMethod<std::int32_t>. Storing by row.id makes the order of the rows irrelevant.
      if (kind.letter == row.returnLetter) descriptors[row.id] = kind.make(row);
    }
  }
  return descriptors;
}

}  // namespace

// The id must belong to a row of the table, since the entry is dereferenced without a check. The
// reference stays valid until the statics are destroyed at exit.
const CVyrJniMethodBase& SharedJniMethodBase(JniMethod::eJniMethod id) {
  // Built on first use rather than at load, so that no other static has to exist first;
  // destroyed at exit in reverse order.
  static const Descriptors descriptors = Build();
  return *descriptors[id];
}

}  // namespace vyrqrk
