// ConfScreenShareSelectDialog: "Please select what you want to share", the
// modal dialog before the own screen is shared. Two grids of live
// thumbnails (every screen, every application window of other programs),
// fed by two desktop-capture preprocessors; one exclusive button group
// over both, so one source is checked. "Start share" (or a double click)
// selects the source for capture and asks the room to share; while the
// answer is awaited only "Cancel" responds. A refusal shows the error and
// re-enables the rest; success stores the shared-sound and own-windows
// options and accepts. The control bar starts the share itself on the
// room's answer.
//
// At most one lives at a time (GetInstance). UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_SELECT_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_SELECT_DIALOG_H_

#include <cstdint>
#include <memory>

#include "core/vv/desktop_capturer/desktop_capture_preprocessor.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QAbstractButton;
class QButtonGroup;

namespace conf {

class ConfScreenShareObjectLayout;

class ConfScreenShareSelectDialog : public CustomDialog,
                                    public WidgetManager,
                                    public ConfBusinessWrapper::Observer {
  Q_OBJECT

 public:
  // Pictures per second of every thumbnail.
  static constexpr float kThumbnailRate = 4;

  explicit ConfScreenShareSelectDialog(QWidget* parent);
  ConfScreenShareSelectDialog(const ConfScreenShareSelectDialog&) = delete;
  ConfScreenShareSelectDialog& operator=(const ConfScreenShareSelectDialog&) =
      delete;
  ~ConfScreenShareSelectDialog() override;

  // The live dialog, or null.
  static ConfScreenShareSelectDialog* GetInstance();

  QButtonGroup* button_group() const { return group_; }
  ConfScreenShareObjectLayout* desktop_grid() const { return desktop_grid_; }
  ConfScreenShareObjectLayout* window_grid() const { return window_grid_; }

  // Asks the room to share the source (`type` 0 a screen, 1 a window).
  void StartShare(int type, int id);
  // Disables, or enables again, everything but "Cancel".
  void SetBusy(bool busy);

  // WidgetManager:
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer:
  void OnRequestScreenShareResult(int32_t error) override;

 public slots:
  void slot_ItemGroup(QAbstractButton* button);
  void slot_ItemSelect(QAbstractButton* button);
  void slot_ShareOwner();
  void slot_StartShare();
  void slot_Cancel();

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  static QString RequestFailureText(int32_t error);

  QButtonGroup* group_ = nullptr;
  ConfScreenShareObjectLayout* desktop_grid_ = nullptr;
  ConfScreenShareObjectLayout* window_grid_ = nullptr;
  std::unique_ptr<vv::DesktopCapturePreprocessorInterface> screen_source_;
  std::unique_ptr<vv::DesktopCapturePreprocessorInterface> window_source_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_SELECT_DIALOG_H_
