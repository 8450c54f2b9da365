#include "meeting/screenshare/views/qt/ss_qt_application.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>

#include <gtest/gtest.h>

// Qt's offscreen platform plug-in leaks its screen objects with every
// application object; that is not this code's memory.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:QScreen::QScreen\n"
         "leak:QPlatformScreen::QPlatformScreen\nleak:libfontconfig.so\n"
         "leak:libdbus\n";
}

namespace ss {
namespace {

// This program has no application of its own: the helpers make one, keep
// it, end its loop and delete it; an application made by anyone else is
// never touched.
TEST(QtApplicationTest, MakesKeepsAndReleasesOnlyItsOwnApplication) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  ReleaseQtApplication();  // nothing made yet
  EnsureQtApplication();
  QCoreApplication* made = QCoreApplication::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(qobject_cast<QApplication*>(made), nullptr);
  EnsureQtApplication();
  EXPECT_EQ(QCoreApplication::instance(), made);

  ReleaseQtApplication();
  EXPECT_EQ(QCoreApplication::instance(), nullptr);

  // Someone else's application stays.
  static int argc = 1;
  static char name[] = "other";
  static char* argv[] = {name, nullptr};
  auto* other = new QApplication(argc, argv);
  EnsureQtApplication();
  ReleaseQtApplication();
  EXPECT_EQ(QCoreApplication::instance(), other);
  delete other;
}

}  // namespace
}  // namespace ss
