#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_select_dialog.h"

#include <QHeaderView>
#include <QObject>
#include <QTableWidget>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_pick_window.h"

namespace conf {

ConfGroupSelectDialog::ConfGroupSelectDialog(const QString& account,
                                             QWidget* parent)
    : CustomDialog(parent), account_(account) {
  set_close_on_deactivate(true);
  set_draggable(false);
  InitUI();
  SetTitleBarVisible(false);
}

ConfGroupSelectDialog::~ConfGroupSelectDialog() = default;

void ConfGroupSelectDialog::SetupContent(QWidget* workspace) {
  QVBoxLayout* layout = nullptr;
  table_ = SetUpGroupPickWindow(this, workspace, &layout);
  table_->setFocusPolicy(Qt::NoFocus);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(
      1, QHeaderView::ResizeToContents);
  layout->addWidget(table_);
  connect(table_, &QTableWidget::itemClicked, this,
          &ConfGroupSelectDialog::slot_TableItemClicked);
}

void ConfGroupSelectDialog::AddGroupItem(uint32_t group_id,
                                         const QString& name,
                                         int count) {
  const int row = table_->rowCount();
  table_->insertRow(row);
  auto* name_item = new QTableWidgetItem(name);
  name_item->setData(kGroupIdRole, group_id);
  table_->setItem(row, 0, name_item);
  table_->setItem(row, 1,
                  new QTableWidgetItem(QObject::tr("%1 accounts").arg(count)));
}

void ConfGroupSelectDialog::slot_TableItemClicked(QTableWidgetItem* item) {
  if (!item || chosen_)
    return;
  QTableWidgetItem* first =
      item->column() == 0 ? item : table_->item(item->row(), 0);
  if (!first)
    return;
  chosen_ = true;
  emit sig_MoveAccountToGroup(account_.toStdString(),
                              first->data(kGroupIdRole).toUInt());
  close();
}

void ConfGroupSelectDialog::CloseWidget() {
  close();
}

}  // namespace conf
