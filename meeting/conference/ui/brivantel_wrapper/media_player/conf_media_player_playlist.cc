/*
 * Shows the media entries as table rows and works out which one plays next. The entry's index ties
 * the state together: it sits in the name item's UserRole, keys `items_`, and stands in
 * `play_order_`, whose list iterators `positions_` holds. The control center's signals add, clear,
 * reorder and query entries, and clicks go back out through the control center. A click does not
 * set `current_index_`; SetCurrentMedia does. Code that drops a row must also bring the map, the
 * order and `selected_row_` into line.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playlist.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"

namespace conf {

namespace {

// The values match the places in the mode button's table. Their order matters too: range checks
// use the first and last, and ChangePlaybackMode treats everything up to kModeListLoop as row
// order.
constexpr int kModeSingle = 0;
constexpr int kModeSingleCycle = 1;
constexpr int kModeOrder = 2;
constexpr int kModeListLoop = 3;
constexpr int kModeRandom = 4;

}  // namespace

ConfMediaPlayerPlaylist::ConfMediaPlayerPlaylist(QWidget* parent)
    : QTableWidget(parent), random_(std::random_device()()) {
  InitUI();
}

ConfMediaPlayerPlaylist::~ConfMediaPlayerPlaylist() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void ConfMediaPlayerPlaylist::InitUI() {
  playing_icon_ = QIcon(MediaImagePath("mediaplayer/playing.png"));
  play_icon_ = QIcon(MediaImagePath("mediaplayer/list_play.png"));
  remove_icon_ = QIcon(MediaImagePath("mediaplayer/remove.png"));
  setColumnCount(4);
  setRowCount(0);
  setAttribute(Qt::WA_MouseTracking);
  setMouseTracking(true);
  setShowGrid(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setIconSize(QSize(20, 20));
  verticalHeader()->setVisible(false);
  QHeaderView* header = horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  const int kWidths[] = {20, 210, 20, 20};
  for (int column = 0; column < 4; ++column)
    header->resizeSection(column, kWidths[column]);
  header->setVisible(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  connect(this, &QTableWidget::cellClicked, this,
          &ConfMediaPlayerPlaylist::OnCellClicked);
  connect(this, &QTableWidget::cellDoubleClicked, this,
          &ConfMediaPlayerPlaylist::OnCellDoubleClicked);
  // Without a control center the table still shows and selects rows, but none of the signals below
  // reach it, as they are connected only here.
  ConfControlCenter* control = MediaControl();
  if (!control)
    return;
  // Direct: the two questions are answered during the emission.
  connect(control, &ConfControlCenter::sig_AddMediaPlaylistInfo, this,
          &ConfMediaPlayerPlaylist::AddEntry, Qt::DirectConnection);
  connect(control, &ConfControlCenter::sig_CleanUpMediaPlaylist, this,
          &ConfMediaPlayerPlaylist::CleanUp, Qt::DirectConnection);
  connect(control, &ConfControlCenter::sig_GetIdlePlaylistIndex, this,
          &ConfMediaPlayerPlaylist::GetIdleIndex, Qt::DirectConnection);
  connect(control, &ConfControlCenter::sig_GetNextPlaylistIndex, this,
          &ConfMediaPlayerPlaylist::GetNextIndex, Qt::DirectConnection);
  connect(control, &ConfControlCenter::sig_SetCurrentPlaybackMedia, this,
          &ConfMediaPlayerPlaylist::SetCurrentMedia, Qt::DirectConnection);
  connect(control, &ConfControlCenter::sig_ChangeMediaPlaybackMode, this,
          &ConfMediaPlayerPlaylist::ChangePlaybackMode, Qt::DirectConnection);
  connect(control, &ConfControlCenter::sig_MediaStartPlay, this,
          &ConfMediaPlayerPlaylist::OnMediaStartPlay, Qt::DirectConnection);
}

void ConfMediaPlayerPlaylist::LoadStoredEntries() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ConfSettingData* settings = MediaSettings();
  if (!settings)
    return;
  // A copy: adding reads the settings again.
  const std::vector<tag_MediaPlaylistInfo> stored = settings->media_playlist;
  for (const tag_MediaPlaylistInfo& info : stored)
    AddEntry(info);
}

// Read from the settings on each call, so there is no cached mode to go stale. Without settings it
// falls back to single play.
int ConfMediaPlayerPlaylist::Mode() const {
  ConfSettingData* settings = MediaSettings();
  return settings ? settings->media_player.play.mode : kModeSingle;
}

int ConfMediaPlayerPlaylist::RandomBetween(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

// An index already shown gets no second row, but it still goes into the play order again and can
// stand there twice.
void ConfMediaPlayerPlaylist::AddEntry(const tag_MediaPlaylistInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto listed = items_.find(info.id);
  if (listed == items_.end() || !listed->second) {
    const QString path = QString::fromStdString(info.path);
    const int row = rowCount();
    setRowCount(row + 1);
    auto make = [&path]() {
      auto* item = new QTableWidgetItem();
      item->setData(Qt::ToolTipRole, path);
      return item;
    };
    setItem(row, kColumnMark, make());
    QTableWidgetItem* name = make();
    // Type 1 shows only the file name, so "/a/b.mp4" reads "b.mp4"; other types show the whole
    // path. The tooltip has the full path in both cases.
    name->setText(info.type == 1 ? QFileInfo(path).fileName() : path);
    name->setData(Qt::UserRole, info.id);
    setItem(row, kColumnName, name);
    // The table owns the item; the map only points at it. The item knows its present row, so the
    // map needs no update when rows shift.
    items_[info.id] = name;
    setItem(row, kColumnPlay, make());
    setItem(row, kColumnRemove, make());
  }
  // With a mode outside the known range the entry keeps its row but gets no place in the play
  // order.
  const int mode = Mode();
  if (mode < kModeSingle || mode > kModeRandom)
    return;
  if (mode != kModeRandom) {
    OrderAppend(info.id);
    return;
  }
  InsertRandomly(info.id);
}

// Places a new entry in random mode. While something is current, the entry lands after it, so it
// is still ahead in this round.
void ConfMediaPlayerPlaylist::InsertRandomly(int index) {
  if (play_order_.empty()) {
    OrderAppend(index);
    return;
  }
  const int count = static_cast<int>(play_order_.size());
  if (current_index_ == -1) {
    // With three entries, n = 0 or 1 inserts before the first or second, and n = 2 appends.
    const int n = RandomBetween(0, count - 1);
    if (n == count - 1)
      OrderAppend(index);
    else
      OrderInsert(std::next(play_order_.begin(), n), index);
    return;
  }
  const auto found = OrderFind(current_index_);
  if (found == play_order_.end())
    return;
  // A mutable iterator at the same place.
  const auto current = play_order_.erase(found, found);
  // `k` counts from zero. With five entries and k = 1, m runs from 0 to 3: 1 inserts right after
  // the current entry, 3 just before the last. When the current entry is last, only 0 is possible
  // and the new one is appended.
  const int k = static_cast<int>(std::distance(play_order_.begin(), current));
  // Steps after the current entry; 0 appends.
  const int m = RandomBetween(0, count - (k + 1));
  if (m == 0)
    OrderAppend(index);
  else
    OrderInsert(std::next(current, m), index);
}

void ConfMediaPlayerPlaylist::OrderAppend(int index) {
  OrderInsert(play_order_.end(), index);
}

// The stored iterator stays valid while other entries come and go, because std::list never moves
// its nodes. It dies with its own node, so each removal must also drop it from `positions_`.
void ConfMediaPlayerPlaylist::OrderInsert(std::list<int>::iterator before,
                                          int index) {
  positions_.emplace(index, play_order_.insert(before, index));
}

// Both calls remove every place of the index, so one added twice leaves nothing behind.
void ConfMediaPlayerPlaylist::OrderErase(int index) {
  play_order_.remove(index);
  positions_.erase(index);
}

void ConfMediaPlayerPlaylist::OrderClear() {
  play_order_.clear();
  positions_.clear();
}

// A single place is found by hash alone. With several, the map does not tell which comes first in
// the list, hence the search.
std::list<int>::const_iterator ConfMediaPlayerPlaylist::OrderFind(
    int index) const {
  const auto [first, last] = positions_.equal_range(index);
  if (first == last)
    return play_order_.end();
  // An index that stands twice (added again) is looked for from the start.
  if (std::next(first) != last)
    return std::find(play_order_.begin(), play_order_.end(), index);
  return first->second;
}

// The buttons are plain cells with an icon; an empty icon hides them. OnCellClicked tells them
// apart by column.
void ConfMediaPlayerPlaylist::ShowRowButtons(int row, bool show) {
  if (QTableWidgetItem* cell = item(row, kColumnPlay))
    cell->setIcon(show ? play_icon_ : QIcon());
  if (QTableWidgetItem* cell = item(row, kColumnRemove))
    cell->setIcon(show ? remove_icon_ : QIcon());
}

void ConfMediaPlayerPlaylist::ShowPlayingMark(int row, bool show) {
  if (QTableWidgetItem* cell = item(row, kColumnMark))
    cell->setIcon(show ? playing_icon_ : QIcon());
}

// `selected_row_` records which row shows its buttons. It is kept apart from Qt's current row, and
// RemoveRow brings the two together again.
void ConfMediaPlayerPlaylist::SelectRow(int row) {
  if (selected_row_ != -1 && selected_row_ != row)
    ShowRowButtons(selected_row_, false);
  ShowRowButtons(row, true);
  selected_row_ = row;
}

QTableWidgetItem* ConfMediaPlayerPlaylist::ItemOf(int index) const {
  auto it = items_.find(index);
  return it == items_.end() ? nullptr : it->second;
}

int ConfMediaPlayerPlaylist::IndexOfRow(int row) const {
  QTableWidgetItem* name = item(row, kColumnName);
  return name ? name->data(Qt::UserRole).toInt() : -1;
}

// The first click on a row only selects it and reveals its buttons. Play and remove therefore need
// a second click, and a hit on a still blank button cell does neither.
void ConfMediaPlayerPlaylist::OnCellClicked(int row, int column) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (row != selected_row_) {
    SelectRow(row);
    return;
  }
  if (column == kColumnPlay) {
    if (ConfControlCenter* control = MediaControl())
      control->ApplyMediaPlay(IndexOfRow(row));
    return;
  }
  if (column == kColumnRemove)
    RemoveRow(row);
}

// The index is read first, because removeRow() deletes the name item that holds it.
void ConfMediaPlayerPlaylist::RemoveRow(int row) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int index = IndexOfRow(row);
  if (index == -1)
    return;
  ConfControlCenter* control = MediaControl();
  if (index == current_index_) {
    // Reset before the signal, so that slots running during the emission already find no current
    // entry.
    current_index_ = -1;
    if (control)
      emit control->sig_MediaStop();
  }
  removeRow(row);
  // Rows below the removed one move up: with row 5 selected, removing row 2 makes it 4.
  if (row == selected_row_)
    selected_row_ = -1;
  else if (row < selected_row_)
    --selected_row_;
  // Removing a row can make Qt choose another current row. The buttons follow it, or vanish if
  // there is none.
  const int now = currentRow();
  if (now != selected_row_) {
    if (selected_row_ >= 0)
      ShowRowButtons(selected_row_, false);
    if (now >= 0)
      ShowRowButtons(now, true);
    selected_row_ = now;
  }
  if (control)
    control->RemovePlaylistItem(index);
  // The item went with its row, so the map must not keep the pointer.
  items_.erase(index);
  OrderErase(index);
}

void ConfMediaPlayerPlaylist::OnCellDoubleClicked(int row, int /*column*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const int index = IndexOfRow(row);
  ConfControlCenter* control = MediaControl();
  if (index != -1 && control && control->CheckMediaPlayPermission())
    emit control->sig_ApplyMediaPlay(index);
}

// The part of a removal that CleanUp repeats for each row. It leaves the play order alone, so the
// caller must rebuild that afterwards.
void ConfMediaPlayerPlaylist::ForgetRow(int row, int index) {
  removeRow(row);
  if (row == selected_row_)
    selected_row_ = -1;
  else if (row < selected_row_)
    --selected_row_;
  if (ConfControlCenter* control = MediaControl())
    control->RemovePlaylistItem(index);
  items_.erase(index);
}

// Either empties everything, the settings' list included, or keeps only the current entry. With
// rows 10, 20, 30 and 20 current, the second way leaves row 20 and the order {20}.
void ConfMediaPlayerPlaylist::CleanUp(bool clean_all) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (clean_all) {
    clearContents();
    setRowCount(0);
    selected_row_ = -1;
    items_.clear();
    OrderClear();
    current_index_ = -1;
    if (ConfSettingData* settings = MediaSettings())
      settings->media_playlist.clear();
    return;
  }
  // From the bottom up, so that a removal does not shift the rows still to be visited.
  for (int row = rowCount() - 1; row >= 0; --row) {
    const int index = IndexOfRow(row);
    if (index != current_index_)
      ForgetRow(row, index);
  }
  OrderClear();
  if (current_index_ != -1)
    OrderAppend(current_index_);
}

// The current entry, or else the top row's, which need not be first in the play order. -1 means an
// empty table.
void ConfMediaPlayerPlaylist::GetIdleIndex(int& index) const {
  index = -1;
  if (rowCount() == 0)
    return;
  index = current_index_ == -1 ? IndexOfRow(0) : current_index_;
}

// `is_back` true steps towards the end of the play order, false towards its start. With the order
// {4, 7, 9} and 9 current, true gives 4 in list loop but -1 in order play, which does not wrap.
// `need_find` makes the two single modes step through the list as well. -1 tells the caller that
// nothing follows.
void ConfMediaPlayerPlaylist::GetNextIndex(int& index,
                                           bool is_back,
                                           bool need_find) const {
  index = -1;
  const int mode = Mode();
  if (rowCount() == 0 || play_order_.empty() || mode < kModeSingle ||
      mode > kModeRandom) {
    return;
  }
  if (mode == kModeSingle && !need_find)
    return;
  if (mode == kModeSingleCycle && !need_find) {
    index = current_index_ != -1 ? current_index_ : play_order_.front();
    return;
  }
  // With nothing current, a forward step starts at the front in whichever mode gets here; a step
  // the other way finds an entry only in list loop.
  if (current_index_ == -1) {
    if (is_back)
      index = play_order_.front();
    else if (mode == kModeListLoop)
      index = play_order_.back();
    return;
  }
  const auto current = OrderFind(current_index_);
  if (current == play_order_.end())
    return;
  if (is_back) {
    auto next = std::next(current);
    if (next != play_order_.end())
      index = *next;
    else if (mode != kModeOrder)
      index = play_order_.front();
    return;
  }
  if (current != play_order_.begin())
    index = *std::prev(current);
  else if (mode != kModeOrder)
    index = play_order_.back();
}

// The old mark is cleared before the new one is set, so naming the current entry again leaves it
// marked.
void ConfMediaPlayerPlaylist::SetCurrentMedia(int index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (QTableWidgetItem* old = ItemOf(current_index_))
    ShowPlayingMark(old->row(), false);
  if (QTableWidgetItem* now = ItemOf(index)) {
    ShowPlayingMark(now->row(), true);
    current_index_ = index;
  }
}

// Rebuilds the order from the rows, which gives each row one place even if its index stood twice
// before. The current entry stays current.
void ConfMediaPlayerPlaylist::ChangePlaybackMode(int mode) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OrderClear();
  if (rowCount() == 0 || mode < kModeSingle)
    return;
  if (mode <= kModeListLoop) {
    for (int row = 0; row < rowCount(); ++row)
      OrderAppend(IndexOfRow(row));
    return;
  }
  if (mode != kModeRandom)
    return;
  std::vector<int> scratch;
  for (int row = 0; row < rowCount(); ++row)
    scratch.push_back(IndexOfRow(row));
  // Draws without replacement: from {10, 20, 30}, k = 1 appends 20 and leaves {10, 30} for the
  // next draw.
  while (!scratch.empty()) {
    const int k = RandomBetween(0, static_cast<int>(scratch.size()) - 1);
    OrderAppend(scratch[k]);
    scratch.erase(scratch.begin() + k);
  }
}

// Starts playback only when nothing is current. GetIdleIndex then yields the top row, in random
// mode too.
void ConfMediaPlayerPlaylist::OnMediaStartPlay() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (play_order_.empty() || current_index_ != -1)
    return;
  int index = -1;
  GetIdleIndex(index);
  ConfControlCenter* control = MediaControl();
  if (index != -1 && control && control->CheckMediaPlayPermission())
    emit control->sig_ApplyMediaPlay(index);
}

}  // namespace conf
