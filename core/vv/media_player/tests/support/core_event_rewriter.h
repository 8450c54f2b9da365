// CoreEventRewriter: stands between the playback core and the FFmpeg
// player's host, for the tests and the fuzz target of what the host reads
// from the core. The core plays a real file; its open event reaches the
// host with the values of a script (and the events the script lists after
// it), and its pictures with their sides cut to a share of theirs. While one
// lives it is the core's host table (the host's own again after it); made
// and destroyed while no playback runs, one at a time.
#ifndef CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_CORE_EVENT_REWRITER_H_
#define CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_CORE_EVENT_REWRITER_H_

#include <cstdint>
#include <vector>

namespace vv::test {

struct CoreOpenValues {
  int result = 0;
  int has_audio = 0;
  int channels = 0;
  int sample_rate = 0;
  int has_video = 0;
  int width = 0;
  int height = 0;
  int rotation = 0;
};

enum class CoreEvent { kOpenedAgain, kError, kEnded, kPosition };

struct CoreScriptEvent {
  CoreEvent event;
  // The error's code or the position.
  int64_t value = 0;
};

struct CoreScript {
  // The open event's values replace the core's.
  bool rewrite_open = false;
  CoreOpenValues open;
  // Told right after the open event, in order.
  std::vector<CoreScriptEvent> after_open;
  // Each picture's sides become this many 255ths of theirs.
  int width_share = 255;
  int height_share = 255;
  // Planar pictures come with the other row order.
  bool flip = false;
};

class CoreEventRewriter {
 public:
  explicit CoreEventRewriter(const CoreScript& script);
  CoreEventRewriter(const CoreEventRewriter&) = delete;
  CoreEventRewriter& operator=(const CoreEventRewriter&) = delete;
  ~CoreEventRewriter();
};

}  // namespace vv::test

#endif  // CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_CORE_EVENT_REWRITER_H_
