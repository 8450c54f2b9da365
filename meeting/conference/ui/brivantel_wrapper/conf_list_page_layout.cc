#include "meeting/conference/ui/brivantel_wrapper/conf_list_page_layout.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace conf {

ConfListPageLayout BuildListPageLayout(QWidget* workspace, int list_width) {
  ConfListPageLayout built;
  auto* row = new QHBoxLayout(workspace);
  row->setSpacing(0);
  row->setContentsMargins(0, 0, 0, 0);
  auto* list_column = new QVBoxLayout();
  list_column->setSpacing(0);
  list_column->setContentsMargins(0, 10, 0, 0);
  built.list = new QListWidget(workspace);
  built.list->setObjectName(QStringLiteral("item_list"));
  built.list->setFixedWidth(list_width);
  list_column->addWidget(built.list);
  row->addLayout(list_column);
  auto* split_bar = new QWidget(workspace);
  split_bar->setObjectName(QStringLiteral("v_split_bar"));
  auto* split_layout = new QHBoxLayout(split_bar);
  split_layout->setContentsMargins(1, 0, 0, 0);
  row->addWidget(split_bar);
  auto* page_column = new QVBoxLayout();
  page_column->setContentsMargins(20, 20, 20, 20);
  built.stack = new QStackedLayout();
  built.stack->setObjectName(QStringLiteral("stackedLayout"));
  page_column->addLayout(built.stack);
  row->addLayout(page_column);
  return built;
}

void AddListPageEntry(QListWidget* list, const QString& text, int page) {
  auto* item = new QListWidgetItem(text, list);
  item->setData(Qt::UserRole, page);
  item->setTextAlignment(Qt::AlignCenter);
}

}  // namespace conf
