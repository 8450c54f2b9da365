// The contracts between the playback engine and whatever replays a record:
// the controller that meters recorded data, the track managers that turn
// each kind of session into output, their kind faces, the factory that
// makes them, and the engine's track faces.
#ifndef MEETING_CONFERENCE_PLAY_PLAY_TRACK_INTERFACES_H_
#define MEETING_CONFERENCE_PLAY_PLAY_TRACK_INTERFACES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "core/jbase/copy_on_write_buffer.h"
#include "core/vv/voice/audio_monitor.h"

namespace conf {
class QConfSyncData;
class QConfTextMessage;
class VideoRenderSubscription;
}  // namespace conf
namespace ss {
class DecoderObserver;
}  // namespace ss
namespace wb {
class IWBClientEngine;
}  // namespace wb

namespace play {

// Session kinds of a record.
inline constexpr int32_t kKindVoice = 1;
inline constexpr int32_t kKindVideo = 2;
inline constexpr int32_t kKindWhiteboard = 3;
inline constexpr int32_t kKindDesktopShare = 4;
inline constexpr int32_t kKindBusiness = 5;

// The sessions of a record open at once, and the video sessions among them
// (each a decoder and a picture on the screen): further begins are left
// out, with their objects, until sessions end. A small record of hundreds
// of thousands of begins would otherwise hold a session each.
inline constexpr size_t kMaxOpenSessions = 1024;
inline constexpr size_t kMaxOpenVideoSessions = 64;

// The one operation track managers see of the controller. Called with a
// delay of 0 by the managers; it has no virtual destructor on purpose: the
// managers never own it.
class IPlayController {
 public:
  // Arms one delivery of the session's next data object, `delay_ms` later
  // when above 0. -1 for an unknown session, else 0.
  virtual int NeedMoreData(int32_t session_id,
                           int32_t kind,
                           int64_t delay_ms) = 0;
};

// Receives the life of played sessions from a track manager. Only the video
// manager reports sizes.
class ITrackObserver {
 public:
  virtual void OnTrackBegin(uint32_t /*session_id*/,
                            int32_t /*kind*/,
                            int32_t /*sub_flag*/,
                            const std::string& /*first_name*/,
                            const std::string& /*second_name*/) {}
  virtual void OnTrackEnd(uint32_t /*session_id*/,
                          int32_t /*kind*/,
                          int32_t /*sub_flag*/) {}
  virtual void OnTrackVideoSizeChanged(uint32_t /*session_id*/,
                                       int32_t /*width*/,
                                       int32_t /*height*/) {}
  virtual ~ITrackObserver() = default;
};

// Base of every track manager. The controller calls OnSessionBegin to
// OnSessionData; a manager asks for each next data object with NeedMoreData.
class ITrackManager {
 public:
  virtual bool SetPlayController(IPlayController* controller) {
    controller_ = controller;
    return true;
  }
  virtual void ResetPlayController() { controller_ = nullptr; }
  virtual int AddTrack(ITrackObserver* /*observer*/) { return 0; }
  virtual int RemoveTrack(ITrackObserver* /*observer*/) { return 0; }
  // The controller ignores the result.
  virtual int OnSessionBegin(uint32_t session_id,
                             int32_t kind,
                             int32_t sub_flag,
                             const std::string& first_name,
                             const std::string& second_name) = 0;
  virtual void OnSessionEnd(uint32_t session_id,
                            int32_t kind,
                            int32_t sub_flag) = 0;
  // `session_id` -1: every session.
  virtual void ResetSession(int32_t session_id) = 0;
  virtual void Reset() = 0;
  // `data` is valid during the call only.
  virtual void OnSessionData(uint32_t session_id,
                             int32_t kind,
                             int32_t sub_flag,
                             const uint8_t* data,
                             uint32_t length,
                             uint8_t key) = 0;
  // The same, for an object whose bytes a counted block holds: `object`
  // shares them, so a manager may keep slices of it instead of copies (its
  // bytes never change while shared). Read as the raw form unless a manager
  // does better.
  virtual void OnSessionObject(uint32_t session_id,
                               int32_t kind,
                               int32_t sub_flag,
                               const base::CopyOnWriteBuffer& object,
                               uint8_t key) {
    OnSessionData(session_id, kind, sub_flag, object.cdata(), object.size(),
                  key);
  }
  virtual ~ITrackManager() = default;

  // Asks the attached controller for the session's next data object; does
  // nothing without one.
  void NeedMoreData(uint32_t session_id, int32_t kind) {
    if (controller_)
      controller_->NeedMoreData(static_cast<int32_t>(session_id), kind, 0);
  }

 protected:
  IPlayController* play_controller() const { return controller_; }

 private:
  IPlayController* controller_ = nullptr;
};

class IVideoTrack {
 public:
  // Null through `subscription` when the session cannot be subscribed.
  virtual void Subscribe(uint32_t session_id,
                         conf::VideoRenderSubscription** subscription) = 0;
  // Empty: every sender.
  virtual void SetPlayFilter(const std::vector<std::string>& names) = 0;
  virtual ~IVideoTrack() = default;
};

class IVoiceTrack {
 public:
  virtual int StartAudioMonitor(vv::AudioMonitorInterface::Client* client,
                                const base::TimeDelta& interval) = 0;
  virtual int StopAudioMonitor() = 0;
  // A fraction of the maximum, 0 to 1.
  virtual int SetVolume(double volume) = 0;
  virtual int GetVolume(double* volume) = 0;
  // The mute flags: of one session, of the session whose sender has that
  // first name, of every session.
  virtual int SetSessionFlag(uint32_t session_id, bool mute) = 0;
  virtual int SetNamedSessionFlag(const std::string& first_name, bool mute) = 0;
  virtual int SetAllSessionsFlag(bool mute) = 0;
  virtual int GetSessionFlag(uint32_t session_id, bool* mute) = 0;
  virtual int GetNamedSessionFlag(const std::string& first_name,
                                  bool* mute) = 0;
  virtual int GetAllSessionsFlag(bool* mute) = 0;
  // Empty: every sender.
  virtual void SetPlayFilter(const std::vector<std::string>& names) = 0;
  virtual ~IVoiceTrack() = default;
};

class IWhiteboardTrack {
 public:
  virtual wb::IWBClientEngine* GetWhiteboard() = 0;
  virtual ~IWhiteboardTrack() = default;
};

class IDesktopSharedTrack {
 public:
  // One viewer at a time: false while one is attached. `value` is unused.
  virtual bool Attach(int32_t value, ss::DecoderObserver* viewer) = 0;
  virtual void Detach(int32_t value) = 0;
  virtual ~IDesktopSharedTrack() = default;
};

// Receives the played chat and layout records.
class IBusinessObserver {
 public:
  virtual void OnPlayTextMessage(uint32_t /*session_id*/,
                                 const std::string& /*first*/,
                                 const std::string& /*second*/,
                                 const conf::QConfTextMessage& /*message*/) {}
  virtual void OnPlaySyncState(uint32_t /*session_id*/,
                               const conf::QConfSyncData& /*state*/) {}
  virtual void OnPlayResetSession(uint32_t /*session_id*/) {}
  virtual void OnPlayReset() {}
  virtual ~IBusinessObserver() = default;
};

class IBusinessTrack {
 public:
  virtual int AddBusinessObserver(IBusinessObserver* observer) = 0;
  virtual int RemoveBusinessObserver(IBusinessObserver* observer) = 0;
  virtual ~IBusinessTrack() = default;
};

class IVideoTrackManager : public ITrackManager, public IVideoTrack {};
class IVoiceTrackManager : public ITrackManager, public IVoiceTrack {};
class IWhiteboardTrackManager : public ITrackManager,
                                public IWhiteboardTrack {};
class IDesktopSharedTrackManager : public ITrackManager,
                                   public IDesktopSharedTrack {};
class IBusinessTrackManager : public ITrackManager, public IBusinessTrack {};

// Makes the five managers of a playback; the caller owns each one.
class ITrackManagerFactory {
 public:
  virtual ~ITrackManagerFactory() = default;
  virtual void CreateBusinessTrackManager(
      std::unique_ptr<IBusinessTrackManager>* manager) = 0;
  virtual void CreateDesktopSharedTrackManager(
      std::unique_ptr<IDesktopSharedTrackManager>* manager) = 0;
  virtual void CreateWhiteboardTrackManager(
      std::unique_ptr<IWhiteboardTrackManager>* manager) = 0;
  virtual void CreateVideoTrackManager(
      std::unique_ptr<IVideoTrackManager>* manager) = 0;
  virtual void CreateVoiceTrackManager(
      std::unique_ptr<IVoiceTrackManager>* manager) = 0;
};

// The engine's face of a track: observers of its sessions, and giving back
// the engine reference it holds.
class IPlayTrack {
 public:
  virtual int AddTrack(ITrackObserver* observer) = 0;
  virtual int RemoveTrack(ITrackObserver* observer) = 0;
  virtual int Release() = 0;
  virtual ~IPlayTrack() = default;
};

class IPlayVideoTrack : public IPlayTrack, public IVideoTrack {};
class IPlayVoiceTrack : public IPlayTrack, public IVoiceTrack {};
class IPlayWhiteboardTrack : public IPlayTrack, public IWhiteboardTrack {};
class IPlayDesktopSharedTrack : public IPlayTrack,
                                public IDesktopSharedTrack {};
class IPlayBusinessTrack : public IPlayTrack, public IBusinessTrack {};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAY_TRACK_INTERFACES_H_
