/*
 * Adds the shared bottom row to a confirming dialog and later stores what its box says.
 * AddStartConfirmRow connects only "Cancel" and leaves the returned button for the caller to
 * connect; StoreShowSetting then takes the box, which can be found by its object name.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_start_confirm_row.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "widgets/message_box_widget.h"

namespace conf {

QPushButton* AddStartConfirmRow(QDialog* dialog,
                                QVBoxLayout* column,
                                bool show_setting,
                                const QString& accept_text) {
  // The column must already belong to a widget, which becomes the parent of the box and both
  // buttons.
  QWidget* parent = column->parentWidget();
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(5, 0, 5, 0);
  auto* box = new QCheckBox(QObject::tr("Don't prompt again"), parent);
  box->setObjectName(QStringLiteral("not_show_check"));
  box->setChecked(!show_setting);
  row->addWidget(box);
  row->addStretch();
  auto* accept = new QPushButton(accept_text, parent);
  accept->setObjectName(QStringLiteral("save_btn"));
  accept->setDefault(true);
  row->addWidget(accept);
  auto* cancel = new QPushButton(QObject::tr("Cancel"), parent);
  cancel->setObjectName(QStringLiteral("cancel_btn"));
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  row->addWidget(cancel);
  column->addLayout(row);
  return accept;
}

void StoreShowSetting(const QCheckBox* box, bool* show_setting) {
  // The box says the opposite of the flag: ticked with a stored true gives false, which is written
  // and saved; ticked with a stored false changes nothing.
  const bool show = !box->isChecked();
  if (*show_setting == show)
    return;
  *show_setting = show;
  SaveSettings();
}

void ShowStartError(QDialog* parent, const QString& text) {
  MessageBoxWidget::Critical(parent, QObject::tr("Error"), text, QString(),
                             true);
}

}  // namespace conf
