// The monitoring window of another participant that runs the real client
// (a brivantel-test-client process with a fake camera it sends), in a
// loopback room with this process's data center: every refresh asks the
// peer's client, whose engine answers with what it sends.
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>

#include <string>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_monitor_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// Counts bob's monitoring answers.
class ReportCounter : public ConfBusinessWrapper::Observer {
 public:
  void OnRemoteMonitorReport(const std::string& account,
                             const QConfRemoteMonitor&) override {
    if (account == "bob")
      ++count;
  }
  int count = 0;
};

class MonitorPeerRoomTest : public testing::Test {
 protected:
  void SetUp() override {
    room_ = std::make_unique<VideoAreaRoom>(1);
    std::string error;
    ASSERT_TRUE(room_->Start(&error)) << error;
  }
  void TearDown() override {
    delete ConfMonitorWindow::Find("bob");
    room_.reset();
  }

  std::unique_ptr<VideoAreaRoom> room_;
};

TEST_F(MonitorPeerRoomTest, ShowsThePeersCamera) {
  ConfMonitorWindow* window = ConfMonitorWindow::GetInstance("bob");
  auto* timer = window->findChild<QTimer*>(QStringLiteral("refresh_timer"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), ConfMonitorWindow::kRemoteRefreshMilliseconds);
  auto* send = window->findChild<QTableWidget*>("send_video_table");
  auto* receive = window->findChild<QTableWidget*>("receive_video_table");
  auto* room_id = window->findChild<QLineEdit*>("room_id_edit");
  ASSERT_NE(send, nullptr);
  const QRegularExpression format(QStringLiteral("^\\d+ \\* \\d+$"));
  // Each tick asks once more when the last answer has come.
  ReportCounter answers;
  ConfBusinessWrapper* wrapper = room_->center()->business_wrapper();
  wrapper->AddObserver(&answers);
  int asked = 0;
  const bool shown = PumpUntil([&] {
    if (asked == answers.count) {
      ++asked;
      QMetaObject::invokeMethod(timer, "timeout");
    }
    return send->rowCount() > 0;
  });
  wrapper->RemoveObserver(&answers);
  ASSERT_TRUE(shown) << "sending " << send->rowCount() << ", receiving "
                     << receive->rowCount() << " after " << answers.count
                     << " answers";
  // Bob's fake camera with its format.
  QStringList row;
  for (int column = 0; column < send->columnCount(); ++column)
    row << send->item(0, column)->text();
  EXPECT_FALSE(send->item(0, 0)->text().isEmpty())
      << row.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(format.match(send->item(0, 2)->text()).hasMatch())
      << send->item(0, 2)->text().toStdString();
  // The tables hold the report's entries; bob's engine lists no received
  // videos here.
  EXPECT_EQ(receive->rowCount(), 0);
  EXPECT_EQ(room_id->text(),
            QString::number(room_->center()->parameters()->room_id));
  EXPECT_TRUE(timer->isActive());
}

}  // namespace
}  // namespace conf
