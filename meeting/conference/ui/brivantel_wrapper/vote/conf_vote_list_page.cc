/*
 * Keeps a table in which each row is identified by the vote id in its topic cell, because sorting
 * moves rows and a row number does not last. Reload refills the table from the session, while the
 * other methods add, change or remove single rows; whoever adds rows sorts afterwards. The model's
 * own signals switch between the table and the empty text, so the row methods need not care about
 * it. A click leaves the page as a vote id.
 */
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_list_page.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_common.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_list_item_ex.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"

namespace conf {
namespace {

// Only the topic and state columns, 1 and 2, are given items; cells in columns 0 and 3 have none.
constexpr int kColumns = 4;
constexpr int kListRowHeight = 55;

}  // namespace

ConfVoteListPage::ConfVoteListPage(VoteSession* session, QWidget* parent)
    : QWidget(parent), session_(session) {
  InitUI();
}

// The session may be null here. InitUI does not use it, but Reload and the methods that write rows
// do.
ConfVoteListPage::ConfVoteListPage(QWidget* parent)
    : ConfVoteListPage(DataCenterVoteSession(), parent) {}

ConfVoteListPage::~ConfVoteListPage() = default;

void ConfVoteListPage::InitUI() {
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("vote_list"));
  table_->setColumnCount(kColumns);
  QHeaderView* header = table_->horizontalHeader();
  // The call for all sections has to come first, since it would overwrite the topic column's
  // stretch mode.
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(kVoteListTopicColumn, QHeaderView::Stretch);
  header->setVisible(false);
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setDefaultSectionSize(kListRowHeight);
  table_->setShowGrid(false);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(table_);
  // An empty list says so in place of a blank table.
  empty_label_ = new QLabel(QObject::tr("No votes yet"), this);
  empty_label_->setObjectName(QStringLiteral("no_vote_label"));
  empty_label_->setAlignment(Qt::AlignCenter);
  layout->addWidget(empty_label_);
  connect(table_, &QTableWidget::cellClicked, this,
          &ConfVoteListPage::slot_CellClicked);
  QAbstractItemModel* model = table_->model();
  connect(model, &QAbstractItemModel::rowsInserted, this,
          &ConfVoteListPage::ShowEmptyText);
  connect(model, &QAbstractItemModel::rowsRemoved, this,
          &ConfVoteListPage::ShowEmptyText);
  connect(model, &QAbstractItemModel::modelReset, this,
          &ConfVoteListPage::ShowEmptyText);
  // No model signal has fired yet, so the first state is set by hand.
  ShowEmptyText();
}

void ConfVoteListPage::ShowEmptyText() {
  const bool empty = table_->rowCount() == 0;
  empty_label_->setVisible(empty);
  table_->setVisible(!empty);
}

// A refusal wins over any state, so a refused vote keeps that text when its state changes.
QString ConfVoteListPage::RowStateText(uint64_t vote_id, uint32_t state) const {
  if (session_->IsRefused(vote_id))
    return QObject::tr("Refused");
  return VoteStateText(static_cast<int32_t>(state));
}

void ConfVoteListPage::Reload() {
  // Going from the last row up, a removal does not shift the rows still to be visited.
  for (int row = table_->rowCount() - 1; row >= 0; --row)
    table_->removeRow(row);
  table_->setRowCount(0);
  // A copy: the list may change while rows are made.
  const std::vector<QConfVote> votes = session_->votes();
  for (const QConfVote& vote : votes)
    AddVoteRow(vote);
  SortRows();
}

void ConfVoteListPage::AddVoteRow(const QConfVote& vote) {
  if (!session_->IsListed(vote))
    return;
  // The old row count is the new row's index: with 3 rows the vote goes to row 3. The page does
  // not turn on the table's automatic sorting, so setting the topic item does not move the row and
  // the state item lands beside it.
  const int row = table_->rowCount();
  table_->setRowCount(row + 1);
  auto* topic = new ConfVoteListItemEx(VoteText(vote->topic()));
  topic->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  topic->setData(Qt::UserRole,
                 QVariant::fromValue<qulonglong>(vote->vote_id()));
  topic->setData(Qt::UserRole + 1,
                 QVariant::fromValue<qulonglong>(vote->sort_key()));
  table_->setItem(row, kVoteListTopicColumn, topic);
  auto* state =
      new QTableWidgetItem(RowStateText(vote->vote_id(), vote->state()));
  state->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  table_->setItem(row, kVoteListStateColumn, state);
}

// Changes the texts only. The sort key and the row's place stay as they are, and a vote without a
// row is not added.
void ConfVoteListPage::UpdateVoteRow(const QConfVote& vote) {
  if (!session_->IsListed(vote))
    return;
  QTableWidgetItem* topic = FindVoteItem(vote->vote_id());
  if (!topic)
    return;
  topic->setText(VoteText(vote->topic()));
  if (QTableWidgetItem* state =
          table_->item(topic->row(), kVoteListStateColumn))
    state->setText(RowStateText(vote->vote_id(), vote->state()));
}

void ConfVoteListPage::SetVoteRowState(uint64_t vote_id, uint32_t state) {
  if (QTableWidgetItem* topic = FindVoteItem(vote_id)) {
    if (QTableWidgetItem* cell =
            table_->item(topic->row(), kVoteListStateColumn))
      cell->setText(RowStateText(vote_id, state));
    return;
  }
  // A vote filtered out earlier may be listed in its new state. The new row takes its text from
  // the stored record, not from `state`, and AddVoteRow still applies the filter.
  const std::optional<QConfVote> stored = session_->FindVote(vote_id);
  if (!stored)
    return;
  AddVoteRow(*stored);
  SortRows();
}

// An unknown id is ignored, so removing a vote twice does no harm.
void ConfVoteListPage::RemoveVoteRow(uint64_t vote_id) {
  if (QTableWidgetItem* topic = FindVoteItem(vote_id))
    table_->removeRow(topic->row());
}

// Searches from the top and returns the first match. The table owns the item, so the pointer is
// good only until its row is removed.
QTableWidgetItem* ConfVoteListPage::FindVoteItem(uint64_t vote_id) const {
  for (int row = 0; row < table_->rowCount(); ++row) {
    QTableWidgetItem* topic = table_->item(row, kVoteListTopicColumn);
    if (topic && topic->data(Qt::UserRole).toULongLong() == vote_id)
      return topic;
  }
  return nullptr;
}

// Descending order belongs with ConfVoteListItemEx's reversed comparison; ascending would put the
// largest key first.
void ConfVoteListPage::SortRows() {
  table_->sortItems(kVoteListTopicColumn, Qt::DescendingOrder);
}

void ConfVoteListPage::slot_CellClicked(int row, int /*column*/) {
  QTableWidgetItem* topic = table_->item(row, kVoteListTopicColumn);
  if (!topic)
    return;
  emit sig_SelectVote(topic->data(Qt::UserRole).toULongLong());
}

}  // namespace conf
