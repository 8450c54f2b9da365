/*
 * Shows one vote and takes the user's ballot or the creator's stop, publish and delete steps.
 * InitUI builds the widgets once; ShowVote then reads the record and its tally from the session
 * and refills them, and can be called again for the same or another vote. The ticks live only in
 * the button column's items: clicks change them there, and slot_Submit collects them from there.
 * The session decides what is allowed and does the sending, while this page asks for confirmation
 * and reports errors.
 */
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_page.h"

#include <algorithm>
#include <optional>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_common.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_scroll_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"
#include "widgets/custom_scroll_area.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

constexpr int kOptionRowHeight = 40;
constexpr int kTitleFont = 16;

// The object name is more than a style hook: ShowVote finds the labels by it and uses the result
// unchecked, so a name changed here must be changed there too.
QLabel* NewLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // Topics, descriptions and options come from other attendees.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// Only builds the widgets; they carry no vote until ShowVote is called.
ConfVotePage::ConfVotePage(VoteSession* session, QWidget* parent)
    : QWidget(parent), session_(session) {
  InitUI();
}

ConfVotePage::ConfVotePage(QWidget* parent)
    : ConfVotePage(DataCenterVoteSession(), parent) {}

ConfVotePage::~ConfVotePage() = default;

void ConfVotePage::InitUI() {
  QWidget* content = MakeScrollContent(this);
  auto* column = new QVBoxLayout(content);
  column->setSpacing(15);
  column->setContentsMargins(20, 20, 20, 20);

  auto* title_row = new QHBoxLayout();
  title_row->setSpacing(15);
  title_row->setContentsMargins(0, 0, 0, 0);
  QLabel* topic = NewLabel("topic_label", content);
  topic->setWordWrap(true);
  if (ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings())
    topic->setFont(settings->fonts[kTitleFont]);
  title_row->addWidget(topic);
  QLabel* state = NewLabel("state_label", content);
  state->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
  state->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  title_row->addWidget(state);
  column->addLayout(title_row);

  QLabel* desc = NewLabel("desc_label", content);
  desc->setWordWrap(true);
  column->addWidget(desc);
  column->addSpacing(10);

  auto* type_row = new QHBoxLayout();
  type_row->setSpacing(10);
  type_row->setContentsMargins(0, 0, 0, 0);
  type_row->addWidget(NewLabel("type_label", content));
  type_row->addStretch();
  QLabel* result = NewLabel("result_label", content);
  result->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
  result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  type_row->addWidget(result);
  column->addLayout(type_row);

  option_table_ = new QTableWidget(content);
  option_table_->setObjectName(QStringLiteral("option_list"));
  // Starts with the button and text columns. ShowVote adds the bar column when results may be seen
  // and takes it away when they may not.
  option_table_->setColumnCount(2);
  // setItemDelegate does not take ownership, so the table is made the delegate's parent to have it
  // deleted along with the table.
  delegate_ = new ConfVoteOptionDelegate(option_table_);
  option_table_->setItemDelegate(delegate_);
  // Fixed widths: measuring a column's contents would visit every row.
  // The count of a full room fits the bar.
  bar_width_ = ConfVoteOptionDelegate::BarColumnWidth(
      option_table_,
      QObject::tr("%v votes")
          .replace(QStringLiteral("%v"), QStringLiteral("00000")));
  QHeaderView* header = option_table_->horizontalHeader();
  // Applies to every section, so it must come before the text column's Stretch below, which it
  // would otherwise undo.
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->resizeSection(
      kOptionButtonColumn,
      ConfVoteOptionDelegate::ButtonColumnWidth(option_table_));
  header->setSectionResizeMode(kOptionTextColumn, QHeaderView::Stretch);
  header->setHighlightSections(false);
  header->setVisible(false);
  option_table_->verticalHeader()->setVisible(false);
  option_table_->verticalHeader()->setDefaultSectionSize(kOptionRowHeight);
  option_table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  option_table_->setShowGrid(false);
  option_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  option_table_->setSelectionMode(QAbstractItemView::SingleSelection);
  option_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The table has no vertical scroll bar of its own: it asks for the size of its contents, and the
  // page's scroll area does the scrolling.
  option_table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  option_table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  // Without tracking, move events arrive only while a mouse button is held, and eventFilter could
  // not change the cursor on a plain hover.
  option_table_->setMouseTracking(true);
  // Mouse events of an item view go to its viewport, not to the table, so the filter is set there.
  option_table_->viewport()->installEventFilter(this);
  connect(option_table_, &QTableWidget::cellClicked, this,
          &ConfVotePage::slot_CellClicked);
  column->addWidget(option_table_);
  column->addStretch();

  auto* submit = new QPushButton(QObject::tr("Submit"), content);
  submit->setObjectName(QStringLiteral("submit_btn"));
  connect(submit, &QPushButton::clicked, this, &ConfVotePage::slot_Submit);
  column->addWidget(submit, 0, Qt::AlignCenter);
  SetScrollContent(this, content);
}

// Order matters: can_vote_, multiple_ and the number of columns are settled before FillOptions,
// which relies on all three.
void ConfVotePage::ShowVote(uint64_t vote_id) {
  vote_id_ = vote_id;
  const std::optional<QConfVote> stored = session_->FindVote(vote_id);
  // An id the session does not find is shown as a default-constructed vote. The local copy keeps
  // `record` valid to the end of the method.
  const QConfVote vote = stored ? *stored : QConfVote();
  const ConfVote& record = vote.Get();
  const ConfVoteTally tally = session_->Tally(vote_id);

  findChild<QLabel*>(QStringLiteral("topic_label"))
      ->setText(VoteText(record.topic()));
  findChild<QLabel*>(QStringLiteral("state_label"))
      ->setText(VoteStateText(static_cast<int32_t>(record.state())));
  findChild<QLabel*>(QStringLiteral("desc_label"))
      ->setText(VoteText(record.description()));
  findChild<QLabel*>(QStringLiteral("result_label"))
      ->setText(tally.results_visible ? QObject::tr("Voters: %1, votes: %2")
                                            .arg(tally.voters)
                                            .arg(tally.votes)
                                      : QString());
  can_vote_ = tally.can_vote;

  // Only 1 means multiple choice. A value other than 0 or 1 behaves as single choice in the table
  // but gets no type text, and so no anonymous note either.
  multiple_ = record.multiple() == 1;
  QString type_text;
  if (record.multiple() == 0) {
    type_text = QObject::tr("Single choice");
  } else if (record.multiple() == 1) {
    type_text =
        QObject::tr("Multiple choice, up to %1").arg(record.max_choices());
  }
  if (!type_text.isEmpty() && record.anonymous() == 1)
    type_text += QObject::tr("(Anonymous vote)");
  findChild<QLabel*>(QStringLiteral("type_label"))->setText(type_text);

  // The column has to exist before its header section can be given a mode and a width. On later
  // calls with results still visible it is kept as it is.
  if (tally.results_visible && option_table_->columnCount() < 3) {
    option_table_->setColumnCount(3);
    option_table_->horizontalHeader()->setSectionResizeMode(kOptionBarColumn,
                                                            QHeaderView::Fixed);
    option_table_->horizontalHeader()->resizeSection(kOptionBarColumn,
                                                     bar_width_);
  }
  if (!tally.results_visible) {
    // Removing the column deletes its items too, so no earlier counts remain behind once results
    // are hidden.
    while (option_table_->columnCount() > 2)
      option_table_->removeColumn(option_table_->columnCount() - 1);
  }
  FillOptions(record, tally);
  findChild<QPushButton*>(QStringLiteral("submit_btn"))->setVisible(can_vote_);
}

// Brings the table in line with the record and tally, rebuilding rows only if the number or texts
// of the options changed. The ticks are set from the tally's own choices on each call, replacing
// whatever was ticked on the page before.
void ConfVotePage::FillOptions(const ConfVote& record,
                               const ConfVoteTally& tally) {
  const int options = record.option_list_size();
  bool same_rows = option_table_->rowCount() == options;
  for (int r = 0; same_rows && r < options; ++r) {
    const QTableWidgetItem* text = option_table_->item(r, kOptionTextColumn);
    // One missing item or differing text ends the loop and forces a rebuild.
    same_rows = text && text->text() == VoteText(record.option_list(r));
  }
  if (!same_rows) {
    // Going through 0 deletes all old items, the bars included, so no count of a former option can
    // end up on a new row.
    option_table_->setRowCount(0);
    option_table_->setRowCount(options);
    for (int r = 0; r < options; ++r) {
      option_table_->setItem(r, kOptionButtonColumn, new QTableWidgetItem());
      option_table_->setItem(
          r, kOptionTextColumn,
          new QTableWidgetItem(VoteText(record.option_list(r))));
    }
  }
  // The look is every row's: the rows on screen are drawn again, the
  // others when they come into view.
  ConfVoteOptionDelegate::Look look;
  look.exclusive = !multiple_;
  look.enabled = can_vote_;
  look.votes = tally.votes;
  delegate_->SetLook(look);
  // SetLook only stores the look, and no item changes through it, so the repaint has to be asked
  // for.
  option_table_->viewport()->update();
  // An item's setData tells the table only of a changed value.
  for (int r = 0; r < options; ++r) {
    // Choices count from 1 and rows from 0: own choices {1, 3} tick rows 0 and 2.
    const uint32_t k = static_cast<uint32_t>(r) + 1;
    const bool checked =
        std::find(tally.own_choices.begin(), tally.own_choices.end(), k) !=
        tally.own_choices.end();
    // The button item exists in every row here, because it is created together with the text item
    // that was checked or set above.
    option_table_->item(r, kOptionButtonColumn)
        ->setData(ConfVoteOptionDelegate::kCheckedRole, checked);
    if (!tally.results_visible)
      continue;
    QTableWidgetItem* bar = option_table_->item(r, kOptionBarColumn);
    // A bar item is missing after the rows were rebuilt or the column was just added.
    if (!bar) {
      bar = new QTableWidgetItem();
      option_table_->setItem(r, kOptionBarColumn, bar);
    }
    // With results visible, the tally must hold a count for each option, in option order.
    const int64_t count = tally.counts[static_cast<size_t>(r)];
    bar->setData(ConfVoteOptionDelegate::kCountRole,
                 static_cast<qlonglong>(count));
    // Same translated pattern that InitUI measured for the column width; a count of 12 gives "12
    // votes" in English.
    bar->setText(QObject::tr("%v votes")
                     .replace(QStringLiteral("%v"), QString::number(count)));
    // Drives only the pointing hand. slot_CellClicked makes its own checks before it opens the
    // voters.
    bar->setData(ConfVoteOptionDelegate::kOpensVotersRole,
                 count > 0 && tally.voters_visible);
  }
}

bool ConfVotePage::IsChecked(int row) const {
  const QTableWidgetItem* item = option_table_->item(row, kOptionButtonColumn);
  return item && item->data(ConfVoteOptionDelegate::kCheckedRole).toBool();
}

void ConfVotePage::SetChecked(int row, bool checked) {
  if (QTableWidgetItem* item = option_table_->item(row, kOptionButtonColumn))
    item->setData(ConfVoteOptionDelegate::kCheckedRole, checked);
}

// Returns option numbers, not rows, in ascending order: ticks in rows 0 and 2 give {1, 3}. Empty
// when nothing is ticked.
std::vector<int32_t> ConfVotePage::SelectedOptionIds() const {
  std::vector<int32_t> ids;
  for (int r = 0; r < option_table_->rowCount(); ++r) {
    if (IsChecked(r))
      ids.push_back(r + 1);
  }
  return ids;
}

bool ConfVotePage::IsOverMaxChoice() const {
  return session_->IsOverMaxChoice(vote_id_, SelectedOptionIds().size());
}

// Expects the new tick to be set already, so that it is counted. With a maximum of 2 and two boxes
// ticked, a third makes the count 3 and is taken back, while the first two stay.
void ConfVotePage::slot_OptionGroupButton(int id) {
  // The box of option `id` was ticked: it does not stay beyond the
  // maximum.
  if (IsOverMaxChoice())
    SetChecked(id - 1, false);
}

// While the user can vote, a click in any column, the bar's included, changes the ballot. Voters
// open from a bar only when voting is not possible.
void ConfVotePage::slot_CellClicked(int row, int column) {
  if (row < 0 || row >= option_table_->rowCount())
    return;
  if (can_vote_) {
    if (!multiple_) {
      // Single choice: the row is chosen, any other is not.
      for (int r = 0; r < option_table_->rowCount(); ++r)
        SetChecked(r, r == row);
      return;
    }
    if (IsChecked(row)) {
      // Unticking only lowers the count, so the maximum need not be checked.
      SetChecked(row, false);
      return;
    }
    SetChecked(row, true);
    slot_OptionGroupButton(row + 1);
    return;
  }
  if (column != kOptionBarColumn)
    return;
  const QTableWidgetItem* bar = option_table_->item(row, kOptionBarColumn);
  if (!bar || bar->data(ConfVoteOptionDelegate::kCountRole).toLongLong() == 0)
    return;
  // Asked of the session at the time of the click, since the items reflect the tally as it was at
  // the last ShowVote.
  if (!session_->MaySeeVoters(vote_id_))
    return;
  emit sig_ShowOptionDetail(vote_id_, static_cast<uint32_t>(row) + 1);
}

bool ConfVotePage::eventFilter(QObject* watched, QEvent* event) {
  // The pointing hand over a bar that opens its voters.
  if (watched == option_table_->viewport() &&
      event->type() == QEvent::MouseMove) {
    // Over empty space the index is invalid and its column is -1, which leads to the normal
    // cursor.
    const QModelIndex index =
        option_table_->indexAt(static_cast<QMouseEvent*>(event)->pos());
    if (index.column() == kOptionBarColumn &&
        index.data(ConfVoteOptionDelegate::kOpensVotersRole).toBool()) {
      option_table_->viewport()->setCursor(Qt::PointingHandCursor);
    } else {
      option_table_->viewport()->unsetCursor();
    }
  }
  // The move is only observed, and the table still receives it.
  return QWidget::eventFilter(watched, event);
}

// Asks first and reads the ticks afterwards, so what is checked and sent is the selection as it
// stands once the question is answered. On an error the ticks stay and the page remains usable for
// another try.
void ConfVotePage::slot_Submit() {
  if (MessageBoxWidget::Question(
          this, QObject::tr("Prompt"),
          QObject::tr("Do you want to submit a vote?")) !=
      MessageBoxWidget::kYes) {
    return;
  }
  const std::vector<int32_t> selection = SelectedOptionIds();
  // Checked again as a whole, although clicks already hold back ticks beyond the maximum: the vote
  // may have changed since, and an empty ballot is noticed only here.
  switch (session_->CheckBallot(vote_id_, selection)) {
    case VoteSession::Ballot::kGone:
      // The vote went while the question was open.
      return;
    case VoteSession::Ballot::kEmpty:
      MessageBoxWidget::Critical(
          this, QObject::tr("Error"),
          QObject::tr("You have not selected any options!"));
      return;
    case VoteSession::Ballot::kOverMax:
      MessageBoxWidget::Critical(
          this, QObject::tr("Error"),
          QObject::tr("Your selection exceeds the maximum number allowed!"));
      return;
    case VoteSession::Ballot::kValid:
      break;
  }
  const int32_t code = session_->Submit(vote_id_, selection);
  if (code != 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        ErrorCodeText(QT_TRANSLATE_NOOP(
                          "QObject", "Submit vote failure! %1(Error code %2)"),
                      code));
    return;
  }
  // Reached only when Submit returned 0; it blocks further clicks and a second submission from
  // this page.
  setEnabled(false);
}

// Returns true only if the session ran the step with code 0. A missing right, a step not handled
// here, a declined question and a failure all give false, and only the failure shows an error box.
bool ConfVotePage::SendCreatorStep(VoteSession::Step step) {
  if (!session_->MayRunSteps(vote_id_))
    return false;
  QString question;
  // Marked for translation but kept as the source text, which ErrorCodeText receives with the
  // code. Each case that goes on past the switch sets it.
  const char* failure = nullptr;
  switch (step) {
    case VoteSession::Step::kStop:
      question = QObject::tr("Do you want to stop voting?");
      failure = QT_TRANSLATE_NOOP("QObject",
                                  "Stop voting failure! %1(Error code %2)");
      break;
    case VoteSession::Step::kPublish:
      question = QObject::tr("Do you want to publish voting results?");
      failure = QT_TRANSLATE_NOOP(
          "QObject", "Publish voting results failure! %1(Error code %2)");
      break;
    case VoteSession::Step::kDelete:
      question = QObject::tr("Are you sure you want to delete the vote?");
      failure = QT_TRANSLATE_NOOP("QObject",
                                  "Delete vote failure! %1(Error code %2)");
      break;
    // Listed one by one without a default, so that a compiler can warn about a step added to the
    // enum but not handled here.
    case VoteSession::Step::kCreate:
    case VoteSession::Step::kModify:
    case VoteSession::Step::kStart:
    case VoteSession::Step::kSubmit:
      // Steps of the editing page and the ballot.
      return false;
  }
  // Only the shown id is used after the question: the vote may change.
  const uint64_t vote_id = vote_id_;
  if (MessageBoxWidget::Question(this, QObject::tr("Prompt"), question) !=
      MessageBoxWidget::kYes) {
    return false;
  }
  const int32_t code = session_->Run(step, vote_id);
  if (code == 0)
    return true;
  MessageBoxWidget::Critical(this, QObject::tr("Error"),
                             ErrorCodeText(failure, code));
  return false;
}

bool ConfVotePage::StopVoting() {
  return SendCreatorStep(VoteSession::Step::kStop);
}

bool ConfVotePage::PublishResult() {
  return SendCreatorStep(VoteSession::Step::kPublish);
}

bool ConfVotePage::DeleteVote() {
  return SendCreatorStep(VoteSession::Step::kDelete);
}

}  // namespace conf
