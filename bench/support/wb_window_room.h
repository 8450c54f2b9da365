// The room of the conference whiteboard window's benchmarks: an offscreen
// Qt application, an in-process whiteboard room of alice, bob and carol,
// the whiteboard library started over alice's engine with its window in a
// plain top-level widget, and carol's view set alone in another, the bare
// side each benchmark compares the window with. UI thread only.
#ifndef BENCH_SUPPORT_WB_WINDOW_ROOM_H_
#define BENCH_SUPPORT_WB_WINDOW_ROOM_H_

#include <QApplication>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

#include "base/message_loop.h"
#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/views/qt/wb_views.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"

namespace bench {

class WbWindowRoom {
 public:
  // `program` names the Qt application; the window's top-level widget has
  // `size`.
  WbWindowRoom(const char* program, const QSize& size);
  WbWindowRoom(const WbWindowRoom&) = delete;
  WbWindowRoom& operator=(const WbWindowRoom&) = delete;
  ~WbWindowRoom();

  // Once everyone has the room's one document, opens its tab in the
  // window and waits until its page has loaded.
  void ShowFirstDocument();
  // Carol's view set over `id` in the bare widget of `size`, shown.
  void ShowBare(const wb::WBID& id, const QSize& size);

  // The page areas: the window's views' and carol's.
  wb::WBViewsMainWindow* WindowArea() const;
  wb::WBViewsMainWindow* BareArea() const { return views->main_window(); }

  // Turns the room, the base loop and Qt's until `done` or 15 s.
  void Spin(const std::function<bool()>& done);
  // Delivers what the room, the base loop and Qt hold, a few rounds.
  void Settle();
  static bool Exposed(QWidget* top);

  // First: the widgets below need it.
  QApplication* app;
  base::MessageLoop loop;
  wb::test::Room room;
  wb::test::RoomClient* alice = nullptr;
  wb::test::RoomClient* bob = nullptr;
  wb::test::RoomClient* carol = nullptr;
  std::unique_ptr<wb_testing::RoomWhiteboard> whiteboard;
  wb_testing::RecordingLauncher launcher;
  QWidget conference;
  WhiteboardWindow* window = nullptr;
  QWidget bare;
  std::unique_ptr<wb::WBViews> views;
};

}  // namespace bench

#endif  // BENCH_SUPPORT_WB_WINDOW_ROOM_H_
