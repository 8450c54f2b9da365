// The playback core: plays one media location (a path or a network URL) per
// playback. It owns no window, sound device or event loop: every lock,
// condition, thread and sleep it needs, and every event and picture it makes,
// goes through the host operation table installed once by
// FFPlaySetOperations. Sound leaves it only when the host pulls it through
// FFPlayAudioCallback.
//
// Threads per playback: "read_thread" (demuxing; on_opened, on_ended,
// on_error and on_update_pos are called there), "render_thread" (picture
// timing; on_packed_frame, on_planar_frame and on_lent_planar_frame are
// called there, only with a video stream), "video_decoder", "audio_decoder",
// and the host's own sound thread calling FFPlayAudioCallback. The public
// operations are called from one host thread. No core lock is held while a host
// event runs.
#ifndef CORE_VV_MEDIA_PLAYER_FFPLAY_H_
#define CORE_VV_MEDIA_PLAYER_FFPLAY_H_

#include <cstdint>

#include "core/vv/media_player/ffplay/ffplay_operations.h"

namespace vv {

// Ends the loan of a picture given to on_lent_planar_frame.
void FFPlayReleasePicture(FFPlayPicture* picture);

// Pictures wider or taller than this are not delivered: a file's header could
// otherwise make the packed output allocate gigabytes per picture.
inline constexpr int kFFPlayMaxPictureSide = 8192;
// Nor are pictures of more pixels than this (4096 x 2304): the decoder's
// threads each hold several pictures of the stream's size, so a few
// kilobytes of 8192 x 4320 pictures would hold gigabytes. A video stream
// whose pictures are larger is not played.
inline constexpr int64_t kFFPlayMaxPicturePixels = 4096 * 2304;

// Copies the table; called once before any playback exists. It also routes
// FFmpeg's log through a filter that removes the login of every address a
// line names, so a password given with a location never reaches a log.
void FFPlaySetOperations(const FFPlayOperations* operations);

// Where filtered log lines go (standard error when null). For tests and
// hosts with a log of their own; set before playbacks run.
using FFPlayLogOutput = void (*)(int level, const char* line);
void FFPlaySetLogOutput(FFPlayLogOutput output);
// The counterpart at engine stop; it does nothing.
void FFPlayUninit();

// Starts playing `location` (never read as an option; "-" means "pipe:").
// `probe_size` in bytes (0 or less keeps FFmpeg's default), the position
// report interval in milliseconds. Null when the state cannot be set up; the
// open's result arrives later through on_opened.
FFPlayState* FFPlayOpen(const char* location,
                        void* host,
                        int64_t probe_size,
                        int64_t report_interval_ms);
// Afterwards no core thread of this playback runs. Returns 0.
int FFPlayStop(FFPlayState* state);
// Frees the playback, stopping it first when needed. Returns 0.
int FFPlayClose(FFPlayState* state);
int FFPlayPause(FFPlayState* state);
int FFPlayResume(FFPlayState* state);
// Milliseconds (a byte offset when seeking by bytes); -1 when the input has
// no known duration.
int FFPlaySeek(FFPlayState* state, int64_t position);
// Whole seconds in milliseconds (or a byte offset when seeking by bytes).
int64_t FFPlayGetPosition(FFPlayState* state);
int64_t FFPlayGetDuration(FFPlayState* state);
// `fraction` 0.0 to 1.0; the volume becomes its int part of x 100.
int FFPlaySetVolume(FFPlayState* state, double fraction);
int FFPlaySetMute(FFPlayState* state, int muted);

// Fills `length` bytes of interleaved signed 16-bit samples in the format that
// on_opened announced. Called from the host's sound thread; silence after
// FFPlayStop; never after FFPlayClose.
void FFPlayAudioCallback(FFPlayState* state, uint8_t* buffer, int length);
using FFPlayAudioCallbackFunction = void (*)(FFPlayState*, uint8_t*, int);
FFPlayAudioCallbackFunction FFPlayGetAudioCallback();

}  // namespace vv

#endif  // CORE_VV_MEDIA_PLAYER_FFPLAY_H_
