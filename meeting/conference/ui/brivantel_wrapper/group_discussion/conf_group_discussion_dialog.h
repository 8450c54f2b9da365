// The one "Group discussion" window of the process. The room's group
// manager (role 4 or a host of the room, IsSelfGroupManager) plans the
// groups on its list page, sets the options, starts and stops the
// discussion; everyone else sees the plan and "Close". It asks the server
// for the room's group record when it opens and, while a discussion runs,
// every 5 seconds; the answers, the start and stop outcomes and the room's
// group pushes drive its state:
//   0 before the first answer, 1 not started, 2 running, 3 stopping.
// "Close", Escape and the close button keep the plan in the data center;
// a push that closes the window does not. Not modal; deleted on close.
// A business observer for its lifetime. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_DISCUSSION_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_DISCUSSION_DIALOG_H_

#include <cstdint>
#include <string>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QAbstractButton;
class QButtonGroup;
class QStackedLayout;
class QTimer;

namespace conf {

class ConfGroupDiscussionListPage;

class ConfGroupDiscussionDialog : public CustomDialog,
                                  public WidgetManager,
                                  public ConfBusinessWrapper::Observer {
 public:
  enum ButtonId {
    kSettingButton = 0,
    kNewGroupButton = 1,
    kStartButton = 2,
    kStopButton = 3,
    kCloseButton = 4,
  };
  enum State { kInitial = 0, kNotStarted = 1, kRunning = 2, kStopping = 3 };
  static constexpr int kPollMs = 5000;
  static constexpr int kPromptMs = 5000;

  // The dialog, made over `parent` when there is none.
  static ConfGroupDiscussionDialog* GetInstance(QWidget* parent);
  // The open dialog, or null.
  static ConfGroupDiscussionDialog* instance();

  ConfGroupDiscussionDialog(const ConfGroupDiscussionDialog&) = delete;
  ConfGroupDiscussionDialog& operator=(const ConfGroupDiscussionDialog&) =
      delete;
  ~ConfGroupDiscussionDialog() override;

  ConfGroupDiscussionListPage* page() const { return page_; }
  int state() const { return state_; }
  // Null before the first running answer.
  QTimer* poll_timer() const { return poll_timer_; }
  QAbstractButton* button(int id) const;
  // Whether the bar was built for the group manager.
  bool manager_bar() const { return manager_bar_; }

  void OnButtonClicked(int id);
  void RequestGroupDiscussion();
  void SetDiscussionState(int state);
  void StartPollTimer();

  // WidgetManager: closes without keeping the plan.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer.
  void OnTempAdministratorChanged(const std::string& account,
                                  uint32_t old_flags,
                                  uint32_t new_flags,
                                  bool granted) override;
  void OnStartGroupDiscussionResult(int32_t result,
                                    const QConfGroup& group) override;
  void OnGroupDiscussionStarted(const std::string& account,
                                const QConfGroup& group) override;
  void OnStopGroupDiscussionResult(int32_t result) override;
  void OnGroupDiscussionStopped(const std::string& account) override;
  void OnGetGroupDiscussionResult(int32_t result,
                                  const QConfGroup& group) override;
  void OnAccountMovedToGroup(const std::string& account,
                             uint32_t group_id) override;

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  explicit ConfGroupDiscussionDialog(QWidget* parent);
  void StopPollTimer();
  void CloseByPush();

  QStackedLayout* stack_ = nullptr;
  ConfGroupDiscussionListPage* page_ = nullptr;
  QButtonGroup* buttons_ = nullptr;
  QTimer* poll_timer_ = nullptr;
  bool manager_bar_ = false;
  int state_ = kInitial;
};

// Registers (or, with false, removes) the window registry's makers of the
// group discussion dialog and of the join-group progress dialog
// (conf_group_discussion_factory.cc).
void InstallGroupDiscussionMakers(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_DISCUSSION_DIALOG_H_
