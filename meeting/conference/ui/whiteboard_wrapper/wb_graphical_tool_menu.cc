/*
 * Builds the drop-down from one table and sends both its opening and every click through the same
 * selection step. Each action carries only its row number as data; a click turns that number back
 * into an item type and an arrow. The selection step passes both to the tool bar target, if there
 * is one, and stores them in the data center. The next click or menu reads its starting values
 * from there.
 */
#include "meeting/conference/ui/whiteboard_wrapper/wb_graphical_tool_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>

#include <iterator>

#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"

namespace {

// Item types the entries draw.
constexpr int kTypeLine = 0;
constexpr int kTypeCurve = 1;
constexpr int kTypeHighlighter = 2;
constexpr int kTypeRectangle = 3;
constexpr int kTypeRoundRectangle = 4;
constexpr int kTypeUnlisted = 5;
constexpr int kTypeRhombus = 6;
constexpr int kTypeEllipse = 7;
// The line's solid pen.
constexpr int kSolidPen = 1;

struct EntryRow {
  const char* text;
  int type;
  // -1: the remembered arrow; a line entry's own otherwise.
  int arrow;
  const char* icon;
};

// A row's position is the action data and must match the Entry enum in the header. Position 3, for
// example, is kDoubleArrow and yields the line type with arrow 2. A row added or moved here needs
// the same change there.
constexpr EntryRow kShapeEntries[] = {
    {QT_TRANSLATE_NOOP("QObject", "Curve"), kTypeCurve, -1, "curve"},
    {QT_TRANSLATE_NOOP("QObject", "Straight line"), kTypeLine, 0, "no_arrow"},
    {QT_TRANSLATE_NOOP("QObject", "Single arrow"), kTypeLine, 1,
     "single_arrow"},
    {QT_TRANSLATE_NOOP("QObject", "Double arrow"), kTypeLine, 2,
     "double_arrow"},
    {QT_TRANSLATE_NOOP("QObject", "Rectangle"), kTypeRectangle, -1,
     "rectangle"},
    {QT_TRANSLATE_NOOP("QObject", "Round rectangle"), kTypeRoundRectangle, -1,
     "round_rectangle"},
    {QT_TRANSLATE_NOOP("QObject", "Rhombus"), kTypeRhombus, -1, "rhombus"},
    {QT_TRANSLATE_NOOP("QObject", "Ellipse"), kTypeEllipse, -1, "ellipse"},
};

// Accepts 0 to 7 except 2 and 5, the types for which this menu has no entry.
bool IsGraphicalType(int type) {
  return type >= kTypeLine && type <= kTypeEllipse &&
         type != kTypeHighlighter && type != kTypeUnlisted;
}

// Makes the views draw `item_type` and remembers the choice.
void SelectGraphicalTool(int item_type, int arrow_type) {
  // Without a target the views stay as they are, but the choice is still stored below and serves
  // the next menu.
  if (wb::IWBToolBar::Target* target = WbToolBarTarget()) {
    target->SetTool(wb::kToolSelect);
    target->StartDrawing();
    target->SetItemType(item_type);
    if (item_type == kTypeLine)
      target->SetLineStyle(kSolidPen, arrow_type);
  }
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  center->set_graphical_tool(item_type);
  center->set_arrow_kind(arrow_type);
}

}  // namespace

WBGraphicalToolMenu::WBGraphicalToolMenu(QWidget* parent) : CustomMenu(parent) {
  InitUI();
}

WBGraphicalToolMenu::~WBGraphicalToolMenu() = default;

void WBGraphicalToolMenu::InitUI() {
  setObjectName("wb_graphical_menu");
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  const QString sheet = center->LoadStyleSheet("general.qss") +
                        center->LoadStyleSheet("whiteboard_view_menu.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);

  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  connect(group, &QActionGroup::triggered, this,
          [this](QAction* action) { OnActionTriggered(action); });

  wb::IWBToolBar::Target* target = WbToolBarTarget();
  int type = target ? target->GetItemType() : center->graphical_tool();
  // The views may be on a type without an entry here, such as the highlighter; the stored shape
  // then takes its place.
  if (!IsGraphicalType(type))
    type = center->graphical_tool();
  const int arrow = target ? target->GetItemDrawConfig(type).arrowType : 0;

  int data = 0;
  for (const EntryRow& row : kShapeEntries) {
    QAction* action = addAction(WbTr(row.text));
    action->setCheckable(true);
    action->setData(data++);
    // Three rows share the line type, so the arrow decides among them: type 0 with arrow 2 checks
    // only "Double arrow". For the other shapes the arrow is ignored.
    const bool checked =
        row.type == type && (row.type != kTypeLine || row.arrow == arrow);
    const QString icon =
        QStringLiteral("whiteboard/%1%2.png")
            .arg(QLatin1String(row.icon),
                 checked ? QStringLiteral("_checked") : QString());
    action->setIcon(QIcon(center->ResourcePath(icon)));
    // Checking an action from code does not emit triggered, so OnActionTriggered stays silent here
    // and the selection is made explicitly after the loop.
    if (checked)
      action->setChecked(true);
    group->addAction(action);
  }
  SelectGraphicalTool(type, arrow);
}

void WBGraphicalToolMenu::OnActionTriggered(QAction* action) {
  if (!action)
    return;
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  int type = center->graphical_tool();
  int arrow = center->arrow_kind();
  const int data = action->data().toInt();
  if (data >= 0 && data < static_cast<int>(std::size(kShapeEntries))) {
    type = kShapeEntries[data].type;
    // A row with arrow -1 keeps the stored arrow, so choosing a rectangle between two lines does
    // not lose it.
    if (kShapeEntries[data].arrow >= 0)
      arrow = kShapeEntries[data].arrow;
  }
  SelectGraphicalTool(type, arrow);
}
