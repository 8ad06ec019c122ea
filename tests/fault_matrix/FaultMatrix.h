// The fault matrix: every operation of the table (Operations.h) run once clean to count its
// bridge commands, then once per command k and fault, each case in a child process of its own
// (so that a crash, a sanitizer report or a hang ends that case only), with the same invariants
// checked after each: no crash, no hang, the documented outcome, nothing executed twice, the
// pool usable afterwards, nothing held or released twice by the bridge, no credential logged.
#pragma once

#include <string>
#include <vector>

namespace vyrqrk::faultmatrix {

enum class Fault {
  kNone,        // the clean run
  kDrop,        // the connection closed before the bridge answers command k
  kDropAfter,   // closed right after the bridge answered k in full
  kException,   // a Java exception answers k
  kWrongKind,   // k answered in a packet of a kind the client never expects
  kBusy,        // every pooled connection held by other threads when the operation starts
  kRestart,     // the bridge restarted, as a new process, before it answers k
};

struct FaultKind {
  Fault fault;
  const char* name;
  bool perCommand;  // one case per command k; else one case per operation
  // The failure codes the Parts give for the fault (success with the clean value is always
  // right as well).
  std::vector<int> codes;
};

const std::vector<FaultKind>& FaultKinds();
const FaultKind& KindOf(Fault fault);
const FaultKind* KindNamed(const std::string& name);

// A fault still open in the library: the case is run and checked as strictly as any, and its
// violation is counted and printed, but does not fail the run. Each names the row ("*": all),
// the fault and the violation's kind ("*": any).
struct KnownFault {
  const char* operation;
  const char* fault;
  const char* violation;
  const char* why;
};
const std::vector<KnownFault>& KnownFaults();
bool IsKnown(const std::string& operation, const std::string& fault,
             const std::string& violation);

}  // namespace vyrqrk::faultmatrix
