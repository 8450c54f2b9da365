#include "meeting/conference/ui/brivantel_wrapper/participants/conf_waiting_list.h"

#include <QHeaderView>
#include <QTableWidgetItem>

#include "meeting/conference/ui/brivantel_wrapper/participants/waiting_list_operation_widget.h"
#include "widgets/peer_text.h"

namespace conf {

ConfWaitingList::ConfWaitingList(QWidget* parent) : QTableWidget(parent) {
  setColumnCount(2);
  QHeaderView* columns = horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Fixed);
  columns->setSectionResizeMode(0, QHeaderView::Stretch);
  columns->setHighlightSections(false);
  setColumnWidth(1, kButtonColumnWidth);
  columns->hide();
  QHeaderView* rows = verticalHeader();
  // Row numbers say nothing here.
  rows->setVisible(false);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultAlignment(Qt::AlignCenter);
  rows->setHighlightSections(false);
  setShowGrid(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAutoScroll(true);
}

ConfWaitingList::~ConfWaitingList() = default;

int ConfWaitingList::FindRow(const std::string& account) const {
  const QString key = QString::fromStdString(account);
  for (int row = 0; row < rowCount(); ++row) {
    const QTableWidgetItem* name = item(row, 0);
    if (name && name->data(Qt::UserRole).toString() == key)
      return row;
  }
  return -1;
}

std::vector<std::string> ConfWaitingList::Accounts() const {
  std::vector<std::string> accounts;
  for (int row = 0; row < rowCount(); ++row) {
    if (const QTableWidgetItem* name = item(row, 0))
      accounts.push_back(name->data(Qt::UserRole).toString().toStdString());
  }
  return accounts;
}

void ConfWaitingList::AddWaitingAttendee(const std::string& account,
                                         const std::string& name) {
  if (FindRow(account) >= 0)
    return;
  const int row = rowCount();
  setRowCount(row + 1);
  // Items show their text as it stands, and so does the tool tip.
  const QString text = QString::fromStdString(name);
  auto* name_item = new QTableWidgetItem(text);
  name_item->setToolTip(PlainToolTip(text));
  name_item->setData(Qt::UserRole, QString::fromStdString(account));
  setItem(row, 0, name_item);
  setItem(row, 1, new QTableWidgetItem());
  auto* buttons = new WaitingListOperationWidget(account, this);
  setCellWidget(row, 1, buttons);
  // The buttons show their texts whole, in any language and font.
  const QSize wanted = buttons->sizeHint();
  if (wanted.width() > columnWidth(1))
    setColumnWidth(1, wanted.width());
  if (wanted.height() > rowHeight(row))
    setRowHeight(row, wanted.height());
}

void ConfWaitingList::RemoveWaitingAttendee(const std::string& account) {
  const int row = FindRow(account);
  if (row >= 0)
    removeRow(row);
}

void ConfWaitingList::Reload(const std::vector<QConfWaitEntryAttendee>& list) {
  clearContents();
  setRowCount(0);
  for (const QConfWaitEntryAttendee& entry : list)
    AddWaitingAttendee(entry.Get().account(), entry.Get().name());
}

void ConfWaitingList::RejectAll() {
  AnswerAll(false);
}

void ConfWaitingList::AllowAll() {
  AnswerAll(true);
}

void ConfWaitingList::AnswerAll(bool admit) {
  for (const std::string& account : Accounts())
    AnswerWaitingAttendee(account, admit);
}

}  // namespace conf
