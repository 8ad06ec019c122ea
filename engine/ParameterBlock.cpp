#include "engine/ParameterBlock.h"

#include <stdexcept>

std::string& ParameterBlock::Text(ParameterField field) {
  if (field >= 0 && field < kParameterStringCount) return strings_[field];
  if (field == kFieldLocalRoot) return localRoot_;
  if (field == kFieldCheckinFolder) return checkinFolder_;
  throw std::out_of_range("ParameterBlock::Text: not a text field");
}

const std::string& ParameterBlock::Text(ParameterField field) const {
  return const_cast<ParameterBlock*>(this)->Text(field);
}

bool& ParameterBlock::Flag(ParameterField field) {
  if (field >= kFieldForceRetry && field < kFieldForceRetry + kParameterFlagCount) {
    return flags_[field - kFieldForceRetry];
  }
  if (field == kFieldAllDisks) return allDisks_;
  throw std::out_of_range("ParameterBlock::Flag: not a flag field");
}

bool ParameterBlock::Flag(ParameterField field) const {
  return const_cast<ParameterBlock*>(this)->Flag(field);
}
