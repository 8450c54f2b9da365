#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_texts.h"

#include <QTextDocument>

namespace conf {

QString DeviceToolTip(const QString& name) {
  if (!Qt::mightBeRichText(name))
    return name;
  return QStringLiteral("<qt>%1</qt>").arg(name.toHtmlEscaped());
}

}  // namespace conf
