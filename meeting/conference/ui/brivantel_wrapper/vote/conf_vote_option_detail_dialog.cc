/*
 * Fills a pop-up once, in its constructor, with the voters of one option of one vote. InitUI
 * copies the vote out of the session, checks the option number, builds the labels and the table,
 * then walks the vote's results and has AddVoter append a row for each choice that matches.
 * Sorting and the total come after that walk, because both need the finished rows. The content is
 * handed to the menu as its last step, so an unknown vote or option leaves a menu to which InitUI
 * added nothing.
 */
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_detail_dialog.h"

#include <optional>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/session/vote_session.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_common.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"

namespace conf {
namespace {

// Index into the settings' font table, used for the caption and the option text.
constexpr int kOptionFont = 17;
// Pixels by which the content is lower than the parent widget.
constexpr int kBelowParent = 15;

}  // namespace

ConfVoteOptionDetailDialog::ConfVoteOptionDetailDialog(VoteSession* session,
                                                       uint64_t vote_id,
                                                       uint32_t option,
                                                       QWidget* parent)
    : CustomMenu(parent),
      session_(session),
      vote_id_(vote_id),
      option_(option) {
  InitUI();
}

ConfVoteOptionDetailDialog::ConfVoteOptionDetailDialog(uint64_t vote_id,
                                                       uint32_t option,
                                                       QWidget* parent)
    : ConfVoteOptionDetailDialog(DataCenterVoteSession(),
                                 vote_id,
                                 option,
                                 parent) {}

ConfVoteOptionDetailDialog::~ConfVoteOptionDetailDialog() = default;

// The constructor calls this once. voter_list_ stays null when either early return is taken, so a
// caller of voter_list() has to expect null.
void ConfVoteOptionDetailDialog::InitUI() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfVote> stored = session_->FindVote(vote_id_);
  if (!stored)
    return;
  // `stored` has to outlive every use of `vote`, which may refer into it.
  const ConfVote& vote = stored->Get();
  // A number outside the options leaves the pop-up empty.
  if (option_ < 1 || option_ > static_cast<uint32_t>(vote.option_list_size()))
    return;

  auto* content = new QWidget(this);
  const int parent_height = parentWidget() ? parentWidget()->height() : 0;
  // A parent 600 high gives 585. With no parent the sum would be -15, so the height is held at 0.
  content->setFixedSize(kWidth, std::max(0, parent_height - kBelowParent));
  auto* column = new QVBoxLayout(content);
  column->setSpacing(15);
  column->setContentsMargins(20, 20, 20, 20);

  auto* option_row = new QHBoxLayout();
  option_row->setSpacing(15);
  option_row->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(QObject::tr("Option:"), content);
  caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
  auto* option_label = new QLabel(content);
  option_label->setObjectName(QStringLiteral("option_label"));
  // Option texts are written by attendees; as plain text, any markup in them is shown literally.
  option_label->setTextFormat(Qt::PlainText);
  option_label->setWordWrap(true);
  // Options count from 1 and the list from 0: option 2 reads entry 1. The range check above keeps
  // option 0 from wrapping around here.
  option_label->setText(
      VoteText(vote.option_list(static_cast<int>(option_ - 1))));
  if (ConfSettingData* settings = data_center->settings()) {
    caption->setFont(settings->fonts[kOptionFont]);
    option_label->setFont(settings->fonts[kOptionFont]);
  }
  option_row->addWidget(caption);
  option_row->addWidget(option_label);
  column->addLayout(option_row);

  auto* split = new QWidget(content);
  split->setObjectName(QStringLiteral("h_split_bar"));
  auto* split_layout = new QHBoxLayout(split);
  split_layout->setContentsMargins(0, 1, 0, 0);
  column->addWidget(split);

  auto* total = new QLabel(content);
  total->setObjectName(QStringLiteral("total_label"));
  column->addWidget(total);

  voter_list_ = new QTableWidget(content);
  voter_list_->setObjectName(QStringLiteral("voter_list"));
  voter_list_->setColumnCount(2);
  QHeaderView* header = voter_list_->horizontalHeader();
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  header->setHighlightSections(false);
  header->setVisible(false);
  voter_list_->verticalHeader()->setVisible(false);
  voter_list_->setShowGrid(false);
  voter_list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  voter_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  voter_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  column->addWidget(voter_list_, 1);

  // A result holds all the choices of one ballot, so a voter who chose options 1 and 3 is found by
  // the pop-up of either.
  for (const ConfVote::Result& result : vote.result_list()) {
    for (uint32_t choice : result.choice_list()) {
      if (choice == option_)
        AddVoter(result.account(), result.name(), result.vote_time());
    }
  }
  // Sorting compares the time column's display text, as these items carry no other sort key. It
  // runs once, after the rows are in, so rows do not move while AddVoter is filling them by
  // number.
  voter_list_->sortItems(1, Qt::AscendingOrder);
  total->setText(QObject::tr("Who voted for this option(%1)")
                     .arg(voter_list_->rowCount()));

  // The menu owns the action, and the action takes ownership of `content`, so the whole tree goes
  // with the menu.
  auto* action = new QWidgetAction(this);
  action->setProperty("no_hide", true);
  action->setDefaultWidget(content);
  addAction(action);
}

// Appends one row, without sorting again or changing the total label. Requires the table that
// InitUI creates.
void ConfVoteOptionDetailDialog::AddVoter(const std::string& account,
                                          const std::string& name,
                                          uint64_t vote_time) {
  const int row = voter_list_->rowCount();
  voter_list_->setRowCount(row + 1);
  auto* voter = new QTableWidgetItem(VoteText(name));
  // The account is kept unseen on the name's item, which tells apart voters who share a display
  // name.
  voter->setData(Qt::UserRole, VoteText(account));
  voter_list_->setItem(row, 0, voter);
  voter_list_->setItem(row, 1, new QTableWidgetItem(VoteTimeText(vote_time)));
}

}  // namespace conf
