// ConfScreenShareToolWidget: the floating bar at the top centre of the
// primary screen while a screen share runs, for the own share (made with
// the own account) or for watching another participant's share (made with
// the sharer's account). It offers the conference actions the hidden main
// window would (speaking, the sound and camera menus, keynote speaker, own
// video, participants), the share's own actions (notes, remote control and
// stop for the own share; display options and full screen for a viewer)
// and the "more" menu. It folds up out of the way 1500 ms after the pointer
// leaves it, leaving a 10-pixel strip, and slides back when the pointer
// enters that strip. It carries the remote-control dialogue of the share
// as prompts and a question box, stops the own share when capturing fails
// or the data-operation right is withdrawn, and while it exists turns the
// program hot keys into application-wide shortcuts.
//
// One per process (GetInstance); whoever opens it forgets the instance
// before closing it (CloseInstance), and only then does the window system's
// close take effect. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_TOOL_WIDGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_TOOL_WIDGET_H_

#include <cstdint>
#include <map>
#include <string>

#include <QKeySequence>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_hot_keys.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_screen_share_provider_wrapper.h"
#include "widgets/widget_manager.h"

class QButtonGroup;
class QPropertyAnimation;
class QPushButton;
class QShortcut;
class QTimer;

namespace conf {

class ConfScreenShareToolWidget
    : public QWidget,
      public WidgetManager,
      public ConfBusinessWrapper::Observer,
      public ConfScreenShareProviderWrapper::Observer {
 public:
  // The buttons' ids in the bar's button group.
  enum ButtonId {
    kApplySpeak = 0,
    kAudioDevice = 1,
    kApplyKeynote = 2,
    kShareVideo = 3,
    kVideoDevice = 4,
    kParticipants = 6,
    kNotes = 7,
    kControl = 8,
    kOption = 9,
    kMore = 10,
    kStopShare = 11,
    kFullscreen = 12,
  };
  static constexpr int kShowMs = 500;
  static constexpr int kHideMs = 1000;
  static constexpr int kHideDelayMs = 1500;
  // What stays on the screen of a folded bar.
  static constexpr int kFoldedStrip = 10;

  // The bar; made for `sharer` and recorded when `create` is set and there
  // is none. A bar keeps the account it was made for.
  static ConfScreenShareToolWidget* GetInstance(const std::string& sharer,
                                                bool create);
  // The bar without making one; null when there is none.
  static ConfScreenShareToolWidget* FindInstance();
  // Forgets the bar, then closes (and so deletes) it; nothing without one.
  static void CloseInstance();

  ConfScreenShareToolWidget(const ConfScreenShareToolWidget&) = delete;
  ConfScreenShareToolWidget& operator=(const ConfScreenShareToolWidget&) =
      delete;
  ~ConfScreenShareToolWidget() override;

  const std::string& sharer() const { return sharer_; }
  // Whether the bar serves the own share.
  bool IsOwnShare() const;
  QButtonGroup* buttons() const { return buttons_; }

  // Places the bar at the top centre of the primary screen and shows it
  // for the own share, or for a viewer who views others' shares
  // automatically; nothing while it is visible.
  void MoveToTopCenter();

  void SetApplySpeakState(bool on);
  void SetApplyKeynoteState(bool on);
  void SetShareVideoState(bool on);
  void SetFullscreenState(bool on);

  // Program hot keys become shortcuts while `open`; otherwise every
  // shortcut goes.
  void OpenHotKeys(bool open);
  void OnSetHotKey(HotkeyType type, HotkeyState state, QKeySequence key);
  // The shortcut of the hot key, or null.
  QShortcut* FindShortcut(int type) const;

  void OnPopupParticipants(int frame_index, bool popup);
  void OnDataOpChanged(bool enable);

  // WidgetManager.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer.
  void OnApplySpeakResult(int32_t result,
                          const std::string& account,
                          uint32_t old_flags,
                          uint32_t new_flags,
                          bool apply) override;
  void OnSpeakStateChanged(const std::string& account,
                           uint32_t old_flags,
                           uint32_t new_flags,
                           bool on) override;
  void OnApplyKeynoteSpeakerResult(int32_t result,
                                   const std::string& account,
                                   uint32_t old_flags,
                                   uint32_t new_flags,
                                   bool apply) override;
  void OnKeynoteSpeakerChanged(const std::string& account,
                               uint32_t old_flags,
                               uint32_t new_flags,
                               bool on) override;
  void OnShareVideoChanged(const std::string& account, bool shared) override;
  void OnApplyRemoteControlResult(int32_t result,
                                  const std::string& account) override;
  void OnRemoteControlRequest(const std::string& requester,
                              const std::string& own_account) override;
  void OnRemoteControlStopped(const std::string& controller,
                              const std::string& sharer) override;
  void OnRemoteControlStarted(int32_t result,
                              const std::string& account,
                              bool on) override;
  void OnRemoteControlAnswer(const std::string& requester,
                             const std::string& sharer,
                             bool agreed) override;
  void OnTakeBackRemoteControlResult(int32_t result,
                                     const std::string& account) override;
  void OnRemoteControlTakenBack(const std::string& controller,
                                const std::string& sharer) override;
  void OnAuthorizeRemoteControlResult(int32_t result,
                                      const std::string& account) override;
  void OnRemoteControlGiven(const std::string& controller,
                            const std::string& sharer) override;

  // ConfScreenShareProviderWrapper::Observer.
  void OnCaptureError() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A bar whose width changes (a button's text, a translation, a button
  // shown or hidden) stays centred on the primary screen.
  void resizeEvent(QResizeEvent* event) override;

 private:
  explicit ConfScreenShareToolWidget(const std::string& sharer);

  void InitUI();
  QPushButton* AddButton(int id, const char* object_name, bool checkable);
  void ConnectControlCenter();
  void OnButtonClicked(int id);
  void StartHideTimer();
  void FoldToolBar();
  void AddHotKeyShortcut(int type, const QKeySequence& key);
  void RemoveHotKeyShortcut(int type);
  void OnHotKeyActivated();
  void AnswerRemoteControl(const std::string& requester, bool agree);
  // Ends the own share in the room.
  void StopOwnShare();
  // Checks a stateful button and gives it the texts of that state.
  void SetButtonState(int id, bool on);

  const std::string sharer_;
  bool question_open_ = false;
  QButtonGroup* buttons_ = nullptr;
  QWidget* tool_widget_ = nullptr;
  QPropertyAnimation* show_animation_ = nullptr;
  QPropertyAnimation* hide_animation_ = nullptr;
  QTimer* hide_timer_ = nullptr;
  std::map<int, QShortcut*> shortcuts_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_TOOL_WIDGET_H_
