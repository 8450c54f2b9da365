// ConfMediaPlayerPlaybackControlBar: the bar under the media player's
// pages, and the one place where media are played. It shows the played and
// total time with a progress slider and the media buttons, handles every
// media command of the control center (its own buttons' and the full-screen
// strip's), asks the room for the right to play, drives the engine's media
// player, follows the player's events as its observer and reports the play
// state through ConfControlCenter::ChangeMediaPlayState. The playlist
// answers its index questions through the control center's signals.
//
// UI thread only: the clicks, the control center's signals, the business
// notifications and the player's events all arrive there.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_CONTROL_BAR_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_CONTROL_BAR_H_

#include <cstdint>
#include <string>

#include "base/sequence_checker.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

class QButtonGroup;
class QLabel;
class MovingLabelSlider;

namespace conf {

class ConfMediaPlayerPlaybackControlBar : public BaseWidget,
                                          public ConfBusinessWrapper::Observer,
                                          public MediaPlayer::Observer {
 public:
  // The ids of the command buttons.
  enum Button {
    kBack = 0,
    kPrevious = 1,
    kPlay = 2,
    kPause = 3,
    kStop = 4,
    kNext = 5,
    kForward = 6,
    kPlaylist = 7,
  };
  // The code of a command the player's state does not allow.
  static constexpr int kNotAllowed = -2000;

  explicit ConfMediaPlayerPlaybackControlBar(QWidget* parent);
  ConfMediaPlayerPlaybackControlBar(const ConfMediaPlayerPlaybackControlBar&) =
      delete;
  ConfMediaPlayerPlaybackControlBar& operator=(
      const ConfMediaPlayerPlaybackControlBar&) = delete;
  ~ConfMediaPlayerPlaybackControlBar() override;

  // Asks the room for the right to play an entry (or opens it at once
  // while the own account holds it).
  void ApplyStartMediaPlay(int index);
  // True when the player took the open.
  bool OpenMedia(int index);
  // Closes the player (state 1) and gives the right back.
  void CancelMediaPlay();
  void StartPlayback();
  void StopPlayer(bool report);
  bool JumpPlay(int64_t seconds);
  void SetUsedTime(int64_t seconds);
  void SetTotalTime(int64_t seconds);
  void ShowPlaylist();
  // Applies the state table to the buttons, labels and slider.
  void ShowState(MediaPlayState state);
  // The remote resolution and quality of the own played video.
  void ChangeRemoteResolution(MediaPlaybackResolution resolution);
  void ChangeRemoteQuality(MediaPlaybackQuality quality);

  QButtonGroup* buttons() const { return buttons_; }
  QWidget* progress_row() const { return progress_row_; }

  // ConfBusinessWrapper::Observer.
  void OnStartMediaPlayResult(int32_t result,
                              const std::string& media_path,
                              int32_t value) override;

  // MediaPlayer::Observer.
  void OnOpened(int32_t result) override;
  void OnError(int32_t error) override;
  void OnDurationChanged(int64_t duration_ms) override;
  void OnPositionChanged(int64_t position_ms) override;
  void OnEnded() override;

 private:
  void InitUI();
  void ConnectControlCenter();
  void OnButtonClicked(int id);
  void OnMediaPrevious();
  void OnMediaPlay();
  void OnMediaPause();
  void OnMediaNext();
  void StepBy(int direction);
  void Prompt(const char* format, int32_t code);
  MovingLabelSlider* Slider() const;
  QLabel* Label(const char* name) const;
  // The entry's kind and path; false when it is not in the playlist.
  bool FindEntry(int index, tag_MediaPlaylistInfo* entry) const;

  QButtonGroup* buttons_ = nullptr;
  QWidget* progress_row_ = nullptr;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_CONTROL_BAR_H_
