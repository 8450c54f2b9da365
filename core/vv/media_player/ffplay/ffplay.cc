// The playback core's public operations and its host operation table.
#include "core/vv/media_player/ffplay/ffplay.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

#include "core/vv/media_player/ffplay/ffplay_internal.h"
#include "core/vv/ptz/stream_url.h"

extern "C" {
#include <libavutil/log.h>
}

namespace vv {

// Keeps the host's callbacks in one process-wide table, reaches them through forwarders that
// accept a missing entry, filters FFmpeg's log lines and carries out the operations a host calls
// on a playback. Opening builds options, option context, flush packet and state in that order, and
// a failure at any step undoes the earlier ones. Pause, resume, seek, volume and position change
// or read fields of the state that the decoding side uses too. Closing ends the stream first and
// then releases what the state pointed to.
FFPlayOperations g_ffplay_ops = {};

// Null for a missing entry looks the same as a failed creation; frame_queue_init turns either into
// AVERROR(ENOMEM).
void* HostCreateMutex() {
  return g_ffplay_ops.create_mutex ? g_ffplay_ops.create_mutex() : nullptr;
}
void HostDestroyMutex(void* mutex) {
  if (mutex && g_ffplay_ops.destroy_mutex)
    g_ffplay_ops.destroy_mutex(mutex);
}
void HostLock(void* mutex) {
  if (g_ffplay_ops.lock_mutex)
    g_ffplay_ops.lock_mutex(mutex);
}
void HostUnlock(void* mutex) {
  if (g_ffplay_ops.unlock_mutex)
    g_ffplay_ops.unlock_mutex(mutex);
}
void* HostCreateCond(void* mutex) {
  return g_ffplay_ops.create_cond ? g_ffplay_ops.create_cond(mutex) : nullptr;
}
void HostDestroyCond(void* cond) {
  if (cond && g_ffplay_ops.destroy_cond)
    g_ffplay_ops.destroy_cond(cond);
}
void HostSignal(void* cond) {
  if (g_ffplay_ops.cond_signal)
    g_ffplay_ops.cond_signal(cond);
}
void HostWait(void* cond, void* mutex) {
  if (g_ffplay_ops.cond_wait)
    g_ffplay_ops.cond_wait(cond, mutex);
}
void HostWaitTimeout(void* cond, void* mutex, uint32_t milliseconds) {
  if (g_ffplay_ops.cond_wait_timeout)
    g_ffplay_ops.cond_wait_timeout(cond, mutex, milliseconds);
}
// A missing entry gives null, which decoder_start reports as a thread that could not be created.
void* HostCreateThread(int (*entry)(FFPlayState*),
                       const char* name,
                       FFPlayState* state) {
  return g_ffplay_ops.create_thread
             ? g_ffplay_ops.create_thread(entry, name, state)
             : nullptr;
}
void HostWaitThread(void* thread) {
  if (g_ffplay_ops.wait_thread)
    g_ffplay_ops.wait_thread(thread, nullptr);
}
void HostDelay(uint32_t milliseconds) {
  if (g_ffplay_ops.delay)
    g_ffplay_ops.delay(milliseconds);
}

namespace {

std::atomic<FFPlayLogOutput> g_log_output{nullptr};

void FilteredLog(void* avcl, int level, const char* format, va_list args) {
  // FFmpeg's levels grow with verbosity, so a larger number than the configured level is dropped
  // before any formatting.
  if (level > av_log_get_level())
    return;
  char line[2048];
  int print_prefix = 1;
  va_list copy;
  // Formatting consumes a va_list, so it works on a copy and leaves the caller's list usable.
  va_copy(copy, args);
  av_log_format_line2(avcl, level, format, copy, line, sizeof(line),
                      &print_prefix);
  va_end(copy);
  const std::string clean = StripCredentialsInText(line);
  // The atomic is read once, so the test and the call see the same pointer even if
  // FFPlaySetLogOutput runs in between.
  FFPlayLogOutput output = g_log_output;
  if (output)
    output(level, clean.c_str());
  else
    fputs(clean.c_str(), stderr);
}

}  // namespace

void FFPlaySetOperations(const FFPlayOperations* operations) {
  // Null installs an empty table, after which the forwarders do nothing or return null.
  g_ffplay_ops = operations ? *operations : FFPlayOperations{};
  av_log_set_flags(AV_LOG_SKIP_REPEATED);
  av_log_set_callback(FilteredLog);
}

void FFPlaySetLogOutput(FFPlayLogOutput output) {
  g_log_output = output;
}

void FFPlayUninit() {}

FFPlayState* FFPlayOpen(const char* location,
                        void* host,
                        int64_t probe_size,
                        int64_t report_interval_ms) {
  if (!location)
    return nullptr;
  // The parser starts at index 1, so the first element is a filler; the "--" makes a location such
  // as "-clip.mp4" positional.
  char program[] = "";
  char end_of_options[] = "--";
  char* argv[] = {program, end_of_options, const_cast<char*>(location)};
  return FFPlayOpenArguments(3, argv, host, probe_size, report_interval_ms);
}

FFPlayState* FFPlayOpenArguments(int argc,
                                 char** argv,
                                 void* host,
                                 int64_t probe_size,
                                 int64_t report_interval_ms) {
  auto* options = new (std::nothrow) FFPlayOptions;
  auto* context = new (std::nothrow) FFPlayOptionContext;
  if (!options || !context) {
    // Neither object holds anything else yet, so plain deletes are enough; deleting a null pointer
    // is harmless.
    delete options;
    delete context;
    return nullptr;
  }
  context->options = options;
  init_opts(context);
  if (ParsePlaybackArguments(context, argc, argv) < 0) {
    uninit_opts(context);
    FreeOptions(options);
    delete context;
    return nullptr;
  }
  // A library playback never shows status, never shows waves, never shows
  // subtitles and never ends the process at the end of media.
  options->show_status = 0;
  // These are written after parsing, so they win over whatever the argument vector set.
  options->show_mode = 0;
  options->subtitle_disable = 1;
  options->autoexit = 0;

  AVPacket* flush = av_packet_alloc();
  if (!flush) {
    uninit_opts(context);
    FreeOptions(options);
    delete context;
    return nullptr;
  }
  // The packet's own address is its marker: decoder_decode_frame compares data pointers with it to
  // recognise a flush request. It is no media buffer, so data is set back to null before the
  // packet is freed.
  flush->data = reinterpret_cast<uint8_t*>(flush);
  FFPlayState* state =
      FFPlayStreamOpen(context, flush, host, probe_size, report_interval_ms,
                       options->input_filename, options->file_iformat);
  if (!state) {
    flush->data = nullptr;
    av_packet_free(&flush);
    uninit_opts(context);
    FreeOptions(options);
    delete context;
    return nullptr;
  }
  return state;
}

int FFPlayStop(FFPlayState* state) {
  if (state)
    FFPlayStopThreads(state);
  return 0;
}

int FFPlayClose(FFPlayState* state) {
  if (!state)
    return 0;
  // Both pointers are taken out first because the state is not read again after FFPlayStreamClose.
  FFPlayOptionContext* context = state->optctx;
  AVPacket* flush = state->flush_pkt;
  FFPlayStreamClose(state);
  uninit_opts(context);
  flush->data = nullptr;
  av_packet_free(&flush);
  // The options are reached through the context, so the context goes last.
  FreeOptions(context->options);
  delete context;
  return 0;
}

int FFPlayPause(FFPlayState* state) {
  if (!state)
    return -1;
  // Toggling only from the running state makes a repeated pause a no-op.
  if (!state->paused) {
    stream_toggle_pause(state);
    // A step left over would make video_refresh toggle the pause again after the next picture.
    state->step = 0;
  }
  return 0;
}

int FFPlayResume(FFPlayState* state) {
  if (!state)
    return -1;
  if (state->paused) {
    stream_toggle_pause(state);
    state->step = 0;
  }
  return 0;
}

int FFPlaySeek(FFPlayState* state, int64_t position) {
  if (!state)
    return -1;
  AVFormatContext* ic = state->ic;
  // An unknown duration is AV_NOPTS_VALUE, which is negative, so it is refused here as well, also
  // when seeking by bytes.
  if (!ic || ic->duration <= 0)
    return -1;
  if (state->optctx->options->seek_by_bytes > 0) {
    int64_t pos = FFMAX(position, 0);
    int64_t size = ic->pb ? avio_size(ic->pb) : -1;
    if (size > 0)
      pos = FFMIN(pos, size);
    stream_seek(state, pos, 0, 1);
    return 0;
  }
  // Milliseconds become microseconds: 1500 gives 1500000. A product that would overflow saturates
  // and is then cut to the duration.
  int64_t target = position > INT64_MAX / 1000 ? INT64_MAX : position * 1000;
  target = FFMIN(FFMAX(target, 0), ic->duration);
  // Timestamps need not begin at zero: with a start time of 2000000, the target 1500000 becomes
  // 3500000.
  if (ic->start_time != AV_NOPTS_VALUE)
    target += ic->start_time;
  stream_seek(state, target, 0, 0);
  return 0;
}

int64_t FFPlayGetPosition(FFPlayState* state) {
  if (!state)
    return 0;
  AVFormatContext* ic = state->ic;
  if (!ic)
    return 0;
  if (state->optctx->options->seek_by_bytes > 0) {
    // The last shown picture is asked first, then the last sound frame, then the reader's own
    // offset; -1 means that a source has no current answer.
    int64_t pos = -1;
    if (state->video_stream >= 0)
      pos = frame_queue_last_pos(&state->pictq);
    if (pos < 0 && state->audio_stream >= 0)
      pos = frame_queue_last_pos(&state->sampq);
    if (pos < 0 && ic->pb)
      pos = avio_tell(ic->pb);
    return pos < 0 ? 0 : pos;
  }
  double clock = get_master_clock(state);
  int64_t seconds;
  // The clock is NaN while its serial is out of date, for example right after a seek, so the
  // requested target stands in for it.
  if (std::isnan(clock))
    seconds = state->seek_pos / AV_TIME_BASE;
  else
    seconds = static_cast<int64_t>(clock);
  if (ic->start_time != AV_NOPTS_VALUE &&
      seconds < ic->start_time / AV_TIME_BASE)
    seconds = ic->start_time / AV_TIME_BASE;
  return seconds * 1000;
}

int64_t FFPlayGetDuration(FFPlayState* state) {
  if (!state)
    return 0;
  AVFormatContext* ic = state->ic;
  if (!ic)
    return 0;
  int64_t result;
  if (state->optctx->options->seek_by_bytes > 0)
    result = ic->pb ? avio_size(ic->pb) : 0;
  else
    result = ic->duration / 1000;
  // Turns an unknown duration and a negative avio_size error into 0.
  return result < 0 ? 0 : result;
}

int FFPlaySetVolume(FFPlayState* state, double fraction) {
  if (!state)
    return -1;
  // The conversion cuts toward zero: 0.29 x 100 is slightly below 29 in binary floating point and
  // gives 28.
  int volume = static_cast<int>(fraction * 100);
  if (fraction >= 1.0)
    volume = 100;
  if (fraction <= 0 || std::isnan(fraction))
    volume = 0;
  state->audio_volume = av_clip(volume, 0, 100);
  return 0;
}

int FFPlaySetMute(FFPlayState* state, int muted) {
  if (!state)
    return -1;
  state->muted = muted;
  return 0;
}

FFPlayAudioCallbackFunction FFPlayGetAudioCallback() {
  return FFPlayAudioCallback;
}

}  // namespace vv
