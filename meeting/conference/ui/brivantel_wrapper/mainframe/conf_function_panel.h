// ConfFunctionPanel: the right-hand panel of the primary frame's
// workspace. A row of tab buttons (a pop-out button, "Participants(%1)",
// "Text message", "My device") above a stack that shows one docked side
// window at a time, and below it a bottom area, hidden at first, that
// holds the frame's video area while the frame shows the Training layout.
//
// The side windows are the data center's process-wide dockable windows;
// the panel only docks them. A tab whose window does not exist is shown
// disabled with the tool tip "Not available in this version". The text tab
// exists only when the room's start-up options allow text messages.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_FUNCTION_PANEL_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_FUNCTION_PANEL_H_

#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

class QAbstractButton;
class QButtonGroup;
class QStackedLayout;
class QWidget;

namespace conf {

class WidgetContainer;

class ConfFunctionPanel : public BaseWidget,
                          public ConfBusinessWrapper::Observer {
 public:
  // Tab-group ids.
  enum ButtonId {
    kPopupButton = 0,
    kParticipantsButton = 1,
    kTextMessageButton = 2,
    kMyDeviceButton = 3,
  };
  static constexpr int kBottomHolderHeight = 220;

  // Frame 0's panel also follows the business events (the attendee count).
  ConfFunctionPanel(int frame_index, QWidget* parent);
  ConfFunctionPanel(const ConfFunctionPanel&) = delete;
  ConfFunctionPanel& operator=(const ConfFunctionPanel&) = delete;
  // A video area in the bottom area is given back without parent, so that
  // it survives the panel.
  ~ConfFunctionPanel() override;

  // Docking a window sets its frame index and adds it to the stack unless
  // it is there; undocking a window the stack holds gives it frame index
  // -1 and no parent.
  void DockWindow(ConfDockableKind kind);
  void UndockWindow(ConfDockableKind kind);

  // ConfBusinessWrapper::Observer.
  void OnRunStateChanged(const QConfRunState& previous,
                         const QConfRunState& current) override;

  void OnButtonClicked(int id);
  void OnSwitchFunctionPanelModule(int frame_index, FunctionPanelModule module);
  void OnPopupParticipants(int frame_index, bool popup);
  void OnPopupTextMessage(int frame_index, bool popup);
  void OnTransferVideoContainer(int frame_index,
                                QWidget* widget,
                                bool transfer);
  void OnSaveConfig();
  void OnUpdateUnreadMessageCount(int count);

  QAbstractButton* button(int id) const;
  QStackedLayout* stack() const { return stack_; }
  QWidget* bottom_area() const { return bottom_area_; }
  WidgetContainer* bottom_holder() const { return bottom_holder_; }

 private:
  void InitUI();
  ConfDockableWindow* Window(ConfDockableKind kind) const;
  bool StackHolds(ConfDockableWindow* window) const;
  void ShowWindow(ConfDockableKind kind);
  // The popup handlers' shared steps for one of the two windows that pop
  // out.
  void PopupWindow(int frame_index,
                   bool popup,
                   ConfDockableKind kind,
                   int own_button,
                   int other_button,
                   FunctionPanelModule own_module,
                   FunctionPanelModule other_module);

  const int frame_index_;
  QButtonGroup* tab_group_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  QWidget* bottom_area_ = nullptr;
  WidgetContainer* bottom_holder_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_FUNCTION_PANEL_H_
