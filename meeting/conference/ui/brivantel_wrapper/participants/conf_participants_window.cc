// The participants window's widgets, rights and business events.
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <optional>

#include "meeting/conference/common/conf_attribute_setting.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_search_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_room_authority_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_page.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_waiting_list.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_waiting_room_page.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"
#include "widgets/message_prompt_widget.h"
#include "widgets/peer_text.h"

namespace conf {
namespace {

// Run-state flag bits.
constexpr uint32_t kFreeSpeechFlag = 1u << 0;
constexpr uint32_t kRoomLockedFlag = 1u << 1;
constexpr uint32_t kAllMutedFlag = 1u << 6;
// Room attribute kinds.
constexpr int32_t kLockAttribute = 0;
// These numbers go to PromptRoomAttributeResult as the kind when a toolbar request fails at once,
// and arrive as the kind in the room attribute events, so both directions must use the same
// values.
constexpr int32_t kAllMuteAttribute = 6;
constexpr int32_t kForcedSyncAttribute = 9;
constexpr int kSearchMaxLength = 32;
// How long an arrival in the waiting room is told.
constexpr int kWaitingArrivalToastMs = 5000;

// Returns a reference to the pointer itself, so GetInstance can fill it and the destructor can
// reset it through the same function.
ConfParticipantsWindow*& ParticipantsInstance() {
  static ConfParticipantsWindow* instance = nullptr;
  return instance;
}

// Asks for the data center with false and accepts a null one, so the destructor can use this while
// the center is already gone. The result must be checked for null.
ConfBusinessWrapper* BusinessWrapper() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->business_wrapper() : nullptr;
}

}  // namespace

// The pointer is assigned after the constructor has returned. Code that runs during construction,
// InitUI included, must therefore not call this with true, or it would still see null and build a
// second window. With false the result may be null.
ConfParticipantsWindow* ConfParticipantsWindow::GetInstance(bool create) {
  ConfParticipantsWindow*& instance = ParticipantsInstance();
  if (!instance && create)
    instance = new ConfParticipantsWindow();
  return instance;
}

// Observing starts before InitUI because InitUI ends in RefreshRights, which may send the waiting
// room query whose answer comes back as an observer event. The window is registered as dockable
// last, when its widgets exist.
ConfParticipantsWindow::ConfParticipantsWindow() : BaseWidget(nullptr) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (ConfBusinessWrapper* business = center->business_wrapper())
    business->AddObserver(this);
  InitUI();
  center->SetDockableWindow(ConfDockableKind::kParticipants, this);
}

// Undoes the constructor's registrations. The dockable slot and the instance pointer are cleared
// only while they still hold this window, so a successor that has already taken either place keeps
// it.
ConfParticipantsWindow::~ConfParticipantsWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ConfBusinessWrapper* business = BusinessWrapper())
    business->RemoveObserver(this);
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (center->GetDockableWindow(ConfDockableKind::kParticipants) == this)
      center->SetDockableWindow(ConfDockableKind::kParticipants, nullptr);
  }
  if (ParticipantsInstance() == this)
    ParticipantsInstance() = nullptr;
}

void ConfParticipantsWindow::InitUI() {
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  // Closing the window deletes it, which runs the destructor and resets the instance pointer; the
  // next GetInstance(true) then builds a new window. Pointers to this window must not be kept
  // across a close.
  setAttribute(Qt::WA_DeleteOnClose);
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  // Without a run state the title stays unset here; OnRunStateChanged sets it when the attendee
  // count changes.
  if (const std::optional<QConfRunState> state = center->GetRunState())
    UpdateTitle(state->Get().attendee_count());
  const ConfTheme theme = center->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("participants.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* main_layout = new QVBoxLayout(this);
  main_layout->setSpacing(0);
  main_layout->setContentsMargins(0, 0, 2, 0);

  auto* search_row = new QHBoxLayout();
  search_row->setSpacing(0);
  search_row->setContentsMargins(8, 8, 8, 8);
  search_edit_ = new QLineEdit(this);
  search_edit_->setObjectName(QStringLiteral("search_edit"));
  search_edit_->setPlaceholderText(QObject::tr("Search participants"));
  search_edit_->setClearButtonEnabled(true);
  search_edit_->setMaxLength(kSearchMaxLength);
  search_edit_->addAction(
      QIcon(theme.GetThemeImagePath(QStringLiteral("participants/search.png"))),
      QLineEdit::LeadingPosition);
  // Queued: the search runs after the edit has finished its change.
  connect(search_edit_, &QLineEdit::textChanged, this,
          &ConfParticipantsWindow::OnSearchTextChanged, Qt::QueuedConnection);
  search_row->addWidget(search_edit_);
  main_layout->addLayout(search_row, 0);

  // Three pages share this space: the full tree, the search hits and the no-result label.
  // OnSearchTextChanged and ShowSearchResult choose between them.
  participants_stack_ = new QStackedLayout();
  tree_ = new ConfParticipantsTree(this);
  tree_->setObjectName(QStringLiteral("participants_tree"));
  search_tree_ = new ConfParticipantsSearchTree(this);
  search_tree_->setObjectName(QStringLiteral("participants_search_tree"));
  no_result_label_ =
      new QLabel(QObject::tr("No relevant participants found"), this);
  no_result_label_->setObjectName(QStringLiteral("participants_search_label"));
  no_result_label_->setAlignment(Qt::AlignHCenter);
  participants_stack_->addWidget(tree_);
  participants_stack_->addWidget(search_tree_);
  participants_stack_->addWidget(no_result_label_);
  participants_stack_->setCurrentWidget(tree_);
  main_layout->addLayout(participants_stack_, 2);

  more_tab_widget_ = new QWidget(this);
  more_tab_widget_->setObjectName(QStringLiteral("more_tab_widget"));
  auto* more_layout = new QVBoxLayout(more_tab_widget_);
  more_layout->setSpacing(0);
  more_layout->setContentsMargins(0, 0, 0, 0);
  auto* tab_row = new QHBoxLayout();
  tab_row->setSpacing(0);
  tab_row->setContentsMargins(5, 0, 5, 0);
  tab_group_ = new QButtonGroup(this);
  // Exclusive, so checking one tab unchecks the other; ShowTab and user clicks rely on this and
  // never uncheck a tab themselves.
  tab_group_->setExclusive(true);
  fold_tab_button_ = new QCheckBox(more_tab_widget_);
  fold_tab_button_->setObjectName(QStringLiteral("fold_tab_button"));
  tab_row->addWidget(fold_tab_button_, 0);
  wait_room_button_ = new QPushButton(more_tab_widget_);
  wait_room_button_->setObjectName(QStringLiteral("wait_room_button"));
  wait_room_button_->setCheckable(true);
  tab_group_->addButton(wait_room_button_, kWaitingRoomTab);
  tab_row->addWidget(wait_room_button_, 1, Qt::AlignCenter);
  auto* split_column = new QVBoxLayout();
  split_column->setSpacing(0);
  split_column->setContentsMargins(0, 5, 0, 5);
  split_bar_ = new QWidget(more_tab_widget_);
  split_bar_->setObjectName(QStringLiteral("v_split_bar"));
  auto* split_layout = new QHBoxLayout(split_bar_);
  split_layout->setContentsMargins(1, 0, 0, 0);
  split_column->addWidget(split_bar_);
  tab_row->addLayout(split_column);
  speak_seats_button_ =
      new QPushButton(QObject::tr("Speak seats"), more_tab_widget_);
  speak_seats_button_->setObjectName(QStringLiteral("speak_seats_button"));
  speak_seats_button_->setCheckable(true);
  tab_group_->addButton(speak_seats_button_, kSpeakSeatsTab);
  tab_row->addWidget(speak_seats_button_, 1, Qt::AlignCenter);
  // Both tabs start hidden, and the RefreshRights call at the end of InitUI decides which of them
  // appear.
  wait_room_button_->hide();
  speak_seats_button_->hide();
  split_bar_->hide();
  more_layout->addLayout(tab_row);
  page_container_ = new QWidget(more_tab_widget_);
  page_stack_ = new QStackedLayout(page_container_);
  page_stack_->setObjectName(QStringLiteral("stackedLayout"));
  waiting_room_page_ = new ConfWaitingRoomPage(this);
  waiting_room_page_->setObjectName(QStringLiteral("waiting_room_page"));
  speak_seats_page_ = new ConfSpeakSeatsPage(this);
  speak_seats_page_->setObjectName(QStringLiteral("speak_seats_page"));
  page_stack_->addWidget(waiting_room_page_);
  page_stack_->addWidget(speak_seats_page_);
  // Hidden to match the fold box, which starts unchecked; from here on OnFoldStateChanged keeps
  // the two in step.
  page_container_->hide();
  more_layout->addWidget(page_container_);
  more_tab_widget_->hide();
  main_layout->addWidget(more_tab_widget_, 0);
  // idClicked is not sent for setChecked, so when ShowTab selects a tab in code the folded pages
  // stay folded.
  connect(tab_group_, &QButtonGroup::idClicked, this,
          &ConfParticipantsWindow::OnTabClicked);
  // Unlike the click signal above, stateChanged is also sent when code changes the box, and
  // OnTabClicked depends on that to unfold the pages.
  connect(fold_tab_button_, &QCheckBox::stateChanged, this,
          &ConfParticipantsWindow::OnFoldStateChanged);

  toolbar_ = new QWidget(this);
  toolbar_->setObjectName(QStringLiteral("participants_toolbar"));
  auto* tool_layout = new QHBoxLayout(toolbar_);
  tool_layout->setSpacing(5);
  tool_layout->setContentsMargins(8, 8, 8, 8);
  tool_group_ = new QButtonGroup(this);
  // The tools are commands and not a choice of one, so the group serves just to map buttons to
  // ids.
  tool_group_->setExclusive(false);
  struct Tool {
    const char* name;
    int id;
  } const kTools[] = {
      {"all_mute_button", kAllMuteButton},
      {"lock_conf_button", kLockRoomButton},
      {"more_operation_button", kMoreButton},
  };
  // The buttons get no text here. UpdateToolBar labels the first two from the room's flags, and
  // the fixed text of the third is set below.
  for (const Tool& tool : kTools) {
    auto* button = new QPushButton(toolbar_);
    button->setObjectName(QLatin1String(tool.name));
    tool_group_->addButton(button, tool.id);
    tool_layout->addWidget(button);
  }
  QPushButton* more = tool_button(kMoreButton);
  more->setText(QObject::tr("More"));
  toolbar_->hide();
  main_layout->addWidget(toolbar_, 0);
  connect(tool_group_, &QButtonGroup::idClicked, this,
          &ConfParticipantsWindow::OnToolBarClicked);

  // The control center may be null, and then neither signal is connected for the life of this
  // window.
  if (ConfControlCenter* control = center->control_center()) {
    connect(control, &ConfControlCenter::sig_SpeakSeatsAccountCount, this,
            &ConfParticipantsWindow::OnSpeakSeatsAccountCount);
    connect(control, &ConfControlCenter::sig_PrepareJoinGroupDiscussion, this,
            &ConfParticipantsWindow::OnPrepareJoinGroupDiscussion);
  }
  // Must stay last, since it touches the toolbar, both tabs and both pages created above.
  RefreshRights();
}

// Gives null for an id that is not in tool_group_. The callers use the result unchecked, so pass
// only ids from the kTools table, and only after InitUI has filled the group.
QPushButton* ConfParticipantsWindow::tool_button(int id) const {
  return qobject_cast<QPushButton*>(tool_group_->button(id));
}

QWidget* ConfParticipantsWindow::current_page() const {
  return participants_stack_->currentWidget();
}

void ConfParticipantsWindow::UpdateTitle(uint32_t count) {
  setWindowTitle(QObject::tr("Participants(%1)").arg(count));
}

// --- Rights.

void ConfParticipantsWindow::RefreshRights() {
  // Each step reads the current state afresh, so the whole can be repeated after any event that
  // may have changed the user's rights. A repeat may send the waiting room query again.
  UpdateToolBar();
  UpdateWaitingRoom();
  UpdateSpeakSeats();
}

// The toolbar's visibility follows the user's own rights, the labels follow the room's flags.
// Without a run state the visibility is still updated while the labels keep their last text.
void ConfParticipantsWindow::UpdateToolBar() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  toolbar_->setVisible(center->IsSelfSpeechUnrestricted());
  const std::optional<QConfRunState> state = center->GetRunState();
  if (!state)
    return;
  const uint32_t flags = state->Get().mode_flags();
  // A label names what the next click will do, not the present state. With flags 0x42, bits 1 and
  // 6 are set and the buttons read "Unlock room" and "Unmute".
  tool_button(kAllMuteButton)
      ->setText((flags & kAllMutedFlag) ? QObject::tr("Unmute")
                                        : QObject::tr("Mute all"));
  tool_button(kLockRoomButton)
      ->setText((flags & kRoomLockedFlag) ? QObject::tr("Unlock room")
                                          : QObject::tr("Lock room"));
}

// The waiting room matters while the user has the rights, the room is locked and knocking is on.
// If one of these fails, or there is no run state or engine, the tab is hidden at once; otherwise
// the list is asked for.
void ConfParticipantsWindow::UpdateWaitingRoom() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfRunState> state = center->GetRunState();
  Base* engine = center->GetEngine();
  if (center->IsSelfSpeechUnrestricted() && state &&
      (state->Get().mode_flags() & kRoomLockedFlag) && engine &&
      ConfAttributeSetting(engine->GetConfAttribute()).GetKnock()) {
    // The answer arrives as OnGetWaitingListResult; nothing while the room
    // is not entered.
    if (ConfBusinessWrapper* business = BusinessWrapper()) {
      if (business->business())
        business->business()->QueryWaitingRoom();
    }
    // Returns without touching the tab: it keeps its present look until UpdateWaitingRoomCount
    // runs with the answer.
    return;
  }
  ShowWaitingRoomButton(false);
}

// Takes the number from the page's rows, so call it after the page has been changed. At 0 the tab
// goes away; at 1 or more it is shown with the count.
void ConfParticipantsWindow::UpdateWaitingRoomCount() {
  const int count = waiting_room_page_->row_count();
  wait_room_button_->setText(QObject::tr("Waiting room(%1)").arg(count));
  ShowWaitingRoomButton(count != 0);
}

// The tab is shown while speech is managed; a missing control center counts as not managed. The
// select dialog has no use without the tab, so it is closed too, but false is passed so that none
// is created for closing.
void ConfParticipantsWindow::UpdateSpeakSeats() {
  ConfControlCenter* control = ParticipantsControl();
  const bool show = control && control->IsSpeechManaged();
  ShowSpeakSeatsButton(show);
  if (!show) {
    if (ConfSpeakSeatsSelectDialog* dialog =
            ConfSpeakSeatsSelectDialog::GetInstance(false))
      dialog->close();
  }
}

void ConfParticipantsWindow::ShowWaitingRoomButton(bool show) {
  ShowTab(wait_room_button_, waiting_room_page_, speak_seats_button_,
          speak_seats_page_, show);
}

void ConfParticipantsWindow::ShowSpeakSeatsButton(bool show) {
  ShowTab(speak_seats_button_, speak_seats_page_, wait_room_button_,
          waiting_room_page_, show);
}

// Shared by both tabs, with the roles swapped by the caller. Showing a second tab adds the split
// bar and leaves the user's selected page alone; showing the first one also selects it. Hiding a
// tab hands the selection to the other one if that is visible, else the whole area goes.
void ConfParticipantsWindow::ShowTab(QPushButton* this_tab,
                                     QWidget* this_page,
                                     QPushButton* other_tab,
                                     QWidget* other_page,
                                     bool show) {
  this_tab->setVisible(show);
  if (show) {
    // Comes before the test of other_tab, because isVisible is false for a child while its parent
    // is hidden.
    more_tab_widget_->setVisible(true);
    if (other_tab->isVisible()) {
      split_bar_->setVisible(true);
      return;
    }
    split_bar_->hide();
    this_tab->setChecked(true);
    page_stack_->setCurrentWidget(this_page);
    return;
  }
  split_bar_->hide();
  if (other_tab->isVisible()) {
    other_tab->setChecked(true);
    page_stack_->setCurrentWidget(other_page);
  } else {
    more_tab_widget_->hide();
  }
}

// --- Widgets.

void ConfParticipantsWindow::OnSearchTextChanged(const QString& text) {
  const std::string search = text.toStdString();
  // Stored even when empty: LoadAttendees, OnAttendeesRemoved and ShowSearchResult read it to
  // learn whether a search is running.
  search_tree_->set_search_text(search);
  if (search.empty()) {
    participants_stack_->setCurrentWidget(tree_);
    return;
  }
  // The hits come from the full tree, so a search finds just the attendees that tree holds by now.
  search_tree_->Reload(tree_->FindAccountsByName(search));
  ShowSearchResult();
}

// Does nothing without a search text, so the attendee events can call it unconditionally and the
// full tree stays in front.
void ConfParticipantsWindow::ShowSearchResult() {
  if (search_tree_->search_text().empty())
    return;
  if (search_tree_->row_count() > 0)
    participants_stack_->setCurrentWidget(search_tree_);
  else
    participants_stack_->setCurrentWidget(no_result_label_);
}

// The More button is handled first because it needs neither the control center nor a run state.
// The other two return silently when either is missing.
void ConfParticipantsWindow::OnToolBarClicked(int id) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (id == kMoreButton) {
    center->ShowRoomAuthorityDialog();
    return;
  }
  ConfControlCenter* control = center->control_center();
  const std::optional<QConfRunState> state = center->GetRunState();
  if (!control || !state)
    return;
  const uint32_t flags = state->Get().mode_flags();
  if (id == kAllMuteButton) {
    // The direction comes from the room's current flags and not from the label: with bit 6 set,
    // mute is false and the click unmutes.
    const bool mute = !(flags & kAllMutedFlag);
    // A nonzero return is a request that failed at once and is told here. Later outcomes are told
    // by OnSetRoomAttributeResult and OnRoomAttributeChanged.
    if (const int error = control->SetRoomAllMute(mute))
      control->PromptRoomAttributeResult(error, kAllMuteAttribute, mute);
  } else if (id == kLockRoomButton) {
    const bool lock = !(flags & kRoomLockedFlag);
    // Only locking is refused outside the current room; unlocking still goes through.
    if (lock && !center->IsCurrentRoom()) {
      MessagePromptWidget::Prompt(
          QObject::tr("Error"),
          QObject::tr("It is forbidden to lock the meeting room during group "
                      "discussion."),
          kPromptMs, QString(), QString(), nullptr);
      return;
    }
    if (const int error = control->LockRoom(lock))
      control->PromptRoomAttributeResult(error, kLockAttribute, lock);
  }
}

void ConfParticipantsWindow::OnTabClicked(int id) {
  if (id == kWaitingRoomTab)
    page_stack_->setCurrentWidget(waiting_room_page_);
  else
    page_stack_->setCurrentWidget(speak_seats_page_);
  // Checking the box sends stateChanged, and OnFoldStateChanged then shows the container. The page
  // was selected above, so the area opens on the right one. If the box is already checked, only
  // the page changes.
  if (!fold_tab_button_->isChecked())
    fold_tab_button_->setChecked(true);
}

void ConfParticipantsWindow::OnFoldStateChanged(int state) {
  page_container_->setVisible(state == Qt::Checked);
}

// Changes the text alone; whether the tab is seen is up to UpdateSpeakSeats. A count of 0 drops
// the brackets.
void ConfParticipantsWindow::OnSpeakSeatsAccountCount(int count) {
  speak_seats_button_->setText(count != 0
                                   ? QObject::tr("Speak seats(%1)").arg(count)
                                   : QObject::tr("Speak seats"));
}

void ConfParticipantsWindow::OnPrepareJoinGroupDiscussion(
    uint32_t /*group_id*/) {
  // Clearing the edit sends textChanged through a queued connection, so OnSearchTextChanged runs
  // after tree_ has been emptied and then brings the full tree to the front. An empty edit would
  // send nothing, hence the test.
  if (!search_edit_->text().isEmpty())
    search_edit_->clear();
  tree_->Clear();
}

// --- Business events.

void ConfParticipantsWindow::OnConnectionStateChanged(int32_t /*result*/) {
  MessagePromptWidget::Prompt(
      QObject::tr("Error"),
      QObject::tr("You are disconnected from the conference network "
                  "connection and are reconnecting..."),
      0, QString(), QString(), nullptr);
}

void ConfParticipantsWindow::OnEnterConference(int32_t result) {
  // Rights are read again on entry, since the waiting room query made while the window was built
  // may have come too early to be answered.
  if (result == 0)
    RefreshRights();
}

void ConfParticipantsWindow::OnRunStateChanged(const QConfRunState& previous,
                                               const QConfRunState& current) {
  // The exclusive or leaves the bits that differ. From 0x01 to 0x43 it gives 0x42: the toolbar and
  // the waiting room are updated, while the speak seats are not, as bit 0 stayed the same.
  const uint32_t changed =
      previous.Get().mode_flags() ^ current.Get().mode_flags();
  if (changed & (kAllMutedFlag | kRoomLockedFlag))
    UpdateToolBar();
  if (changed & kRoomLockedFlag)
    UpdateWaitingRoom();
  if (changed & kFreeSpeechFlag)
    UpdateSpeakSeats();
  if (previous.Get().attendee_count() != current.Get().attendee_count())
    UpdateTitle(current.Get().attendee_count());
}

// Serves added and updated attendees alike. Each record goes to the full tree, and to the search
// tree as well if a search is running and the name matches.
void ConfParticipantsWindow::LoadAttendees(
    const std::vector<QConfAttendee>& attendees) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::string& search = search_tree_->search_text();
  for (const QConfAttendee& attendee : attendees) {
    const std::string& account = attendee.Get().base().account();
    center->GetAccountInfo(account);
    tree_->UpdateAttendee(attendee);
    // Skipped while the round tour queue is empty.
    if (center->round_tour_queue().Count() > 0)
      tree_->UpdateRoundTourQueue(account, true);
    // A plain, case-sensitive substring test on UTF-8 text: "ann" is found in "Joanna" but not in
    // "Ann".
    if (!search.empty() &&
        center->GetAttendeeDisplayName(attendee).toStdString().find(search) !=
            std::string::npos)
      search_tree_->UpdateAttendee(attendee);
  }
  // Done once after the loop, as the first matching row must replace the no-result label with the
  // search tree.
  ShowSearchResult();
}

void ConfParticipantsWindow::OnAttendeesAdded(
    const std::vector<QConfAttendee>& attendees) {
  LoadAttendees(attendees);
}

void ConfParticipantsWindow::OnAttendeesUpdated(
    const std::vector<QConfAttendee>& /*old_records*/,
    const std::vector<QConfAttendee>& new_records) {
  // The old records are not needed, because each new record is loaded whole.
  LoadAttendees(new_records);
}

void ConfParticipantsWindow::OnAttendeesRemoved(
    const std::vector<std::string>& accounts) {
  const bool searching = !search_tree_->search_text().empty();
  for (const std::string& account : accounts) {
    tree_->RemoveAttendee(account);
    if (searching)
      search_tree_->RemoveItem(account);
  }
  // Removing the last hit brings the no-result label up.
  ShowSearchResult();
}

void ConfParticipantsWindow::OnApplyKeynoteSpeakerResult(int32_t result,
                                                         const std::string&,
                                                         uint32_t,
                                                         uint32_t,
                                                         bool) {
  // A keynote speaker has the same speech rights as a manager, so a granted application can change
  // the toolbar and both tabs.
  if (result == 0)
    RefreshRights();
}

void ConfParticipantsWindow::OnKeynoteSpeakerChanged(const std::string&,
                                                     uint32_t,
                                                     uint32_t,
                                                     bool) {
  // The account is not looked at, so the rights are also read again when the change concerns
  // someone else.
  RefreshRights();
}

void ConfParticipantsWindow::OnSetTempAdministratorResult(
    int32_t result,
    const std::string& account,
    uint32_t,
    uint32_t,
    bool) {
  // Another account's change does not alter this user's rights, so only the user's own leads to a
  // refresh.
  if (result == 0 && ConfDataCenter::GetInstance(true)->IsSelfAccount(account))
    RefreshRights();
}

void ConfParticipantsWindow::OnApplyTempAdministratorResult(
    int32_t result,
    const std::string&) {
  if (result == 0)
    RefreshRights();
}

void ConfParticipantsWindow::OnTempAdministratorChanged(
    const std::string& account,
    uint32_t,
    uint32_t,
    bool) {
  if (ConfDataCenter::GetInstance(true)->IsSelfAccount(account))
    RefreshRights();
}

void ConfParticipantsWindow::OnAttributeChanged(const QConfAttribute& previous,
                                                const QConfAttribute& current) {
  // Of all the room's attributes, knocking is the one UpdateWaitingRoom depends on, so other
  // changes are ignored here.
  if (ConfAttributeSetting(previous).GetKnock() !=
      ConfAttributeSetting(current).GetKnock())
    UpdateWaitingRoom();
}

void ConfParticipantsWindow::OnWaitingAttendeeChanged(
    const std::string& account,
    const std::string& name,
    bool left,
    int32_t /*value*/) {
  // An arrival is told, as the small count on the button goes unseen.
  const bool arrived =
      !left && waiting_room_page_->waiting_list()->FindRow(account) < 0;
  // Must come after the FindRow test above: once the page has taken in the new account, it would
  // no longer count as an arrival. A repeated notice for an account already listed updates the
  // page without a second toast.
  waiting_room_page_->UpdateWaitingAttendee(account, name, !left);
  UpdateWaitingRoomCount();
  if (arrived) {
    ShowToast(QObject::tr("%1 is waiting in the waiting room.")
                  .arg(IsolatedPeerText(
                      QString::fromStdString(name.empty() ? account : name))),
              nullptr, kWaitingArrivalToastMs);
  }
}

void ConfParticipantsWindow::OnGetWaitingListResult(
    int32_t result,
    const std::vector<QConfWaitEntryAttendee>& waiting) {
  // A failed query leaves the list and the tab as they were.
  if (result != 0)
    return;
  waiting_room_page_->Reload(waiting);
  // Runs after Reload so that it counts the new rows; an empty answer hides the tab.
  UpdateWaitingRoomCount();
}

void ConfParticipantsWindow::OnSetRoomAttributeResult(int32_t result,
                                                      int32_t kind,
                                                      int32_t value) {
  // Success is not told here, since OnRoomAttributeChanged prompts with result 0 when the change
  // takes effect.
  if (result == 0)
    return;
  if (ConfControlCenter* control = ParticipantsControl())
    control->PromptRoomAttributeResult(result, kind, value);
}

void ConfParticipantsWindow::OnRoomAttributeChanged(
    const std::string& /*operator_account*/,
    int32_t kind,
    int32_t value) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfControlCenter* control = center->control_center();
  if (!control)
    return;
  // Every kind is prompted; the steps after this concern forced layout sync alone.
  control->PromptRoomAttributeResult(0, kind, value);
  if (kind != kForcedSyncAttribute)
    return;
  // While another host syncs and the whiteboard is marked editable, value 1 passes false to
  // SetWhiteboardEditable and value 0 passes true. Without a session nothing changes.
  ConferenceSession* session = center->conference_session();
  // Another host forcing its layout makes the whiteboard read-only.
  if (session && session->layout_sync()->another_syncs() &&
      center->whiteboard_editable())
    control->SetWhiteboardEditable(value == 0, false);
}

}  // namespace conf
