/*
 * Both sheets go to the widget in one call, since setStyleSheet replaces the earlier sheet; the
 * window's own rules come last and win ties.
 */
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_style.h"

#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

void ApplyGroupStyleSheet(QWidget* widget, const QString& own) {
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  QString sheet = theme.LoadStyleSheet("general.qss");
  if (!own.isEmpty())
    sheet += theme.LoadStyleSheet(own);
  if (!sheet.isEmpty())
    widget->setStyleSheet(sheet);
}

}  // namespace conf
