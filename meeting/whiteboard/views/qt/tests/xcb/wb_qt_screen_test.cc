// The Qt back end on a real X server: a window painting through the
// registered canvas factory, checked on the framebuffer, and the clipboard
// shared with a second process on the same display.
#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QPainter>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_initializer.h"
#include "meeting/whiteboard/views/qt/wb_views_clipboard.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace wb {
namespace {

// One test draws fixed shapes in a widget and compares single pixels of a screen grab with the
// expected colours, grabbing again until they match. The other starts this same program as a
// child, with the flag below in its environment, and trades one-line commands with it over pipes:
// ClipboardPeer writes them and the Serve test in the child answers from its own clipboard. Both
// processes have to keep handling events while they wait, because an X clipboard owner hands over
// its content on request.
constexpr char kPeerFlag[] = "BRV_WB_CLIPBOARD_PEER";

// The clipboard peer runs on its parent's display.
const auto* const kDisplay =
    qttest::IsChild(kPeerFlag)
        ? nullptr
        : conf::InstallXvfbEnvironment(
              {.width = 640, .height = 480, .window_manager = true});

using qttest::kBlack;
using qttest::kBlue;
using qttest::kGreen;
using qttest::kRed;
using qttest::kWhite;
using qttest::WaitUntil;

// Paints the canvas table's shapes through a canvas made, through the
// registry, from its own painter.
class ShapesWidget : public QWidget {
 public:
  ShapesWidget() {
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(300, 200);
  }
  // Counts completed paints only; the test waits for it to leave 0 before it looks at the screen.
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The handle holds just the address of the local painter, which is declared first and so
    // outlives the canvas.
    uibase::WbCanvas canvas(std::make_unique<uibase::WbNativeHandle>(
        uibase::WbNativeHandle{&painter, uibase::kPumpKindQt}));
    // With a canvas of another kind nothing is drawn and paints stays 0, so the test fails at its
    // wait and not at a pixel.
    if (canvas.GetKind() != uibase::kPumpKindQt)
      return;
    canvas.FillRect(gfx::Rect(0, 0, 300, 200), uibase::WbColor(kWhite), -1);
    canvas.DrawRect(gfx::Rect(10, 10, 80, 60),
                    qttest::FillAndOutline(kRed, kBlue, 4));
    canvas.DrawEllipse(gfx::Rect(110, 10, 80, 60), qttest::FillOnly(kGreen));
    // The box is centred on (240, 50) and the quarter from 0 to 90 is the upper right one: the
    // probe at (255, 35), 15 right and 15 up, is blue, while (225, 65) in the opposite quarter
    // stays white.
    canvas.DrawArc(gfx::RectF(200, 10, 80, 80), 0, 90, qttest::FillOnly(kBlue));
    canvas.DrawLine(gfx::Point(10, 150), gfx::Point(290, 150),
                    qttest::OutlineOnly(kBlack, 6));
    canvas.DrawRoundRect(gfx::Rect(110, 100, 80, 30), qttest::FillOnly(kBlack));
    ++paints;
  }
};

TEST(WbQtScreenTest, ACanvasOnAWidgetShowsOnTheFramebuffer) {
  // The frameless window shows with or without the window manager.
  ASSERT_TRUE(kDisplay);
  qttest::EnsureApplication();
  // Declared before the widget, so it is destroyed after it and spans every paint.
  WbInitializer initializer(false);
  ShapesWidget widget;
  widget.move(40, 40);
  widget.show();
  ASSERT_TRUE(WaitUntil([&widget] { return widget.paints > 0; }));
  struct Probe {
    const char* what;
    int x;
    int y;
    uint32_t argb;
  } probes[] = {
      {"rectangle fill", 50, 40, kRed},
      {"rectangle outline", 10, 40, kBlue},
      {"rectangle outline, right", 90, 40, kBlue},
      {"ellipse", 150, 40, kGreen},
      {"ellipse's corner is background", 112, 12, kWhite},
      {"arc's quarter", 255, 35, kBlue},
      {"arc's other quarters", 225, 65, kWhite},
      {"line", 150, 150, kBlack},
      {"rounded rectangle", 150, 115, kBlack},
      {"background", 150, 180, kWhite},
      {"background between", 100, 40, kWhite},
  };
  const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
  QImage grab;
  auto matches = [&] {
    grab = conf::GrabScreenRect(QRect(origin, widget.size()));
    // The probes are positions inside the widget, so a grab of another size counts as no match and
    // its pixels are not read.
    if (grab.size() != widget.size())
      return false;
    for (const Probe& p : probes) {
      // Setting the alpha bits makes the comparison one of colour alone, whatever alpha the grab
      // carries.
      if ((grab.pixel(p.x, p.y) | 0xFF000000u) != p.argb)
        return false;
    }
    return true;
  };
  // The server shows the window once the manager has mapped it.
  WaitUntil(matches);
  // The wait's result is dropped on purpose of reporting: the last grab is kept, and the loop
  // below names each probe that differs.
  ASSERT_EQ(grab.size(), widget.size());
  for (const Probe& p : probes) {
    EXPECT_EQ(grab.pixel(p.x, p.y) | 0xFF000000u, p.argb)
        << p.what << " at (" << p.x << ", " << p.y << ")";
  }
}

// Two digits a byte keep line breaks and non-ASCII text out of the line protocol. Empty input
// becomes "-", which differs from the empty string Ask returns when no reply came.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;
}

// Reverses Hex, with "-" giving the empty string; a last digit without a partner is ignored.
std::string Unhex(const std::string& hex) {
  std::string out;
  if (hex == "-")
    return out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// The peer's pictures: 5 x 3, each pixel its own colour.
QImage PeerPicture(QImage::Format format) {
  // Drawn in RGB first, because setPixel on an indexed image takes a palette index and not a
  // colour. The channels stay in range: the last pixel, x 4 and y 2, is (160, 160, 80).
  QImage image(5, 3, QImage::Format_RGB888);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x)
      image.setPixel(x, y, qRgb(40 * x, 80 * y, 200 - 30 * x));
  }
  if (format == QImage::Format_Indexed8)
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  return image;
}

// The other process on the display: answers one command a line on its
// standard input, each reply a line "PEER ..." on its standard output.
TEST(WbClipboardPeer, Serve) {
  // In an ordinary run nobody sends commands on standard input, so the test is skipped there.
  if (!qttest::IsChild(kPeerFlag))
    GTEST_SKIP() << "the peer process of the clipboard tests";
  qttest::EnsureApplication();
  WBViewsClipboard clipboard;
  // A notifier instead of a blocking read lets the loop keep serving clipboard requests between
  // commands.
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QEventLoop loop;
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[4096];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof(buffer));
    // End of input or a read error ends the peer too, so it does not wait on a closed pipe.
    if (n <= 0) {
      loop.quit();
      return;
    }
    // A read may end inside a line or hold several: after "text\nima" the first command is
    // answered and "ima" waits for the rest.
    pending.append(buffer, static_cast<size_t>(n));
    size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      std::string reply;
      if (line == "text") {
        reply = Hex(clipboard.GetText());
      } else if (line == "image") {
        std::unique_ptr<base::ImageBuffer> image = clipboard.GetImage();
        reply = std::to_string(image->width()) + " " +
                std::to_string(image->height());
        // An empty picture adds no words, leaving the reply "0 0".
        for (int i = 0; i < image->width() * image->height(); ++i) {
          char word[16];
          std::snprintf(word, sizeof(word), " %08x", image->pixels()[i]);
          reply += word;
        }
      } else if (line.rfind("put-text ", 0) == 0) {
        clipboard.SetText(Unhex(line.substr(9)));
        reply = "done";
      } else if (line == "put-rgb888" || line == "put-indexed8") {
        // Set through Qt directly and not through WBViewsClipboard, so the parent has to read a
        // picture its own class did not put there.
        QGuiApplication::clipboard()->setImage(
            PeerPicture(line == "put-rgb888" ? QImage::Format_RGB888
                                             : QImage::Format_Indexed8));
        reply = "done";
      } else if (line == "quit") {
        loop.quit();
        return;
      }
      // The flush matters: standard output is a pipe here, and a buffered reply would leave the
      // parent waiting.
      std::cout << "PEER " << reply << std::endl;
    }
  });
  loop.exec();
}

class ClipboardPeer {
 public:
  ClipboardPeer() {
    // Starting from the parent's environment gives the child the same display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kPeerFlag, "1");
    process_.setProcessEnvironment(env);
    // Keeps error output from mixing with the reply lines.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setReadChannel(QProcess::StandardOutput);
    process_.start(QString::fromStdString(qttest::ProgramPath()),
                   {"--gtest_filter=WbClipboardPeer.Serve"});
  }
  ~ClipboardPeer() {
    // The child is asked to leave and waited for, since QProcess kills a process that is still
    // running when it is destroyed.
    process_.write("quit\n");
    process_.closeWriteChannel();
    WaitUntil([this] { return process_.state() == QProcess::NotRunning; });
  }
  bool started() { return process_.waitForStarted(10000); }

  // Asks again until the reply is `expected` (a program learns of a new
  // clipboard owner from an event, so the first answer after a change may
  // still describe the old content); the last reply.
  std::string AskUntil(const std::string& command,
                       const std::string& expected) {
    std::string reply;
    WaitUntil([&] {
      reply = Ask(command);
      return reply == expected;
    });
    return reply;
  }

  // The reply to one command; this process answers the peer's clipboard
  // requests meanwhile.
  std::string Ask(const std::string& command) {
    process_.write((command + "\n").c_str());
    std::string reply;
    WaitUntil([this, &reply] {
      while (process_.canReadLine()) {
        const std::string line = process_.readLine().toStdString();
        // The child is a test program and prints its own progress lines as well; those lack the
        // prefix and are passed over.
        if (line.rfind("PEER ", 0) == 0) {
          // Drops the 5 characters of the prefix and the line break: "PEER done\n" has 10
          // characters, and the 4 from position 5 are "done".
          reply = line.substr(5, line.size() - 6);
          return true;
        }
      }
      return false;
    });
    return reply;
  }

 private:
  QProcess process_;
};

TEST(WbClipboardTest, SharedWithAnotherProgram) {
  ASSERT_TRUE(kDisplay);
  qttest::EnsureApplication();
  WBViewsClipboard clipboard;
  ClipboardPeer peer;
  ASSERT_TRUE(peer.started());

  const std::string text = "Grüße, 你好 — ✓";
  clipboard.SetText(text);
  EXPECT_EQ(Unhex(peer.AskUntil("text", Hex(text))), text);
  // One question is enough here, as the text reply has already shown that the peer sees the new
  // content.
  EXPECT_EQ(peer.Ask("image"), "0 0");

  clipboard.SetText("");
  EXPECT_EQ(peer.AskUntil("text", "-"), "-");
  EXPECT_EQ(clipboard.GetText(), "");

  const uint32_t pixels[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                              0xFF102030u, 0xFFFFFFFFu, 0xFF000000u};
  // The stride is in bytes: 3 pixels of 4 bytes make 12.
  clipboard.SetImage(3, 2, 12, pixels);
  const std::string picture =
      "3 2 ffff0000 ff00ff00 ff0000ff ff102030 ffffffff ff000000";
  EXPECT_EQ(peer.AskUntil("image", picture), picture);
  EXPECT_EQ(peer.Ask("text"), "-");

  const std::string theirs = "Übernommen ✓";
  ASSERT_EQ(peer.Ask("put-text " + Hex(theirs)), "done");
  std::string read;
  // This process also learns of the peer's takeover through an event, so its first reads may still
  // give the old content.
  WaitUntil([&] {
    read = clipboard.GetText();
    return read == theirs;
  });
  EXPECT_EQ(read, theirs);
  EXPECT_EQ(clipboard.GetImage()->width(), 0);

  for (QImage::Format format :
       {QImage::Format_RGB888, QImage::Format_Indexed8}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(peer.Ask(format == QImage::Format_RGB888 ? "put-rgb888"
                                                       : "put-indexed8"),
              "done");
    std::unique_ptr<base::ImageBuffer> image;
    WaitUntil([&] {
      image = clipboard.GetImage();
      return image->width() > 0;
    });
    // Built by the same conversion the peer runs, so a colour changed by the palette step changes
    // on both sides.
    const QImage expected =
        PeerPicture(format).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image->width(), 5);
    ASSERT_EQ(image->height(), 3);
    // 5 pixels of 4 bytes with no padding, which the index y * 5 + x below relies on.
    EXPECT_EQ(image->stride(), 20);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(image->pixels()[y * 5 + x], expected.pixel(x, y));
    }
    EXPECT_EQ(clipboard.GetText(), "");
  }
}

}  // namespace
}  // namespace wb
