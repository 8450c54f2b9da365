// conf::IPStreamModule: the IP stream slot of the engine's hub. It opens one
// stream device per network stream, keeps them in the order opened, hands a
// device's picture to the video slot and its sound to the voice slot when
// the device reports them (the sound not while the caller disabled it),
// takes them back when the stream fails, ends or is closed, and tells its
// observers of the connection result, later errors and the end of a stream.
//
// Ids are the devices' 16-bit ids; 0xFFFF is never one. Lookups take the
// first stream, in the order opened, whose device has the id.
//
// UI thread only: the devices are made there and post their events there.
#ifndef MEETING_CONFERENCE_CLIENT_IPSTREAM_IP_STREAM_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_IPSTREAM_IP_STREAM_MODULE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/callback.h"
#include "base/observer_list.h"
#include "base/time.h"
#include "core/vv/ipcamera/ip_stream_interface.h"
#include "meeting/conference/client/ipstream/ip_source_entries.h"
#include "meeting/conference/client/mediaplay/media_play_module.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/common/engine/ip_source_observers.h"
#include "meeting/conference/common/engine/ip_source_settings.h"

namespace conf {

class IPStreamModule : public HubModule,
                       public IPStream,
                       public vv::IPStreamInterface::Observer {
 public:
  static constexpr uint16_t kNoStream = 0xFFFF;
  // The spans the devices' players get after the caller's delay.
  static constexpr base::TimeDelta kPositionInterval =
      base::TimeDelta::FromSeconds(10);
  static constexpr base::TimeDelta kOpenTimeout =
      base::TimeDelta::FromSeconds(30);

  // Makes a device with its audio device's recording flag.
  using StreamFactory =
      base::RepeatingCallback<std::unique_ptr<vv::IPStreamInterface>(bool)>;

  // `factory` makes the devices (vv::CreateIPStream by default); `targets`
  // takes the pictures and the sound.
  explicit IPStreamModule(std::unique_ptr<MediaPlayTargets> targets,
                          StreamFactory factory = StreamFactory());
  IPStreamModule(const IPStreamModule&) = delete;
  IPStreamModule& operator=(const IPStreamModule&) = delete;
  // Takes every stream's media back, then closes them.
  ~IPStreamModule() override;

  // The stream's id, or kNoStream when its device refused the open
  // (nothing is kept then).
  uint16_t Open(const std::string& address,
                const std::string& user,
                const std::string& password,
                const base::TimeDelta* delay,
                bool audio_disabled,
                bool recording_device,
                const std::string& video_name,
                const std::string& audio_name);
  void Close(uint16_t id);
  void SetAudioDisabled(uint16_t id, bool disabled);
  void SetAudioRecordingDevice(uint16_t id, bool recording);
  // False for a stream that is not listed.
  bool IsAudioDisabled(uint16_t id);
  bool IsAudioRecordingDevice(uint16_t id);
  // 0, or -1 for a stream that is not listed.
  int32_t SetVolume(uint16_t id, double volume);
  size_t stream_count() const { return streams_.size(); }
  // The device of the first stream listed with `id`, or null.
  vv::IPStreamInterface* stream(uint16_t id) { return streams_.device(id); }

  // HubModule.
  IPStream* ip_stream_interface() override { return this; }

  // IPStream, the engine facade's face: OpenStream answers the id or
  // 0xFFFF, the others 0 (SetStreamVolume -1 for a stream not listed).
  int32_t Release() override { return 0; }
  int32_t AddObserver(IPStreamObserver* observer) override;
  int32_t RemoveObserver(IPStreamObserver* observer) override;
  int32_t OpenStream(const IPStreamSettings& settings) override;
  int32_t CloseStream(uint16_t device_id) override;
  int32_t SetStreamAudioDisabled(uint16_t device_id, bool disabled) override;
  int32_t SetStreamAudioOption(uint16_t device_id, bool option) override;
  bool IsStreamAudioDisabled(uint16_t device_id) override;
  bool GetStreamAudioOption(uint16_t device_id) override;
  int32_t SetStreamVolume(uint16_t device_id, double volume) override;

  // vv::IPStreamInterface::Observer: the devices' "available" events are
  // the module's ready events.
  void OnOpened(uint16_t id, int32_t result) override;
  void OnError(uint16_t id, int32_t error) override;
  void OnVideoAvailable(uint16_t id) override;
  void OnAudioAvailable(uint16_t id) override;
  void OnEnded(uint16_t id) override;

 private:
  const std::unique_ptr<MediaPlayTargets> targets_;
  const StreamFactory factory_;
  base::ObserverList<IPStreamObserver> observers_;
  IPSourceEntries<vv::IPStreamInterface> streams_;
};

// The assembled program's factory of the IP stream slot.
HubModuleFactory IPStreamHubModuleFactory();

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_IPSTREAM_IP_STREAM_MODULE_H_
