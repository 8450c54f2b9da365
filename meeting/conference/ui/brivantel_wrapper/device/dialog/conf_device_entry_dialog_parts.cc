/*
 * Free functions that assemble a device entry dialog piece by piece on a workspace widget owned by
 * the caller. The button group is made first, because the switches and the button row register in
 * it under the caller's ids; every click then reaches the one callback with that id. The same ids
 * later serve to enable or disable buttons.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_device_entry_dialog_parts.h"

#include <utility>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/message_box_widget.h"

namespace conf {

QButtonGroup* MakeEntryButtonGroup(QWidget* workspace,
                                   std::function<void(int)> on_click) {
  auto* group = new QButtonGroup(workspace);
  // Check boxes and push buttons share this group, and exclusive mode would let only one box be
  // checked.
  group->setExclusive(false);
  // With the workspace as context, the connection ends when the workspace is destroyed, so the
  // callback cannot run after that.
  QObject::connect(group, &QButtonGroup::idClicked, workspace,
                   std::move(on_click));
  return group;
}

QVBoxLayout* MakeEntryColumn(QWidget* workspace) {
  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);
  return column;
}

void AddEntrySwitches(QGridLayout* grid,
                      int first_row,
                      QWidget* workspace,
                      QButtonGroup* group,
                      std::initializer_list<EntrySwitch> switches) {
  int row = first_row;
  for (const EntrySwitch& item : switches) {
    // Translated at run time from a plain literal, so the caller has to mark the text for
    // extraction under the same "QObject" context.
    auto* box = new QCheckBox(QCoreApplication::translate("QObject", item.text),
                              workspace);
    box->setChecked(item.checked);
    group->addButton(box, item.id);
    grid->addWidget(box, row++, 0, 1, 3);
  }
}

void AddEntryButtonRow(QVBoxLayout* column,
                       QWidget* workspace,
                       QButtonGroup* group,
                       bool kept,
                       int save_id,
                       int cancel_id) {
  // `kept` changes only the save button's text; the id is the same either way, so the callback
  // must know by itself which case it is in.
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(5, 0, 5, 0);
  row->addStretch();
  auto* save = new QPushButton(
      kept ? QObject::tr("Connect") : QObject::tr("Add device"), workspace);
  save->setObjectName(QStringLiteral("save_btn"));
  save->setDefault(true);
  group->addButton(save, save_id);
  row->addWidget(save);
  auto* cancel = new QPushButton(QObject::tr("Cancel"), workspace);
  cancel->setObjectName(QStringLiteral("cancel_btn"));
  group->addButton(cancel, cancel_id);
  row->addWidget(cancel);
  // Appended at the column's current end, so call this after the content above it has been added.
  column->addLayout(row);
}

// A null group and ids without a button are skipped, so callers may pass ids of buttons they did
// not create.
void SetEntryButtonsEnabled(QButtonGroup* group,
                            std::initializer_list<int> ids,
                            bool enabled) {
  if (!group)
    return;
  for (int id : ids) {
    if (QAbstractButton* button = group->button(id))
      button->setEnabled(enabled);
  }
}

void ShowEntryError(QWidget* parent, const QString& text, bool modal) {
  MessageBoxWidget::Critical(parent, QObject::tr("Error"), text, QString(),
                             modal);
}

}  // namespace conf
