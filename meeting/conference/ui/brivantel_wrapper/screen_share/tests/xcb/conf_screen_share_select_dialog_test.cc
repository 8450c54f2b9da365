// "Please select what you want to share" on a real X server (one
// 1280 x 720 screen) with plain windows of another program and the
// capturers of the program's engine: the screen and the foreign windows
// are offered with live thumbnails, the program's own windows are not;
// titles are elided and shown as typed; a fifth source starts a second
// row, a closed window leaves the grid packed; "Start share" asks the room
// of the loopback servers, which grants it (a headless peer then sees the
// screen's colours) or refuses it while another attendee shares.
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_object_button.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_object_layout.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/xcb/screen_share_test_display.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/xvfb/screen_grab.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

using nlohmann::json;

constexpr char kLongTitle[] = "a title wider than the button <b>bold</b>";

class SelectDialogTest : public AvRoomTest {
 public:
  void SetUp() override {
    ASSERT_TRUE(Desk()->ok());
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Enter("chair");
  }

  void TearDown() override {
    dialog_.reset();
    for (uint32_t window : windows_)
      Desk()->DestroyWindow(window);
    peer_.reset();
    AvRoomTest::TearDown();
  }

  // A plain window of another program (the test's parent process).
  uint32_t AddForeignWindow(int x, int y, uint32_t rgb, const std::string& t) {
    const uint32_t window =
        Desk()->AddWindow(x, y, 200, 150, rgb, t, getppid());
    windows_.push_back(window);
    return window;
  }
  void DestroyForeignWindow(uint32_t window) {
    Desk()->DestroyWindow(window);
    windows_.erase(std::find(windows_.begin(), windows_.end(), window));
  }

  void Open() {
    dialog_ = std::make_unique<ConfScreenShareSelectDialog>(nullptr);
    EXPECT_EQ(ConfScreenShareSelectDialog::GetInstance(), dialog_.get());
    dialog_->move(420, 160);
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
  }

  std::vector<ConfScreenShareObjectButton*> Buttons(int type) const {
    std::vector<ConfScreenShareObjectButton*> found;
    for (QAbstractButton* button : dialog_->button_group()->buttons()) {
      auto* object = qobject_cast<ConfScreenShareObjectButton*>(button);
      if (object && object->type() == type)
        found.push_back(object);
    }
    return found;
  }
  ConfScreenShareObjectButton* WindowButton(uint32_t window) const {
    for (ConfScreenShareObjectButton* button : Buttons(1)) {
      if (static_cast<uint32_t>(button->id()) == window)
        return button;
    }
    return nullptr;
  }
  // Where the button sits in its grid, as (row, column).
  std::pair<int, int> Cell(ConfScreenShareObjectButton* button) const {
    ConfScreenShareObjectLayout* grid =
        button->type() == 0 ? dialog_->desktop_grid() : dialog_->window_grid();
    int row = -1, column = -1, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(button), &row, &column, &rows,
                          &columns);
    return {row, column};
  }
  QPushButton* Push(const char* name) const {
    return dialog_->findChild<QPushButton*>(name);
  }
  QCheckBox* Check(const char* name) const {
    return dialog_->findChild<QCheckBox*>(name);
  }
  bool Busy() const {
    bool all_disabled = !Push("save_btn")->isEnabled() &&
                        !Check("share_audio_check")->isEnabled() &&
                        !Check("forbid_sharing_owner_check")->isEnabled();
    for (QAbstractButton* button : dialog_->button_group()->buttons())
      all_disabled = all_disabled && !button->isEnabled();
    return all_disabled;
  }
  bool Idle() const {
    bool all_enabled = Push("save_btn")->isEnabled() &&
                       Check("share_audio_check")->isEnabled() &&
                       Check("forbid_sharing_owner_check")->isEnabled();
    for (QAbstractButton* button : dialog_->button_group()->buttons())
      all_enabled = all_enabled && button->isEnabled();
    return all_enabled;
  }

  void EnterPeer(const std::string& account) {
    peer_ = std::make_unique<integration::ClientProcess>(account);
    ASSERT_TRUE(peer_->Start({})) << peer_->Transcript();
    ASSERT_TRUE(
        peer_->Step(integration::RoomEntryStep(*server_, room_, account)));
    ASSERT_TRUE(
        peer_->WaitFor(integration::Event("entry_result", {{"result", 0}})))
        << peer_->Transcript();
  }

  static QPixmap Thumbnail(ConfScreenShareObjectButton* button) {
    return button->thumbnail()->pixmap(Qt::ReturnByValue);
  }
  static conf::Chroma ChromaOf(const QPixmap& pixmap) {
    return pixmap.isNull() ? conf::Chroma()
                           : conf::MeanChroma(pixmap.toImage());
  }

  std::unique_ptr<ConfScreenShareSelectDialog> dialog_;
  std::unique_ptr<integration::ClientProcess> peer_;
  std::vector<uint32_t> windows_;
};

TEST_F(SelectDialogTest, OffersTheScreenAndOtherProgramsWindowsLive) {
  const uint32_t red = AddForeignWindow(0, 0, 0xff0000, "red");
  const uint32_t long_title = AddForeignWindow(220, 0, 0x0000ff, kLongTitle);
  QWidget own;
  own.setWindowTitle(QStringLiteral("own window"));
  own.setGeometry(0, 400, 200, 100);
  own.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
  Open();
  ASSERT_TRUE(PumpUntil([&] {
    return Buttons(0).size() == 1 && WindowButton(red) &&
           WindowButton(long_title);
  }));
  ConfScreenShareObjectButton* desktop = Buttons(0)[0];
  EXPECT_EQ(desktop->text(), QStringLiteral("Desktop 1"));
  EXPECT_EQ(desktop->id(), 0);
  // The program's own windows (this one, the dialog) are left out.
  for (ConfScreenShareObjectButton* button : Buttons(1)) {
    QTextDocument shown;
    shown.setHtml(button->toolTip());
    EXPECT_NE(shown.toPlainText(), QStringLiteral("own window"));
    EXPECT_NE(shown.toPlainText(), dialog_->windowTitle());
  }
  EXPECT_EQ(Buttons(1).size(), 2u);

  // Elided at the right; the tool tip shows the whole title as typed.
  ConfScreenShareObjectButton* elided = WindowButton(long_title);
  EXPECT_TRUE(elided->text().endsWith(QChar(0x2026)))
      << elided->text().toStdString();
  EXPECT_LT(elided->fontMetrics().horizontalAdvance(elided->text()),
            elided->width() - 19);
  QTextDocument tip;
  tip.setHtml(elided->toolTip());
  EXPECT_EQ(tip.toPlainText(), QString::fromUtf8(kLongTitle));
  EXPECT_EQ(WindowButton(red)->text(), QStringLiteral("red"));

  // Live thumbnails: the red window's is red; the screen's has the
  // screen's colour, as the framebuffer shows it.
  ASSERT_TRUE(PumpUntil([&] {
    return ChromaOf(Thumbnail(WindowButton(red))).cr > 200;
  })) << ChromaOf(Thumbnail(WindowButton(red))).cr;
  const QPixmap thumbnail = Thumbnail(WindowButton(red));
  EXPECT_LE(thumbnail.width(), ConfScreenShareObjectButton::kThumbnailWidth);
  EXPECT_LE(thumbnail.height(), ConfScreenShareObjectButton::kThumbnailHeight);
  ASSERT_TRUE(PumpUntil([&] {
    const conf::Chroma screen =
        conf::MeanChroma(conf::GrabScreenRect(QRect(0, 0, 1280, 720)));
    const conf::Chroma shown = ChromaOf(Thumbnail(desktop));
    return !Thumbnail(desktop).isNull() && std::abs(screen.cr - shown.cr) < 4 &&
           std::abs(screen.cb - shown.cb) < 4;
  }));
}

TEST_F(SelectDialogTest, TheDesktopShowsWholeWithItsCaptionAndStartShareFits) {
  Open();
  // A button added to the shown layout shows from a queued event of Qt's.
  ASSERT_TRUE(PumpUntil([&] {
    return Buttons(0).size() == 1 && !Thumbnail(Buttons(0)[0]).isNull() &&
           Buttons(0)[0]->isVisible();
  }));
  ConfScreenShareObjectButton* desktop = Buttons(0)[0];
  // The button keeps its size under the theme's push-button rules, and
  // the thumbnail and the caption lie inside it, one above the other.
  EXPECT_EQ(QSize(ConfScreenShareObjectButton::kWidth,
                  ConfScreenShareObjectButton::kHeight),
            desktop->size());
  const QRect picture = desktop->thumbnail()->geometry();
  EXPECT_EQ(QSize(ConfScreenShareObjectButton::kThumbnailWidth,
                  ConfScreenShareObjectButton::kThumbnailHeight),
            picture.size());
  const QRect caption = desktop->CaptionRect();
  EXPECT_TRUE(desktop->rect().contains(picture));
  EXPECT_TRUE(desktop->rect().contains(caption));
  EXPECT_FALSE(caption.intersects(picture));
  EXPECT_GE(caption.height(), desktop->fontMetrics().height());
  EXPECT_LE(desktop->fontMetrics().horizontalAdvance(desktop->text()),
            caption.width());
  // The 16:9 screen's thumbnail is as wide as its place.
  const QPixmap thumbnail = Thumbnail(desktop);
  EXPECT_EQ(ConfScreenShareObjectButton::kThumbnailWidth, thumbnail.width());
  EXPECT_NEAR(ConfScreenShareObjectButton::kThumbnailWidth * 720 / 1280,
              thumbnail.height(), 1);
  // On the framebuffer the caption's row is not the button's plain colour:
  // the title is drawn there.
  const QImage shot = dialog_->grab().toImage();
  const QPoint origin = desktop->mapTo(dialog_.get(), QPoint(0, 0));
  const QRect row = caption.translated(origin);
  const QRgb plain = shot.pixel(row.left() + 1, row.top() + 1);
  int inked = 0;
  for (int x = row.left(); x <= row.right(); ++x) {
    for (int y = row.top(); y <= row.bottom(); ++y)
      inked += shot.pixel(x, y) != plain ? 1 : 0;
  }
  EXPECT_GT(inked, 20) << "the caption shows";
  // "Start share" shows whole.
  QPushButton* start = Push("save_btn");
  EXPECT_GE(start->width(), start->sizeHint().width());
}

TEST_F(SelectDialogTest, AFifthSourceStartsARowAndClosedWindowsLeaveTheGrid) {
  std::vector<uint32_t> windows;
  for (int i = 0; i < 5; ++i) {
    windows.push_back(
        AddForeignWindow(i * 210, 0, 0x00ff00, "window " + std::to_string(i)));
  }
  Open();
  ASSERT_TRUE(PumpUntil([&] { return Buttons(1).size() == 5; }));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // The capturer lists the windows in their stacking order.
    ConfScreenShareObjectButton* button = Buttons(1)[i];
    EXPECT_EQ(Cell(button), std::make_pair(i / 4, i % 4));
  }
  // The checked window closes: nothing is checked any more, the rest packs
  // from the top left.
  ConfScreenShareObjectButton* second = WindowButton(windows[1]);
  ASSERT_NE(second, nullptr);
  QTest::mouseClick(second, Qt::LeftButton);
  ASSERT_EQ(dialog_->button_group()->checkedButton(), second);
  DestroyForeignWindow(windows[1]);
  ASSERT_TRUE(PumpUntil([&] { return Buttons(1).size() == 4; }));
  EXPECT_EQ(WindowButton(windows[1]), nullptr);
  EXPECT_EQ(dialog_->button_group()->checkedButton(), nullptr);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Cell(Buttons(1)[i]), std::make_pair(0, i));
  }

  QString text;
  UiScript script;
  script.AnswerBox(&text, MessageBoxWidget::kOk);
  QTest::mouseClick(Push("save_btn"), Qt::LeftButton);
  ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
  EXPECT_EQ(text, QStringLiteral("Please select the objects to share!"));
  EXPECT_FALSE(server_->ScreenSharer("chair").has_value());
  EXPECT_TRUE(Idle());
}

// Granted: the dialog stores its two options and accepts, and a peer sees
// the screen's colours in the share.
TEST_F(SelectDialogTest, StartShareAsksTheRoomAndTheShareReachesAPeer) {
  AddForeignWindow(0, 0, 0xff0000, "red");
  AddForeignWindow(220, 0, 0x0000ff, "blue");
  EnterPeer("bob");
  ASSERT_TRUE(peer_->Step({{"op", "view_share"},
                           {"account", "chair"},
                           {"points", {{100, 75}, {320, 75}, {1200, 700}}}}));
  Open();
  ASSERT_TRUE(PumpUntil([&] { return Buttons(0).size() == 1; }));
  Check("forbid_sharing_owner_check")->setChecked(false);
  Check("share_audio_check")->setChecked(false);
  QTest::mouseClick(Buttons(0)[0], Qt::LeftButton);
  QTest::mouseClick(Push("save_btn"), Qt::LeftButton);
  // Waiting for the answer: only "Cancel" responds.
  EXPECT_TRUE(Busy());
  EXPECT_TRUE(Push("cancel_btn")->isEnabled());
  ASSERT_TRUE(PumpUntil([&] { return !dialog_->isVisible(); }));
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_TRUE(server_->ScreenSharer("chair").has_value());
  EXPECT_EQ(center()->screen_share_source(), 0);
  EXPECT_TRUE(settings()->screen_share.share_owner_ui);
  EXPECT_FALSE(settings()->screen_share.share_audio);

  const auto near = [](const json& color, int r, int g, int b) {
    return color.is_array() && color.size() == 3 &&
           std::abs(color[0].get<int>() - r) < 40 &&
           std::abs(color[1].get<int>() - g) < 40 &&
           std::abs(color[2].get<int>() - b) < 40;
  };
  std::optional<json> picture = peer_->WaitFor(
      [&](const json& line) {
        if (!integration::Event("share_picture",
                                {{"account", "chair"}})(line)) {
          return false;
        }
        const json& colors = line["colors"];
        return near(colors[0], 255, 0, 0) && near(colors[1], 0, 0, 255) &&
               near(colors[2], 0, 0, 0);
      },
      base::TimeDelta::FromSeconds(60));
  ASSERT_TRUE(picture.has_value()) << peer_->Transcript();
  EXPECT_EQ((*picture)["width"], 1280);
  EXPECT_EQ((*picture)["height"], 720);
}

// The screen the dialog opens with as chosen is the choice: "Start share"
// at once shares it.
TEST_F(SelectDialogTest, TheFirstScreenStandsChosenAndStartShareSharesIt) {
  AddForeignWindow(0, 0, 0xff0000, "red");
  Open();
  ASSERT_TRUE(PumpUntil([&] { return Buttons(0).size() == 1; }));
  // Without a choice "Start share" would wait in its modal error box.
  ASSERT_EQ(dialog_->button_group()->checkedButton(), Buttons(0)[0]);
  QTest::mouseClick(Push("save_btn"), Qt::LeftButton);
  ASSERT_TRUE(PumpUntil([&] { return !dialog_->isVisible(); }));
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_TRUE(server_->ScreenSharer("chair").has_value());
  EXPECT_EQ(center()->screen_share_source(), 0);
}

// The first screen is checked only while the user has chosen nothing: a
// window picked before the screens were listed stays the choice, whichever
// list comes first.
TEST_F(SelectDialogTest, TheFirstScreenIsCheckedOnlyWithoutAnotherChoice) {
  using Source = vv::DesktopCapturePreprocessorInterface::SourceInfo;
  const auto source = [](int kind, int id, const char* title) {
    Source s;
    s.kind = kind;
    s.id = id;
    s.title = title;
    return s;
  };
  const std::vector<Source> screens = {source(0, 0, ""), source(0, 1, "")};
  const std::vector<Source> windows = {source(1, 77, "a"), source(1, 78, "b")};
  const struct {
    const char* name;
    bool screens_first;
    int picked;  // the window id clicked before the screens come; 0 none
    int checked_type;
    int checked_id;
  } kCases[] = {
      {"screens first", true, 0, 0, 0},
      {"windows first", false, 0, 0, 0},
      {"a window picked first", false, 78, 1, 78},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QWidget parent;
    QButtonGroup group;
    group.setExclusive(true);
    auto* screen_grid = new ConfScreenShareObjectLayout(&group, nullptr);
    auto* window_grid = new ConfScreenShareObjectLayout(&group, nullptr);
    auto* column = new QVBoxLayout(&parent);
    column->addLayout(screen_grid);
    column->addLayout(window_grid);
    if (c.screens_first)
      screen_grid->OnSourcesCreated(&screens);
    window_grid->OnSourcesCreated(&windows);
    if (c.picked)
      window_grid->FindButton(c.picked)->setChecked(true);
    if (!c.screens_first)
      screen_grid->OnSourcesCreated(&screens);
    auto* checked =
        qobject_cast<ConfScreenShareObjectButton*>(group.checkedButton());
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->type(), c.checked_type);
    EXPECT_EQ(checked->id(), c.checked_id);
  }
}

// Refused while another attendee shares: the error is shown without
// blocking, and everything is enabled again for another choice.
TEST_F(SelectDialogTest, ARefusalShowsTheErrorAndEnablesTheChoiceAgain) {
  EnterPeer("bob");
  ASSERT_TRUE(peer_->Step({{"op", "share_screen"}}));
  ASSERT_TRUE(
      PumpUntil([&] { return server_->ScreenSharer("bob").has_value(); }));
  Open();
  ASSERT_TRUE(PumpUntil([&] { return Buttons(0).size() == 1; }));
  const bool stored_owner_ui = settings()->screen_share.share_owner_ui;
  Check("forbid_sharing_owner_check")->setChecked(stored_owner_ui);
  // A double click asks at once.
  QTest::mouseDClick(Buttons(0)[0], Qt::LeftButton);
  EXPECT_TRUE(Busy());
  MessageBoxWidget* box = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* shown = qobject_cast<MessageBoxWidget*>(widget);
          shown && shown->isVisible()) {
        box = shown;
      }
    }
    return box != nullptr;
  }));
  // Shown without a loop of its own: the answer's handling has returned.
  bool told = false;
  for (QLabel* label : box->findChildren<QLabel*>()) {
    told = told || (label->text().startsWith("Request screen share failure!") &&
                    label->text().endsWith("(Error code -2032)"));
  }
  EXPECT_TRUE(told);
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_FALSE(server_->ScreenSharer("chair").has_value());
  // Nothing was stored.
  EXPECT_EQ(settings()->screen_share.share_owner_ui, stored_owner_ui);
  box->close();
}

}  // namespace
}  // namespace conf
