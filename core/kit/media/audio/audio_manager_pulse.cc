#include "media/audio/audio_manager_pulse.h"

#include <algorithm>

#include "base/logging.h"
#include "media/audio/pulse_input_stream.h"
#include "media/audio/pulse_output_stream.h"
#include "media/audio/virtual_audio_input_stream.h"

namespace media {
namespace {

struct PulseListRequest {
  pa_threaded_mainloop* mainloop;
  AudioDeviceNames* names;
};

void PulseAddSource(pa_context* context,
                    const pa_source_info* info,
                    int eol,
                    void* user_data) {
  PulseCallbackScope scope(context);
  auto* request = static_cast<PulseListRequest*>(user_data);
  if (eol) {
    pa_threaded_mainloop_signal(request->mainloop, 0);
    return;
  }
  // Monitors are what sinks play; they are reached through the loopback ids.
  if (info->monitor_of_sink != PA_INVALID_INDEX)
    return;
  request->names->push_back(AudioDeviceName{
      info->description ? info->description : info->name, info->name});
}

void PulseAddSink(pa_context* context,
                  const pa_sink_info* info,
                  int eol,
                  void* user_data) {
  PulseCallbackScope scope(context);
  auto* request = static_cast<PulseListRequest*>(user_data);
  if (eol) {
    pa_threaded_mainloop_signal(request->mainloop, 0);
    return;
  }
  request->names->push_back(AudioDeviceName{
      info->description ? info->description : info->name, info->name});
}

struct PulseSpecRequest {
  explicit PulseSpecRequest(pa_threaded_mainloop* loop) : mainloop(loop) {}
  pa_threaded_mainloop* mainloop;
  bool found = false;
  pa_sample_spec spec{};
  std::string monitor_source;
};

void PulseSourceSpec(pa_context* context,
                     const pa_source_info* info,
                     int eol,
                     void* user_data) {
  PulseCallbackScope scope(context);
  auto* request = static_cast<PulseSpecRequest*>(user_data);
  if (eol) {
    pa_threaded_mainloop_signal(request->mainloop, 0);
    return;
  }
  request->found = true;
  request->spec = info->sample_spec;
}

void PulseSinkSpec(pa_context* context,
                   const pa_sink_info* info,
                   int eol,
                   void* user_data) {
  PulseCallbackScope scope(context);
  auto* request = static_cast<PulseSpecRequest*>(user_data);
  if (eol) {
    pa_threaded_mainloop_signal(request->mainloop, 0);
    return;
  }
  request->found = true;
  request->spec = info->sample_spec;
  request->monitor_source =
      info->monitor_source_name ? info->monitor_source_name : "";
}

AudioParameters PulseParamsFor(const PulseSpecRequest& request) {
  if (!request.found || request.spec.rate == 0)
    return AudioParameters();
  const int channels = std::clamp<int>(request.spec.channels, 1, 2);
  const int rate = static_cast<int>(request.spec.rate);
  return AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                         GuessChannelLayout(channels), rate, rate / 100);
}

}  // namespace

struct AudioManagerPulse::ServerDefaults {
  pa_threaded_mainloop* mainloop;
  std::string default_source;
  std::string default_sink;
};

AudioManagerPulse::ServerDefaults AudioManagerPulse::GetServerDefaults() {
  PulseConnection* c = Connection();
  ServerDefaults request{c->mainloop(), {}, {}};
  AutoPulseLock lock(c);
  c->WaitForOperation(pa_context_get_server_info(
      c->context(),
      [](pa_context* context, const pa_server_info* info, void* user_data) {
        PulseCallbackScope scope(context);
        auto* r = static_cast<ServerDefaults*>(user_data);
        if (info) {
          r->default_source =
              info->default_source_name ? info->default_source_name : "";
          r->default_sink =
              info->default_sink_name ? info->default_sink_name : "";
        }
        pa_threaded_mainloop_signal(r->mainloop, 0);
      },
      &request));
  return request;
}

std::unique_ptr<AudioManagerPulse> AudioManagerPulse::Create(
    std::unique_ptr<AudioThread> audio_thread,
    AudioLogFactory* audio_log_factory) {
  std::unique_ptr<PulseConnection> connection =
      PulseConnection::Connect("Brivantel");
  if (!connection)
    return nullptr;
  std::unique_ptr<AudioManagerPulse> manager(new AudioManagerPulse(
      std::move(audio_thread), audio_log_factory, std::move(connection)));
  PulseConnection* c = manager->connection_.get();
  AutoPulseLock lock(c);
  SubscribeToDeviceEvents(c, &AudioManagerPulse::OnSubscriptionEvent,
                          manager.get());
  return manager;
}

AudioManagerPulse::AudioManagerPulse(
    std::unique_ptr<AudioThread> audio_thread,
    AudioLogFactory* audio_log_factory,
    std::unique_ptr<PulseConnection> connection)
    : AudioManager(std::move(audio_thread), audio_log_factory),
      connection_(std::move(connection)) {}

AudioManagerPulse::~AudioManagerPulse() {
  // Tasks still queued on the audio thread call into this manager: they run
  // (or go) before the connection does.
  Shutdown();
  base::AutoLock hold(connection_lock_);
  retired_.push_back(std::move(connection_));
  for (std::unique_ptr<PulseConnection>& connection : retired_) {
    AutoPulseLock lock(connection.get());
    pa_context_set_subscribe_callback(connection->context(), nullptr, nullptr);
  }
  retired_.clear();
}

PulseConnection* AudioManagerPulse::Connection() {
  base::AutoLock hold(connection_lock_);
  bool good = false;
  {
    AutoPulseLock lock(connection_.get());
    good = PA_CONTEXT_IS_GOOD(pa_context_get_state(connection_->context()));
  }
  if (good || retired_.size() >= kMaxRetiredConnections)
    return connection_.get();
  // Without a server the attempt fails at once (no socket to connect to).
  std::unique_ptr<PulseConnection> fresh =
      PulseConnection::Connect("Brivantel");
  if (!fresh)
    return connection_.get();
  {
    AutoPulseLock lock(fresh.get());
    SubscribeToDeviceEvents(fresh.get(),
                            &AudioManagerPulse::OnSubscriptionEvent, this);
  }
  LOG(INFO) << "PulseAudio: connected to the sound server again";
  // Streams made over the old connection may still hold it: it stays until
  // the manager goes.
  retired_.push_back(std::move(connection_));
  connection_ = std::move(fresh);
  return connection_.get();
}

void AudioManagerPulse::OnSubscriptionEvent(pa_context* context,
                                            pa_subscription_event_type_t type,
                                            uint32_t,
                                            void* user_data) {
  PulseCallbackScope scope(context);
  if (IsDeviceChangeEvent(type))
    static_cast<AudioManagerPulse*>(user_data)->NotifyDeviceChange();
}

bool AudioManagerPulse::HasAudioInputDevices() {
  AudioDeviceNames names;
  GetAudioInputDeviceNames(&names);
  return !names.empty();
}

bool AudioManagerPulse::HasAudioOutputDevices() {
  AudioDeviceNames names;
  GetAudioOutputDeviceNames(&names);
  return !names.empty();
}

void AudioManagerPulse::ListDevices(bool input, AudioDeviceNames* names) {
  names->clear();
  AudioDeviceNames found;
  PulseConnection* c = Connection();
  PulseListRequest request{c->mainloop(), &found};
  AutoPulseLock lock(c);
  c->WaitForOperation(input ? pa_context_get_source_info_list(
                                  c->context(), &PulseAddSource, &request)
                            : pa_context_get_sink_info_list(
                                  c->context(), &PulseAddSink, &request));
  if (!found.empty())
    names->push_back(AudioDeviceName{"Default", kDefaultDeviceId});
  names->splice(names->end(), found);
}

void AudioManagerPulse::GetAudioInputDeviceNames(AudioDeviceNames* names) {
  ListDevices(true, names);
}

void AudioManagerPulse::GetAudioOutputDeviceNames(AudioDeviceNames* names) {
  ListDevices(false, names);
}

std::string AudioManagerPulse::GetDefaultInputDeviceId() {
  return GetServerDefaults().default_source;
}

std::string AudioManagerPulse::GetDefaultOutputDeviceId() {
  return GetServerDefaults().default_sink;
}

std::string AudioManagerPulse::ResolveSinkName(const std::string& device_id) {
  if (device_id.empty() || device_id == kDefaultDeviceId)
    return GetDefaultOutputDeviceId();
  return device_id;
}

std::string AudioManagerPulse::ResolveSourceName(const std::string& device_id) {
  if (device_id.empty() || device_id == kDefaultDeviceId)
    return GetDefaultInputDeviceId();
  if (!IsLoopbackDeviceId(device_id))
    return device_id;
  const std::string sink = GetDefaultOutputDeviceId();
  if (sink.empty())
    return std::string();
  PulseConnection* c = Connection();
  PulseSpecRequest request(c->mainloop());
  AutoPulseLock lock(c);
  c->WaitForOperation(pa_context_get_sink_info_by_name(
      c->context(), sink.c_str(), &PulseSinkSpec, &request));
  return request.monitor_source;
}

AudioParameters AudioManagerPulse::GetStreamParameters(
    bool input,
    const std::string& device_id) {
  const std::string name =
      input ? ResolveSourceName(device_id) : ResolveSinkName(device_id);
  if (name.empty())
    return AudioParameters();
  PulseConnection* c = Connection();
  PulseSpecRequest request(c->mainloop());
  AutoPulseLock lock(c);
  c->WaitForOperation(
      input ? pa_context_get_source_info_by_name(c->context(), name.c_str(),
                                                 &PulseSourceSpec, &request)
            : pa_context_get_sink_info_by_name(c->context(), name.c_str(),
                                               &PulseSinkSpec, &request));
  return PulseParamsFor(request);
}

AudioParameters AudioManagerPulse::GetInputStreamParameters(
    const std::string& device_id) {
  return GetStreamParameters(true, device_id);
}

AudioParameters AudioManagerPulse::GetOutputStreamParameters(
    const std::string& device_id) {
  return GetStreamParameters(false, device_id);
}

std::unique_ptr<AudioInputStream> AudioManagerPulse::MakeAudioInputStream(
    const AudioParameters& params,
    const std::string& device_id) {
  if (!params.IsValid())
    return nullptr;
  if (params.format() == AudioParameters::AUDIO_FAKE) {
    return std::make_unique<VirtualAudioInputStream>(
        params, GetTaskRunner(), VirtualAudioInputStream::AfterCloseCallback());
  }
  const std::string source = ResolveSourceName(device_id);
  if (source.empty())
    return nullptr;
  return std::make_unique<PulseInputStream>(Connection(), params, source);
}

std::unique_ptr<AudioOutputStream> AudioManagerPulse::MakeAudioOutputStream(
    const AudioParameters& params,
    const std::string& device_id) {
  if (!params.IsValid())
    return nullptr;
  const std::string sink = ResolveSinkName(device_id);
  if (sink.empty())
    return nullptr;
  return std::make_unique<PulseOutputStream>(Connection(), params, sink);
}

}  // namespace media
