// play::PlayEngine: one object behind every face of the playback engine.
// Each face is a thin forwarder to the process's shared play state; the
// engine holds only the reference count its faces share. A caller takes a
// handle of nine faces (nine references) with CreatePlayEngine and gives
// it back with DestroyPlayEngine; the last reference uninitialises the
// shared play state and deletes the engine.
//
// Thread: a handle is made, used and destroyed on one thread (the UI thread
// for the playback module); the count is a plain integer, checked to it.
#ifndef MEETING_CONFERENCE_PLAY_CONF_PLAY_ENGINE_H_
#define MEETING_CONFERENCE_PLAY_CONF_PLAY_ENGINE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "meeting/conference/play/play_engine_interfaces.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace play {

// The nine faces of one engine, each holding a reference.
struct PlayEngineHandle {
  IPlayEngine* engine = nullptr;
  IPlayBase* base = nullptr;
  IPlayCenter* center = nullptr;
  IRepairCenter* repair = nullptr;
  IPlayBusinessTrack* business = nullptr;
  IPlayWhiteboardTrack* whiteboard = nullptr;
  IPlayDesktopSharedTrack* desktop = nullptr;
  IPlayVideoTrack* video = nullptr;
  IPlayVoiceTrack* voice = nullptr;
};

std::unique_ptr<PlayEngineHandle> CreatePlayEngine();
// Gives back the handle's nine references (null is allowed).
void DestroyPlayEngine(std::unique_ptr<PlayEngineHandle> handle);

// The download face of an engine; not held by the handle. For the engine
// behind `handle`, with one reference of its own.
IPlayDownload* GetPlayDownload(PlayEngineHandle* handle);

// Image files the player's video manager shows on a renderer before its
// first picture (after 2 s) and when pictures stop (after 10 s).
void SetVideoStartImage(const std::string& path);
void SetVideoTimeoutImage(const std::string& path);
std::string GetVideoStartImage();
std::string GetVideoTimeoutImage();

namespace internal {

// What every face's Release reaches.
class EngineCount {
 public:
  virtual int ReleaseEngine() = 0;
  virtual void AddEngineReference() = 0;

 protected:
  ~EngineCount() = default;
};

class PlayBase : public IPlayBase, public virtual EngineCount {
 public:
  int Release() override;
  bool Init(std::unique_ptr<ITrackManagerFactory> factory) override;
  void Uninit() override;
  void SetProxy(const PlayProxyOptions& options) override;
  void SetOption(uint8_t flag, int32_t value) override;
};

class PlayDownload : public IPlayDownload, public virtual EngineCount {
 public:
  int Release() override;
  int AddObserver(IPlayDownload::Observer* observer) override;
  int RemoveObserver(IPlayDownload::Observer* observer) override;
  int CreateChannel(int* id) override;
  int DeleteChannel(int id) override;
  int StartDownload(int id,
                    const std::string& name,
                    const base::FilePath& local_path) override;
  int StopDownload(int id) override;
};

class PlayCenter : public IPlayCenter, public virtual EngineCount {
 public:
  int Release() override;
  int AddObserver(IPlayCenter::Observer* observer) override;
  int RemoveObserver(IPlayCenter::Observer* observer) override;
  int Open(const base::FilePath& path, bool require_tables) override;
  int OpenDownload(const std::string& source) override;
  int Close() override;
  int Play(float speed) override;
  int ChangePlaySpeed(float speed) override;
  int Pause() override;
  int Continue() override;
  int Stop() override;
  int Skip(int64_t position) override;
  int GetDuration(int64_t* seconds) override;
  int GetPosition(int64_t* seconds) override;
  int IsPlaying(bool* playing) override;
  int IsStopped(bool* stopped) override;
  int IsPaused(bool* paused) override;
  std::vector<PlaySessionInfo> GetSessions(int kind) override;
};

class RepairCenter : public IRepairCenter, public virtual EngineCount {
 public:
  int Release() override;
  int AddObserver(IRepairCenter::Observer* observer) override;
  int RemoveObserver(IRepairCenter::Observer* observer) override;
  int StartRepair(const base::FilePath& path) override;
  int StopRepair() override;
};

class PlayVideoTrack : public IPlayVideoTrack, public virtual EngineCount {
 public:
  int AddTrack(ITrackObserver* observer) override;
  int RemoveTrack(ITrackObserver* observer) override;
  int Release() override;
  void Subscribe(uint32_t session_id,
                 conf::VideoRenderSubscription** subscription) override;
  void SetPlayFilter(const std::vector<std::string>& names) override;
};

class PlayVoiceTrack : public IPlayVoiceTrack, public virtual EngineCount {
 public:
  int AddTrack(ITrackObserver* observer) override;
  int RemoveTrack(ITrackObserver* observer) override;
  int Release() override;
  int StartAudioMonitor(vv::AudioMonitorInterface::Client* client,
                        const base::TimeDelta& interval) override;
  int StopAudioMonitor() override;
  int SetVolume(double volume) override;
  int GetVolume(double* volume) override;
  int SetSessionFlag(uint32_t session_id, bool mute) override;
  int SetNamedSessionFlag(const std::string& first_name, bool mute) override;
  int SetAllSessionsFlag(bool mute) override;
  int GetSessionFlag(uint32_t session_id, bool* mute) override;
  int GetNamedSessionFlag(const std::string& first_name, bool* mute) override;
  int GetAllSessionsFlag(bool* mute) override;
  void SetPlayFilter(const std::vector<std::string>& names) override;
};

class PlayWhiteboardTrack : public IPlayWhiteboardTrack,
                            public virtual EngineCount {
 public:
  int AddTrack(ITrackObserver* observer) override;
  int RemoveTrack(ITrackObserver* observer) override;
  int Release() override;
  // Nothing calls it; the whiteboard manager's own engine is not exposed.
  wb::IWBClientEngine* GetWhiteboard() override;
};

class PlayDesktopSharedTrack : public IPlayDesktopSharedTrack,
                               public virtual EngineCount {
 public:
  int AddTrack(ITrackObserver* observer) override;
  int RemoveTrack(ITrackObserver* observer) override;
  int Release() override;
  bool Attach(int32_t value, ss::DecoderObserver* viewer) override;
  void Detach(int32_t value) override;
};

class PlayBusinessTrack : public IPlayBusinessTrack,
                          public virtual EngineCount {
 public:
  int AddTrack(ITrackObserver* observer) override;
  int RemoveTrack(ITrackObserver* observer) override;
  int Release() override;
  int AddBusinessObserver(IBusinessObserver* observer) override;
  int RemoveBusinessObserver(IBusinessObserver* observer) override;
};

}  // namespace internal

class PlayEngine : public internal::PlayBase,
                   public internal::PlayDownload,
                   public internal::PlayCenter,
                   public internal::RepairCenter,
                   public internal::PlayVideoTrack,
                   public internal::PlayVoiceTrack,
                   public internal::PlayWhiteboardTrack,
                   public internal::PlayDesktopSharedTrack,
                   public internal::PlayBusinessTrack,
                   public IPlayEngine {
 public:
  PlayEngine();
  PlayEngine(const PlayEngine&) = delete;
  PlayEngine& operator=(const PlayEngine&) = delete;
  ~PlayEngine() override;

  int ReleaseEngine() override;
  void AddEngineReference() override;
  int reference_count() const { return count_; }

 private:
  int32_t count_ = 1;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_CONF_PLAY_ENGINE_H_
