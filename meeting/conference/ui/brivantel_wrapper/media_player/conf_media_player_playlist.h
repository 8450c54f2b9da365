// ConfMediaPlayerPlaylist: the table of the media player's entries (local
// files and network addresses) inside the playlist pop-up. One row per
// entry: the playing mark, the name, and on the selected row a play and a
// remove button. It keeps the order in which the playback mode (0 single
// play, 1 single cycle, 2 order play, 3 list loop, 4 random play) plays the
// entries and answers the control bar's two questions, which entry comes
// next and which one is idle, through the control center's signals with an
// int& argument that it fills during the emission (direct connections).
// The settings hold the entries for the whole run; the table mirrors them.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYLIST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYLIST_H_

#include <list>
#include <map>
#include <random>
#include <unordered_map>

#include <QIcon>
#include <QTableWidget>

#include "base/sequence_checker.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"

namespace conf {

class ConfMediaPlayerPlaylist : public QTableWidget {
 public:
  static constexpr int kColumnMark = 0;
  static constexpr int kColumnName = 1;
  static constexpr int kColumnPlay = 2;
  static constexpr int kColumnRemove = 3;

  explicit ConfMediaPlayerPlaylist(QWidget* parent);
  ConfMediaPlayerPlaylist(const ConfMediaPlayerPlaylist&) = delete;
  ConfMediaPlayerPlaylist& operator=(const ConfMediaPlayerPlaylist&) = delete;
  ~ConfMediaPlayerPlaylist() override;

  // Adds every entry the settings hold, in their order.
  void LoadStoredEntries();
  // A row for a new index (none for one already shown), and the index into
  // the play order of the current mode.
  void AddEntry(const tag_MediaPlaylistInfo& info);
  void ShowRowButtons(int row, bool show);
  void ShowPlayingMark(int row, bool show);
  void SelectRow(int row);
  // The name item of an entry, or null.
  QTableWidgetItem* ItemOf(int index) const;
  // The remove button of a row.
  void RemoveRow(int row);

  // The control center's questions and notices.
  void GetIdleIndex(int& index) const;
  void GetNextIndex(int& index, bool is_back, bool need_find) const;
  void SetCurrentMedia(int index);
  void ChangePlaybackMode(int mode);
  void CleanUp(bool clean_all);
  void OnMediaStartPlay();

  int selected_row() const { return selected_row_; }
  int current_index() const { return current_index_; }
  const std::list<int>& play_order() const { return play_order_; }
  // The index of a row, -1 for none.
  int IndexOfRow(int row) const;

 private:
  void InitUI();
  void OnCellClicked(int row, int column);
  void OnCellDoubleClicked(int row, int column);
  int Mode() const;
  // Uniform in [low, high].
  int RandomBetween(int low, int high);
  void InsertRandomly(int index);
  void ForgetRow(int row, int index);
  // The play order's changes, which keep `positions_` in step.
  void OrderAppend(int index);
  void OrderInsert(std::list<int>::iterator before, int index);
  void OrderErase(int index);
  void OrderClear();
  // Where an index stands in the play order, or the order's end.
  std::list<int>::const_iterator OrderFind(int index) const;

  int selected_row_ = -1;
  std::map<int, QTableWidgetItem*> items_;
  std::list<int> play_order_;
  // Each index's first place in the play order, so that the next-entry
  // question of a long list does not search it.
  std::unordered_multimap<int, std::list<int>::iterator> positions_;
  int current_index_ = -1;
  // The theme's marks, loaded once: the playing mark moves with every
  // medium.
  QIcon playing_icon_;
  QIcon play_icon_;
  QIcon remove_icon_;
  std::mt19937 random_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYLIST_H_
