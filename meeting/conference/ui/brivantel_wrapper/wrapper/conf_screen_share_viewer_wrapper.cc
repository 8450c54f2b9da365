#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_screen_share_viewer_wrapper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include "base/logging.h"

namespace conf {
namespace {

// The application a viewer wrapper made; null when it made none, and
// cleared by Qt when the application goes.
QPointer<QCoreApplication>& MadeApplication() {
  static QPointer<QCoreApplication> application;
  return application;
}

}  // namespace

ConfScreenShareViewerWrapper::ConfScreenShareViewerWrapper(SSViewer* viewer)
    : viewer_(viewer) {
  DCHECK(viewer_);
  if (QCoreApplication::instance())
    return;
  // Qt keeps a reference to the count for the application's lifetime.
  static int argc = 0;
  MadeApplication() = new QApplication(argc, nullptr);
  made_application_ = true;
}

ConfScreenShareViewerWrapper::~ConfScreenShareViewerWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  QPointer<QCoreApplication>& application = MadeApplication();
  if (!made_application_ || !application)
    return;
  QCoreApplication::exit(0);
  if (QThread::currentThread()->loopLevel() == 0) {
    delete application.data();
  } else {
    // A loop on the stack still uses the application; Qt deletes it when
    // the loops have unwound.
    application->deleteLater();
  }
  application = nullptr;
}

bool ConfScreenShareViewerWrapper::OwnsApplication() {
  return MadeApplication() &&
         MadeApplication().data() == QCoreApplication::instance();
}

}  // namespace conf
