// The server switching window over the data center as the program runs it:
// the real engine in a room of the loopback servers described with two
// voice and two video servers. The data servers answer the engine's ping;
// the refresh timer is driven through its meta-object.
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "core/aio/speed/test_speed_manager.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/shared_data_types.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_translations.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_diagnostics_openers.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_switch_server_window.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

using Window = ConfSwitchServerWindow;

// The room's servers by index: the default five, then a second voice and a
// second video server.
constexpr size_t kFirstVoice = 0;
constexpr size_t kSecondVoice = 5;
constexpr uint32_t kSecondVoiceId = 6;
constexpr uint32_t kSecondVideoId = 7;
// The engine's voice channel.
constexpr int32_t kVoiceChannel = 1;
// A data-server message that no client module handles.
constexpr uint16_t kUnknownCommand = 0x7A7A;

void Fire(QTimer* timer) {
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
}

QTimer* RefreshTimer(Window* window) {
  return window->findChild<QTimer*>(QStringLiteral("refresh_timer"));
}

QAbstractButton* SwitchButton(Window* window, int32_t index) {
  QTableWidget* table = window->GetTable(index, false);
  QWidget* box = table ? table->parentWidget() : nullptr;
  return box ? box->findChild<QPushButton*>(QStringLiteral("switch_button"))
             : nullptr;
}

// The row of `table` whose name column reads `name`, or -1.
int RowNamed(QTableWidget* table, const QString& name) {
  for (int row = 0; row < table->rowCount(); ++row) {
    if (table->item(row, Window::kNameColumn)->text() == name)
      return row;
  }
  return -1;
}

bool Marked(QTableWidget* table, int row) {
  return !table->item(row, Window::kCurrentColumn)
              ->data(Qt::DecorationRole)
              .isNull();
}

void ClickRow(QTableWidget* table, int row) {
  const QRect cell = table->visualItemRect(table->item(row, 1));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                    cell.center());
}

class SwitchServerWindowTest : public AvRoomTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    testserver::DataServerDescription voice;
    voice.kind = testserver::kVoiceServer;
    voice.id = kSecondVoiceId;
    voice.name = "voice-2";
    room->data_servers.push_back(voice);
    testserver::DataServerDescription video;
    video.kind = testserver::kVideoServer;
    video.id = kSecondVideoId;
    video.name = "video-2";
    room->data_servers.push_back(video);
  }

  // The voice channels connect over reliable UDP where the server takes
  // it, as they try first.
  testserver::ServerOptions RoomServerOptions() const override {
    testserver::ServerOptions options;
    options.voice_reliable_udp = true;
    return options;
  }

  void TearDown() override {
    delete Window::instance();
    InstallDiagnosticsWindowOpeners(false);
    AvRoomTest::TearDown();
  }

  DataServerMonitor* monitor() { return center()->GetDataServerMonitor(); }

  // Enters and waits until the voice channel has chosen its server.
  void EnterWithVoice() {
    Enter("chair");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(PumpUntil([&] {
      return monitor()->GetDataServerState(kVoiceChannel) != nullptr;
    })) << "the voice channel chose no server";
  }
};

TEST_F(SwitchServerWindowTest, TheDelayAndLossTextsOfAReport) {
  struct Case {
    int32_t sent;
    int32_t lost;
    double avg_ms;
    const char* delay;
    const char* loss;
  } kCases[] = {
      {5, 0, 0.4321, "0.43 ms", "0.0%"},
      {5, 1, 12.0, "12.00 ms", "20.0%"},
      {3, 1, 7.005, "7.00 ms", "33.3%"},
      // Every probe lost: no delay to show, and the whole share lost.
      {5, 5, 0, "n/a", "100.0%"},
      {0, 0, 0, "n/a", "0.0%"},
  };
  for (const Case& c : kCases) {
    aio::TestResult result;
    result.sent = c.sent;
    result.lost = c.lost;
    result.avg_ms = c.avg_ms;
    EXPECT_EQ(Window::DelayText(result), c.delay) << c.sent << "/" << c.lost;
    EXPECT_EQ(Window::LossText(result), c.loss) << c.sent << "/" << c.lost;
  }
}

TEST_F(SwitchServerWindowTest, MediaKindsOfTheTables) {
  struct Case {
    int32_t table;
    int32_t kind;
  } kCases[] = {{0, 1}, {1, 0}, {2, 2},  {3, 3},
                {4, 4}, {9, 5}, {5, -1}, {-1, -1}};
  for (const Case& c : kCases)
    EXPECT_EQ(Window::MediaKindOfTable(c.table), c.kind) << c.table;
}

TEST_F(SwitchServerWindowTest, ListsPingsAndSwitchesTheVoiceServer) {
  // In English as the program shows it.
  ConfTranslators english;
  english.Load(base::FilePath(BRV_RESOURCES_DIR), "en");
  EnterWithVoice();
  ASSERT_FALSE(HasFatalFailure());
  InstallDiagnosticsWindowOpeners();
  ASSERT_TRUE(center()->ShowSwitchServerWindow());
  Window* window = Window::instance();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Switch server");
  EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
  // The program's dialog frame carries the title, whole on the screen.
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
  auto* title = window->findChild<QLabel*>(QStringLiteral("title_label"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Switch server");
  EXPECT_TRUE(
      window->screen()->availableGeometry().contains(window->frameGeometry()));
  // One window in the process.
  EXPECT_EQ(Window::GetInstance(), window);
  EXPECT_EQ(RefreshTimer(window)->interval(), Window::kRefreshMilliseconds);

  // The room has all four media.
  for (int32_t index = 0; index < Window::kTableCount; ++index)
    ASSERT_NE(window->GetTable(index, false), nullptr) << index;
  QTableWidget* audio = window->GetTable(Window::kAudioTable, false);
  QTableWidget* video = window->GetTable(Window::kVideoTable, false);
  // Without the developer switch: six columns.
  EXPECT_EQ(audio->columnCount(), 6);
  EXPECT_EQ(audio->horizontalHeaderItem(Window::kDelayColumn)->text(),
            "Server delay");
  ASSERT_EQ(audio->rowCount(), 2);
  EXPECT_EQ(video->rowCount(), 2);
  EXPECT_EQ(window->GetTable(Window::kWhiteboardTable, false)->rowCount(), 1);
  const int second = RowNamed(audio, "voice-2");
  ASSERT_GE(RowNamed(audio, "voice"), 0);
  ASSERT_GE(second, 0);
  EXPECT_GE(RowNamed(video, "video-2"), 0);
  const QRegularExpression address(QStringLiteral("^127\\.0\\.0\\.1:\\d+$"));
  EXPECT_TRUE(address.match(audio->item(second, Window::kAddressColumn)->text())
                  .hasMatch())
      << audio->item(second, Window::kAddressColumn)->text().toStdString();
  // The server the voice channel uses is marked, and no ping ran yet. Rows
  // are found by name: every refresh sorts them again.
  const std::unique_ptr<DataServerAddress> current =
      monitor()->GetDataServerState(kVoiceChannel);
  const QString used = QString::fromUtf8(current->name);
  const QString other = used == "voice" ? "voice-2" : "voice";
  ASSERT_GE(RowNamed(audio, used), 0);
  EXPECT_TRUE(Marked(audio, RowNamed(audio, used)));
  EXPECT_FALSE(Marked(audio, RowNamed(audio, other)));
  EXPECT_EQ(audio->item(RowNamed(audio, used), Window::kDelayColumn)->text(),
            "");
  EXPECT_EQ(window->DelayTestId(Window::kAudioTable, RowNamed(audio, used)),
            -1);

  // The tick pings every server in service; the data servers answer.
  Fire(RefreshTimer(window));
  const int32_t ping =
      window->DelayTestId(Window::kAudioTable, RowNamed(audio, used));
  EXPECT_NE(ping, -1);
  const QRegularExpression delay(QStringLiteral("^\\d+\\.\\d\\d ms$"));
  const auto text = [&](const QString& name, int column) {
    return audio->item(RowNamed(audio, name), column)->text();
  };
  ASSERT_TRUE(PumpUntil([&] {
    return delay.match(text(used, Window::kDelayColumn)).hasMatch() &&
           delay.match(text(other, Window::kDelayColumn)).hasMatch();
  })) << text(used, Window::kDelayColumn).toStdString();
  EXPECT_EQ(text(used, Window::kLossColumn), "0.0%");
  EXPECT_EQ(text(other, Window::kLossColumn), "0.0%");
  // A running ping is not started again.
  Fire(RefreshTimer(window));
  EXPECT_EQ(window->DelayTestId(Window::kAudioTable, RowNamed(audio, used)),
            ping);

  // Clicking the current server leaves "Switch" off; the other turns it on.
  // Its tool tip says why it is off and what it does.
  QAbstractButton* button = SwitchButton(window, Window::kAudioTable);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->toolTip(),
            "Choose another server of the list to switch to");
  ClickRow(audio, RowNamed(audio, used));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->toolTip(), "The chosen server is the one in use");
  ClickRow(audio, RowNamed(audio, other));
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->toolTip(), "Switch to the chosen server");
  EXPECT_EQ(audio->currentRow(), RowNamed(audio, other));

  // The channel moves: the other voice server has the client logged in
  // (a message it sends there reaches one of the client's channels).
  const size_t target =
      current->server_id == kSecondVoiceId ? kFirstVoice : kSecondVoice;
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_FALSE(button->isEnabled()) << "pressed, it turns off again";
  EXPECT_EQ(button->toolTip(),
            "Choose another server of the list to switch to");
  ASSERT_TRUE(PumpUntil([&] {
    const std::unique_ptr<DataServerAddress> now =
        monitor()->GetDataServerState(kVoiceChannel);
    return now && now->server_id != current->server_id &&
           server_->SendFromDataServer(target, "chair", kUnknownCommand,
                                       "are you there") > 0;
  })) << "the voice channel did not move";
  // The next refresh moves the mark.
  Fire(RefreshTimer(window));
  EXPECT_TRUE(Marked(audio, RowNamed(audio, other)));
  EXPECT_FALSE(Marked(audio, RowNamed(audio, used)));

  // The frame's close button deletes the window with its pings.
  QPointer<QWidget> watch = window;
  auto* close = window->findChild<QPushButton*>(QStringLiteral("close_btn"));
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_TRUE(PumpUntil([&] {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return watch.isNull();
  }));
  EXPECT_EQ(Window::instance(), nullptr);
}

TEST_F(SwitchServerWindowTest, HeaderClicksSortByTheColumn) {
  EnterWithVoice();
  ASSERT_FALSE(HasFatalFailure());
  Window* window = Window::GetInstance();
  QTableWidget* audio = window->GetTable(Window::kAudioTable, false);
  ASSERT_EQ(audio->rowCount(), 2);
  // Ascending by the empty first column until a header is clicked; the
  // first click on a header sorts descending, the second ascending.
  window->slot_SectionClicked(Window::kAudioTable, Window::kNameColumn);
  EXPECT_EQ(audio->item(0, Window::kNameColumn)->text(), "voice-2");
  window->slot_SectionClicked(Window::kAudioTable, Window::kNameColumn);
  EXPECT_EQ(audio->item(0, Window::kNameColumn)->text(), "voice");
  // A refresh keeps the order.
  window->slot_SectionClicked(Window::kAudioTable, Window::kNameColumn);
  Fire(RefreshTimer(window));
  EXPECT_EQ(audio->item(0, Window::kNameColumn)->text(), "voice-2");
  EXPECT_EQ(audio->rowCount(), 2);
}

TEST_F(SwitchServerWindowTest, WithoutARoomOnlyAudioAndVideo) {
  // No start-up options yet: the whiteboard and screen-share groups are
  // left out and their tables never made.
  Window* window = Window::GetInstance();
  EXPECT_NE(window->GetTable(Window::kAudioTable, false), nullptr);
  EXPECT_NE(window->GetTable(Window::kVideoTable, false), nullptr);
  EXPECT_EQ(window->GetTable(Window::kWhiteboardTable, true), nullptr);
  EXPECT_EQ(window->GetTable(Window::kScreenShareTable, true), nullptr);
  EXPECT_EQ(window->GetTable(4, true), nullptr);
  EXPECT_EQ(window->findChildren<QGroupBox*>().size(), 2);
  Fire(RefreshTimer(window));
  EXPECT_EQ(window->GetTable(Window::kAudioTable, false)->rowCount(), 0);
}

// A room without a whiteboard.
class SwitchServerNoWhiteboardTest : public AvRoomTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->disable_whiteboard = true;
  }
  void TearDown() override {
    delete Window::instance();
    AvRoomTest::TearDown();
  }
};

TEST_F(SwitchServerNoWhiteboardTest, LeavesOutTheWhiteboardGroup) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  Window* window = Window::GetInstance();
  EXPECT_EQ(window->GetTable(Window::kWhiteboardTable, true), nullptr);
  ASSERT_NE(window->GetTable(Window::kScreenShareTable, false), nullptr);
  EXPECT_EQ(window->findChildren<QGroupBox*>().size(), 3);
  // The refresh and the pings leave the missing group alone.
  Fire(RefreshTimer(window));
  EXPECT_EQ(window->GetTable(Window::kWhiteboardTable, false), nullptr);
  EXPECT_EQ(window->GetTable(Window::kScreenShareTable, false)->rowCount(), 1);
}

}  // namespace
}  // namespace conf
