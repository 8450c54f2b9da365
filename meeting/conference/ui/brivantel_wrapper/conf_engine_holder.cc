#include "meeting/conference/ui/brivantel_wrapper/conf_engine_holder.h"

#include "meeting/conference/common/engine/engine_impl.h"

namespace conf {

namespace {

// One more reference of the engine, counted through the interface it is
// handed out as.
template <typename Interface>
Interface* Take(EngineImpl* engine) {
  engine->AddRef();
  return engine;
}

template <typename Interface>
void Drop(Interface** entry) {
  if (Interface* interface = *entry) {
    *entry = nullptr;
    interface->Release();
  }
}

}  // namespace

ConfEngineHolder::ConfEngineHolder() {
  auto* engine = new EngineImpl();
  engine->AddRef();
  engine_ = engine;
  base_ = Take<Base>(engine);
  business_ = Take<Business>(engine);
  video_ = Take<Video>(engine);
  voice_ = Take<Voice>(engine);
  ss_provider_ = Take<SSProvider>(engine);
  ss_viewer_ = Take<SSViewer>(engine);
  whiteboard_ = Take<Whiteboard>(engine);
  file_share_ = Take<FileShare>(engine);
  record_ = Take<Record>(engine);
  ip_camera_ = Take<IPCamera>(engine);
  ip_stream_ = Take<IPStream>(engine);
  media_player_ = Take<MediaPlayer>(engine);
  ptz_ = Take<Ptz>(engine);
  playback_ = Take<Playback>(engine);
  external_device_ = Take<ExternalDevice>(engine);
  data_server_monitor_ = Take<DataServerMonitor>(engine);
}

ConfEngineHolder::~ConfEngineHolder() {
  Drop(&data_server_monitor_);
  Drop(&external_device_);
  Drop(&playback_);
  Drop(&ptz_);
  Drop(&media_player_);
  Drop(&ip_stream_);
  Drop(&ip_camera_);
  Drop(&record_);
  Drop(&file_share_);
  Drop(&whiteboard_);
  Drop(&ss_viewer_);
  Drop(&ss_provider_);
  Drop(&voice_);
  Drop(&video_);
  Drop(&business_);
  Drop(&base_);
  // The creation reference goes last; it deletes the engine.
  ReleaseEngine(&engine_);
}

}  // namespace conf
