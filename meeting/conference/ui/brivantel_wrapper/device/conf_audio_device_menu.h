// ConfAudioDeviceMenu: the drop-down menu of the control bar's audio
// button. It lists the loudspeakers and the microphones with the ones in
// use checked, each under its description (with its own name beside it
// where two devices share one), and offers a mute box and a volume slider
// for each. Nothing
// is applied here: choices, mutes and volumes go to the control center,
// and the menu follows the control center's mute and volume signals while
// it is open. Built anew on each click; the menu deletes itself when it
// closes. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_AUDIO_DEVICE_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_AUDIO_DEVICE_MENU_H_

#include <QString>

#include <vector>

#include "meeting/conference/common/engine/engine_interface_types.h"
#include "widgets/custom_menu.h"

class QAction;
class QActionGroup;
class QCheckBox;
class ClickedSlider;

namespace conf {

class ConfAudioDeviceMenu : public CustomMenu {
 public:
  explicit ConfAudioDeviceMenu(QWidget* parent);
  ConfAudioDeviceMenu(const ConfAudioDeviceMenu&) = delete;
  ConfAudioDeviceMenu& operator=(const ConfAudioDeviceMenu&) = delete;
  ~ConfAudioDeviceMenu() override;

  // The slider position of a volume fraction: whole percent, truncated.
  static int VolumePercent(double volume);
  // The entries' texts of `devices`, in their order: each device's
  // description (its name when it has none), followed by its name in
  // brackets where another device of the list has the same description,
  // so that no two entries read alike.
  static std::vector<QString> DeviceCaptions(
      const std::vector<AudioDeviceInfo>& devices);

 private:
  // One of the two device sections.
  enum class Section { kSpeaker, kMicrophone };

  void InitUI();
  void AddDeviceList(Section section);
  void AddControls(Section section);

  void OnOutputDeviceTriggered(QAction* action);
  void OnInputDeviceTriggered(QAction* action);
  void OnOutputMuteClicked(bool checked);
  void OnInputMuteClicked(bool checked);
  void OnOutputVolumeChanged(int value);
  void OnInputVolumeChanged(int value);
  void UpdateOutputMute(bool mute);
  void UpdateInputMute(bool mute, bool is_manual);
  void SetOutputVolume(double volume);
  void SetInputVolume(double volume);
  void SetSliderVolume(Section section, double volume);

  // Set while the menu itself moves a slider, so that the move is not sent
  // back to the control center.
  bool speaker_slider_guard_ = false;
  bool microphone_slider_guard_ = false;
  // The volumes an unmute at volume 0 restores.
  double saved_speaker_volume_ = 0.8;
  double saved_microphone_volume_ = 0.8;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_AUDIO_DEVICE_MENU_H_
