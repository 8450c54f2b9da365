/*
 * Gives diagnostics windows a shared look, layout and first position. A window's content is built
 * in two steps: one function makes the scrolling column, the caller fills it, and another hands it
 * to the scroll area. Placement belongs before the first show and after the content is in, because
 * it uses the layout's size hint.
 */
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_diagnostics_frame.h"

#include <algorithm>

#include <QBoxLayout>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSizeGrip>
#include <QTableWidget>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "widgets/custom_dialog.h"
#include "widgets/custom_scroll_area.h"

namespace conf {
namespace {

// The smallest size the grip resizes a window to.
constexpr QSize kMinimumSize(480, 320);

}  // namespace

// The general sheet comes first so that, between equally specific rules, those of the window's own
// sheet win.
void ApplyDiagnosticsStyleSheet(QWidget* window, const char* sheet) {
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  const QString style = theme.LoadStyleSheet(QStringLiteral("general.qss")) +
                        theme.LoadStyleSheet(QString::fromLatin1(sheet));
  // When neither sheet yields text, the window keeps the style it has.
  if (!style.isEmpty())
    window->setStyleSheet(style);
}

void SetDiagnosticsTitle(CustomDialog* window, const QString& title) {
  window->setWindowTitle(title);
  window->SetTitle(title);
}

QVBoxLayout* BuildDiagnosticsColumn(QWidget* workspace, int spacing) {
  auto* main = new QVBoxLayout(workspace);
  main->setSpacing(0);
  main->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new CustomScrollArea(workspace);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->installEventFilter(scroll);
  main->addWidget(scroll, 1);
  auto* grip = new QSizeGrip(workspace);
  grip->setObjectName(QStringLiteral("size_grip"));
  main->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
  // The minimum goes to the top-level window, so the workspace must already sit inside it;
  // otherwise the workspace itself would get it.
  workspace->window()->setMinimumSize(kMinimumSize);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->setSpacing(spacing);
  column->setContentsMargins(10, 10, 10, 10);
  return column;
}

// Call it once the column is filled. It finds the scroll area as the content's direct parent,
// which is how BuildDiagnosticsColumn leaves it, and does nothing if the parent is of another
// class.
void FinishDiagnosticsColumn(QVBoxLayout* column) {
  QWidget* content = column->parentWidget();
  auto* scroll = dynamic_cast<CustomScrollArea*>(content->parentWidget());
  if (scroll)
    scroll->setWidget(content);
}

void PlaceDiagnosticsWindow(QWidget* window) {
  // Qt sets this attribute once a window has been explicitly shown or hidden, so a window opened
  // again stays where the user left it.
  if (window->testAttribute(Qt::WA_WState_ExplicitShowHide) ||
      window->isVisible()) {
    return;
  }
  QWidget* frame = nullptr;
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfMainframeHost* primary = center->FindPrimaryMainframe())
      frame = primary->window();
  }
  // A hidden primary frame is no guide to position; the screen under the cursor is used then, or
  // else the primary screen.
  if (frame && !frame->isVisible())
    frame = nullptr;
  QScreen* screen = frame ? frame->screen() : nullptr;
  if (!screen)
    screen = QGuiApplication::screenAt(QCursor::pos());
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect free = screen->availableGeometry();
  // The size it will show at: its layout may ask for more than was set.
  const QSize size = window->size()
                         .expandedTo(window->minimumSizeHint())
                         .boundedTo(free.size());
  // The size is bounded to the free area, which also keeps the upper limits of the clamps below
  // from falling under their lower ones.
  window->resize(size);
  QRect placed(QPoint(0, 0), size);
  placed.moveCenter(frame ? frame->frameGeometry().center() : free.center());
  // Inside the free area, also for a frame partly off the screen.
  placed.moveLeft(std::clamp(placed.left(), free.left(),
                             free.right() - placed.width() + 1));
  // QRect's bottom is top + height - 1, hence the + 1. In a free area of rows 0 to 1039, a window
  // 600 high gets a top of at most 440.
  placed.moveTop(std::clamp(placed.top(), free.top(),
                            free.bottom() - placed.height() + 1));
  window->move(placed.topLeft());
}

void SetUpDiagnosticsTable(QTableWidget* table) {
  table->horizontalHeader()->setHighlightSections(false);
  table->verticalHeader()->hide();
  table->setShowGrid(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells are read-only, and a click selects one whole row.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

}  // namespace conf
