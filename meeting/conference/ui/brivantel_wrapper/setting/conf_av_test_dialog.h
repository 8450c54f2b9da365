// The audio and video test: plays the test sound on the chosen
// loudspeaker, plays the microphone back, shows both levels, sets the two
// volumes and the voice tone, and in mode 0 switches the main camera and
// its capture format. Every change is applied at once through the control
// center, whose signals keep the controls in step with changes made
// elsewhere. Mode 0 is the audio and video test, any other mode the audio
// test alone.
//
// Built anew by ConfControlCenter::ShowAVTestDialog for every opening,
// through the maker this library gives the data center; modal and deleted
// when closed. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_AV_TEST_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_AV_TEST_DIALOG_H_

#include <QDialog>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>

#include "core/vv/video/device_identity.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_audio_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_video_wrapper.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QMouseEvent;
class QProgressBar;
class QSlider;
class QVBoxLayout;

namespace conf {

class VideoContainer;

class ConfAVTestDialog : public QDialog,
                         public ConfAudioWrapper::Observer,
                         public ConfVideoWrapper::Observer {
 public:
  // Button group ids.
  enum ButtonId {
    kOutputTest = 0,
    kInputTest = 1,
    kToneReset = 2,
    kVideoPreview = 3,
    kNoPrompt = 4,
    kSave = 5,
  };

  ConfAVTestDialog(int mode, QWidget* parent);
  ~ConfAVTestDialog() override;

  int mode() const { return mode_; }
  // The local preview's cell; null in mode 1.
  VideoContainer* preview_cell() const { return preview_cell_.get(); }

  // ConfAudioWrapper::Observer:
  void OnAudioDeviceChanged() override;
  void OnVoiceSignalLevel(const std::string& speaker,
                          const ConfAudioWrapper::Levels& levels) override;

  // ConfVideoWrapper::Observer:
  void OnVideoDeviceChanged(vv::DeviceIdentity device,
                            bool added,
                            int count,
                            vv::DeviceIdentity previous_main,
                            vv::DeviceIdentity main) override;

  // The tone button's text of tone `value`.
  static QString ToneText(int value);

  // The smallest spacing between the rows of a group.
  static constexpr int kTightestRowSpacing = 4;
  // Narrows the spacing between the groups' rows, down to
  // `kTightestRowSpacing`, until the dialog is no taller than `height`: a
  // dialog taller than its screen would lose its bottom edge.
  void FitToHeight(int height);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void InitUI();
  void ApplyStartupMute();
  void BuildTitleBar(QVBoxLayout* main_layout);
  void BuildAudioGroup(QVBoxLayout* content);
  void BuildVideoGroup(QVBoxLayout* content);
  void BuildBottomRow(QVBoxLayout* content);
  void ConnectControlCenter();

  void FillOutputDevices();
  void FillInputDevices();
  void FillCameras();
  void FillResolutions();
  vv::DeviceIdentity CurrentCamera() const;

  void SetOutputSlider(double volume);
  void SetInputSlider(double volume);
  void SetToneValue(int value);

  void OnButtonClicked(int id);
  void StartOutputTest();
  void StopOutputTest();
  void StartInputTest();
  void StopInputTest();
  // Shows the test of button `id` running when `code` is 0, else stopped
  // with the failure box of `failure` (a "%1(Error code %2)" text).
  void FinishTestStart(int id, int32_t code, const char* failure);
  void ShowTestRunning(int id, bool running);

  // The current camera in the cell; stopping leaves the cell idle and
  // without renderer. A restart does both while a preview runs.
  void StartPreview();
  void StopPreview();
  void RestartPreview();
  bool PreviewRunning() const;

  void OnCameraActivated(int index);
  void OnResolutionActivated(int index);

  QComboBox* Combo(const char* name) const;
  QAbstractButton* Button(int id) const;

  const int mode_;
  QPoint drag_offset_;
  bool dragging_ = false;
  QButtonGroup* buttons_ = nullptr;
  QProgressBar* output_level_ = nullptr;
  QProgressBar* input_level_ = nullptr;
  QSlider* output_slider_ = nullptr;
  QSlider* input_slider_ = nullptr;
  QSlider* tone_slider_ = nullptr;
  bool updating_output_ = false;
  bool updating_input_ = false;
  std::unique_ptr<VideoContainer> preview_cell_;
};

// Registers in the window registry the maker through which the control
// center builds the test dialog; false takes it away again
// (conf_setting_factory.cc).
void InstallAVTestDialogMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_AV_TEST_DIALOG_H_
