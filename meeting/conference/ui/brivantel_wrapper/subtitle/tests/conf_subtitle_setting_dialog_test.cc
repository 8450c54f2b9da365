// The subtitle setting dialog in a loopback room (offscreen): chair (this
// process, an administrator) composes the room's subtitle while the
// brivantel-test-client peer "bob" follows the room's record. Opening
// sends one stopped record; while stopped only the preview strip follows
// the widgets; while running every change goes out; a failed request
// falls back to the room's state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "meeting/conference/common/subtitle.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_combo_box.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace conf {
namespace {

using nlohmann::json;
using testserver::ServerEvent;

constexpr uint16_t kSetSubtitles = 696;

class SubtitleSettingRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(1);
    // bob is a host too, who may set the subtitle.
    room_->set_peer_role("bob", 2);
    if (!room_->Start(&error_))
      return;
    InstallSubtitleWindowMaker(true);
    InstallSubtitleSettingDialogMaker(true);
    started_ = true;
  }
  static void TearDownTestSuite() {
    InstallSubtitleSettingDialogMaker(false);
    delete ConfSubtitleWindow::GetInstance(false);
    InstallSubtitleWindowMaker(false);
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << error_; }

  // The requests chair sent so far.
  static size_t Sent() {
    size_t count = 0;
    for (const ServerEvent& event : room_->server()->events().Snapshot()) {
      if (event.command == kSetSubtitles &&
          event.type == ServerEvent::kReceived && event.account == "chair") {
        ++count;
      }
    }
    return count;
  }
  static bool WaitSent(size_t count) {
    return PumpUntil([count] { return Sent() == count; });
  }
  // The room's record as chair has it.
  static ConfSubtitle Room() {
    QConfSubtitle subtitle;
    const std::optional<QConfRunState> run_state =
        room_->center()->GetRunState();
    if (run_state)
      ReadRunStateSubtitle(*run_state, &subtitle);
    return subtitle.Get();
  }
  // bob's report of the room's record.
  static std::optional<json> BobSees(uint32_t state, const std::string& text) {
    std::optional<json> seen;
    PumpUntil([&] {
      std::string error;
      std::optional<json> answer =
          room_->PeerStep("bob", {{"op", "state"}}, &error);
      if (answer && answer->contains("subtitle") &&
          (*answer)["subtitle"].value("state", 0u) == state &&
          (*answer)["subtitle"].value("text", "") == text) {
        seen = (*answer)["subtitle"];
        return true;
      }
      return false;
    });
    return seen;
  }
  static ConfSubtitleSettingDialog* Open() {
    EXPECT_TRUE(ConfControlCenter::OpenWindow(ConfWindow::kSubtitles));
    ConfSubtitleSettingDialog* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = dynamic_cast<ConfSubtitleSettingDialog*>(widget))
        dialog = found->isVisible() ? found : dialog;
    }
    return dialog;
  }
  static QString Label(QWidget* dialog, const char* name) {
    auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
  }
  // A released slider: the value a key or the mouse lands on.
  static void Release(ClickedSlider* slider, int value) {
    slider->setSliderDown(true);
    slider->setSliderPosition(value);
    slider->setSliderDown(false);
  }
  static void Close(ConfSubtitleSettingDialog* dialog, bool cancel) {
    if (cancel)
      dialog->findChild<QPushButton*>(QStringLiteral("cancel_btn"))->click();
    else
      dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static VideoAreaRoom* room_;
  static std::string error_;
  static bool started_;
};

VideoAreaRoom* SubtitleSettingRoomTest::room_ = nullptr;
std::string SubtitleSettingRoomTest::error_;
bool SubtitleSettingRoomTest::started_ = false;

// From a room without a record to a running subtitle and back.
TEST_F(SubtitleSettingRoomTest, TheHostStartsChangesAndStopsTheSubtitle) {
  ASSERT_EQ(0u, Room().state());
  ConfSubtitleSettingDialog* dialog = Open();
  ASSERT_TRUE(dialog);
  EXPECT_EQ("Conference subtitles setting", dialog->windowTitle());
  EXPECT_EQ("Start", dialog->start_button()->text());
  // Opening sends one stopped record with the default settings.
  ASSERT_TRUE(WaitSent(1));
  ASSERT_TRUE(PumpUntil([] { return Room().state() == 2; }));
  const ConfSubtitle first = Room();
  EXPECT_EQ(2u, first.font_size());
  EXPECT_EQ(0xFF00FF00u, first.text_color());
  EXPECT_EQ(0xFFC0C0C0u, first.background_color());
  EXPECT_EQ(0u, first.style());
  EXPECT_EQ(0, first.roll_speed());
  EXPECT_EQ("100%", Label(dialog, "text_transparency_label"));
  EXPECT_EQ("Normal: 0", Label(dialog, "roll_speed_label"));
  // Each of the speed's texts shows whole: its value is never cut off.
  auto* speed = dialog->findChild<QLabel*>(QStringLiteral("roll_speed_label"));
  ASSERT_TRUE(speed);
  for (const char* text : {"Slow: -5", "Normal: 0", "Fast: 5"}) {
    EXPECT_GE(speed->width(),
              speed->fontMetrics().horizontalAdvance(QString::fromUtf8(text)))
        << text;
  }
  EXPECT_FALSE(dialog->speed_slider()->isEnabled());
  // The preview strip shows the window's text for an empty one.
  ConfSubtitleWindow* strip = ConfSubtitleWindow::GetInstance(false);
  ASSERT_TRUE(strip);
  EXPECT_TRUE(strip->isVisible());
  EXPECT_EQ("Conference subtitles", strip->text());

  // Stopped: the preview follows, nothing goes out.
  dialog->text_edit()->setText(QStringLiteral("Welcome <b>all</b>"));
  EXPECT_EQ("Welcome <b>all</b>", strip->text());
  const struct {
    ClickedSlider* slider;
    int value;
    const char* label;
    const char* text;
  } kAlphas[] = {
      {dialog->text_transparency_slider(), 128, "text_transparency_label",
       "50%"},
      {dialog->text_transparency_slider(), 254, "text_transparency_label",
       "99%"},
      {dialog->background_transparency_slider(), 0, "bk_transparency_label",
       "0%"},
  };
  for (const auto& c : kAlphas) {
    Release(c.slider, c.value);
    EXPECT_EQ(c.text, Label(dialog, c.label)) << c.value;
  }
  EXPECT_EQ(0xFE00FF00u, dialog->Record().Get().text_color());
  EXPECT_EQ(0x00C0C0C0u, dialog->Record().Get().background_color());
  // Only the scrolling style enables the speed; the speed stays either way.
  dialog->style_combo()->setCurrentIndex(3);
  dialog->OnStyleActivated(3);
  EXPECT_TRUE(dialog->speed_slider()->isEnabled());
  Release(dialog->speed_slider(), -3);
  EXPECT_EQ("Slow: -3", Label(dialog, "roll_speed_label"));
  dialog->style_combo()->setCurrentIndex(1);
  dialog->OnStyleActivated(1);
  EXPECT_FALSE(dialog->speed_slider()->isEnabled());
  EXPECT_EQ(-3, dialog->Record().Get().roll_speed());
  EXPECT_EQ(1u, Sent());

  // Start: the record goes out running; bob sees it.
  dialog->start_button()->click();
  EXPECT_EQ("Stop", dialog->start_button()->text());
  ASSERT_TRUE(WaitSent(2));
  std::optional<json> seen = BobSees(1, "Welcome <b>all</b>");
  ASSERT_TRUE(seen);
  EXPECT_EQ(1u, (*seen)["style"].get<uint32_t>());
  EXPECT_EQ("chair", (*seen)["operator"].get<std::string>());
  // Running: each released slider sends one record.
  Release(dialog->font_size_slider(), 5);
  ASSERT_TRUE(WaitSent(3));
  ASSERT_TRUE(PumpUntil([] { return Room().font_size() == 5; }));
  Release(dialog->speed_slider(), 4);
  EXPECT_EQ("Fast: 4", Label(dialog, "roll_speed_label"));
  ASSERT_TRUE(WaitSent(4));

  // A request the server fails shows the room's state again.
  ASSERT_TRUE(room_->server()->FailNextRequest(kSetSubtitles, -2027));
  dialog->start_button()->click();
  EXPECT_EQ("Start", dialog->start_button()->text());
  ASSERT_TRUE(PumpUntil([&] { return dialog->running(); }));
  EXPECT_EQ("Stop", dialog->start_button()->text());
  EXPECT_EQ(1u, Room().state());

  // Closing while running keeps the strip; a new dialog starts from the
  // room and the last settings.
  const size_t sent = Sent();
  Close(dialog, false);
  EXPECT_EQ(strip, ConfSubtitleWindow::GetInstance(false));
  dialog = Open();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->running());
  EXPECT_EQ("Welcome <b>all</b>", dialog->text_edit()->text());
  EXPECT_EQ(5, dialog->font_size_slider()->value());
  EXPECT_EQ("99%", Label(dialog, "text_transparency_label"));
  EXPECT_EQ(1, dialog->style_combo()->currentIndex());
  // A running record goes out on every apply, the opening's too.
  ASSERT_TRUE(WaitSent(sent + 1));
  const size_t before_stop = sent + 1;

  // Stop: sent once, stopped, and once the room has it the strip goes;
  // later edits stay local, previewed in the strip again.
  QPointer<ConfSubtitleWindow> running_strip(strip);
  dialog->start_button()->click();
  ASSERT_TRUE(PumpUntil([&] { return running_strip.isNull(); }));
  EXPECT_EQ(nullptr, ConfSubtitleWindow::GetInstance(false));
  ASSERT_TRUE(WaitSent(before_stop + 1));
  ASSERT_TRUE(BobSees(2, "Welcome <b>all</b>"));
  ASSERT_TRUE(PumpUntil([] { return Room().state() == 2; }));
  dialog->text_edit()->setText(QStringLiteral("later"));
  strip = ConfSubtitleWindow::GetInstance(false);
  ASSERT_TRUE(strip);
  EXPECT_TRUE(strip->isVisible());
  EXPECT_EQ("later", strip->text());
  // Another host's change refills the dialog without sending.
  std::string error;
  const std::optional<json> answer =
      room_->PeerStep("bob",
                      {{"op", "set_subtitles"},
                       {"text", "from bob"},
                       {"state", 1},
                       {"size", 14},
                       {"style", 3},
                       {"speed", -2147483647 - 1}},
                      &error);
  ASSERT_TRUE(answer) << error;
  ASSERT_EQ(0, answer->value("result", -1)) << answer->dump();
  ASSERT_TRUE(PumpUntil([&] { return dialog->running(); }));
  EXPECT_EQ("from bob", dialog->text_edit()->text());
  EXPECT_EQ("Stop", dialog->start_button()->text());
  // A peer's values outside the widgets' ranges are bounded.
  EXPECT_EQ(10, dialog->font_size_slider()->value());
  EXPECT_EQ(3, dialog->style_combo()->currentIndex());
  EXPECT_TRUE(dialog->speed_slider()->isEnabled());
  EXPECT_EQ("Slow: -5", Label(dialog, "roll_speed_label"));
  EXPECT_EQ(before_stop + 1, Sent());
  // Cancel while running leaves the strip; stopped, it closes it.
  dialog->start_button()->click();
  ASSERT_TRUE(WaitSent(before_stop + 2));
  ASSERT_TRUE(PumpUntil([] { return Room().state() == 2; }));
  Close(dialog, true);
  EXPECT_EQ(nullptr, ConfSubtitleWindow::GetInstance(false));
}

// Answers the colour dialog that `call` opens: the colour `rgb` accepted,
// or rejected when none is given.
void AnswerColorDialog(std::optional<QRgb> rgb,
                       const std::function<void()>& call) {
  QTimer::singleShot(0, [rgb] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* picker = widgets_testing::QtDialogOf<QColorDialog>(widget);
      if (!picker || !picker->isVisible())
        continue;
      if (rgb) {
        picker->setCurrentColor(QColor::fromRgb(*rgb));
        picker->accept();
      } else {
        picker->reject();
      }
    }
  });
  call();
}

// A picked colour keeps the chosen transparency; a cancelled pick changes
// nothing. While stopped neither is sent.
TEST_F(SubtitleSettingRoomTest, TheColourDialogKeepsTheTransparency) {
  ConfSubtitleSettingDialog* dialog = Open();
  ASSERT_TRUE(dialog);
  ASSERT_FALSE(dialog->running());
  const size_t sent = Sent();
  Release(dialog->text_transparency_slider(), 128);
  Release(dialog->background_transparency_slider(), 64);
  const struct {
    std::optional<QRgb> rgb;
    uint32_t text;
    uint32_t background;
  } kCases[] = {
      // The colours of bob's record, which the dialog took from the room.
      {std::nullopt, 0x80FFFFFFu, 0x40000000u},
      {qRgb(0x12, 0x34, 0x56), 0x80123456u, 0x40123456u},
  };
  for (const auto& c : kCases) {
    AnswerColorDialog(c.rgb, [&] { dialog->OnTextColorClicked(); });
    AnswerColorDialog(c.rgb, [&] { dialog->OnBackgroundColorClicked(); });
    EXPECT_EQ(c.text, dialog->Record().Get().text_color());
    EXPECT_EQ(c.background, dialog->Record().Get().background_color());
  }
  EXPECT_EQ("50%", Label(dialog, "text_transparency_label"));
  EXPECT_EQ("25%", Label(dialog, "bk_transparency_label"));
  EXPECT_EQ(sent, Sent());
  Close(dialog, true);
}

}  // namespace
}  // namespace conf
