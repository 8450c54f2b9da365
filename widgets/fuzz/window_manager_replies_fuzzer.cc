// The window manager handshake reading an X server's answers that the input
// makes up: a stand-in server on the other end of a socket pair answers each
// request with a reply of any fields (atoms, a tree of any parent and
// children, properties of any format, type and claimed length over any
// words), an error instead, or events before it. The looks and the wait end
// within a bound, read nothing beyond a reply, and once the made-up answers
// run out and the server answers as one whose manager holds the window,
// the wait says so at once (unless the made-up answers broke the
// connection).
//
// Input: for each request one byte of how it is answered (bits 0-1 the
// events before it, bit 2 an error instead), then the reply's fields.
#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "widgets/window_manager_handshake.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kWindow = 0x200001;
constexpr uint32_t kRoot = 0x100;
constexpr uint32_t kWmState = 300;

void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

void Put16(Bytes* out, size_t at, uint16_t value) {
  (*out)[at] = static_cast<uint8_t>(value);
  (*out)[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(Bytes* out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    (*out)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The stand-in X server: little-endian, no authorisation, one screen-less
// setup; its answers come from the input until it runs out.
class Server {
 public:
  Server(int fd, const uint8_t* data, size_t size)
      : fd_(fd), data_(data), size_(size) {}

  void Run() {
    uint8_t setup[12];
    if (!ReadAll(setup, sizeof(setup)))
      return;
    Bytes reply(40, 0);
    reply[0] = 1;
    Put16(&reply, 2, 11);
    Put16(&reply, 6, 8);
    Put32(&reply, 12, 0x400000);  // resource id base
    Put32(&reply, 16, 0x1FFFFF);  // resource id mask
    Put16(&reply, 26, 65535);     // maximum request length
    reply[32] = 32;               // bitmap scanline unit
    reply[33] = 32;               // bitmap scanline pad
    reply[34] = 8;
    reply[35] = 255;
    if (!WriteAll(reply))
      return;
    for (;;) {
      uint8_t head[4];
      if (!ReadAll(head, sizeof(head)))
        return;
      const size_t words = head[2] | (size_t{head[3]} << 8);
      Bytes rest(words > 0 ? words * 4 - 4 : 0);
      if (!rest.empty() && !ReadAll(rest.data(), rest.size()))
        return;
      ++sequence_;
      if (!Answer(head[0]))
        return;
    }
  }

 private:
  bool made_up() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t Word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value |= uint32_t{Byte()} << (8 * i);
    return value;
  }

  Bytes Head(uint8_t type, size_t extra_words) {
    Bytes out(32 + extra_words * 4, 0);
    out[0] = type;
    Put16(&out, 2, static_cast<uint16_t>(sequence_));
    if (type == 1)
      Put32(&out, 4, static_cast<uint32_t>(extra_words));
    return out;
  }

  bool Answer(uint8_t opcode) {
    const bool made_up_answer = made_up();
    const uint8_t how = Byte();
    for (int event = 0; event < (how & 3); ++event) {
      // A PropertyNotify on the window, or any other event code.
      Bytes out = Head(Byte() % 2 ? 28 : 2 + Byte() % 33, 0);
      Put32(&out, 4, kWindow);
      if (!WriteAll(out))
        return false;
    }
    const bool has_reply = opcode == 16 || opcode == 15 || opcode == 20 ||
                           opcode == 43 || opcode > 127;
    if (made_up_answer && (how & 4)) {
      Bytes out = Head(0, 0);
      out[1] = Byte();  // any error code
      return WriteAll(out);
    }
    if (!has_reply)
      return true;
    if (!made_up_answer)
      return WriteAll(Honest(opcode));
    switch (opcode) {
      case 16: {  // InternAtom
        Bytes out = Head(1, 0);
        Put32(&out, 8, Byte() % 4 ? kWmState : Word());
        return WriteAll(out);
      }
      case 15: {  // QueryTree
        const size_t children = Byte() % 9;
        Bytes out = Head(1, children);
        Put32(&out, 8, Byte() % 2 ? kRoot : Word());
        Put32(&out, 12, Byte() % 2 ? kRoot : Word());
        // The count the server claims; the words that follow are what came.
        Put16(&out, 16, static_cast<uint16_t>(Byte() % 2 ? children : Word()));
        for (size_t i = 0; i < children; ++i)
          Put32(&out, 32 + 4 * i, Word());
        return WriteAll(out);
      }
      case 20: {  // GetProperty
        const size_t words = Byte() % 5;
        Bytes out = Head(1, words);
        const uint8_t formats[] = {0, 8, 16, 32};
        out[1] = Byte() % 2 ? formats[Byte() % 4] : Byte();
        Put32(&out, 8, Byte() % 2 ? kWmState : Word());
        Put32(&out, 12, Byte() % 2 ? 0 : Word());
        // The value's length as claimed, which need not match the words.
        Put32(&out, 16, Byte() % 2 ? static_cast<uint32_t>(words) : Byte());
        for (size_t i = 0; i < words; ++i)
          Put32(&out, 32 + 4 * i, Byte() % 2 ? Byte() % 4 : Word());
        return WriteAll(out);
      }
      default: {
        Bytes out = Head(1, 0);
        return WriteAll(out);
      }
    }
  }

  // A server whose manager holds the window: WM_STATE Normal, the window a
  // child of the manager's frame.
  Bytes Honest(uint8_t opcode) {
    switch (opcode) {
      case 16: {
        Bytes out = Head(1, 0);
        Put32(&out, 8, kWmState);
        return out;
      }
      case 15: {
        Bytes out = Head(1, 0);
        Put32(&out, 8, kRoot);
        Put32(&out, 12, kRoot + 1);
        return out;
      }
      case 20: {
        Bytes out = Head(1, 2);
        out[1] = 32;
        Put32(&out, 8, kWmState);
        Put32(&out, 16, 2);
        Put32(&out, 32, 1);  // NormalState
        return out;
      }
      default:
        return Head(1, 0);
    }
  }

  bool ReadAll(uint8_t* out, size_t count) {
    while (count > 0) {
      const ssize_t got = read(fd_, out, count);
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0)
        return false;
      out += got;
      count -= static_cast<size_t>(got);
    }
    return true;
  }
  bool WriteAll(const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put = write(fd_, bytes.data() + done, bytes.size() - done);
      if (put < 0 && errno == EINTR)
        continue;
      if (put <= 0)
        return false;
      done += static_cast<size_t>(put);
    }
    return true;
  }

  const int fd_;
  const uint8_t* const data_;
  const size_t size_;
  size_t at_ = 0;
  uint32_t sequence_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made-up answers beyond this only repeat themselves.
  size = std::min<size_t>(size, 1024);
  int fds[2];
  Require(socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0, "a socket pair");
  Server server(fds[1], data, size);
  std::thread serving([&] { server.Run(); });
  xcb_connection_t* connection = xcb_connect_to_fd(fds[0], nullptr);

  const auto start = std::chrono::steady_clock::now();
  if (!xcb_connection_has_error(connection)) {
    WindowManagerNamedOn(connection, kWindow);
    WaitForWindowManagerOn(connection, kWindow, size > 0 && (data[0] & 8), 20);
  }
  Require(std::chrono::steady_clock::now() - start < std::chrono::seconds(5),
          "the looks and the wait end in time");

  // The made-up answers are used up by now or will be within these looks;
  // then the server's manager holds the window.
  bool held = false;
  for (int round = 0; round < 64 && !held; ++round) {
    if (xcb_connection_has_error(connection))
      break;
    held = WaitForWindowManagerOn(connection, kWindow, true, 1);
  }
  Require(held || xcb_connection_has_error(connection),
          "an honest manager's hold is seen");

  // The disconnect closes the client's end, which ends the server.
  xcb_disconnect(connection);
  serving.join();
  close(fds[1]);
  return 0;
}
