/*
 * Puts a copy of the host's operation table into the playback core with four entries replaced, the
 * open event and the three picture calls. Each replacement alters its arguments by `g_script` and
 * then calls the host's own entry, so the host runs its real code on the altered values. The
 * constructor sets the script and then the table; the destructor takes them back in the opposite
 * order, so a replaced entry does not find the script half set.
 */
#include "core/vv/media_player/tests/support/core_event_rewriter.h"

#include "core/vv/media_player/ffplay/ffplay.h"
#include "core/vv/media_player/ffplay/ffplay_host.h"

namespace vv::test {
namespace {

// Read by the core's threads while a playback runs; written only while
// none does.
CoreScript g_script;

const FFPlayOperations& Host() {
  return FFPlayHostOperations();
}

// The product is taken in 64 bits, since a large side times the share can overflow an int. The
// division drops the fraction: 320 at a share of 128 is 40960 / 255, so 160; a share of 255 keeps
// the side.
int Cut(int side, int share) {
  return static_cast<int>(static_cast<int64_t>(side) * share / 255);
}

void Opened(void* host,
            int result,
            FFPlayState* state,
            int has_audio,
            int channels,
            int sample_rate,
            int has_video,
            int width,
            int height,
            int rotation) {
  CoreOpenValues values{result,    has_audio, channels, sample_rate,
                        has_video, width,     height,   rotation};
  if (g_script.rewrite_open)
    values = g_script.open;
  // The state pointer is the core's own even when the script replaces the values.
  auto tell = [&] {
    Host().on_opened(host, values.result, state, values.has_audio,
                     values.channels, values.sample_rate, values.has_video,
                     values.width, values.height, values.rotation);
  };
  tell();
  for (const CoreScriptEvent& event : g_script.after_open) {
    switch (event.event) {
      case CoreEvent::kOpenedAgain:
        tell();
        break;
      case CoreEvent::kError:
        Host().on_error(host, static_cast<int>(event.value));
        break;
      case CoreEvent::kEnded:
        Host().on_ended(host);
        break;
      case CoreEvent::kPosition:
        Host().on_update_pos(host, event.value);
        break;
    }
  }
}

int Packed(void* host,
           const uint8_t* pixels,
           int row_bytes,
           int width,
           int height) {
  return Host().on_packed_frame(host, pixels, row_bytes,
                                Cut(width, g_script.width_share),
                                Cut(height, g_script.height_share));
}

int Planar(void* host,
           const uint8_t* y,
           int y_stride,
           const uint8_t* u,
           int u_stride,
           const uint8_t* v,
           int v_stride,
           int width,
           int height,
           int flip) {
  // Strides and plane pointers stay the core's, so a smaller share makes the host read a part of
  // each row.
  return Host().on_planar_frame(host, y, y_stride, u, u_stride, v, v_stride,
                                Cut(width, g_script.width_share),
                                Cut(height, g_script.height_share),
                                g_script.flip ? !flip : flip);
}

int Lent(void* host,
         FFPlayPicture* picture,
         const uint8_t* y,
         int y_stride,
         const uint8_t* u,
         int u_stride,
         const uint8_t* v,
         int v_stride,
         int width,
         int height) {
  return Host().on_lent_planar_frame(host, picture, y, y_stride, u, u_stride, v,
                                     v_stride, Cut(width, g_script.width_share),
                                     Cut(height, g_script.height_share));
}

}  // namespace

CoreEventRewriter::CoreEventRewriter(const CoreScript& script) {
  g_script = script;
  // Starting from the host's table keeps its own entries wherever none is replaced below.
  FFPlayOperations table = Host();
  table.on_opened = Opened;
  table.on_packed_frame = Packed;
  table.on_planar_frame = Planar;
  table.on_lent_planar_frame = Lent;
  // The core keeps a copy.
  FFPlaySetOperations(&table);
}

CoreEventRewriter::~CoreEventRewriter() {
  FFPlaySetOperations(&Host());
  g_script = CoreScript();
}

}  // namespace vv::test
