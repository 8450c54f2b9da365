/*
 * Maps integer stream ids to send and receive stream objects and forwards each call to the object
 * it finds. A lookup copies a shared pointer under the engine's lock and makes the forwarded call
 * after the lock is released, so a slow stream call doesn't hold up the others. Deleting takes the
 * pointer out of the map first and lets the object die outside the lock. Failures come back as -1,
 * or as a null pointer from CreateSendStream.
 */
#include "core/jrtc/video/video_engine_impl.h"

#include "core/jrtc/api/video_encoder_factory.h"
#include "core/jrtc/codecs/codec_defaults.h"
#include "core/jrtc/video/video_receive_stream.h"
#include "core/jrtc/video/video_send_stream.h"

namespace jrtc {

namespace {

// The stream with `id`, shared, or null.
template <typename Map>
typename Map::mapped_type FindStream(base::Lock& lock, Map& map, int id) {
  // The shared pointer is copied while the lock is held, so the stream stays alive for the caller
  // even if another thread erases its id right after.
  base::AutoLock hold(lock);
  auto it = map.find(id);
  return it == map.end() ? nullptr : it->second;
}

// Takes the stream out of the map; it is destroyed (its thread joined) when
// the last holder lets go, outside the lock.
template <typename Map>
int EraseStream(base::Lock& lock, Map& map, int id) {
  typename Map::mapped_type stream;
  base::AutoLock hold(lock);
  auto it = map.find(id);
  if (it == map.end())
    return -1;
  // Moved out first, so that the erase below drops just an empty pointer and cannot run the
  // stream's destructor under the lock.
  stream = std::move(it->second);
  map.erase(it);
  // `stream` outlives `hold`: declared first, destroyed last.
  return 0;
}

}  // namespace

VideoEngineImpl::CodecList::CodecList() : codecs_(SupportedVideoCodecs()) {}

int VideoEngineImpl::CodecList::Count() const {
  return static_cast<int>(codecs_.size());
}

int VideoEngineImpl::CodecList::GetCodec(int index, VideoCodec* codec) const {
  // With two codecs, indexes 0 and 1 succeed; -1, 2 or a null `codec` give -1 and write nothing.
  if (!codec || index < 0 || index >= Count())
    return -1;
  *codec = codecs_[static_cast<size_t>(index)];
  return 0;
}

VideoEngineImpl::VideoEngineImpl(const base::TickClock* clock)
    : clock_(clock) {}

VideoEngineImpl::~VideoEngineImpl() {
  DeleteAllStreams();
}

void VideoEngineImpl::DeleteAllStreams() {
  std::map<int, std::shared_ptr<VideoSendStream>> sends;
  std::map<int, std::shared_ptr<VideoReceiveStream>> receives;
  {
    base::AutoLock lock(lock_);
    // Swapping leaves both maps empty in one step, so a concurrent call finds either the full set
    // of streams or none.
    sends.swap(send_streams_);
    receives.swap(receive_streams_);
  }
  // Destroyed outside the lock: their threads are joined here.
}

int VideoEngineImpl::SetUp(int value) {
  set_up_value_ = value;
  return 0;
}

const VideoCodecList* VideoEngineImpl::GetCodecList() {
  return &codec_list_;
}

VideoSendStreamControl* VideoEngineImpl::CreateSendStream(
    int* stream_id,
    Transport* transport,
    VideoSourceInterface* source,
    int stream_mode,
    const VideoCodec& codec) {
  // Cleared before the checks, so that a refused codec leaves the caller with 0, the id that means
  // no stream.
  if (stream_id)
    *stream_id = 0;
  // Filled in just to learn whether the factory offers this codec type; the values are not used,
  // and the stream gets `codec` as passed.
  VideoCodec defaults;
  if (!stream_id || !VideoEncoderFactoryInterface::Get()->QueryCodecSettings(
                        codec.type, &defaults))
    return nullptr;
  int id;
  {
    base::AutoLock lock(lock_);
    // The id is reserved here but cannot be found until the stream is inserted below, after its
    // constructor has finished.
    id = next_send_id_++;
  }
  // Made outside the lock: the stream attaches itself to the source.
  auto stream = std::make_shared<VideoSendStream>(id, transport, source,
                                                  stream_mode, codec);
  {
    base::AutoLock lock(lock_);
    send_streams_[id] = stream;
  }
  *stream_id = id;
  // The map keeps the ownership. The caller may use this pointer only until the stream is deleted.
  return stream.get();
}

int VideoEngineImpl::DeleteSendStream(int stream_id) {
  // Returns -1 for an unknown id, and so also for a second delete of the same one.
  return EraseStream(lock_, send_streams_, stream_id);
}

std::shared_ptr<VideoSendStream> VideoEngineImpl::FindSend(int stream_id) {
  return FindStream(lock_, send_streams_, stream_id);
}

std::shared_ptr<VideoReceiveStream> VideoEngineImpl::FindReceive(
    int stream_id) {
  return FindStream(lock_, receive_streams_, stream_id);
}

int VideoEngineImpl::SetEncoderMode(int stream_id, int mode) {
  auto stream = FindSend(stream_id);
  if (!stream)
    return -1;
  stream->SetEncoderMode(mode);
  return 0;
}

int VideoEngineImpl::SetSendCodec(int stream_id, const VideoCodec& codec) {
  auto stream = FindSend(stream_id);
  VideoCodec defaults;
  // The same test as at creation, so a codec type that the factory doesn't offer is refused before
  // it reaches the stream.
  if (!stream || !VideoEncoderFactoryInterface::Get()->QueryCodecSettings(
                     codec.type, &defaults))
    return -1;
  stream->SetCodec(codec);
  return 0;
}

int VideoEngineImpl::SetEncoderRates(int stream_id,
                                     int bitrate_kbps,
                                     int frame_rate) {
  auto stream = FindSend(stream_id);
  // A frame rate of 0 is let through, while a bitrate of 0 is refused.
  if (!stream || bitrate_kbps <= 0 || frame_rate < 0)
    return -1;
  stream->SetRates(bitrate_kbps, frame_rate);
  return 0;
}

int VideoEngineImpl::SetSending(int stream_id, bool sending) {
  auto stream = FindSend(stream_id);
  if (!stream)
    return -1;
  stream->SetSending(sending);
  return 0;
}

int VideoEngineImpl::RequestKeyFrame(int stream_id) {
  auto stream = FindSend(stream_id);
  if (!stream)
    return -1;
  stream->RequestKeyFrame();
  return 0;
}

int VideoEngineImpl::CreateReceiveStream(int* stream_id,
                                         VideoSourceInterface** stream,
                                         Listener* listener) {
  if (!stream_id || !stream)
    return -1;
  base::AutoLock lock(lock_);
  const int id = next_receive_id_++;
  // `source()` points into the stream object itself, so the pointer handed out below ends with the
  // stream and must not be used after it is deleted.
  auto created = std::make_shared<VideoReceiveStream>(id, listener, clock_);
  *stream_id = id;
  *stream = created->source();
  receive_streams_[id] = std::move(created);
  return 0;
}

int VideoEngineImpl::DeleteReceiveStream(int stream_id) {
  return EraseStream(lock_, receive_streams_, stream_id);
}

int VideoEngineImpl::ResetReceiveStream(int stream_id) {
  auto stream = FindReceive(stream_id);
  if (!stream)
    return -1;
  // This posts the work to the stream's thread, so the 0 below means the reset is queued, not
  // done.
  stream->Reset();
  return 0;
}

int VideoEngineImpl::GetReceiveVideoSize(int stream_id,
                                         int* width,
                                         int* height) {
  auto stream = FindReceive(stream_id);
  if (!stream || !width || !height)
    return -1;
  // Gives 0 by 0 until the first picture has been decoded.
  stream->GetVideoSize(width, height);
  return 0;
}

int VideoEngineImpl::DeliverPacket(int stream_id,
                                   const CopyOnWriteBuffer& packet,
                                   int value) {
  auto stream = FindReceive(stream_id);
  if (!stream)
    return -1;
  // `value` goes on as the codec type. Besides an unknown id, -1 can mean an empty packet or a
  // full queue; 0 means queued, not yet decoded.
  return stream->DeliverPacket(packet, value);
}

}  // namespace jrtc
