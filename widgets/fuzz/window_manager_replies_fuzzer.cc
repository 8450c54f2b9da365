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
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "widgets/tests/support/fake_x_server.h"
#include "widgets/window_manager_handshake.h"

namespace {

constexpr uint32_t kWindow = 0x200001;
constexpr uint32_t kRoot = 0x100;
constexpr uint32_t kWmState = 300;

void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

using widgets_testing::PutX16;
using widgets_testing::PutX32;
using widgets_testing::XBytes;

// The handshake's requests answered: InternAtom, QueryTree and GetProperty
// of any fields; honestly, as a server whose manager holds the window
// (WM_STATE Normal, the window a child of the manager's frame).
class Server : public widgets_testing::FakeXServer {
 public:
  Server(int fd, const uint8_t* data, size_t size)
      : FakeXServer(fd, data, size, kWindow) {}

 private:
  bool HasReply(uint8_t opcode) const override {
    return opcode == 16 || opcode == 15 || opcode == 20 || opcode == 43 ||
           opcode > 127;
  }

  XBytes MadeUp(uint8_t opcode, const XBytes& /*body*/) override {
    switch (opcode) {
      case 16:  // InternAtom
        return MadeUpAtom(kWmState);
      case 15: {  // QueryTree
        const size_t children = Byte() % 9;
        XBytes out = Head(1, children);
        PutX32(&out, 8, Byte() % 2 ? kRoot : Word());
        PutX32(&out, 12, Byte() % 2 ? kRoot : Word());
        // The count the server claims; the words that follow are what came.
        PutX16(&out, 16, static_cast<uint16_t>(Byte() % 2 ? children : Word()));
        for (size_t i = 0; i < children; ++i)
          PutX32(&out, 32 + 4 * i, Word());
        return out;
      }
      case 20:  // GetProperty
        return MadeUpProperty(kWmState);
      default:
        return Head(1, 0);
    }
  }

  XBytes Honest(uint8_t opcode, const XBytes& /*body*/) override {
    switch (opcode) {
      case 16:
        return AtomReply(kWmState);
      case 15: {
        XBytes out = Head(1, 0);
        PutX32(&out, 8, kRoot);
        PutX32(&out, 12, kRoot + 1);
        return out;
      }
      case 20:
        return PropertyReply(kWmState, {1, 0});  // NormalState
      default:
        return Head(1, 0);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made-up answers beyond this only repeat themselves.
  size = std::min<size_t>(size, 1024);
  widgets_testing::FakeXLink link;
  Require(link.ok(), "a socket pair");
  Server server(link.server_fd(), data, size);
  xcb_connection_t* connection = link.Serve(&server);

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

  link.Close();
  return 0;
}
