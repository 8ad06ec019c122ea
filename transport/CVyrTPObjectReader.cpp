#include "transport/CVyrTPObjectReader.h"

#include <typeinfo>

#include "transport/CVyrTPObjectFactory.h"
#include "transport/TPProtocol.h"
#include "transport/TPRaise.h"

namespace Vyr {

namespace {

// The class id each built-in tag type stands for; type 7 carries its own in the tag.
struct TypeClassId {
  std::int32_t type;
  std::uint64_t classId;
};

constexpr TypeClassId kTypeClassIds[] = {
    {TP::kTypeString, TP::kClassIdString}, {TP::kTypeInt16, TP::kClassIdInt16},
    {TP::kTypeInt32, TP::kClassIdInt32},   {TP::kTypeInt64, TP::kClassIdInt64},
    {TP::kTypeList, TP::kClassIdObjectList},
};

}  // namespace

CVyrTPObjectReader::CVyrTPObjectReader(CVyrInputStream* in) : m_pIn(nullptr) {
  // Every command reader hands over its connection's data stream: a second one over it would
  // only add a layer of calls to each read. A class derived from it may read in its own way.
  if (in != nullptr && typeid(*in) == typeid(CVyrDataInputStream)) {
    m_pIn = static_cast<CVyrDataInputStream*>(in);
  } else {
    m_pIn = &m_wrapper.emplace(in, false);
  }
}

CVyrTPObjectReader::~CVyrTPObjectReader() = default;

CVyrTPObjectPtr CVyrTPObjectReader::ReadObject() {
  CVyrTPObject tag;
  tag.ReadTagged(*m_pIn);

  std::uint64_t classId = 0;
  bool known = false;
  if (tag.GetType() == TP::kTypeObject) {
    classId = tag.GetReadClassId();
    known = true;
  }
  for (const TypeClassId& row : kTypeClassIds) {
    if (row.type == tag.GetType()) {
      classId = row.classId;
      known = true;
    }
  }
  if (!known) RaiseTPInvalidObject();

  CVyrTPObjectPtr object = CVyrTPObjectFactory::GetInstance()->Create(classId);
  if (!object) RaiseTPInvalidObject();
  object->TypeDeserialize(*m_pIn, false);
  return object;
}

}  // namespace Vyr
