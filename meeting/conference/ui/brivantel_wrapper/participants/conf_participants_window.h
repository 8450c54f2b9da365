// The participants side window: the participant tree with its name
// search, and, for managers, the tool bar with "Mute all", "Lock room" and
// "More". It turns the attendee list's arrivals, replaced records and
// departures into tree updates and the run state into the tool bar's and
// the title's texts.
//
// One per process, made at the conference's start (before any frame,
// named "participants_window") and registered as the data center's
// dockable participants window: a main frame's function panel docks it, or
// it floats as a window of its own; closing the floating window docks it
// back. Below the trees, for managers, the waiting room and the speaker
// seats pages share a tab row; "More" opens the room authority dialog.
//
// Joins the business wrapper's observers for its lifetime. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_WINDOW_H_

#include <cstdint>
#include <string>
#include <vector>

#include <QByteArray>

#include "base/sequence_checker.h"
#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/widget_manager.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace conf {

class ConfParticipantsSearchTree;
class ConfParticipantsTree;
class ConfSpeakSeatsPage;
class ConfWaitingRoomPage;

class ConfParticipantsWindow : public BaseWidget,
                               public WidgetManager,
                               public ConfBusinessWrapper::Observer,
                               public ConfDockableWindow {
 public:
  enum ToolId {
    kAllMuteButton = 0,
    kLockRoomButton = 1,
    kMoreButton = 2,
  };
  enum TabId {
    kWaitingRoomTab = 0,
    kSpeakSeatsTab = 1,
  };
  static constexpr int kPopupWidth = 330;
  static constexpr int kPopupHeight = 600;
  static constexpr int kPromptMs = 5000;

  // The window; made (without parent) when there is none and `create`.
  static ConfParticipantsWindow* GetInstance(bool create);

  ConfParticipantsWindow(const ConfParticipantsWindow&) = delete;
  ConfParticipantsWindow& operator=(const ConfParticipantsWindow&) = delete;
  ~ConfParticipantsWindow() override;

  // ConfDockableWindow.
  QWidget* window() override { return this; }
  int frame_index() const override { return frame_index_; }
  void SetFrameIndex(int frame_index) override { frame_index_ = frame_index; }
  void SetPopup(bool popup) override;

  // WidgetManager: a floating window closes; a docked one stays.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer.
  void OnConnectionStateChanged(int32_t result) override;
  void OnEnterConference(int32_t result) override;
  void OnRunStateChanged(const QConfRunState& previous,
                         const QConfRunState& current) override;
  // Arrivals (the entry snapshot's new attendees and each arrival) and the
  // records the entry replaced are loaded alike.
  void OnAttendeesAdded(const std::vector<QConfAttendee>& attendees) override;
  void OnAttendeesUpdated(
      const std::vector<QConfAttendee>& old_records,
      const std::vector<QConfAttendee>& new_records) override;
  void OnAttendeesRemoved(const std::vector<std::string>& accounts) override;
  void OnApplyKeynoteSpeakerResult(int32_t result,
                                   const std::string& account,
                                   uint32_t old_flags,
                                   uint32_t new_flags,
                                   bool apply) override;
  void OnKeynoteSpeakerChanged(const std::string& account,
                               uint32_t old_flags,
                               uint32_t new_flags,
                               bool on) override;
  void OnSetTempAdministratorResult(int32_t result,
                                    const std::string& account,
                                    uint32_t old_flags,
                                    uint32_t new_flags,
                                    bool grant) override;
  void OnApplyTempAdministratorResult(int32_t result,
                                      const std::string& own_account) override;
  void OnTempAdministratorChanged(const std::string& account,
                                  uint32_t old_flags,
                                  uint32_t new_flags,
                                  bool granted) override;
  void OnAttributeChanged(const QConfAttribute& previous,
                          const QConfAttribute& current) override;
  void OnWaitingAttendeeChanged(const std::string& account,
                                const std::string& name,
                                bool left,
                                int32_t value) override;
  void OnGetWaitingListResult(
      int32_t result,
      const std::vector<QConfWaitEntryAttendee>& waiting) override;
  void OnSetRoomAttributeResult(int32_t result,
                                int32_t kind,
                                int32_t value) override;
  void OnRoomAttributeChanged(const std::string& operator_account,
                              int32_t kind,
                              int32_t value) override;

  // Handlers of the window's widgets and the control center's signals.
  void OnSearchTextChanged(const QString& text);
  void OnToolBarClicked(int id);
  void OnTabClicked(int id);
  void OnFoldStateChanged(int state);
  void OnSpeakSeatsAccountCount(int count);
  void OnPrepareJoinGroupDiscussion(uint32_t group_id);

  ConfParticipantsTree* participants_tree() const { return tree_; }
  ConfParticipantsSearchTree* search_tree() const { return search_tree_; }
  QLabel* no_result_label() const { return no_result_label_; }
  QLineEdit* search_edit() const { return search_edit_; }
  QWidget* toolbar() const { return toolbar_; }
  QPushButton* tool_button(int id) const;
  ConfWaitingRoomPage* waiting_room_page() const { return waiting_room_page_; }
  ConfSpeakSeatsPage* speak_seats_page() const { return speak_seats_page_; }
  QPushButton* waiting_room_button() const { return wait_room_button_; }
  QPushButton* speak_seats_button() const { return speak_seats_button_; }
  QCheckBox* fold_tab_button() const { return fold_tab_button_; }
  // The page the participants stack shows.
  QWidget* current_page() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void OnGeometryTimeout() override;

 private:
  ConfParticipantsWindow();

  void InitUI();
  // The tool bar, the waiting room and the speaker seats, in that order.
  void RefreshRights();
  void UpdateToolBar();
  void UpdateWaitingRoom();
  void UpdateWaitingRoomCount();
  void UpdateSpeakSeats();
  void ShowWaitingRoomButton(bool show);
  void ShowSpeakSeatsButton(bool show);
  void ShowTab(QPushButton* this_tab,
               QWidget* this_page,
               QPushButton* other_tab,
               QWidget* other_page,
               bool show);
  void UpdateTitle(uint32_t count);
  void LoadAttendees(const std::vector<QConfAttendee>& attendees);
  // The search tree when it has rows, else the no-result label, while a
  // search text is set.
  void ShowSearchResult();

  int frame_index_ = -1;
  QByteArray saved_geometry_;
  QButtonGroup* tool_group_ = nullptr;
  QButtonGroup* tab_group_ = nullptr;
  QStackedLayout* participants_stack_ = nullptr;
  ConfParticipantsTree* tree_ = nullptr;
  ConfParticipantsSearchTree* search_tree_ = nullptr;
  QLabel* no_result_label_ = nullptr;
  QLineEdit* search_edit_ = nullptr;
  QWidget* more_tab_widget_ = nullptr;
  QWidget* split_bar_ = nullptr;
  QWidget* page_container_ = nullptr;
  QStackedLayout* page_stack_ = nullptr;
  ConfWaitingRoomPage* waiting_room_page_ = nullptr;
  ConfSpeakSeatsPage* speak_seats_page_ = nullptr;
  QPushButton* wait_room_button_ = nullptr;
  QPushButton* speak_seats_button_ = nullptr;
  QCheckBox* fold_tab_button_ = nullptr;
  QWidget* toolbar_ = nullptr;
  SEQUENCE_CHECKER(sequence_checker_);
};

// The start-up's makers of the window, of the room authority dialog and of
// the participant settings menu: registers them in the window registry
// (ConfDataCenter::CreateParticipantsWindow, ShowRoomAuthorityDialog,
// ShowParticipantMenu), or takes them away (conf_participants_factory.cc).
void InstallParticipantsWindowMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_WINDOW_H_
