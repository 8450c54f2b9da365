/*
 * Owns the capturer and send layers of one camera and keeps them in step with the parameters, the
 * tuning and whether the video is sent. Open creates the capturer, then its layers, then starts
 * the pictures; StartSend and RebuildLayers come back to AddMissingLayers, which fills only empty
 * slots. The caller takes frames from a layer, passes them through Encrypt and StateOf, and
 * reports registration back into the flags kept here. Layers are built on the capturer, so they
 * are released before it.
 */
#include "meeting/conference/client/video/local_video.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "core/vv/video/codec_values.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {

LocalVideo::LocalVideo(vv::VideoEngineInterface* engine,
                       const vv::VideoDeviceInfo& device,
                       int32_t channel,
                       vv::Transport* transport,
                       const base::TickClock* clock)
    : engine_(engine),
      device_(device),
      channel_(channel),
      transport_(transport),
      clock_(clock) {
  shower_.set_stream_id(kNoStream);
  shower_.set_device(device.identity.value);
}

LocalVideo::~LocalVideo() {
  Close();
}

bool LocalVideo::Open(const LocalVideoParam& param,
                      const std::string& payload_name) {
  Close();
  param_ = param;
  capturer_ = engine_->CreateCapturer(device_.name);
  if (!capturer_) {
    LOG(ERROR) << "video_local: no capturer for " << device_.name.name;
    return false;
  }
  // Set before MakeLayers, which looks the codec up by this name, as does each later rebuild.
  payload_name_ = payload_name;
  if (!MakeLayers()) {
    Close();
    return false;
  }
  // Started last, so the send streams are in place before the first picture comes.
  capturer_->Start(
      vv::VideoFormat{param.capture_width, param.capture_height,
                      param.capture_frame_rate, param.capture_mode},
      1, 5000);
  return true;
}

bool LocalVideo::MakeLayers() {
  ++layer_builds_;
  AddMissingLayers();
  // Only layer 0 decides: a smaller layer that could not be made leaves its slot empty and the
  // video still works.
  return layers_[0] != nullptr;
}

void LocalVideo::AddMissingLayers() {
  const int32_t width =
      param_.encode_width > 0 ? param_.encode_width : param_.capture_width;
  const int32_t height =
      param_.encode_height > 0 ? param_.encode_height : param_.capture_height;
  const int32_t frame_rate = param_.encode_frame_rate > 0
                                 ? param_.encode_frame_rate
                                 : static_cast<int32_t>(30);
  for (int32_t i = 0; i < kVideoLayerCount; ++i) {
    // The smaller layers serve only the room's viewers: their encoders run
    // while the video is sent, never for a preview or a recording alone.
    if (i > 0 &&
        (!sent_ || !tuning_.sub_layers || !HasSubLayers(width, height))) {
      break;
    }
    // Layers that exist are kept, so StartSend can add the smaller ones to an open video without
    // disturbing layer 0. A full rebuild has to empty the slots first.
    if (layers_[i])
      continue;
    LayerSize size = SizeOfLayer(i, width, height);
    // A device that hands over encoded video (a played record, a received
    // stream) is sent as it comes, in one layer of whatever size it has:
    // nothing is encoded, and its size is not known beforehand.
    if (i == 0 && !size.width && capturer_->AsMediaStream())
      size = {std::max(width, 0), std::max(height, 0)};
    else if (!size.width)
      continue;
    // Only cameras are sent in smaller layers too: the desktop, players
    // and the other external devices go at their encode size alone.
    if (i > 0 && device_.identity.GetKind() != 0)
      continue;
    vv::VideoCodec codec =
        engine_->GetVideoCodecModule()->GetCodec(payload_name_);
    codec.width = size.width;
    codec.height = size.height;
    codec.max_framerate = frame_rate;
    codec.min_bitrate = vv::GetMinBitrate(size.width, size.height, frame_rate);
    codec.max_bitrate = vv::GetMaxBitrate(size.width, size.height, frame_rate);
    // The percentage picks a point between the two limits: with a minimum of 200, a maximum of
    // 1000 and 50 percent, the start is 200 + 800 * 50 / 100 = 600.
    codec.start_bitrate =
        codec.min_bitrate +
        (codec.max_bitrate - codec.min_bitrate) * param_.bitrate_percent / 100;
    // The scale is a relative change: 0.5 turns 200, 600 and 1000 into 300, 900 and 1500. Values
    // of -1 or less would leave no positive rate and are ignored; 0 changes nothing.
    if (tuning_.bitrate_scale > -1.0 && tuning_.bitrate_scale != 0.0) {
      codec.min_bitrate +=
          static_cast<int32_t>(codec.min_bitrate * tuning_.bitrate_scale);
      codec.max_bitrate +=
          static_cast<int32_t>(codec.max_bitrate * tuning_.bitrate_scale);
      codec.start_bitrate +=
          static_cast<int32_t>(codec.start_bitrate * tuning_.bitrate_scale);
    }
    codec.option = tuning_.encoder_option;
    std::unique_ptr<vv::VideoSendStreamInterface> stream =
        engine_->CreateSendStreamForCapturer(capturer_.get(), transport_, 1,
                                             codec);
    if (!stream) {
      LOG(ERROR) << "video_local: no send stream for layer " << i;
      continue;
    }
    stream->SetEncoderMode(tuning_.encoder_mode);
    stream->Start();
    layers_[i] =
        std::make_unique<VideoSendLayer>(i, std::move(stream), codec, clock_);
  }
}

// The tuning is kept even while closed, for the next Open. While open, every slot is emptied
// before MakeLayers, because a layer still present would be skipped and keep its old settings.
void LocalVideo::RebuildLayers(const LocalVideoTuning& tuning) {
  tuning_ = tuning;
  if (!capturer_)
    return;
  for (auto& layer : layers_)
    layer.reset();
  MakeLayers();
}

void LocalVideo::ApplyEncoderOption(int32_t option) {
  tuning_.encoder_option = option;
  for (auto& layer : layers_) {
    if (!layer)
      continue;
    vv::VideoCodec codec = layer->codec();
    codec.option = option;
    layer->stream()->SetEncoderConfig(codec);
  }
}

void LocalVideo::ApplyParam(const LocalVideoParam& param) {
  // Copied before param_ is overwritten, to tell which half changed. A new encode size leaves the
  // camera running, and a new capture format alone leaves the layers in place.
  const LocalVideoParam before = param_;
  param_ = param;
  if (!capturer_)
    return;
  if (before.capture_width != param.capture_width ||
      before.capture_height != param.capture_height ||
      before.capture_frame_rate != param.capture_frame_rate) {
    capturer_->Stop();
    capturer_->Start(
        vv::VideoFormat{param.capture_width, param.capture_height,
                        param.capture_frame_rate, param.capture_mode},
        1, 5000);
  }
  if (before.encode_width != param.encode_width ||
      before.encode_height != param.encode_height ||
      before.encode_frame_rate != param.encode_frame_rate ||
      before.bitrate_percent != param.bitrate_percent) {
    RebuildLayers(tuning_);
  }
}

// Also works when nothing is open or Open failed halfway, since empty slots and a null capturer
// are passed over.
void LocalVideo::Close() {
  for (auto& layer : layers_)
    layer.reset();
  if (capturer_)
    capturer_->Stop();
  capturer_.reset();
}

bool LocalVideo::StartSend(const ConfVideoShower& shower,
                           std::string_view salt) {
  if (shower.stream_id() == kNoStream)
    return false;
  // The same record again reports false, so the caller does not start a second registration for
  // it. A new stream id or account goes on and replaces the record.
  if (sent_ && shower.stream_id() == shower_.stream_id() &&
      shower.account() == shower_.account()) {
    return false;
  }
  // The key comes first: if it cannot be made, the stored record and the sent state stay as they
  // were.
  if (!cipher_.Init(shower.account(), shower.stream_id(), salt)) {
    const std::string why = StreamCipherSetupError();
    LOG(ERROR) << "video_local: shower " << shower.stream_id() << " of device "
               << device_.identity.value << " not sent: "
               << (why.empty() ? std::string("its stream key cannot be made")
                               : why);
    return false;
  }
  shower_ = shower;
  shower_.set_device(device_.identity.value);
  sent_ = true;
  // The data server has not confirmed this record yet, so an earlier registration or pending
  // request no longer counts.
  registered_ = false;
  register_pending_ = false;
  if (capturer_)
    AddMissingLayers();
  return true;
}

void LocalVideo::StopSend() {
  sent_ = false;
  registered_ = false;
  register_pending_ = false;
  for (auto& layer : layers_) {
    if (layer)
      layer->Flush();
  }
  // Layer 0 stays, because data callbacks and recordings take their frames from it even when
  // nothing is sent.
  for (int32_t i = 1; i < kVideoLayerCount; ++i)
    layers_[i].reset();
}

void LocalVideo::ClearRegistered() {
  // Without a registration there is nothing to lose, and a flush would disturb the layer that may
  // be feeding local consumers.
  if (!registered_ && !register_pending_)
    return;
  registered_ = false;
  register_pending_ = false;
  for (auto& layer : layers_) {
    if (layer)
      layer->Flush();
  }
}

bool LocalVideo::Encrypt(const MediaStream& frame, std::string* out) {
  if (!frame.payload)
    return false;
  return cipher_.Encrypt(
      std::string_view(reinterpret_cast<const char*>(frame.payload->front()),
                       frame.payload->size()),
      out);
}

StreamState LocalVideo::StateOf(const MediaStream& frame,
                                uint32_t conference_id) const {
  StreamState state;
  state.set_conference_id(conference_id);
  state.set_stream_id(shower_.stream_id());
  FrameFlags flags;
  flags.sequence = frame.sequence;
  flags.frame_tag = frame.frame_tag;
  flags.layer = frame.layer;
  flags.key_frame = frame.key_frame;
  state.set_flags(PackFrameFlags(flags));
  // Milliseconds of the tick clock cut to 32 bits, so the value wraps after about 49.7 days; it is
  // no wall-clock time.
  state.set_send_time(static_cast<uint32_t>(
      (clock_->NowTicks() - base::TimeTicks()).InMilliseconds()));
  return state;
}

base::TimeDelta LocalVideo::KeyFrameInterval(
    uint32_t room_max_frame_rate) const {
  const int32_t limit = room_max_frame_rate >= 1 && room_max_frame_rate <= 30
                            ? static_cast<int32_t>(room_max_frame_rate)
                            : 30;
  const int32_t encode_rate =
      param_.encode_frame_rate > 0 ? param_.encode_frame_rate : 30;
  // Both operands are at least 1, so the division below has no zero divisor. Encoding at 25 with a
  // room limit of 15 gives 66666 microseconds; with a room limit of 0 the cap is 30, the rate
  // stays 25 and the interval is 40000.
  const int32_t rate = std::min(encode_rate, limit);
  return base::TimeDelta::FromMicroseconds(
      static_cast<int64_t>(1000.0 / rate * 1000.0));
}

void LocalVideo::KeyFrameTick(bool recorded, uint32_t room_max_frame_rate) {
  const base::TimeDelta interval = KeyFrameInterval(room_max_frame_rate);
  if (sent_ && registered_ && !paused_) {
    for (auto& layer : layers_) {
      if (layer && layer->key_frame_wanted())
        layer->RequestKeyFrameIfDue(interval);
    }
    // A video being sent does not fall through to the consumer rule below, even when it is
    // recorded: its layers ask only while they want a key frame.
    return;
  }
  if ((recorded || HasDataCallback()) && layers_[0])
    layers_[0]->RequestKeyFrameIfDue(interval);
}

VideoSendLayer* LocalVideo::LayerOfStream(int stream_id) {
  for (auto& layer : layers_) {
    if (layer && layer->stream_id() == stream_id)
      return layer.get();
  }
  return nullptr;
}

int32_t LocalVideo::layer_mask() const {
  // Layers 0 and 2 without layer 1 give 1 + 4 = 5.
  int32_t mask = 0;
  for (int32_t i = 0; i < kVideoLayerCount; ++i) {
    if (layers_[i])
      mask |= 1 << i;
  }
  return mask;
}

}  // namespace conf
