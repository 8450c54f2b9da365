/*
 * Plays the client's streams and datagrams against a camera object in memory. Sent bytes are
 * handed to AnswerHttp or AnswerProbe, and the returned text is copied out through HandOut. Host,
 * port and deadline are ignored, so nothing here waits.
 */
#include "plugins/onvif/tests/support/camera_transport.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace onvif::test {
namespace {

// Hands out `text` from `at` into `buffer`.
int HandOut(const std::string& text, size_t* at, char* buffer, int size) {
  // `*at` must not exceed the text's size, or the subtraction wraps. Ten bytes read with a size of
  // 4 give 4, 4, 2 and then 0, which ends the stream.
  const size_t n = std::min(text.size() - *at, static_cast<size_t>(size));
  std::memcpy(buffer, text.data() + *at, n);
  *at += n;
  return static_cast<int>(n);
}

class CameraConnection : public StreamConnection {
 public:
  explicit CameraConnection(OnvifTestCamera* camera) : camera_(camera) {}

  bool Send(std::string_view data, Deadline) override {
    request_.append(data);
    return true;
  }

  // The camera answers what was sent once it is asked for the answer.
  int Receive(char* buffer, int size, Deadline) override {
    // Asked once: whatever is sent after the first Receive no longer changes the reply.
    if (!reply_)
      reply_ = camera_->AnswerHttp(request_);
    return HandOut(*reply_, &at_, buffer, size);
  }

 private:
  OnvifTestCamera* const camera_;
  std::string request_;
  std::optional<std::string> reply_;
  size_t at_ = 0;
};

class CameraSocket : public DatagramSocket {
 public:
  explicit CameraSocket(OnvifTestCamera* camera) : camera_(camera) {}

  bool SendTo(std::string_view data, const std::string&, int) override {
    answer_ = camera_->AnswerProbe(std::string(data));
    return true;
  }

  int Receive(char* buffer, int size, Deadline) override {
    if (!answer_ || answer_->empty())
      return -1;
    size_t at = 0;
    const int n = HandOut(*answer_, &at, buffer, size);
    // An answer is delivered once, and what did not fit the buffer is dropped with it, as with a
    // real datagram.
    answer_.reset();
    return n;
  }

 private:
  OnvifTestCamera* const camera_;
  std::optional<std::string> answer_;
};

}  // namespace

std::unique_ptr<StreamConnection> CameraTransport::Connect(const std::string&,
                                                           int,
                                                           Deadline) {
  return std::make_unique<CameraConnection>(camera_);
}

std::unique_ptr<DatagramSocket> CameraTransport::OpenDatagramSocket() {
  return std::make_unique<CameraSocket>(camera_);
}

}  // namespace onvif::test
