/*
 * Keeps a small media world in memory: objects, their dependencies, mixdown pairs, restrictions
 * and a log of queries, in one process-wide structure behind one mutex. The Zyv functions fill it,
 * piece by piece or from a text file through ZyvDeriveComposition; the engine's queries log their
 * call and then read it. Helpers ending in Locked expect the caller to hold the mutex, which is
 * not recursive. Pointers handed out refer to objects the world owns, so they dangle after
 * ZyvResetCompositions.
 */
#include "standins/zyvCompositions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/crt_file.h"
#include "standins/CKvList.h"

namespace {

constexpr int kMobIdGroups = 8;
// Eight digits and a dot per group, less the dot the last group lacks: 8 * 9 - 1 = 71 characters,
// without the terminator.
constexpr int kMobIdTextLength = kMobIdGroups * 9 - 1;
constexpr char kMobLine[] = "mob: ";
constexpr char kRestrictionLine[] = "restriction: ";
// fgets stores at most 4095 characters per read; the rest of a longer line comes back as the next
// read.
constexpr int kReadLineSize = 4096;

// The descriptor sits behind a unique_ptr so that its address stays the same when the vector
// grows; reference items and callers of ZyvAddRestriction hold that raw address.
struct Restriction {
  std::unique_ptr<DRMDescriptor> descriptor;
  int compOffset;
  int compLen;
  int srcOffset;
};

// lock guards all the other members. objects owns the mobs; the maps use their addresses as keys
// and values and own nothing but the descriptors.
struct World {
  std::mutex lock;
  std::vector<std::unique_ptr<AObject>> objects;
  std::map<const AObject*, std::vector<AObject*>> dependencies;
  std::map<const AComposition*, std::pair<AComposition*, AComposition*>> mixdowns;
  std::map<const AObject*, std::vector<Restriction>> restrictions;
  std::vector<std::string> calls;
};

// Never destroyed: the engine may still hold pointers while the process exits.
World& State() {
  static World* world = new World();
  return *world;
}

std::string NameOf(const AObject* object) {
  if (object == nullptr) return "(null)";
  // Only a composition has a name, so the kind is checked before the downcast.
  if (object->GetKind() == kZyvKindComposition) {
    return static_cast<const AComposition*>(object)->GetName();
  }
  return "media";
}

// Adds an entry such as "GetSSMixdownMobs (null)". It does not lock, because its callers already
// hold the mutex.
void RecordLocked(World& world, const char* call, const AObject* object) {
  world.calls.push_back(std::string(call) + " " + NameOf(object));
}

// A mob id of the stand-in's own for a name: the fixed label, then the name's FNV-1a hash.
AMobID MobIdFor(const std::string& name) {
  // Bytes 0 to 15 take the label, 16 to 23 the hash and 24 to 31 a second value, so the same name
  // gives the same id on every run.
  AMobID id;
  const std::uint8_t label[16] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05,
                                  0x01, 0x01, 0x0f, 0x10, 0x13, 0x00, 0x00, 0x00};
  std::memcpy(id.bytes, label, sizeof label);
  std::uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ULL;
  // Low byte first: i = 0 puts the lowest eight bits into byte 16, i = 7 the highest into byte 23.
  for (int i = 0; i < 8; ++i) id.bytes[16 + i] = static_cast<std::uint8_t>(hash >> (8 * i));
  // Depends on nothing but the first hash and the length, so two names of equal length and equal
  // hash would share the whole id.
  std::uint64_t second = hash * 1099511628211ULL + name.size();
  for (int i = 0; i < 8; ++i) id.bytes[24 + i] = static_cast<std::uint8_t>(second >> (8 * i));
  return id;
}

AComposition* AddCompositionLocked(World& world, const std::string& name, int appCode,
                                   const AMobID& id) {
  auto composition = std::make_unique<AComposition>(name, appCode, id);
  // Taken before the move below empties the unique_ptr. The object itself stays where it is, so
  // the pointer outlives any growth of the vector.
  AComposition* raw = composition.get();
  world.objects.push_back(std::move(composition));
  return raw;
}

void AddRestrictionLocked(World& world, AObject* source, const DRMDescriptor::Fields& fields,
                          int compOffset, int compLen, int srcOffset) {
  // The first restriction of a source creates its list; later ones go to the end, which is the
  // order GetUniqueReferenced reports.
  world.restrictions[source].push_back(
      Restriction{std::make_unique<DRMDescriptor>(fields), compOffset, compLen, srcOffset});
}

// "r1 0 100 5 1 10 50 0 No reuse" gives id r1, offset 0, length 100, modDate 5, deleted,
// compOffset 10, compLen 50, srcOffset 0 and the text "No reuse". On false some outputs may
// already be written, so the caller must drop them.
bool ParseRestriction(const std::string& rest, DRMDescriptor::Fields* fields, int* compOffset,
                      int* compLen, int* srcOffset) {
  std::istringstream in(rest);
  long long modDate = 0;
  int deleted = 0;
  if (!(in >> fields->id >> fields->offset >> fields->length >> modDate >> deleted >>
        *compOffset >> *compLen >> *srcOffset)) {
    return false;
  }
  fields->modDate = modDate;
  fields->deleted = deleted != 0;
  std::string text;
  std::getline(in, text);
  // Extraction stopped right after srcOffset, so one separating space is left to remove; further
  // spaces belong to the text. A line that ends at srcOffset still succeeds, with an empty text.
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  fields->text = text;
  return true;
}

}  // namespace

AObject::~AObject() = default;

AComposition::AComposition(std::string name, int appCode, const AMobID& mobId)
    : name_(std::move(name)), appCode_(appCode), mobId_(mobId) {}
int AComposition::GetKind() const { return kZyvKindComposition; }
int AComposition::GetAppCode() const { return appCode_; }
void AComposition::GetMobID(AMobID* mobId) const {
  if (mobId != nullptr) *mobId = mobId_;
}

int AMediaFile::GetKind() const { return kZyvKindMediaFile; }

void MakeAAFMobIDStr(const AMobID& mobId, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return;
  char text[kMobIdTextLength + 1];
  char* at = text;
  for (int group = 0; group < kMobIdGroups; ++group) {
    if (group > 0) *at++ = '.';
    for (int i = 0; i < 4; ++i) {
      // Size 3 leaves room for two digits and a terminator, which the next digit pair or dot
      // overwrites.
      std::snprintf(at, 3, "%02x", mobId.bytes[group * 4 + i]);
      at += 2;
    }
  }
  *at = '\0';
  // Capacity 10 keeps nine characters, the first group and its dot; the full text needs 72.
  // Capacity 1 yields just the terminator.
  std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(capacity) - 1,
                                             static_cast<std::size_t>(at - text));
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

// Takes exactly 71 characters, with hex digits in either case. The output is written only after
// the whole text has passed, and ZyvDeriveComposition relies on this to keep its path-made id when
// a mob line is malformed. A null mobId merely checks the text.
bool ParseAAFMobIDStr(const char* text, AMobID* mobId) {
  if (text == nullptr || std::strlen(text) != static_cast<std::size_t>(kMobIdTextLength)) {
    return false;
  }
  AMobID id;
  for (int group = 0; group < kMobIdGroups; ++group) {
    // Group 1 starts at 9 and its dot is at 8, hence at[-1]; group 0 has no dot before it.
    const char* at = text + group * 9;
    if (group > 0 && at[-1] != '.') return false;
    for (int i = 0; i < 4; ++i) {
      unsigned value = 0;
      for (int k = 0; k < 2; ++k) {
        char c = at[2 * i + k];
        int digit = c >= '0' && c <= '9' ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return false;
        // "2b" becomes 2 * 16 + 11 = 43.
        value = value * 16 + static_cast<unsigned>(digit);
      }
      id.bytes[group * 4 + i] = static_cast<std::uint8_t>(value);
    }
  }
  if (mobId != nullptr) *mobId = id;
  return true;
}

void AccumMobDependencies(AObject* mob, CKvList* list, bool /*includeMedia*/,
                          bool /*followMaster*/) {
  World& world = State();
  std::lock_guard<std::mutex> guard(world.lock);
  RecordLocked(world, "AccumMobDependencies", mob);
  // The call is logged before this test, so a query with a null list still shows up in the log.
  if (list == nullptr) return;
  // Walks the graph with a stack. If A needs B and C, B needs D and C needs E, the list becomes B,
  // C, E, D, since the last one pushed is followed first.
  std::vector<AObject*> pending{mob};
  while (!pending.empty()) {
    AObject* next = pending.back();
    pending.pop_back();
    auto found = world.dependencies.find(next);
    if (found == world.dependencies.end()) continue;
    for (AObject* dependency : found->second) {
      // The list doubles as the visited set, which is what ends the walk on a cycle. Objects it
      // held on entry are neither added again nor followed.
      if (list->Contains(dependency)) continue;
      list->Append(dependency);
      pending.push_back(dependency);
    }
  }
}

int KvGhMobMan::GetSSMixdownMobs(AComposition* composition, AComposition** first,
                                 AComposition** second) {
  World& world = State();
  std::lock_guard<std::mutex> guard(world.lock);
  RecordLocked(world, "GetSSMixdownMobs", composition);
  AComposition* a = nullptr;
  AComposition* b = nullptr;
  auto found = world.mixdowns.find(composition);
  if (found != world.mixdowns.end()) {
    a = found->second.first;
    b = found->second.second;
  }
  if (first != nullptr) *first = a;
  if (second != nullptr) *second = b;
  // Counts the non-null entries, so a pair stored as null and X returns 1 with X in second.
  return (a != nullptr ? 1 : 0) + (b != nullptr ? 1 : 0);
}

DRMDescriptor::DRMDescriptor(Fields fields) : fields_(std::move(fields)) {}
std::string DRMDescriptor::GetID() const { return fields_.id; }
bool DRMDescriptor::GetDeleted() const { return fields_.deleted; }
std::int64_t DRMDescriptor::GetModDate() const { return fields_.modDate; }
int DRMDescriptor::GetOffset() const { return fields_.offset; }
int DRMDescriptor::GetLength() const { return fields_.length; }
std::string DRMDescriptor::GetText() const { return fields_.text; }

int DRMDescriptor::GetUniqueReferenced(AObject* element,
                                       std::vector<DRMDescriptorRefItem>& references,
                                       bool /*includeDeleted*/, bool /*uniqueOnly*/) {
  World& world = State();
  std::lock_guard<std::mutex> guard(world.lock);
  RecordLocked(world, "GetUniqueReferenced", element);
  auto found = world.restrictions.find(element);
  if (found == world.restrictions.end()) return 0;
  int added = 0;
  for (const Restriction& restriction : found->second) {
    // Appends without clearing what the caller had, and lends the descriptor's address without
    // giving up ownership.
    references.emplace_back(restriction.descriptor.get(), restriction.compOffset,
                            restriction.compLen, restriction.srcOffset);
    ++added;
  }
  return added;
}

DRMDescriptorRefItem::DRMDescriptorRefItem(DRMDescriptor* descriptor, int compOffset, int compLen,
                                           int srcOffset)
    : descriptor_(descriptor), compOffset_(compOffset), compLen_(compLen), srcOffset_(srcOffset) {}
DRMDescriptor* DRMDescriptorRefItem::GetDescriptor() const { return descriptor_; }
int DRMDescriptorRefItem::GetCompOffset() const { return compOffset_; }
int DRMDescriptorRefItem::GetCompLen() const { return compLen_; }
int DRMDescriptorRefItem::GetSrcOffset() const { return srcOffset_; }

AComposition* ZyvCreateComposition(const char* name, int appCode, const AMobID& mobId) {
  World& world = State();
  std::lock_guard<std::mutex> guard(world.lock);
  return AddCompositionLocked(world, name != nullptr ? name : "", appCode, mobId);
}

AMediaFile* ZyvCreateMediaFile() {
  World& world = State();
  std::lock_guard<std::mutex> guard(world.lock);
  auto media = std::make_unique<AMediaFile>();
  AMediaFile* raw = media.get();
  world.objects.push_back(std::move(media));
  return raw;
}

void ZyvAddDependency(AObject* mob, AObject* dependency) {
  World& world = State();
  std::lock_guard<std::mutex> guard(world.lock);
  // Repeated pairs are kept here; AccumMobDependencies drops them when it builds its list.
  world.dependencies[mob].push_back(dependency);
}

void ZyvSetMixdownMobs(AComposition* composition, AComposition* first, AComposition* second) {
  World& world = State();
  std::lock_guard<std::mutex> guard(world.lock);
  world.mixdowns[composition] = {first, second};
}

DRMDescriptor* ZyvAddRestriction(AObject* source, const DRMDescriptor::Fields& fields,
                                 int compOffset, int compLen, int srcOffset) {
  World& world = State();
  std::lock_guard<std::mutex> guard(world.lock);
  AddRestrictionLocked(world, source, fields, compOffset, compLen, srcOffset);
  // The lock is still held, so the last entry is the one just added.
  return world.restrictions[source].back().descriptor.get();
}

AComposition* ZyvDeriveComposition(const char* sourceFile, const char* producedFile) {
  if (sourceFile == nullptr || producedFile == nullptr) return nullptr;
  std::FILE* in = zembrix::platform::OpenCrtFile(sourceFile, "r");
  if (in == nullptr) return nullptr;
  // The fallback id; a well-formed mob line replaces it, and the last such line wins.
  AMobID sourceId = MobIdFor(sourceFile);
  struct Parsed {
    DRMDescriptor::Fields fields;
    int compOffset = 0, compLen = 0, srcOffset = 0;
  };
  // Results are collected here first, so the mutex is not held during file reading.
  std::vector<Parsed> parsed;
  char line[kReadLineSize];
  while (std::fgets(line, sizeof line, in) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.compare(0, sizeof kMobLine - 1, kMobLine) == 0) {
      ParseAAFMobIDStr(text.c_str() + sizeof kMobLine - 1, &sourceId);
    } else if (text.compare(0, sizeof kRestrictionLine - 1, kRestrictionLine) == 0) {
      Parsed one;
      // A malformed restriction line is dropped and reading goes on.
      if (ParseRestriction(text.substr(sizeof kRestrictionLine - 1), &one.fields, &one.compOffset,
                           &one.compLen, &one.srcOffset)) {
        parsed.push_back(std::move(one));
      }
    }
  }
  std::fclose(in);

  World& world = State();
  // One lock spans both compositions and their link, so no other thread sees the produced one
  // without its source.
  std::lock_guard<std::mutex> guard(world.lock);
  AComposition* source = AddCompositionLocked(world, sourceFile, kZyvAppCodeSourceMaster, sourceId);
  for (const Parsed& one : parsed) {
    AddRestrictionLocked(world, source, one.fields, one.compOffset, one.compLen, one.srcOffset);
  }
  AComposition* produced = AddCompositionLocked(world, producedFile, kZyvAppCodeMadeByApplication,
                                                MobIdFor(producedFile));
  world.dependencies[produced].push_back(source);
  return produced;
}

std::vector<std::string> ZyvGetCompositionCalls() {
  World& world = State();
  std::lock_guard<std::mutex> guard(world.lock);
  return world.calls;
}

void ZyvResetCompositions() {
  World& world = State();
  std::lock_guard<std::mutex> guard(world.lock);
  // The maps go before the objects, so they never hold addresses of freed mobs.
  world.restrictions.clear();
  world.mixdowns.clear();
  world.dependencies.clear();
  world.objects.clear();
  world.calls.clear();
}
