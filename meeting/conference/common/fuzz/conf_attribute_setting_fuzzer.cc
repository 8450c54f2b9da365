// The room settings JSON of a conference attribute, as a server sends it:
// every getter answers (a default where the text does not hold the key), and
// the member lists agree with the lookups made from them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <google/protobuf/stubs/logging.h>
#include "meeting/conference/common/conf_attribute_setting.h"

namespace {

void CheckList(const std::vector<conf::SettingMember>& list,
               const std::vector<std::string>& accounts,
               size_t input_size) {
  if (list.size() != accounts.size())
    __builtin_trap();
  size_t bytes = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].first != accounts[i])
      __builtin_trap();
    bytes += list[i].first.size() + list[i].second.size();
  }
  // Nothing is made up: what the lists hold came from the text.
  if (bytes > input_size)
    __builtin_trap();
}

}  // namespace

// Refused messages are the point: protobuf need not report them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  conf::QConfAttribute attribute;
  attribute.Mutable()->set_setting(
      std::string(reinterpret_cast<const char*>(data), size));
  conf::ConfAttributeSetting setting(attribute);
  volatile int32_t sink =
      setting.GetFree() + setting.GetLock() + setting.GetDisableText() +
      setting.GetKnock() + setting.GetPreviewVideo() +
      setting.GetExpiredNotifyTime() + setting.GetServerRecordType();
  (void)sink;
  const conf::ServerRecordConfig config = setting.GetServerRecordConfig();
  (void)config;
  // A text comes from the input or is the key's default.
  static const conf::ConfAttributeSetting defaults{conf::QConfAttribute()};
  if (setting.GetServerRecorder().size() >
          size + defaults.GetServerRecorder().size() ||
      setting.GetConfManagerPassword().size() >
          size + defaults.GetConfManagerPassword().size()) {
    __builtin_trap();
  }
  const std::vector<conf::SettingMember> normal = setting.GetNormalList();
  const std::vector<conf::SettingMember> admins = setting.GetAdminList();
  CheckList(normal, setting.GetNormalAccounts(), size);
  CheckList(admins, setting.GetAdminAccounts(), size);
  for (const conf::SettingMember& member : normal) {
    if (!setting.IsNormal(member.first))
      __builtin_trap();
  }
  for (const conf::SettingMember& member : admins) {
    if (!setting.IsAdmin(member.first))
      __builtin_trap();
  }
  if (!setting.has_object() && (!normal.empty() || !admins.empty()))
    __builtin_trap();
  return 0;
}
