/*
 * Runs the document's tool bar: page buttons and page list, slide-show buttons, and the Mark, View
 * and More buttons. Clicks go through OnButtonClicked to the views' tool-bar target or open a
 * menu, while the OnToolBar callbacks bring the document, page and show state back into the
 * widgets. Mark works through the control center's sig_ShowViewToolbar, which this bar both emits
 * and listens to, so its check mark follows the signal whoever sends it. The page list is kept in
 * step with the document's page count, its texts depending only on position and total.
 */
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_document_toolbar.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_more_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_view_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "widgets/custom_combo_box.h"

namespace {

constexpr int kAnchorBottomCentre = 8;
constexpr int kPopupCentredBelow = 8;

QString PageText(int number, int count) {
  return QStringLiteral("%1/%2").arg(number).arg(count);
}

}  // namespace

// The widgets are built before the bar registers as an observer, so a callback finds buttons_ and
// the page list in place.
WhiteboardDocumentToolbar::WhiteboardDocumentToolbar(QWidget* parent)
    : QWidget(parent) {
  InitUI();
  if (WhiteboardWrapper* wrapper = WbDataCenter::GetInstance(true)->wrapper())
    wrapper->AddObserver(this);
}

// Unregisters so that the wrapper keeps no pointer to a destroyed bar. The center or the wrapper
// may already be gone, and then there is nothing to leave.
WhiteboardDocumentToolbar::~WhiteboardDocumentToolbar() {
  if (WbDataCenter* center = WbDataCenter::GetInstance(false)) {
    if (WhiteboardWrapper* wrapper = center->wrapper())
      wrapper->RemoveObserver(this);
  }
}

void WhiteboardDocumentToolbar::InitUI() {
  auto* row = new QHBoxLayout(this);
  row->setSpacing(5);
  row->setContentsMargins(5, 5, 5, 5);
  buttons_ = new QButtonGroup(this);
  // Mark is the checkable one here, and an exclusive group would not let a click uncheck it.
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          [this](int id) { OnButtonClicked(id); });

  auto* previous = new QPushButton(this);
  previous->setObjectName("previous_page_button");
  previous->setToolTip(WbTr(QT_TRANSLATE_NOOP("QObject", "Previous page")));
  buttons_->addButton(previous, kPreviousPage);
  row->addWidget(previous, 0, Qt::AlignCenter);

  auto* pages = new CustomComboBox(this);
  pages->setObjectName("page_combo");
  pages->setItemDelegate(new QStyledItemDelegate(pages));
  // QComboBox::activated fires on the user's choice only. The setCurrentIndex calls that follow
  // the views' page therefore do not come back as ShowPage requests.
  connect(pages, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { OnPageActivated(index); });
  row->addWidget(pages, 0, Qt::AlignCenter);

  auto* next = new QPushButton(this);
  next->setObjectName("next_page_button");
  next->setToolTip(WbTr(QT_TRANSLATE_NOOP("QObject", "Next page")));
  buttons_->addButton(next, kNextPage);
  row->addWidget(next, 0, Qt::AlignCenter);

  const struct {
    int id;
    const char* name;
    const char* tip;
  } kShowButtons[] = {
      {kPlayShow, "play_show_button",
       QT_TRANSLATE_NOOP("QObject", "Play the slide show")},
      {kNextStep, "next_step_button",
       QT_TRANSLATE_NOOP("QObject", "Next step of the slide show")},
      {kStopShow, "stop_show_button",
       QT_TRANSLATE_NOOP("QObject", "Stop the slide show")},
  };
  for (const auto& entry : kShowButtons) {
    auto* button = new QPushButton(this);
    button->setObjectName(entry.name);
    button->setToolTip(WbTr(entry.tip));
    // Stays hidden until UpdateShowButtons finds that the document is a presentation.
    button->hide();
    buttons_->addButton(button, entry.id);
    row->addWidget(button, 0, Qt::AlignCenter);
  }
  row->addStretch(1);

  auto* mark =
      new QPushButton(WbTr(QT_TRANSLATE_NOOP("QObject", "Mark")), this);
  mark->setObjectName("doc_mark_button");
  mark->setCheckable(true);
  buttons_->addButton(mark, kMark);
  row->addWidget(mark, 0, Qt::AlignCenter);

  auto* view =
      new QPushButton(WbTr(QT_TRANSLATE_NOOP("QObject", "View")), this);
  view->setObjectName("doc_view_button");
  buttons_->addButton(view, kView);
  row->addWidget(view, 0, Qt::AlignCenter);

  auto* more =
      new QPushButton(WbTr(QT_TRANSLATE_NOOP("QObject", "More")), this);
  more->setObjectName("doc_more_button");
  buttons_->addButton(more, kMore);
  row->addWidget(more, 0, Qt::AlignCenter);

  if (WbControlCenter* center =
          WbDataCenter::GetInstance(true)->control_center()) {
    connect(center, &WbControlCenter::sig_DataOpChanged, this,
            [this](bool enable) { OnDataOpChanged(enable); });
    // Hears this bar's own emissions too. That makes no loop: the slot calls setChecked, which
    // does not raise idClicked.
    connect(center, &WbControlCenter::sig_ShowViewToolbar, this,
            [this](bool show) { OnShowViewToolbar(show); });
  }
}

void WhiteboardDocumentToolbar::OnButtonClicked(int id) {
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  switch (id) {
    case kPreviousPage:
      if (target)
        target->ExecutePageCommand(wb::kPageCommandPrevious);
      break;
    case kNextPage:
      if (target)
        target->ExecutePageCommand(wb::kPageCommandNext);
      break;
    // The show commands ask the target whether a show is playing instead of relying on the enabled
    // buttons, because OnToolBarFlag may switch those before the views' state changes.
    case kPlayShow:
      if (target && !target->IsSlidePlaying())
        target->ExecutePageCommand(wb::kPageCommandStartShow);
      break;
    case kNextStep:
      // While the show plays, "next" is its next step.
      if (target && target->IsSlidePlaying())
        target->ExecutePageCommand(wb::kPageCommandNext);
      break;
    case kStopShow:
      if (target && target->IsSlidePlaying())
        target->ExecutePageCommand(wb::kPageCommandStopShow);
      break;
    case kMark:
      if (auto* mark = findChild<QPushButton*>("doc_mark_button")) {
        // The click has already toggled the button, so isChecked() is the state wanted: true asks
        // for the view tool bar, false closes it. When CheckDataOperation refuses, the mark is
        // taken back and no signal goes out.
        WbControlCenter* center =
            WbDataCenter::GetInstance(true)->control_center();
        if (center && center->CheckDataOperation())
          emit center->sig_ShowViewToolbar(mark->isChecked());
        else
          mark->setChecked(false);
      }
      break;
    case kView:
      if (auto* view = findChild<QPushButton*>("doc_view_button")) {
        // A new menu for each click, so it shows the zoom and thumbnail state of that moment.
        auto* menu = new WBViewMenu(this);
        menu->PopupAt(view, kAnchorBottomCentre, kPopupCentredBelow,
                      QPoint(0, 0));
      }
      break;
    case kMore:
      if (auto* more = findChild<QPushButton*>("doc_more_button")) {
        auto* menu = new WBMoreMenu(document_, this);
        menu->PopupAt(more, kAnchorBottomCentre, kPopupCentredBelow,
                      QPoint(0, 0));
      }
      break;
    default:
      break;
  }
}

// The index counts from 0: picking "3/12" asks for page 2.
void WhiteboardDocumentToolbar::OnPageActivated(int index) {
  if (wb::IWBToolBar::Target* target = WbToolBarTarget())
    target->ShowPage(index);
}

// Only a loss of the right to operate matters here. The hand tool replaces the current one,
// drawing is stopped, and the false signal closes the view tool bar and, through
// OnShowViewToolbar, unchecks Mark. Regaining the right restores none of this.
void WhiteboardDocumentToolbar::OnDataOpChanged(bool enable) {
  if (enable)
    return;
  if (wb::IWBToolBar::Target* target = WbToolBarTarget()) {
    target->SetTool(wb::kToolHand);
    target->StopDrawing();
  }
  if (WbControlCenter* center =
          WbDataCenter::GetInstance(true)->control_center()) {
    emit center->sig_ShowViewToolbar(false);
  }
}

void WhiteboardDocumentToolbar::OnShowViewToolbar(bool show) {
  if (auto* mark = findChild<QPushButton*>("doc_mark_button"))
    mark->setChecked(show);
}

void WhiteboardDocumentToolbar::OnToolBarDocumentChanged(
    const wb::WBID& /*old_id*/,
    const wb::WBID& new_id) {
  // Stored first, since UpdateShowButtons looks the tab up by document_.
  document_ = new_id;
  UpdatePageCombo();
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  UpdateShowButtons(target && target->IsSlidePlaying());
}

void WhiteboardDocumentToolbar::OnToolBarFlag(bool playing) {
  // Told as the show starts or ends, before the views' own state says so.
  UpdateShowButtons(playing);
}

// static
bool WhiteboardDocumentToolbar::IsPresentation(const std::string& file_type) {
  // The type is compared whole and with its dot, ignoring case: ".PPTX" matches, "pptx" does not.
  static const char* const kPresentations[] = {".ppt", ".pptx", ".pps", ".ppsx",
                                               ".pot", ".potx", ".odp", ".dps"};
  const QString type = QString::fromStdString(file_type);
  for (const char* presentation : kPresentations) {
    if (type.compare(QLatin1String(presentation), Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

// Shows the three buttons together or not at all. For a ".pptx" at rest only Play is enabled;
// while it plays, Next step and Stop are and Play is not. For a ".pdf" all three are hidden.
void WhiteboardDocumentToolbar::UpdateShowButtons(bool show_playing) {
  wb::IWBTabBar::Target* tabs = WbTabBarTarget();
  const wb::WbTabInfo info =
      tabs ? tabs->GetTabInfo(document_) : wb::WbTabInfo();
  // The tab found must really be document_'s, as without a tab target the info is a default one; a
  // document numbered -1 is turned down even if the ids match.
  const bool shown = info.id == document_ && document_.number != -1 &&
                     IsPresentation(info.fileType);
  const bool playing = shown && show_playing;
  const struct {
    int id;
    bool enabled;
  } kStates[] = {
      {kPlayShow, shown && !playing},
      {kNextStep, playing},
      {kStopShow, playing},
  };
  for (const auto& state : kStates) {
    if (QAbstractButton* button = buttons_->button(state.id)) {
      button->setVisible(shown);
      button->setEnabled(state.enabled);
    }
  }
}

void WhiteboardDocumentToolbar::OnToolBarPageChanged(int32_t /*old_index*/,
                                                     int32_t new_index) {
  auto* pages = findChild<CustomComboBox*>("page_combo");
  if (!pages)
    return;
  // A document still loading may have grown since it was shown.
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  // The list is resized before the index is set, or a page just added would lie beyond its end.
  if (target && target->GetDocPageCount() != pages->count())
    UpdatePageCombo();
  // An index past the end clears the selection: with 10 items, index 12 becomes -1.
  pages->setCurrentIndex(new_index < pages->count() ? new_index : -1);
}

// Adds or removes only the difference: from 5 items to 8 pages means AddPageItems(3). At equal
// counts the texts are already right and stay untouched. Without a target the count is 0 and the
// list is emptied.
void WhiteboardDocumentToolbar::UpdatePageCombo() {
  auto* pages = findChild<CustomComboBox*>("page_combo");
  if (!pages)
    return;
  wb::IWBToolBar::Target* target = WbToolBarTarget();
  const int count = target ? target->GetDocPageCount() : 0;
  const int items = pages->count();
  if (count < items)
    RemovePageItems(items - count);
  else if (count > items)
    AddPageItems(count - items);
  const int current = target ? target->GetCurrentPageIndex() : -1;
  pages->setCurrentIndex(current < pages->count() ? current : -1);
}

// Takes the number of pages to add, not the new total, and relies on the caller having found the
// combo. Going from 3 items by 2, "1/3" to "3/3" become "1/5" to "3/5", then "4/5" and "5/5" are
// appended.
void WhiteboardDocumentToolbar::AddPageItems(int count) {
  auto* pages = findChild<CustomComboBox*>("page_combo");
  const int items = pages->count();
  const int total = items + count;
  for (int i = 0; i < items; ++i)
    pages->setItemText(i, PageText(i + 1, total));
  for (int i = items; i < total; ++i)
    pages->addItem(PageText(i + 1, total));
}

void WhiteboardDocumentToolbar::RemovePageItems(int count) {
  auto* pages = findChild<CustomComboBox*>("page_combo");
  // With the first item current, removing from the end leaves the selection alone until the last
  // item goes. UpdatePageCombo sets the real page afterwards.
  pages->setCurrentIndex(0);
  while (count > 0 && pages->count() > 0) {
    pages->removeItem(pages->count() - 1);
    --count;
  }
  // The total has shrunk, so the remaining texts are rewritten: after removing 2 of 5, "1/5"
  // becomes "1/3".
  for (int i = 0; i < pages->count(); ++i)
    pages->setItemText(i, PageText(i + 1, pages->count()));
}
