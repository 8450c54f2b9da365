#include "meeting/conference/ui/brivantel_wrapper/participants/conf_video_error_text.h"

#include <QObject>

namespace conf {

QString GetVideoErrorText(int code) {
  switch (code) {
    case 1:
      return QObject::tr("Failed to open video.");
    case 2:
      return QObject::tr("The video window does not exist.");
    case 3:
      return QObject::tr("The video window already exists.");
    case 4:
      return QObject::tr(
          "The video cannot be displayed in current split mode.");
    default:
      return QString();
  }
}

}  // namespace conf
