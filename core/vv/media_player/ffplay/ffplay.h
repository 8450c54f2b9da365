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

namespace vv {

struct FFPlayState;
// A decoded picture lent to the host.
struct FFPlayPicture;

// The entries the core relies on; an unset entry that returns a value yields
// null or 0, an unset entry without result does nothing.
struct FFPlayOperations {
  void* (*create_mutex)();
  void (*destroy_mutex)(void* mutex);
  // Exclusive; never taken twice by one thread.
  void (*lock_mutex)(void* mutex);
  void (*unlock_mutex)(void* mutex);
  // The condition is bound to the mutex; every wait on it passes that mutex.
  void* (*create_cond)(void* mutex);
  void (*destroy_cond)(void* cond);
  // Wakes a waiter if there is one; a signal without a waiter is lost.
  void (*cond_signal)(void* cond);
  void (*cond_wait)(void* cond, void* mutex);
  void (*cond_wait_timeout)(void* cond, void* mutex, uint32_t milliseconds);
  // Starts `entry(state)` at once on a new thread; null means failure.
  void* (*create_thread)(int (*entry)(FFPlayState*),
                         const char* name,
                         FFPlayState* state);
  // Returns once the thread has ended and frees the handle.
  void (*wait_thread)(void* thread, int* status);
  void (*delay)(uint32_t milliseconds);

  // `result` 0 on success; a negative code and zeros on failure.
  void (*on_opened)(void* host,
                    int result,
                    FFPlayState* state,
                    int has_audio,
                    int channels,
                    int sample_rate,
                    int has_video,
                    int width,
                    int height,
                    int rotation);
  void (*on_ended)(void* host);
  void (*on_error)(void* host, int code);
  void (*on_update_pos)(void* host, int64_t position);
  // 32-bit BGRA pixels, valid only during the call; the result is ignored.
  int (*on_packed_frame)(void* host,
                         const uint8_t* pixels,
                         int row_bytes,
                         int width,
                         int height);
  // 4:2:0 planes, valid only during the call. With `flip` 1 the rows come
  // bottom row first. The result is ignored.
  int (*on_planar_frame)(void* host,
                         const uint8_t* y,
                         int y_stride,
                         const uint8_t* u,
                         int u_stride,
                         const uint8_t* v,
                         int v_stride,
                         int width,
                         int height,
                         int flip);
  // When set, a top-down 4:2:0 picture is lent here instead of going to
  // on_planar_frame: its planes stay valid, unchanged, until the host hands
  // `picture` back with FFPlayReleasePicture (once, from any thread, also
  // after the playback is closed). The result is ignored.
  int (*on_lent_planar_frame)(void* host,
                              FFPlayPicture* picture,
                              const uint8_t* y,
                              int y_stride,
                              const uint8_t* u,
                              int u_stride,
                              const uint8_t* v,
                              int v_stride,
                              int width,
                              int height);
};

// Ends the loan of a picture given to on_lent_planar_frame.
void FFPlayReleasePicture(FFPlayPicture* picture);

// Pictures wider or taller than this are not delivered: a file's header could
// otherwise make the packed output allocate gigabytes per picture.
inline constexpr int kFFPlayMaxPictureSide = 8192;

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
