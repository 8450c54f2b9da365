// ConfVideoSettingDialog: "Video device setting" for one of the user's
// video devices while the conference runs: a live preview, mirror and
// rotate buttons, the capture format ("Local video resolution") and what
// is sent to the others (resolution, frame rate, quality), and for web
// cameras and network streams their sound; for a local camera, how its
// pan-tilt-zoom control is wired (conf_video_setting_dialog_ptz.cc). Every
// control applies its value at once through the control center; a refusal shows
// a 3000 ms toast and leaves the control where the user put it. The dialog
// follows the same settings when they change elsewhere (the control center's
// signals move the controls without calling back) and rejects itself when its
// device goes away.
//
// A frameless dialog with a title band of its own (dragged by its top 32
// pixels). It joins the video wrapper's observers for its lifetime. UI
// thread only; run modally by its opener.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_VIDEO_SETTING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_VIDEO_SETTING_DIALOG_H_

#include <cstdint>
#include <memory>

#include <QDialog>
#include <QMetaType>
#include <QPoint>
#include <QString>

#include "base/sequence_checker.h"
#include "core/vv/video/device_identity.h"
#include "core/vv/video/video_format.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_video_wrapper.h"

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QMouseEvent;
class QWidget;

// One (width, height) pair of the remote resolution list, kept as item
// data.
struct tag_VideoRemoteResolutionData {
  int32_t width = 0;
  int32_t height = 0;
};
Q_DECLARE_METATYPE(tag_VideoRemoteResolutionData)

namespace conf {

class VideoContainer;

class ConfVideoSettingDialog : public QDialog,
                               public ConfVideoWrapper::Observer {
 public:
  enum ButtonId { kMirrorButton = 1, kRotateButton = 2, kShowPtzButton = 3 };
  // The highest encode frame rate the video module takes.
  static constexpr int kMaxEncodeFps = 30;
  static constexpr int kToastMs = 3000;
  static constexpr int kTitleBandHeight = 32;

  ConfVideoSettingDialog(vv::DeviceIdentity device, QWidget* parent);
  ConfVideoSettingDialog(const ConfVideoSettingDialog&) = delete;
  ConfVideoSettingDialog& operator=(const ConfVideoSettingDialog&) = delete;
  ~ConfVideoSettingDialog() override;

  // A remote resolution's list text: "%1 * %2 (4:3)" or "(16:9)" when the
  // height over the width is exactly that in single precision, else
  // "%1 * %2".
  static QString RemoteResolutionText(int width, int height);

  vv::DeviceIdentity device() const { return device_; }
  // The preview cell (its display window holds the pictures).
  VideoContainer* preview() const { return preview_.get(); }
  QWidget* preview_window() const { return preview_host_; }

  // ConfVideoWrapper::Observer.
  void OnVideoDeviceChanged(vv::DeviceIdentity device,
                            bool added,
                            int count,
                            vv::DeviceIdentity previous_main,
                            vv::DeviceIdentity main) override;

  // Handlers of the controls and the control center's signals.
  void OnLocalResolutionActivated(int index);
  void OnRemoteResolutionActivated(int index);
  void OnRemoteFpsChanged(int value);
  void OnRemoteQualityChanged(int value);
  void OnOpenAudioClicked(bool checked);
  void OnAudioVolumeChanged(int value);
  void OnCloseClicked();
  void slot_VideoButton(int id);
  void OnVideoFormatChanged(vv::DeviceIdentity device,
                            const vv::VideoFormat& format);
  void OnVideoEncodeResolutionChanged(vv::DeviceIdentity device,
                                      int width,
                                      int height);
  void OnVideoEncodeFpsChanged(vv::DeviceIdentity device, int fps);
  void OnVideoEncodeQualityChanged(vv::DeviceIdentity device, int quality);

  void StartPreview();
  void StopPreview();

  // The camera-control section of a local camera (kind 0): its stored
  // serial line shown, and each change stored and control reopened.
  void LoadPtzSetting();
  void ApplyPtzSetting();
  void SetPtzControlsEnabled(bool enabled);
  static void UpdatePtzCheckText(QAbstractButton* check);
  void ScrollToBottom();
  void OnPtzTypeActivated(int index);
  void OnPtzComPortActivated(int index);
  void OnPtzBaudRateActivated(int index);
  void OnPtzAddressEdited(const QString& text);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void InitUI();
  void BuildPreview(QWidget* parent);
  void InitVideoControls();
  // The fold check box at `row` of `grid` and the group below it.
  void BuildPtzSection(QWidget* content, QGridLayout* grid, int row);
  void OnShowPtzToggled();
  void UpdateRemoteControls(const vv::VideoFormat& format);
  void UpdateFpsLabel(int value);
  void UpdateQualityLabel(int value);
  void ShowFailure(const char* text, int code);

  QPoint drag_offset_;
  const vv::DeviceIdentity device_;
  std::unique_ptr<VideoContainer> preview_;
  QWidget* preview_host_ = nullptr;
  QButtonGroup* buttons_ = nullptr;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_DIALOG_CONF_VIDEO_SETTING_DIALOG_H_
