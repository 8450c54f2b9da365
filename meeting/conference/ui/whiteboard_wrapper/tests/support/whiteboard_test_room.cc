/*
 * Runs the whiteboard library in one thread against an in-process room, whose messages move only
 * when something turns them. The constructor joins both clients and wraps alice's engine; Start
 * hands that wrapper and the launcher to the library by pointer. WaitFor and Settle then turn the
 * room, the base loop and Qt in that order, and NewDocument relies on WaitFor.
 */
#include "meeting/conference/ui/whiteboard_wrapper/tests/support/whiteboard_test_room.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QWidget>

#include "base/run_loop.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"

namespace wb_testing {

WhiteboardRoomTest::WhiteboardRoomTest() {
  wb::qttest::EnsureApplication();
  alice_ = room_.Join("alice");
  bob_ = room_.Join("bob");
  room_.Pump();
  whiteboard_ = std::make_unique<RoomWhiteboard>(&alice_->engine);
}

// Runs before the members are destroyed, so the library is shut down while the launcher, the
// wrapper and the room it was given still exist.
WhiteboardRoomTest::~WhiteboardRoomTest() {
  UninitWhiteboardWrapper();
}

bool WhiteboardRoomTest::Start(const wb_launcher::WhiteboardSetting& setting,
                               const QString& root,
                               const QString& language,
                               const QString& theme) {
  return InitWhiteboardWrapper(root, whiteboard_.get(), setting, language,
                               theme, &launcher_);
}

bool WhiteboardRoomTest::WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    room_.Pump();
    base::RunLoop().RunUntilIdle();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Checked after a turn and before the clock, so a condition met in the last turn still counts.
    if (done())
      return true;
    if (timer.elapsed() > 15000)
      return false;
  }
}

void WhiteboardRoomTest::Settle() {
  // Work done in one loop can queue more in another, so a single round could leave an answer
  // waiting.
  for (int i = 0; i < 3; ++i) {
    room_.Pump();
    base::RunLoop().RunUntilIdle();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

wb::WBID WhiteboardRoomTest::NewDocument(wb::test::RoomClient* client,
                                         const std::string& name,
                                         int pages,
                                         size_t docs_after) {
  wb::WBID id;
  EXPECT_EQ(0, client->engine.NewDocument(name, name, 400, 300, pages, &id));
  EXPECT_TRUE(WaitFor([&] { return room_.EveryoneLoaded(docs_after); }));
  return id;
}

WhiteboardWindow* ShowWhiteboardWindow(std::unique_ptr<QWidget>* top) {
  *top = std::make_unique<QWidget>();
  (*top)->move(40, 40);
  (*top)->resize(1000, 760);
  auto* window =
      static_cast<WhiteboardWindow*>(CreateWhiteboardWindow(top->get()));
  // On failure `top` still holds the new widget, not yet shown.
  if (!window)
    return nullptr;
  (*top)->show();
  return QTest::qWaitForWindowExposed(top->get()) ? window : nullptr;
}

wb_launcher::WhiteboardSetting QuietSetting() {
  wb_launcher::WhiteboardSetting setting;
  setting.show_new_dialog = false;
  setting.show_close_tip = false;
  setting.document_size = 1;
  setting.document_page_number = 3;
  setting.analyse_page_quality = 100;
  setting.analyse_page_y_resolution = 100;
  return setting;
}

}  // namespace wb_testing
