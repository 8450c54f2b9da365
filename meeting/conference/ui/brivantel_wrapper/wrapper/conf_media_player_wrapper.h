// Holds the engine's media player for the control center and the media
// player window, which open, pause, seek and stop through media_player().
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_MEDIA_PLAYER_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_MEDIA_PLAYER_WRAPPER_H_

namespace conf {

class MediaPlayer;

class ConfMediaPlayerWrapper {
 public:
  // `player` must outlive the wrapper; it is not owned.
  explicit ConfMediaPlayerWrapper(MediaPlayer* player) : player_(player) {}
  ConfMediaPlayerWrapper(const ConfMediaPlayerWrapper&) = delete;
  ConfMediaPlayerWrapper& operator=(const ConfMediaPlayerWrapper&) = delete;
  virtual ~ConfMediaPlayerWrapper() = default;

  MediaPlayer* media_player() const { return player_; }

 private:
  MediaPlayer* const player_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_MEDIA_PLAYER_WRAPPER_H_
