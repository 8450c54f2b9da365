/*
 * Clicks on the bar go one way and state comes back another: a tool button changes the shared
 * tool-bar target, and the wrapper's notifications then move the check mark and enable or disable
 * the style buttons. Because of that loop the bar shows the right tool even when something else
 * changed it. Since the target can be missing at any moment, handlers fetch it afresh and do not
 * store it. A screenshot runs in stages, from the click through a delay timer and a capture window
 * to two signals, one carrying the picture and one ending the run.
 */
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_view_toolbar.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "meeting/conference/ui/whiteboard_wrapper/screen_shot_window.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_fill_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_graphical_tool_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_line_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_text_sytle_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "widgets/custom_file_dialog.h"

namespace {

// Item types the bar tells apart.
constexpr int32_t kViewTypeHighlighter = 2;
// Equal to kLastType because text is the highest type the bar has a button for; the types below
// it, except 2, share the graphical button.
constexpr int32_t kTypeText = 8;
constexpr int32_t kLastType = 8;
// Where a menu opens against its button: the button's upper right corner,
// the menu's upper left corner beside it.
constexpr int kViewMenuAnchor = 3;
constexpr int kViewMenuPlace = 9;
// Horizontal gap in pixels, passed as QPoint(10, 0), so the menu stands clear of the button
// without shifting up or down.
constexpr int kViewMenuOffset = 10;

// A plain pointer that owns nothing; the destructor resets it, so it does not outlive the bar it
// names.
WhiteboardViewToolbar* g_view_toolbar = nullptr;

// One button to build: its id within its group, its object name and its untranslated tooltip.
struct ViewButtonRow {
  int id;
  const char* name;
  const char* tip;
};

// The order here is the order on the bar, with the tools before the actions. Tips stay plain
// literals that QT_TRANSLATE_NOOP only marks for extraction; WbTr is applied when the buttons are
// built.
constexpr ViewButtonRow kTools[] = {
    {WhiteboardViewToolbar::kHandTool, "handtool_button",
     QT_TRANSLATE_NOOP("QObject", "HandTool")},
    {WhiteboardViewToolbar::kSelector, "selector_button",
     QT_TRANSLATE_NOOP("QObject", "Selector")},
    {WhiteboardViewToolbar::kFluorescentPen, "fluorescent_pen_button",
     QT_TRANSLATE_NOOP("QObject", "Fluorescent pen")},
    {WhiteboardViewToolbar::kGraphical, "graphical_button",
     QT_TRANSLATE_NOOP("QObject", "Graphical")},
    {WhiteboardViewToolbar::kText, "text_button",
     QT_TRANSLATE_NOOP("QObject", "Text")},
    {WhiteboardViewToolbar::kEraser, "eraser_button",
     QT_TRANSLATE_NOOP("QObject", "Eraser")},
};

// Close is not listed, since it sits in the title bar and must stay out of the grid. Ids start at
// 0 in both enums, so kHandTool equals kClose, and only the separate button groups keep them
// apart.
constexpr ViewButtonRow kActions[] = {
    {WhiteboardViewToolbar::kInsertPicture, "insert_pic_button",
     QT_TRANSLATE_NOOP("QObject", "Insert picture")},
    {WhiteboardViewToolbar::kScreenshot, "screenshots_button",
     QT_TRANSLATE_NOOP("QObject", "Screenshots")},
    {WhiteboardViewToolbar::kClearPage, "clear_page_button",
     QT_TRANSLATE_NOOP("QObject", "Clear current page")},
    {WhiteboardViewToolbar::kLineStyle, "line_style_button",
     QT_TRANSLATE_NOOP("QObject", "Line style")},
    {WhiteboardViewToolbar::kFillStyle, "fill_style_button",
     QT_TRANSLATE_NOOP("QObject", "Fill style")},
    {WhiteboardViewToolbar::kTextStyle, "text_style_button",
     QT_TRANSLATE_NOOP("QObject", "Text style")},
};

const char kImageFilter[] = QT_TRANSLATE_NOOP(
    "QObject",
    "Bitmap file(*.bmp);;Jpg file(*.jpg;*.jpeg);;Png file(*.png);;Image "
    "file(*.bmp;*.jpg;*.jpeg;*.png)");
// Has the same text as the Png entry in kImageFilter; change the two together.
const char kPngFilter[] = QT_TRANSLATE_NOOP("QObject", "Png file(*.png)");
const char kInsertFailed[] =
    QT_TRANSLATE_NOOP("QObject", "Insert image file failed failure!");
const char kScreenshotFailed[] =
    QT_TRANSLATE_NOOP("QObject", "Screenshot failed failure!");

// Missing settings count as no, so the conference window then stays where it is.
bool MinimizeForScreenshot() {
  WbSettingData* setting = WbDataCenter::GetInstance(true)->setting();
  return setting && setting->screenshot_mini_window;
}

// Called with true before the grab and with false once the capture window closes; does nothing
// without a control center.
void AsideForScreenshot(bool minimize) {
  if (WbControlCenter* hub = WbDataCenter::GetInstance(true)->control_center())
    hub->MinimizeMainWindow(minimize);
}

}  // namespace

WhiteboardViewToolbar* WhiteboardViewToolbar::instance() {
  return g_view_toolbar;
}

void WhiteboardViewToolbar::set_instance(WhiteboardViewToolbar* toolbar) {
  g_view_toolbar = toolbar;
}

WhiteboardViewToolbar::WhiteboardViewToolbar(QWidget* parent)
    : QWidget(parent) {
  // The interface comes first: a notification handler uses the button groups, which are null until
  // InitUI has made them.
  InitUI();
  if (WhiteboardWrapper* wrapper = WbWrapper())
    wrapper->AddObserver(this);
}

WhiteboardViewToolbar::~WhiteboardViewToolbar() {
  // A screenshot under way ends with the bar, and brings the conference
  // window back.
  if (screenshot_window_)
    screenshot_window_->close();
  if (WhiteboardWrapper* wrapper = WbWrapper())
    wrapper->RemoveObserver(this);
  // Clears the pointer only if it still names this bar, so a newer bar that has already been
  // registered keeps its place.
  if (g_view_toolbar == this)
    g_view_toolbar = nullptr;
}

void WhiteboardViewToolbar::InitUI() {
  setObjectName("wb_toolbar");
  setWindowFlags(Qt::FramelessWindowHint);
  // Closing the bar deletes it, so no pointer to it may be used after close() has been processed.
  setAttribute(Qt::WA_DeleteOnClose);
  // The sheet paints the bar's own background.
  setAttribute(Qt::WA_StyledBackground);
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  const QString sheet = center->LoadStyleSheet("general.qss") +
                        center->LoadStyleSheet("whiteboard_view_toolbar.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);

  tool_group_ = new QButtonGroup(this);
  tool_group_->setExclusive(true);
  // idClicked reports clicks, not setChecked(), so moving the check mark from a notification does
  // not send the tool back to the target.
  connect(tool_group_, &QButtonGroup::idClicked, this,
          [this](int id) { OnToolClicked(id); });
  action_group_ = new QButtonGroup(this);
  action_group_->setExclusive(false);
  connect(action_group_, &QButtonGroup::idClicked, this,
          [this](int id) { OnActionClicked(id); });

  // Without a target the defaults are select mode, not drawing, which checks the selector button.
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  const int32_t mode = target ? target->GetTool() : wb::kToolSelect;
  const bool drawing = target && target->IsDrawing();
  const int32_t type = target ? target->GetItemType() : 0;

  auto* main = new QVBoxLayout(this);
  main->setSpacing(5);
  main->setContentsMargins(1, 1, 1, 1);
  auto* title = new QWidget(this);
  title->setObjectName("title_bar");
  auto* title_row = new QHBoxLayout(title);
  title_row->setSpacing(0);
  title_row->setContentsMargins(3, 3, 3, 3);
  auto* close_button = new QPushButton(title);
  close_button->setObjectName("close_btn");
  close_button->setToolTip(WbTr(QT_TRANSLATE_NOOP("QObject", "Close")));
  action_group_->addButton(close_button, kClose);
  title_row->addWidget(close_button, 0, Qt::AlignRight);
  main->addWidget(title);

  grid_ = new QGridLayout();
  grid_->setSpacing(5);
  grid_->setContentsMargins(10, 10, 10, 10);
  for (const ViewButtonRow& row : kTools) {
    auto* button = new QPushButton(this);
    button->setObjectName(row.name);
    button->setToolTip(WbTr(row.tip));
    button->setCheckable(true);
    // Select mode covers four buttons, told apart by the drawing flag and the item type. Select
    // mode while drawing type 5 checks the graphical button, type 2 the pen and type 8 text; not
    // drawing checks the selector whatever the type. The conditions exclude one another, so at
    // most one button starts checked.
    bool checked = false;
    switch (row.id) {
      case kHandTool:
        checked = mode == wb::kToolHand;
        break;
      case kSelector:
        checked = mode == wb::kToolSelect && !drawing;
        break;
      case kFluorescentPen:
        checked = mode == wb::kToolSelect && drawing && type == 2;
        break;
      case kGraphical:
        checked = mode == wb::kToolSelect && drawing && type >= 0 &&
                  type <= 7 && type != 2;
        break;
      case kText:
        checked = mode == wb::kToolSelect && drawing && type == kTypeText;
        break;
      case kEraser:
        checked = mode == wb::kToolEraser;
        break;
      default:
        break;
    }
    button->setChecked(checked);
    tool_group_->addButton(button, row.id);
    buttons_.push_back(button);
  }
  for (const ViewButtonRow& row : kActions) {
    auto* button = new QPushButton(this);
    button->setObjectName(row.name);
    button->setToolTip(WbTr(row.tip));
    action_group_->addButton(button, row.id);
    buttons_.push_back(button);
  }
  LayOutButtons(1);
  main->addLayout(grid_);
  // Needs the action buttons to be in their group already, as it looks them up by id.
  UpdateStyleButtons();

  if (WbControlCenter* hub = center->control_center()) {
    // With the bar as context object the connection ends with it. This is also how the bar's own
    // close button works: it emits the signal and the bar closes here.
    connect(hub, &WbControlCenter::sig_ShowViewToolbar, this,
            [this](bool show) {
              if (!show)
                close();
            });
  }
}

void WhiteboardViewToolbar::LayOutButtons(int columns) {
  // The upper limit is the button count, so buttons_ must be filled before this runs; std::clamp
  // needs a range whose top is not below 1.
  columns_ = std::clamp(columns, 1, static_cast<int>(buttons_.size()));
  // Rounds up so that no button is left over: 12 buttons in 3 columns give (12 + 2) / 3 = 4 rows,
  // and index 7 lands in row 3, column 1, both counted from 0.
  const int rows =
      (static_cast<int>(buttons_.size()) + columns_ - 1) / columns_;
  // Takes the buttons out of their old cells first; they remain children of the bar, and on the
  // first call there is nothing to take out.
  for (QPushButton* button : buttons_)
    grid_->removeWidget(button);
  // Down the first column, then the next: the order reads as in one.
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const int index = static_cast<int>(i);
    grid_->addWidget(buttons_[i], index % rows, index / rows, Qt::AlignCenter);
  }
}

// Tries 1, 2, 3 and so on up to one less than the button count, measuring the real layout each
// time. If none fits, the loop ends with columns equal to the count, which is the single row.
void WhiteboardViewToolbar::FitHeight(int height) {
  const int count = static_cast<int>(buttons_.size());
  int columns = 1;
  for (; columns < count; ++columns) {
    LayOutButtons(columns);
    // Recomputes the layout now; otherwise the size hint could still describe the previous
    // arrangement.
    layout()->activate();
    if (sizeHint().height() <= height)
      break;
  }
  LayOutButtons(columns);
  layout()->activate();
  adjustSize();
}

// Derives all three states from the target, so it can be called after any change. While drawing,
// type 3 enables line and fill, type 2 line only, type 8 fill and text, and type 5 none. Outside
// drawing, or without a target, all three are disabled.
void WhiteboardViewToolbar::UpdateStyleButtons() {
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  const bool active =
      target && target->GetTool() == wb::kToolSelect && target->IsDrawing();
  const int32_t type = target ? target->GetItemType() : -1;
  const bool line = active && type >= 0 && type <= 7 && type != 5;
  const bool fill = active && (type == 3 || type == 4 || type == 6 ||
                               type == 7 || type == kTypeText);
  const bool text = active && type == kTypeText;
  if (QAbstractButton* button = action_group_->button(kLineStyle))
    button->setEnabled(line);
  if (QAbstractButton* button = action_group_->button(kFillStyle))
    button->setEnabled(fill);
  if (QAbstractButton* button = action_group_->button(kTextStyle))
    button->setEnabled(text);
}

void WhiteboardViewToolbar::OnToolClicked(int id) {
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  // A shape needs a second choice, so this opens the menu and leaves the target as it is. It comes
  // before the null check because the menu is opened without using the target.
  if (id == kGraphical) {
    auto* menu = new WBGraphicalToolMenu(this);
    menu->PopupAt(tool_group_->button(kGraphical), kViewMenuAnchor,
                  kViewMenuPlace, QPoint(kViewMenuOffset, 0));
    return;
  }
  if (!target)
    return;
  switch (id) {
    case kHandTool:
      target->SetTool(wb::kToolHand);
      break;
    case kSelector:
      target->SetTool(wb::kToolSelect);
      target->StopDrawing();
      break;
    case kFluorescentPen:
      // Pen and text are not modes of their own: each is select mode, with drawing started and an
      // item type set. The selector is the same mode with drawing stopped.
      target->SetTool(wb::kToolSelect);
      target->StartDrawing();
      target->SetItemType(kViewTypeHighlighter);
      break;
    case kText:
      target->SetTool(wb::kToolSelect);
      target->StartDrawing();
      target->SetItemType(kTypeText);
      break;
    case kEraser:
      target->SetTool(wb::kToolEraser);
      break;
    default:
      break;
  }
}

void WhiteboardViewToolbar::OnActionClicked(int id) {
  switch (id) {
    case kClose:
      if (WbControlCenter* hub =
              WbDataCenter::GetInstance(true)->control_center()) {
        // Goes through the control center so that other listeners to the signal learn of it too;
        // the bar's own connection then closes it. Without a center the bar closes itself
        // directly.
        emit hub->sig_ShowViewToolbar(false);
      } else {
        close();
      }
      break;
    case kInsertPicture:
      InsertPicture();
      break;
    case kScreenshot:
      Screenshot();
      break;
    case kClearPage:
      if (wb::IWBToolBar::Target* target = WbToolBarTarget())
        target->ClearCurrentPage();
      break;
    case kLineStyle:
    case kFillStyle:
    case kTextStyle:
      OpenStyleMenu(id);
      break;
    default:
      break;
  }
}

void WhiteboardViewToolbar::InsertPicture() {
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  // A picture goes into the current page, so nothing is offered until that page is loaded.
  if (!target || !target->IsCurrentPageLoaded())
    return;
  QString filter = WbTr(kPngFilter);
  const QString path = CustomFileDialog::GetOpenFileName(
      this, QString(), QString(), WbTr(kImageFilter), &filter);
  // An empty path means no file was chosen, which ends quietly without the failure message.
  if (path.isEmpty())
    return;
  const std::string file =
      QDir::toNativeSeparators(path).toUtf8().toStdString();
  // The dialog ran an event loop: fetch the target again.
  target = WbToolBarTarget();
  if (!target || !target->InsertImageFile(file))
    ShowWhiteboardToast(WbTr(kInsertFailed), this);
}

void WhiteboardViewToolbar::Screenshot() {
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  if (!target || !target->IsCurrentPageLoaded())
    return;
  if (MinimizeForScreenshot())
    AsideForScreenshot(true);
  // One single-shot timer serves the whole run: another click during the wait restarts the 300 ms
  // instead of queuing a second grab.
  if (!screenshot_timer_) {
    screenshot_timer_ = new QTimer(this);
    screenshot_timer_->setSingleShot(true);
    connect(screenshot_timer_, &QTimer::timeout, this,
            [this] { StartScreenShot(); });
  }
  screenshot_timer_->start(kScreenShotDelayMs);
}

void WhiteboardViewToolbar::StartScreenShot() {
  // Has no parent; the bar follows it through a QPointer, which turns null by itself if the window
  // is destroyed.
  auto* window = new ScreenShotWindow();
  screenshot_window_ = window;
  connect(window, &ScreenShotWindow::sig_Close, this,
          [this] { OnScreenShotClosed(); });
  connect(window, &ScreenShotWindow::sig_ScreenShot, this,
          [this](const QPixmap& pixmap) { OnScreenShot(pixmap); });
  // Started only after both signals are connected, so neither can be missed.
  window->Start();
}

void WhiteboardViewToolbar::OnScreenShotClosed() {
  if (screenshot_timer_) {
    screenshot_timer_->stop();
    // Start() runs inside this timer's timeout, so if the window closes there, a plain delete
    // would destroy the timer in the middle of its own signal.
    screenshot_timer_->deleteLater();
    screenshot_timer_ = nullptr;
  }
  screenshot_window_ = nullptr;
  if (MinimizeForScreenshot())
    AsideForScreenshot(false);
}

void WhiteboardViewToolbar::OnScreenShot(const QPixmap& pixmap) {
  // The page reads 32-bit pixels (B, G, R, A): the screen's own depth may
  // be less.
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  // A null image, a missing target and a refused insert all end in the same message. The pixel
  // pointer belongs to the local image and is valid only during this call; the line length goes
  // along with it because the rows are addressed by it.
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  if (image.isNull() || !target ||
      !target->InsertImagePixels(image.constBits(), image.width(),
                                 image.height(), image.bytesPerLine())) {
    ShowWhiteboardToast(WbTr(kScreenshotFailed), this);
  }
}

// Each panel is built from the draw settings of the current item type. The early returns come
// before a menu is made or shown, so PopupAt is not reached with a null menu.
void WhiteboardViewToolbar::OpenStyleMenu(int id) {
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  if (!target)
    return;
  const int32_t type = target->GetItemType();
  CustomMenu* menu = nullptr;
  switch (id) {
    case kLineStyle:
      menu = new WBLineSytleMenu(false, target->GetItemDrawConfig(type), this);
      break;
    case kFillStyle:
      menu = new WBFillSytleMenu(false, target->GetItemDrawConfig(type), this);
      break;
    case kTextStyle:
      // The text panel is only for type 8; the type is checked again here, whatever the button's
      // state.
      if (type != kTypeText)
        return;
      menu = new WBTextSytleMenu(false, target->GetItemDrawConfig(kTypeText),
                                 this);
      break;
    default:
      return;
  }
  menu->PopupAt(action_group_->button(id), kViewMenuAnchor, kViewMenuPlace,
                QPoint(kViewMenuOffset, 0));
}

// The group is exclusive, so checking one button unchecks the one before it.
void WhiteboardViewToolbar::CheckTool(int id) {
  if (QAbstractButton* button = tool_group_->button(id))
    button->setChecked(true);
}

// Select mode moves no check mark here, since the mode alone cannot tell selector, pen, shape and
// text apart; OnDrawEnded and OnItemTypeChanged settle that.
void WhiteboardViewToolbar::OnOperateModeChanged(int32_t /*old_mode*/,
                                                 int32_t new_mode) {
  if (new_mode == wb::kToolHand)
    CheckTool(kHandTool);
  else if (new_mode == wb::kToolEraser)
    CheckTool(kEraser);
  // The styles belong to drawing, which only the select mode does.
  UpdateStyleButtons();
}

void WhiteboardViewToolbar::OnDrawBegun() {
  UpdateStyleButtons();
}

void WhiteboardViewToolbar::OnDrawEnded() {
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  // With drawing over, select mode can only mean the selector. A missing target gives -1, which
  // matches no case and leaves the check mark alone.
  switch (target ? target->GetTool() : -1) {
    case wb::kToolHand:
      CheckTool(kHandTool);
      break;
    case wb::kToolSelect:
      CheckTool(kSelector);
      break;
    case wb::kToolEraser:
      CheckTool(kEraser);
      break;
    default:
      break;
  }
  UpdateStyleButtons();
}

void WhiteboardViewToolbar::OnItemTypeChanged(int32_t /*old_type*/,
                                              int32_t new_type) {
  // Types above 8 have no button, so the check mark stays, but the style buttons are still brought
  // up to date.
  if (new_type <= kLastType) {
    if (new_type == kViewTypeHighlighter)
      CheckTool(kFluorescentPen);
    else if (new_type == kTypeText)
      CheckTool(kText);
    else
      CheckTool(kGraphical);
  }
  UpdateStyleButtons();
}

void WhiteboardViewToolbar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Keeps the distance from the bar's position to the cursor. With the bar at (100, 50) and a
    // press at (130, 60) it is (30, 10); moving the cursor to (200, 90) then puts the bar at (170,
    // 80), with the same spot under the cursor. A parent's own screen offset cancels out as long
    // as the parent stays still.
    const QPoint offset = event->globalPos() - pos();
    drag_x_ = offset.x();
    drag_y_ = offset.y();
    return;
  }
  QWidget::mousePressEvent(event);
}

void WhiteboardViewToolbar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Zero in both fields is the mark for no drag, which mouseMoveEvent tests.
    drag_x_ = 0;
    drag_y_ = 0;
  }
}

void WhiteboardViewToolbar::mouseMoveEvent(QMouseEvent* event) {
  if (drag_x_ != 0 || drag_y_ != 0) {
    move(event->globalPos() - QPoint(drag_x_, drag_y_));
    event->accept();
  }
  QWidget::mouseMoveEvent(event);
}
