#include "core/vv/media_file/ffmpeg_media_file_writer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/lock.h"
#include "base/single_thread_task_runner.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "core/vv/video/codec_values.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "core/vv/vv_thread_pool.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace vv {

namespace {

constexpr int32_t kKindFlv = 1;
constexpr int32_t kKindLive = 3;
constexpr int32_t kKindMkv = 5;
constexpr int32_t kOpened = 0;
constexpr int32_t kOpenFailed = 1;
constexpr int32_t kLiveOpenFailed = 2;
constexpr int32_t kWriteFailed = 3;
constexpr int kAudioBitRate = 64000;
// Samples per frame for encoders that take frames of any length.
constexpr int kVariableAudioFrameLength = 10000;
// The clock of encoded pictures' timestamps.
constexpr int kVideoClockRate = 90000;
constexpr int64_t kDefaultLiveTimeoutMs = 10000;
// How often what the file's write buffer holds goes to the disk.
constexpr base::TimeDelta kFlushInterval = base::TimeDelta::FromSeconds(1);

// How long a live output's network call may wait (milliseconds).
std::atomic<int64_t> g_live_timeout_ms{kDefaultLiveTimeoutMs};

struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

}  // namespace

// Outside the anonymous namespace: the multiplexer, a class of the header,
// holds two.
namespace writer_internal {

struct OutputStream {
  AVStream* stream = nullptr;
  AVCodecContext* codec_context = nullptr;
  int64_t next_pts = 0;
  int64_t samples_count = 0;
  AVFrame* frame = nullptr;
  AVFrame* tmp_frame = nullptr;
  SwrContext* resampler = nullptr;
};

}  // namespace writer_internal

using writer_internal::OutputStream;

// The multiplexer, and the owner of every FFmpeg object. The encoders call
// its Encode* operations on their own threads until they are detached;
// after that only its own thread touches them.
class FFMpegMediaFileWriter::Core
    : public base::RefCountedThreadSafe<FFMpegMediaFileWriter::Core> {
 public:
  Core(ErrorCallback error_callback, NewFileCallback split_callback)
      : task_runner_(GetRecorderThreadPool()
                         ? GetRecorderThreadPool()->RegisterModule(this)
                         : nullptr),
        error_callback_(std::move(error_callback)),
        split_callback_(std::move(split_callback)) {}

  const ErrorCallback& error_callback() const { return error_callback_; }
  const NewFileCallback& split_callback() const { return split_callback_; }
  const scoped_refptr<base::SingleThreadTaskRunner>& task_runner() const {
    return task_runner_;
  }
  void set_clock(const base::TickClock* clock) { clock_ = clock; }

  bool Initialize(const MediaRecordFileParams& params,
                  const MediaRecordFormat& format,
                  OpenedCallback callback);

  // Encoder threads (or the closing task). A null `buffer` drains; a
  // picture whose `time` falls in the tick of the last one written is
  // dropped (see PicturePts).
  void EncodeVideo(const I420Buffer* buffer, base::TimeTicks time);
  // The mixer's sound thread, before the block is queued: the sound's
  // clock takes the block's capture time (a null time leaves it alone).
  void StampSound(base::TimeTicks time, int32_t samples, int32_t sample_rate);
  // `samples` per channel of interleaved 16-bit sound; null drains.
  void EncodeAudio(const uint8_t* data, int samples);
  int audio_frame_length() const { return audio_frame_length_; }
  int audio_sample_rate() const { return format_.sample_rate; }
  int audio_channels() const { return format_.channels; }
  int video_width() const { return format_.width; }
  int video_height() const { return format_.height; }
  bool small_last_audio_frame() const { return small_last_audio_frame_; }

  // Any thread; the packet is written on the multiplexer's thread.
  void WritePacket(PacketPtr packet);
  // Any thread: queues one encoded picture for copying (see the header).
  void OnEncodedVideoFrame(const EncodedVideoFrame& frame,
                           const std::vector<uint64_t>& records);
  // Owner's thread, once: queues the close and leaves the pool. `audio_tail`
  // is the sound the audio encoder still held.
  void Invalid(std::vector<uint8_t> audio_tail);

 private:
  friend class base::RefCountedThreadSafe<Core>;
  ~Core() = default;

  bool AddStream(OutputStream* ost, AVCodecID id, const AVCodec** codec);
  bool OpenVideo(const AVCodec* codec);
  bool OpenAudio(const AVCodec* codec);
  void ReceivePackets(OutputStream* ost);
  bool AddCopiedVideoStream();
  void Open();
  // A live output's network calls give up once they have waited the live
  // time-out; FFmpeg asks this on the multiplexer's thread while it waits.
  static int InterruptLiveWait(void* core);
  // Bounds the live output's network calls between its construction and
  // its destruction; a file's calls are not bounded. A wait inside another
  // (a packet written by the close) keeps the outer deadline.
  class LiveWait {
   public:
    explicit LiveWait(Core* core)
        : core_(core), outer_deadline_(core->wait_deadline_) {
      if (outer_deadline_.is_null()) {
        core_->wait_deadline_ =
            base::TimeTicks::Now() +
            base::TimeDelta::FromMilliseconds(g_live_timeout_ms.load());
      }
    }
    LiveWait(const LiveWait&) = delete;
    LiveWait& operator=(const LiveWait&) = delete;
    ~LiveWait() { core_->wait_deadline_ = outer_deadline_; }

   private:
    Core* const core_;
    const base::TimeTicks outer_deadline_;
  };
  // Multiplexer thread. `time` is a 90 kHz timestamp when `clock_time` is
  // false, else microseconds of the writer's clock.
  void WriteEncodedVideo(scoped_refptr<base::RefCountedMemory> payload,
                         bool key_frame,
                         int64_t time,
                         bool clock_time);
  // Sets the video stream's codec parameters from a key frame (an H.264
  // one's parameter sets, or a VP8 one's picture size) and writes the
  // header; false for a frame neither codec begins a stream with.
  bool WriteHeaderFrom(const base::RefCountedMemory& key_frame);
  bool SetCopiedParameters(const base::RefCountedMemory& key_frame);
  bool OpenTranscoder(const base::RefCountedMemory& key_frame);
  // A VP8 picture decoded and encoded again with the stream's timestamp.
  void TranscodeVideo(const base::RefCountedMemory& payload, int64_t pts);
  void Close(std::vector<uint8_t> audio_tail);
  // The picture's timestamp in the codec's frame ticks: a picture without
  // a time follows the last one by a tick; one with a time stands where
  // the sound played at that time, so pictures the encoder could not take
  // leave a gap instead of pulling the rest forward. -1 when its tick is
  // taken.
  int64_t PicturePts(base::TimeTicks time);
  // The sound's first sample on the file's timeline, in samples.
  int64_t SoundStart();
  base::TimeTicks Now() const {
    return clock_ ? clock_->NowTicks() : base::TimeTicks::Now();
  }

  // The recorder pool thread's runner for the core's whole life; null
  // without the engine's pools.
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  bool opened_ = false;
  // The header is written: packets may go into the file.
  bool header_written_ = false;
  bool header_failed_ = false;
  // Set once by Initialize when the pictures come encoded.
  std::atomic<bool> copy_video_{false};
  // Encoded pictures' timestamps, on the multiplexer's thread: the last
  // input time, the running 90 kHz count and the last timestamp written.
  std::optional<int64_t> last_video_input_;
  int64_t video_clock_ = 0;
  int64_t last_video_pts_ = -1;
  // VP8 pictures, which neither container keeps, are decoded by this and
  // encoded again by video_'s encoder.
  AVCodecContext* transcode_decoder_ = nullptr;
  AVFrame* decoded_ = nullptr;
  base::TimeTicks start_time_;
  // When the file's write buffer last went to the disk.
  base::TimeTicks last_flush_;
  MediaRecordFileParams params_;
  MediaRecordFormat format_;
  int64_t bytes_written_ = 0;
  ErrorCallback error_callback_;
  NewFileCallback split_callback_;
  OpenedCallback opened_callback_;
  OutputStream video_;
  OutputStream audio_;
  AVFormatContext* format_context_ = nullptr;
  const AVCodec* audio_codec_ = nullptr;
  const AVCodec* video_codec_ = nullptr;
  bool video_added_ = false;
  bool audio_added_ = false;
  int audio_frame_length_ = 0;
  bool small_last_audio_frame_ = false;
  // Samples added to the sound's timestamps (see OpenAudio).
  int64_t audio_pts_offset_ = 0;
  // The sound's clock, on which pictures with a capture time are placed:
  // the first stamped picture's or block's time is the file's start, the
  // sound's first block begins where its time falls after that, and each
  // block's time says when the sample after the blocks before it played.
  base::Lock clock_lock_;
  base::TimeTicks origin_;         // clock_lock_
  bool sound_stamped_ = false;     // clock_lock_
  int64_t sound_start_ = 0;        // clock_lock_
  base::TimeTicks sound_time_;     // clock_lock_
  int64_t sound_sample_ = 0;       // clock_lock_
  int64_t next_sound_sample_ = 0;  // clock_lock_
  int64_t last_picture_pts_ = -1;  // clock_lock_
  const base::TickClock* clock_ = nullptr;
  // The end of the live output's network call under way; null while none
  // waits (multiplexer's thread).
  base::TimeTicks wait_deadline_;
};

bool FFMpegMediaFileWriter::Core::Initialize(
    const MediaRecordFileParams& params,
    const MediaRecordFormat& format,
    OpenedCallback callback) {
  if (!task_runner_ || format_context_)
    return false;
  params_ = params;
  format_ = format;
  opened_callback_ = std::move(callback);
  const char* container = (params.kind == kKindFlv || params.kind == kKindLive)
                              ? "flv"
                          : params.kind == kKindMkv ? "matroska"
                                                    : "mp4";
  if (avformat_alloc_output_context2(&format_context_, nullptr, container,
                                     params.path.c_str()) < 0 ||
      !format_context_) {
    return false;
  }
  const AVOutputFormat* output = format_context_->oformat;
  const bool copy_video = params.encoded_video != 0;
  if (copy_video ? !AddCopiedVideoStream()
                 : !AddStream(&video_, output->video_codec, &video_codec_)) {
    return false;
  }
  if (!copy_video) {
    AVCodecContext* v = video_.codec_context;
    const int min_kbps =
        GetMinBitrate(format.width, format.height, format.frame_rate);
    const int max_kbps =
        GetMaxBitrate(format.width, format.height, format.frame_rate);
    v->codec_id = output->video_codec;
    v->thread_type = FF_THREAD_SLICE;
    v->bit_rate = static_cast<int64_t>(min_kbps + (max_kbps - min_kbps) *
                                                      params.quality / 100) *
                  1000;
    v->width = format.width;
    v->height = format.height;
    video_.stream->time_base = AVRational{1, format.frame_rate};
    // The flv container keeps its own time base; the rate reaches its
    // metadata only from here, and a player otherwise guesses it from
    // the first pictures.
    video_.stream->avg_frame_rate = AVRational{format.frame_rate, 1};
    v->time_base = video_.stream->time_base;
    v->gop_size = format.frame_rate * (params.kind == kKindLive ? 5 : 2);
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    if (v->codec_id == AV_CODEC_ID_MPEG2VIDEO)
      v->max_b_frames = 2;
    if (v->codec_id == AV_CODEC_ID_MPEG1VIDEO)
      v->mb_decision = 2;
    if (output->flags & AVFMT_GLOBALHEADER)
      v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    video_added_ = true;
  }

  if (!AddStream(&audio_, output->audio_codec, &audio_codec_))
    return false;
  AVCodecContext* a = audio_.codec_context;
  a->sample_fmt = audio_codec_->sample_fmts ? audio_codec_->sample_fmts[0]
                                            : AV_SAMPLE_FMT_FLTP;
  a->sample_rate = format.sample_rate;
  a->bit_rate = kAudioBitRate;
  av_channel_layout_default(&a->ch_layout, format.channels);
  audio_.stream->time_base = AVRational{1, format.sample_rate};
  a->time_base = audio_.stream->time_base;
  if (output->flags & AVFMT_GLOBALHEADER)
    a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  audio_added_ = true;

  if ((!copy_video && !OpenVideo(video_codec_)) || !OpenAudio(audio_codec_))
    return false;
  copy_video_ = copy_video;
  task_runner_->PostTask(FROM_HERE, base::BindOnce(&Core::Open, this));
  return true;
}

bool FFMpegMediaFileWriter::Core::AddStream(OutputStream* ost,
                                            AVCodecID id,
                                            const AVCodec** codec) {
  if (id == AV_CODEC_ID_NONE)
    return false;
  *codec = avcodec_find_encoder(id);
  if (!*codec)
    return false;
  ost->stream = avformat_new_stream(format_context_, nullptr);
  if (!ost->stream)
    return false;
  ost->stream->id = static_cast<int>(format_context_->nb_streams) - 1;
  ost->codec_context = avcodec_alloc_context3(*codec);
  return ost->codec_context != nullptr;
}

bool FFMpegMediaFileWriter::Core::AddCopiedVideoStream() {
  // Whatever the container's default: the pictures are H.264 already.
  if (!avformat_query_codec(format_context_->oformat, AV_CODEC_ID_H264,
                            FF_COMPLIANCE_NORMAL)) {
    return false;
  }
  video_.stream = avformat_new_stream(format_context_, nullptr);
  if (!video_.stream)
    return false;
  video_.stream->id = static_cast<int>(format_context_->nb_streams) - 1;
  AVCodecParameters* par = video_.stream->codecpar;
  par->codec_type = AVMEDIA_TYPE_VIDEO;
  par->codec_id = AV_CODEC_ID_H264;
  par->format = AV_PIX_FMT_YUV420P;
  par->width = format_.width;
  par->height = format_.height;
  video_.stream->time_base = AVRational{1, kVideoClockRate};
  video_.stream->avg_frame_rate = AVRational{format_.frame_rate, 1};
  return true;
}

bool FFMpegMediaFileWriter::Core::OpenVideo(const AVCodec* codec) {
  AVCodecContext* c = video_.codec_context;
  AVDictionary* options = nullptr;
  const int opened = avcodec_open2(c, codec, &options);
  av_dict_free(&options);
  if (opened < 0)
    return false;
  video_.frame = av_frame_alloc();
  if (!video_.frame)
    return false;
  video_.frame->format = c->pix_fmt;
  video_.frame->width = c->width;
  video_.frame->height = c->height;
  if (av_frame_get_buffer(video_.frame, 32) < 0)
    return false;
  return avcodec_parameters_from_context(video_.stream->codecpar, c) >= 0;
}

bool FFMpegMediaFileWriter::Core::OpenAudio(const AVCodec* codec) {
  AVCodecContext* c = audio_.codec_context;
  AVDictionary* options = nullptr;
  const int opened = avcodec_open2(c, codec, &options);
  av_dict_free(&options);
  if (opened < 0)
    return false;
  const bool variable =
      (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
  audio_frame_length_ = variable || c->frame_size <= 0
                            ? kVariableAudioFrameLength
                            : c->frame_size;
  small_last_audio_frame_ =
      variable || (codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
  // The encoder stamps its first packets before 0 by its priming delay. An
  // flv file has no edit list to hide them and gives its streams the order
  // of their first packets: starting the sound at 0 keeps the timestamps
  // valid and the picture the first stream.
  if (params_.kind == kKindFlv || params_.kind == kKindLive)
    audio_pts_offset_ = c->initial_padding;
  auto make_frame = [&](AVSampleFormat sample_format) -> AVFrame* {
    AVFrame* frame = av_frame_alloc();
    if (!frame)
      return nullptr;
    frame->format = sample_format;
    frame->sample_rate = c->sample_rate;
    frame->nb_samples = audio_frame_length_;
    if (av_channel_layout_copy(&frame->ch_layout, &c->ch_layout) < 0 ||
        av_frame_get_buffer(frame, 0) < 0) {
      av_frame_free(&frame);
    }
    return frame;
  };
  audio_.frame = make_frame(c->sample_fmt);
  audio_.tmp_frame = make_frame(AV_SAMPLE_FMT_S16);
  if (!audio_.frame || !audio_.tmp_frame)
    return false;
  if (avcodec_parameters_from_context(audio_.stream->codecpar, c) < 0)
    return false;
  // Only the sample format changes; rate and channels stay.
  if (swr_alloc_set_opts2(&audio_.resampler, &c->ch_layout, c->sample_fmt,
                          c->sample_rate, &c->ch_layout, AV_SAMPLE_FMT_S16,
                          c->sample_rate, 0, nullptr) < 0) {
    return false;
  }
  return swr_init(audio_.resampler) >= 0;
}

void FFMpegMediaFileWriter::Core::ReceivePackets(OutputStream* ost) {
  for (;;) {
    PacketPtr packet(av_packet_alloc());
    if (!packet ||
        avcodec_receive_packet(ost->codec_context, packet.get()) < 0) {
      return;  // needs more input, drained, or failed
    }
    // Rescaled to the stream's time base on the multiplexer's thread: the
    // header may still change that time base.
    packet->time_base = ost->codec_context->time_base;
    packet->stream_index = ost->stream->index;
    // An encoder that holds pictures back leaves their span unset; the
    // container then ends the track at the last picture's start, and a
    // player drops the last pictures (more with reordered ones). One
    // picture lasts one tick of the codec's time base.
    if (ost == &video_ && packet->duration <= 0)
      packet->duration = 1;
    WritePacket(std::move(packet));
  }
}

void FFMpegMediaFileWriter::Core::StampSound(base::TimeTicks time,
                                             int32_t samples,
                                             int32_t sample_rate) {
  if (time.is_null() || samples <= 0 || sample_rate != format_.sample_rate)
    return;
  base::AutoLock hold(clock_lock_);
  if (origin_.is_null())
    origin_ = time;
  if (!sound_stamped_) {
    sound_stamped_ = true;
    sound_start_ = std::max<int64_t>(
        0, (time - origin_).InMicroseconds() * sample_rate / 1000000);
    next_sound_sample_ = sound_start_;
  }
  sound_time_ = time;
  sound_sample_ = next_sound_sample_;
  next_sound_sample_ += samples;
}

int64_t FFMpegMediaFileWriter::Core::SoundStart() {
  base::AutoLock hold(clock_lock_);
  return sound_start_;
}

int64_t FFMpegMediaFileWriter::Core::PicturePts(base::TimeTicks time) {
  base::AutoLock hold(clock_lock_);
  if (time.is_null())
    return ++last_picture_pts_;
  if (origin_.is_null())
    origin_ = time;
  const int64_t rate = format_.sample_rate;
  // Where the sound stands at `time`, in samples from the start.
  const int64_t sample =
      sound_stamped_ ? sound_sample_ + (time - sound_time_).InMicroseconds() *
                                           rate / 1000000
                     : (time - origin_).InMicroseconds() * rate / 1000000;
  const int64_t pts = static_cast<int64_t>(
      std::llround(static_cast<double>(sample) * format_.frame_rate / rate));
  if (pts <= last_picture_pts_)
    return -1;
  last_picture_pts_ = pts;
  return pts;
}

void FFMpegMediaFileWriter::Core::EncodeVideo(const I420Buffer* buffer,
                                              base::TimeTicks time) {
  if (!buffer) {
    if (video_.codec_context && avcodec_is_open(video_.codec_context) &&
        avcodec_send_frame(video_.codec_context, nullptr) >= 0) {
      ReceivePackets(&video_);
    }
    return;
  }
  if (!video_.frame)
    return;
  AVFrame* frame = video_.frame;
  if (av_frame_make_writable(frame) < 0)
    return;
  const int64_t pts = PicturePts(time);
  if (pts < 0)
    return;
  // Row by row: the source's strides and the picture's may differ.
  av_image_copy_plane(frame->data[0], frame->linesize[0], buffer->DataY(),
                      buffer->StrideY(), buffer->Width(), buffer->Height());
  av_image_copy_plane(frame->data[1], frame->linesize[1], buffer->DataU(),
                      buffer->StrideU(), buffer->ChromaWidth(),
                      buffer->ChromaHeight());
  av_image_copy_plane(frame->data[2], frame->linesize[2], buffer->DataV(),
                      buffer->StrideV(), buffer->ChromaWidth(),
                      buffer->ChromaHeight());
  frame->pts = pts;
  if (avcodec_send_frame(video_.codec_context, frame) < 0)
    return;
  ReceivePackets(&video_);
}

void FFMpegMediaFileWriter::Core::EncodeAudio(const uint8_t* data,
                                              int samples) {
  if (!audio_.frame)
    return;
  AVCodecContext* c = audio_.codec_context;
  if (!data) {
    if (avcodec_send_frame(c, nullptr) >= 0)
      ReceivePackets(&audio_);
    return;
  }
  const int rate = c->sample_rate;
  AVFrame* tmp = audio_.tmp_frame;
  std::memcpy(tmp->data[0], data,
              static_cast<size_t>(samples) * format_.channels * 2);
  tmp->nb_samples = samples;
  tmp->pts = audio_.next_pts;
  audio_.next_pts += samples;
  const int out_length = static_cast<int>(
      av_rescale_rnd(swr_get_delay(audio_.resampler, rate) + samples, rate,
                     rate, AV_ROUND_UP));
  AVFrame* frame = audio_.frame;
  frame->nb_samples = audio_frame_length_;
  if (av_frame_make_writable(frame) < 0)
    return;
  const int converted = swr_convert(
      audio_.resampler, frame->data, std::min(out_length, audio_frame_length_),
      const_cast<const uint8_t**>(tmp->data), samples);
  if (converted <= 0)
    return;
  frame->nb_samples = converted;
  frame->pts =
      av_rescale_q(audio_.samples_count + audio_pts_offset_ + SoundStart(),
                   AVRational{1, rate}, c->time_base);
  audio_.samples_count += converted;
  if (avcodec_send_frame(c, frame) < 0)
    return;
  ReceivePackets(&audio_);
}

int FFMpegMediaFileWriter::Core::InterruptLiveWait(void* opaque) {
  const Core* core = static_cast<const Core*>(opaque);
  return !core->wait_deadline_.is_null() &&
                 base::TimeTicks::Now() >= core->wait_deadline_
             ? 1
             : 0;
}

void FFMpegMediaFileWriter::Core::Open() {
  opened_ = true;
  const bool live = params_.kind == kKindLive;
  // A live address that accepts and never answers would hold the
  // multiplexer's thread, and every writer behind it, for good.
  if (live)
    format_context_->interrupt_callback = {&Core::InterruptLiveWait, this};
  std::optional<LiveWait> wait;
  if (live)
    wait.emplace(this);
  if (!(format_context_->oformat->flags & AVFMT_NOFILE)) {
    opened_ =
        avio_open2(&format_context_->pb, params_.path.c_str(), AVIO_FLAG_WRITE,
                   &format_context_->interrupt_callback, nullptr) >= 0;
  }
  // Encoded pictures: the header waits for the first key frame's parameter
  // sets.
  if (opened_ && !copy_video_) {
    AVDictionary* options = nullptr;
    opened_ = avformat_write_header(format_context_, &options) >= 0;
    av_dict_free(&options);
    header_written_ = opened_;
  }
  start_time_ = Now();
  last_flush_ = start_time_;
  if (opened_callback_) {
    std::move(opened_callback_)
        .Run(params_.path, opened_                     ? kOpened
                           : params_.kind == kKindLive ? kLiveOpenFailed
                                                       : kOpenFailed);
  }
}

void FFMpegMediaFileWriter::Core::WritePacket(PacketPtr packet) {
  if (task_runner_ && !task_runner_->BelongsToCurrentThread()) {
    task_runner_->PostTask(
        FROM_HERE, base::BindOnce(&Core::WritePacket, this, std::move(packet)));
    return;
  }
  if (!header_written_)
    return;
  av_packet_rescale_ts(
      packet.get(), packet->time_base,
      format_context_->streams[packet->stream_index]->time_base);
  const int64_t size = packet->buf ? packet->buf->size : 0;
  std::optional<LiveWait> wait;
  if (params_.kind == kKindLive)
    wait.emplace(this);
  const int written = av_interleaved_write_frame(format_context_, packet.get());
  wait.reset();
  if (written < 0) {
    if (error_callback_)
      std::move(error_callback_).Run(params_.path, kWriteFailed);
    error_callback_.Reset();
    return;
  }
  bytes_written_ += size;
  // The file's write buffer holds a quarter of a megabyte, minutes of a
  // small or still recording; a crash or a power cut would take that with
  // it. Once a second it goes to the disk.
  const base::TimeTicks now = Now();
  if (format_context_->pb && now - last_flush_ >= kFlushInterval) {
    avio_flush(format_context_->pb);
    last_flush_ = now;
  }
  if (params_.kind == kKindLive || params_.split_limit <= 0 ||
      !split_callback_) {
    return;
  }
  const bool reached =
      params_.split_mode == 1
          ? now - start_time_ >= base::TimeDelta::FromMinutes(
                                     static_cast<int32_t>(params_.split_limit))
          : bytes_written_ >= params_.split_limit;
  if (reached) {
    NewFileCallback split = std::move(split_callback_);
    split_callback_.Reset();
    split.Run();
  }
}

void FFMpegMediaFileWriter::Core::OnEncodedVideoFrame(
    const EncodedVideoFrame& frame,
    const std::vector<uint64_t>& records) {
  if (!copy_video_ || !task_runner_ || !frame.payload ||
      frame.payload->size() == 0) {
    return;
  }
  const bool clock_time = records.empty();
  const int64_t time =
      clock_time ? (Now() - base::TimeTicks()).InMicroseconds()
                 : static_cast<int64_t>(records.front() & 0xffffffffu);
  task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&Core::WriteEncodedVideo, this, frame.payload,
                                frame.key_frame, time, clock_time));
}

bool FFMpegMediaFileWriter::Core::WriteHeaderFrom(
    const base::RefCountedMemory& key_frame) {
  const uint8_t* bytes = key_frame.front();
  const size_t size = key_frame.size();
  const bool annex_b = size >= 4 && bytes[0] == 0 && bytes[1] == 0 &&
                       (bytes[2] == 1 || (bytes[2] == 0 && bytes[3] == 1));
  // A VP8 key frame: its start code after the frame tag.
  const bool vp8_key = size >= 10 && (bytes[0] & 1) == 0 && bytes[3] == 0x9d &&
                       bytes[4] == 0x01 && bytes[5] == 0x2a;
  if (annex_b ? !SetCopiedParameters(key_frame)
              : (!vp8_key || !OpenTranscoder(key_frame))) {
    return false;
  }
  AVDictionary* options = nullptr;
  header_written_ = avformat_write_header(format_context_, &options) >= 0;
  av_dict_free(&options);
  header_failed_ = !header_written_;
  if (header_failed_ && error_callback_) {
    std::move(error_callback_).Run(params_.path, kWriteFailed);
    error_callback_.Reset();
  }
  // The duration limit counts from the first picture.
  start_time_ = Now();
  last_flush_ = start_time_;
  return true;
}

bool FFMpegMediaFileWriter::Core::OpenTranscoder(
    const base::RefCountedMemory& key_frame) {
  const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_VP8);
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
  if (!decoder || !encoder)
    return false;
  if (!transcode_decoder_)
    transcode_decoder_ = avcodec_alloc_context3(decoder);
  if (!decoded_)
    decoded_ = av_frame_alloc();
  PacketPtr packet(av_packet_alloc());
  if (!transcode_decoder_ || !decoded_ || !packet ||
      (!avcodec_is_open(transcode_decoder_) &&
       avcodec_open2(transcode_decoder_, decoder, nullptr) < 0) ||
      av_new_packet(packet.get(), static_cast<int>(key_frame.size())) < 0) {
    return false;
  }
  // The picture size comes from the key frame itself.
  std::memcpy(packet->data, key_frame.front(), key_frame.size());
  const bool decoded =
      avcodec_send_packet(transcode_decoder_, packet.get()) >= 0 &&
      avcodec_receive_frame(transcode_decoder_, decoded_) >= 0;
  const int width = decoded ? decoded_->width : 0;
  const int height = decoded ? decoded_->height : 0;
  av_frame_unref(decoded_);
  // Decoded again with the frame's timestamp by TranscodeVideo.
  avcodec_flush_buffers(transcode_decoder_);
  if (width <= 0 || height <= 0)
    return false;

  AVCodecContext* v = avcodec_alloc_context3(encoder);
  if (!v)
    return false;
  video_.codec_context = v;
  const int min_kbps = GetMinBitrate(width, height, format_.frame_rate);
  const int max_kbps = GetMaxBitrate(width, height, format_.frame_rate);
  v->thread_type = FF_THREAD_SLICE;
  v->bit_rate = static_cast<int64_t>(min_kbps + (max_kbps - min_kbps) *
                                                    params_.quality / 100) *
                1000;
  v->width = width;
  v->height = height;
  v->time_base = AVRational{1, kVideoClockRate};
  v->framerate = AVRational{format_.frame_rate, 1};
  v->gop_size = format_.frame_rate * (params_.kind == kKindLive ? 5 : 2);
  v->pix_fmt = AV_PIX_FMT_YUV420P;
  if (format_context_->oformat->flags & AVFMT_GLOBALHEADER)
    v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(v, encoder, nullptr) < 0 ||
      avcodec_parameters_from_context(video_.stream->codecpar, v) < 0) {
    avcodec_free_context(&video_.codec_context);
    return false;
  }
  video_added_ = true;
  return true;
}

void FFMpegMediaFileWriter::Core::TranscodeVideo(
    const base::RefCountedMemory& payload,
    int64_t pts) {
  PacketPtr packet(av_packet_alloc());
  if (!packet ||
      av_new_packet(packet.get(), static_cast<int>(payload.size())) < 0) {
    return;
  }
  std::memcpy(packet->data, payload.front(), payload.size());
  packet->pts = pts;
  if (avcodec_send_packet(transcode_decoder_, packet.get()) < 0)
    return;  // not a picture the decoder takes
  AVCodecContext* encoder = video_.codec_context;
  while (avcodec_receive_frame(transcode_decoder_, decoded_) >= 0) {
    // The file keeps the size it began with.
    if (decoded_->width == encoder->width &&
        decoded_->height == encoder->height) {
      decoded_->pts = pts;
      decoded_->pict_type = AV_PICTURE_TYPE_NONE;
      if (avcodec_send_frame(encoder, decoded_) >= 0)
        ReceivePackets(&video_);
    }
    av_frame_unref(decoded_);
  }
}

bool FFMpegMediaFileWriter::Core::SetCopiedParameters(
    const base::RefCountedMemory& key_frame) {
  // The parameter sets, as FFmpeg's own filter finds them in the stream.
  const AVBitStreamFilter* filter = av_bsf_get_by_name("extract_extradata");
  AVBSFContext* bsf = nullptr;
  if (!filter || av_bsf_alloc(filter, &bsf) < 0)
    return false;
  bsf->par_in->codec_id = AV_CODEC_ID_H264;
  PacketPtr packet(av_packet_alloc());
  bool found = false;
  if (packet && av_bsf_init(bsf) >= 0 &&
      av_new_packet(packet.get(), static_cast<int>(key_frame.size())) >= 0) {
    std::memcpy(packet->data, key_frame.front(), key_frame.size());
    if (av_bsf_send_packet(bsf, packet.get()) >= 0 &&
        av_bsf_receive_packet(bsf, packet.get()) >= 0) {
      size_t size = 0;
      const uint8_t* extradata = av_packet_get_side_data(
          packet.get(), AV_PKT_DATA_NEW_EXTRADATA, &size);
      AVCodecParameters* par = video_.stream->codecpar;
      if (extradata && size > 0) {
        par->extradata = static_cast<uint8_t*>(
            av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
        if (par->extradata) {
          std::memcpy(par->extradata, extradata, size);
          par->extradata_size = static_cast<int>(size);
          found = true;
        }
      }
    }
  }
  av_bsf_free(&bsf);
  if (!found)
    return false;

  // The picture size the stream really has, from its sequence parameters.
  AVCodecParserContext* parser = av_parser_init(AV_CODEC_ID_H264);
  AVCodecContext* context = avcodec_alloc_context3(nullptr);
  if (parser && context) {
    parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
    uint8_t* out = nullptr;
    int out_size = 0;
    av_parser_parse2(parser, context, &out, &out_size, key_frame.front(),
                     static_cast<int>(key_frame.size()), AV_NOPTS_VALUE,
                     AV_NOPTS_VALUE, 0);
    if (parser->width > 0 && parser->height > 0) {
      video_.stream->codecpar->width = parser->width;
      video_.stream->codecpar->height = parser->height;
    }
  }
  avcodec_free_context(&context);
  av_parser_close(parser);
  return true;
}

void FFMpegMediaFileWriter::Core::WriteEncodedVideo(
    scoped_refptr<base::RefCountedMemory> payload,
    bool key_frame,
    int64_t time,
    bool clock_time) {
  if (!opened_ || !format_context_)
    return;
  if (!header_written_) {
    // A file begins with a key frame that carries its parameter sets; one
    // whose header could not be written takes nothing more.
    if (!key_frame || header_failed_ || !WriteHeaderFrom(*payload) ||
        !header_written_) {
      return;
    }
  }
  // 90 kHz timestamps wrap at 32 bits; the difference to the last one
  // is taken as a signed step. Clock times are converted.
  const int64_t input =
      clock_time ? av_rescale(time, kVideoClockRate, 1000000) : time;
  if (last_video_input_) {
    const int64_t step =
        clock_time
            ? input - *last_video_input_
            : static_cast<int32_t>(static_cast<uint32_t>(input) -
                                   static_cast<uint32_t>(*last_video_input_));
    video_clock_ += step;
  }
  last_video_input_ = input;
  // Timestamps never go back: a picture out of step follows the last one.
  int64_t pts = std::max<int64_t>(video_clock_, last_video_pts_ + 1);
  if (pts < 0)
    pts = last_video_pts_ + 1;
  last_video_pts_ = pts;

  if (transcode_decoder_) {
    TranscodeVideo(*payload, pts);
    return;
  }
  PacketPtr packet(av_packet_alloc());
  if (!packet ||
      av_new_packet(packet.get(), static_cast<int>(payload->size())) < 0) {
    return;
  }
  std::memcpy(packet->data, payload->front(), payload->size());
  packet->pts = pts;
  packet->dts = pts;
  if (key_frame)
    packet->flags |= AV_PKT_FLAG_KEY;
  packet->time_base = AVRational{1, kVideoClockRate};
  packet->stream_index = video_.stream->index;
  WritePacket(std::move(packet));
}

void FFMpegMediaFileWriter::Core::Invalid(std::vector<uint8_t> audio_tail) {
  if (!task_runner_) {
    Close(std::move(audio_tail));
    return;
  }
  // The runner itself is kept: the packets and the close still queued on
  // the multiplexer's thread read it there.
  task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&Core::Close, this, std::move(audio_tail)));
  GetRecorderThreadPool()->DeRegisterModule(this);
}

void FFMpegMediaFileWriter::Core::Close(std::vector<uint8_t> audio_tail) {
  if (!format_context_)
    return;
  std::optional<LiveWait> wait;
  if (params_.kind == kKindLive)
    wait.emplace(this);
  if (header_written_) {
    // What the encoders still hold belongs to the file.
    if (video_added_ && video_.codec_context &&
        avcodec_is_open(video_.codec_context))
      EncodeVideo(nullptr, base::TimeTicks());
    if (audio_added_ && audio_.codec_context &&
        avcodec_is_open(audio_.codec_context)) {
      const int bytes_per_frame = format_.channels * 2;
      int samples = static_cast<int>(audio_tail.size()) / bytes_per_frame;
      if (samples > 0) {
        if (!small_last_audio_frame_) {
          audio_tail.resize(
              static_cast<size_t>(audio_frame_length_) * bytes_per_frame, 0);
          samples = audio_frame_length_;
        }
        EncodeAudio(audio_tail.data(), samples);
      }
      EncodeAudio(nullptr, 0);
    }
    av_write_trailer(format_context_);
  }
  avcodec_free_context(&transcode_decoder_);
  av_frame_free(&decoded_);
  for (OutputStream* ost : {&video_, &audio_}) {
    avcodec_free_context(&ost->codec_context);
    av_frame_free(&ost->frame);
    av_frame_free(&ost->tmp_frame);
    swr_free(&ost->resampler);
  }
  if (!(format_context_->oformat->flags & AVFMT_NOFILE) && format_context_->pb)
    avio_closep(&format_context_->pb);
  avformat_free_context(format_context_);
  format_context_ = nullptr;
}

// Keeps the newest picture not yet encoded and encodes on writer pool B.
class FFMpegMediaFileWriter::VideoEncoder
    : public base::RefCountedThreadSafe<FFMpegMediaFileWriter::VideoEncoder> {
 public:
  explicit VideoEncoder(scoped_refptr<Core> core) : core_(std::move(core)) {
    if (ThreadPool* pool = GetWriterThreadPoolB())
      task_runner_ = pool->RegisterModule(this);
  }

  void SetReady() {
    base::AutoLock lock(pending_lock_);
    ready_ = true;
  }

  void OnVideoFrame(const VideoFrame& frame, base::TimeTicks time) {
    base::AutoLock lock(pending_lock_);
    if (!ready_ || !task_runner_ || frame.IsNull())
      return;
    const bool was_pending = pending_frame_ != nullptr;
    pending_frame_ = std::make_unique<VideoFrame>(frame);
    pending_time_ = time;
    if (!was_pending) {
      task_runner_->PostTask(
          FROM_HERE, base::BindOnce(&VideoEncoder::EncodePending, this));
    }
  }

  void Flush() {
    scoped_refptr<base::SingleThreadTaskRunner> runner;
    {
      base::AutoLock lock(pending_lock_);
      runner = task_runner_;
    }
    if (!runner)
      return;
    base::WaitableEvent done;
    runner->PostTask(FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal,
                                               base::Unretained(&done)));
    done.Wait();
  }

  void Detach() {
    std::unique_ptr<VideoFrame> last;
    base::TimeTicks last_time;
    {
      base::AutoLock lock(pending_lock_);
      last = std::move(pending_frame_);
      last_time = pending_time_;
    }
    {
      base::AutoLock encode(encode_lock_);
      // The newest picture was handed over before the file closed: it
      // belongs to the file, so it is encoded here rather than dropped.
      if (core_ && last)
        Encode(*last, last_time);
      core_ = nullptr;
    }
    base::AutoLock lock(pending_lock_);
    pending_frame_.reset();
    if (task_runner_) {
      GetWriterThreadPoolB()->DeRegisterModule(this);
      task_runner_ = nullptr;
    }
  }

 private:
  friend class base::RefCountedThreadSafe<VideoEncoder>;
  ~VideoEncoder() = default;

  void EncodePending() {
    base::AutoLock encode(encode_lock_);
    while (core_) {
      std::unique_ptr<VideoFrame> frame;
      base::TimeTicks time;
      {
        base::AutoLock lock(pending_lock_);
        frame = std::move(pending_frame_);
        time = pending_time_;
      }
      if (!frame)
        return;
      Encode(*frame, time);
    }
  }

  // Under `encode_lock_`, with a core.
  void Encode(const VideoFrame& frame, base::TimeTicks time) {
    if (frame.Width() != core_->video_width() ||
        frame.Height() != core_->video_height()) {
      return;  // not this file's size
    }
    scoped_refptr<VideoFrameBuffer> buffer = frame.Buffer();
    scoped_refptr<I420Buffer> i420 = buffer ? buffer->ToI420() : nullptr;
    if (i420)
      core_->EncodeVideo(i420.get(), time);
  }

  scoped_refptr<Core> core_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<VideoFrame> pending_frame_;
  // The pending picture's capture time.
  base::TimeTicks pending_time_;
  bool ready_ = false;
  base::Lock encode_lock_;
  base::Lock pending_lock_;
};

// Gathers sound into whole encoder frames and encodes on writer pool A.
class FFMpegMediaFileWriter::AudioEncoder
    : public base::RefCountedThreadSafe<FFMpegMediaFileWriter::AudioEncoder> {
 public:
  explicit AudioEncoder(scoped_refptr<Core> core) : core_(std::move(core)) {
    if (ThreadPool* pool = GetWriterThreadPoolA())
      task_runner_ = pool->RegisterModule(this);
  }

  void SetReady() {
    base::AutoLock lock(lock_);
    ready_ = true;
  }

  void OnAudioFrame(const scoped_refptr<base::RefCountedBytes>& pcm,
                    int32_t frames,
                    int32_t sample_rate,
                    int32_t channels,
                    base::TimeTicks time) {
    scoped_refptr<base::SingleThreadTaskRunner> runner;
    scoped_refptr<Core> core;
    {
      base::AutoLock lock(lock_);
      if (!ready_)
        return;
      runner = task_runner_;
      core = core_;
    }
    if (!runner || !pcm || !core)
      return;
    // Stamped in the order the blocks come, before any is encoded.
    if (channels == core->audio_channels())
      core->StampSound(time, frames, sample_rate);
    runner->PostTask(FROM_HERE, base::BindOnce(&AudioEncoder::Append, this, pcm,
                                               frames, sample_rate, channels));
  }

  void Flush() {
    scoped_refptr<base::SingleThreadTaskRunner> runner;
    {
      base::AutoLock lock(lock_);
      runner = task_runner_;
    }
    if (!runner)
      return;
    base::WaitableEvent done;
    runner->PostTask(FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal,
                                               base::Unretained(&done)));
    done.Wait();
  }

  // The sound held back from the last, partial frame.
  std::vector<uint8_t> Detach() {
    std::vector<uint8_t> rest;
    bool registered = false;
    {
      base::AutoLock lock(lock_);
      core_ = nullptr;
      buffer_.resize(fill_);
      rest = std::move(buffer_);
      registered = task_runner_ != nullptr;
      task_runner_ = nullptr;
    }
    // Outside the lock: leaving the pool may join the pool's thread, whose
    // queued Append waits for the lock (and then finds no file).
    if (registered)
      GetWriterThreadPoolA()->DeRegisterModule(this);
    return rest;
  }

 private:
  friend class base::RefCountedThreadSafe<AudioEncoder>;
  ~AudioEncoder() = default;

  void Append(scoped_refptr<base::RefCountedBytes> pcm,
              int32_t frames,
              int32_t sample_rate,
              int32_t channels) {
    base::AutoLock lock(lock_);
    if (!core_ || sample_rate != core_->audio_sample_rate() ||
        channels != core_->audio_channels() || frames <= 0) {
      return;
    }
    if (buffer_.empty()) {
      buffer_.resize(static_cast<size_t>(core_->audio_frame_length()) *
                     channels * 2);
      fill_ = 0;
    }
    const size_t bytes =
        std::min(static_cast<size_t>(frames) * channels * 2, pcm->size());
    const uint8_t* data = pcm->front();
    size_t used = 0;
    while (used < bytes) {
      const size_t take = std::min(bytes - used, buffer_.size() - fill_);
      std::memcpy(buffer_.data() + fill_, data + used, take);
      fill_ += take;
      used += take;
      if (fill_ == buffer_.size()) {
        core_->EncodeAudio(buffer_.data(), core_->audio_frame_length());
        fill_ = 0;
      }
    }
  }

  scoped_refptr<Core> core_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  base::Lock lock_;
  bool ready_ = false;
  size_t fill_ = 0;
  std::vector<uint8_t> buffer_;
};

FFMpegMediaFileWriter::FFMpegMediaFileWriter(ErrorCallback error_callback,
                                             NewFileCallback new_file_callback)
    : core_(base::MakeRefCounted<Core>(std::move(error_callback),
                                       std::move(new_file_callback))),
      video_(base::MakeRefCounted<VideoEncoder>(core_)),
      audio_(base::MakeRefCounted<AudioEncoder>(core_)) {}

FFMpegMediaFileWriter::~FFMpegMediaFileWriter() {
  video_->Detach();
  std::vector<uint8_t> tail = audio_->Detach();
  core_->Invalid(std::move(tail));
}

bool FFMpegMediaFileWriter::Initialize(const MediaRecordFileParams& params,
                                       const MediaRecordFormat& format,
                                       OpenedCallback callback) {
  if (!core_->Initialize(params, format, std::move(callback)))
    return false;
  video_->SetReady();
  audio_->SetReady();
  return true;
}

void FFMpegMediaFileWriter::OnVideoFrame(const VideoFrame& frame,
                                         const base::TimeTicks& time) {
  video_->OnVideoFrame(frame, time);
}

void FFMpegMediaFileWriter::OnAudioFrame(
    const scoped_refptr<base::RefCountedBytes>& pcm,
    int32_t frames,
    int32_t sample_rate,
    int32_t channels,
    const base::TimeTicks& time) {
  audio_->OnAudioFrame(pcm, frames, sample_rate, channels, time);
}

void FFMpegMediaFileWriter::OnEncodedVideoFrame(
    const EncodedVideoFrame& frame,
    const std::vector<uint64_t>& records) {
  core_->OnEncodedVideoFrame(frame, records);
}

// static
void FFMpegMediaFileWriter::SetLiveTimeoutForTesting(base::TimeDelta timeout) {
  g_live_timeout_ms.store(timeout.InMilliseconds());
}

void FFMpegMediaFileWriter::SetTickClockForTesting(
    const base::TickClock* clock) {
  core_->set_clock(clock);
}

void FFMpegMediaFileWriter::FlushForTesting() {
  video_->Flush();
  audio_->Flush();
  if (scoped_refptr<base::SingleThreadTaskRunner> runner =
          core_->task_runner()) {
    base::WaitableEvent done;
    runner->PostTask(FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal,
                                               base::Unretained(&done)));
    done.Wait();
  }
}

const MediaFileWriter::ErrorCallback& FFMpegMediaFileWriter::error_callback()
    const {
  return core_->error_callback();
}

const MediaFileWriter::NewFileCallback&
FFMpegMediaFileWriter::new_file_callback() const {
  return core_->split_callback();
}

}  // namespace vv
