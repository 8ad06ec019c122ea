// The host table of start-up and the engine's registry values.
#pragma once

#include <string>

class KvRegistryKey;

struct HostRow {
  const char* executable;  // the host each row belongs to; not read by the engine
  const char* instanceName;
  int index;
  const char* productDataPath;
  const char* applicationId;
  int timeOffset;
  int hostFlag;  // 1: mixer off, login off, local Reelscan on, wrapper option on
};

constexpr int kHostRowCount = 6;
constexpr int kRemoteNewsEditingRow = 4;
constexpr int kBackgroundRow = 5;

const HostRow& HostTableRow(int row);
// The first row whose instance name equals name exactly; row 0 when none does.
int HostRowByInstanceName(const std::string& name);

// A registry text as a decimal integer: leading blanks, a sign and digits, the rest ignored;
// text that is not a number reads as 0; values beyond the int range are clamped.
int DecimalValue(const char* text);

// The engine's registry key "Korvane Vantrel Transcode" (key type 2 of the core library), or its
// sub-key named by the value "Version" when that value exists. A key or sub-key that cannot be
// opened reads as absent values.
class EngineRegistry {
 public:
  EngineRegistry();
  ~EngineRegistry();
  EngineRegistry(const EngineRegistry&) = delete;
  EngineRegistry& operator=(const EngineRegistry&) = delete;

  bool IsOpen() const { return key_ != nullptr; }
  // False when the value is absent (or not text, which is said once on standard error); else its
  // decimal value.
  bool ReadInt(const char* name, int* value) const;

 private:
  void ReportUnreadableValue(const char* name) const;

  std::u16string path_;  // below key type 2's root
  KvRegistryKey* key_ = nullptr;
};
