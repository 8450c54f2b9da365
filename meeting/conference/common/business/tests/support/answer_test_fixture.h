// The fixture of the answer and push tests: three clients in one room of
// the loopback access server (the host, privileged by its role, a guest
// and a third attendee), each seeing the others, and the server's hook
// that sends a client any push.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_ANSWER_TEST_FIXTURE_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_ANSWER_TEST_FIXTURE_H_

#include <memory>
#include <string>

#include "meeting/conference/common/business/tests/support/business_test_client.h"
#include "tests/server/wire.h"

namespace conf {

class BusinessAnswerTest : public BusinessServerTest {
 public:
  void SetUp() override;

  // The server sends `body` as `command` to the client; it handles it.
  void PushTo(BusinessTestClient* client,
              uint16_t command,
              const testserver::BodyWriter& body);
  // An identity record that names only the account.
  static ConfAttendeeBase Who(const std::string& account);
  // The last callback the client made, or "none".
  static std::string LastCall(const BusinessTestClient& client);
  static std::string LastEvent(const BusinessTestClient& client);

  std::unique_ptr<BusinessTestClient> host_;
  std::unique_ptr<BusinessTestClient> guest_;
  std::unique_ptr<BusinessTestClient> third_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_ANSWER_TEST_FIXTURE_H_
