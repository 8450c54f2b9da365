#include "meeting/conference/client/video/video_playback.h"

#include <memory>

#include "meeting/conference/client/common/engine_packet.h"
#include "meeting/conference/client/video/video_module_impl.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/media_data/frame_bundler.h"

namespace conf {

namespace {

// The playback engine's session kind of video.
constexpr int32_t kVideoSessionKind = 2;

// Tags that carry no pictures: 0, and 31, the five bits a received frame
// keeps of a sender's "no frame kind" (-1).
bool IsSkippedFrameTag(uint16_t tag) {
  return tag == 0 || tag == 31;
}

}  // namespace

VideoPlayback::VideoPlayback(VideoModuleImpl* module)
    : sessions_(
          [module](vv::VideoStreamInputDevice* device) {
            // A device the module refuses is of no use to anybody.
            return module->AddExternalVideoDevice(device) == 0;
          },
          [module](vv::VideoStreamInputDevice* device) {
            module->RemoveExternalVideoDevice(device);
          }) {}

VideoPlayback::~VideoPlayback() = default;

bool VideoPlayback::SetPlayController(play::IPlayController* controller) {
  sessions_.SetController(controller);
  return true;
}

void VideoPlayback::ResetPlayController() {
  sessions_.ResetController();
}

int VideoPlayback::OnSessionBegin(uint32_t session_id,
                                  int32_t /*kind*/,
                                  int32_t sub_flag,
                                  const std::string& first_name,
                                  const std::string& /*second_name*/) {
  return sessions_.Begin(session_id, kVideoSessionKind, first_name, [sub_flag] {
    std::unique_ptr<vv::VideoStreamInputDevice> device =
        vv::CreateVideoStreamInputDevice(true, nullptr);
    device->type = sub_flag;
    return device;
  });
}

void VideoPlayback::OnSessionEnd(uint32_t session_id,
                                 int32_t /*kind*/,
                                 int32_t /*sub_flag*/) {
  sessions_.End(session_id);
}

void VideoPlayback::Reset() {
  sessions_.Reset();
}

void VideoPlayback::OnSessionData(uint32_t session_id,
                                  int32_t /*kind*/,
                                  int32_t /*sub_flag*/,
                                  const uint8_t* data,
                                  uint32_t length,
                                  uint8_t key) {
  sessions_.Feed(static_cast<int32_t>(session_id), kVideoSessionKind,
                 [data, length, key](vv::VideoStreamInputDevice* device) {
                   if (!data || length < 4)
                     return;
                   uint16_t sequence = 0;
                   uint16_t frame_tag = 0;
                   ReadRecordWord(data, length, &sequence, &frame_tag);
                   if (IsSkippedFrameTag(frame_tag))
                     return;
                   const uint8_t* payload = nullptr;
                   size_t payload_length = 0;
                   ReadRecordPayload(data, length, &payload, &payload_length);
                   const base::circular_deque<MediaPacket> packets =
                       SplitFrameBundle(payload_length, frame_tag, sequence,
                                        key ? 1 : 0, payload);
                   for (const MediaPacket& packet : packets)
                     device->InputPacket(ToEnginePacket(packet));
                 });
}

void VideoPlayback::Subscribe(uint32_t /*session_id*/,
                              VideoRenderSubscription** subscription) {
  if (subscription)
    *subscription = nullptr;
}

void VideoPlayback::SetPlayFilter(const std::vector<std::string>& accounts) {
  sessions_.SetFilter(accounts);
}

}  // namespace conf
