// The share target's reads of a shared X window over an X server's answers
// that the input makes up: a stand-in server on the other end of a socket
// pair answers each request with a reply of any fields (window attributes
// of any map state and length, geometry, translated coordinates, atoms,
// properties of any format, type and claimed length over any words), an
// error instead, or events before it. The raise and the look end within a
// bound, read nothing beyond a reply, return a rectangle whose corner one
// translation reply gave and whose size one geometry reply gave, and once
// the made-up answers run out the window's honest rectangle is read.
//
// Input: for each request one byte of how it is answered (bits 0-1 the
// events before it, bit 2 an error instead), then the reply's fields.
#include <xcb/xcb.h>

#include <QRect>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "meeting/conference/ui/brivantel_wrapper/screen_share/screen_share_target.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/support/share_target_x_server.h"

namespace {

using conf::kShareHonestRect;
using conf::kShareWindow;
using Server = conf::ShareTargetXServer;

void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

void RequireSent(Server* server, const QRect& rect) {
  Require(rect.isNull() || server->Sent(rect),
          "a rectangle is one the replies gave");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made-up answers beyond this only repeat themselves.
  size = std::min<size_t>(size, 1024);
  widgets_testing::FakeXLink link;
  Require(link.ok(), "a socket pair");
  Server server(link.server_fd(), data, size);
  xcb_connection_t* connection = link.Serve(&server);

  const auto start = std::chrono::steady_clock::now();
  RequireSent(&server, conf::RaiseShareWindowOn(connection, kShareWindow));
  RequireSent(&server, conf::ShareWindowRectOn(connection, kShareWindow));
  Require(std::chrono::steady_clock::now() - start < std::chrono::seconds(5),
          "the raise and the look end in time");

  // Each look takes at least one byte of the made-up answers, so they are
  // used up within these looks; then the honest rectangle comes, and from
  // then on every time.
  bool honest = false;
  for (size_t round = 0; round <= size && !honest; ++round) {
    if (xcb_connection_has_error(connection))
      break;
    const QRect rect = conf::ShareWindowRectOn(connection, kShareWindow);
    RequireSent(&server, rect);
    honest = rect == kShareHonestRect;
  }
  Require(honest || xcb_connection_has_error(connection),
          "the honest rectangle is read");
  if (honest) {
    Require(
        conf::RaiseShareWindowOn(connection, kShareWindow) == kShareHonestRect,
        "an honest raise reads the honest rectangle");
  }

  link.Close();
  return 0;
}
