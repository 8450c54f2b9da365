#include "meeting/conference/client/screenshare/screen_shared_playback.h"

#include <utility>

#include "base/logging.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/screenshare/core/desktop_frame.h"

namespace conf {

namespace {

constexpr uint32_t kRecordedFrame = 0;
constexpr uint32_t kNoKind = 0xFFFFFFFF;

}  // namespace

ScreenSharedPlayback::ScreenSharedPlayback(
    LocalShare local_share,
    ScreenSharePlaybackHost* host,
    std::unique_ptr<ss::DecodeInterface> decoder)
    : local_share_(std::move(local_share)),
      host_(host),
      decoder_(std::move(decoder)) {}

ScreenSharedPlayback::~ScreenSharedPlayback() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (capturer_) {
    decoder_->RemoveObserver(capturer_.get());
    host_->ReturnCaptureDevice();
    capturer_.reset();
  }
  decoder_->ClearObservers();
}

bool ScreenSharedPlayback::SetPlayController(
    play::IPlayController* controller) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ITrackManager::SetPlayController(controller);
}

void ScreenSharedPlayback::ResetPlayController() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ITrackManager::ResetPlayController();
}

int ScreenSharedPlayback::OnSessionBegin(uint32_t session_id,
                                         int32_t kind,
                                         int32_t /*sub_flag*/,
                                         const std::string& /*first_name*/,
                                         const std::string& /*second_name*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (capturer_)
    return 0;
  capturer_ = ss::CreatePlaybackDesktopCapturer(host_->CurrentCaptureDevice());
  host_->LendCaptureDevice(capturer_.get());
  decoder_->AddObserver(capturer_.get());
  if (local_share_.start)
    local_share_.start.Run();
  NeedMoreData(session_id, kind);
  return 0;
}

void ScreenSharedPlayback::EndPlaying() {
  decoder_->RemoveObserver(capturer_.get());
  host_->ReturnCaptureDevice();
  capturer_.reset();
}

void ScreenSharedPlayback::OnSessionEnd(uint32_t /*session_id*/,
                                        int32_t /*kind*/,
                                        int32_t /*sub_flag*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!capturer_)
    return;
  if (local_share_.stop)
    local_share_.stop.Run();
  EndPlaying();
}

void ScreenSharedPlayback::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!capturer_)
    return;
  EndPlaying();
  if (local_share_.stop)
    local_share_.stop.Run();
}

void ScreenSharedPlayback::OnSessionData(uint32_t session_id,
                                         int32_t /*kind*/,
                                         int32_t /*sub_flag*/,
                                         const uint8_t* data,
                                         uint32_t length,
                                         uint8_t key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NeedMoreData(session_id, play::kKindDesktopShare);
  if (!data || length < 4)
    return;
  const uint32_t kind = (uint32_t{data[0]} << 24) | (uint32_t{data[1]} << 16) |
                        (uint32_t{data[2]} << 8) | uint32_t{data[3]};
  if (kind == kNoKind)
    return;
  const uint8_t* payload = data + 4;
  const size_t payload_length = length - 4;
  if (kind != kRecordedFrame) {
    decoder_->DecodeVideo(payload, static_cast<int>(payload_length), key != 0);
    return;
  }
  std::unique_ptr<ss::DesktopFrame> frame;
  try {
    // The checks of frames from the wire.
    frame = ss::ParseDesktopFrame(payload, payload_length);
  } catch (base::ByteStream::Exception* e) {
    const base::TimeTicks now = base::TimeTicks::Now();
    if (last_warning_.is_null() ||
        now - last_warning_ >= base::TimeDelta::FromSeconds(1)) {
      last_warning_ = now;
      LOG(WARNING) << "screen-share playback: a recorded frame is dropped: "
                   << e->ToString();
    }
    delete e;
    return;
  }
  if (frame)
    decoder_->Decode(std::move(frame), key != 0);
}

bool ScreenSharedPlayback::Attach(int32_t /*value*/,
                                  ss::DecoderObserver* viewer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (viewer_ || !viewer)
    return false;
  viewer_ = viewer;
  decoder_->AddObserver(viewer_);
  return true;
}

void ScreenSharedPlayback::Detach(int32_t /*value*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!viewer_)
    return;
  decoder_->RemoveObserver(viewer_);
  viewer_ = nullptr;
}

}  // namespace conf
