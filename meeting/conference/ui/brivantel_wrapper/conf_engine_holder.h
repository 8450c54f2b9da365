// The in-process conference engine as the data center holds it: one
// reference to each of the engine's seventeen interfaces, taken in a fixed
// order when the holder is made (which makes the engine) and released in
// the reverse order when it goes; the last release deletes the engine.
//
// UI thread, like the engine's callers.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_ENGINE_HOLDER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_ENGINE_HOLDER_H_

#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

class EngineImpl;

class ConfEngineHolder {
 public:
  // The program's engine, as the client's engine assembly makes it.
  ConfEngineHolder();
  ConfEngineHolder(const ConfEngineHolder&) = delete;
  ConfEngineHolder& operator=(const ConfEngineHolder&) = delete;
  ~ConfEngineHolder();

  Base* base() const { return base_; }
  Business* business() const { return business_; }
  Video* video() const { return video_; }
  Voice* voice() const { return voice_; }
  SSProvider* ss_provider() const { return ss_provider_; }
  SSViewer* ss_viewer() const { return ss_viewer_; }
  Whiteboard* whiteboard() const { return whiteboard_; }
  FileShare* file_share() const { return file_share_; }
  Record* record() const { return record_; }
  IPCamera* ip_camera() const { return ip_camera_; }
  IPStream* ip_stream() const { return ip_stream_; }
  MediaPlayer* media_player() const { return media_player_; }
  Ptz* ptz() const { return ptz_; }
  Playback* playback() const { return playback_; }
  ExternalDevice* external_device() const { return external_device_; }
  DataServerMonitor* data_server_monitor() const {
    return data_server_monitor_;
  }

 private:
  // The creation reference.
  Engine* engine_ = nullptr;
  Base* base_ = nullptr;
  Business* business_ = nullptr;
  Video* video_ = nullptr;
  Voice* voice_ = nullptr;
  SSProvider* ss_provider_ = nullptr;
  SSViewer* ss_viewer_ = nullptr;
  Whiteboard* whiteboard_ = nullptr;
  FileShare* file_share_ = nullptr;
  Record* record_ = nullptr;
  IPCamera* ip_camera_ = nullptr;
  IPStream* ip_stream_ = nullptr;
  MediaPlayer* media_player_ = nullptr;
  Ptz* ptz_ = nullptr;
  Playback* playback_ = nullptr;
  ExternalDevice* external_device_ = nullptr;
  DataServerMonitor* data_server_monitor_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_ENGINE_HOLDER_H_
