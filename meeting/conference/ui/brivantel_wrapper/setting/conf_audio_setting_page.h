// Page 1 of the "System setting" dialog: whether new microphones and
// loudspeakers are taken into use, the voice stimulation window and, behind
// a toggle, the codec, the voice processing switches, the delay and io
// modes and Reset. Changes go through the control center; the page follows
// its signals, so a change made elsewhere shows here. A choice the voice
// module refuses is reported in a toast and the control shows the module's
// value again.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_AUDIO_SETTING_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_AUDIO_SETTING_PAGE_H_

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace conf {

class ConfAudioSettingPage : public QWidget {
  Q_OBJECT

 public:
  enum ButtonId {
    kUseNewOutput = 0,
    kUseNewInput = 1,
    kShowAdvanced = 2,
    kEchoControl = 3,
    kNoiseSuppression = 4,
    kGainControl = 5,
    kVoiceActivity = 6,
    kHighPassFilter = 7,
    kComfortNoise = 8,
    kReset = 9,
  };

  explicit ConfAudioSettingPage(QWidget* parent);
  ~ConfAudioSettingPage() override;

  void RefillDelayModeCombo();
  void ResetAdvancedSetting();

 private slots:
  void slot_ButtonClicked(int id);
  void slot_StimulationWindowActivated(int index);
  void slot_CodecModeActivated(int index);
  void slot_DelayModeActivated(int index);
  void slot_IoModeActivated(int index);

 private:
  void InitUI();
  void ConnectControlCenter();
  void FillStimulationWindowCombo();
  void SetBox(int id, bool on);
  // The box of `id` shows the voice module's state again.
  void ShowEngineSwitch(int id);
  // The codec and io combos show the voice module's values again.
  void ShowEngineCodec();
  void ShowEngineIoMode();

  QButtonGroup* buttons_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_AUDIO_SETTING_PAGE_H_
