// The channel's message reader fed arbitrary byte streams, cut into reads
// of the sizes the input itself chooses.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <string>

#include "base/logging.h"
#include "base/pickle.h"
#include "core/jipc/ipc_channel_reader.h"
#include "core/jipc/ipc_listener.h"
#include "core/jipc/ipc_message.h"

namespace {

class FuzzListener : public jipc::ChannelListener {
 public:
  bool OnMessageReceived(const jipc::Message& message) override {
    // Read the payload the way a user would.
    base::PickleIterator iter(message);
    int value;
    std::string text;
    if (!iter.ReadInt(&value) || !iter.ReadString(&text))
      message.set_dispatch_error();
    copies_ += jipc::Message(message).size() == message.size();
    return true;
  }

 private:
  size_t copies_ = 0;
};

class FuzzReader : public jipc::ChannelReader {
 public:
  FuzzReader(jipc::ChannelListener* listener, size_t limit)
      : jipc::ChannelReader(listener, limit) {}

 protected:
  ReadState StartRead(char*, int, int*) override { return READ_PENDING; }
  bool MayDispatch(const jipc::Message& message) override {
    return message.is_valid();
  }
  bool OnInputDrained() override { return true; }
  void HandleHello(const jipc::Message& message) override {
    base::PickleIterator iter(message);
    int pid;
    int secret;
    if (iter.ReadInt(&pid))
      iter.ReadInt(&secret);
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // Refused input logs an error each time; keep the run quiet.
  logging::SetMinLogLevel(logging::LOG_FATAL);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  // First byte: read size step; second: a small limit or the real one.
  const size_t step = 1 + data[0] % jipc::ChannelReader::kReadBufferSize;
  const size_t limit = data[1] & 1 ? 64 + data[1] * 16
                                   : jipc::ChannelReader::kMaximumMessageSize;
  data += 2;
  size -= 2;
  FuzzListener listener;
  FuzzReader reader(&listener, limit);
  for (size_t offset = 0; offset < size;) {
    const size_t n = std::min(step, size - offset);
    if (!reader.DispatchInputData(reinterpret_cast<const char*>(data) + offset,
                                  n)) {
      break;
    }
    if (reader.held_bytes_for_testing() > reader.max_message_size() ||
        reader.held_capacity_for_testing() > reader.max_message_size() + 64) {
      __builtin_trap();
    }
    offset += n;
  }
  return 0;
}
