/*
 * Carries packets from the delivering thread to the decoder thread, where they pass through the
 * assembler, the decoder and the broadcaster in turn. Public calls either post a task or read
 * atomics, so they need no lock. The decoder is made when the first assembled picture arrives and
 * replaced when the codec type changes. A failed decode resets the assembler and asks the listener
 * for a key frame.
 */
#include "core/jrtc/video/video_receive_stream.h"

#include <utility>

#include "base/bind.h"
#include "base/default_tick_clock.h"
#include "base/location.h"
#include "core/jrtc/api/video_decoder_factory.h"

namespace jrtc {

VideoReceiveStream::VideoReceiveStream(int stream_id,
                                       VideoEngine::Listener* listener,
                                       const base::TickClock* clock)
    : stream_id_(stream_id),
      listener_(listener),
      assembler_(std::make_unique<VideoFrameAssembler>(
          clock ? clock : base::DefaultTickClock::GetInstance(),
          [this](const EncodedImage& image, bool after_loss) {
            OnAssembledFrame(image, after_loss);
          },
          [this] { OnKeyFrameNeeded(); })),
      thread_("JrtcVideoDecoder") {
  // The constructor runs on the caller's thread; detaching lets the checker bind to the decoder
  // thread at its first check there.
  DETACH_FROM_SEQUENCE(decode_sequence_);
  thread_.Start();
}

VideoReceiveStream::~VideoReceiveStream() {
  // The decoder has to be released on the thread that uses it, so this is posted as the last task.
  // Stop() then joins the thread, which is what the base::Unretained pointers in this class rely
  // on.
  thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&VideoReceiveStream::DestroyDecoder,
                                base::Unretained(this)));
  thread_.Stop();
}

int VideoReceiveStream::DeliverPacket(const CopyOnWriteBuffer& packet,
                                      int codec_type) {
  // fetch_add returns the count before the add: with 4095 waiting the packet is taken, with 4096
  // it is refused and the add undone. An empty packet stops the test before the add, so it has
  // nothing to undo.
  if (packet.empty() || queued_.fetch_add(1) >= kMaxQueuedPackets) {
    if (!packet.empty())
      queued_.fetch_sub(1);
    packets_refused_.fetch_add(1, std::memory_order_relaxed);
    return -1;
  }
  thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&VideoReceiveStream::Receive,
                                base::Unretained(this), packet, codec_type));
  return 0;
}

void VideoReceiveStream::Reset() {
  thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&VideoReceiveStream::ResetOnThread,
                                base::Unretained(this)));
}

void VideoReceiveStream::Flush(base::OnceClosure done) {
  thread_.task_runner()->PostTask(FROM_HERE, std::move(done));
}

void VideoReceiveStream::GetVideoSize(int* width, int* height) const {
  *width = width_.load();
  *height = height_.load();
}

VideoReceiveStream::Stats VideoReceiveStream::stats() const {
  // Each counter is read on its own, so the values may come from slightly different moments.
  Stats stats;
  stats.packets_received = packets_received_.load();
  stats.packets_refused = packets_refused_.load();
  stats.frames_decoded = frames_decoded_.load();
  stats.decode_errors = decode_errors_.load();
  stats.key_frame_requests = key_frame_requests_.load();
  return stats;
}

void VideoReceiveStream::Receive(CopyOnWriteBuffer packet, int codec_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(decode_sequence_);
  // The slot is given back before the work starts, so the limit counts waiting packets and not the
  // one being handled.
  queued_.fetch_sub(1);
  // A packet the assembler turns down counts as refused, just like one turned away in
  // DeliverPacket.
  if (assembler_->InsertPacket(packet.data(), packet.size(), codec_type))
    packets_received_.fetch_add(1, std::memory_order_relaxed);
  else
    packets_refused_.fetch_add(1, std::memory_order_relaxed);
}

void VideoReceiveStream::OnAssembledFrame(const EncodedImage& image,
                                          bool after_loss) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(decode_sequence_);
  if (!decoder_ || decoder_codec_ != image.codec_type()) {
    // Until a new decoder is ready, each early return below drops this picture and leaves no
    // decoder, so the next picture tries again.
    DestroyDecoder();
    VideoDecoderFactoryInterface* factory = VideoDecoderFactoryInterface::Get();
    VideoCodec settings;
    if (!factory->QueryCodecSettings(image.codec_type(), &settings))
      return;
    decoder_ = factory->CreateDecoder(settings);
    if (!decoder_)
      return;
    decoder_->RegisterDecodeCompleteCallback(this);
    if (decoder_->InitDecode(image.codec_type(), 0, 0, 60) != kVideoCodecOk) {
      // A decoder that failed to open is not kept, so outside this block a non-null `decoder_` has
      // been initialized.
      DestroyDecoder();
      return;
    }
    decoder_codec_ = image.codec_type();
  }
  const int64_t now_ms =
      (base::TimeTicks::Now() - base::TimeTicks()).InMilliseconds();
  if (decoder_->Decode(image, after_loss, now_ms) != kVideoCodecOk) {
    decode_errors_.fetch_add(1, std::memory_order_relaxed);
    // The decoder's references may be broken from here on.
    assembler_->Reset();
    OnKeyFrameNeeded();
  }
}

void VideoReceiveStream::OnKeyFrameNeeded() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(decode_sequence_);
  // Counted even without a listener to tell.
  key_frame_requests_.fetch_add(1, std::memory_order_relaxed);
  if (listener_)
    listener_->OnKeyFrameRequested(stream_id_);
}

int VideoReceiveStream::OnDecodedImage(VideoFrame& frame) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(decode_sequence_);
  frames_decoded_.fetch_add(1, std::memory_order_relaxed);
  // The stored size starts at 0 by 0, so the first picture is reported as a change. The new size
  // is stored before the listener is called, so GetVideoSize already agrees with it, and the sinks
  // get the frame afterwards.
  if (frame.width() != width_.load() || frame.height() != height_.load()) {
    width_ = frame.width();
    height_ = frame.height();
    if (listener_)
      listener_->OnVideoSizeChanged(stream_id_, frame.width(), frame.height());
  }
  broadcaster_.OnFrame(frame);
  return 0;
}

void VideoReceiveStream::ResetOnThread() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(decode_sequence_);
  // The last known size and the counters are kept; the next assembled picture creates a new
  // decoder.
  assembler_->Reset();
  DestroyDecoder();
}

void VideoReceiveStream::DestroyDecoder() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(decode_sequence_);
  // May be called with no decoder, as happens before the first picture and after a reset.
  if (decoder_) {
    decoder_->Release();
    VideoDecoderFactoryInterface::Get()->DestroyDecoder(decoder_);
    decoder_ = nullptr;
    decoder_codec_ = 0;
  }
}

}  // namespace jrtc
