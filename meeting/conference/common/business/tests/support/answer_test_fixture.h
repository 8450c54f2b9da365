// The fixture of the answer and push tests: three clients in one room of
// the loopback access server (the host, privileged by its role, a guest
// and a third attendee), each seeing the others, and the server's hook
// that sends a client any push.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_ANSWER_TEST_FIXTURE_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_ANSWER_TEST_FIXTURE_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meeting/conference/common/business/tests/support/business_test_client.h"
#include "tests/server/wire.h"

namespace conf {

class BusinessAnswerTest : public BusinessServerTest {
 public:
  enum Client { kHost, kGuest, kThird };
  using Calls = std::vector<std::string>;

  // One request and what it brings: the requester's answer and the
  // callbacks it made, the push to the others and theirs.
  struct Step {
    const char* name;
    Client requester;
    // Sends the request; 0 when it went out.
    std::function<int32_t(BusinessAnswerTest*, BusinessTestClient*)> request;
    uint16_t answer;
    Calls answer_calls;
    uint16_t push;
    std::vector<Client> pushed;
    Calls push_calls;
    std::function<void(BusinessAnswerTest*)> check;
  };
  // One push of the server's hook to a client and what it brings.
  struct PushCase {
    const char* name;
    uint16_t command;
    testserver::BodyWriter body;
    Calls calls;
    Calls events;
    std::function<void(BusinessAnswerTest*)> check;
  };

  void SetUp() override;

  // Runs the steps in order, in the same room.
  void RunSteps(const std::vector<Step>& steps);
  // Pushes each case to `client` in order, in the same room.
  void RunPushCases(BusinessTestClient* client,
                    const std::vector<PushCase>& cases);
  BusinessTestClient* client(Client which);
  // A step's request made through the client's handler.
  static std::function<int32_t(BusinessAnswerTest*, BusinessTestClient*)>
  ByHandler(std::function<int32_t(BusinessHandler&)> request);
  // A step's request sent as it is (see SendRaw).
  static std::function<int32_t(BusinessAnswerTest*, BusinessTestClient*)> ByRaw(
      uint16_t command,
      testserver::BodyWriter rest);
  // Sends `command` from `from` with its identity first, then `rest`, as
  // a request that the client has no operation for; 0 when sent.
  static int32_t SendRaw(BusinessTestClient* from,
                         uint16_t command,
                         const testserver::BodyWriter& rest);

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
