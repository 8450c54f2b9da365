// vv::JrtcVoice: the media engine's voice interface (core/vv/rtc/
// voice_engine.h) over one jrtc::VoiceEngine. Every operation forwards to
// the jrtc call of the same meaning. What the engine hands the library
// (transports, filters, sinks, pushed sources, mixer sources) is wrapped in a
// jrtc object that lives as long as the library may call it: until the
// channel is deleted, the filter replaced or the sink removed.
//
// Every operation may be called from any thread; the wrappers' tables are
// under one lock that is never held while jrtc runs.
#ifndef CORE_VV_JRTC_LIBRARY_JRTC_VOICE_H_
#define CORE_VV_JRTC_LIBRARY_JRTC_VOICE_H_

#include <map>
#include <memory>
#include <utility>

#include "base/lock.h"
#include "core/vv/rtc/voice_engine.h"

namespace jrtc {
class VoiceEngine;
}  // namespace jrtc

namespace vv {

class JrtcVoice : public rtc::VoiceInterface {
 public:
  explicit JrtcVoice(std::unique_ptr<jrtc::VoiceEngine> engine);
  JrtcVoice(const JrtcVoice&) = delete;
  JrtcVoice& operator=(const JrtcVoice&) = delete;
  // Deletes the jrtc engine (and with it every channel left) before the
  // wrappers it may still call.
  ~JrtcVoice() override;

  jrtc::VoiceEngine* jrtc_engine() const { return engine_.get(); }

  rtc::AudioDeviceInterface* GetDeviceInterface() override;
  rtc::AudioProcessingInterface* GetProcessingInterface() override;
  rtc::AudioCodecInterface* GetCodecInterface() override;
  rtc::AudioMonitor* GetMonitorInterface() override;
  int SetAudioDeviceActive(bool active) override;
  int SetPlayoutActive(bool active) override;
  int CreateSendChannel(int* channel, rtc::VoiceTransport* transport) override;
  int DeleteSendChannel(int channel) override;
  int SetSendInput(int channel,
                   bool on,
                   rtc::AudioSourceInterface* source) override;
  int CreateReceiveChannel(int* channel) override;
  int CreateMixerSourceChannel(int* channel,
                               rtc::AudioMixerSourceInterface* source) override;
  int DeleteReceiveChannel(int channel) override;
  int SetChannelVolume(int channel, float gain) override;
  int DeliverPacket(int channel, const rtc::CopyOnWriteBuffer* packet) override;
  int SetChannelFilter(int channel, rtc::AudioFilterInterface* filter) override;
  int AddChannelSink(int channel, rtc::AudioSinkInterface* sink) override;
  int RemoveChannelSink(int channel, rtc::AudioSinkInterface* sink) override;

 private:
  class DeviceAdapter;
  class ProcessingAdapter;
  class CodecAdapter;
  class MonitorAdapter;
  class TransportAdapter;
  class FilterAdapter;
  class SinkAdapter;
  class SourceAdapter;
  class MixerSourceAdapter;

  // Drops every wrapper of `channel` once jrtc has let go of it.
  void ForgetChannel(int channel);

  std::unique_ptr<jrtc::VoiceEngine> engine_;
  std::unique_ptr<DeviceAdapter> devices_;
  std::unique_ptr<ProcessingAdapter> processing_;
  std::unique_ptr<CodecAdapter> codecs_;
  std::unique_ptr<MonitorAdapter> monitor_;

  base::Lock lock_;
  std::map<int, std::unique_ptr<TransportAdapter>> transports_;
  std::map<int, std::unique_ptr<FilterAdapter>> filters_;
  std::map<std::pair<int, rtc::AudioSinkInterface*>,
           std::unique_ptr<SinkAdapter>>
      sinks_;
  std::map<int, std::unique_ptr<SourceAdapter>> sources_;
  std::map<int, std::unique_ptr<MixerSourceAdapter>> mixer_sources_;
};

}  // namespace vv

#endif  // CORE_VV_JRTC_LIBRARY_JRTC_VOICE_H_
