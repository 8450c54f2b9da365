#include "bench/support/wb_window_room.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabBar>
#include <QWindow>

#include <cstdlib>

#include "base/run_loop.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/views/qt/wb_views_module.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"

namespace bench {
namespace {

QApplication* MakeApplication(const char* program) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[64];
  snprintf(name, sizeof(name), "%s", program);
  static char* argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}

}  // namespace

WbWindowRoom::WbWindowRoom(const char* program, const QSize& size)
    : app(MakeApplication(program)) {
  alice = room.Join("alice");
  bob = room.Join("bob");
  carol = room.Join("carol");
  room.Pump();
  whiteboard = std::make_unique<wb_testing::RoomWhiteboard>(&alice->engine);
  wb_launcher::WhiteboardSetting setting;
  setting.document_size = 1;
  setting.document_page_number = 1;
  InitWhiteboardWrapper(QString(), whiteboard.get(), setting, "en", "light",
                        &launcher);
  conference.resize(size);
  window = static_cast<WhiteboardWindow*>(CreateWhiteboardWindow(&conference));
  conference.show();
}

WbWindowRoom::~WbWindowRoom() {
  // The windows before the library that owns their views.
  views.reset();
  delete window;
  UninitWhiteboardWrapper();
}

void WbWindowRoom::ShowFirstDocument() {
  Spin([&] { return room.EveryoneLoaded(1); });
  auto* tabs = window->findChild<QTabBar*>("wb_doc_tabbar");
  Spin([&] { return tabs->count() == 2; });
  tabs->tabBarClicked(1);
  Spin([&] {
    wb::IWBToolBar::Target* target = WbToolBarTarget();
    return target && target->IsCurrentPageLoaded();
  });
}

void WbWindowRoom::ShowBare(const wb::WBID& id, const QSize& size) {
  carol->engine.SetActiveDocument(carol->engine.FindDocument(id));
  room.Pump();
  bare.resize(size);
  views = wb::MakeWBViews(&carol->engine);
  views->Initialize(&bare, 0xFF525659u, nullptr, nullptr, nullptr, nullptr,
                    false);
  bare.show();
  Spin([&] { return Exposed(&bare); });
}

wb::WBViewsMainWindow* WbWindowRoom::WindowArea() const {
  return WbWrapper()->views()->main_window();
}

void WbWindowRoom::Spin(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 15000) {
    room.Pump();
    base::RunLoop().RunUntilIdle();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

void WbWindowRoom::Settle() {
  for (int i = 0; i < 20; ++i) {
    room.Pump();
    base::RunLoop().RunUntilIdle();
    QCoreApplication::processEvents();
  }
}

bool WbWindowRoom::Exposed(QWidget* top) {
  return top->windowHandle() && top->windowHandle()->isExposed();
}

}  // namespace bench
