/*
 * Passes pictures from the source's thread to an encoder thread through a single slot, then
 * packetizes each encoded image and sends it. Control calls only change state under the lock; the
 * encoder thread copies that state when it takes a picture, so changes take effect with the next
 * one. A version number tells it when the codec or mode has changed and the encoder must be
 * rebuilt. The encoder and the packetizer are touched on the encoder thread alone and need no
 * lock.
 */
#include "core/jrtc/video/video_send_stream.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/rand_util.h"
#include "core/jrtc/api/codec_values.h"
#include "core/jrtc/api/library_log.h"
#include "core/jrtc/api/video_encoder_factory.h"
#include "core/jrtc/codecs/codec_defaults.h"

namespace jrtc {

namespace {
// Room for the RTP header inside a typical path MTU with IP and UDP.
constexpr size_t kMaxRtpPacketSize = 1200;
}  // namespace

VideoSendStream::VideoSendStream(int stream_id,
                                 Transport* transport,
                                 VideoSourceInterface* source,
                                 int send_mode,
                                 const VideoCodec& codec)
    : stream_id_(stream_id),
      transport_(transport),
      source_(source),
      send_mode_(send_mode),
      thread_("JrtcVideoEncoder") {
  settings_.codec = codec;
  DETACH_FROM_SEQUENCE(encoder_sequence_);
  thread_.Start();
  // Attached last: the source may call OnFrame from its own thread at once, and that needs the
  // encoder thread running to post to.
  if (source_) {
    VideoSinkWants wants;
    // Asks for pictures already turned upright, with no rotation left to apply.
    wants.rotation_applied = true;
    if (codec.max_framerate > 0)
      wants.max_framerate_fps = codec.max_framerate;
    source_->AddOrUpdateSink(this, wants);
  }
}

VideoSendStream::~VideoSendStream() {
  // Detached first, so that the source stops posting encode tasks before the encoder is destroyed
  // on its own thread and that thread is joined.
  if (source_)
    source_->RemoveSink(this);
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&VideoSendStream::DestroyEncoder, base::Unretained(this)));
  thread_.Stop();
}

void VideoSendStream::SetEncoderMode(int mode) {
  base::AutoLock lock(lock_);
  // Setting the same mode again must not raise the version, as that would rebuild the encoder and
  // force a key frame.
  if (settings_.encoder_mode != mode) {
    settings_.encoder_mode = mode;
    ++settings_version_;
  }
}

void VideoSendStream::SetCodec(const VideoCodec& codec) {
  base::AutoLock lock(lock_);
  settings_.codec = codec;
  // Rates still waiting were meant for the previous codec, so SetRates has to follow SetCodec to
  // count for the new one.
  settings_.rates.reset();
  ++settings_version_;
}

void VideoSendStream::SetRates(int bitrate_kbps, int frame_rate) {
  base::AutoLock lock(lock_);
  // Leaves the version alone: new rates go to the running encoder without a rebuild. A second call
  // before the next picture replaces the first.
  settings_.rates = std::make_pair(bitrate_kbps, frame_rate);
}

void VideoSendStream::SetSending(bool sending) {
  base::AutoLock lock(lock_);
  if (sending && !sending_)
    key_frame_requested_ = true;  // a receiver joins with a key frame
  sending_ = sending;
}

void VideoSendStream::RequestKeyFrame() {
  base::AutoLock lock(lock_);
  key_frame_requested_ = true;
}

void VideoSendStream::SetSendMode(int mode) {
  base::AutoLock lock(lock_);
  send_mode_ = mode;
}

void VideoSendStream::RequestFrame() {
  base::AutoLock lock(lock_);
  // A flag, not a count: several requests before the next picture let through just one.
  frame_requested_ = true;
}

VideoSendStream::Stats VideoSendStream::stats() const {
  base::AutoLock lock(lock_);
  return stats_;
}

void VideoSendStream::OnFrame(const VideoFrame& frame) {
  base::AutoLock lock(lock_);
  // Tested before the request flag is used up, so a picture dropped here leaves the request
  // standing for a later one.
  if (!sending_ || frame.is_empty())
    return;
  if (send_mode_ == kSendOnRequest) {
    if (!frame_requested_)
      return;
    frame_requested_ = false;
  }
  if (pending_)
    ++stats_.frames_skipped;
  pending_ = frame;
  // At most one task waits at a time. If three pictures arrive while the encoder is busy, one task
  // is posted, the first two count as skipped and the third is encoded.
  if (!encode_posted_) {
    encode_posted_ = true;
    thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&VideoSendStream::EncodePending,
                                  base::Unretained(this)));
  }
}

void VideoSendStream::EncodePending() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(encoder_sequence_);
  VideoFrame frame;
  Settings settings;
  uint64_t version;
  bool key_frame;
  {
    // Everything the encode needs is taken in one locked step; the encoding itself runs unlocked,
    // so the source and the control calls don't wait for it.
    base::AutoLock lock(lock_);
    // Cleared before the encode, so a picture arriving during it posts a task of its own.
    encode_posted_ = false;
    if (!pending_)
      return;
    frame = std::move(*pending_);
    pending_.reset();
    settings = settings_;
    // Cleared once copied, so each rate change is handed on a single time.
    settings_.rates.reset();
    version = settings_version_;
    key_frame = std::exchange(key_frame_requested_, false);
  }
  // The encoder's version starts at 0 and the settings' at 1, so the first picture always takes
  // this branch. Later it is taken for new settings or a changed picture size, and the rebuilt
  // encoder is asked for a key frame.
  if (version != encoder_version_ || !EnsureEncoder(settings, frame)) {
    DestroyEncoder();
    if (!EnsureEncoder(settings, frame))
      return;
    encoder_version_ = version;
    key_frame = true;
  }
  if (settings.rates)
    encoder_->SetRates(settings.rates->first, settings.rates->second);
  if (encoder_->Encode(frame, key_frame) == kVideoCodecOk) {
    base::AutoLock lock(lock_);
    ++stats_.frames_encoded;
  }
}

bool VideoSendStream::EnsureEncoder(const Settings& settings,
                                    const VideoFrame& frame) {
  // A codec without a size encodes at the size of the pictures.
  int width = settings.codec.width;
  int height = settings.codec.height;
  if (width <= 0 || height <= 0) {
    width = frame.width();
    height = frame.height();
  }
  const int alignment = GetRequiredResolutionAlignment();
  // Rounds down to a multiple of the alignment: if that were 16, a height of 1080 would become
  // 1072.
  width -= width % alignment;
  height -= height % alignment;
  // An existing encoder is only compared, never changed; on a mismatch the caller destroys it and
  // calls again to build one.
  if (encoder_)
    return width == encoder_width_ && height == encoder_height_;
  VideoEncoderFactoryInterface* factory = VideoEncoderFactoryInterface::Get();
  VideoCodec codec = settings.codec;
  codec.width = width;
  codec.height = height;
  // The frame rate is settled first because both default bitrates are computed from it.
  if (codec.max_framerate <= 0)
    codec.max_framerate = 30;
  if (codec.start_bitrate <= 0)
    codec.start_bitrate = MinBitrate(width, height, codec.max_framerate);
  if (codec.max_bitrate <= 0)
    codec.max_bitrate = MaxBitrate(width, height, codec.max_framerate);
  encoder_ = factory->CreateEncoder(codec, settings.encoder_mode == 0, 1,
                                    static_cast<int>(kMaxRtpPacketSize));
  if (!encoder_)
    return false;
  encoder_->RegisterEncodeCompleteCallback(this);
  if (encoder_->InitEncode(codec) != kVideoCodecOk) {
    JRTC_LOG(ERROR) << "Video send stream " << stream_id_
                    << " could not open its encoder";
    DestroyEncoder();
    return false;
  }
  encoder_width_ = width;
  encoder_height_ = height;
  // Kept when the encoder is rebuilt, so the random starting values are drawn once per stream.
  if (!packetizer_) {
    // A nonzero tag serves as the payload type; without one, VP8 gets its own default and other
    // types get the H.264 one.
    const int payload_type = codec.tag                      ? codec.tag
                             : codec.type == kVideoCodecVP8 ? kPayloadTypeVp8
                                                            : kPayloadTypeH264;
    packetizer_ = std::make_unique<VideoRtpPacketizer>(
        static_cast<uint32_t>(base::RandUint64()),
        static_cast<uint8_t>(payload_type),
        static_cast<uint16_t>(base::RandUint64()), kMaxRtpPacketSize);
  }
  return true;
}

void VideoSendStream::OnEncodedImage(const EncodedImage* image) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(encoder_sequence_);
  std::vector<VideoRtpPacket> packets = packetizer_->Packetize(*image);
  {
    // Released before sending, so SendRtp runs without the stream's lock. Packets are counted even
    // when there is no transport.
    base::AutoLock lock(lock_);
    stats_.packets_sent += static_cast<int64_t>(packets.size());
    if (image->is_key_frame())
      ++stats_.key_frames;
  }
  if (!transport_)
    return;
  for (const VideoRtpPacket& packet : packets)
    transport_->SendRtp(stream_id_, packet.packet, packet.options);
}

void VideoSendStream::DestroyEncoder() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(encoder_sequence_);
  // The stored width and height may stay as they are, since they are read only while an encoder
  // exists.
  if (encoder_) {
    encoder_->Release();
    VideoEncoderFactoryInterface::Get()->DestroyEncoder(encoder_);
    encoder_ = nullptr;
  }
}

}  // namespace jrtc
