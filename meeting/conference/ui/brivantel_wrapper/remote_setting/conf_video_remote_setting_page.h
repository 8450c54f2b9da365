// The "Video" page of the remote setting dialog: the video part of another
// participant's settings snapshot (its cameras with their formats, send
// sizes, rates and quality, their serial camera control, the video text
// and the video options), and every change the user makes sent at once to
// that participant's client as a relay request. It never touches the local
// settings or devices and reports only requests that could not be sent (a
// box, then the page hides until it is chosen again).
//
// Only the user's changes send: every value the page shows itself is set
// with the control's signals blocked, and each snapshot replaces every
// list. The device records, the main device and the camera-control lines
// are the page's whole memory of the participant; they change by the
// page's own successful sends and the participant's renames.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_VIDEO_REMOTE_SETTING_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_VIDEO_REMOTE_SETTING_PAGE_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QWidget>

#include "meeting/conference/common/pb/conf_remote_setting.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

class QButtonGroup;
class QComboBox;

namespace conf {

class ConfRelayMessage;

class ConfVideoRemoteSettingPage : public QWidget,
                                   public ConfBusinessWrapper::Observer {
  Q_OBJECT

 public:
  // Button ids of the check boxes and push buttons.
  enum ButtonId {
    kDisable = 1,
    kRename = 2,
    kShowName = 3,
    kMainDevice = 4,
    kDisablePreview = 5,
    kVolumeBar = 9,
    kAntiJitter = 11,
    kPreviewDetection = 12,
    kSvcSend = 13,
    kDebugInfo = 14,
  };
  // The highest send frame rate offered.
  static constexpr int kMaxFrameRate = 30;

  // A camera's serial control line as the page keeps it.
  struct PtzLine {
    int32_t protocol = 2;
    uint8_t address = 0;
    int32_t baud_rate = 9600;
    std::string com_port;
    bool operator==(const PtzLine&) const = default;
  };

  ConfVideoRemoteSettingPage(const std::string& account, QWidget* parent);
  ~ConfVideoRemoteSettingPage() override;

  void SetVideoSetting(const ConfRemoteSetting::Video& video);

  // The current device's record, null while none is chosen.
  const ConfRemoteSetting::VideoDevice* CurrentDevice() const;
  uint32_t main_device_id() const { return main_device_id_; }

  // ConfBusinessWrapper::Observer.
  void OnVideoDeviceShowTextChanged(const std::string& account,
                                    uint32_t device,
                                    const std::string& text) override;
  void OnVideoDeviceNameChanged(const std::string& account,
                                uint32_t device,
                                const std::string& name) override;

 private slots:
  void slot_ButtonClicked(int id);
  void slot_DeviceActivated(int index);
  void slot_LocalResolutionActivated(int index);
  void slot_RemoteResolutionActivated(int index);
  void slot_RemoteFpsChanged(int value);
  void slot_RemoteQualityChanged(int value);
  void slot_PtzChanged();
  void slot_TextTypeActivated(int index);
  void slot_TextPositionActivated(int index);
  void slot_FillModeActivated(int index);
  void slot_SvcRecvTypeActivated(int index);
  void slot_DegradationActivated(int index);
  void slot_QualityScaleChanged(int value);

 private:
  void InitUI();
  ConfRemoteSetting::VideoDevice* MutableCurrentDevice();
  void ShowDevice(const ConfRemoteSetting::VideoDevice& device);
  void ShowFormat(const ConfRemoteSetting::VideoDevice& device,
                  const ConfRemoteSetting::VideoFormat& format);
  void ShowPtzLine(const ConfRemoteSetting::VideoDevice& device);
  void SetPtzDetailsEnabled(bool enabled);
  // Non-zero: the error box, then the page hides.
  void PromptError(int code);
  QComboBox* Combo(const char* name) const;

  QButtonGroup* buttons_ = nullptr;
  const std::string account_;
  uint32_t main_device_id_ = 0xFFFFFFFFu;
  // The snapshot's devices in combo order (item data is the index).
  std::vector<ConfRemoteSetting::VideoDevice> devices_;
  std::map<uint32_t, PtzLine> ptz_lines_;
  bool has_serial_ports_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_VIDEO_REMOTE_SETTING_PAGE_H_
