/*
 * Passes a tool tip through a QTextDocument; for rich text this drops tags and decodes entities.
 */
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_tool_tip.h"

#include <QTextDocument>

namespace conf {

std::string ShownToolTip(const QString& tip) {
  QTextDocument shown;
  if (Qt::mightBeRichText(tip))
    shown.setHtml(tip);
  else
    shown.setPlainText(tip);
  return shown.toPlainText().toStdString();
}

}  // namespace conf
