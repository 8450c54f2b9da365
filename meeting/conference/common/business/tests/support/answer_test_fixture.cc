#include "meeting/conference/common/business/tests/support/answer_test_fixture.h"

namespace conf {

void BusinessAnswerTest::SetUp() {
  BusinessServerTest::SetUp();
  host_ = std::make_unique<BusinessTestClient>();
  guest_ = std::make_unique<BusinessTestClient>();
  third_ = std::make_unique<BusinessTestClient>();
  Enter(host_.get(), "host");
  Enter(guest_.get(), "guest");
  ASSERT_TRUE(host_->connector.Deliver(kCmdAttendeeEntered));
  Enter(third_.get(), "third");
  ASSERT_TRUE(host_->connector.Deliver(kCmdAttendeeEntered));
  ASSERT_TRUE(guest_->connector.Deliver(kCmdAttendeeEntered));
  for (BusinessTestClient* client : {host_.get(), guest_.get(), third_.get()}) {
    ASSERT_EQ(client->store.GetAttendeeCount(), 2);
    client->calls.clear();
    client->answers.events.clear();
  }
}

void BusinessAnswerTest::PushTo(BusinessTestClient* client,
                                uint16_t command,
                                const testserver::BodyWriter& body) {
  ASSERT_TRUE(server_->Push(client->own().base().account(), command, body));
  ASSERT_TRUE(client->connector.Deliver(command)) << command;
}

ConfAttendeeBase BusinessAnswerTest::Who(const std::string& account) {
  ConfAttendeeBase identity;
  identity.set_account(account);
  return identity;
}

std::string BusinessAnswerTest::LastCall(const BusinessTestClient& client) {
  return client.calls.empty() ? "none" : client.calls.back();
}

std::string BusinessAnswerTest::LastEvent(const BusinessTestClient& client) {
  return client.answers.events.empty() ? "none" : client.answers.events.back();
}

}  // namespace conf
