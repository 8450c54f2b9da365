// The network signal pop-up over the data center as the program runs it:
// the real engine in a room of the loopback servers, whose access server
// answers the engine's latency probe. The pop-up's timers are driven
// through their meta-objects.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_network_signal_window.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

QString LabelText(QWidget* popup, const char* name) {
  auto* label = popup->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

QTimer* Timer(QWidget* popup, const char* name) {
  return popup->findChild<QTimer*>(QString::fromLatin1(name));
}

void Fire(QTimer* timer) {
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
}

bool Deleted(const QPointer<QWidget>& watch) {
  return PumpUntil([&] {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return watch.isNull();
  });
}

using NetworkSignalWindowTest = AvRoomTest;

TEST_F(NetworkSignalWindowTest, ShowsTheProbedDelayAndTraffic) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(ConfNetworkSignalWindow::GetInstance(nullptr, false), nullptr);
  ConfNetworkSignalWindow* popup =
      ConfNetworkSignalWindow::GetInstance(nullptr, true);
  ASSERT_NE(popup, nullptr);
  QPointer<QWidget> watch = popup;
  // One pop-up in the process.
  EXPECT_EQ(ConfNetworkSignalWindow::GetInstance(nullptr, true), popup);
  EXPECT_EQ(center()->auxiliary_session_users(), 1);
  EXPECT_TRUE(popup->testAttribute(Qt::WA_DeleteOnClose));

  // Before the first refresh: zeros, never a negative delay.
  EXPECT_EQ(LabelText(popup, "delay_label"), "0 ms");
  EXPECT_EQ(LabelText(popup, "upload_label"), "0.00kbps");
  EXPECT_EQ(LabelText(popup, "download_label"), "0.00kbps");
  EXPECT_EQ(Timer(popup, "delay_timer")->interval(),
            ConfNetworkSignalWindow::kRefreshMilliseconds);
  EXPECT_TRUE(Timer(popup, "delay_timer")->isActive());
  EXPECT_TRUE(Timer(popup, "flow_timer")->isActive());
  popup->ShowAt(QPoint(40, 60));
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->pos(), QPoint(40, 60));

  // The access server answers the probe.
  ASSERT_TRUE(PumpUntil([&] { return engine()->GetLatency() >= 0; }));
  const int32_t latency = engine()->GetLatency();
  Fire(Timer(popup, "delay_timer"));
  EXPECT_EQ(LabelText(popup, "delay_label"),
            QStringLiteral("%1 ms").arg(engine()->GetLatency()))
      << latency;
  // The entry has sent and received: the engine's first reading of its
  // totals covers that traffic, and the labels show it.
  Fire(Timer(popup, "flow_timer"));
  const QRegularExpression rate(QStringLiteral("^(\\d+\\.\\d\\d)kbps$"));
  for (const char* name : {"upload_label", "download_label"}) {
    const QRegularExpressionMatch match = rate.match(LabelText(popup, name));
    EXPECT_TRUE(match.hasMatch())
        << name << " " << LabelText(popup, name).toStdString();
    EXPECT_GT(match.captured(1).toDouble(), 0.0)
        << name << " " << LabelText(popup, name).toStdString();
  }

  // Leaving starts the hide timer; coming back into the pop-up stops it;
  // leaving again and the timer closes it, which ends the probe.
  popup->StartHideTimer();
  QTimer* hide = Timer(popup, "hide_timer");
  ASSERT_NE(hide, nullptr);
  EXPECT_TRUE(hide->isActive());
  EXPECT_TRUE(hide->isSingleShot());
  EXPECT_EQ(hide->interval(), ConfNetworkSignalWindow::kHideMilliseconds);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(popup, &enter);
  EXPECT_FALSE(hide->isActive());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(popup, &leave);
  EXPECT_TRUE(hide->isActive());
  popup->ShowAt(QPoint(40, 60));
  EXPECT_FALSE(hide->isActive()) << "showing again stops the hide";
  popup->StartHideTimer();
  Fire(hide);
  EXPECT_TRUE(Deleted(watch));
  EXPECT_EQ(ConfNetworkSignalWindow::GetInstance(nullptr, false), nullptr);
  EXPECT_EQ(center()->auxiliary_session_users(), 0);
  EXPECT_EQ(engine()->GetLatency(), -1);

  // A new pop-up starts from zeros and probes again.
  popup = ConfNetworkSignalWindow::GetInstance(nullptr, true);
  EXPECT_EQ(LabelText(popup, "delay_label"), "0 ms");
  EXPECT_TRUE(PumpUntil([&] { return engine()->GetLatency() >= 0; }));
  delete popup;
  EXPECT_EQ(engine()->GetLatency(), -1);
}

TEST_F(NetworkSignalWindowTest, WithoutARoomShowsZeros) {
  ConfNetworkSignalWindow* popup =
      ConfNetworkSignalWindow::GetInstance(nullptr, true);
  ASSERT_NE(popup, nullptr);
  Fire(Timer(popup, "delay_timer"));
  Fire(Timer(popup, "flow_timer"));
  EXPECT_EQ(LabelText(popup, "delay_label"), "0 ms");
  EXPECT_EQ(LabelText(popup, "upload_label"), "0.00kbps");
  delete popup;
  EXPECT_EQ(center()->auxiliary_session_users(), 0);
}

}  // namespace
}  // namespace conf
