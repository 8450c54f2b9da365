/*
 * Keeps an ordered table of speaker seats, one row per account, and lets a manager grant or end
 * speech, remove seats and reorder them by dragging. A seat is either set by hand through
 * OnSetSeats or automatic, added when an attendee applies to speak and removed once that attendee
 * neither speaks nor applies. Room events mostly end in UpdateAttendeeSeat for one attendee or
 * RefreshSeats for the whole table. seats_ and selected_ point at name items that the table owns,
 * so an item must leave both before its row is deleted, and a moved row must keep its item.
 */
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_list.h"

#include <QByteArray>
#include <QDataStream>
#include <QDropEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMimeData>
#include <QObject>
#include <QTableWidgetItem>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"
#include "widgets/peer_text.h"

namespace conf {
namespace {

// What the state cell shows, beside its icon.
constexpr int kStateRole = Qt::UserRole + 2;
// The format in which Qt's item views describe dragged items; its first number is the row of the
// first one.
constexpr char kItemListMime[] = "application/x-qabstractitemmodeldatalist";

// Without settings a default-made set of options applies, so callers needn't test for null.
ConfSettingData::SpeakSeats SeatOptions() {
  ConfSettingData* settings = ParticipantsCenter()->settings();
  return settings ? settings->speak_seats : ConfSettingData::SpeakSeats();
}

// False without a control center as well; the handlers that ask this then leave the seats alone.
bool SeatsManaged() {
  ConfControlCenter* control = ParticipantsControl();
  return control && control->IsSpeechManaged();
}

// A null item gives an empty account.
std::string SeatAccountOf(const QTableWidgetItem* item) {
  return item ? item->data(ConfSpeakSeatsList::kAccountRole)
                    .toString()
                    .toStdString()
              : std::string();
}

bool RecordSpeaks(const std::optional<QConfAttendee>& record) {
  return record && (record->Get().flags() & kAttendeeSpeakingBit);
}

bool RecordApplies(const std::optional<QConfAttendee>& record) {
  return record && (record->Get().flags() & kAttendeeApplyingBit);
}

}  // namespace

ConfSpeakSeatsList::ConfSpeakSeatsList(QWidget* parent) : QTableWidget(parent) {
  InitUI();
  if (ConfBusinessWrapper* wrapper = ParticipantsBusinessWrapper())
    wrapper->AddObserver(this);
}

ConfSpeakSeatsList::~ConfSpeakSeatsList() {
  if (ConfBusinessWrapper* wrapper = ParticipantsBusinessWrapper())
    wrapper->RemoveObserver(this);
  // Only the pointers go here; the table base class deletes the items.
  seats_.clear();
}

void ConfSpeakSeatsList::InitUI() {
  setColumnCount(3);
  QHeaderView* columns = horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Fixed);
  // The name column takes the width that the two fixed icon columns leave, so this must follow the
  // Fixed mode set for all columns.
  columns->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  setColumnWidth(kStateColumn, kIconColumnWidth);
  setColumnWidth(kRemoveColumn, kIconColumnWidth);
  columns->hide();
  QHeaderView* rows = verticalHeader();
  // Without header items of its own, Qt numbers the rows from 1, so the numbers stay in order when
  // seats move.
  rows->setVisible(true);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultAlignment(Qt::AlignCenter);
  rows->setHighlightSections(false);
  setShowGrid(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(false);
  setAutoScroll(true);
  setIconSize(QSize(20, 20));
  // Drops are delivered to the viewport, so the filter sits there and eventFilter sees them before
  // the table's own drop handling.
  viewport()->installEventFilter(this);
  const ConfTheme theme = ParticipantsCenter()->theme();
  const char* const kImages[] = {nullptr, "participants/speaker_volume_4.png",
                                 "participants/apply_speak.png",
                                 "participants/speaker_volume_1.png"};
  // SetStateIcon uses a StateIcon value as index into this array, so the images must stay in the
  // order of that enum. Entry 0 stays an empty icon.
  for (int i = 1; i < 4; ++i)
    state_icons_[i] = QIcon(theme.GetThemeImagePath(QLatin1String(kImages[i])));
  remove_icon_ =
      QIcon(theme.GetThemeImagePath(QStringLiteral("participants/remove.png")));

  connect(this, &QTableWidget::cellClicked, this,
          &ConfSpeakSeatsList::OnCellClicked);
  ConfControlCenter* control = ParticipantsControl();
  if (!control)
    return;
  connect(control, &ConfControlCenter::sig_EnterConference, this,
          [this](bool) { RefreshSeats(); });
  // This signal names no account that is used: it renames the own seat. Other attendees' names
  // come through OnNicknameChanged.
  connect(control, &ConfControlCenter::sig_UpdateNickname, this,
          [this](std::string, std::string new_name) {
            SetSeatNickname(ParticipantsCenter()->GetSelfAccount(), new_name);
          });
  // The receiver fills the sender's list by reference, which needs a direct call on the same
  // thread.
  connect(control, &ConfControlCenter::sig_GetSpeakSeatsAccountList, this,
          &ConfSpeakSeatsList::OnGetSeats);
  connect(control, &ConfControlCenter::sig_SetSpeakSeatsAccountList, this,
          &ConfSpeakSeatsList::OnSetSeats);
  connect(control, &ConfControlCenter::sig_EmptySpeakSeatsAccountList, this,
          &ConfSpeakSeatsList::OnEmptySeats);
  connect(control, &ConfControlCenter::sig_SortSpeakSeats, this,
          &ConfSpeakSeatsList::OnSortSeats);
  connect(control, &ConfControlCenter::sig_AddApplySpeakerToSeat, this,
          &ConfSpeakSeatsList::OnAddApplySpeakerToSeat);
  // Clearing goes through the signal instead of a call to OnEmptySeats, so whatever else is
  // connected to it is told too.
  connect(control, &ConfControlCenter::sig_PrepareJoinGroupDiscussion, this,
          [](uint32_t) {
            if (ConfControlCenter* c = ParticipantsControl())
              emit c->sig_EmptySpeakSeatsAccountList();
          });
}

// A snapshot in row order. Rows without a name item are skipped, so an index in the result needn't
// be a row number.
std::vector<ConfSpeakSeatsList::Seat> ConfSpeakSeatsList::Seats() const {
  std::vector<Seat> seats;
  for (int row = 0; row < rowCount(); ++row) {
    const QTableWidgetItem* name = item(row, kNameColumn);
    if (!name)
      continue;
    Seat seat;
    seat.account = SeatAccountOf(name);
    seat.automatic = name->data(kAutomaticRole).toBool();
    if (const QTableWidgetItem* state = item(row, kStateColumn))
      seat.state = static_cast<StateIcon>(state->data(kStateRole).toInt());
    if (const QTableWidgetItem* remove = item(row, kRemoveColumn))
      seat.remove_icon = !remove->icon().isNull();
    seats.push_back(seat);
  }
  return seats;
}

int ConfSpeakSeatsList::selected_row() const {
  return selected_ ? selected_->row() : -1;
}

QTableWidgetItem* ConfSpeakSeatsList::FindSeat(
    const std::string& account) const {
  auto it = seats_.find(account);
  return it == seats_.end() ? nullptr : it->second;
}

// The own record is taken from the engine when there is one, and other records from the data
// center's attendees. An empty result is treated by the callers as offline.
std::optional<QConfAttendee> ConfSpeakSeatsList::RecordOf(
    const std::string& account) const {
  ConfDataCenter* center = ParticipantsCenter();
  if (center->IsSelfAccount(account)) {
    if (Base* engine = center->GetEngine())
      return engine->GetOwnAttendee();
  }
  return center->FindAttendee(account);
}

void ConfSpeakSeatsList::EmitCount() {
  if (ConfControlCenter* control = ParticipantsControl())
    emit control->sig_SpeakSeatsAccountCount(rowCount());
}

// The icon's kind is stored beside the icon because a QIcon can't tell what it shows;
// OnCellClicked and Seats read it back. The cell is made on demand, since a moved row loses it.
void ConfSpeakSeatsList::SetStateIcon(int row, StateIcon icon) {
  QTableWidgetItem* state = item(row, kStateColumn);
  if (!state) {
    state = new QTableWidgetItem();
    setItem(row, kStateColumn, state);
  }
  state->setData(kStateRole, static_cast<int>(icon));
  state->setIcon(state_icons_[icon]);
}

// Speaking comes before applying, and both before mere selection. An offline attendee has no
// record, so a selected offline seat gets kSelectedIcon and can still be clicked.
void ConfSpeakSeatsList::DecorateSeat(int row, bool selected) {
  QTableWidgetItem* name = item(row, kNameColumn);
  if (!name)
    return;
  const std::optional<QConfAttendee> record =
      ParticipantsCenter()->FindAttendee(SeatAccountOf(name));
  const bool speaking = RecordSpeaks(record);
  const bool applying = RecordApplies(record);
  if (selected) {
    SetStateIcon(row, speaking   ? kSpeakingIcon
                      : applying ? kApplyingIcon
                                 : kSelectedIcon);
    QTableWidgetItem* remove = item(row, kRemoveColumn);
    if (!remove) {
      remove = new QTableWidgetItem();
      setItem(row, kRemoveColumn, remove);
    }
    remove->setIcon(remove_icon_);
    return;
  }
  // A speaking or applying icon stays when the selection leaves, as it tells the attendee's state;
  // only the selection's own icon goes.
  if (item(row, kStateColumn) && !speaking && !applying)
    SetStateIcon(row, kNoIcon);
  if (QTableWidgetItem* remove = item(row, kRemoveColumn))
    remove->setIcon(QIcon());
}

// Moves the remove icon and the selection's state icon from the old seat to this one. A row of -1,
// which currentRow() gives for an empty table, decorates nothing and leaves selected_ null.
void ConfSpeakSeatsList::SelectSeat(int row) {
  if (selected_ && selected_->row() >= 0 && selected_->row() != row)
    DecorateSeat(selected_->row(), false);
  DecorateSeat(row, true);
  selected_ = (row >= 0 && row < rowCount()) ? item(row, kNameColumn) : nullptr;
  if (selected_)
    setCurrentItem(selected_);
}

// Appends without looking for an existing seat, so callers must try FindSeat first: a second row
// for an account would take over its entry in seats_. Callers also send the new count.
void ConfSpeakSeatsList::AddSeat(const std::string& account,
                                 const QString& name,
                                 bool automatic) {
  const int row = rowCount();
  setRowCount(row + 1);
  auto* name_item = new QTableWidgetItem(name);
  // The name a peer chose shows in the tool tip as written.
  name_item->setToolTip(PlainToolTip(name));
  name_item->setData(kAccountRole, QString::fromStdString(account));
  name_item->setData(kAutomaticRole, automatic);
  setItem(row, kNameColumn, name_item);
  seats_[account] = name_item;
  const std::optional<QConfAttendee> record =
      ParticipantsCenter()->FindAttendee(account);
  SetStateIcon(row, RecordSpeaks(record)    ? kSpeakingIcon
                    : RecordApplies(record) ? kApplyingIcon
                                            : kNoIcon);
  // The remove cell starts without an icon, and OnCellClicked ignores it until DecorateSeat gives
  // it one.
  auto* remove = new QTableWidgetItem();
  remove->setToolTip(QObject::tr("Remove"));
  setItem(row, kRemoveColumn, remove);
}

void ConfSpeakSeatsList::RemoveSeatItem(QTableWidgetItem* name) {
  if (!name)
    return;
  // The account is read from the item and both pointers are dropped before removeRow, which
  // deletes the item.
  seats_.erase(SeatAccountOf(name));
  if (selected_ == name)
    selected_ = nullptr;
  removeRow(name->row());
}

void ConfSpeakSeatsList::RemoveSeat(int row) {
  if (QTableWidgetItem* name = item(row, kNameColumn))
    RemoveSeatItem(name);
  // Qt may have made another row current by now, so that row gets the selection's icons.
  SelectSeat(currentRow());
  EmitCount();
}

void ConfSpeakSeatsList::MoveSeatToLast(int row) {
  if (rowCount() == 0 || row == rowCount() - 1 || row < 0 || row >= rowCount())
    return;
  // takeItem keeps the name item alive through removeRow, so seats_ and selected_ stay valid. With
  // A, B, C and row 0 the result is B, C, A. The row's other two cells are deleted and made again
  // when needed.
  QTableWidgetItem* name = takeItem(row, kNameColumn);
  removeRow(row);
  const int last = rowCount();
  setRowCount(last + 1);
  setItem(last, kNameColumn, name);
  // If the top row is current, the seat that has moved up into it becomes the selected one.
  if (currentRow() == 0)
    SelectSeat(0);
}

// Brings one attendee's seat in line with the record: adds it, removes it or redraws it.
// `speech_changed` lets a manual seat be handled as one whose speech has ended; it has no effect
// while the attendee speaks or applies.
void ConfSpeakSeatsList::UpdateAttendeeSeat(
    const std::optional<QConfAttendee>& record,
    bool speech_changed) {
  if (!record)
    return;
  ConfDataCenter* center = ParticipantsCenter();
  const QString name = center->GetAttendeeDisplayName(*record);
  const std::string account = record->Get().base().account();
  const bool speaking = RecordSpeaks(record);
  const bool applying = RecordApplies(record);
  QTableWidgetItem* seat = FindSeat(account);
  if (!seat) {
    // Only an application makes a new seat, and only with the option on; an attendee who merely
    // speaks gets none.
    if (SeatOptions().auto_add_apply_speakers && applying) {
      AddSeat(account, name, true);
      EmitCount();
    }
    return;
  }
  const int row = seat->row();
  // An automatic seat lasts only as long as its reason. Past this point, a seat that neither
  // speaks nor applies is a manual one.
  if (seat->data(kAutomaticRole).toBool() && !speaking && !applying) {
    RemoveSeat(row);
    return;
  }
  if (seat->text() != name)
    seat->setText(name);
  SetStateIcon(row, speaking              ? kSpeakingIcon
                    : applying            ? kApplyingIcon
                    : row == currentRow() ? kSelectedIcon
                                          : kNoIcon);
  if (!speech_changed || speaking || applying)
    return;
  // Modes 0 and 1 act only on the top seat, sending it to the end or removing it. Mode 2 selects
  // the seat after this one and wraps round: of three seats, row 2 leads to row 0.
  switch (SeatOptions().position_after_speech) {
    case 0:
      if (row == 0)
        MoveSeatToLast(0);
      return;
    case 1:
      if (row == 0)
        RemoveSeat(0);
      return;
    case 2:
      if (rowCount() > 0)
        SelectSeat(row + 1 < rowCount() ? row + 1 : 0);
      return;
    default:
      return;
  }
}

// The signal's receivers fill the list before emit returns; with none it stays empty. Every listed
// account goes through UpdateAttendeeSeat, so existing seats are updated as well, and passing
// false keeps the order after speech from being applied.
void ConfSpeakSeatsList::AddApplyingSpeakers() {
  std::list<std::string> accounts;
  if (ConfControlCenter* control = ParticipantsControl())
    emit control->sig_LoadOnlineAccountList(accounts, true);
  for (const std::string& account : accounts)
    UpdateAttendeeSeat(RecordOf(account), false);
}

void ConfSpeakSeatsList::RefreshSeats() {
  const bool auto_add = SeatOptions().auto_add_apply_speakers;
  // RemoveSeatItem erases from seats_, so the loop walks a copy.
  const std::map<std::string, QTableWidgetItem*> copy = seats_;
  for (const auto& [account, name] : copy) {
    const bool automatic = name->data(kAutomaticRole).toBool();
    if (RecordOf(account)) {
      if (!auto_add && automatic)
        RemoveSeatItem(name);
      continue;
    }
    if (automatic) {
      RemoveSeatItem(name);
      continue;
    }
    // A manual seat outlives its attendee's absence; it only loses its icons.
    const int row = name->row();
    if (item(row, kStateColumn))
      SetStateIcon(row, kNoIcon);
    if (QTableWidgetItem* remove = item(row, kRemoveColumn))
      remove->setIcon(QIcon());
  }
  // Runs after the clean-up, and also drops automatic seats of listed attendees who neither speak
  // nor apply any more.
  AddApplyingSpeakers();
  EmitCount();
}

void ConfSpeakSeatsList::SetSeatNickname(const std::string& account,
                                         const std::string& name) {
  if (QTableWidgetItem* seat = FindSeat(account))
    seat->setText(QString::fromStdString(name));
}

void ConfSpeakSeatsList::OnGetSeats(
    std::list<std::pair<std::string, std::string>>& list) {
  for (int row = 0; row < rowCount(); ++row) {
    const QTableWidgetItem* name = item(row, kNameColumn);
    // Only manual seats are handed out, in row order and appended to what the list holds.
    // OnSetSeats takes the same form back.
    if (name && !name->data(kAutomaticRole).toBool())
      list.emplace_back(SeatAccountOf(name), name->text().toStdString());
  }
}

void ConfSpeakSeatsList::OnSetSeats(
    std::list<std::pair<std::string, std::string>> list) {
  // The copy holds the seats that the list hasn't named yet. With A manual and B and C automatic,
  // the list B, D makes B manual, adds D, removes A and leaves C.
  std::map<std::string, QTableWidgetItem*> copy = seats_;
  for (const auto& [account, nickname] : list) {
    const QString name = QString::fromStdString(nickname);
    // Existing seats keep their rows, so the list's order counts only for new ones. An account
    // listed twice finds its seat the second time and merely takes the later name.
    if (QTableWidgetItem* seat = FindSeat(account)) {
      seat->setData(kAutomaticRole, false);
      if (seat->text() != name) {
        seat->setText(name);
        seat->setToolTip(PlainToolTip(name));
      }
      copy.erase(account);
    } else {
      AddSeat(account, name, false);
    }
  }
  for (const auto& [account, name] : copy) {
    if (!name->data(kAutomaticRole).toBool())
      RemoveSeatItem(name);
  }
  SelectSeat(currentRow());
  EmitCount();
}

void ConfSpeakSeatsList::OnEmptySeats() {
  clearContents();
  setRowCount(0);
  // clearContents has deleted the items, so both kinds of pointer are dropped before EmitCount
  // lets other code run.
  seats_.clear();
  selected_ = nullptr;
  EmitCount();
}

void ConfSpeakSeatsList::OnSortSeats(bool ascending) {
  setSortingEnabled(true);
  sortByColumn(kNameColumn,
               ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  // Sorting is on only for this one pass. Left on, the table would move a row as soon as its name
  // is set, and AddSeat would then fill the other cells of the wrong row.
  setSortingEnabled(false);
}

void ConfSpeakSeatsList::OnAddApplySpeakerToSeat(bool add) {
  if (add) {
    AddApplyingSpeakers();
  } else {
    // Turning the option off removes automatic seats even while their attendees speak; manual
    // seats stay.
    const std::map<std::string, QTableWidgetItem*> copy = seats_;
    for (const auto& [account, name] : copy) {
      if (name->data(kAutomaticRole).toBool())
        RemoveSeatItem(name);
    }
    SelectSeat(currentRow());
  }
  EmitCount();
}

void ConfSpeakSeatsList::OnCellClicked(int row, int column) {
  const QTableWidgetItem* cell = item(row, column);
  // An idle, unselected seat has no icons, so a first click only selects it; the icons that this
  // brings make a second click on them act.
  if (column == kStateColumn && cell &&
      cell->data(kStateRole).toInt() != kNoIcon) {
    ToggleSeatSpeak(row);
  } else if (column == kRemoveColumn && cell && !cell->icon().isNull()) {
    RemoveSeat(row);
  }
  // The action above may have moved or removed rows, so the selection is compared afresh with the
  // clicked row number.
  if (!selected_ || selected_->row() != row)
    SelectSeat(row);
}

void ConfSpeakSeatsList::ToggleSeatSpeak(int row) {
  const QTableWidgetItem* name = item(row, kNameColumn);
  if (!name)
    return;
  const std::string account = SeatAccountOf(name);
  ConfDataCenter* center = ParticipantsCenter();
  const std::optional<QConfAttendee> record = center->FindAttendee(account);
  // The attendee can leave while a manual seat stays, so an offline seat is removed or sent to the
  // end, as the option says, and no request is sent.
  if (!record) {
    ShowToast(QObject::tr("The user is offline."), nullptr, kToastMs);
    if (SeatOptions().auto_remove_offline)
      RemoveSeat(row);
    else
      MoveSeatToLast(row);
    return;
  }
  ConfControlCenter* control = ParticipantsControl();
  if (!control)
    return;
  const bool speaking = RecordSpeaks(record);
  const bool self = center->IsSelfAccount(account);
  // The own account applies for itself, others are authorized. The request is the opposite of the
  // present state, so an applying attendee, who isn't speaking yet, is granted speech.
  const int result = self ? control->ApplySpeak(!speaking)
                          : control->AuthorizeSpeak(account, !speaking);
  // The icon isn't touched here; it follows when the result or the new speaking state is reported.
  if (result == 0)
    return;
  const char* format =
      self ? (speaking
                  ? QT_TRANSLATE_NOOP("QObject",
                                      "Cancel speak failure! %1(Error code %2)")
                  : QT_TRANSLATE_NOOP("QObject",
                                      "Apply speak failure! %1(Error code %2)"))
           : (speaking ? QT_TRANSLATE_NOOP("QObject",
                                           "Cancel authorization speak "
                                           "failure! %1(Error code %2)")
                       : QT_TRANSLATE_NOOP(
                             "QObject",
                             "Authorization speak failure! %1(Error code %2)"));
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                  ErrorCodeText(format, result));
}

// --- Drops.

bool ConfSpeakSeatsList::eventFilter(QObject* watched, QEvent* event) {
  if (watched != viewport() || event->type() != QEvent::Drop)
    return QTableWidget::eventFilter(watched, event);
  auto* drop = static_cast<QDropEvent*>(event);
  // False means that the drag carries no item rows, and the event goes on to the table. A refused
  // row drag returns true and ends here.
  if (!DropSeat(drop->mimeData(), drop->pos(), drop->source()))
    return false;
  // Consumed: nothing is taken from the drag's source.
  drop->setDropAction(Qt::IgnoreAction);
  drop->accept();
  return true;
}

bool ConfSpeakSeatsList::DropSeat(const QMimeData* mime,
                                  const QPoint& pos,
                                  const QObject* source) {
  const QByteArray data =
      mime ? mime->data(QLatin1String(kItemListMime)) : QByteArray();
  if (data.isEmpty())
    return false;
  // Only a drag of this list's own rows moves a seat, and only from a row
  // that holds one. Another view's rows (the participant tree drags the
  // same format) and made-up payloads change nothing.
  if (source != this)
    return true;
  QDataStream stream(data);
  qint32 from = -1;
  stream >> from;
  // The row comes from the payload, so it is checked against the table before use; a payload that
  // is too short fails the status check.
  if (stream.status() != QDataStream::Ok || from < 0 || from >= rowCount() ||
      !item(from, kNameColumn))
    return true;
  // The position is in viewport coordinates, as itemAt expects. A drop below the last row has no
  // target and moves nothing.
  const QTableWidgetItem* target = itemAt(pos);
  if (!target || target->row() == from)
    return true;
  const int to = target->row();
  QTableWidgetItem* name = takeItem(from, kNameColumn);
  // The seat's state and remove cells are drawn again when it is selected.
  removeRow(from);
  // The seat takes the row number that the target had before the removal. In A, B, C, dragging A
  // onto C gives B, C, A, and dragging C onto A gives C, A, B.
  insertRow(to);
  setItem(to, kNameColumn, name);
  setCurrentItem(name);
  SelectSeat(to);
  return true;
}

// --- The room.

void ConfSpeakSeatsList::LoadRecords(
    const std::vector<QConfAttendee>& records) {
  if (!SeatsManaged())
    return;
  for (const QConfAttendee& record : records)
    UpdateAttendeeSeat(record, true);
}

void ConfSpeakSeatsList::OnRunStateChanged(const QConfRunState& previous,
                                           const QConfRunState& current) {
  // The exclusive or leaves only changed bits, so a change of another flag, such as all mute,
  // doesn't rebuild the seats.
  if (SeatsManaged() &&
      ((previous.Get().mode_flags() ^ current.Get().mode_flags()) &
       kRunFreeSpeechBit))
    RefreshSeats();
}

void ConfSpeakSeatsList::OnAttendeesAdded(
    const std::vector<QConfAttendee>& attendees) {
  LoadRecords(attendees);
}

void ConfSpeakSeatsList::OnAttendeesUpdated(
    const std::vector<QConfAttendee>& /*old_records*/,
    const std::vector<QConfAttendee>& new_records) {
  // The old records aren't needed, since the seats already show the earlier state.
  LoadRecords(new_records);
}

void ConfSpeakSeatsList::OnAttendeesRemoved(
    const std::vector<std::string>& accounts) {
  if (!SeatsManaged())
    return;
  for (const std::string& account : accounts) {
    QTableWidgetItem* seat = FindSeat(account);
    if (!seat)
      continue;
    // The row is looked up for each account because an earlier removal may have shifted it.
    const int row = seat->row();
    if (seat->data(kAutomaticRole).toBool()) {
      RemoveSeat(row);
      continue;
    }
    if (item(row, kStateColumn))
      SetStateIcon(row, kNoIcon);
    if (QTableWidgetItem* remove = item(row, kRemoveColumn))
      remove->setIcon(QIcon());
  }
}

void ConfSpeakSeatsList::OnApplyKeynoteSpeakerResult(int32_t result,
                                                     const std::string&,
                                                     uint32_t,
                                                     uint32_t new_flags,
                                                     bool) {
  // Only gaining the keynote role refreshes the seats; losing it leaves them as they are.
  if (result == 0 && (new_flags & kAttendeeKeynoteBit))
    RefreshSeats();
}

void ConfSpeakSeatsList::OnKeynoteSpeakerChanged(const std::string&,
                                                 uint32_t,
                                                 uint32_t new_flags,
                                                 bool) {
  if (new_flags & kAttendeeKeynoteBit)
    RefreshSeats();
}

void ConfSpeakSeatsList::OnApplySpeakResult(int32_t result,
                                            const std::string&,
                                            uint32_t old_flags,
                                            uint32_t new_flags,
                                            bool) {
  // Only a change of the speaking bit counts as a change of speech. A withdrawn application
  // changes just the applying bit, so it redraws or removes the seat without reordering the
  // others.
  if (SeatsManaged() && result == 0)
    UpdateAttendeeSeat(RecordOf(ParticipantsCenter()->GetSelfAccount()),
                       ((old_flags ^ new_flags) & kAttendeeSpeakingBit) != 0);
}

void ConfSpeakSeatsList::OnAuthorizeSpeakResult(int32_t result,
                                                const std::string& account,
                                                uint32_t,
                                                uint32_t,
                                                bool) {
  if (SeatsManaged() && result == 0)
    UpdateAttendeeSeat(RecordOf(account), true);
}

void ConfSpeakSeatsList::OnSpeakStateChanged(const std::string& account,
                                             uint32_t old_flags,
                                             uint32_t new_flags,
                                             bool) {
  if (SeatsManaged())
    UpdateAttendeeSeat(RecordOf(account),
                       ((old_flags ^ new_flags) & kAttendeeSpeakingBit) != 0);
}

void ConfSpeakSeatsList::OnSetTempAdministratorResult(
    int32_t result,
    const std::string& account,
    uint32_t,
    uint32_t,
    bool grant) {
  // Another attendee's promotion doesn't matter here; the seats are loaded when the own account
  // gains the rights.
  if (result == 0 && grant && ParticipantsCenter()->IsSelfAccount(account))
    RefreshSeats();
}

void ConfSpeakSeatsList::OnApplyTempAdministratorResult(int32_t result,
                                                        const std::string&) {
  if (result == 0)
    RefreshSeats();
}

void ConfSpeakSeatsList::OnTempAdministratorChanged(const std::string& account,
                                                    uint32_t,
                                                    uint32_t,
                                                    bool granted) {
  if (granted && ParticipantsCenter()->IsSelfAccount(account))
    RefreshSeats();
}

void ConfSpeakSeatsList::OnNicknameChanged(const std::string& account,
                                           const std::string&,
                                           const std::string& new_nickname) {
  // The seat is found by account, so the old name isn't needed, and an attendee without a seat
  // changes nothing.
  SetSeatNickname(account, new_nickname);
}

}  // namespace conf
