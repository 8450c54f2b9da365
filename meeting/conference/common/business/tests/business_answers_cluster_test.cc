// Data-server run state and cluster pushes: data servers of the loopback
// room going offline and online, reporting attendee counts and the whole
// access-server run state, as every attendee's modules hear of them; then
// the key rules of pushes 587 to 589 sent by the server's hook.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/conference/common/business/tests/support/answer_test_fixture.h"

namespace conf {
namespace {

using BusinessClusterAnswerTest = BusinessAnswerTest;
using testserver::BodyWriter;

ConfDataServerRunState DataServer(bool keyed,
                                  uint32_t type,
                                  uint32_t id,
                                  const std::string& address) {
  ConfDataServerRunState server;
  if (keyed) {
    server.mutable_server_attribute()->set_type(type);
    server.mutable_server_attribute()->set_id(id);
  }
  server.mutable_server_state()->set_address(address);
  return server;
}

// The keys and addresses of the data servers `client` lists, in order.
std::vector<std::string> Servers(BusinessTestClient* client) {
  std::vector<std::string> out;
  for (const ConfDataServerRunState& server :
       client->store.GetAccessServerRunState().Get().data_servers()) {
    out.push_back(Event(server.server_attribute().type(),
                        server.server_attribute().id(),
                        server.server_state().online_attendees()));
  }
  return out;
}

TEST_F(BusinessClusterAnswerTest, EveryAttendeeFollowsTheDataServers) {
  struct Case {
    const char* name;
    std::function<bool(testserver::TestServer*)> trigger;
    uint16_t command;
    std::string event;
    std::vector<std::string> servers;
  } cases[] = {
      {"video server offline",
       [](testserver::TestServer* s) {
         return s->SetDataServerOnline(1, false);
       },
       588,
       "server offline 1 2",
       {"0 1 0", "2 3 0", "3 4 0", "4 5 0"}},
      {"back online, at the end",
       [](testserver::TestServer* s) {
         return s->SetDataServerOnline(1, true);
       },
       587,
       "server online 1 2",
       {"0 1 0", "2 3 0", "3 4 0", "4 5 0", "1 2 0"}},
      {"voice server attendees",
       [](testserver::TestServer* s) {
         return s->SetDataServerAttendeeCount(0, 7);
       },
       589,
       "server attendees 1 0 7",
       {"0 1 7", "2 3 0", "3 4 0", "4 5 0", "1 2 0"}},
      {"the whole run state",
       [](testserver::TestServer* s) { return s->PushAccessServerState(); },
       584,
       "cluster 5",
       {"0 1 0", "1 2 0", "2 3 0", "3 4 0", "4 5 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.trigger(server_.get()));
    for (BusinessTestClient* client :
         {host_.get(), guest_.get(), third_.get()}) {
      client->answers.events.clear();
      ASSERT_TRUE(client->connector.Deliver(c.command));
      EXPECT_EQ(client->answers.events, std::vector<std::string>{c.event});
      EXPECT_TRUE(client->calls.empty());
    }
    // The run state pushed last is the server's own, attendee counts apart.
    if (c.command != 584)
      EXPECT_EQ(Servers(guest_.get()), c.servers);
    else
      EXPECT_EQ(Servers(guest_.get()).size(), c.servers.size());
  }
}

TEST_F(BusinessClusterAnswerTest, DataServerKeys) {
  auto servers = [](std::vector<std::string> expected) {
    return [expected](BusinessAnswerTest* t) {
      EXPECT_EQ(Servers(t->guest_.get()), expected);
    };
  };
  ConfAccessServerRunState empty;
  RunPushCases(guest_.get(),
               {
                   {"a new state replaces the list",
                    584,
                    BodyWriter().Record(empty),
                    {},
                    {"cluster 0"},
                    servers({})},
                   {"a server online",
                    587,
                    BodyWriter().Record(DataServer(true, 0, 1, "a")),
                    {},
                    {"server online 0 1"},
                    servers({"0 1 0"})},
                   {"another",
                    587,
                    BodyWriter().Record(DataServer(true, 1, 2, "b")),
                    {},
                    {"server online 1 2"},
                    servers({"0 1 0", "1 2 0"})},
                   {"the first again keeps its place",
                    587,
                    BodyWriter().Record(DataServer(true, 0, 1, "c")),
                    {},
                    {"server online 0 1"},
                    [](BusinessAnswerTest* t) {
                      const ConfAccessServerRunState state =
                          t->guest_->store.GetAccessServerRunState().Get();
                      ASSERT_EQ(state.data_servers_size(), 2);
                      EXPECT_EQ(state.data_servers(0).server_state().address(),
                                "c");
                    }},
                   {"one without attribute has the key 0 0",
                    587,
                    BodyWriter().Record(DataServer(false, 0, 0, "d")),
                    {},
                    {"server online 0 0"},
                    servers({"0 1 0", "1 2 0", "0 0 0"})},
                   {"attendees of an unlisted server",
                    589,
                    BodyWriter().U32(9).I32(9).I32(3),
                    {},
                    {},
                    servers({"0 1 0", "1 2 0", "0 0 0"})},
                   {"attendees of a listed one",
                    589,
                    BodyWriter().U32(2).I32(1).I32(3),
                    {},
                    {"server attendees 2 1 3"},
                    servers({"0 1 0", "1 2 3", "0 0 0"})},
                   {"a negative count is no count",
                    589,
                    BodyWriter().U32(2).I32(1).I32(-1),
                    {},
                    {},
                    servers({"0 1 0", "1 2 3", "0 0 0"})},
                   {"an unlisted server offline",
                    588,
                    BodyWriter().Record(DataServer(true, 9, 9, "")),
                    {},
                    {"server offline 9 9"},
                    servers({"0 1 0", "1 2 3", "0 0 0"})},
                   {"the key 0 0 offline",
                    588,
                    BodyWriter().Record(DataServer(false, 0, 0, "")),
                    {},
                    {"server offline 0 0"},
                    servers({"0 1 0", "1 2 3"})},
               });
}

}  // namespace
}  // namespace conf
