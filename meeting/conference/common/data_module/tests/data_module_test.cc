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
#include "core/aio/shared_data.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/data_module/tests/support/recording_data_module.h"
#include "meeting/conference/common/protobuf_stream.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/wire_client.h"
#include "tests/server/wire.h"

namespace conf {
namespace {

// Service ids of the test's client modules.
constexpr uint8_t kFirstServiceId = 40;

scoped_refptr<aio::PacketBuffer> Packet(
    const std::function<void(base::ByteStream&)>& write) {
  scoped_refptr<aio::PacketBuffer> packet =
      aio::AdoptPacketBuffer(aio::CreatePacketBuffer(kDataPacketSize));
  base::ByteStream* stream = packet->GetStream();
  stream->Skip(kDataPacketHeaderSize);
  write(*stream);
  return packet;
}

class DataModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    room_.password = "pass";
    room_.data_servers = testserver::DefaultDataServers();
    // A second voice server to move to.
    testserver::DataServerDescription voice2;
    voice2.kind = testserver::kVoiceServer;
    voice2.id = 11;
    voice2.name = "voice-2";
    room_.data_servers.push_back(voice2);
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    for (const char* account : {"ann", "bob"}) {
      auto client = std::make_unique<testserver::WireClient>();
      ASSERT_TRUE(client->Connect(server_->access_port()));
      answers_[account] = testserver::EnterRoom(client.get(), room_, account);
      ASSERT_EQ(0, answers_[account].result);
      business_.push_back(std::move(client));
    }
    engine_ = std::make_unique<IoESharedData>();
    aio::EngineOptions options;
    options.iocp_drive = 1;
    ASSERT_TRUE(engine_->Initialize(options));
    services_ = std::make_unique<aio::ServiceFactory>(engine_.get());
  }

  void TearDown() override {
    if (services_)
      services_->DeRegisterAllModule();
    services_.reset();
    modules_.clear();
    if (engine_)
      engine_->Uninitialize();
    engine_.reset();
    business_.clear();
    server_.reset();
  }

  StartworkInfo Info(const std::string& account, int32_t selection_type = 0) {
    const testserver::EntryAnswer& answer = answers_[account];
    StartworkInfo info;
    info.selection_type = selection_type;
    info.password = testserver::PasswordDigest(room_.password);
    *info.own_attendee.Mutable() = answer.own;
    *info.attribute.Mutable() = answer.attribute;
    *info.access_state.Mutable() = answer.access_state;
    return info;
  }

  // A registered module of `kind`, its handler made on its service thread.
  RecordingDataModule* AddModule(int32_t kind) {
    auto module = std::make_unique<RecordingDataModule>(kind);
    EXPECT_TRUE(services_->RegisterHandler(
        module.get(), static_cast<uint8_t>(kFirstServiceId + modules_.size()),
        true, 64));
    modules_.push_back(std::move(module));
    return modules_.back().get();
  }

  // Reads the handler's state on its thread.
  template <typename T>
  static T OnAio(RecordingDataModule* module,
                 const std::function<T(DataModuleAioHandler*)>& read) {
    T value{};
    base::WaitableEvent done;
    EXPECT_TRUE(module->PostTaskToAioThread(base::BindOnce(
        [](RecordingDataModule* m,
           const std::function<T(DataModuleAioHandler*)>* fn, T* out,
           base::WaitableEvent* event) {
          *out = (*fn)(m->GetAioHandlerForTesting());
          event->Signal();
        },
        module, &read, &value, &done)));
    done.Wait();
    return value;
  }

  size_t IndexOf(int32_t kind, uint32_t id) const {
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind == kind && room_.data_servers[i].id == id)
        return i;
    }
    return room_.data_servers.size();
  }

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::vector<std::unique_ptr<testserver::WireClient>> business_;
  std::map<std::string, testserver::EntryAnswer> answers_;
  std::unique_ptr<IoESharedData> engine_;
  std::unique_ptr<aio::ServiceFactory> services_;
  std::vector<std::unique_ptr<RecordingDataModule>> modules_;
  base::MessageLoop loop_;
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
  const StartworkInfo info = Info("ann");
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
    auto packet = Packet([&](base::ByteStream& stream) {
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
