/*
 * Supplies the fixed fallback answers that derived clients inherit. No method reads or writes
 * state, so overriding one leaves the others' answers unchanged.
 */
#include "meeting/redovarovazod/base_io/io_base.h"

namespace base_io {

std::string IoBase::GetName() {
  return std::string();
}
std::string IoBase::GetVersion() {
  return std::string();
}
std::string IoBase::GetDescription() {
  return std::string();
}
std::string IoBase::GetVendor() {
  return std::string();
}
int32_t IoBase::GetType() {
  return 0;
}
std::string IoBase::GetConfig() {
  return std::string();
}
std::string IoBase::GetStatusText() {
  return std::string();
}
int32_t IoBase::GetFlags() {
  return 0;
}
// The largest uint8_t, unlike the 0 of the other numeric defaults.
uint8_t IoBase::GetServiceId() {
  return 255;
}
bool IoBase::Accepts(int32_t) {
  return false;
}
void IoBase::Notify(int32_t) {}
bool IoBase::IsReady() {
  return true;
}

}  // namespace base_io
