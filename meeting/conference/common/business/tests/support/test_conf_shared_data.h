// A room store for tests of the business handler: the plain store, without
// modules, that counts the speak-state notifications; no host resolves
// through it.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_TEST_CONF_SHARED_DATA_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_TEST_CONF_SHARED_DATA_H_

#include <string>
#include <vector>

#include "meeting/conference/common/conf_shared_data.h"

namespace conf {

class TestConfSharedData : public BasicConfSharedData {
 public:
  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override {
    return nullptr;
  }
  bool IsInConference() const override { return IsEntered(); }
  std::vector<std::string> ResolveHost(const std::string&) override {
    return {};
  }
  void OnLocalSpeakStateChanged() override { ++local_speak_changes; }
  void OnRemoteSpeakStateChanged(const std::string& account) override {
    remote_speak_changes.push_back(account);
  }

  int local_speak_changes = 0;
  std::vector<std::string> remote_speak_changes;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_TEST_CONF_SHARED_DATA_H_
