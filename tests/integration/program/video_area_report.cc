#include "tests/integration/program/video_area_report.h"

#include <cstdio>
#include <map>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <QtGlobal>

#include "tests/integration/program/server_pixels.h"
#include "tests/integration/program/whiteboard_area_report.h"

namespace integration {

namespace {

class VideoAreaWatcher : public QObject {
 public:
  explicit VideoAreaWatcher(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      // A tab added to a bar only asks for a new layout.
      case QEvent::LayoutRequest:
        if (watched->isWidgetType())
          LookSoon();
        break;
      // A button's repaint may be a change of its check mark.
      case QEvent::Paint:
        if (qobject_cast<QAbstractButton*>(watched))
          LookSoon();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // One look after the batch of layout events that moved things.
  void LookSoon() {
    if (pending_)
      return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Look(); }, Qt::QueuedConnection);
  }

  void Look() {
    pending_ = false;
    std::map<WId, QRect> now;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      // A window not made on the server yet has no id to report it by.
      const WId id = top->internalWinId();
      if (!id)
        continue;
      for (QWidget* area :
           top->findChildren<QWidget*>(QStringLiteral("video_container"))) {
        if (area->window() != top)
          continue;
        QRect place;
        if (top->isVisible() && area->isVisible()) {
          place =
              InServerPixels(QRect(area->mapTo(top, QPoint(0, 0)), area->size())
                                 .intersected(top->rect()),
                             top->devicePixelRatioF());
        }
        // A frame has one area; a shown one wins over a hidden one.
        if (!now.count(id) || !place.isEmpty())
          now[id] = place;
      }
    }
    for (const auto& [id, place] : now) {
      auto known = reported_.find(id);
      if (known != reported_.end() && known->second == place)
        continue;
      reported_[id] = place;
      std::printf("video_area window=%llu x=%d y=%d width=%d height=%d\n",
                  static_cast<unsigned long long>(id), place.x(), place.y(),
                  place.isEmpty() ? 0 : place.width(),
                  place.isEmpty() ? 0 : place.height());
      std::fflush(stdout);
    }
    whiteboard_.Look();
  }

  bool pending_ = false;
  WhiteboardAreaReport whiteboard_;
  std::map<WId, QRect> reported_;
};

// Runs while the application object is being made.
void InstallWatcher() {
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(new VideoAreaWatcher(app));
}

}  // namespace

void ReportVideoAreas() {
  qAddPreRoutine(InstallWatcher);
}

}  // namespace integration
