#include "meeting/conference/common/business/tests/support/answer_test_fixture.h"

namespace conf {

void BusinessAnswerTest::SetUp() {
  BusinessServerTest::SetUp();
  host_ = std::make_unique<BusinessTestClient>();
  guest_ = std::make_unique<BusinessTestClient>();
  third_ = std::make_unique<BusinessTestClient>();
  EnterThree(host_.get(), guest_.get(), third_.get());
  if (HasFatalFailure())
    return;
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

BusinessTestClient* BusinessAnswerTest::client(Client which) {
  switch (which) {
    case kHost:
      return host_.get();
    case kGuest:
      return guest_.get();
    case kThird:
      return third_.get();
  }
  return nullptr;
}

std::function<int32_t(BusinessAnswerTest*, BusinessTestClient*)>
BusinessAnswerTest::ByHandler(
    std::function<int32_t(BusinessHandler&)> request) {
  return [request](BusinessAnswerTest*, BusinessTestClient* c) {
    return request(c->handler);
  };
}

std::function<int32_t(BusinessAnswerTest*, BusinessTestClient*)>
BusinessAnswerTest::ByRaw(uint16_t command, testserver::BodyWriter rest) {
  return [command, rest](BusinessAnswerTest*, BusinessTestClient* c) {
    return SendRaw(c, command, rest);
  };
}

void BusinessAnswerTest::RunSteps(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    for (BusinessTestClient* c : {host_.get(), guest_.get(), third_.get()}) {
      c->calls.clear();
      c->answers.events.clear();
    }
    BusinessTestClient* requester = client(step.requester);
    ASSERT_EQ(step.request(this, requester), 0);
    if (step.answer) {
      ASSERT_TRUE(requester->connector.Deliver(step.answer));
      EXPECT_EQ(requester->calls, step.answer_calls);
    }
    for (Client index : step.pushed) {
      BusinessTestClient* other = client(index);
      ASSERT_TRUE(other->connector.Deliver(step.push));
      EXPECT_EQ(other->calls, step.push_calls) << index;
    }
    if (step.check)
      step.check(this);
  }
}

void BusinessAnswerTest::RunPushCases(BusinessTestClient* to,
                                      const std::vector<PushCase>& cases) {
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.name);
    to->calls.clear();
    to->answers.events.clear();
    PushTo(to, c.command, c.body);
    EXPECT_EQ(to->calls, c.calls);
    EXPECT_EQ(to->answers.events, c.events);
    if (c.check)
      c.check(this);
  }
}

int32_t BusinessAnswerTest::SendRaw(BusinessTestClient* from,
                                    uint16_t command,
                                    const testserver::BodyWriter& rest) {
  BusinessBodyWriter body;
  body.Record(from->own().base()).Raw(rest.body());
  return from->connector.Send(command, body.packet(), 0) ? 0 : -1;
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
