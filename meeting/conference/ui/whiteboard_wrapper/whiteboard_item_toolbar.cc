/*
 * Shows a frameless column of buttons, each of which opens a menu for the selected items.
 * SetItemState stores the selection's drawing configuration and enables the style buttons that fit
 * it. A click goes through the button group to OnButtonClicked, which builds the matching menu
 * from the stored configuration. SetItemState therefore has to run on each change of selection,
 * before the user can click, or a menu would start from the old values.
 */
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_item_toolbar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_fill_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_item_order_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_line_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_text_sytle_menu.h"

namespace {

// One button of the bar: its id in the button group, its object name, and its tooltip as
// untranslated text that InitUI translates.
struct ItemButtonRow {
  int id;
  const char* name;
  const char* tip;
};

// The order here is the order of the buttons from top to bottom. A new row also needs a case in
// OnButtonClicked, or its click does nothing.
constexpr ItemButtonRow kButtons[] = {
    {WhiteboardItemToolbar::kLineStyle, "line_style_button",
     QT_TRANSLATE_NOOP("QObject", "Line style")},
    {WhiteboardItemToolbar::kFillStyle, "fill_style_button",
     QT_TRANSLATE_NOOP("QObject", "Fill style")},
    {WhiteboardItemToolbar::kTextStyle, "text_style_button",
     QT_TRANSLATE_NOOP("QObject", "Text style")},
    {WhiteboardItemToolbar::kOrder, "order_button",
     QT_TRANSLATE_NOOP("QObject", "Order")},
};

// These three values go to PopupAt for every menu, so all menus open at the same place relative to
// their button, with a horizontal offset of 5.
constexpr int kItemMenuAnchor = 3;
constexpr int kItemMenuPlace = 9;
constexpr int kItemMenuOffset = 5;

}  // namespace

WhiteboardItemToolbar::WhiteboardItemToolbar() : QWidget(nullptr) {
  InitUI();
}

WhiteboardItemToolbar::~WhiteboardItemToolbar() = default;

void WhiteboardItemToolbar::InitUI() {
  setObjectName("wb_toolbar");
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  // Closing the bar deletes it, so it has to be created with new and a pointer to it must not be
  // used after a close. Hiding keeps it alive.
  setAttribute(Qt::WA_DeleteOnClose);
  // A QWidget subclass paints its style sheet background only with this attribute.
  setAttribute(Qt::WA_StyledBackground);
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  const QString sheet = center->LoadStyleSheet("general.qss") +
                        center->LoadStyleSheet("whiteboard_view_toolbar.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);
  buttons_ = new QButtonGroup(this);
  // The group only maps clicks to ids; the buttons are not alternatives, so none is held checked.
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          [this](int id) { OnButtonClicked(id); });
  auto* column = new QVBoxLayout(this);
  column->setSpacing(5);
  column->setContentsMargins(5, 10, 5, 10);
  for (const ItemButtonRow& row : kButtons) {
    auto* button = new QPushButton(this);
    button->setObjectName(row.name);
    button->setToolTip(WbTr(row.tip));
    buttons_->addButton(button, row.id);
    column->addWidget(button, 0, Qt::AlignCenter);
  }
}

void WhiteboardItemToolbar::SetItemState(int32_t flags,
                                         const wb::WBItemDrawConfig& config) {
  config_ = config;
  // Pen attributes enable the line button unless the selection also has a font. Pen colour alone
  // turns it on; pen colour together with kDrawFont turns it off and leaves the text button on.
  // The order button is not touched here, so it works with any flags.
  if (QAbstractButton* button = buttons_->button(kLineStyle)) {
    button->setEnabled((flags & (wb::kDrawPenColor | wb::kDrawPenWidth)) &&
                       !(flags & wb::kDrawFont));
  }
  if (QAbstractButton* button = buttons_->button(kFillStyle))
    button->setEnabled(flags & wb::kDrawBrushColor);
  if (QAbstractButton* button = buttons_->button(kTextStyle))
    button->setEnabled(flags & wb::kDrawFont);
}

void WhiteboardItemToolbar::OnButtonClicked(int id) {
  QAbstractButton* button = buttons_->button(id);
  if (!button)
    return;
  // Each click builds a new menu, with the bar as its parent. The style panels get true for
  // selected-item mode and the current config_; the order menu needs neither.
  CustomMenu* menu = nullptr;
  switch (id) {
    case kLineStyle:
      menu = new WBLineSytleMenu(true, config_, this);
      break;
    case kFillStyle:
      menu = new WBFillSytleMenu(true, config_, this);
      break;
    case kTextStyle:
      menu = new WBTextSytleMenu(true, config_, this);
      break;
    case kOrder:
      menu = new WBItemOrderMenu(this);
      break;
    default:
      // An id without a menu leaves here, so the pointer used below is never null.
      return;
  }
  menu->PopupAt(button, kItemMenuAnchor, kItemMenuPlace,
                QPoint(kItemMenuOffset, 0));
}
