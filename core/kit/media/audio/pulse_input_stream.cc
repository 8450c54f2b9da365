/*
 * Opens a corked record stream on one source, lets it run between Start and Stop, and turns what
 * the server delivers into fixed-size planar buffers for the callback. The server's fragments need
 * not match a buffer, so samples pass through pending_, where an incomplete buffer waits for the
 * next read. Control calls and loop callbacks share callback_, volume_ and pending_ under the loop
 * lock. Start does nothing until Open has succeeded.
 */
#include "media/audio/pulse_input_stream.h"

#include <algorithm>
#include <cstring>

#include "base/logging.h"
#include "base/time.h"

namespace media {
namespace {

// Corked at first, so recording waits for Start to uncork it. The two timing flags keep a latency
// estimate at hand, which ReadAvailable needs because it cannot wait for a server reply on the
// loop's thread.
constexpr pa_stream_flags_t kPulseInputStreamFlags =
    static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_START_CORKED);

}  // namespace

PulseInputStream::PulseInputStream(PulseConnection* connection,
                                   const AudioParameters& params,
                                   const std::string& source_name)
    : connection_(connection), params_(params), source_name_(source_name) {}

PulseInputStream::~PulseInputStream() {
  Close();
}

bool PulseInputStream::Open() {
  if (stream_ || !params_.IsValid())
    return false;
  // Before connecting: the server may ask for data at once.
  bus_ = AudioBus::Create(params_);
  AutoPulseLock lock(connection_);
  pa_sample_spec spec;
  spec.format = PA_SAMPLE_FLOAT32LE;
  spec.rate = static_cast<uint32_t>(params_.sample_rate());
  spec.channels = static_cast<uint8_t>(params_.channels());
  pa_buffer_attr attr;
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = static_cast<uint32_t>(-1);
  attr.prebuf = static_cast<uint32_t>(-1);
  attr.minreq = static_cast<uint32_t>(-1);
  // Asks for one buffer per fragment: 480 stereo frames of 4-byte floats are 3840 bytes. The
  // fields at -1 are left to the server.
  attr.fragsize =
      static_cast<uint32_t>(params_.frames_per_buffer() * pa_frame_size(&spec));
  stream_ = connection_->OpenStream(
      "Capture", spec,
      [this](pa_stream* stream) {
        pa_stream_set_state_callback(stream, &PulseInputStream::OnStateChanged,
                                     this);
        pa_stream_set_read_callback(stream, &PulseInputStream::OnRead, this);
      },
      [&](pa_stream* stream) {
        return pa_stream_connect_record(stream, source_name_.c_str(), &attr,
                                        kPulseInputStreamFlags);
      });
  if (!stream_) {
    LOG(WARNING) << "PulseAudio: cannot record from " << source_name_;
    return false;
  }
  return true;
}

void PulseInputStream::Start(AudioInputCallback* callback) {
  if (!stream_ || !callback)
    return;
  AutoPulseLock lock(connection_);
  // Both must be in place before the uncork: the wait below gives up the lock, so OnData may run
  // before Start returns. Samples left from an earlier run would otherwise lead the new recording.
  callback_ = callback;
  pending_.clear();
  connection_->WaitForOperation(pa_stream_cork(
      stream_, 0,
      [](pa_stream* stream, int, void* user_data) {
        PulseCallbackScope scope(stream);
        pa_threaded_mainloop_signal(
            static_cast<pa_threaded_mainloop*>(user_data), 0);
      },
      connection_->mainloop()));
}

void PulseInputStream::Stop() {
  if (!stream_)
    return;
  AutoPulseLock lock(connection_);
  // Callbacks run with this lock held, so none is running now and none
  // will see the callback again.
  callback_ = nullptr;
  PulseConnection::Cork(stream_, true);
}

void PulseInputStream::Close() {
  if (!stream_)
    return;
  AutoPulseLock lock(connection_);
  callback_ = nullptr;
  PulseConnection::CloseStream(stream_);
  stream_ = nullptr;
}

void PulseInputStream::SetVolume(double volume) {
  AutoPulseLock lock(connection_);
  volume_ = std::clamp(volume, 0.0, 1.0);
}

double PulseInputStream::GetVolume() {
  AutoPulseLock lock(connection_);
  return volume_;
}

void PulseInputStream::OnStateChanged(pa_stream* stream, void* user_data) {
  PulseCallbackScope scope(stream);
  auto* self = static_cast<PulseInputStream*>(user_data);
  pa_threaded_mainloop_signal(self->connection_->mainloop(), 0);
  // callback_ is null while Open is still waiting, so a failure there is told by Open's result and
  // not by OnError.
  if (pa_stream_get_state(stream) == PA_STREAM_FAILED && self->callback_)
    self->callback_->OnError();
}

void PulseInputStream::OnRead(pa_stream* stream, size_t, void* user_data) {
  PulseCallbackScope scope(stream);
  static_cast<PulseInputStream*>(user_data)->ReadAvailable(stream);
}

void PulseInputStream::ReadAvailable(pa_stream* stream) {
  const size_t channels = static_cast<size_t>(params_.channels());
  const size_t buffer_samples =
      static_cast<size_t>(params_.frames_per_buffer()) * channels;
  while (pa_stream_readable_size(stream) > 0) {
    const void* data = nullptr;
    size_t bytes = 0;
    if (pa_stream_peek(stream, &data, &bytes) < 0)
      return;
    // Nothing was read, so there is nothing to drop. A hole differs: its data is null too, but its
    // length is not zero and it has to be dropped.
    if (bytes == 0)
      break;
    const size_t samples = bytes / sizeof(float);
    if (data) {
      const float* floats = static_cast<const float*>(data);
      pending_.insert(pending_.end(), floats, floats + samples);
    } else {
      pending_.insert(pending_.end(), samples, 0.0f);  // a hole: silence
    }
    pa_stream_drop(stream);
  }
  if (!callback_) {
    pending_.clear();
    return;
  }
  pa_usec_t latency = 0;
  int negative = 0;
  // A negative latency comes back as a magnitude with the flag set, so it cannot serve as a delay
  // and counts as none.
  if (pa_stream_get_latency(stream, &latency, &negative) < 0 || negative)
    latency = 0;
  size_t offset = 0;
  while (pending_.size() - offset >= buffer_samples) {
    const size_t left_after = pending_.size() - offset - buffer_samples;
    // Age of the buffer's end: the latency plus the frames queued behind it. At 48000 Hz, stereo,
    // 480 frames a buffer and 20000 us latency, 2400 pending samples leave 720 frames (15000 us)
    // behind the first buffer, so 35000 us; the second has 240 behind it and gets 25000 us.
    const int64_t behind_us = static_cast<int64_t>(latency) +
                              static_cast<int64_t>(left_after / channels) *
                                  1000000 / params_.sample_rate();
    const float volume = static_cast<float>(volume_);
    for (size_t c = 0; c < channels; ++c) {
      float* out = bus_->channel(static_cast<int>(c));
      for (int f = 0; f < params_.frames_per_buffer(); ++f)
        out[f] =
            pending_[offset + static_cast<size_t>(f) * channels + c] * volume;
    }
    offset += buffer_samples;
    // The loop lock is held throughout, so Stop cannot clear callback_ between two buffers; it
    // waits until this read is finished.
    callback_->OnData(
        bus_.get(),
        base::TimeTicks::Now() - base::TimeDelta::FromMicroseconds(behind_us),
        volume_);
  }
  // Of the 2400 samples above, 1920 go and 480 stay for the next read.
  pending_.erase(pending_.begin(),
                 pending_.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace media
