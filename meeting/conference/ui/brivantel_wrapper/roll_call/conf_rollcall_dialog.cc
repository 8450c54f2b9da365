/*
 * Runs a roll call: shows one participant at a time in a video cell, takes the mark "In the seat"
 * or "Absent", and lists the outcome in a table. Clicking a row or switching on a mode leads to
 * CallAttendee, which closes the shown video before ShowAttendee opens the next; MarkAttendee
 * stores the mark, and CallNext moves on while a mode is on. Marks live in RollCallResultMap and
 * outlast the dialog. rows_ and table_ must hold the same participants in the same order, because
 * one row index is used for both. Conference events add, remove and rename rows and reopen the
 * shown video.
 */
#include "meeting/conference/ui/brivantel_wrapper/roll_call/conf_rollcall_dialog.h"

#include <algorithm>
#include <array>
#include <list>
#include <optional>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/time.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_cell_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/roll_call/conf_roll_call_draw.h"
#include "meeting/conference/ui/brivantel_wrapper/roll_call/conf_roll_call_result_list_item_ex.h"
#include "meeting/conference/ui/brivantel_wrapper/roll_call/conf_roll_call_results.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_export.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_table.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_time_text.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_windows.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

// The dialog ShowInstance hands out; null until the first call and again once that dialog is
// destroyed.
ConfRollcallDialog* g_instance = nullptr;

// The cell's device while no video is open. ShowAttendee opens no video for a main device of this
// value.
constexpr uint32_t kNoDevice = 0xFFFFFFFFu;
// Bit 1 of an attendee's flags, value 2: flags of 6 have it, flags of 5 do not.
constexpr uint32_t kSpeakingFlag = 1u << 1;
constexpr int kCountFont = 10;
// Object names of the count labels, in the order in which RefreshStatistics lists its texts; the
// two must change together.
constexpr std::array<const char*, 4> kCountLabels = {
    "total_count_label", "call_count_label", "not_call_count_label",
    "call_rate_label"};

// Cells must be of this class for the table to sort by the called and seated flags. The table
// takes ownership at setItem.
ConfRollCallResultListItemEx* NewCell(const QString& text) {
  auto* cell = new ConfRollCallResultListItemEx(text);
  cell->setTextAlignment(Qt::AlignCenter);
  return cell;
}

QString StateText(bool in_the_seat) {
  return in_the_seat ? QObject::tr("In the seat") : QObject::tr("Absent");
}

// Empty when the account is not in the conference; AddRow then falls back on the name kept with
// the mark.
QString DisplayName(const std::string& account) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
  return attendee ? center->GetAttendeeDisplayName(*attendee) : QString();
}

}  // namespace

ConfRollcallDialog::ConfRollcallDialog(QWidget* parent) : CustomDialog(parent) {
  InitUI();
  if (ConfBusinessWrapper* wrapper =
          ConfDataCenter::GetInstance(true)->business_wrapper()) {
    // The callbacks use the table and the video cell, so observing starts only after the interface
    // is set up.
    wrapper->AddObserver(this);
  }
}

ConfRollcallDialog::~ConfRollcallDialog() {
  // A speaking right granted by the call and the opened video go with it.
  StopShowingAttendee();
  // The data center may be null here, and then there is nothing to unregister from.
  if (ConfDataCenter* data_center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* wrapper = data_center->business_wrapper())
      wrapper->RemoveObserver(this);
  }
  if (g_instance == this)
    g_instance = nullptr;
  // Released after StopShowingAttendee has used it, and before the base class destructors delete
  // the child windows.
  cell_.reset();
}

ConfRollcallDialog* ConfRollcallDialog::instance() {
  return g_instance;
}

ConfRollcallDialog* ConfRollcallDialog::ShowInstance() {
  if (!g_instance)
    g_instance = new ConfRollcallDialog(nullptr);
  ShowOverPrimaryFrame(g_instance);
  return g_instance;
}

void ConfRollcallDialog::SetupContent(QWidget* workspace) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  SetTitle(QObject::tr("Roll call"));
  setWindowTitle(QObject::tr("Roll call"));
  // Closing destroys the dialog, so the next ShowInstance builds a new one, and ReloadList brings
  // the marks back from RollCallResultMap.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(850, 600);
  const ConfTheme theme = center->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("roll_call_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  actions_ = new QButtonGroup(this);
  // Not exclusive: in an exclusive group a click could not uncheck the voice check box again.
  actions_->setExclusive(false);
  connect(actions_, &QButtonGroup::idClicked, this,
          [this](int id) { OnButtonClicked(id); });

  ConfSettingData* settings = center->settings();
  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);
  QWidget* label_widget =
      NewCountLabels(workspace, kCountLabels,
                     settings ? &settings->fonts[kCountFont] : nullptr);
  column->addWidget(label_widget);

  auto* middle = new QHBoxLayout();
  middle->setSpacing(20);
  middle->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QGridLayout();
  panel->setSpacing(20);
  panel->setContentsMargins(0, 0, 0, 0);
  auto* cell_window = new BaseNativeWindow(workspace, true);
  auto* band_window = new ConfSoundbandWindow(cell_window);
  auto* display_window = new ConfVideoDisplayWindow(cell_window);
  cell_ = std::make_unique<VideoContainer>(cell_window, band_window,
                                           display_window, nullptr);
  // The flag means that no video is open; StopShowingAttendee tests it to decide whether there is
  // a source to detach and a stream to close.
  cell_->SetFlag(true);
  cell_->SetFillMode(0);
  cell_->set_device(kNoDevice);
  cell_window->setMinimumSize(320, 240);
  cell_window->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  panel->addWidget(cell_window, 0, 0, 1, 2, Qt::AlignCenter);
  panel->addWidget(NewResultLabel("name_label", workspace), 1, 0, 1, 2,
                   Qt::AlignCenter);
  const struct {
    int id;
    const char* name;
    QString text;
    int row;
    int column;
  } buttons[] = {
      {kInTheSeat, "in_the_seat_button", QObject::tr("In the seat"), 2, 0},
      {kAbsent, "absent_button", QObject::tr("Absent"), 2, 1},
      {kSequence, "sequence_button", QObject::tr("Sequence roll call"), 3, 0},
      {kRandom, "random_button", QObject::tr("Random roll call"), 3, 1},
  };
  modes_ = new QButtonGroup(this);
  // Not exclusive, so that a second click can switch a mode off; OnModeButtonClicked keeps the two
  // from being on together.
  modes_->setExclusive(false);
  connect(modes_, &QButtonGroup::idClicked, this,
          [this](int id) { OnModeButtonClicked(id); });
  for (const auto& entry : buttons) {
    auto* button = new QPushButton(entry.text, workspace);
    button->setObjectName(QString::fromLatin1(entry.name));
    // The grid row decides the role: buttons in row 3 are checkable modes, the others plain
    // actions. Moving a button to another row can change its group and its handler.
    const bool mode = entry.row == 3;
    if (mode) {
      button->setCheckable(true);
      modes_->addButton(button, entry.id);
    } else {
      actions_->addButton(button, entry.id);
    }
    panel->addWidget(button, entry.row, entry.column,
                     (entry.column == 0 ? Qt::AlignRight : Qt::AlignLeft) |
                         Qt::AlignVCenter);
  }
  middle->addLayout(panel, 0);

  table_ = NewResultTable(workspace, RollCallResultKind());
  QHeaderView* header = table_->horizontalHeader();
  middle->addWidget(table_, 0);
  column->addLayout(middle);
  // Needs table_ in place, since it adds rows and sorts them.
  ReloadList();
  connect(header, &QHeaderView::sectionClicked, this,
          [this](int section) { OnHeaderClicked(section); });
  connect(
      table_, &QTableWidget::cellClicked, this,
      [this](int row, int cell_column) { OnCellClicked(row, cell_column); });

  auto* split = new QWidget(workspace);
  split->setObjectName(QStringLiteral("h_split_bar"));
  auto* split_layout = new QHBoxLayout(split);
  split_layout->setContentsMargins(0, 1, 0, 0);
  column->addWidget(split);
  voice_ = new QCheckBox(QObject::tr("Voice roll call"), workspace);
  actions_->addButton(voice_, kVoice);
  column->addWidget(voice_);
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(5, 0, 5, 0);
  auto* stop = new QPushButton(QObject::tr("All stop speaking"), workspace);
  stop->setObjectName(QStringLiteral("all_stop_speak_btn"));
  actions_->addButton(stop, kAllStopSpeaking);
  row->addWidget(stop);
  row->addStretch();
  auto* clean = new QPushButton(QObject::tr("Clean up"), workspace);
  clean->setObjectName(QStringLiteral("save_btn"));
  actions_->addButton(clean, kCleanUp);
  row->addWidget(clean);
  auto* export_button = new QPushButton(QObject::tr("Export"), workspace);
  export_button->setObjectName(QStringLiteral("save_btn"));
  actions_->addButton(export_button, kExport);
  row->addWidget(export_button);
  column->addLayout(row);
  // Comes last, as it counts the rows ReloadList added and fills the labels created at the top.
  RefreshStatistics();
}

bool ConfRollcallDialog::AllowEscapeClose() {
  return true;
}

void ConfRollcallDialog::CloseWidget() {
  close();
}

QPushButton* ConfRollcallDialog::mode_button(int id) const {
  return qobject_cast<QPushButton*>(modes_->button(id));
}

// Null for kVoice: its button is a QCheckBox, which the cast turns down.
QPushButton* ConfRollcallDialog::action_button(int id) const {
  return qobject_cast<QPushButton*>(actions_->button(id));
}

// Empty while nobody is being shown.
const std::string& ConfRollcallDialog::shown_account() const {
  return cell_->account();
}

// Sorts both lists by the same column and order, so that a row index keeps meaning the same
// participant in each. Descending order turns the table's groups round as well: rows in the seat
// come first, uncalled ones last.
void ConfRollcallDialog::Sort() {
  table_->sortItems(sort_column_, sort_order_);
  rows_.Sort(sort_column_, sort_order_);
}

// Adds only missing accounts, so an online participant who also has a mark gets one row. AddRow
// does not sort, hence the single sort at the end.
void ConfRollcallDialog::ReloadList() {
  std::list<std::string> accounts;
  if (ConfControlCenter* control =
          ConfDataCenter::GetInstance(true)->control_center()) {
    control->LoadOnlineAccountList(accounts, false);
  }
  for (const std::string& account : accounts) {
    if (FindRow(account) == -1)
      AddRow(account);
  }
  // Participants marked before they left are listed again.
  for (const auto& [account, result] : RollCallResultMap()) {
    if (FindRow(account) == -1)
      AddRow(account);
  }
  Sort();
}

int ConfRollcallDialog::FindRow(const std::string& account) const {
  return rows_.Find(account);
}

// Adds a row and returns its index, or -1 when neither the conference nor a mark gives a name. The
// index holds only until the next Sort.
int ConfRollcallDialog::AddRow(const std::string& account) {
  const RollCallResults& results = RollCallResultMap();
  const auto found = results.find(account);
  const RollCallResult* result =
      found == results.end() ? nullptr : &found->second;
  QString name = DisplayName(account);
  if (name.isEmpty() && result)
    name = result->name;
  if (name.isEmpty())
    return -1;
  ResultRow added;
  added.account = account;
  added.name = name;
  added.has_result = result != nullptr;
  added.in_the_seat = result && result->in_the_seat;
  if (result) {
    added.state = StateText(result->in_the_seat);
    added.time = ResultTimeText(result->time);
  }
  const int row = table_->rowCount();
  table_->setRowCount(row + 1);
  rows_.Add(added);
  auto* first = NewCell(added.name);
  first->setData(Qt::UserRole, QString::fromStdString(account));
  // Only the first cell carries the flags; ConfRollCallResultListItemEx looks them up there even
  // when another column is sorted. A participant marked absent has true and false, which sorts
  // between uncalled and seated rows.
  first->setData(Qt::UserRole + 1, added.has_result);
  first->setData(Qt::UserRole + 2, added.in_the_seat);
  table_->setItem(row, 0, first);
  table_->setItem(row, 1, NewCell(added.state));
  table_->setItem(row, 2, NewCell(added.time));
  return row;
}

// A participant already on display is left alone, so a second click on the same row does not
// reopen the video.
void ConfRollcallDialog::CallAttendee(const std::string& account) {
  if (account == cell_->account())
    return;
  // A copy: stopping the display empties the cell's account.
  const std::string called = account;
  // The old display must end first: ShowAttendee overwrites the account and device that closing
  // the old video needs.
  StopShowingAttendee();
  ShowAttendee(called);
  const int row = FindRow(called);
  if (row != -1)
    table_->selectRow(row);
}

// Expects a cell emptied by StopShowingAttendee. For an account that is not in the conference the
// cell stays empty and the name label is cleared.
void ConfRollcallDialog::ShowAttendee(const std::string& account) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
  if (attendee) {
    ConfControlCenter* control = center->control_center();
    // With voice roll call on, the right to speak is granted only to a participant who lacks it.
    if (voice_->isChecked() && control &&
        ((*attendee)->flags() & kSpeakingFlag) == 0) {
      control->AuthorizeSpeak(account, true);
    }
    // Set before the camera is looked at, so that a participant without video can still be marked.
    cell_->set_account(account);
    const uint32_t device = (*attendee)->main_video_device();
    if (device != kNoDevice) {
      cell_->SetFlag(false);
      if (!cell_->renderer()) {
        cell_->SetRenderer(
            std::unique_ptr<vv::VideoRenderInterface>(CreateWindowRenderer(
                dynamic_cast<QWidget*>(cell_->video()->native_window()))));
      }
      cell_->set_device(device);
      ConfVideoWrapper* wrapper = center->video_wrapper();
      Video* video = wrapper ? wrapper->video() : nullptr;
      // The user's own video comes from the local source and needs no OpenVideo. A remote one is
      // asked for at the cell's size, and its OpenVideo is matched by the CloseVideo in
      // StopShowingAttendee.
      if (center->IsSelfAccount(account)) {
        cell_->SetVideoSource(video ? video->GetLocalVideoSource(device)
                                    : nullptr);
      } else {
        cell_->SetVideoSource(
            video ? video->GetRemoteVideoSource(account, device, cell_->width(),
                                                cell_->height())
                  : nullptr);
        center->GetAccountInfo(account)->OpenVideo(device);
      }
    }
  }
  SetNameLabel(attendee ? center->GetAttendeeDisplayName(*attendee)
                        : QString());
}

// Undoes ShowAttendee. Does nothing when nobody is shown, so calling it twice does no harm.
void ConfRollcallDialog::StopShowingAttendee() {
  if (!cell_ || cell_->account().empty())
    return;
  const std::string shown = cell_->account();
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (center && voice_->isChecked()) {
    const std::optional<QConfAttendee> attendee = center->FindAttendee(shown);
    ConfControlCenter* control = center->control_center();
    if (attendee && control && ((*attendee)->flags() & kSpeakingFlag) != 0)
      control->AuthorizeSpeak(shown, false);
  }
  // Source and renderer are detached before the stream is closed. CloseVideo needs the cell's
  // device, so that is reset only afterwards.
  if (!cell_->IsFlagged()) {
    cell_->SetVideoSource(nullptr);
    cell_->AttachRenderer(nullptr);
    if (center && !center->IsSelfAccount(shown)) {
      if (ConfAccountInfo* info = center->FindAccountInfo(shown))
        info->CloseVideo(cell_->device());
    }
  }
  cell_->set_account(std::string());
  cell_->set_device(kNoDevice);
  cell_->SetFlag(true);
  SetNameLabel(QString());
}

void ConfRollcallDialog::SetNameLabel(const QString& name) {
  if (auto* label = findChild<QLabel*>(QStringLiteral("name_label")))
    label->setText(name);
}

// Marks the participant on display and does nothing without one. A second mark replaces the first,
// along with its name and time.
void ConfRollcallDialog::MarkAttendee(bool in_the_seat) {
  const std::string account = cell_->account();
  if (account.empty())
    return;
  const int64_t now = base::Time::Now().ToInternalValue();
  RollCallResultMap()[account] = {DisplayName(account), in_the_seat, now};
  const int row = FindRow(account);
  if (row != -1) {
    ResultRow& marked = rows_.at(row);
    marked.has_result = true;
    marked.in_the_seat = in_the_seat;
    marked.state = StateText(in_the_seat);
    marked.time = ResultTimeText(now);
    ShowResultRow(table_, row, rows_.at(row));
  }
  // Must follow the update of the row: with has_result still false, CallNext could pick the
  // participant just marked.
  CallNext();
  RefreshStatistics();
}

// Calls an unmarked participant: in sequence the first one in the current sort order, at random
// one drawn from them all. With A marked and B and C not, sequence gives B, while random draws
// index 0 or 1 for B or C. With no mode on, the next call is left to a click in the table.
void ConfRollcallDialog::CallNext() {
  const int mode = modes_->checkedId();
  if (mode != kSequence && mode != kRandom)
    return;
  std::vector<std::string> uncalled;
  for (const ResultRow& row : rows_.rows()) {
    if (!row.has_result) {
      uncalled.push_back(row.account);
      if (mode == kSequence)
        break;
    }
  }
  if (!uncalled.empty()) {
    size_t index = 0;
    if (mode == kRandom) {
      index = static_cast<size_t>(DrawRollCallIndex(uncalled.size()));
    }
    CallAttendee(uncalled[index]);
    return;
  }
  // setChecked does not emit idClicked, so switching the modes off here does not run
  // OnModeButtonClicked.
  mode_button(kSequence)->setChecked(false);
  mode_button(kRandom)->setChecked(false);
  MessageBoxWidget::Information(this, QObject::tr("Prompt"),
                                QObject::tr("Roll call finish!"));
}

// Changes the row and the name label; the mark in RollCallResultMap keeps the name it was stored
// with.
void ConfRollcallDialog::UpdateRowName(const std::string& account,
                                       const std::string& nickname) {
  const int row = FindRow(account);
  if (row != -1) {
    rows_.at(row).name = QString::fromStdString(nickname);
    ShowResultRow(table_, row, rows_.at(row));
  }
  if (!account.empty() && account == cell_->account())
    SetNameLabel(QString::fromStdString(nickname));
}

// With 8 rows and 2 marks this shows 6 not called and a rate of 25.0%. An empty table gives a rate
// of 0 instead of a division by zero.
void ConfRollcallDialog::RefreshStatistics() {
  const int total = table_->rowCount();
  const int called = static_cast<int>(RollCallResultMap().size());
  // Marks are counted from the map and not from the rows, so the difference is kept from going
  // below zero.
  const int not_called = std::max(0, total - called);
  const double rate = total > 0 ? static_cast<double>(called) / total : 0;
  SetCountLabels(this, kCountLabels,
                 {QObject::tr("Number of participants\n\n%1").arg(total),
                  QObject::tr("Actual number of roll call\n\n%1").arg(called),
                  QObject::tr("Number of not roll call\n\n%1").arg(not_called),
                  QObject::tr("Roll call rate\n\n%1%")
                      .arg(QString::number(rate * 100, 'f', 1))});
}

void ConfRollcallDialog::OnButtonClicked(int id) {
  switch (id) {
    case kInTheSeat:
      MarkAttendee(true);
      break;
    case kAbsent:
      MarkAttendee(false);
      break;
    case kAllStopSpeaking:
      if (ConfControlCenter* control =
              ConfDataCenter::GetInstance(true)->control_center()) {
        control->SetRoomAllowSpeech(false);
      }
      break;
    case kCleanUp:
      RollCallResultMap().clear();
      // CallNext reads the rows' own has_result, so clearing the map alone would leave these
      // participants treated as called.
      for (int row = 0; row < rows_.size(); ++row) {
        ResultRow& cleaned = rows_.at(row);
        cleaned.has_result = false;
        cleaned.in_the_seat = false;
        cleaned.state.clear();
        cleaned.time.clear();
        ShowResultRow(table_, row, rows_.at(row));
      }
      RefreshStatistics();
      break;
    case kExport:
      ExportResult();
      break;
    default:
      // The voice check box is read when the display changes.
      break;
  }
}

void ConfRollcallDialog::OnModeButtonClicked(int id) {
  if (id != kSequence && id != kRandom)
    return;
  QPushButton* clicked = mode_button(id);
  // The click has already changed the state: unchecked means the mode was just switched off, and
  // nobody is called.
  if (!clicked->isChecked())
    return;
  // Done before CallNext, which asks the group for its one checked mode.
  mode_button(id == kSequence ? kRandom : kSequence)->setChecked(false);
  CallNext();
}

void ConfRollcallDialog::OnHeaderClicked(int section) {
  sort_column_ = section;
  // One order is shared by the columns and flips at each click, also when a different header is
  // clicked.
  sort_order_ = sort_order_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                  : Qt::AscendingOrder;
  Sort();
}

void ConfRollcallDialog::OnCellClicked(int row, int /*column*/) {
  // The clicked table row indexes rows_ directly, which holds only because Sort orders both alike.
  if (row >= 0 && row < rows_.size())
    CallAttendee(rows_.at(row).account);
}

void ConfRollcallDialog::ExportResult() {
  ExportResultRows(this, RollCallResultKind(), rows_.rows());
}

void ConfRollcallDialog::OnAttendeesAdded(
    const std::vector<QConfAttendee>& attendees) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  bool added = false;
  for (const QConfAttendee& attendee : attendees) {
    const std::string& account = attendee->base().account();
    // A participant who was marked, left and came back still has a row, so no second one is added.
    if (center->IsSelfAccount(account) || FindRow(account) != -1)
      continue;
    // AddRow stands left of the || so that it runs for each new account; the other way round, the
    // first success would skip the rest.
    added = AddRow(account) != -1 || added;
  }
  if (added) {
    Sort();
    RefreshStatistics();
  }
}

void ConfRollcallDialog::OnAttendeesRemoved(
    const std::vector<std::string>& accounts) {
  const RollCallResults& results = RollCallResultMap();
  for (const std::string& account : accounts) {
    const int row = FindRow(account);
    // A marked participant keeps the row after leaving, so the result stays listed and is
    // exported. An unmarked one goes from both lists at the same index.
    if (row != -1 && results.find(account) == results.end()) {
      table_->removeRow(row);
      rows_.Remove(row);
    }
    if (!account.empty() && account == cell_->account())
      StopShowingAttendee();
  }
  Sort();
  RefreshStatistics();
}

// Reopens the display when the main camera of the shown participant changes. The device passed in
// only decides whether to act; ShowAttendee reads the current one from the attendee.
void ConfRollcallDialog::FollowMainVideo(const std::string& account,
                                         uint32_t device) {
  if (account.empty() || account != cell_->account() ||
      device == cell_->device()) {
    return;
  }
  // Copied because the parameter may refer to the cell's own string, which StopShowingAttendee
  // empties.
  const std::string shown = account;
  StopShowingAttendee();
  ShowAttendee(shown);
}

void ConfRollcallDialog::OnMainVideoDeviceChanged(const std::string& account,
                                                  uint32_t /*old_device*/,
                                                  uint32_t new_device) {
  FollowMainVideo(account, new_device);
}

void ConfRollcallDialog::OnVideoDevicesChanged(
    const std::string& account,
    const std::vector<QVideoDeviceState>& /*old_devices*/,
    const std::vector<QVideoDeviceState>& /*new_devices*/,
    uint32_t /*old_main*/,
    uint32_t new_main) {
  // If OnMainVideoDeviceChanged has already switched the cell to this device, FollowMainVideo
  // finds it equal and does nothing.
  FollowMainVideo(account, new_main);
}

void ConfRollcallDialog::OnNicknameChanged(const std::string& account,
                                           const std::string& /*old_nickname*/,
                                           const std::string& new_nickname) {
  UpdateRowName(account, new_nickname);
}

}  // namespace conf
