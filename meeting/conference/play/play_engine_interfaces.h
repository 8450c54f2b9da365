// The playback engine's faces as callers see them: starting and setting up
// playback, opening and driving a record, downloading one, and repairing a
// record without tables, with the observers the engine reports to.
#ifndef MEETING_CONFERENCE_PLAY_PLAY_ENGINE_INTERFACES_H_
#define MEETING_CONFERENCE_PLAY_PLAY_ENGINE_INTERFACES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "meeting/conference/play/play_session_info.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace play {

// Proxy settings handed to SetProxy; the strings are zero-terminated.
struct PlayProxyOptions {
  int32_t type = 0;
  int32_t port = 0;
  char address[256] = {};
  char user[64] = {};
  const char* password = nullptr;
};

// States of the play centre.
inline constexpr int32_t kPlayStateClosed = 0;
inline constexpr int32_t kPlayStateOpening = 1;
inline constexpr int32_t kPlayStateReady = 2;
inline constexpr int32_t kPlayStatePlaying = 3;
inline constexpr int32_t kPlayStatePaused = 4;

class IPlayBase {
 public:
  // Each Release gives back one reference of the engine.
  virtual int Release() = 0;
  // Null: the player's own track managers.
  virtual bool Init(std::unique_ptr<ITrackManagerFactory> factory) = 0;
  virtual void Uninit() = 0;
  virtual void SetProxy(const PlayProxyOptions& options) = 0;
  virtual void SetOption(uint8_t flag, int32_t value) = 0;
  virtual ~IPlayBase() = default;
};

// The owning face of an engine handle.
class IPlayEngine {
 public:
  virtual ~IPlayEngine() = default;
};

class IPlayDownload {
 public:
  class Observer {
   public:
    virtual void OnStartDownload(int /*id*/,
                                 int64_t /*length*/,
                                 int /*result*/) {}
    virtual void OnStopDownload(int /*id*/) {}
    virtual void OnDownloadProgress(int /*id*/, int /*size*/) {}
    virtual void OnDownloadReserved(int /*id*/) {}
    virtual void OnDownloadError(int /*id*/, int /*error*/) {}
    virtual void OnDownloadConnect(int /*id*/, int /*result*/) {}
    virtual void OnDownloadDisconnect(int /*id*/, int /*error*/) {}
    virtual ~Observer() = default;
  };

  virtual int Release() = 0;
  virtual int AddObserver(Observer* observer) = 0;
  virtual int RemoveObserver(Observer* observer) = 0;
  virtual int CreateChannel(int* id) = 0;
  virtual int DeleteChannel(int id) = 0;
  virtual int StartDownload(int id,
                            const std::string& name,
                            const base::FilePath& local_path) = 0;
  virtual int StopDownload(int id) = 0;
  virtual ~IPlayDownload() = default;
};

// What a play centre does; the engine's face adds the engine reference.
class PlayCenterOperations {
 public:
  // Results are the play centre's; times are whole seconds.
  class Observer {
   public:
    virtual void OnOpen(int /*result*/) {}
    virtual void OnPlay(int /*result*/) {}
    virtual void OnStop(int /*result*/) {}
    virtual void OnPause(int /*result*/) {}
    virtual void OnContinue(int /*result*/) {}
    virtual void OnSkip(int /*result*/) {}
    virtual void OnPlayProgress(int64_t /*duration*/, int64_t /*position*/) {}
    virtual void OnDownloadProgress(int64_t /*total*/, int64_t /*done*/) {}
    virtual void OnPlayComplete() {}
    virtual void OnDownloadConnect(int /*result*/) {}
    virtual void OnDownloadDisconnect(int /*reason*/) {}
    virtual ~Observer() = default;
  };

  virtual int AddObserver(Observer* observer) = 0;
  virtual int RemoveObserver(Observer* observer) = 0;
  virtual int Open(const base::FilePath& path, bool require_tables) = 0;
  virtual int OpenDownload(const std::string& source) = 0;
  virtual int Close() = 0;
  virtual int Play(float speed) = 0;
  virtual int ChangePlaySpeed(float speed) = 0;
  virtual int Pause() = 0;
  virtual int Continue() = 0;
  virtual int Stop() = 0;
  virtual int Skip(int64_t position) = 0;
  virtual int GetDuration(int64_t* seconds) = 0;
  virtual int GetPosition(int64_t* seconds) = 0;
  virtual int IsPlaying(bool* playing) = 0;
  virtual int IsStopped(bool* stopped) = 0;
  virtual int IsPaused(bool* paused) = 0;
  virtual std::vector<PlaySessionInfo> GetSessions(int kind) = 0;
  virtual ~PlayCenterOperations() = default;
};

class IPlayCenter : public PlayCenterOperations {
 public:
  virtual int Release() = 0;
};

// What a repair centre does; the engine's face adds the engine reference.
class RepairCenterOperations {
 public:
  class Observer {
   public:
    virtual void OnStartRepair(int /*result*/) {}
    virtual void OnRepairComplete(int /*result*/) {}
    virtual void OnRepairProgress(int64_t /*repaired*/, int64_t /*total*/) {}
    virtual ~Observer() = default;
  };

  virtual int AddObserver(Observer* observer) = 0;
  virtual int RemoveObserver(Observer* observer) = 0;
  virtual int StartRepair(const base::FilePath& path) = 0;
  virtual int StopRepair() = 0;
  virtual ~RepairCenterOperations() = default;
};

class IRepairCenter : public RepairCenterOperations {
 public:
  virtual int Release() = 0;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAY_ENGINE_INTERFACES_H_
