// The data channels' receive: a voice module logged in at the loopback
// voice server over reliable UDP, whose server sends it the input's
// messages, on the stream or as datagrams, and then an honest one. The
// honest message must still reach the module and the channel stay open.
//
// The input is a run of records: a flag byte (low bit: datagram), the
// command (two bytes, low first), a length byte and that many body bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/time.h"
#include "core/aio/pdu_header.h"
#include "meeting/conference/common/data_module/data_module_aio_handler.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/conference/common/data_module/tests/support/recording_data_module.h"

namespace conf {
namespace {

constexpr uint16_t kHonestCommand = 0x7A7A;

class Room : public DataModuleRoomTest {
 public:
  Room() {
    manual_clock_ = true;
    voice_reliable_udp_ = true;
    one_voice_server_ = true;
  }

  // False when the room or the module's login did not come about.
  bool Start() {
    SetUp();
    if (!server_ || !engine_ || !services_)
      return false;
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind == testserver::kVoiceServer)
        voice_index_ = i;
    }
    module_ = AddModule(kDataServerVoice);
    module_->OnStartwork(Info("ann"));
    return AdvanceUntil([&] { return module_->logged_in() >= 1; });
  }

  // Sends the records and the honest message; false when the honest
  // message did not arrive or a channel closed.
  bool Feed(const uint8_t* data, size_t size) {
    const int closed = module_->closed();
    size_t at = 0;
    int records = 0;
    while (at + 4 <= size && records < 16) {
      const bool datagram = data[at] & 1;
      uint16_t command =
          static_cast<uint16_t>(data[at + 1] | (data[at + 2] << 8));
      // The server's engine sends this command's body unframed, as raw
      // bytes: not a message at all.
      if (command == aio::kRawPduCommand)
        command = aio::kRawPduCommand - 1;
      const size_t length = std::min<size_t>(data[at + 3], size - at - 4);
      const std::string body(reinterpret_cast<const char*>(data + at + 4),
                             length);
      server_->SendFromDataServer(voice_index_, "ann", command, body, datagram);
      at += 4 + length;
      ++records;
    }
    const std::string marker = "honest " + std::to_string(++honest_);
    if (server_->SendFromDataServer(voice_index_, "ann", kHonestCommand,
                                    marker) == 0) {
      return false;
    }
    const bool arrived = module_->WaitFor(
        [&] {
          const std::vector<ReceivedDataMessage> received = module_->received();
          for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (it->id == kHonestCommand && it->body == marker)
              return true;
          }
          return false;
        },
        base::TimeDelta::FromSeconds(5));
    return arrived && module_->closed() == closed;
  }

 private:
  void TestBody() override {}

  // As the module tests do: whenever the handler waits for its next
  // once-a-second step, the clock moves on by a second.
  bool AdvanceUntil(const std::function<bool()>& done) {
    for (int second = 0; second <= 30; ++second) {
      const bool stopped = module_->WaitFor([&] {
        return done() || OnAio<bool>(module_, [](DataModuleAioHandler* h) {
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

  size_t voice_index_ = 0;
  RecordingDataModule* module_ = nullptr;
  int honest_ = 0;
};

}  // namespace
}  // namespace conf

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One room for the whole run; logging in once is enough.
  static conf::Room* room = [] {
    auto* made = new conf::Room;
    if (!made->Start())
      __builtin_trap();
    return made;
  }();
  if (!room->Feed(data, size))
    __builtin_trap();
  return 0;
}
