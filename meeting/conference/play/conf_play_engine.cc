#include "meeting/conference/play/conf_play_engine.h"

#include <utility>

#include "base/lock.h"
#include "base/logging.h"
#include "meeting/conference/play/conf_play_download_manager.h"
#include "meeting/conference/play/conf_play_shared.h"

namespace play {
namespace {

PlayShared* Shared() {
  return PlayShared::GetInstance();
}

bool Ready() {
  return Shared()->initialised();
}

PlayCenterManagerInterface* Center() {
  return Shared()->play_center_manager();
}

// Ready, with the play centre manager.
bool CenterReady() {
  return Ready() && Center();
}

base::Lock& ImageLock() {
  static base::Lock lock;
  return lock;
}

std::string& StartImage() {
  static std::string path;
  return path;
}

std::string& TimeoutImage() {
  static std::string path;
  return path;
}

}  // namespace

std::unique_ptr<PlayEngineHandle> CreatePlayEngine() {
  auto* engine = new PlayEngine();
  auto handle = std::make_unique<PlayEngineHandle>();
  handle->engine = engine;
  handle->base = engine;
  handle->center = engine;
  handle->repair = engine;
  handle->business = engine;
  handle->whiteboard = engine;
  handle->desktop = engine;
  handle->video = engine;
  handle->voice = engine;
  for (int i = 0; i < 8; ++i)
    engine->AddEngineReference();
  return handle;
}

void DestroyPlayEngine(std::unique_ptr<PlayEngineHandle> handle) {
  if (!handle)
    return;
  handle->voice->Release();
  handle->video->Release();
  handle->desktop->Release();
  handle->whiteboard->Release();
  handle->business->Release();
  handle->repair->Release();
  handle->center->Release();
  handle->base->Release();
  static_cast<PlayEngine*>(handle->engine)->ReleaseEngine();
}

IPlayDownload* GetPlayDownload(PlayEngineHandle* handle) {
  if (!handle || !handle->engine)
    return nullptr;
  auto* engine = static_cast<PlayEngine*>(handle->engine);
  engine->AddEngineReference();
  return engine;
}

void SetVideoStartImage(const std::string& path) {
  base::AutoLock lock(ImageLock());
  StartImage() = path;
}

void SetVideoTimeoutImage(const std::string& path) {
  base::AutoLock lock(ImageLock());
  TimeoutImage() = path;
}

std::string GetVideoStartImage() {
  base::AutoLock lock(ImageLock());
  return StartImage();
}

std::string GetVideoTimeoutImage() {
  base::AutoLock lock(ImageLock());
  return TimeoutImage();
}

PlayEngine::PlayEngine() = default;

PlayEngine::~PlayEngine() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

int PlayEngine::ReleaseEngine() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int left = --count_;
  if (left == 0) {
    internal::PlayBase::Uninit();
    delete this;
  }
  return left;
}

void PlayEngine::AddEngineReference() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ++count_;
}

namespace internal {

// PlayBase.

int PlayBase::Release() {
  return ReleaseEngine();
}

bool PlayBase::Init(std::unique_ptr<ITrackManagerFactory> factory) {
  return Shared()->Init(std::move(factory));
}

void PlayBase::Uninit() {
  Shared()->Uninit();
}

void PlayBase::SetProxy(const PlayProxyOptions& options) {
  Shared()->SetProxy(options);
}

void PlayBase::SetOption(uint8_t flag, int32_t value) {
  Shared()->SetOption(flag, value);
}

// PlayDownload.

int PlayDownload::Release() {
  return ReleaseEngine();
}

int PlayDownload::AddObserver(IPlayDownload::Observer* observer) {
  return Shared()->download_manager()->AddObserver(observer);
}

int PlayDownload::RemoveObserver(IPlayDownload::Observer* observer) {
  return Shared()->download_manager()->RemoveObserver(observer);
}

namespace {

// The download manager when the shared state is initialised and its
// network engine runs; null otherwise.
PlayDownloadManager* RunningDownloads() {
  PlayShared* shared = Shared();
  if (!shared->initialised() || !shared->InitNetwork())
    return nullptr;
  return shared->download_manager();
}

}  // namespace

int PlayDownload::CreateChannel(int* id) {
  PlayDownloadManager* manager = RunningDownloads();
  return manager ? manager->CreateChannel(id) : -1;
}

int PlayDownload::DeleteChannel(int id) {
  PlayDownloadManager* manager = RunningDownloads();
  return manager ? manager->DeleteChannel(id) : -1;
}

int PlayDownload::StartDownload(int id,
                                const std::string& name,
                                const base::FilePath& local_path) {
  PlayDownloadManager* manager = RunningDownloads();
  return manager ? manager->StartDownload(id, name, local_path) : -1;
}

int PlayDownload::StopDownload(int id) {
  PlayDownloadManager* manager = RunningDownloads();
  return manager ? manager->StopDownload(id) : -1;
}

// PlayCenter.

int PlayCenter::Release() {
  return ReleaseEngine();
}

int PlayCenter::AddObserver(IPlayCenter::Observer* observer) {
  return Center() ? Center()->AddObserver(observer) : 0;
}

int PlayCenter::RemoveObserver(IPlayCenter::Observer* observer) {
  return Center() ? Center()->RemoveObserver(observer) : 0;
}

int PlayCenter::Open(const base::FilePath& path, bool require_tables) {
  return CenterReady() ? Center()->Open(path, require_tables) : -1;
}

int PlayCenter::OpenDownload(const std::string& source) {
  if (!CenterReady() || !Shared()->InitNetwork())
    return -1;
  return Center()->OpenDownload(source);
}

int PlayCenter::Close() {
  return CenterReady() ? Center()->Close() : -1;
}

int PlayCenter::Play(float speed) {
  return CenterReady() ? Center()->Play(speed) : -1;
}

int PlayCenter::ChangePlaySpeed(float speed) {
  return CenterReady() ? Center()->ChangePlaySpeed(speed) : -1;
}

int PlayCenter::Pause() {
  return CenterReady() ? Center()->Pause() : -1;
}

int PlayCenter::Continue() {
  return CenterReady() ? Center()->Continue() : -1;
}

int PlayCenter::Stop() {
  return CenterReady() ? Center()->Stop() : -1;
}

int PlayCenter::Skip(int64_t position) {
  return CenterReady() ? Center()->Skip(position) : -1;
}

int PlayCenter::GetDuration(int64_t* seconds) {
  return CenterReady() ? Center()->GetDuration(seconds) : -1;
}

int PlayCenter::GetPosition(int64_t* seconds) {
  return CenterReady() ? Center()->GetPosition(seconds) : -1;
}

int PlayCenter::IsPlaying(bool* playing) {
  return CenterReady() ? Center()->IsPlaying(playing) : -1;
}

int PlayCenter::IsStopped(bool* stopped) {
  return CenterReady() ? Center()->IsStopped(stopped) : -1;
}

int PlayCenter::IsPaused(bool* paused) {
  return CenterReady() ? Center()->IsPaused(paused) : -1;
}

std::vector<PlaySessionInfo> PlayCenter::GetSessions(int kind) {
  if (!CenterReady())
    return {};
  return Center()->GetSessions(kind);
}

// RepairCenter.

int RepairCenter::Release() {
  return ReleaseEngine();
}

int RepairCenter::AddObserver(IRepairCenter::Observer* observer) {
  RepairCenterManagerInterface* repair = Shared()->repair_center_manager();
  return repair ? repair->AddObserver(observer) : 0;
}

int RepairCenter::RemoveObserver(IRepairCenter::Observer* observer) {
  RepairCenterManagerInterface* repair = Shared()->repair_center_manager();
  return repair ? repair->RemoveObserver(observer) : 0;
}

int RepairCenter::StartRepair(const base::FilePath& path) {
  RepairCenterManagerInterface* repair = Shared()->repair_center_manager();
  return repair ? repair->StartRepair(path) : -2402;
}

int RepairCenter::StopRepair() {
  RepairCenterManagerInterface* repair = Shared()->repair_center_manager();
  return repair ? repair->StopRepair() : 0;
}

// The track faces: observers go to the manager of the kind without the
// initialised test; the kind faces as their tables say.

namespace {

template <typename Manager>
int AddTo(Manager* manager, ITrackObserver* observer) {
  return manager ? manager->AddTrack(observer) : -1;
}

template <typename Manager>
int RemoveFrom(Manager* manager, ITrackObserver* observer) {
  return manager ? manager->RemoveTrack(observer) : -1;
}

IVideoTrackManager* Video() {
  return Shared()->video_track_manager();
}
IVoiceTrackManager* Voice() {
  return Shared()->voice_track_manager();
}

}  // namespace

int PlayVideoTrack::AddTrack(ITrackObserver* observer) {
  return AddTo(Video(), observer);
}
int PlayVideoTrack::RemoveTrack(ITrackObserver* observer) {
  return RemoveFrom(Video(), observer);
}
int PlayVideoTrack::Release() {
  return ReleaseEngine();
}
void PlayVideoTrack::Subscribe(uint32_t session_id,
                               conf::VideoRenderSubscription** subscription) {
  *subscription = nullptr;
  if (Ready() && Video())
    Video()->Subscribe(session_id, subscription);
}
void PlayVideoTrack::SetPlayFilter(const std::vector<std::string>& names) {
  if (Ready() && Video())
    Video()->SetPlayFilter(names);
}

int PlayVoiceTrack::AddTrack(ITrackObserver* observer) {
  return AddTo(Voice(), observer);
}
int PlayVoiceTrack::RemoveTrack(ITrackObserver* observer) {
  return RemoveFrom(Voice(), observer);
}
int PlayVoiceTrack::Release() {
  return ReleaseEngine();
}
int PlayVoiceTrack::StartAudioMonitor(vv::AudioMonitorInterface::Client* client,
                                      const base::TimeDelta& interval) {
  return Voice() ? Voice()->StartAudioMonitor(client, interval) : -1;
}
int PlayVoiceTrack::StopAudioMonitor() {
  return Voice() ? Voice()->StopAudioMonitor() : -1;
}
int PlayVoiceTrack::SetVolume(double volume) {
  return Ready() && Voice() ? Voice()->SetVolume(volume) : -1;
}
int PlayVoiceTrack::GetVolume(double* volume) {
  return Ready() && Voice() ? Voice()->GetVolume(volume) : -1;
}
int PlayVoiceTrack::SetSessionFlag(uint32_t session_id, bool mute) {
  return Ready() && Voice() ? Voice()->SetSessionFlag(session_id, mute) : -1;
}
int PlayVoiceTrack::SetNamedSessionFlag(const std::string& first_name,
                                        bool mute) {
  return Ready() && Voice() ? Voice()->SetNamedSessionFlag(first_name, mute)
                            : -1;
}
int PlayVoiceTrack::SetAllSessionsFlag(bool mute) {
  return Ready() && Voice() ? Voice()->SetAllSessionsFlag(mute) : -1;
}
int PlayVoiceTrack::GetSessionFlag(uint32_t session_id, bool* mute) {
  return Ready() && Voice() ? Voice()->GetSessionFlag(session_id, mute) : -1;
}
int PlayVoiceTrack::GetNamedSessionFlag(const std::string& first_name,
                                        bool* mute) {
  return Ready() && Voice() ? Voice()->GetNamedSessionFlag(first_name, mute)
                            : -1;
}
int PlayVoiceTrack::GetAllSessionsFlag(bool* mute) {
  return Ready() && Voice() ? Voice()->GetAllSessionsFlag(mute) : -1;
}
void PlayVoiceTrack::SetPlayFilter(const std::vector<std::string>& names) {
  if (Ready() && Voice())
    Voice()->SetPlayFilter(names);
}

int PlayWhiteboardTrack::AddTrack(ITrackObserver* observer) {
  return AddTo(Shared()->whiteboard_track_manager(), observer);
}
int PlayWhiteboardTrack::RemoveTrack(ITrackObserver* observer) {
  return RemoveFrom(Shared()->whiteboard_track_manager(), observer);
}
int PlayWhiteboardTrack::Release() {
  return ReleaseEngine();
}
wb::IWBClientEngine* PlayWhiteboardTrack::GetWhiteboard() {
  return nullptr;
}

int PlayDesktopSharedTrack::AddTrack(ITrackObserver* observer) {
  return AddTo(Shared()->desktop_shared_track_manager(), observer);
}
int PlayDesktopSharedTrack::RemoveTrack(ITrackObserver* observer) {
  return RemoveFrom(Shared()->desktop_shared_track_manager(), observer);
}
int PlayDesktopSharedTrack::Release() {
  return ReleaseEngine();
}
bool PlayDesktopSharedTrack::Attach(int32_t value,
                                    ss::DecoderObserver* viewer) {
  IDesktopSharedTrackManager* manager =
      Shared()->desktop_shared_track_manager();
  return manager && manager->Attach(value, viewer);
}
void PlayDesktopSharedTrack::Detach(int32_t value) {
  IDesktopSharedTrackManager* manager =
      Shared()->desktop_shared_track_manager();
  if (manager)
    manager->Detach(value);
}

int PlayBusinessTrack::AddTrack(ITrackObserver* observer) {
  return AddTo(Shared()->business_track_manager(), observer);
}
int PlayBusinessTrack::RemoveTrack(ITrackObserver* observer) {
  return RemoveFrom(Shared()->business_track_manager(), observer);
}
int PlayBusinessTrack::Release() {
  return ReleaseEngine();
}
int PlayBusinessTrack::AddBusinessObserver(IBusinessObserver* observer) {
  IBusinessTrackManager* manager = Shared()->business_track_manager();
  return manager ? manager->AddBusinessObserver(observer) : -1;
}
int PlayBusinessTrack::RemoveBusinessObserver(IBusinessObserver* observer) {
  IBusinessTrackManager* manager = Shared()->business_track_manager();
  return manager ? manager->RemoveBusinessObserver(observer) : -1;
}

}  // namespace internal
}  // namespace play
