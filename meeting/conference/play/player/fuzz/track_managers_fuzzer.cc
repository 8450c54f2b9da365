// The player's whiteboard and desktop-share track managers given any
// sequence of session begins, objects, ends and resets of a record that a
// peer wrote (objects of any bytes; a desktop-share object may start with
// the frame word so that its frame reaches the decoder), with a viewer
// coming and going. Every begin and every object asks the controller for
// that session's next object exactly once, begins and ends reach the track
// observers once each, and every picture the decoder paints is whole.
// Afterwards an honest recorded whiteboard document rebuilds the board as
// its only document, and an honest frame reaches a new viewer pixel for
// pixel.
//
// Input: records of one byte of kind, one of session and one of length,
// then that many bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lock.h"
#include "base/message_loop.h"
#include "base/ref_counted_memory.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "meeting/conference/play/player/conf_play_desktop_shared_manager.h"
#include "meeting/conference/play/player/conf_play_whiteboard_manager.h"
#include "meeting/screenshare/core/decoder_observer.h"
#include "meeting/screenshare/core/desktop_frame.h"
#include "meeting/screenshare/core/desktop_frame_buffer.h"
#include "meeting/screenshare/core/desktop_frame_tile.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/client/wb_client_engine.h"

namespace {

void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Every ask, in order.
class Controller : public play::IPlayController {
 public:
  int NeedMoreData(int32_t session_id, int32_t kind, int64_t) override {
    asks.push_back({session_id, kind});
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> asks;
};

class Tracks : public play::ITrackObserver {
 public:
  void OnTrackBegin(uint32_t,
                    int32_t,
                    int32_t,
                    const std::string&,
                    const std::string&) override {
    ++begins;
  }
  void OnTrackEnd(uint32_t, int32_t, int32_t) override { ++ends; }
  int begins = 0;
  int ends = 0;
};

// The pictures the decoder paints, on its own thread.
class Viewer : public ss::DecoderObserver {
 public:
  int GetObserverType() override { return kPixels; }
  void OnDeskFrameDecodedARGBData(std::unique_ptr<base::CopyOnWriteBuffer> p,
                                  int width,
                                  int height) override {
    Require(p && width > 0 && height > 0 &&
                p->size() >= static_cast<size_t>(width) * height * 4,
            "a painted picture is whole");
    base::AutoLock lock(lock_);
    pictures_.push_back({std::string(reinterpret_cast<const char*>(p->cdata()),
                                     static_cast<size_t>(width) * height * 4),
                         width, height});
    arrived_.Signal();
  }
  void OnDeskFrameDecodedVideoFrame(std::unique_ptr<vv::VideoFrame>) override {}

  struct Picture {
    std::string pixels;
    int width = 0;
    int height = 0;
  };
  // The next picture; none after 10 s.
  bool Next(Picture* picture) {
    const base::TimeTicks end =
        base::TimeTicks::Now() + base::TimeDelta::FromSeconds(10);
    for (;;) {
      {
        base::AutoLock lock(lock_);
        if (!pictures_.empty()) {
          *picture = std::move(pictures_.front());
          pictures_.pop_front();
          return true;
        }
        arrived_.Reset();
      }
      const base::TimeDelta left = end - base::TimeTicks::Now();
      if (left <= base::TimeDelta() || !arrived_.TimedWait(left))
        return false;
    }
  }

 private:
  base::Lock lock_;
  std::deque<Picture> pictures_;
  base::WaitableEvent arrived_;
};

// A share's frame as the recorder writes it: the word 0, then one raw
// frame over the whole picture in its stream form.
std::string FrameObject(const std::string& pixels, int width, int height) {
  ss::DesktopFrame frame(ss::DesktopSize(width, height),
                         ss::DesktopSize(32, 32), 1, 1);
  const ss::DesktopRect rect(0, 0, width, height);
  frame.AddRect(std::make_unique<ss::DesktopFrameTile>(
      rect, base::MakeRefCounted<ss::DesktopFrameBuffer>(
                1, rect,
                base::MakeRefCounted<base::RefCountedBytes>(
                    reinterpret_cast<const uint8_t*>(pixels.data()),
                    pixels.size()))));
  scoped_refptr<base::RefCountedMemory> stream = ss::SerializeToMemory(frame);
  return std::string(4, '\0') +
         std::string(reinterpret_cast<const char*>(stream->front()),
                     stream->size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::MessageLoop* loop = new base::MessageLoop();
  (void)loop;
  static uint32_t round = 0;
  ++round;

  Controller controller;
  Tracks tracks;
  play::PlayWhiteboardManager board;
  play::PlayDesktopSharedManager share;
  board.AddTrack(&tracks);
  share.AddTrack(&tracks);
  Require(board.SetPlayController(&controller) &&
              share.SetPlayController(&controller),
          "controllers taken");
  auto* engine = static_cast<wb::WBClientEngine*>(board.GetWhiteboard());
  Require(engine != nullptr, "the board's engine");
  Viewer viewer;
  bool attached = false;

  size_t asks = 0;
  int begins = 0;
  int ends = 0;
  auto asked = [&](uint32_t session, int32_t kind) {
    ++asks;
    Require(
        controller.asks.size() == asks &&
            controller.asks.back() == std::pair<int32_t, int32_t>(
                                          static_cast<int32_t>(session), kind),
        "one ask for that session's next object");
  };
  size_t at = 0;
  for (int events = 0; events < 64 && at + 3 <= size; ++events) {
    const uint8_t kind = data[at];
    const uint32_t session = data[at + 1];
    const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
    std::string bytes(reinterpret_cast<const char*>(data + at + 3), length);
    at += 3 + length;
    if (kind & 0x80)
      bytes.insert(0, std::string(4, '\0'));
    const auto* object = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto count = static_cast<uint32_t>(bytes.size());
    switch (kind % 9) {
      case 0:
        Require(board.OnSessionBegin(session, play::kKindWhiteboard, 0, "ann",
                                     "") == 0,
                "a board session begins");
        ++begins;
        asked(session, play::kKindWhiteboard);
        break;
      case 1:
        board.OnSessionData(session, play::kKindWhiteboard, 0, object, count,
                            1);
        asked(session, play::kKindWhiteboard);
        break;
      case 2:
        board.OnSessionEnd(session, play::kKindWhiteboard, 0);
        ++ends;
        break;
      case 3:
        board.ResetSession(static_cast<int32_t>(session));
        Require(engine->GetDocumentCount() == 0, "a reset clears the board");
        break;
      case 4:
        share.OnSessionBegin(session, play::kKindDesktopShare, 0, "bob", "");
        ++begins;
        asked(session, play::kKindDesktopShare);
        break;
      case 5:
        share.OnSessionData(session, play::kKindDesktopShare, 0, object, count,
                            1);
        asked(session, play::kKindDesktopShare);
        break;
      case 6:
        share.OnSessionEnd(session, play::kKindDesktopShare, 0);
        ++ends;
        break;
      case 7:
        // One viewer at a time.
        Require(share.Attach(0, &viewer) == !attached, "one viewer at a time");
        attached = true;
        break;
      default:
        share.Detach(0);
        attached = false;
        break;
    }
    Require(tracks.begins == begins && tracks.ends == ends,
            "begins and ends reach the tracks once each");
  }

  // Honest: a recorded document rebuilds the board as its only document.
  const int32_t number = static_cast<int32_t>(100 + round % 1000);
  Require(board.OnSessionBegin(9, play::kKindWhiteboard, 0, "ann", "") == 0,
          "the honest board session begins");
  const std::vector<uint8_t> doc = wb::test::StampedBytes(
      wb::test::ClientContext::MakeNewDoc(1, number), "bob");
  board.OnSessionData(9, play::kKindWhiteboard, 0, doc.data(),
                      static_cast<uint32_t>(doc.size()), 1);
  Require(engine->GetDocumentCount() == 1 &&
              engine->HasDocument(wb::WBID(number, "bob")),
          "the honest document is the board's only one");

  // Honest: a frame reaches a new viewer as it was.
  share.Detach(0);
  Viewer fresh;
  Require(share.Attach(0, &fresh), "a new viewer");
  std::string pixels(48 * 32 * 4, '\0');
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<char>(i % 4 == 3 ? 0xff : (i * 7 + round) & 0xff);
  const std::string frame = FrameObject(pixels, 48, 32);
  share.OnSessionData(12, play::kKindDesktopShare, 0,
                      reinterpret_cast<const uint8_t*>(frame.data()),
                      static_cast<uint32_t>(frame.size()), 1);
  Viewer::Picture picture;
  Require(fresh.Next(&picture), "the honest frame is painted");
  Require(
      picture.width == 48 && picture.height == 32 && picture.pixels == pixels,
      "pixel for pixel");
  share.Detach(0);
  board.ResetPlayController();
  return 0;
}
