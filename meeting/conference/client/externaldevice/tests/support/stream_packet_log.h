// A sink of an encoded-stream input device for tests: it keeps what made
// each packet (sub-stream, key-frame and last marks, the two values, the
// bytes) and lets a test wait for a number of them. Any thread.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_STREAM_PACKET_LOG_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_STREAM_PACKET_LOG_H_

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/vv/video/media_stream_interface.h"

namespace conf {
namespace test {

class StreamPacketLog : public vv::MediaStreamInterface::Sink {
 public:
  struct Packet {
    int sub_stream = 0;
    bool key = false;
    bool last = false;
    // The video tag, and the sound's duration.
    int16_t tag = 0;
    int32_t value = 0;
    std::string bytes;
  };
  void OnStreamPacket(int sub_stream, vv::MediaPacket packet) override {
    const auto& buffer = packet.buffer->Get();
    std::lock_guard<std::mutex> hold(mutex_);
    packets_.push_back(
        {sub_stream, packet.options.key_frame, packet.options.last_packet,
         packet.options.short_value, packet.options.value,
         std::string(reinterpret_cast<const char*>(buffer.cdata()),
                     buffer.size())});
    changed_.notify_all();
  }
  // The packets once `n` came, or what came within 30 seconds.
  std::vector<Packet> WaitFor(size_t n) {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait_for(hold, std::chrono::seconds(30),
                      [&] { return packets_.size() >= n; });
    return packets_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Packet> packets_;
};

}  // namespace test
}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_TESTS_SUPPORT_STREAM_PACKET_LOG_H_
