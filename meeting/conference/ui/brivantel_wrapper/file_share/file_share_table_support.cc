#include "meeting/conference/ui/brivantel_wrapper/file_share/file_share_table_support.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

QString FileShareText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

void ShowFileShareToast(const QString& text) {
  ShowToast(text, PrimaryFrame(), kFileShareToastMilliseconds);
}

void ShowFileShareFailure(const char* format, int32_t code) {
  ShowFileShareToast(ErrorCodeText(format, code));
}

ConfFileShareTasks* FileShareTasks() {
  return DataCenter()->file_share_tasks();
}

QTableWidgetItem* CentredTableItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignCenter);
  return item;
}

void SetUpFileShareTable(QTableWidget* table,
                         int selection_mode,
                         int row_height) {
  table->setColumnCount(6);
  table->setWordWrap(false);
  table->setShowGrid(false);
  table->setFocusPolicy(Qt::NoFocus);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(
      static_cast<QAbstractItemView::SelectionMode>(selection_mode));
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  QHeaderView* header = table->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setSectionResizeMode(0, QHeaderView::Fixed);
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  header->setHighlightSections(false);
  // The style's minimum would keep the record column wider.
  header->setMinimumSectionSize(0);
  table->setColumnWidth(0, kFileShareRecordColumnWidth);
  table->verticalHeader()->setVisible(false);
  table->verticalHeader()->setDefaultSectionSize(row_height);
  table->setSortingEnabled(false);
  table->setContextMenuPolicy(Qt::NoContextMenu);
}

void ScaleFileShareColumns(QTableWidget* table, int width) {
  const int each = (width - kFileShareRecordColumnWidth) / 8;
  for (int column = 2; column <= 5; ++column)
    table->setColumnWidth(column, each);
}

}  // namespace conf
