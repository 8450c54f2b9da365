// One business client of the tests (a room store, a handler, its loopback
// connection and what its callbacks and observers reported) and the
// fixture that runs a loopback access server for it.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_BUSINESS_TEST_CLIENT_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_BUSINESS_TEST_CLIENT_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/simple_test_tick_clock.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/business/tests/support/answer_recorder.h"
#include "meeting/conference/common/business/tests/support/loopback_business_connector.h"
#include "meeting/conference/common/business/tests/support/test_conf_shared_data.h"
#include "tests/server/test_server.h"

namespace conf {

// An accepted entry answer (result 0) with `own`, no other attendees and
// empty room records, up to and with the access-server run state.
BusinessBodyWriter AcceptedEntryAnswer(const ConfAttendee& own);

// Whether `server` received `count` messages `command` from `account`, or
// answered `count` times `command` with `result`, within 10 s.
bool ServerReceived(testserver::TestServer* server,
                    const std::string& account,
                    uint16_t command,
                    size_t count = 1);
bool ServerAnswered(testserver::TestServer* server,
                    uint16_t command,
                    int32_t result,
                    size_t count = 1);

// What the business observers heard, in order.
class RecordingBusinessObserver : public BusinessObserver {
 public:
  void OnStartwork(const StartworkInfo& info) override;
  void OnStopwork() override;
  void OnConferenceEntered() override;
  void OnConnectionLost() override;
  void OnStartOptionsChanged(const StartworkInfo& info) override;
  void OnAttendeeEntered(const std::string& account) override;
  void OnAttendeeLeft(const std::string& account) override;
  void OnSpeakStateChanged(const std::string& account, int32_t state) override;
  void OnScreenShareStopped(const std::string& account) override;
  void OnAttendeeValueChanged(const std::string& account,
                              uint32_t device_id) override;
  void OnVideoShareChanged(const std::string& account, bool shared) override;
  void OnMainVideoChanged(const std::string& account,
                          uint32_t device_id) override;
  void OnNicknameChanged(const std::string& account,
                         const std::string& name) override;
  void OnVideoDevicePreviewChanged(const std::string& account,
                                   uint32_t device_id,
                                   bool previewing) override;
  void OnBeingControlled(const std::string& controller, bool on) override;
  void OnControlling(const std::string& sharer, bool on) override;
  void OnMediaPlayStateChanged(const std::string& account, bool state) override;
  void OnFileDownloadApplied(const FileStore& file) override;
  void OnServerRecordStateChanged(int32_t result,
                                  const std::string& previous,
                                  const std::string& account,
                                  int32_t started) override;

  std::vector<std::string> events;
  std::vector<StartworkInfo> startwork;
};

struct BusinessTestClient {
  explicit BusinessTestClient(bool auto_reconnect = false);
  ~BusinessTestClient();

  // The own attendee and another one of the store.
  ConfAttendee own() const;
  const ConfAttendee* Find(const std::string& account);

  base::SimpleTestTickClock clock;
  TestConfSharedData store;
  LoopbackBusinessConnector connector;
  BusinessHandler handler;
  RecordingBusinessObserver observer;
  std::vector<int32_t> entry_results;
  std::vector<int32_t> exit_results;
  std::vector<int32_t> lost;
  std::vector<std::string> arrived;
  std::vector<std::string> left;
  std::vector<std::vector<std::string>> changed;
  int run_state_changes = 0;
  int own_attendee_calls = 0;
  std::vector<int32_t> apply_results;
  std::vector<int32_t> control_results;
  // Every callback of the answers and pushes (and callbacks 8 to 10), one
  // line per call, in order; and what the observers heard of them.
  std::vector<std::string> calls;
  RecordingAnswerObserver answers;

 private:
  ConfAttendee found_;
};

// Expects `request` on `client` to return `code` without sending anything
// or changing the own record.
void ExpectRefused(BusinessTestClient* client,
                   const std::function<int32_t(BusinessHandler*)>& request,
                   int32_t code);

class BusinessServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Replaces the server with one for `room`.
  void Start(const testserver::RoomDescription& room);

  EntryConfInfo Info(const std::string& account,
                     const std::string& password = "secret");
  // Enters `client` as `account`; the entry answer has been handled.
  void Enter(BusinessTestClient* client, const std::string& account);
  // Enters the three as "host", "guest" and "third", in that order; each
  // has heard of the others' arrival.
  void EnterThree(BusinessTestClient* host,
                  BusinessTestClient* guest,
                  BusinessTestClient* third);

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_BUSINESS_TEST_CLIENT_H_
