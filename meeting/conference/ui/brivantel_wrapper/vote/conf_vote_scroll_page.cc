/*
 * Builds the scroll frame in two steps, between which the caller fills the content widget with its
 * layout.
 */
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_scroll_page.h"

#include <QVBoxLayout>

#include "widgets/custom_scroll_area.h"

namespace conf {

QWidget* MakeScrollContent(QWidget* page) {
  auto* page_layout = new QVBoxLayout(page);
  page_layout->setSpacing(0);
  page_layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new CustomScrollArea(page);
  scroll->setObjectName(QStringLiteral("scrollArea"));
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->installEventFilter(scroll);
  page_layout->addWidget(scroll);
  // Not yet given to setWidget: QScrollArea wants the content's layout in place first, or the
  // content may not show.
  return new QWidget(scroll);
}

void SetScrollContent(QWidget* page, QWidget* content) {
  if (auto* scroll =
          page->findChild<CustomScrollArea*>(QStringLiteral("scrollArea")))
    scroll->setWidget(content);
}

}  // namespace conf
