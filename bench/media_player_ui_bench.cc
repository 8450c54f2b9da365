// What a large playlist costs the media player on the UI thread: 10,000
// files added through ConfControlCenter::AddMediaPlaylistInfo into the
// playlist table, and 10,000 next-entry questions in random play walking
// the shuffled order, beside inserting and walking the same indexes in a
// bare std::list, and the adding beside its fair arm, a bare four-column
// QTableWidget given the same rows. Run with a private sound server (the
// program's engine enters a loopback room). The goal: at most 3 times the
// bare list per operation.
#include <list>
#include <string>

#include <QFileInfo>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>

#include "base/logging.h"
#include "benchmark/benchmark.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playlist.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

constexpr int kEntries = 10000;

conf::VideoAreaRoom* Room() {
  static conf::VideoAreaRoom* room = [] {
    auto* made = new conf::VideoAreaRoom(0);
    std::string error;
    CHECK(made->Start(&error)) << error;
    return made;
  }();
  return room;
}

QStringList Paths() {
  QStringList paths;
  for (int i = 0; i < kEntries; ++i)
    paths << QStringLiteral("/media/folder/clip%1.mp4").arg(i);
  return paths;
}

void BM_AddEntries(benchmark::State& state) {
  conf::ConfDataCenter* center = Room()->center();
  conf::ConfControlCenter* control = center->control_center();
  center->settings()->media_player.play.mode = 0;
  conf::ConfMediaPlayerPlaylist playlist(nullptr);
  const QStringList paths = Paths();
  for (auto _ : state) {
    control->AddMediaPlaylistInfo(paths, 1);
    state.PauseTiming();
    playlist.CleanUp(true);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_AddEntries)->Unit(benchmark::kMillisecond);

void BM_BareListInsert(benchmark::State& state) {
  Room();
  for (auto _ : state) {
    std::list<int> order;
    for (int i = 0; i < kEntries; ++i)
      order.push_back(i);
    benchmark::DoNotOptimize(order.size());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BareListInsert)->Unit(benchmark::kMillisecond);

// The fair arm of the adding: a bare four-column QTableWidget given the
// same rows as the playlist makes them (a row each, four items with the
// path as their tool tip, the name column with the file's name).
void BM_BareTableInsert(benchmark::State& state) {
  Room();
  const QStringList paths = Paths();
  QTableWidget table;
  table.setColumnCount(4);
  for (auto _ : state) {
    for (const QString& path : paths) {
      const int row = table.rowCount();
      table.setRowCount(row + 1);
      for (int column = 0; column < 4; ++column) {
        auto* item = new QTableWidgetItem();
        item->setData(Qt::ToolTipRole, path);
        if (column == 1)
          item->setText(QFileInfo(path).fileName());
        table.setItem(row, column, item);
      }
    }
    state.PauseTiming();
    table.setRowCount(0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BareTableInsert)->Unit(benchmark::kMillisecond);

void BM_NextInRandomPlay(benchmark::State& state) {
  conf::ConfDataCenter* center = Room()->center();
  conf::ConfControlCenter* control = center->control_center();
  center->settings()->media_player.play.mode = 4;
  conf::ConfMediaPlayerPlaylist playlist(nullptr);
  for (int i = 0; i < kEntries; ++i)
    playlist.AddEntry({i, 1, "/media/folder/clip" + std::to_string(i)});
  playlist.ChangePlaybackMode(4);
  playlist.SetCurrentMedia(playlist.play_order().front());
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) {
      int index = -1;
      emit control->sig_GetNextPlaylistIndex(index, true, true);
      playlist.SetCurrentMedia(index);
    }
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
  center->settings()->media_player.play.mode = 0;
}
BENCHMARK(BM_NextInRandomPlay)->Unit(benchmark::kMillisecond);

void BM_BareListWalk(benchmark::State& state) {
  Room();
  std::list<int> order;
  for (int i = 0; i < kEntries; ++i)
    order.push_back(i);
  for (auto _ : state) {
    auto at = order.begin();
    for (int i = 0; i < kEntries; ++i) {
      ++at;
      if (at == order.end())
        at = order.begin();
      benchmark::DoNotOptimize(*at);
    }
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BareListWalk)->Unit(benchmark::kMillisecond);

}  // namespace
