// The sharer's notes on a real X server (one 1280 x 720 screen) under
// openbox with the xcompmgr compositing manager, the program's data center
// sharing in a room of the loopback servers and pointer input played
// through XTest: over a whole-screen share the notes cover the screen and
// let the tint beneath show through, drags draw green strokes that the
// framebuffer shows, a right click closes them and tells the tool bar,
// the window system's close is refused; over a minimised window of another
// client the window comes back, on top, covered exactly, and stays covered
// when it moves; "Save notes" writes the strokes over the tint as a PNG
// under a new name each time and offers the folder; without the module panel's
// whiteboard the picture is refused with its toast, with it the picture opens
// as a new document; without notes nothing happens.
#include <xcb/xcb.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_path.h"
#include "base/time.h"
#include "input/input_injector.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_folders.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_window_set.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_follower.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_snapshot.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_window.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_more_button.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/notes/notes_screen.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/share_x_client.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"
#include "tests/xvfb/xvfb_session.h"
#include "widgets/toast_widget.h"
#include "widgets/widget_manager.h"

namespace conf {
namespace {

const XvfbEnvironment* const kDisplay =
    InstallXvfbEnvironment({.width = 1280,
                            .height = 720,
                            .window_manager = true,
                            .compositing = true});

using CC = ConfControlCenter;

// What lies beneath the notes, and what the screen shows through their
// veil (white at alpha 10 over it).
constexpr QRgb kTint = qRgb(32, 64, 160);
constexpr QRgb kGreen = qRgb(0, 255, 0);
// The veil moves a channel by 3 to 10, more than the framebuffer's slack.

QRgb Veiled(QRgb beneath) {
  auto veil = [](int channel) { return (channel * 245 + 255 * 10) / 255; };
  return qRgb(veil(qRed(beneath)), veil(qGreen(beneath)), veil(qBlue(beneath)));
}

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Counts what reaches a widget: mouse moves (with the last position) and
// close requests.
class EventLog : public QObject {
 public:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      last_move = static_cast<QMouseEvent*>(event)->globalPos();
      ++moves;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      ++releases;
    } else if (event->type() == QEvent::Close) {
      ++closes;
    }
    return false;
  }
  QPoint last_move;
  int moves = 0;
  int releases = 0;
  int closes = 0;
};

class NotepadsTest : public AvRoomTest {
 public:
  void SetUp() override {
    ASSERT_TRUE(kDisplay->window_manager_ready());
    ASSERT_TRUE(kDisplay->compositor_ready());
    // Before the data center makes its control center.
    InstallScreenShareNotepads();
    InstallScreenShareWindows();
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Enter("chair");
    x_ = std::make_unique<XClient>();
    ASSERT_TRUE(x_->ok());
    input_ = CreateXTestInputInjector();
    ASSERT_TRUE(input_->IsAvailable());
  }

  void TearDown() override {
    if (NotepadsWindow* notes = NotepadsWindow::Find())
      notes->CloseNotepads();
    if (ConfOpenFolderTipDialog* tip = ConfOpenFolderTipDialog::Find(
            ConfOpenFolderTipDialog::kScreenAnnotation)) {
      tip->CloseWidget();
    }
    FlushDeletes();
    x_.reset();
    AvRoomTest::TearDown();
    InstallScreenShareNotepads(false);
    InstallScreenShareWindows(false);
  }

  // The room grants the own share of screen 0 or of `window`.
  void Share(bool is_window, uint32_t source) {
    ASSERT_EQ(
        control()->RequestScreenShare(is_window, static_cast<int32_t>(source)),
        0);
    ASSERT_TRUE(PumpUntil([&] {
      SSProvider* provider = EngineSSProvider();
      return server_->ScreenSharer("chair").has_value() && provider &&
             provider->IsShareScreen() == !is_window;
    }));
  }

  // The tool bar's Notes button.
  NotepadsWindow* OpenNotes() {
    control()->ShowScreenShareNotepads(true);
    NotepadsWindow* notes = NotepadsWindow::Find();
    if (notes) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(notes));
      notes->installEventFilter(&log_);
    }
    return notes;
  }

  // A tint behind everything on the whole screen, on the framebuffer.
  void TintTheScreen() {
    x_->AddWindow(QRect(0, 0, 1280, 720), kTint, /*desktop=*/true);
    ASSERT_TRUE(PumpUntil([] { return Near(ScreenPixel(640, 360), kTint); }))
        << Describe(ScreenPixel(640, 360));
  }

  // Moves the pointer; returns once the notes had the move.
  bool MoveTo(int x, int y) {
    input_->MoveTo(x, y);
    return PumpUntil([&] { return log_.last_move == QPoint(x, y); });
  }

  // Drags the left button along `points` over the notes.
  void Stroke(const std::vector<QPoint>& points) {
    ASSERT_TRUE(MoveTo(points[0].x(), points[0].y()));
    input_->Button(1, true);
    for (size_t i = 1; i < points.size(); ++i)
      ASSERT_TRUE(MoveTo(points[i].x(), points[i].y()));
    const int releases = log_.releases;
    input_->Button(1, false);
    ASSERT_TRUE(PumpUntil([&] { return log_.releases > releases; }));
  }

  base::FilePath SnapshotDir() {
    return center()->folders()->GetScreenSnapshotDir(
        base::FilePath(settings()->screen_share.snapshots_path.toStdString()));
  }

  std::unique_ptr<XClient> x_;
  std::unique_ptr<InputInjector> input_;
  EventLog log_;
};

QStringList FilesIn(const base::FilePath& folder) {
  return QDir(QString::fromStdString(folder.value()))
      .entryList(QDir::Files, QDir::Name);
}

bool ToastShows(const QString& text) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* toast = dynamic_cast<ToastWidget*>(widget);
    if (!toast)
      continue;
    for (QLabel* label : toast->findChildren<QLabel*>()) {
      if (label->text() == text)
        return true;
    }
  }
  return false;
}

TEST_F(NotepadsTest, OverAWholeScreenShareStrokesShowGreenOverTheTint) {
  TintTheScreen();
  Share(false, 0);
  QPointer<NotepadsWindow> notes = OpenNotes();
  ASSERT_TRUE(notes);
  QSignalSpy told(control(), &CC::sig_ScreenShareNotepads);
  EXPECT_EQ(notes->geometry(), QRect(0, 0, 1280, 720));
  EXPECT_FALSE(notes->windowFlags() & Qt::WindowStaysOnTopHint);
  // The window manager put it there, and the compositor shows the tint
  // through its veil (without compositing X would show it near black).
  const auto id = static_cast<xcb_window_t>(notes->winId());
  ASSERT_TRUE(
      PumpUntil([&] { return x_->RootRect(id) == QRect(0, 0, 1280, 720); }));
  ASSERT_TRUE(PumpUntil([] {
    return Near(ScreenPixel(640, 360), Veiled(kTint));
  })) << Describe(ScreenPixel(640, 360));

  // Moving without a press draws nothing.
  ASSERT_TRUE(MoveTo(200, 300));
  ASSERT_TRUE(MoveTo(260, 300));
  EXPECT_TRUE(notes->scene()->items().isEmpty());

  Stroke({{200, 300}, {300, 300}, {400, 300}, {400, 400}});
  EXPECT_EQ(notes->scene()->items().size(), 3);
  // A move after the release draws nothing more.
  ASSERT_TRUE(MoveTo(500, 500));
  EXPECT_EQ(notes->scene()->items().size(), 3);
  // Another button let go during a stroke does not end it.
  ASSERT_TRUE(MoveTo(600, 600));
  input_->Button(1, true);
  ASSERT_TRUE(MoveTo(650, 600));
  const int releases = log_.releases;
  input_->Button(2, true);
  input_->Button(2, false);
  ASSERT_TRUE(PumpUntil([&] { return log_.releases > releases; }));
  ASSERT_TRUE(MoveTo(700, 600));
  input_->Button(1, false);
  EXPECT_EQ(notes->scene()->items().size(), 5);
  ASSERT_TRUE(PumpUntil([] {
    return Near(ScreenPixel(250, 300), kGreen) &&
           Near(ScreenPixel(400, 350), kGreen);
  })) << Describe(ScreenPixel(250, 300));
  EXPECT_TRUE(Near(ScreenPixel(250, 310), Veiled(kTint)))
      << Describe(ScreenPixel(250, 310));

  // The window system's close is refused.
  const int closes = log_.closes;
  x_->CloseByWindowManager(id);
  ASSERT_TRUE(PumpUntil([&] { return log_.closes > closes; }));
  FlushDeletes();
  ASSERT_TRUE(notes);
  EXPECT_TRUE(notes->isVisible());
  EXPECT_EQ(NotepadsWindow::Find(), notes.data());
  EXPECT_TRUE(told.isEmpty());

  // A right click closes the notes and turns the Notes button off.
  input_->MoveTo(600, 500);
  input_->Button(3, true);
  input_->Button(3, false);
  ASSERT_TRUE(PumpUntil([&] { return NotepadsWindow::Find() == nullptr; }));
  FlushDeletes();
  EXPECT_FALSE(notes);
  ASSERT_EQ(told.size(), 1);
  EXPECT_FALSE(told[0][0].toBool());
  ASSERT_TRUE(PumpUntil([] { return Near(ScreenPixel(250, 300), kTint); }))
      << Describe(ScreenPixel(250, 300));

  // Opened again, the notes start empty.
  NotepadsWindow* again = OpenNotes();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->scene()->items().isEmpty());
  // The Notes button off closes them.
  control()->ShowScreenShareNotepads(false);
  EXPECT_EQ(NotepadsWindow::Find(), nullptr);
}

TEST_F(NotepadsTest, OverAMinimisedWindowItIsRestoredRaisedAndCovered) {
  const QRect where(300, 200, 400, 300);
  const xcb_window_t plain = x_->AddWindow(where, kTint, /*desktop=*/false);
  ASSERT_TRUE(PumpUntil([&] {
    return x_->WmState(plain) == kNormalState && x_->Viewable(plain);
  }));
  const QRect rect = x_->RootRect(plain);
  ASSERT_EQ(rect.size(), where.size());
  x_->Iconify(plain);
  ASSERT_TRUE(PumpUntil([&] {
    return x_->WmState(plain) == kIconicState && !x_->Viewable(plain);
  }));
  Share(true, plain);

  NotepadsWindow* notes = OpenNotes();
  ASSERT_NE(notes, nullptr);
  EXPECT_TRUE(notes->windowFlags() & Qt::WindowStaysOnTopHint);
  // Restored in place and raised above every other managed window but
  // the notes.
  const auto id = static_cast<xcb_window_t>(notes->winId());
  ASSERT_TRUE(PumpUntil([&] {
    std::vector<uint32_t> stacking = x_->Stacking();
    stacking.erase(std::remove(stacking.begin(), stacking.end(), id),
                   stacking.end());
    return x_->WmState(plain) == kNormalState && x_->Viewable(plain) &&
           !stacking.empty() && stacking.back() == plain;
  }));
  // Covered exactly, once the window manager has answered. A loaded
  // window manager may still be placing the window it had just mapped when
  // it was iconified, so its place is read on every look.
  QRect restored;
  ASSERT_TRUE(PumpUntil([&] {
    restored = x_->RootRect(plain);
    return notes->geometry() == restored && x_->RootRect(id) == restored;
  })) << "notes at "
      << x_->RootRect(id).x() << "," << x_->RootRect(id).y()
      << ", the window at " << restored.x() << "," << restored.y();
  // Restored at its size.
  EXPECT_EQ(restored.size(), rect.size());
  ASSERT_TRUE(PumpUntil([&] {
    return Near(ScreenPixel(restored.center().x(), restored.center().y()),
                Veiled(kTint));
  })) << Describe(ScreenPixel(restored.center().x(), restored.center().y()));

  // Moved and resized, the window stays covered.
  x_->MoveResize(plain, QRect(500, 300, 320, 200));
  QRect moved;
  ASSERT_TRUE(PumpUntil([&] {
    moved = x_->RootRect(plain);
    return moved != restored && moved.size() == QSize(320, 200) &&
           notes->geometry() == moved && x_->RootRect(id) == moved;
  })) << moved.x()
      << "," << moved.y() << " " << moved.width() << "x" << moved.height();
}

TEST_F(NotepadsTest, SaveNotesWritesTheStrokesOverTheTintUnderNewNames) {
  TintTheScreen();
  Share(false, 0);
  // Without notes nothing happens.
  const base::FilePath folder = SnapshotDir();
  ASSERT_FALSE(folder.empty());
  emit control()->sig_ScreenShareSnapshotToFile();
  EXPECT_TRUE(FilesIn(folder).isEmpty());
  EXPECT_EQ(
      ConfOpenFolderTipDialog::Find(ConfOpenFolderTipDialog::kScreenAnnotation),
      nullptr);

  NotepadsWindow* notes = OpenNotes();
  ASSERT_NE(notes, nullptr);
  Stroke({{100, 100}, {300, 100}});
  ASSERT_TRUE(PumpUntil([] { return Near(ScreenPixel(200, 100), kGreen); }));

  // A file of the user's at the time's name stays; both saves of that
  // second get names of their own.
  const base::Time second = base::Time::Now();
  const QString taken = QString::fromStdString(
      folder.Append(center()->MakeScreenSnapshotFileName(second)).value());
  {
    QFile user(taken);
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("the user's");
  }
  SaveNotepadsToFile(second);
  SaveNotepadsToFile(second);
  const QString stem = taken.left(taken.size() - 4);
  QStringList expected = {QFileInfo(taken).fileName(),
                          QFileInfo(stem + " (1).png").fileName(),
                          QFileInfo(stem + " (2).png").fileName()};
  expected.sort();
  EXPECT_EQ(FilesIn(folder), expected);
  {
    QFile user(taken);
    ASSERT_TRUE(user.open(QIODevice::ReadOnly));
    EXPECT_EQ(user.readAll(), QByteArray("the user's"));
  }
  for (const QString& saved : {stem + " (1).png", stem + " (2).png"}) {
    SCOPED_TRACE(saved.toStdString());
    const QImage picture(saved, "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1280, 720));
    EXPECT_TRUE(Near(picture.pixel(200, 100), kGreen))
        << Describe(picture.pixel(200, 100));
    EXPECT_TRUE(Near(picture.pixel(200, 400), Veiled(kTint)))
        << Describe(picture.pixel(200, 400));
  }
  // The tip offers the folder.
  ConfOpenFolderTipDialog* tip =
      ConfOpenFolderTipDialog::Find(ConfOpenFolderTipDialog::kScreenAnnotation);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->folder.value(), folder.value());

  // The tool bar's "more" menu has the entry while the notes are open.
  SSMoreButton menu("chair", nullptr);
  QAction* save = nullptr;
  for (QAction* action : menu.actions()) {
    if (action->data().toInt() == SSMoreButton::kSaveNotes &&
        action->text() == QStringLiteral("Save notes")) {
      save = action;
    }
  }
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_EQ(FilesIn(folder).size(), 4);

  // Closed, the notes leave no entries and nothing is saved.
  notes->CloseNotepads();
  FlushDeletes();
  SSMoreButton without("chair", nullptr);
  for (QAction* action : without.actions()) {
    EXPECT_NE(action->data().toInt(), SSMoreButton::kSaveNotes);
    EXPECT_NE(action->data().toInt(), SSMoreButton::kNotesToWhiteboard);
  }
  SaveNotepadsToFile(second);
  EXPECT_EQ(FilesIn(folder).size(), 4);
}

TEST_F(NotepadsTest, WithoutTheWhiteboardWindowThePictureIsRefused) {
  TintTheScreen();
  Share(false, 0);
  const base::FilePath temp = center()->GetTempDir();
  ASSERT_FALSE(temp.empty());
  const int before = FilesIn(temp).size();
  // Without notes nothing happens.
  emit control()->sig_ScreenShareSnapshotToWhiteboard();
  EXPECT_EQ(FilesIn(temp).size(), before);
  EXPECT_FALSE(
      ToastShows(QStringLiteral("Send notepads to whiteboard failure!")));

  ASSERT_NE(OpenNotes(), nullptr);
  emit control()->sig_ScreenShareSnapshotToWhiteboard();
  EXPECT_TRUE(
      ToastShows(QStringLiteral("Send notepads to whiteboard failure!")));
  // The picture stays in the user's temporary folder.
  ASSERT_EQ(FilesIn(temp).size(), before + 1);
}

// With the module panel's whiteboard (made as the program makes it) the
// picture opens as a new document.
TEST_F(NotepadsTest, TheWhiteboardOpensThePictureAsANewDocument) {
  ScopedConfWindowMaker<ConfWindow::kWhiteboard> whiteboard(
      &MakeWhiteboardWindow);
  ASSERT_TRUE(center()->CreateWhiteboardWindow());
  // A document opens only once the whiteboard is connected to the room's
  // whiteboard server, which a loaded machine reaches late.
  ASSERT_TRUE(PumpUntil([] {
    WbDataCenter* whiteboard = WbDataCenter::GetInstance(false);
    WhiteboardWrapper* wrapper = whiteboard ? whiteboard->wrapper() : nullptr;
    return wrapper && wrapper->engine() && wrapper->engine()->IsConnected();
  }));
  TintTheScreen();
  Share(false, 0);
  const base::FilePath temp = center()->GetTempDir();
  const QStringList before = FilesIn(temp);
  ASSERT_NE(OpenNotes(), nullptr);
  emit control()->sig_ScreenShareSnapshotToWhiteboard();
  EXPECT_TRUE(
      ToastShows(QStringLiteral("Send notepads to whiteboard successful!")));
  QStringList added = FilesIn(temp);
  for (const QString& name : before)
    added.removeAll(name);
  ASSERT_EQ(added.size(), 1);
  EXPECT_TRUE(added[0].endsWith(QStringLiteral(".png")));
}

// Without a target (the shared screen's display removed, the shared window
// closed) the notes do not open and the Notes button goes off again.
TEST_F(NotepadsTest, WithoutATargetTheNotesStayClosed) {
  struct Case {
    const char* name;
    bool window;
  } const kCases[] = {{"screen gone", false}, {"window gone", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.window) {
      const xcb_window_t plain =
          x_->AddWindow(QRect(100, 100, 200, 150), kTint, /*desktop=*/false);
      ASSERT_TRUE(PumpUntil([&] { return x_->Viewable(plain); }));
      Share(true, plain);
      x_->DestroyWindow(plain);
    } else {
      Share(false, 0);
      center()->set_screen_share_source(7);
    }
    QSignalSpy told(control(), &CC::sig_ScreenShareNotepads);
    control()->ShowScreenShareNotepads(true);
    EXPECT_EQ(NotepadsWindow::Find(), nullptr);
    // After the opening signal has reached everyone.
    ASSERT_TRUE(PumpUntil([&] { return told.size() == 2; }));
    EXPECT_TRUE(told[0][0].toBool());
    EXPECT_FALSE(told[1][0].toBool());
    FlushDeletes();
    ASSERT_EQ(center()->business_wrapper()->business()->StopScreenShare(), 0);
    ASSERT_TRUE(
        PumpUntil([&] { return !server_->ScreenSharer("chair").has_value(); }));
  }
}

// A picture that cannot be taken is a failed save: nothing is written.
TEST_F(NotepadsTest, ANotesPictureThatCannotBeTakenIsAFailedSave) {
  Share(false, 0);
  ASSERT_NE(OpenNotes(), nullptr);
  // The shared screen's display goes.
  center()->set_screen_share_source(7);
  const base::FilePath folder = SnapshotDir();
  SaveNotepadsToFile();
  EXPECT_TRUE(ToastShows(QStringLiteral("Save notepads failure!")));
  EXPECT_TRUE(FilesIn(folder).isEmpty());
  EXPECT_EQ(
      ConfOpenFolderTipDialog::Find(ConfOpenFolderTipDialog::kScreenAnnotation),
      nullptr);
}

// Closing every window at shut-down closes the notes too.
TEST_F(NotepadsTest, ClosingAllWindowsClosesTheNotes) {
  Share(false, 0);
  QPointer<NotepadsWindow> notes = OpenNotes();
  ASSERT_TRUE(notes);
  WidgetManager::CloseAll(/*destroy=*/false);
  EXPECT_EQ(NotepadsWindow::Find(), nullptr);
  FlushDeletes();
  EXPECT_FALSE(notes);
}

// The own share's end closes the notes and turns the Notes button off.
TEST_F(NotepadsTest, TheOwnSharesEndClosesTheNotes) {
  Share(false, 0);
  ASSERT_NE(OpenNotes(), nullptr);
  QSignalSpy told(control(), &CC::sig_ScreenShareNotepads);
  Business* business = center()->business_wrapper()->business();
  ASSERT_NE(business, nullptr);
  ASSERT_EQ(business->StopScreenShare(), 0);
  ASSERT_TRUE(PumpUntil([] { return NotepadsWindow::Find() == nullptr; }));
  EXPECT_FALSE(server_->ScreenSharer("chair").has_value());
  ASSERT_EQ(told.size(), 1);
  EXPECT_FALSE(told[0][0].toBool());
}

}  // namespace
}  // namespace conf
