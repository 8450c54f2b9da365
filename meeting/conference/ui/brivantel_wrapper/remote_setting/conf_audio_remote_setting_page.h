// The "Audio" page of the remote setting dialog: the audio part of another
// participant's settings snapshot, and every change the user makes sent at
// once to that participant's client as a relay request. It keeps no
// setting of its own and reports only requests that could not be sent
// (a box, then the page hides until it is chosen again).
//
// Each snapshot replaces every list; the change handlers are connected once,
// when the page is built, and filling runs with the controls' signals
// blocked, so that filling never sends anything.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_AUDIO_REMOTE_SETTING_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_AUDIO_REMOTE_SETTING_PAGE_H_

#include <string>

#include <QWidget>

#include "meeting/conference/common/pb/conf_remote_setting.pb.h"

class QButtonGroup;
class QComboBox;

namespace conf {

class ConfRelayMessage;

class ConfAudioRemoteSettingPage : public QWidget {
  Q_OBJECT

 public:
  // Button ids of the check boxes.
  enum BoxId {
    kOutputMute = 0,
    kInputMute = 1,
    kAutoUseNewOutput = 2,
    kAutoUseNewInput = 3,
    kEchoControl = 4,
    kNoiseSuppression = 5,
    kAutomaticGainControl = 6,
    kVoiceActivationDetection = 7,
    kHighPassFilter = 8,
    kComfortableNoise = 9,
  };

  ConfAudioRemoteSettingPage(const std::string& account, QWidget* parent);
  ~ConfAudioRemoteSettingPage() override;

  void SetAudioSetting(const ConfRemoteSetting::Audio& audio);

  // The tone label's text for `tones` semitones.
  static QString ToneText(int tones);

 private slots:
  void slot_OutputDeviceActivated(int index);
  void slot_InputDeviceActivated(int index);
  void slot_OutputVolumeChanged(int value);
  void slot_InputVolumeChanged(int value);
  void slot_ToneChanged(int value);
  void slot_ButtonToggled(int id, bool checked);
  void slot_CodecActivated(int index);
  void slot_DelayActivated(int index);
  void slot_IoModeActivated(int index);

 private:
  void InitUI();
  // The delay combo for the codec selected now, `wanted` selected.
  void RebuildDelayCombo(int wanted);
  // Non-zero: the error box, then the page hides.
  void PromptError(int code);
  QComboBox* Combo(const char* name) const;

  QButtonGroup* boxes_ = nullptr;
  const std::string account_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_AUDIO_REMOTE_SETTING_PAGE_H_
