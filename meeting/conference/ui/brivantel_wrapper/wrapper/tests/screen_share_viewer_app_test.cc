// The viewer wrapper in a program that has no Qt application: it makes
// one, and its destruction ends that application's event loops with 0 and
// deletes it, also while loops run. A program of its own, since every other
// wrapper test program makes its application first.
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_screen_share_viewer_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/capturing_modules.h"

// Qt's offscreen platform plug-in leaks its screen objects with every
// application object; that is not this code's memory.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\n";
}

namespace conf {
namespace {

class ScreenShareViewerAppTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
  }
  CapturingSSViewer module_;
};

TEST_F(ScreenShareViewerAppTest, MakesAnApplicationAndDeletesItWhenIdle) {
  auto viewer = std::make_unique<ConfScreenShareViewerWrapper>(&module_);
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
  EXPECT_TRUE(ConfScreenShareViewerWrapper::OwnsApplication());
  EXPECT_EQ(QCoreApplication::arguments().size(), 0);
  // A second wrapper finds the application and leaves it to the first.
  { ConfScreenShareViewerWrapper second(&module_); }
  EXPECT_NE(QCoreApplication::instance(), nullptr);
  viewer.reset();
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_FALSE(ConfScreenShareViewerWrapper::OwnsApplication());
}

TEST_F(ScreenShareViewerAppTest, EndsRunningLoopsWithZeroBeforeDeleting) {
  auto viewer = std::make_unique<ConfScreenShareViewerWrapper>(&module_);
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  int inner_code = -1;
  // The main loop runs a nested loop, and the wrapper goes inside that.
  QTimer::singleShot(0, [&] {
    QEventLoop inner;
    QTimer::singleShot(0, [&] { viewer.reset(); });
    inner_code = inner.exec();
  });
  // Would the wrapper not end the loops, the test would hang here; ctest's
  // time limit catches that.
  const int main_code = QCoreApplication::exec();
  EXPECT_EQ(inner_code, 0);
  EXPECT_EQ(main_code, 0);
  EXPECT_FALSE(viewer);
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

}  // namespace
}  // namespace conf
