// A process that holds a single-instance guard and reports on stdout:
//   usage: widgets_test_instance <name> [stay|app]
// "app" holds the guard through a SingleApplication and exits at once; the
// plain form (cheaper to start) through a guard of its own.
// First line "owner listening", "owner silent" or "running". Without "stay"
// it then exits; with "stay" it prints "activated" for every activation and
// exits when its stdin closes.
#include <unistd.h>

#include <QSocketNotifier>

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>

#include "widgets/single_application.h"

// Qt's offscreen platform keeps its screen objects for the life of the
// process; that is not this code's memory.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libQt5Gui.so\n";
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <name> [stay]\n", argv[0]);
    return 2;
  }
  const QString name = QString::fromLocal8Bit(argv[1]);
  const bool as_app = argc >= 3 && std::strcmp(argv[2], "app") == 0;
  std::unique_ptr<QCoreApplication> app;
  std::unique_ptr<SingleInstance> own_guard;
  SingleInstance* guard_ptr = nullptr;
  if (as_app) {
    auto single = std::make_unique<SingleApplication>(argc, argv, name);
    guard_ptr = single->instance_guard();
    app = std::move(single);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
    own_guard = std::make_unique<SingleInstance>(name);
    guard_ptr = own_guard.get();
  }
  SingleInstance& guard = *guard_ptr;
  const char* state = guard.IsRunning()     ? "running"
                      : guard.IsListening() ? "owner listening"
                                            : "owner silent";
  std::printf("%s\n", state);
  std::fflush(stdout);
  if (argc < 3 || std::strcmp(argv[2], "stay") != 0)
    return 0;

  QObject::connect(&guard, &SingleInstance::sig_ActivateWindow, [] {
    std::printf("activated\n");
    std::fflush(stdout);
  });
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[64];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
      app->quit();
  });
  return app->exec();
}
