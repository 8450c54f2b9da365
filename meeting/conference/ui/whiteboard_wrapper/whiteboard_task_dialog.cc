/*
 * Keeps a table with one row widget per running import or save, found by document id. Observer
 * calls add, update and remove rows, and each change in their number goes out through
 * EmitTaskCount, on which the tab strip asks SaveTaskCount what to show. Cancelling runs the other
 * way, through CancelInViews to the views' tab-bar target. RemoveTask serves both directions, and
 * its `notify` flag says whether the views must be told. The dialog is normally hidden, not
 * closed, since closing deletes it.
 */
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_task_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "meeting/conference/ui/whiteboard_wrapper/conf_whiteboard_task_list_item.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "widgets/custom_input_dialog.h"
#include "widgets/message_box_widget.h"

namespace {

constexpr int kNeedPassword = -17;
constexpr int kMinimumWidth = 400;
constexpr int kPasswordDialogWidth = 340;
constexpr int kRowHeight = 60;
const char kAnalysisFailed[] =
    QT_TRANSLATE_NOOP("QObject",
                      "Analysis document failure! %1(Error code %2)");
const char kTaskOpenFailed[] =
    QT_TRANSLATE_NOOP("QObject",
                      "Open document failed failure! %1(Error code %2)");

}  // namespace

WhiteboardTaskDialog::WhiteboardTaskDialog(QWidget* parent)
    : CustomDialog(parent) {
  InitUI();
  // Registered last: the callbacks work on table_, which must exist by then.
  if (WhiteboardWrapper* wrapper = WbWrapper())
    wrapper->AddObserver(this);
}

WhiteboardTaskDialog::~WhiteboardTaskDialog() {
  if (WhiteboardWrapper* wrapper = WbWrapper())
    wrapper->RemoveObserver(this);
}

void WhiteboardTaskDialog::SetupContent(QWidget* workspace) {
  setObjectName("CustomDialog");
  SetTitle(WbTr(QT_TRANSLATE_NOOP("QObject", "Whiteboard task list")));
  // close() therefore destroys the dialog and its rows, while hide() keeps both. Hiding on Escape
  // and at the end of HideAnimated depends on this difference.
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumWidth(kMinimumWidth);
  setModal(true);
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  const QString sheet = center->LoadStyleSheet("general.qss") +
                        center->LoadStyleSheet("whiteboard_task.qss");
  if (!sheet.isEmpty())
    setStyleSheet(sheet);

  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(10);
  column->setContentsMargins(0, 0, 0, 0);
  table_ = new QTableWidget();
  table_->setObjectName("doc_task_list");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setColumnCount(1);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  table_->setShowGrid(false);
  column->addWidget(table_);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  buttons->setContentsMargins(25, 0, 25, 20);
  buttons->addStretch();
  auto* cancel_all =
      new QPushButton(WbTr(QT_TRANSLATE_NOOP("QObject", "Cancel all")));
  cancel_all->setObjectName("cancel_all_btn");
  buttons->addWidget(cancel_all);
  column->addLayout(buttons);
  connect(cancel_all, &QPushButton::clicked, this, [this] { CancelAll(); });
}

// Escape is refused as a close and turned into a signal instead. The tab strip answers it with
// HideAnimated, as it knows the corner to shrink into.
bool WhiteboardTaskDialog::AllowEscapeClose() {
  if (WbControlCenter* control =
          WbDataCenter::GetInstance(true)->control_center()) {
    emit control->sig_HideTaskDialog();
  }
  return false;
}

void WhiteboardTaskDialog::CloseWidget() {
  close();
}

int WhiteboardTaskDialog::TaskCount() const {
  return table_->rowCount();
}

int WhiteboardTaskDialog::SaveTaskCount() const {
  int count = 0;
  for (int row = 0; row < table_->rowCount(); ++row) {
    // A row whose cell holds no task widget gives null and is not counted.
    auto* item =
        qobject_cast<ConfWhiteboardTaskListItem*>(table_->cellWidget(row, 0));
    count += item && item->saving() ? 1 : 0;
  }
  return count;
}

// Both callers of AddTask look here first, so an id has one row at most and the first match is the
// only one.
ConfWhiteboardTaskListItem* WhiteboardTaskDialog::FindTask(
    const wb::WBID& id) const {
  for (int row = 0; row < table_->rowCount(); ++row) {
    auto* item =
        qobject_cast<ConfWhiteboardTaskListItem*>(table_->cellWidget(row, 0));
    if (item && item->document() == id)
      return item;
  }
  return nullptr;
}

// New tasks go on top, at row 0. The count is not announced here; the caller does that with
// EmitTaskCount.
void WhiteboardTaskDialog::AddTask(const wb::WbTabInfo& info, bool saving) {
  table_->insertRow(0);
  table_->setItem(0, 0, new QTableWidgetItem());
  auto* item = new ConfWhiteboardTaskListItem(info.id, saving);
  // The row's own remove request comes from the user, so the views are told to cancel.
  connect(item, &ConfWhiteboardTaskListItem::sig_Remove, this,
          [this](const wb::WBID& id) { RemoveTask(id, true); });
  item->SetName(QString::fromStdString(info.name));
  table_->setCellWidget(0, 0, item);
}

void WhiteboardTaskDialog::CancelInViews(const wb::WBID& id, bool saving) {
  wb::IWBTabBar::Target* target = WbTabBarTarget();
  if (!target)
    return;
  // The two kinds are ended differently: a save through its document's entry, an import by closing
  // its task tab.
  if (saving) {
    wb::WbTabEntry entry;
    entry.kind = wb::kTabDocument;
    entry.info.id = id;
    target->CancelDocumentSave(entry);
    return;
  }
  wb::WbTabClose close;
  close.kind = wb::kTabTask;
  close.closed.id = id;
  target->CloseTab(close);
}

void WhiteboardTaskDialog::RemoveTask(const wb::WBID& id, bool notify) {
  for (int row = 0; row < table_->rowCount(); ++row) {
    auto* item =
        qobject_cast<ConfWhiteboardTaskListItem*>(table_->cellWidget(row, 0));
    if (!item || !(item->document() == id))
      continue;
    // Read now, because removing the cell widget below disposes of the item.
    const bool saving = item->saving();
    table_->removeCellWidget(row, 0);
    table_->removeRow(row);
    // The row is gone before the views are told. If they answer with OnDocumentRemoved, which
    // lands in this method again, no row matches and the exchange ends.
    if (notify)
      CancelInViews(id, saving);
    EmitTaskCount();
    return;
  }
}

void WhiteboardTaskDialog::CancelAll() {
  // The ids are collected before anything is cancelled, since the views may call back and change
  // the rows while the loop runs.
  std::vector<wb::WBID> analyses;
  std::vector<wb::WBID> saves;
  for (int row = 0; row < table_->rowCount(); ++row) {
    auto* item =
        qobject_cast<ConfWhiteboardTaskListItem*>(table_->cellWidget(row, 0));
    if (!item)
      continue;
    (item->saving() ? saves : analyses).push_back(item->document());
  }
  for (const wb::WBID& id : saves)
    CancelInViews(id, true);
  table_->clearContents();
  table_->setRowCount(0);
  // The removals these closes announce find no row any more.
  for (const wb::WBID& id : analyses)
    CancelInViews(id, false);
  // One signal after the table has been emptied; a count of 0 makes the tab strip hide both its
  // indicator and this dialog.
  EmitTaskCount();
}

void WhiteboardTaskDialog::EmitTaskCount() {
  if (WbControlCenter* control =
          WbDataCenter::GetInstance(true)->control_center()) {
    // Reports all rows, imports included; the receiver works out the saves itself.
    emit control->sig_ChangeDocTaskCount(table_->rowCount());
  }
}

void WhiteboardTaskDialog::ShowAnimated(const QRect& area) {
  // HideAnimated leaves the dialog shrunk, so its natural size is restored first; width() and
  // height() below rely on it.
  adjustSize();
  show();
  if (!show_animation_) {
    show_animation_ = new QPropertyAnimation(this, "geometry", this);
    show_animation_->setDuration(kAnimationMs);
  }
  // Grows from an empty rectangle near the top right corner to the centre. For an area 1000 by 600
  // at (0, 0) and a dialog 400 by 300, it starts at (599, 0), as right() is 999, and ends at (300,
  // 150).
  show_animation_->setStartValue(
      QRect(area.right() - width(), area.top(), 0, 0));
  show_animation_->setEndValue(
      QRect(area.left() + (area.width() - width()) / 2,
            area.top() + (area.height() - height()) / 2, width(), height()));
  show_animation_->start();
}

void WhiteboardTaskDialog::HideAnimated(const QPoint& corner) {
  // Created once and reused, so the finished handler is connected a single time.
  if (!hide_animation_) {
    hide_animation_ = new QPropertyAnimation(this, "geometry", this);
    hide_animation_->setDuration(kAnimationMs);
    connect(hide_animation_, &QPropertyAnimation::finished, this,
            [this] { hide(); });
  }
  // No start value is set, so each run begins at the dialog's current geometry.
  hide_animation_->setEndValue(QRect(corner.x() - width(), corner.y(), 0, 0));
  hide_animation_->start();
}

void WhiteboardTaskDialog::OnDocumentRemoved(const wb::WbTabInfo& info) {
  // A task still running for a removed document is cancelled in the views as well; without a row
  // nothing is sent.
  RemoveTask(info.id, true);
}

void WhiteboardTaskDialog::OnAnalyseTaskAdded(const wb::WbTabInfo& info) {
  if (!FindTask(info.id))
    AddTask(info, false);
  EmitTaskCount();
}

void WhiteboardTaskDialog::OnAnalyseTaskRemoved(const wb::WbTabInfo& info) {
  // The views ended the task themselves, so they are not told again.
  RemoveTask(info.id, false);
}

void WhiteboardTaskDialog::OnDocumentSaveProgress(const wb::WbTabInfo& info,
                                                  int32_t done,
                                                  int32_t total) {
  ConfWhiteboardTaskListItem* item = FindTask(info.id);
  // The first progress report creates the row of a save: 0 of 5 adds it and 5 of 5 takes it away.
  // A save whose first report is already 5 of 5 does both in this one call.
  if (!item) {
    AddTask(info, true);
    EmitTaskCount();
    item = FindTask(info.id);
  }
  item->SetProgress(done, total);
  // Finished, so there is nothing left to cancel and notify is false.
  if (done == total)
    RemoveTask(info.id, false);
}

void WhiteboardTaskDialog::OnAnalyseBegin(const wb::WBID& id, int result) {
  if (result == 0)
    return;
  // Only this result leads to another attempt; every other nonzero one ends the import with a
  // message.
  if (result == kNeedPassword)
    AskForPassword(id);
  else
    ReportFailure(id, result);
}

void WhiteboardTaskDialog::OnAnalyseEnd(const wb::WBID& id, int result) {
  if (result != 0)
    ReportFailure(id, result);
}

void WhiteboardTaskDialog::ReportFailure(const wb::WBID& id, int result) {
  MessageBoxWidget::Critical(this, WbTr(QT_TRANSLATE_NOOP("QObject", "Error")),
                             WhiteboardErrorMessage(kAnalysisFailed, result),
                             QString(), false);
  // The failed import is closed in the views too, provided its row is still there.
  RemoveTask(id, true);
}

// A password cannot be added to the import that asked for it: that one is cancelled and the same
// source is opened again with the password. Declining the dialog just cancels.
void WhiteboardTaskDialog::AskForPassword(const wb::WBID& id) {
  CustomInputDialog dialog(QString(), false, parentWidget());
  dialog.SetTitle(WbTr(QT_TRANSLATE_NOOP("QObject", "Need password")));
  dialog.SetInputLabel(WbTr(QT_TRANSLATE_NOOP(
      "QObject",
      "This document is password protected. Please enter a password.")));
  dialog.SetButtonTexts(WbTr(QT_TRANSLATE_NOOP("QObject", "OK")),
                        WbTr(QT_TRANSLATE_NOOP("QObject", "Cancel")));
  dialog.setMinimumWidth(kPasswordDialogWidth);
  dialog.SetPasswordMode(true);
  if (dialog.exec() != 1) {
    RemoveTask(id, true);
    return;
  }
  // Looked up after exec(), which runs an event loop in which the wrapper or its engine may have
  // gone.
  WhiteboardWrapper* wrapper = WbWrapper();
  const std::string path = wrapper && wrapper->engine()
                               ? wrapper->engine()->GetImportSourcePath(id)
                               : std::string();
  // Has to follow the path lookup, because it closes the import that the path is asked for.
  RemoveTask(id, true);
  wb::IWBTabBar::Target* target = WbTabBarTarget();
  if (!target)
    return;
  int error = 0;
  // The password goes to the views only; nothing here keeps or logs it.
  target->OpenDocument(path, dialog.GetText().toStdString(), &error);
  dialog.SetText(QString());
  // Covers only an error returned by the call itself; a later failure of the new import arrives
  // through OnAnalyseBegin or OnAnalyseEnd.
  if (error != 0)
    ShowWhiteboardToast(WhiteboardErrorMessage(kTaskOpenFailed, error), this);
}
