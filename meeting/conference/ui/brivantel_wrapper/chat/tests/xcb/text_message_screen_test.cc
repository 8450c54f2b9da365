// The text chat on a real X server with openbox (Qt's xcb platform):
// docked in the function panel of a frame's right-hand column, the view
// shows a received message's header and text, and the framebuffer has the
// text's pixels inside the view where it had none before.
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QStackedLayout>
#include <QTest>
#include <QWindow>

#include <memory>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/message_text_edit.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/tests/support/chat_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_function_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {
namespace {

XvfbEnvironment* const kDisplay = InstallXvfbEnvironment([] {
  XvfbOptions options;
  options.window_manager = true;
  return options;
}());

// The share of the image's pixels that differ from its most common one
// (the view's background).
double InkShare(const QImage& image) {
  if (image.isNull() || image.width() * image.height() == 0)
    return 0;
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      ++counts[image.pixel(x, y) & 0xFFFFFF];
  }
  int most = 0;
  for (int count : counts)
    most = std::max(most, count);
  const int total = image.width() * image.height();
  return static_cast<double>(total - most) / total;
}

class TextMessageScreenTest : public ChatRoomTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(kDisplay->display().empty());
    ASSERT_TRUE(kDisplay->window_manager_ready());
    ChatRoomTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
  }
};

TEST_F(TextMessageScreenTest, TheViewShowsAReceivedMessage) {
  ConfTextMessageWindow* window = MakeWindow();
  ASSERT_NE(window, nullptr);
  // The primary frame's right-hand column: the function panel, 280 px.
  auto panel = std::make_unique<ConfFunctionPanel>(0, nullptr);
  panel->setFixedSize(280, 560);
  panel->move(100, 60);
  panel->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
  center()->control_center()->SwitchFunctionPanelModule(
      0, FUNCTION_PANEL_TEXT_MESSAGE);
  ASSERT_EQ(panel->stack()->currentWidget(), window);
  ASSERT_TRUE(window->isVisible());
  MessageTextEdit* view = window->output_edit();
  const auto view_rect = [&] {
    return QRect(view->viewport()->mapToGlobal(QPoint(0, 0)),
                 view->viewport()->size());
  };
  ASSERT_GE(view_rect().width(), 200);
  ASSERT_GE(view_rect().height(), 100);
  // Nothing written yet: the view is one colour.
  QImage empty;
  ASSERT_TRUE(PumpUntil([&] {
    empty = GrabScreenRect(view_rect());
    return !empty.isNull() && InkShare(empty) == 0;
  })) << InkShare(empty);

  ASSERT_TRUE(StartPeer("bob", "Bobby"));
  ASSERT_TRUE(PeerStep(
      "bob", {{"op", "text_all"}, {"text", "Hello on the screen, everybody"}}));
  ASSERT_TRUE(PumpUntil([&] { return window->shown_count() == 1; }));
  const QString text = view->toPlainText();
  // The name stands in its isolate (FSI U+2068 ... PDI U+2069).
  EXPECT_TRUE(text.startsWith(QStringLiteral("\u2068Bobby\u2069 say: (")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Hello on the screen, everybody")));
  EXPECT_EQ(window->unread_count(), 0);
  // The header and the body drawn: text pixels in the view's top part.
  QImage written;
  EXPECT_TRUE(PumpUntil([&] {
    written = GrabScreenRect(view_rect());
    return InkShare(written) > 0.005;
  })) << InkShare(written);
  center()->SetDockableWindow(ConfDockableKind::kParticipants, nullptr);
}

}  // namespace
}  // namespace conf
