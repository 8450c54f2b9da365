// The monitoring window over the data center as the program runs it: the
// real engine with its three pattern cameras in a room of the loopback
// servers. Another participant is a business client on a real connection,
// whose handler answers the monitoring request as a client does. The
// refresh timer is driven through its meta-object.
#include <memory>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include "base/file_util.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_translations.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_diagnostics_openers.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_monitor_window.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

using Window = ConfMonitorWindow;

void Fire(QTimer* timer) {
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
}

QTimer* RefreshTimer(Window* window) {
  return window->findChild<QTimer*>(QStringLiteral("refresh_timer"));
}

QString Edit(Window* window, const char* name) {
  auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name));
  return edit ? edit->text() : QStringLiteral("(none)");
}

QTableWidget* Table(Window* window, const char* name) {
  return window->findChild<QTableWidget*>(QString::fromLatin1(name));
}

// Answers the next message box with its text recorded, once it shows.
class BoxWatcher {
 public:
  BoxWatcher() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<MessageBoxWidget*>(widget);
        if (!box || !box->isVisible())
          continue;
        auto* label = box->findChild<QLabel*>(QStringLiteral("text_label"));
        texts_.push_back(label ? label->text() : QString());
        box->reject();
      }
    });
    timer_.start();
  }
  const QStringList& texts() const { return texts_; }

 private:
  QTimer timer_;
  QStringList texts_;
};

class MonitorWindowTest : public AvRoomTest {
 public:
  void TearDown() override {
    for (const char* account : {"chair", "bob", "nobody"})
      delete Window::Find(account);
    InstallDiagnosticsWindowOpeners(false);
    AvRoomTest::TearDown();
  }
};

TEST_F(MonitorWindowTest, TheOwnWindowReadsTheEngineEverySecond) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  InstallDiagnosticsWindowOpeners();
  ASSERT_TRUE(center()->ShowMonitorWindow("chair"));
  Window* window = Window::Find("chair");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  // Without a conference window it opens in the middle of the screen, all
  // of it on the screen: it wears the program's dialog frame, with no
  // window manager's frame around it.
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
  const QRect free = window->screen()->availableGeometry();
  const QRect framed = window->frameGeometry();
  EXPECT_TRUE(free.contains(framed))
      << framed.x() << "," << framed.y() << " " << framed.width() << "x"
      << framed.height();
  EXPECT_LE((framed.center() - free.center()).manhattanLength(), 2);
  // One window per account.
  EXPECT_EQ(Window::GetInstance("chair"), window);
  EXPECT_EQ(window->windowTitle(),
            "Monitoring information (\u2068chair name\u2069)");
  auto* title = window->findChild<QLabel*>(QStringLiteral("title_label"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), window->windowTitle());
  EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("size_grip")), nullptr);
  EXPECT_EQ(RefreshTimer(window)->interval(), Window::kOwnRefreshMilliseconds);
  EXPECT_TRUE(RefreshTimer(window)->isActive());
  // Without the developer switch there is no token row; the room has a
  // whiteboard and screen share.
  EXPECT_EQ(Edit(window, "room_token_edit"), "(none)");
  EXPECT_NE(window->findChild<QGroupBox*>(QStringLiteral("whiteboard_group")),
            nullptr);
  EXPECT_NE(window->findChild<QGroupBox*>(QStringLiteral("screen_share_group")),
            nullptr);
  // Nothing before the first tick.
  EXPECT_EQ(Edit(window, "room_id_edit"), "");

  BoxWatcher boxes;
  Fire(RefreshTimer(window));
  EXPECT_EQ(Edit(window, "room_id_edit"), QString::number(room_.conference_id));
  EXPECT_EQ(Edit(window, "client_type_edit"),
            QConfAttendee::TerminalTypeName(
                static_cast<int32_t>(Own().Get().terminal_type())));
  EXPECT_EQ(Edit(window, "client_version_edit"),
            QStringLiteral("Confernece client version:%1")
                .arg(QString::fromStdString(Own().Get().client_version())));
  // The address the servers saw the client come from.
  const QRegularExpression gateway(QStringLiteral("^127\\.0\\.0\\.1:\\d+$"));
  EXPECT_TRUE(gateway.match(Edit(window, "client_netgate_edit")).hasMatch())
      << Edit(window, "client_netgate_edit").toStdString();
  EXPECT_TRUE(Edit(window, "audio_speaking_edit") == "Already speak" ||
              Edit(window, "audio_speaking_edit") == "Not speaking");
  // The three cameras are the send list, each with its format.
  QTableWidget* send = Table(window, "send_video_table");
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->columnCount(), 9);
  ASSERT_EQ(send->rowCount(), 3);
  const QRegularExpression format(QStringLiteral("^\\d+ \\* \\d+$"));
  for (int row = 0; row < send->rowCount(); ++row) {
    EXPECT_FALSE(send->item(row, 0)->text().isEmpty()) << row;
    EXPECT_TRUE(format.match(send->item(row, 2)->text()).hasMatch())
        << send->item(row, 2)->text().toStdString();
    EXPECT_TRUE(send->item(row, 8)->text().endsWith("kbps"));
    EXPECT_EQ(send->item(row, 0)->textAlignment(), Qt::AlignCenter);
  }
  // A refused request would have shown its box inside the tick.
  EXPECT_TRUE(boxes.texts().isEmpty()) << "the own window never asks";

  // Closing deletes the window and frees its account.
  QPointer<QWidget> watch = window;
  window->close();
  EXPECT_TRUE(PumpUntil([&] {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return watch.isNull();
  }));
  EXPECT_EQ(Window::Find("chair"), nullptr);
}

// In English as the program shows it: the client's version after the
// corrected label text, and every column header in full.
TEST_F(MonitorWindowTest, TheVersionAndTheHeadersShowInFull) {
  ConfTranslators english;
  english.Load(base::FilePath(BRV_RESOURCES_DIR), "en");
  // The room's own entry record carries the product's version from the
  // conference configuration.
  EntryConfInfo info = Info("chair");
  info.client_version =
      control()->MakeEntryRecord(room_.conference_id).client_version;
  EXPECT_EQ(info.client_version, "7.1.0");
  ASSERT_EQ(0, center()->business_wrapper()->business()->EntryConference(info));
  ASSERT_TRUE(PumpUntil([&] {
    return engine()->GetBusinessState() == kEntryEntered &&
           Own().Get().client_version() == "7.1.0";
  }));
  Window* window = Window::GetInstance("chair");
  ASSERT_NE(window, nullptr);
  window->show();
  Fire(RefreshTimer(window));
  EXPECT_EQ(Edit(window, "client_version_edit"),
            "Conference client version:7.1.0");
  const QList<QTableWidget*> tables = window->findChildren<QTableWidget*>();
  ASSERT_FALSE(tables.isEmpty());
  for (QTableWidget* table : tables) {
    QHeaderView* header = table->horizontalHeader();
    for (int column = 0; column < table->columnCount(); ++column) {
      EXPECT_GE(table->columnWidth(column), header->sectionSizeHint(column))
          << table->objectName().toStdString() << " "
          << table->horizontalHeaderItem(column)->text().toStdString();
    }
  }
  delete window;
  english.Remove();
}

TEST_F(MonitorWindowTest, AnotherParticipantsReportIsAskedForAndShown) {
  EnterAsBobAfterChair();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(
      PumpUntil([&] { return center()->FindAttendee("chair").has_value(); }));
  Window* window = Window::GetInstance("chair");
  EXPECT_EQ(RefreshTimer(window)->interval(),
            Window::kRemoteRefreshMilliseconds);
  EXPECT_EQ(window->windowTitle(),
            "Monitoring information (\u2068chair name\u2069)");

  // The tick asks chair's client, which answers with its report.
  BoxWatcher boxes;
  Fire(RefreshTimer(window));
  ASSERT_TRUE(chair_->connector.Deliver(kCmdRemoteMonitor));
  const std::optional<QConfAttendee> chair = center()->FindAttendee("chair");
  ASSERT_TRUE(PumpUntil([&] {
    return Edit(window, "client_version_edit") ==
           QStringLiteral("Confernece client version:%1")
               .arg(QString::fromStdString(chair->Get().client_version()));
  })) << Edit(window, "client_version_edit").toStdString();
  // The business client keeps no media: an empty report.
  EXPECT_EQ(Edit(window, "room_id_edit"), "0");
  EXPECT_EQ(Edit(window, "audio_send_edit"), "Unsent");
  EXPECT_EQ(Table(window, "send_video_table")->rowCount(), 0);

  // An answer about somebody else changes nothing.
  QConfRemoteMonitor other;
  other.Mutable()->set_conf_id(77);
  window->OnRemoteMonitorReport("bob", other);
  EXPECT_EQ(Edit(window, "room_id_edit"), "0");

  // Reports fill and shrink the tables; texts from the other client are
  // shown as they are.
  QConfRemoteMonitor report;
  report.Mutable()->set_conf_id(5);
  for (const char* account : {"<b>x</b>", "ann", "cid"}) {
    ConfRemoteMonitor_RemoteVoiceStatus* voice =
        report.Mutable()->add_remote_voices();
    voice->set_account(account);
    voice->mutable_receive()->set_fps(50);
    voice->mutable_receive()->set_rate(32.125);
  }
  report.Mutable()->add_video_channels()->set_connected(true);
  report.Mutable()->add_video_channels()->set_connect_type("tcp");
  ConfRemoteMonitor_LocalVoiceStatus* voice =
      report.Mutable()->mutable_local_voice();
  voice->set_sending(true);
  voice->mutable_send()->set_fps(25);
  voice->mutable_send()->set_rate(64.5);
  window->OnRemoteMonitorReport("chair", report);
  EXPECT_EQ(Edit(window, "room_id_edit"), "5");
  EXPECT_EQ(Edit(window, "audio_send_edit"),
            "Sending     Fps: 25     Rate: 64.50kbps");
  QTableWidget* voices = Table(window, "receive_audio_table");
  ASSERT_EQ(voices->rowCount(), 3);
  EXPECT_EQ(voices->item(0, 0)->text(), "<b>x</b>");
  EXPECT_EQ(voices->item(0, 1)->text(), "50");
  EXPECT_EQ(voices->item(0, 2)->text(), "32.13kbps");
  QTableWidget* channels = Table(window, "video_channel_table");
  ASSERT_EQ(channels->rowCount(), 2);
  EXPECT_EQ(channels->item(1, 0)->text(), "Channel 1");
  EXPECT_EQ(channels->item(0, 1)->text(), "Normal");
  EXPECT_EQ(channels->item(1, 1)->text(), "Abnormal");
  EXPECT_EQ(channels->item(1, 2)->text(), "tcp");
  QTableWidgetItem* kept = voices->item(0, 0);
  report.Mutable()->mutable_remote_voices()->DeleteSubrange(1, 2);
  window->OnRemoteMonitorReport("chair", report);
  ASSERT_EQ(voices->rowCount(), 1);
  EXPECT_EQ(voices->item(0, 0), kept) << "cells are reused";

  // A new nickname retitles the window.
  window->OnNicknameChanged("chair", "chair name", "Chief");
  EXPECT_EQ(window->windowTitle(),
            "Monitoring information (\u2068Chief\u2069)");
  window->OnNicknameChanged("bob", "bob name", "Other");
  EXPECT_EQ(window->windowTitle(),
            "Monitoring information (\u2068Chief\u2069)");

  // Chair leaves: the next request is refused once and the asking stops.
  chair_.reset();
  ASSERT_TRUE(PumpUntil([&] { return !center()->FindAttendee("chair"); }));
  Fire(RefreshTimer(window));
  ASSERT_TRUE(PumpUntil([&] { return !boxes.texts().isEmpty(); }));
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts().front().startsWith("Get monitor info failed! "));
  EXPECT_TRUE(boxes.texts().front().endsWith("(Error code -2020)"))
      << boxes.texts().front().toStdString();
  EXPECT_FALSE(RefreshTimer(window)->isActive());
  // Without the attendee record answers are ignored.
  report.Mutable()->set_conf_id(9);
  window->OnRemoteMonitorReport("chair", report);
  EXPECT_EQ(Edit(window, "room_id_edit"), "5");
}

class MonitorDeveloperWindowTest : public MonitorWindowTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->disable_whiteboard = true;
    ASSERT_TRUE(
        base::WriteFile(root_.AppendASCII("conf").AppendASCII("developer.json"),
                        R"({"switch":true})"));
  }
};

TEST_F(MonitorDeveloperWindowTest, TheDeveloperSwitchAddsTheToken) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(center()->developer_switch());
  center()->parameters()->room_token = "token-of-the-room";
  Window* window = Window::GetInstance("chair");
  EXPECT_EQ(Edit(window, "room_token_edit"), "token-of-the-room");
  // The room has no whiteboard: its group is left out.
  EXPECT_EQ(window->findChild<QGroupBox*>(QStringLiteral("whiteboard_group")),
            nullptr);
  EXPECT_NE(window->findChild<QGroupBox*>(QStringLiteral("screen_share_group")),
            nullptr);
  Fire(RefreshTimer(window));
  EXPECT_EQ(Edit(window, "whiteboard_servers_edit"), "(none)");
  EXPECT_EQ(Table(window, "send_video_table")->rowCount(), 3);
}

}  // namespace
}  // namespace conf
