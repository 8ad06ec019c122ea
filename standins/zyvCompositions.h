// Stand-in for the media-engine library's compositions: mobs with their identifiers and
// application codes, the mobs they depend on, stereoscopic mixdown mobs, and the usage-restriction
// descriptors kept on source material. Objects live until ZyvResetCompositions; every query the
// engine makes is recorded for tests.
//
// A composition file read by ZyvDeriveComposition may declare, one per line from the line start:
//   mob: <mob id text>        the source composition's identifier (else one made from the path)
//   restriction: <id> <offset> <length> <modDate> <deleted 0|1> <compOffset> <compLen>
//                <srcOffset> <text to the line end>
// Lines of any other form are media data and ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standins/zyvLibrary.h"

class CKvList;

// The kinds of media-engine objects that a dependency list holds.
enum ZyvObjectKind : int {
  kZyvKindMediaFile = 1,
  kZyvKindComposition = 2,
};

// An application code of 1 marks a composition the application made (not source material).
constexpr int kZyvAppCodeMadeByApplication = 1;
constexpr int kZyvAppCodeSourceMaster = 2;

struct ZYV_EXPORT AMobID {
  std::uint8_t bytes[32] = {};
};

class ZYV_EXPORT AObject {
 public:
  virtual ~AObject();
  virtual int GetKind() const = 0;
};

class ZYV_EXPORT AComposition : public AObject {
 public:
  AComposition(std::string name, int appCode, const AMobID& mobId);
  int GetKind() const override;
  int GetAppCode() const;
  void GetMobID(AMobID* mobId) const;
  const std::string& GetName() const { return name_; }

 private:
  std::string name_;
  int appCode_;
  AMobID mobId_;
};

class ZYV_EXPORT AMediaFile : public AObject {
 public:
  int GetKind() const override;
};

// The identifier as text ("060a2b34.xxxxxxxx..." : eight groups of eight hex digits), cut to the
// buffer and always terminated.
ZYV_EXPORT void MakeAAFMobIDStr(const AMobID& mobId, char* buffer, int capacity);
// The reverse; false for a text of another form.
ZYV_EXPORT bool ParseAAFMobIDStr(const char* text, AMobID* mobId);

// Appends every object that mob depends on, directly or through others, once each, to list.
ZYV_EXPORT void AccumMobDependencies(AObject* mob, CKvList* list, bool includeMedia,
                                     bool followMaster);

class ZYV_EXPORT KvGhMobMan {
 public:
  // The stereoscopic mixdown mobs of a composition: the number found (0, 1 or 2), the first and
  // second written to the out-parameters (null when not found).
  static int GetSSMixdownMobs(AComposition* composition, AComposition** first,
                              AComposition** second);
};

class DRMDescriptorRefItem;

class ZYV_EXPORT DRMDescriptor {
 public:
  struct Fields {
    std::string id;
    bool deleted = false;
    std::int64_t modDate = 0;
    int offset = 0;
    int length = 0;
    std::string text;
  };
  explicit DRMDescriptor(Fields fields);

  std::string GetID() const;
  bool GetDeleted() const;
  std::int64_t GetModDate() const;
  int GetOffset() const;
  int GetLength() const;
  std::string GetText() const;

  // The references of element's descriptors, each descriptor once; the number appended.
  static int GetUniqueReferenced(AObject* element, std::vector<DRMDescriptorRefItem>& references,
                                 bool includeDeleted, bool uniqueOnly);

 private:
  Fields fields_;
};

class ZYV_EXPORT DRMDescriptorRefItem {
 public:
  DRMDescriptorRefItem(DRMDescriptor* descriptor, int compOffset, int compLen, int srcOffset);
  DRMDescriptor* GetDescriptor() const;
  int GetCompOffset() const;
  int GetCompLen() const;
  int GetSrcOffset() const;

 private:
  DRMDescriptor* descriptor_;
  int compOffset_;
  int compLen_;
  int srcOffset_;
};

// Building the media engine's state, for tests and the reference plug-in. Returned objects belong
// to the stand-in.
ZYV_EXPORT AComposition* ZyvCreateComposition(const char* name, int appCode, const AMobID& mobId);
ZYV_EXPORT AMediaFile* ZyvCreateMediaFile();
ZYV_EXPORT void ZyvAddDependency(AObject* mob, AObject* dependency);
ZYV_EXPORT void ZyvSetMixdownMobs(AComposition* composition, AComposition* first,
                                  AComposition* second);
ZYV_EXPORT DRMDescriptor* ZyvAddRestriction(AObject* source, const DRMDescriptor::Fields& fields,
                                            int compOffset, int compLen, int srcOffset);
// What a transcode of sourceFile into producedFile (Windows-form paths) leaves in the media
// engine: the source master read from the file (its mob id and restrictions), and a new
// composition of the application, named after the produced file, that depends on it. Null when
// the source file cannot be read.
ZYV_EXPORT AComposition* ZyvDeriveComposition(const char* sourceFile, const char* producedFile);
// The calls the engine made, as "GetSSMixdownMobs <name>", "AccumMobDependencies <name>",
// "GetUniqueReferenced <name>", in order.
ZYV_EXPORT std::vector<std::string> ZyvGetCompositionCalls();
// Frees every object made and forgets the calls.
ZYV_EXPORT void ZyvResetCompositions();
