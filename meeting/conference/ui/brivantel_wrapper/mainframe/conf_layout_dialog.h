// ConfLayoutDialog: the one process-wide, non-modal dialog in which the
// user picks each screen's layout: a list of the desktop's screens (hidden
// with one screen) and a page per screen (ConfLayoutPage) with the
// Standard and Training layouts (first screen, while a data module is
// offered) and the eighteen screen layouts; the pages of further screens
// start and stop their frames. Choices go straight to the control center;
// the dialog stores none of them. It closes, and deletes itself, when it
// loses activation, on Escape, at shut-down and when a screen share
// starts in the room. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_LAYOUT_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_LAYOUT_DIALOG_H_

#include <string>

#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QButtonGroup;
class QShowEvent;

namespace conf {

class ConfLayoutDialog : public CustomDialog,
                         public WidgetManager,
                         public ConfBusinessWrapper::Observer {
 public:
  // The instance; made with `parent` (and joined to the business
  // observers) when there is none and `create` is set.
  static ConfLayoutDialog* GetInstance(QWidget* parent, bool create);

  ConfLayoutDialog(const ConfLayoutDialog&) = delete;
  ConfLayoutDialog& operator=(const ConfLayoutDialog&) = delete;
  ~ConfLayoutDialog() override;

  // One list entry "<n> screen" and its page.
  void AddScreenPage(int screen_index);

  // WidgetManager.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer: a share of the own screen accepted, or
  // anybody's share started, closes the dialog.
  void OnRequestScreenShareResult(int32_t result) override;
  void OnScreenShareStarted(const std::string& account) override;

 protected:
  void SetupContent(QWidget* workspace) override;
  // The buttons ask for the width of their captions and pictures once the
  // theme's sheet is applied, which is at the first show: the dialog then
  // takes the size they ask for.
  void showEvent(QShowEvent* event) override;

 private:
  explicit ConfLayoutDialog(QWidget* parent);
};

// One screen's page of the dialog.
class ConfLayoutPage : public BaseWidget {
 public:
  // Id of the "Start this screen" box in the start group.
  static constexpr int kStartScreenId = 0;

  ConfLayoutPage(int frame_index, QWidget* parent);
  ~ConfLayoutPage() override;

  int frame_index() const { return frame_index_; }
  QButtonGroup* start_group() const { return start_group_; }
  QButtonGroup* screen_layout_group() const { return screen_layout_group_; }

  void OnMainLayoutClicked(int id);
  void OnScreenLayoutClicked(int id);
  void OnStartScreenClicked(int id);
  // The first screen's page follows layout changes made elsewhere.
  void OnChangeLayout(int frame_index, PvConferenceLayout layout);

 private:
  void InitUI();

  const int frame_index_;
  QButtonGroup* start_group_ = nullptr;
  QButtonGroup* screen_layout_group_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_LAYOUT_DIALOG_H_
