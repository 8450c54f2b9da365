#include "meeting/conference/ui/brivantel_wrapper/conf_widget_defaults.h"

#include <QObject>
#include <QString>

#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"
#include "widgets/custom_dialog.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"
#include "widgets/toast_widget.h"

namespace conf {

void SetWidgetKitDefaults(const ConfTheme& theme) {
  CustomDialog::SetCloseToolTip(QObject::tr("Close"));
  const QString general = theme.LoadStyleSheet("general.qss");
  MessagePromptWidget::SetDefaults(
      general + theme.LoadStyleSheet("message_prompt.qss"),
      QObject::tr("Close"), 240, 140);
  MessageBoxWidget::SetDefaultTexts(
      general + theme.LoadStyleSheet("message_box.qss"), QObject::tr("OK"),
      QObject::tr("Cancel"), QObject::tr("Yes"), QObject::tr("No"));
  ToastWidget::SetStyleSheet(general + theme.LoadStyleSheet("toast.qss"));
}

}  // namespace conf
