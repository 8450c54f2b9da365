/*
 * Polls for message boxes while a blocking call runs, and records file URLs through a desktop
 * handler registered for the catcher's lifetime.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/modal_closer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QTimer>

#include "widgets/message_box_widget.h"

namespace conf {

QString CloseMessageBoxDuring(const std::function<void()>& call) {
  QString text;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<MessageBoxWidget*>(widget);
      if (!box || !box->isVisible())
        continue;
      if (auto* label = box->findChild<QLabel*>("text_label"))
        text = label->text();
      box->reject();
    }
  });
  poll.start();
  // The timer can fire only in an event loop that `call` itself runs, as a modal box does; with
  // several boxes the last text wins.
  call();
  return text;
}

FileUrlCatcher::FileUrlCatcher() {
  QDesktopServices::setUrlHandler("file", this, "Open");
}

FileUrlCatcher::~FileUrlCatcher() {
  // Qt keeps a pointer to this object, so it must be unregistered before the object goes.
  QDesktopServices::unsetUrlHandler("file");
}

void FileUrlCatcher::Open(const QUrl& url) {
  urls_.push_back(url);
}

}  // namespace conf
