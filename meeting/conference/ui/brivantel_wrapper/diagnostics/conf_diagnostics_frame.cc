#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_diagnostics_frame.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/custom_scroll_area.h"

namespace conf {

void ApplyDiagnosticsStyleSheet(QWidget* window, const char* sheet) {
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  const QString style = theme.LoadStyleSheet(QStringLiteral("general.qss")) +
                        theme.LoadStyleSheet(QString::fromLatin1(sheet));
  if (!style.isEmpty())
    window->setStyleSheet(style);
}

QVBoxLayout* BuildDiagnosticsColumn(QWidget* window,
                                    QBoxLayout* main,
                                    int spacing) {
  main->setSpacing(0);
  main->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new CustomScrollArea(window);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->installEventFilter(scroll);
  main->addWidget(scroll);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->setSpacing(spacing);
  column->setContentsMargins(10, 10, 10, 10);
  return column;
}

void FinishDiagnosticsColumn(QVBoxLayout* column) {
  QWidget* content = column->parentWidget();
  auto* scroll = dynamic_cast<CustomScrollArea*>(content->parentWidget());
  if (scroll)
    scroll->setWidget(content);
}

void SetUpDiagnosticsTable(QTableWidget* table) {
  table->horizontalHeader()->setHighlightSections(false);
  table->verticalHeader()->hide();
  table->setShowGrid(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

}  // namespace conf
