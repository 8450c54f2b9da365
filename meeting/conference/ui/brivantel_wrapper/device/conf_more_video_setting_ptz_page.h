// ConfMoreVideoSettingPtzPage: the "Ptz control" page of the more video
// setting dialog. It drives the pan-tilt-zoom camera behind the dialog's
// video: nine named presets with a default one, a direction pad, zoom out
// and in, and the speeds of panning, tilting and zooming, limited by the
// camera's control type as the room reports it. For the own camera every
// operation goes to the local camera control through the control center
// and the data center (which keeps the presets); for another attendee's
// camera it is a relay request to that attendee, whose preset information
// is asked for when the page is built.
//
// A move or zoom starts with the press of its button and stops with its
// release (Qt also reports a release when the pointer leaves the pressed
// button), so the camera never keeps turning; a page that goes while a
// move runs stops it first. The preset list always holds the nine presets.
//
// A business wrapper observer for its lifetime. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_PTZ_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_PTZ_PAGE_H_

#include <cstdint>
#include <memory>
#include <string>

#include <QWidget>

#include "core/vv/video/device_identity.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_records.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

class QButtonGroup;

namespace conf {

class ConfMoreVideoSettingTarget;

// The most a speed box offers for a camera-control type (bits 16 to 18 of
// the device's state): 1 IP camera, 2 TAC, 3 VISCA, 4 Pelco-P, 5 Pelco-D;
// -1 for a kind of speed the camera lacks (the zoom of TAC and Pelco), 0
// for no control.
struct PtzSpeedLimits {
  int32_t horizontal = 0;
  int32_t vertical = 0;
  int32_t zoom = 0;
};
PtzSpeedLimits PtzSpeedLimitsOf(uint32_t ptz_type);

class ConfMoreVideoSettingPtzPage : public QWidget,
                                    public ConfBusinessWrapper::Observer {
 public:
  enum ButtonId {
    kLeftUp = 0,
    kUp = 1,
    kRightUp = 2,
    kLeft = 3,
    kRight = 5,
    kLeftDown = 6,
    kDown = 7,
    kRightDown = 8,
    kZoomOut = 9,
    kZoomIn = 10,
    kDefaultPreset = 11,
    kSetPreset = 12,
    kGotoPreset = 13,
    kCleanPreset = 14,
  };
  static constexpr int kPresetCount = 9;
  static constexpr int kPresetNameLength = 10;

  ConfMoreVideoSettingPtzPage(ConfMoreVideoSettingTarget* dialog,
                              QWidget* parent);
  ConfMoreVideoSettingPtzPage(const ConfMoreVideoSettingPtzPage&) = delete;
  ConfMoreVideoSettingPtzPage& operator=(const ConfMoreVideoSettingPtzPage&) =
      delete;
  ~ConfMoreVideoSettingPtzPage() override;

  int horizontal_speed() const { return horizontal_speed_; }
  int vertical_speed() const { return vertical_speed_; }
  int zoom_speed() const { return zoom_speed_; }

  void OnButtonPressed(int id);
  void OnButtonReleased(int id);
  void OnButtonClicked(int id);
  void OnPresetActivated(int index);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Rebuilds the preset list from the page's table: nine items, the
  // default one selected.
  void RefreshPresetCombo();

  // ConfBusinessWrapper::Observer:
  void OnGetPtzControlInfoRespond(const std::string& sender,
                                  int32_t result,
                                  const PtzPresetInfo& preset_info,
                                  int32_t max_pan_speed,
                                  int32_t max_tilt_speed,
                                  int32_t max_zoom_speed) override;

 private:
  void InitUI();
  bool IsOwn() const;
  std::string CurrentToken() const;
  void Stop();

  // The dialog's key, copied: the page outlives the dialog's own part
  // while the dialog is destroyed.
  const std::string account_;
  const vv::DeviceIdentity device_;
  QButtonGroup* buttons_ = nullptr;
  int horizontal_speed_ = 0;
  int vertical_speed_ = 0;
  int zoom_speed_ = 0;
  // Null for another attendee's camera until its presets arrive.
  std::unique_ptr<PtzPresetSetting> presets_;
  // A move or zoom was started and not yet stopped.
  bool moving_ = false;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DEVICE_CONF_MORE_VIDEO_SETTING_PTZ_PAGE_H_
