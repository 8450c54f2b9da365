/*
 * Keeps a playback stream at the server supplied with whole buffers pulled from a source callback.
 * Open makes the stream corked, Start sets the source and uncorks, and from then on the server's
 * write requests drive Write, which pulls, scales, interleaves and hands over. While no source is
 * set, requests are answered with silence. The loop lock guards the source, the volume and the
 * scratch buffers against the control calls.
 */
#include "media/audio/pulse_output_stream.h"

#include <algorithm>

#include "base/logging.h"
#include "base/time.h"

namespace media {
namespace {

constexpr pa_stream_flags_t kPulseOutputStreamFlags =
    static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_START_CORKED);

}  // namespace

PulseOutputStream::PulseOutputStream(PulseConnection* connection,
                                     const AudioParameters& params,
                                     const std::string& sink_name)
    : connection_(connection), params_(params), sink_name_(sink_name) {}

PulseOutputStream::~PulseOutputStream() {
  Close();
}

bool PulseOutputStream::Open() {
  if (stream_ || !params_.IsValid())
    return false;
  // Before connecting: the server may ask for data at once.
  bus_ = AudioBus::Create(params_);
  AutoPulseLock lock(connection_);
  pa_sample_spec spec;
  spec.format = PA_SAMPLE_FLOAT32LE;
  spec.rate = static_cast<uint32_t>(params_.sample_rate());
  spec.channels = static_cast<uint8_t>(params_.channels());
  const uint32_t buffer_bytes =
      static_cast<uint32_t>(params_.frames_per_buffer() * pa_frame_size(&spec));
  pa_buffer_attr attr;
  attr.maxlength = static_cast<uint32_t>(-1);
  // The target is three buffers queued: 480 stereo float frames are 3840 bytes, so 11520 bytes, or
  // 30 ms at 48000 Hz.
  attr.tlength = buffer_bytes * 3;
  attr.prebuf = static_cast<uint32_t>(-1);
  // Write hands over whole buffers, so a request for less than one would get nothing.
  attr.minreq = buffer_bytes;
  attr.fragsize = static_cast<uint32_t>(-1);
  stream_ = connection_->OpenStream(
      "Playback", spec,
      [this](pa_stream* stream) {
        pa_stream_set_state_callback(stream, &PulseOutputStream::OnStateChanged,
                                     this);
        pa_stream_set_write_callback(stream, &PulseOutputStream::OnWrite, this);
      },
      [&](pa_stream* stream) {
        return pa_stream_connect_playback(stream, sink_name_.c_str(), &attr,
                                          kPulseOutputStreamFlags, nullptr,
                                          nullptr);
      });
  if (!stream_) {
    LOG(WARNING) << "PulseAudio: cannot play to " << sink_name_;
    return false;
  }
  return true;
}

void PulseOutputStream::Start(AudioSourceCallback* callback) {
  if (!stream_ || !callback)
    return;
  AutoPulseLock lock(connection_);
  // Set before the uncork, so that a request that follows it finds the source.
  callback_ = callback;
  PulseConnection::Cork(stream_, false);
  // The server asked for data while corked; answer that now.
  const size_t writable = pa_stream_writable_size(stream_);
  // The value -1 is libpulse's error result and would read as a huge request. This Write asks the
  // source on the caller's thread with the loop lock held, so the source must be ready before
  // Start is called.
  if (writable != static_cast<size_t>(-1) && writable > 0)
    Write(stream_, writable);
}

void PulseOutputStream::Stop() {
  if (!stream_)
    return;
  AutoPulseLock lock(connection_);
  // Later requests get silence. Nothing is flushed, so audio already written stays queued in the
  // stream.
  callback_ = nullptr;
  PulseConnection::Cork(stream_, true);
}

void PulseOutputStream::SetVolume(double volume) {
  AutoPulseLock lock(connection_);
  // Write applies the volume as it interleaves, so buffers already handed over keep the old one.
  volume_ = std::clamp(volume, 0.0, 1.0);
}

void PulseOutputStream::GetVolume(double* volume) {
  AutoPulseLock lock(connection_);
  *volume = volume_;
}

void PulseOutputStream::Close() {
  if (!stream_)
    return;
  AutoPulseLock lock(connection_);
  callback_ = nullptr;
  PulseConnection::CloseStream(stream_);
  stream_ = nullptr;
}

void PulseOutputStream::OnStateChanged(pa_stream* stream, void* user_data) {
  PulseCallbackScope scope(stream);
  auto* self = static_cast<PulseOutputStream*>(user_data);
  pa_threaded_mainloop_signal(self->connection_->mainloop(), 0);
  // The signal above wakes OpenStream, which reports a failure during Open; callback_ is null
  // then, so OnError is left for failures after Start.
  if (pa_stream_get_state(stream) == PA_STREAM_FAILED && self->callback_)
    self->callback_->OnError();
}

void PulseOutputStream::OnWrite(pa_stream* stream,
                                size_t bytes,
                                void* user_data) {
  PulseCallbackScope scope(stream);
  static_cast<PulseOutputStream*>(user_data)->Write(stream, bytes);
}

void PulseOutputStream::Write(pa_stream* stream, size_t bytes) {
  const size_t channels = static_cast<size_t>(params_.channels());
  const size_t frames = static_cast<size_t>(params_.frames_per_buffer());
  const size_t buffer_bytes = frames * channels * sizeof(float);
  pa_usec_t latency = 0;
  int negative = 0;
  if (pa_stream_get_latency(stream, &latency, &negative) < 0 || negative)
    latency = 0;
  int64_t queued_us = static_cast<int64_t>(latency);
  // With 3840-byte buffers, a request of 9000 bytes takes two and leaves 1320 unwritten in this
  // call. If 20000 us are queued and a buffer lasts 10 ms, the source is told a delay of 20000 us
  // and then 30000 us, since the first buffer plays before the second.
  while (bytes >= buffer_bytes) {
    int filled = 0;
    if (callback_) {
      filled =
          callback_->OnMoreData(base::TimeDelta::FromMicroseconds(queued_us),
                                base::TimeTicks::Now(), 0, bus_.get());
    }
    // The source's count is not relied on as a frame position: with 480 frames, 600 becomes 480
    // and -1 becomes 0.
    bus_->ZeroFramesPartial(std::clamp(filled, 0, bus_->frames()),
                            bus_->frames());
    interleaved_.resize(frames * channels);
    const float volume = static_cast<float>(volume_);
    for (size_t c = 0; c < channels; ++c) {
      const float* in = bus_->channel(static_cast<int>(c));
      for (size_t f = 0; f < frames; ++f)
        interleaved_[f * channels + c] = in[f] * volume;
    }
    // Without a free callback libpulse copies the data, so interleaved_ can be filled again in the
    // next round.
    if (pa_stream_write(stream, interleaved_.data(), buffer_bytes, nullptr, 0,
                        PA_SEEK_RELATIVE) < 0)
      return;
    bytes -= buffer_bytes;
    queued_us += params_.GetBufferDuration().InMicroseconds();
  }
}

}  // namespace media
