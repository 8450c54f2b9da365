// The data modules against the loopback data servers: each kind chooses a
// server, logs its channels in and exchanges messages; the business events
// reach the channel handler; a server that goes away is left for another
// one; sends from a foreign thread arrive in order; sends on a channel that
// is not logged in are reported; rate limits and server switches reach the
// handler.
#include "meeting/conference/common/data_module/data_module.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "core/aio/engine_options.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/shared_data.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/conference/common/protobuf_stream.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/wire_client.h"
#include "tests/server/wire.h"

namespace conf {
namespace {

using DataModuleTest = DataModuleRoomTest;

TEST_F(DataModuleTest, EveryKindLogsInAndExchangesMessages) {
  struct Case {
    int32_t kind;
    int channels;
    uint16_t request;  // 0: no request of its own
    uint16_t answer;
  } kCases[] = {
      {kDataServerVoice, 1, kRegSpeakerRequest, 901},
      {kDataServerVideo, 4, 964, 965},
      {kDataServerWhiteboard, 1, 0, 0},
      {kDataServerScreenDesktop, 1, kRegisterLocalSharer, 1095},
      {kDataServerFileStore, 1, 0, 0},
  };
  const DataModuleStartInfo info = Info("ann");
  const ConfAttribute& attribute = info.attribute.Get();
  for (const Case& c : kCases) {
    SCOPED_TRACE(DataModuleAioHandler::KindName(c.kind));
    RecordingDataModule* module = AddModule(c.kind);
    module->OnStartwork(info);
    EXPECT_EQ(1, module->module_starts());
    ASSERT_TRUE(
        module->WaitFor([&] { return module->logged_in() == c.channels; }));
    // The selected server came back to this thread.
    ASSERT_TRUE(
        module->WaitFor([&] { return !module->selected_ids().empty(); }));
    EXPECT_EQ(module->selected_server().id(), module->selected_ids()[0]);
    EXPECT_EQ(c.kind, static_cast<int32_t>(module->selected_server().type()));
    if (!c.request)
      continue;
    auto packet = MakeDataPacket([&](base::ByteStream& stream) {
      if (c.kind == kDataServerVoice) {
        ConfVoiceSpeaker speaker;
        speaker.set_account("ann");
        speaker.set_stream_id(77);
        WriteSpeakerCommand(stream, attribute.conf_id(), speaker);
      } else if (c.kind == kDataServerVideo) {
        ConfVideoShower shower;
        shower.set_account("ann");
        shower.set_stream_id(78);
        stream.WriteUInt32(attribute.conf_id());
        stream.WriteInt32(0);  // channel
        base::WriteProtobufMessage(stream, shower);
      } else {
        ConfScreenSharer sharer;
        sharer.set_account("ann");
        sharer.set_stream_id(79);
        WriteSharerCommand(stream, attribute.conf_id(), sharer);
      }
    });
    EXPECT_TRUE(module->SendData(0, c.request, packet));
    ASSERT_TRUE(module->WaitFor([&] {
      for (const ReceivedDataMessage& message : module->received()) {
        if (message.id == c.answer)
          return true;
      }
      return false;
    }));
    for (const ReceivedDataMessage& message : module->received()) {
      if (message.id != c.answer)
        continue;
      // The answer's first field is the result.
      ASSERT_GE(message.body.size(), 4u);
      EXPECT_EQ(0, base::ByteStream::ReadInt32At(message.body.data(), 0));
    }
    EXPECT_GT(module->received_total(), 0);
  }
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

TEST_F(DataModuleTest, WithoutHandlerEventsReachOnlyObservers) {
  RecordingDataModule module(kDataServerVoice);
  module.AddSentBytes(10);
  module.AddDataServerObserver(&module);  // already there: once only
  const DataModuleStartInfo info = Info("ann");
  module.OnStartwork(info);
  EXPECT_EQ(0, module.sent_total());
  EXPECT_EQ(1, module.module_starts());
  module.OnStopwork();
  EXPECT_EQ(0, module.module_stops());
  module.OnStartOptionsChanged(info);
  module.OnDataServerOnline(QDataServerRunState());
  EXPECT_EQ(2, module.state_changes());
  EXPECT_FALSE(
      module.SendData(0, 900, MakeDataPacket([](base::ByteStream&) {})));
  bool ran = false;
  EXPECT_FALSE(module.PostTaskToAioThread(
      base::BindOnce([](bool* flag) { *flag = true; }, &ran)));
  EXPECT_FALSE(ran);
}

TEST_F(DataModuleTest, HandlerFollowsBusinessEvents) {
  RecordingDataModule* module = AddModule(kDataServerVoice);
  // Nothing started yet: a send on the service thread fails at once and a
  // closure there runs before PostTaskToAioThread returns.
  bool sent = true;
  base::WaitableEvent done;
  ASSERT_TRUE(module->PostTaskToAioThread(base::BindOnce(
      [](RecordingDataModule* m, bool* sent, base::WaitableEvent* event) {
        bool ran = false;
        EXPECT_TRUE(m->PostTaskToAioThread(
            base::BindOnce([](bool* flag) { *flag = true; }, &ran)));
        EXPECT_TRUE(ran);
        *sent = m->SendData(0, 900, MakeDataPacket([](base::ByteStream&) {}));
        event->Signal();
      },
      module, &sent, &done)));
  done.Wait();
  EXPECT_FALSE(sent);

  DataModuleStartInfo info = Info("ann");
  module->OnStartwork(info);
  ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 1; }));
  const uint32_t id = module->selected_server().id();

  // A new attendee count for a listed server changes only the handler's
  // copy; one for an unknown server changes nothing.
  module->OnDateServerAttendeeChanged(static_cast<int32_t>(id), 0, 17);
  module->OnDateServerAttendeeChanged(999, 0, 5);
  EXPECT_EQ(17u, OnAio<uint32_t>(module, [&](DataModuleAioHandler* h) {
              return h->start_record()
                  ->access_state.LookupDataServer(id, 0)
                  ->server_state()
                  .online_attendees();
            }));
  EXPECT_EQ(nullptr,
            OnAio<const ConfDataServerRunState*>(
                module, [&](DataModuleAioHandler* h) {
                  return h->start_record()->access_state.LookupDataServer(999,
                                                                          0);
                }));
  EXPECT_NE(17u, info.access_state.LookupDataServer(id, 0)
                     ->server_state()
                     .online_attendees());

  // Rate limits reach the service: 0 stands for 64 kilobits per second.
  module->LimitingSendRate(true, 0);
  module->LimitingRecvRate(true, 300);
  EXPECT_EQ(64, OnAio<int32_t>(module, [](DataModuleAioHandler* h) {
              const auto& queue =
                  h->service()->GetServiceImpl()->bandwidth().send_queue;
              return queue ? queue->rate : -1;
            }));
  EXPECT_EQ(300, OnAio<int32_t>(module, [](DataModuleAioHandler* h) {
              const auto& queue =
                  h->service()->GetServiceImpl()->bandwidth().recv_queue;
              return queue ? queue->rate : -1;
            }));
  module->LimitingSendRate(false, 0);
  EXPECT_FALSE(OnAio<bool>(module, [](DataModuleAioHandler* h) {
    return h->service()->GetServiceImpl()->bandwidth().send_queue != nullptr;
  }));

  // Stop closes the channel; a send then is reported as dropped.
  module->OnStopwork();
  EXPECT_EQ(1, module->module_stops());
  ASSERT_TRUE(module->WaitFor([&] { return module->closed() == 1; }));
  EXPECT_TRUE(
      module->SendData(0, 900, MakeDataPacket([](base::ByteStream&) {})));
  ASSERT_TRUE(module->WaitFor([&] { return module->dropped() == 1; }));

  // Work starts again.
  module->OnStartwork(info);
  ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 2; }));
}

TEST_F(DataModuleTest, RefusedLoginClosesTheChannelAndSaysWhy) {
  RecordingDataModule* module = AddModule(kDataServerWhiteboard);
  DataModuleStartInfo info = Info("ann");
  info.password = testserver::PasswordDigest("wrong");
  module->OnStartwork(info);
  ASSERT_TRUE(
      module->WaitFor([&] { return !module->login_failures().empty(); }));
  EXPECT_EQ(-2004, module->login_failures()[0]);
  ASSERT_TRUE(module->WaitFor([&] { return module->closed() >= 1; }));
  EXPECT_EQ(0, module->logged_in());
  EXPECT_EQ(kChannelIdle, OnAio<int32_t>(module, [](DataModuleAioHandler* h) {
              return h->channel_state(0) == kChannelConnected
                         ? kChannelConnected
                         : kChannelIdle;
            }));
}

TEST_F(DataModuleTest, LeavesAServerThatGoesAway) {
  for (int32_t kind : {kDataServerVoice, kDataServerWhiteboard}) {
    SCOPED_TRACE(DataModuleAioHandler::KindName(kind));
    RecordingDataModule* module = AddModule(kind);
    module->OnStartwork(Info("ann"));
    ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 1; }));
    const uint32_t first = module->selected_server().id();
    ASSERT_TRUE(server_->SetDataServerOnline(IndexOf(kind, first), false));
    // What the business module hands on when the access server says so.
    QDataServerRunState gone;
    gone.Mutable()->mutable_server_attribute()->set_id(first);
    gone.Mutable()->mutable_server_attribute()->set_type(
        static_cast<uint32_t>(kind));
    gone.Mutable()->mutable_server_state()->set_state(8);
    module->OnDataServerOffline(gone);
    ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 2; }));
    EXPECT_GE(module->closed(), 1);
    ASSERT_TRUE(
        module->WaitFor([&] { return module->selected_ids().size() == 2; }));
    EXPECT_NE(first, static_cast<uint32_t>(module->selected_ids()[1]));
    EXPECT_NE(first, module->selected_server().id());
    // The next module of the kind finds the server back.
    ASSERT_TRUE(server_->SetDataServerOnline(IndexOf(kind, first), true));
  }
}

TEST_F(DataModuleTest, SelectionModeMostFreeTakesTheEmptierServer) {
  struct Case {
    uint32_t load_first;
    uint32_t load_second;
    uint32_t expected;
  } kCases[] = {{29, 0, 11}, {0, 29, 1}};
  for (const Case& c : kCases) {
    RecordingDataModule* module = AddModule(kDataServerVoice);
    DataModuleStartInfo info = Info("ann", kSelectMostFree);
    info.access_state.FindDataServer(1, 0)
        ->mutable_server_state()
        ->set_online_attendees(c.load_first);
    info.access_state.FindDataServer(11, 0)
        ->mutable_server_state()
        ->set_online_attendees(c.load_second);
    module->OnStartwork(info);
    ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 1; }));
    EXPECT_EQ(c.expected, module->selected_server().id());
  }
  for (uint32_t mode : {kSelectBalanced, kSelectNearest}) {
    RecordingDataModule* module = AddModule(kDataServerVoice);
    module->OnStartwork(Info("ann", mode));
    ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 1; }));
    const uint32_t id = module->selected_server().id();
    EXPECT_TRUE(id == 1 || id == 11) << id;
  }
}

TEST_F(DataModuleTest, ForeignThreadSendsArriveInOrder) {
  RecordingDataModule* sender = AddModule(kDataServerWhiteboard);
  RecordingDataModule* receiver = AddModule(kDataServerWhiteboard);
  // Both on the same whiteboard server, which relays between them.
  DataModuleStartInfo ann = Info("ann");
  DataModuleStartInfo bob = Info("bob");
  ann.access_state.RemoveDataServer(12, kDataServerWhiteboard);
  bob.access_state.RemoveDataServer(12, kDataServerWhiteboard);
  sender->OnStartwork(ann);
  receiver->OnStartwork(bob);
  ASSERT_TRUE(sender->WaitFor([&] { return sender->logged_in() == 1; }));
  ASSERT_TRUE(receiver->WaitFor([&] { return receiver->logged_in() == 1; }));
  // The sends pass the service's own limiter of 64 kilobits per second,
  // which keeps their order.
  sender->LimitingSendRate(true, 64);
  ASSERT_EQ(64, OnAio<int32_t>(sender, [](DataModuleAioHandler* h) {
              const auto& queue =
                  h->service()->GetServiceImpl()->bandwidth().send_queue;
              return queue ? queue->rate : -1;
            }));
  constexpr uint16_t kWhiteboardData = 1030;
  constexpr int kCount = 300;
  base::Thread media("media");
  ASSERT_TRUE(media.Start());
  media.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](RecordingDataModule* module) {
                       for (int i = 0; i < kCount; ++i) {
                         EXPECT_TRUE(module->SendData(
                             0, kWhiteboardData,
                             MakeDataPacket([i](base::ByteStream& stream) {
                               stream.WriteInt32(i);
                             })));
                         module->AddSentBytes(4);
                       }
                     },
                     sender));
  ASSERT_TRUE(receiver->WaitFor([&] {
    int count = 0;
    for (const ReceivedDataMessage& message : receiver->received())
      count += message.id == kWhiteboardData;
    return count == kCount;
  }));
  media.Stop();
  int expected = 0;
  for (const ReceivedDataMessage& message : receiver->received()) {
    if (message.id != kWhiteboardData)
      continue;
    ASSERT_EQ(4u, message.body.size());
    EXPECT_EQ(expected++,
              base::ByteStream::ReadInt32At(message.body.data(), 0));
  }
  EXPECT_EQ(kCount * 4, sender->sent_total());
  EXPECT_EQ(0, sender->dropped());
}

// Whiteboard channels connect over TCP only, as the test servers do.
TEST_F(DataModuleTest, SwitchServerAndConnectEnable) {
  RecordingDataModule* module = AddModule(kDataServerWhiteboard);
  module->OnStartwork(Info("ann"));
  ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 1; }));
  const uint32_t other = module->selected_server().id() == 3 ? 12 : 3;
  auto description = std::make_unique<DataServerDescription>();
  description->address = "127.0.0.1";
  description->port =
      server_->data_port_at(IndexOf(kDataServerWhiteboard, other));
  description->server_id = other;
  module->SwitchServer(std::move(description));
  ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 2; }));
  ASSERT_TRUE(
      module->WaitFor([&] { return module->selected_ids().size() == 2; }));
  EXPECT_EQ(other, module->selected_server().id());

  // The same address again changes nothing.
  auto same = std::make_unique<DataServerDescription>();
  same->address = "127.0.0.1";
  same->port = server_->data_port_at(IndexOf(kDataServerWhiteboard, other));
  same->server_id = other;
  const int closed = module->closed();
  module->SwitchServer(std::move(same));
  EXPECT_EQ(kChannelLoggedIn,
            OnAio<int32_t>(module, [](DataModuleAioHandler* h) {
              return h->channel_state(0);
            }));
  EXPECT_EQ(closed, module->closed());

  module->EnableConnectServer(false);
  module->EnableConnectServer(false);
  ASSERT_TRUE(module->WaitFor([&] { return module->closed() == closed + 1; }));
  module->EnableConnectServer(true);
  ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 3; }));
  EXPECT_EQ(closed + 1, module->closed());
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

TEST_F(DataModuleTest, ScreenShareCommandsAreAnswered) {
  RecordingDataModule* module = Register(std::make_unique<RecordingDataModule>(
      kDataServerScreenDesktop, SharedDataFor("ann")));
  QConfScreenSharer sharer;
  // Not started: posted, then reported as dropped.
  EXPECT_TRUE(module->SendScreenShareCommand1094(sharer));
  ASSERT_TRUE(module->WaitFor([&] { return module->dropped() == 1; }));
  module->OnStartwork(Info("ann"));
  ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 1; }));
  sharer.Mutable()->set_account("ann");
  sharer.Mutable()->set_stream_id(31);
  struct Case {
    bool (DataModule::*send)(const QConfScreenSharer&);
    uint16_t answer;
  } kCases[] = {{&DataModule::SendScreenShareCommand1094, 1095},
                {&DataModule::SendScreenShareCommand1098, 1099},
                {&DataModule::SendScreenShareCommand1100, 1101},
                {&DataModule::SendScreenShareCommand1096, 1097}};
  for (const Case& c : kCases) {
    EXPECT_TRUE((module->*c.send)(sharer));
    ASSERT_TRUE(module->WaitFor([&] { return module->HasReceived(c.answer); }))
        << c.answer;
    for (const ReceivedDataMessage& message : module->received()) {
      if (message.id == c.answer)
        EXPECT_EQ(0, base::ByteStream::ReadInt32At(message.body.data(), 0));
    }
  }
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

// Nothing sent for 5 s: the channel sends its keep-alive, and the server's
// keep-alive answer is not handed to the module.
TEST_F(DataModuleTest, IdleChannelKeepsAlive) {
  RecordingDataModule* module = Register(std::make_unique<RecordingDataModule>(
      kDataServerVoice, SharedDataFor("ann")));
  module->OnStartwork(Info("ann"));
  ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 1; }));
  EXPECT_TRUE(server_->events().WaitFor(
      [](const testserver::ServerEvent& event) {
        return event.type == testserver::ServerEvent::kReceived &&
               event.role == testserver::kVoiceServer && event.command == 898;
      },
      1, base::TimeDelta::FromSeconds(20)));
  // The server answers in order: once the answer to a later request is
  // here, so is its keep-alive.
  ConfVoiceSpeaker speaker;
  speaker.set_account("ann");
  speaker.set_stream_id(8);
  EXPECT_TRUE(module->SendData(0, kRegSpeakerRequest,
                               MakeDataPacket([&](base::ByteStream& stream) {
                                 WriteSpeakerCommand(stream, 0, speaker);
                               })));
  ASSERT_TRUE(module->WaitFor([&] { return module->HasReceived(901); }));
  EXPECT_FALSE(module->HasReceived(898));
  EXPECT_EQ(kChannelLoggedIn,
            OnAio<int32_t>(module, [](DataModuleAioHandler* h) {
              return h->channel_state(0);
            }));
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

// A "wait" answer leaves the channel connected and repeats the login two
// seconds later; the channel then logs in.
TEST_F(DataModuleTest, WaitAnswerRepeatsTheLogin) {
  RecordingDataModule* module = AddModule(kDataServerFileStore);
  ASSERT_TRUE(
      server_->SetDataServerLoginWaits(IndexOf(kDataServerFileStore, 5), 2));
  module->OnStartwork(Info("ann"));
  ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 1; }));
  EXPECT_EQ(3u, server_->events().Count([](const testserver::ServerEvent& e) {
    return e.type == testserver::ServerEvent::kReceived &&
           e.role == testserver::kFileShareServer && e.command == 1152;
  }));
  EXPECT_EQ(2u, server_->events().Count([](const testserver::ServerEvent& e) {
    return e.type == testserver::ServerEvent::kAnswered &&
           e.role == testserver::kFileShareServer && e.command == 1153 &&
           e.result == -2005;
  }));
  EXPECT_EQ(0, module->closed());
  EXPECT_TRUE(module->login_failures().empty());
}

}  // namespace
}  // namespace conf
