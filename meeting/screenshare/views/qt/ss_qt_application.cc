#include "meeting/screenshare/views/qt/ss_qt_application.h"

#include <QApplication>
#include <QCoreApplication>

namespace ss {

namespace {

QApplication* g_application = nullptr;
// Qt keeps a reference to the count for the application's lifetime.
int g_argument_count = 0;

}  // namespace

void EnsureQtApplication() {
  if (QCoreApplication::instance())
    return;
  g_argument_count = 0;
  g_application = new QApplication(g_argument_count, nullptr);
}

void ReleaseQtApplication() {
  if (!g_application)
    return;
  QCoreApplication::exit(0);
  delete g_application;
  g_application = nullptr;
}

}  // namespace ss
