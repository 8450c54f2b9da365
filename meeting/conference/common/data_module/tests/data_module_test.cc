// The data modules against the loopback data servers: each kind chooses a
// server, logs its channels in and exchanges messages; the business events
// reach the channel handler; a server that goes away is left for another
// one; sends from a foreign thread arrive in order; sends on a channel that
// is not logged in are reported; rate limits and server switches reach the
// handler; keep-alives, login retries and receive time-outs follow the
// modules' clock, which the tests move by hand.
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
#include "core/aio/drive/drive_base.h"
#include "core/aio/engine_options.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/conference/common/protobuf_stream.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/wire_client.h"
#include "tests/server/wire.h"

namespace conf {
namespace {

class DataModuleTest : public DataModuleRoomTest {
 protected:
  DataModuleTest() { manual_clock_ = true; }

  // Waits until the module's handler has taken every task posted to it so
  // far (business events, switches), so that a tick comes after them.
  static void Settle(DataModule* module) {
    OnAio<bool>(module, [](DataModuleAioHandler*) { return true; });
  }

  // Waits until `done` holds. Whenever the module's handler is left
  // waiting for its next once-a-second step (nothing selected, no host
  // resolution and no probe running: after a probe that reached nobody, as
  // the probes over UDP do here), the clock moves on by a second.
  bool AdvanceUntil(RecordingDataModule* module,
                    const std::function<bool()>& done) {
    constexpr int kMostSeconds = 30;
    for (int second = 0; second <= kMostSeconds; ++second) {
      const bool stopped = module->WaitFor([&] {
        return done() || OnAio<bool>(module, [](DataModuleAioHandler* h) {
                 return h->selection_state() == kSelectionNone &&
                        !h->resolving();
               });
      });
      if (!stopped)
        return false;
      if (done())
        return true;
      clock_.Advance(base::TimeDelta::FromSeconds(1));
    }
    return false;
  }
};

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
    ASSERT_TRUE(AdvanceUntil(
        module, [&] { return module->logged_in() == c.channels; }));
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
        // The server takes only the share the room names.
        const auto sharer = server_->StartScreenShare("ann");
        ASSERT_TRUE(sharer);
        WriteSharerCommand(stream, attribute.conf_id(), *sharer);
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
  ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 1; }));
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
  ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 2; }));
}

TEST_F(DataModuleTest, RefusedLoginClosesTheChannelAndSaysWhy) {
  RecordingDataModule* module = AddModule(kDataServerWhiteboard);
  DataModuleStartInfo info = Info("ann");
  info.password = testserver::PasswordDigest("wrong");
  module->OnStartwork(info);
  ASSERT_TRUE(
      AdvanceUntil(module, [&] { return !module->login_failures().empty(); }));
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
    ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 1; }));
    const uint32_t first = module->selected_server().id();
    ASSERT_TRUE(server_->SetDataServerOnline(IndexOf(kind, first), false));
    // The server closed the channel: the set is lost and selection waits
    // for the next run state.
    ASSERT_TRUE(module->WaitFor([&] { return module->closed() >= 1; }));
    // What the business module hands on when the access server says so.
    QDataServerRunState gone;
    gone.Mutable()->mutable_server_attribute()->set_id(first);
    gone.Mutable()->mutable_server_attribute()->set_type(
        static_cast<uint32_t>(kind));
    gone.Mutable()->mutable_server_state()->set_state(8);
    module->OnDataServerOffline(gone);
    ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 2; }));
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
    ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 1; }));
    EXPECT_EQ(c.expected, module->selected_server().id());
  }
  for (uint32_t mode : {kSelectBalanced, kSelectNearest}) {
    RecordingDataModule* module = AddModule(kDataServerVoice);
    module->OnStartwork(Info("ann", mode));
    ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 1; }));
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
  ASSERT_TRUE(AdvanceUntil(sender, [&] { return sender->logged_in() == 1; }));
  ASSERT_TRUE(
      AdvanceUntil(receiver, [&] { return receiver->logged_in() == 1; }));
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
  // The server relays a whiteboard command it can check: ann's custom
  // command, numbered by its header's sequence.
  const uint32_t conference_id = ann.attribute.Get().conf_id();
  base::Thread media("media");
  ASSERT_TRUE(media.Start());
  media.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](RecordingDataModule* module, uint32_t conference) {
                       for (int i = 0; i < kCount; ++i) {
                         wb::CustomWBCommand command;
                         command.sender = command.origin = "ann";
                         command.sequence = static_cast<uint32_t>(i);
                         EXPECT_TRUE(module->SendData(
                             0, kWhiteboardData,
                             MakeDataPacket([&](base::ByteStream& stream) {
                               stream.WriteString("ann");
                               stream.WriteUInt32(conference);
                               command.Write(stream);
                             })));
                         module->AddSentBytes(4);
                       }
                     },
                     sender, conference_id));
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
    std::unique_ptr<wb::WBCommand> command =
        wb::ReadCommand(message.body.data(), message.body.size());
    ASSERT_TRUE(command);
    EXPECT_EQ(wb::kCustomWB, command->type);
    EXPECT_EQ(static_cast<uint32_t>(expected++), command->sequence);
  }
  EXPECT_EQ(kCount * 4, sender->sent_total());
  EXPECT_EQ(0, sender->dropped());
}

// Whiteboard channels connect over TCP only, as the test servers do.
TEST_F(DataModuleTest, SwitchServerAndConnectEnable) {
  RecordingDataModule* module = AddModule(kDataServerWhiteboard);
  module->OnStartwork(Info("ann"));
  ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 1; }));
  const uint32_t other = module->selected_server().id() == 3 ? 12 : 3;
  auto description = std::make_unique<DataServerDescription>();
  description->address = "127.0.0.1";
  description->port =
      server_->data_port_at(IndexOf(kDataServerWhiteboard, other));
  description->server_id = other;
  module->SwitchServer(std::move(description));
  // The next once-a-second step connects to the new server.
  Settle(module);
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 2; }));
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
  // Nothing reconnects before the next once-a-second step.
  Settle(module);
  EXPECT_EQ(kChannelIdle, OnAio<int32_t>(module, [](DataModuleAioHandler* h) {
              return h->channel_state(0);
            }));
  clock_.Advance(base::TimeDelta::FromSeconds(1));
  ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 3; }));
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
  ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 1; }));
  // The server takes only the share the room names.
  const auto named = server_->StartScreenShare("ann");
  ASSERT_TRUE(named);
  *sharer.Mutable() = *named;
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
      if (message.id == c.answer) {
        EXPECT_EQ(0, base::ByteStream::ReadInt32At(message.body.data(), 0));
      }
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
  ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 1; }));
  auto keep_alive = [](const testserver::ServerEvent& event) {
    return event.type == testserver::ServerEvent::kReceived &&
           event.role == testserver::kVoiceServer && event.command == 898;
  };
  // Not before its time.
  clock_.Advance(base::TimeDelta::FromMilliseconds(4999));
  EXPECT_EQ(0u, server_->events().Count(keep_alive));
  clock_.Advance(base::TimeDelta::FromMilliseconds(1));
  EXPECT_TRUE(server_->events().WaitFor(keep_alive, 1,
                                        base::TimeDelta::FromSeconds(20)));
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

// A lone speaker sends all the time and hears nothing but the answers to
// its keep-alives. They go out every 5 s however busy the channel is, so
// the channel outlives several 30 s receive time-outs.
TEST_F(DataModuleTest, ALoneSpeakersChannelOutlivesItsReceiveTimeOut) {
  RecordingDataModule* module = AddModule(kDataServerVoice);
  const DataModuleStartInfo info = Info("ann");
  const uint32_t conference_id = info.attribute.Get().conf_id();
  module->OnStartwork(info);
  ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 1; }));
  constexpr uint32_t kStream = 77;
  ConfVoiceSpeaker speaker;
  speaker.set_account("ann");
  speaker.set_stream_id(kStream);
  ASSERT_TRUE(module->SendData(
      0, kRegSpeakerRequest, MakeDataPacket([&](base::ByteStream& stream) {
        WriteSpeakerCommand(stream, conference_id, speaker);
      })));
  ASSERT_TRUE(module->WaitFor([&] { return module->HasReceived(901); }));
  const size_t received_before = module->received().size();

  auto of_voice = [](uint16_t command) {
    return [command](const testserver::ServerEvent& event) {
      return event.type == testserver::ServerEvent::kReceived &&
             event.role == testserver::kVoiceServer && event.command == command;
    };
  };
  // When the channel last heard its server, on the modules' clock.
  auto last_heard = [&] {
    return OnAio<base::TimeTicks>(module, [](DataModuleAioHandler* h) {
      const auto& session = h->channel(0)->wrapper()->session();
      return session ? session->last_receive() : base::TimeTicks();
    });
  };
  // More than three receive time-outs, a voice unit every 200 ms.
  constexpr int kSteps = 500;
  constexpr base::TimeDelta kStep = base::TimeDelta::FromMilliseconds(200);
  constexpr int kStepsPerKeepAlive = kDataKeepAliveMs / 200;
  for (int step = 1; step <= kSteps; ++step) {
    ASSERT_TRUE(module->SendData(
        0, kVoiceMediaCommand, MakeDataPacket([&](base::ByteStream& stream) {
          stream.WriteUInt32(conference_id);
          stream.WriteUInt32(kStream);
          stream.WriteUInt32(static_cast<uint32_t>(step));
        })));
    clock_.Advance(kStep);
    if (step % kStepsPerKeepAlive != 0)
      continue;
    // The keep-alive went out and its answer came back before the clock
    // moves on.
    const size_t keep_alives = static_cast<size_t>(step / kStepsPerKeepAlive);
    ASSERT_TRUE(server_->events().WaitFor(of_voice(898), keep_alives,
                                          base::TimeDelta::FromSeconds(30)))
        << "keep-alive " << keep_alives;
    const base::TimeTicks now = clock_.NowTicks();
    ASSERT_TRUE(module->WaitFor([&] { return last_heard() == now; }))
        << "answer " << keep_alives;
  }
  ASSERT_TRUE(server_->events().WaitFor(of_voice(kVoiceMediaCommand), kSteps,
                                        base::TimeDelta::FromSeconds(30)));
  EXPECT_EQ(0, module->closed());
  EXPECT_EQ(1, module->logged_in());
  EXPECT_EQ(1u, server_->events().Count(of_voice(896)));
  EXPECT_EQ(static_cast<size_t>(kSteps / kStepsPerKeepAlive),
            server_->events().Count(of_voice(898)));
  // The keep-alive answers are the channel's own business.
  EXPECT_EQ(received_before, module->received().size());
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
// seconds later, not sooner; the channel then logs in.
TEST_F(DataModuleTest, WaitAnswerRepeatsTheLogin) {
  RecordingDataModule* module = AddModule(kDataServerFileStore);
  ASSERT_TRUE(
      server_->SetDataServerLoginWaits(IndexOf(kDataServerFileStore, 5), 2));
  auto logins = [](const testserver::ServerEvent& e) {
    return e.type == testserver::ServerEvent::kReceived &&
           e.role == testserver::kFileShareServer && e.command == 1152;
  };
  auto waits = [](const testserver::ServerEvent& e) {
    return e.type == testserver::ServerEvent::kAnswered &&
           e.role == testserver::kFileShareServer && e.command == 1153 &&
           e.result == -2005;
  };
  auto retry_set = [&] {
    return OnAio<bool>(module, [](DataModuleAioHandler* h) {
      return h->channel(0)->next_login_time() != DataChannel::Never();
    });
  };
  module->OnStartwork(Info("ann"));
  ASSERT_TRUE(AdvanceUntil(
      module, [&] { return server_->events().Count(waits) >= 1; }));
  for (size_t wait = 1; wait <= 2; ++wait) {
    ASSERT_TRUE(server_->events().WaitFor(waits, wait,
                                          base::TimeDelta::FromSeconds(30)));
    ASSERT_TRUE(module->WaitFor(retry_set));
    // One second later the login is not repeated yet; at two it is.
    clock_.Advance(base::TimeDelta::FromSeconds(1));
    EXPECT_TRUE(retry_set());
    EXPECT_EQ(wait, server_->events().Count(logins));
    clock_.Advance(base::TimeDelta::FromSeconds(1));
    ASSERT_TRUE(server_->events().WaitFor(logins, wait + 1,
                                          base::TimeDelta::FromSeconds(30)));
  }
  ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 1; }));
  EXPECT_EQ(3u, server_->events().Count(logins));
  EXPECT_EQ(2u, server_->events().Count(waits));
  EXPECT_EQ(0, module->closed());
  EXPECT_TRUE(module->login_failures().empty());
}

// A login answer the logged-in channel did not ask for (a server's second
// one, whatever it says) changes nothing: the channel stays logged in and
// goes on reading, so the next message still arrives.
class DataModuleOneVoiceServerTest : public DataModuleTest {
 protected:
  DataModuleOneVoiceServerTest() { one_voice_server_ = true; }
};

TEST_F(DataModuleOneVoiceServerTest,
       AnUnaskedLoginAnswerLeavesTheChannelReading) {
  RecordingDataModule* module = AddModule(kDataServerVoice);
  module->OnStartwork(Info("ann"));
  ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 1; }));
  size_t server = room_.data_servers.size();
  for (size_t i = 0; i < room_.data_servers.size(); ++i) {
    if (room_.data_servers[i].kind == testserver::kVoiceServer)
      server = i;
  }
  ASSERT_LT(server, room_.data_servers.size());
  struct Case {
    const char* what;
    std::string body;
  } const kCases[] = {
      {"empty", std::string()},
      {"refusal", std::string("\xfc\xf8\xff\xff", 4)},
      {"garbage", std::string("\x00\x00\x01\x00\x00\x00\x00\x02", 8)},
  };
  constexpr uint16_t kLoginAnswer = 897;
  constexpr uint16_t kMarker = 0x7A7A;
  int sent = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(0,
              server_->SendFromDataServer(server, "ann", kLoginAnswer, c.body));
    const std::string marker = "after " + std::to_string(++sent);
    ASSERT_NE(0, server_->SendFromDataServer(server, "ann", kMarker, marker));
    EXPECT_TRUE(module->WaitFor(
        [&] {
          for (const ReceivedDataMessage& message : module->received()) {
            if (message.id == kMarker && message.body == marker)
              return true;
          }
          return false;
        },
        base::TimeDelta::FromSeconds(30)));
  }
  EXPECT_EQ(1, module->logged_in());
  EXPECT_EQ(0, module->closed());
  EXPECT_TRUE(module->login_failures().empty());
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

// The voice servers answer probes over UDP (their reliable UDP, or another
// program's echo on their port), but the client engine has no reliable-UDP
// drive, so no reliable-UDP voice session can be made.
class DataModuleWithoutReliableUdpTest : public DataModuleTest {
 protected:
  DataModuleWithoutReliableUdpTest() {
    voice_reliable_udp_ = true;
    engine_without_reliable_udp_ = true;
  }
};

// The channel connects over TCP right after the answered probe, instead of
// asking for a reliable-UDP session again every second and never logging
// in; the choice of reliable UDP comes back for the next connect.
TEST_F(DataModuleWithoutReliableUdpTest, AnsweredProbesConnectOverTcpAtOnce) {
  RecordingDataModule* module = AddModule(kDataServerVoice);
  module->OnStartwork(Info("ann"));
  // The module's clock stands still: no once-a-second step comes, so the
  // first probe's answer must lead to the login by itself (a probe that
  // reached nobody would need two more steps before TCP).
  ASSERT_TRUE(module->WaitFor([&] { return module->logged_in() == 1; },
                              base::TimeDelta::FromSeconds(20)));
  EXPECT_EQ(aio::kSocketTcp, OnAio<int>(module, [](DataModuleAioHandler* h) {
              return h->channel(0)->wrapper()->session()->GetSocketType();
            }));
  EXPECT_TRUE(OnAio<bool>(module, [](DataModuleAioHandler* h) {
    return h->reliable_udp_preferred();
  }));
  EXPECT_TRUE(module->login_failures().empty());
  // Logged in over TCP, the channel carries the voice commands.
  ConfVoiceSpeaker speaker;
  speaker.set_account("ann");
  speaker.set_stream_id(9);
  EXPECT_TRUE(module->SendData(0, kRegSpeakerRequest,
                               MakeDataPacket([&](base::ByteStream& stream) {
                                 WriteSpeakerCommand(stream, 0, speaker);
                               })));
  EXPECT_TRUE(module->WaitFor([&] { return module->HasReceived(901); }));
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

// Probes of the voice servers' ports are answered (by another program's
// echo), but no reliable-UDP connect to them ever is.
class DataModuleReliableUdpUnansweredTest : public DataModuleTest {
 protected:
  DataModuleReliableUdpUnansweredTest() {
    voice_ports_answer_probes_only_ = true;
  }
};

// A reliable-UDP connect that fails after an answered probe makes the next
// connect go over TCP, instead of probing and trying reliable UDP again
// for ever; once connected, reliable UDP is preferred again.
TEST_F(DataModuleReliableUdpUnansweredTest, AFailedConnectFallsBackToTcp) {
  RecordingDataModule* module = AddModule(kDataServerVoice);
  module->OnStartwork(Info("ann"));
  // The reliable-UDP connect gives up within a few seconds; the next
  // once-a-second step probes and connects over TCP. Before that fallback
  // every step chose reliable UDP again and the channel never logged in.
  ASSERT_TRUE(AdvanceUntil(module, [&] { return module->logged_in() == 1; }));
  EXPECT_EQ(aio::kSocketTcp, OnAio<int>(module, [](DataModuleAioHandler* h) {
              return h->channel(0)->wrapper()->session()->GetSocketType();
            }));
  EXPECT_TRUE(OnAio<bool>(module, [](DataModuleAioHandler* h) {
    return h->reliable_udp_preferred();
  }));
  EXPECT_TRUE(module->login_failures().empty());
  // Reliable UDP was tried first: its connect's datagrams reached a
  // responder, which left them unanswered.
  size_t ignored = 0;
  for (const auto& responder : responders_)
    ignored += responder->ignored();
  EXPECT_GT(ignored, 0u);
}

}  // namespace
}  // namespace conf
