#include "meeting/conference/play/conf_play_shared.h"

#include <atomic>

#include "base/logging.h"
#include "core/vv/video/video_engine.h"
#include "core/vv/voice/voice_engine.h"
#include "core/vv/vv_engine.h"
#include "meeting/conference/play/download/conf_play_local_download_center.h"
#include "meeting/conference/play/download/conf_play_remote_download_center.h"
#include "meeting/conference/play/invalid_track_manager.h"

namespace play {
namespace {

std::atomic<PlayShared*> g_instance{nullptr};

template <typename Manager>
bool Bind(std::unique_ptr<Manager> made,
          std::unique_ptr<Manager>* slot,
          IPlayController* controller) {
  *slot = std::move(made);
  return *slot && (*slot)->SetPlayController(controller);
}

}  // namespace

PlayShared::PlayShared()
    : local_download_center_(std::make_unique<LocalDownloadCenter>()),
      remote_download_center_(std::make_unique<RemoteDownloadCenter>()) {
  PlayShared* expected = nullptr;
  const bool registered = g_instance.compare_exchange_strong(expected, this);
  CHECK(registered) << "a second play state in one process";
}

PlayShared::~PlayShared() {
  DestroyTrackManagers();
  g_instance.store(nullptr);
}

// static
PlayShared* PlayShared::GetInstance() {
  return g_instance.load();
}

bool PlayShared::CreateTrackManagers(ITrackManagerFactory& factory,
                                     IPlayController* controller) {
  // Objects of no known kind are drained through the same controller.
  internal::InvaildTrackManager::Get()->SetPlayController(controller);
  std::unique_ptr<IBusinessTrackManager> business;
  factory.CreateBusinessTrackManager(&business);
  if (!Bind(std::move(business), &business_, controller))
    return false;
  std::unique_ptr<IDesktopSharedTrackManager> desktop_shared;
  factory.CreateDesktopSharedTrackManager(&desktop_shared);
  if (!Bind(std::move(desktop_shared), &desktop_shared_, controller))
    return false;
  std::unique_ptr<IWhiteboardTrackManager> whiteboard;
  factory.CreateWhiteboardTrackManager(&whiteboard);
  if (!Bind(std::move(whiteboard), &whiteboard_, controller))
    return false;
  std::unique_ptr<IVideoTrackManager> video;
  factory.CreateVideoTrackManager(&video);
  if (!Bind(std::move(video), &video_, controller))
    return false;
  std::unique_ptr<IVoiceTrackManager> voice;
  factory.CreateVoiceTrackManager(&voice);
  return Bind(std::move(voice), &voice_, controller);
}

std::unique_ptr<vv::VideoEngineInterface> PlayShared::CreateVideoEngine()
    const {
  if (video_engine_maker_)
    return video_engine_maker_();
  if (!media_engine_)
    return nullptr;
  return std::make_unique<vv::VideoEngine>(media_engine_->GetJRtcEngine());
}

std::unique_ptr<vv::VoiceEngineInterface> PlayShared::CreateVoiceEngine()
    const {
  if (!media_engine_)
    return nullptr;
  return vv::CreateVoiceEngine(media_engine_->GetJRtcEngine());
}

void PlayShared::DestroyTrackManagers() {
  voice_.reset();
  video_.reset();
  whiteboard_.reset();
  desktop_shared_.reset();
  business_.reset();
}

}  // namespace play
