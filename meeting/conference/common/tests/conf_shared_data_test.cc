// The shared conference data store: entry parameters, the attendee table,
// reset, permissions, data-server addresses, and readers on other threads
// while the business thread replaces records.
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/common/conf_shared_data.h"

namespace conf {
namespace {

class TestStore : public BasicConfSharedData {
 public:
  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override {
    return nullptr;
  }
  bool IsInConference() const override { return false; }
  std::vector<std::string> ResolveHost(const std::string& host) override {
    auto it = hosts.find(host);
    return it == hosts.end() ? std::vector<std::string>() : it->second;
  }
  void OnOwnAttendeeInitialized() override { ++initialized; }
  void OnReset() override { ++resets; }

  std::map<std::string, std::vector<std::string>> hosts;
  int initialized = 0;
  int resets = 0;
};

QConfAttendee Attendee(const std::string& account, uint32_t flags = 0) {
  QConfAttendee attendee;
  attendee.Mutable()->mutable_base()->set_account(account);
  attendee.Mutable()->set_flags(flags);
  return attendee;
}

EntryConferenceParams Params(const char* account, const char* name) {
  EntryConferenceParams params;
  std::strcpy(params.account, account);
  std::strcpy(params.name, name);
  params.org_id = 77;
  params.conf_id = 1000;
  params.role = 3;
  return params;
}

TEST(SharedData, NewStore) {
  TestStore store;
  EXPECT_EQ(store.GetAttendeeCount(), 0);
  EXPECT_FALSE(store.IsEntered());
  EXPECT_TRUE(store.GetOwnAttendee().Get().has_base());
  EXPECT_EQ(store.GetOwnAttendee().Get().main_video_device(), kNoVideoDevice);
}

TEST(SharedData, EntryParamsFillTheOwnRecord) {
  struct Case {
    const char* name;
    const char* stored;
  } cases[] = {{"   ", "acc"}, {"  Bob ", "Bob"}, {"", "acc"}};
  for (const Case& c : cases) {
    TestStore store;
    SharedDataOptions options;
    options.terminal_type = -1;
    store.SetOptions(options);
    store.ApplyEntryParams(Params("acc", c.name));
    const QConfAttendee own = store.GetOwnAttendee();
    EXPECT_EQ(own.Get().name(), c.stored) << c.name;
    EXPECT_EQ(own.Get().terminal_type(), 0u);
    EXPECT_EQ(own.Get().role(), 3u);
    EXPECT_EQ(own.Get().base().account(), "acc");
    EXPECT_EQ(own.Get().base().conf_id(), 1000u);
    EXPECT_EQ(own.Get().guid(), own.Get().mac_address());
    EXPECT_FALSE(own.Get().os_version().empty());
    EXPECT_EQ(store.GetAttribute().Get().org_id(), 77u);
    EXPECT_EQ(store.initialized, 1);
  }
}

TEST(SharedData, AttendeeTable) {
  TestStore store;
  store.ApplyEntryParams(Params("me", "Me"));
  EXPECT_TRUE(store.AddAttendee(Attendee("a", 1)));
  EXPECT_FALSE(store.AddAttendee(Attendee("a", 2)));
  EXPECT_EQ(store.FindAttendee("a")->Get().flags(), 1u);
  EXPECT_TRUE(store.AddAttendee(Attendee("A")));
  EXPECT_EQ(store.GetAttendeeCount(), 2);
  EXPECT_FALSE(store.UpdateAttendee(Attendee("b")));
  EXPECT_FALSE(store.FindAttendee("b"));

  // The own account is answered from the own record first.
  store.AddAttendee(Attendee("me", 5));
  EXPECT_EQ(store.FindAttendee("me")->Get().name(), "Me");

  QConfAttendee update = Attendee("a", 9);
  EXPECT_TRUE(store.UpdateAttendee(update));
  std::optional<QConfAttendee> stored = store.FindAttendee("a");
  EXPECT_EQ(&stored->Get(), &update.Get());
  update.Mutable()->set_flags(10);
  EXPECT_EQ(store.FindAttendee("a")->Get().flags(), 9u);

  EXPECT_TRUE(store.RemoveAttendee("a"));
  EXPECT_FALSE(store.RemoveAttendee("a"));
}

TEST(SharedData, ResetKeepsStartupOptionsAndOptions) {
  TestStore store;
  SharedDataOptions options;
  options.terminal_type = 4;
  store.SetOptions(options);
  QConfStartupOptions startup;
  startup.Mutable()->set_disable_vote(true);
  store.SetStartupOptions(startup);
  store.ApplyEntryParams(Params("me", "Me"));
  store.AddAttendee(Attendee("a"));
  QConfRunState run;
  run.SetAttendeeCount(3);
  store.SetRunState(run);
  const QConfAttendee held = store.GetOwnAttendee();

  store.Reset();
  EXPECT_EQ(store.resets, 1);
  EXPECT_EQ(store.GetAttendeeCount(), 0);
  EXPECT_EQ(store.GetRunState().Get().attendee_count(), 0u);
  EXPECT_EQ(store.GetOwnAttendee().Get().base().account(), "");
  EXPECT_EQ(store.GetOwnAttendee().Get().main_video_device(), kNoVideoDevice);
  EXPECT_TRUE(store.GetStartupOptions().Get().disable_vote());
  EXPECT_EQ(store.GetOptions()->terminal_type, 4);
  // A copy taken before the reset is still whole.
  EXPECT_EQ(held.Get().base().account(), "me");
}

TEST(SharedData, DataOperationPermission) {
  struct Case {
    uint32_t role;
    uint32_t flags;
    uint32_t mode;
    bool allowed;
  } cases[] = {
      {0, 0, 0, false},
      {0, kAttendeeDataOperation, 0, true},
      {3, 0, 0, true},
      {1, kAttendeeKeynoteSpeaker, 0, true},
      {0, 0, kRunStateFreeSpeech, true},
      {0, 0, kRunStateFreeSpeech | kRunStateKeynoteMode, false},
      {6, 0, kRunStateFreeSpeech, false},
  };
  for (const Case& c : cases) {
    TestStore store;
    QConfAttendee own = store.GetOwnAttendee();
    own.Mutable()->set_role(c.role);
    own.Mutable()->set_flags(c.flags);
    store.SetOwnAttendee(own);
    QConfRunState run;
    run.SetModeFlags(c.mode);
    store.SetRunState(run);
    EXPECT_EQ(store.HasDataOperationPermission(), c.allowed)
        << c.role << " " << c.flags << " " << c.mode;
  }
}

TEST(SharedData, DataServerAddresses) {
  TestStore store;
  store.hosts["media.example"] = {"10.0.0.1", "10.0.0.2"};
  QAccessServerRunState state;
  ConfDataServerRunState server;
  server.mutable_server_attribute()->set_type(1);
  server.mutable_server_attribute()->set_id(5);
  server.mutable_server_attribute()->set_name("video-1");
  server.mutable_server_state()->set_state(8);
  server.mutable_server_state()->set_address(
      "[192.168.1.9,media.example]:9000;[unknown.example]:9001");
  ASSERT_TRUE(state.AddDataServer(server));
  EXPECT_FALSE(state.AddDataServer(server));
  store.SetAccessServerRunState(state);

  std::vector<DataServerAddress> list = store.GetDataServerAddresses();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_STREQ(list[0].ip, "192.168.1.9");
  EXPECT_STREQ(list[0].host, "");
  EXPECT_EQ(list[0].port, 9000u);
  EXPECT_EQ(list[0].state_is_8, 1u);
  EXPECT_STREQ(list[1].ip, "10.0.0.1");
  EXPECT_STREQ(list[2].host, "media.example");
  EXPECT_STREQ(list[2].name, "video-1");

  DataServerAddress wanted;
  wanted.server_kind = 1;
  wanted.port = 9000;
  std::strcpy(wanted.ip, "10.0.0.2");
  std::unique_ptr<DataServerAddress> found =
      store.FindDataServerAddress(wanted, 5);
  ASSERT_TRUE(found);
  EXPECT_STREQ(found->host, "media.example");
  EXPECT_FALSE(store.FindDataServerAddress(wanted, 6));
  std::strcpy(wanted.ip, "10.9.9.9");
  EXPECT_FALSE(store.FindDataServerAddress(wanted, 5));
}

TEST(SharedData, LongHostTextIsCut) {
  TestStore store;
  const std::string host(300, 'h');
  store.hosts[host] = {"10.0.0.1"};
  QAccessServerRunState state;
  ConfDataServerRunState server;
  server.mutable_server_state()->set_address("[" + host + "]:1");
  state.AddDataServer(server);
  store.SetAccessServerRunState(state);
  std::vector<DataServerAddress> list = store.GetDataServerAddresses();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(std::strlen(list[0].host), 255u);
}

TEST(SharedData, ReadersOnOtherThreadsNeverSeeTornRecords) {
  TestStore store;
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        QConfRunState run = store.GetRunState();
        // Both fields are written together by the writer.
        EXPECT_EQ(run.Get().attendee_count(), run.Get().value1());
        std::optional<QConfAttendee> a = store.FindAttendee("a");
        if (a) {
          EXPECT_EQ(a->Get().name(), a->Get().base().account());
        }
        QConfAttendee own = store.GetOwnAttendee();
        (void)own.Get().flags();
        reads.fetch_add(1);
      }
    });
  }
  for (uint32_t i = 0; i < 2000; ++i) {
    QConfRunState run = store.GetRunState();
    run.SetAttendeeCount(i);
    run.SetValue1(i);
    store.SetRunState(run);
    QConfAttendee a = Attendee("a");
    a.Mutable()->set_name("a");
    if (!store.UpdateAttendee(a))
      store.AddAttendee(a);
    if (i % 100 == 0) {
      store.Reset();
      store.ApplyEntryParams(Params("me", "Me"));
    }
  }
  while (reads.load() < 100)
    std::this_thread::yield();
  stop.store(true);
  for (std::thread& t : readers)
    t.join();
}

}  // namespace
}  // namespace conf
