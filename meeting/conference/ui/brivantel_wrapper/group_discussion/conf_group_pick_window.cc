#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_pick_window.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_style.h"

namespace conf {

QTableWidget* SetUpGroupPickWindow(QWidget* dialog,
                                   QWidget* workspace,
                                   QVBoxLayout** layout) {
  // With the kit's dialog flags this makes a frameless tool window.
  dialog->setWindowFlags(dialog->windowFlags() | Qt::Popup);
  ApplyGroupStyleSheet(dialog);
  *layout = new QVBoxLayout(workspace);
  (*layout)->setSpacing(10);
  (*layout)->setContentsMargins(10, 10, 10, 10);
  auto* table = new QTableWidget(0, 2, workspace);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setShowGrid(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return table;
}

}  // namespace conf
