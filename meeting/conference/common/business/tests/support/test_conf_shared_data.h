// A room store for tests of the business handler: the plain store, without
// modules; no host resolves through it.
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
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_TEST_CONF_SHARED_DATA_H_
