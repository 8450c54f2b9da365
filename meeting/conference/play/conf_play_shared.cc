#include "meeting/conference/play/conf_play_shared.h"

#include <atomic>
#include <cstring>
#include <utility>

#include "base/logging.h"
#include "core/aio/aio_engine.h"
#include "core/aio/aio_engine_handle.h"
#include "core/vv/media_engine.h"
#include "core/vv/video/video_engine.h"
#include "core/vv/voice/voice_engine.h"
#include "core/vv/vv_engine.h"
#include "meeting/conference/play/conf_play_download_manager.h"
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

PlayShared::Parts::Parts() = default;
PlayShared::Parts::Parts(Parts&&) = default;
PlayShared::Parts::~Parts() = default;

PlayShared::PlayShared() : PlayShared(Parts()) {}

PlayShared::PlayShared(Parts parts)
    : local_download_center_(std::make_unique<LocalDownloadCenter>()),
      remote_download_center_(std::make_unique<RemoteDownloadCenter>()),
      parts_(std::move(parts)),
      download_manager_(std::make_unique<PlayDownloadManager>()) {
  PlayShared* expected = nullptr;
  const bool registered = g_instance.compare_exchange_strong(expected, this);
  CHECK(registered) << "a second play state in one process";
}

PlayShared::~PlayShared() {
  Uninit();
  g_instance.store(nullptr);
  DestroyTrackManagers();
  parts_.repair_center.reset();
  download_manager_->Unbind();
  parts_.play_center.reset();
  own_media_engine_.reset();
  StopMediaEngine();
  factory_.reset();
}

IPlayDownloadCenter* PlayShared::remote_download_center_face() const {
  return remote_download_center_.get();
}

bool PlayShared::Init(std::unique_ptr<ITrackManagerFactory> factory) {
  if (initialised_)
    return true;
  factory_ = std::move(factory);
  if (!factory_) {
    StopMediaEngine();
    media_engine_starter_ = parts_.start_media_engine
                                ? parts_.start_media_engine()
                                : vv::MediaEngine::Start();
    own_media_engine_ = media_engine_starter_
                            ? media_engine_starter_->CreateVVEngine()
                            : nullptr;
  }
  local_download_center_->Start();
  if (download_manager_->centre() || !parts_.play_center)
    return false;
  download_manager_->Bind(remote_download_center_.get());
  parts_.play_center->Init();
  if (!factory_ && parts_.make_player_factory)
    factory_ = parts_.make_player_factory();
  if (!factory_ ||
      !CreateTrackManagers(*factory_, parts_.play_center->play_controller())) {
    return false;
  }
  initialised_ = true;
  return true;
}

void PlayShared::Uninit() {
  if (!initialised_)
    return;
  initialised_ = false;
  ITrackManager* managers[] = {voice_.get(), video_.get(), whiteboard_.get(),
                               desktop_shared_.get(), business_.get()};
  for (ITrackManager* manager : managers) {
    if (manager)
      manager->ResetPlayController();
  }
  parts_.play_center->Uninit();
  if (download_manager_->centre())
    download_manager_->Unbind();
  local_download_center_->Stop();
  if (network_) {
    network_->main()->DeRegisterHandler(0);
    network_->main()->Uninit();
    network_.reset();
  }
  business_.reset();
  desktop_shared_.reset();
  whiteboard_.reset();
  video_.reset();
  voice_.reset();
  factory_.reset();
  own_media_engine_.reset();
  StopMediaEngine();
}

void PlayShared::StopMediaEngine() {
  media_engine_starter_.reset();
}

bool PlayShared::InitNetwork() {
  if (network_)
    return true;
  auto network = std::make_unique<common::AioEngineHandle>();
  aio::EngineOptions options = aio::MakeDefaultEngineOptions(true);
  options.proxy = proxy_;
  options.rudp_table_size = 64;
  if (!network->IsValid() || !network->main()->Init(options)) {
    LOG(ERROR) << "!ioe_base_->Init(options)";
    return false;
  }
  network->main()->RegisterHandler(remote_download_center_.get(), 0, true, 64);
  network_ = std::move(network);
  return true;
}

void PlayShared::SetProxy(const PlayProxyOptions& options) {
  proxy_.kind = options.type;
  proxy_.port = options.port;
  proxy_.host.assign(options.address,
                     strnlen(options.address, sizeof(options.address)));
  proxy_.user.assign(options.user, strnlen(options.user, sizeof(options.user)));
  proxy_.password = options.password ? options.password : "";
  if (initialised_ && network_)
    network_->main()->SetProxyOptions(proxy_);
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
  // The engine Init started, or a caller's.
  vv::VVEngineInterface* engine = media_engine();
  if (!engine)
    return nullptr;
  return std::make_unique<vv::VideoEngine>(engine->GetJRtcEngine());
}

std::unique_ptr<vv::VoiceEngineInterface> PlayShared::CreateVoiceEngine()
    const {
  vv::VVEngineInterface* engine = media_engine();
  if (!engine)
    return nullptr;
  return vv::CreateVoiceEngine(engine->GetJRtcEngine());
}

void PlayShared::DestroyTrackManagers() {
  voice_.reset();
  video_.reset();
  whiteboard_.reset();
  desktop_shared_.reset();
  business_.reset();
}

}  // namespace play
