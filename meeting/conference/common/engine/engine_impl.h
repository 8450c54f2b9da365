// The engine object: the one entry point of the conference client. It owns
// the module hub, implements the seventeen interfaces of engine_interfaces.h
// and counts references across them; the last Release shuts the hub down
// and deletes the object. A process holds at most one engine at a time,
// since the interfaces other than Base reach the hub through
// SharedData::Instance().
//
// Lives on the user-interface thread: construction, every interface call,
// AddRef and Release come there (checked); the count is a plain integer.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_IMPL_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_IMPL_H_

#include <cstdint>
#include <memory>

#include "base/sequence_checker.h"
#include "meeting/conference/common/engine/base_impl.h"
#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

// The implementation classes keep no state; each finds its module through
// the hub.
class BusinessImpl : public Business {};
class RecordImpl : public Record {};
class VideoImpl : public Video {};
class VoiceImpl : public Voice {};
class SSProviderImpl : public SSProvider {};
class SSViewerImpl : public SSViewer {};
class WhiteboardImpl : public Whiteboard {};
class IPCameraImpl : public IPCamera {};
class IPStreamImpl : public IPStream {};
class MediaPlayerImpl : public MediaPlayer {};
class FileShareImpl : public FileShare {};
class PtzImpl : public Ptz {};
class PlaybackImpl : public Playback {};
class ExternalDeviceImpl : public ExternalDevice {};

class DataServerMonitorImpl : public DataServerMonitor {
 public:
  void SetDataServerObserverCallbacks(
      const DataServerMonitorCallbacks& callbacks) override;
  void GetDataServerList(std::vector<DataServerAddress>* list) override;
  std::unique_ptr<DataServerAddress> GetDataServerState(
      int32_t channel) override;
  void SwitchDataServer(
      int32_t channel,
      std::unique_ptr<DataServerAddress> description) override;
  std::unique_ptr<aio::TestTask> CreatePingTask(
      const std::vector<aio::TestAddress>& addresses,
      base::TimeDelta interval,
      int32_t protocol,
      uint64_t user_data) override;
};

class EngineImpl : public BaseImpl,
                   public BusinessImpl,
                   public RecordImpl,
                   public VideoImpl,
                   public VoiceImpl,
                   public SSProviderImpl,
                   public SSViewerImpl,
                   public WhiteboardImpl,
                   public IPCameraImpl,
                   public IPStreamImpl,
                   public MediaPlayerImpl,
                   public FileShareImpl,
                   public PtzImpl,
                   public PlaybackImpl,
                   public ExternalDeviceImpl,
                   public DataServerMonitorImpl,
                   public Engine {
 public:
  // Count 0; the hub is made but not started.
  EngineImpl();
  // Tests give the hub their own modules and media engine.
  EngineImpl(HubModuleFactories factories,
             HubMediaEngineFactory media_engine_factory);
  EngineImpl(const EngineImpl&) = delete;
  EngineImpl& operator=(const EngineImpl&) = delete;

  int32_t AddRef();
  // Every interface's Release: at 0 the hub is shut down and the object
  // deletes itself.
  int32_t Release() override;

 private:
  ~EngineImpl() override;

  SEQUENCE_CHECKER(sequence_checker_);
  int32_t ref_count_ = 0;
};

// Releases the engine through its primary interface and clears the holder;
// true when that was the last reference.
bool ReleaseEngine(Engine** holder);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_IMPL_H_
