#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_page.h"

#include <optional>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_common.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_scroll_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"
#include "widgets/custom_scroll_area.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

constexpr int kOptionRowHeight = 40;
constexpr int kTitleFont = 16;

QLabel* NewLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // Topics, descriptions and options come from other attendees.
  label->setTextFormat(Qt::PlainText);
  return label;
}

std::optional<QConfVote> StoredVote(uint64_t vote_id) {
  return ConfDataCenter::GetInstance(true)->vote_group_records().FindVote(
      vote_id);
}

}  // namespace

ConfVotePage::ConfVotePage(QWidget* parent) : QWidget(parent) {
  InitUI();
}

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
  option_table_->setColumnCount(2);
  QHeaderView* header = option_table_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(kOptionTextColumn, QHeaderView::Stretch);
  header->setHighlightSections(false);
  header->setVisible(false);
  option_table_->verticalHeader()->setVisible(false);
  option_table_->verticalHeader()->setDefaultSectionSize(kOptionRowHeight);
  option_table_->setShowGrid(false);
  option_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  option_table_->setSelectionMode(QAbstractItemView::SingleSelection);
  option_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  option_table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  option_table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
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

void ConfVotePage::ShowVote(uint64_t vote_id) {
  vote_id_ = vote_id;
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfVote> stored = StoredVote(vote_id);
  const QConfVote vote = stored ? *stored : QConfVote();
  const ConfVote& record = vote.Get();
  const ConfVoteTally tally = TallyVote(record, data_center->GetSelfAccount());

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

  delete option_group_;
  option_group_ = new QButtonGroup(this);
  QString type_text;
  if (record.multiple() == 0) {
    type_text = QObject::tr("Single choice");
    option_group_->setExclusive(true);
  } else if (record.multiple() == 1) {
    type_text =
        QObject::tr("Multiple choice, up to %1").arg(record.max_choices());
    option_group_->setExclusive(false);
    connect(option_group_, &QButtonGroup::idClicked, this,
            &ConfVotePage::slot_OptionGroupButton);
  }
  if (!type_text.isEmpty() && record.anonymous() == 1)
    type_text += QObject::tr("(Anonymous vote)");
  findChild<QLabel*>(QStringLiteral("type_label"))->setText(type_text);

  if (tally.results_visible && option_table_->columnCount() < 3)
    option_table_->setColumnCount(3);
  if (!tally.results_visible) {
    while (option_table_->columnCount() > 2)
      option_table_->removeColumn(option_table_->columnCount() - 1);
  }
  for (int row = option_table_->rowCount() - 1; row >= 0; --row)
    option_table_->removeRow(row);
  const int options = record.option_list_size();
  option_table_->setRowCount(options);
  for (int r = 0; r < options; ++r) {
    const uint32_t k = static_cast<uint32_t>(r) + 1;
    option_table_->setItem(r, kOptionButtonColumn, new QTableWidgetItem());
    QAbstractButton* button = nullptr;
    if (record.multiple() == 0)
      button = new QRadioButton();
    else
      button = new QCheckBox();
    button->setObjectName(QStringLiteral("option_btn"));
    button->setChecked(std::find(tally.own_choices.begin(),
                                 tally.own_choices.end(),
                                 k) != tally.own_choices.end());
    button->setEnabled(can_vote_);
    option_group_->addButton(button, static_cast<int>(k));
    option_table_->setCellWidget(r, kOptionButtonColumn, button);
    option_table_->setItem(
        r, kOptionTextColumn,
        new QTableWidgetItem(VoteText(record.option_list(r))));
    if (tally.results_visible) {
      option_table_->setItem(r, kOptionBarColumn, new QTableWidgetItem());
      auto* bar = new QProgressBar();
      bar->setObjectName(QStringLiteral("proportion_bar"));
      bar->setInvertedAppearance(true);
      bar->setMinimum(0);
      const int64_t count = tally.counts[static_cast<size_t>(r)];
      if (tally.votes == 0) {
        bar->setMaximum(1);
        bar->setValue(0);
      } else {
        // A bar holds int: counts beyond it cannot come from one room.
        bar->setMaximum(
            static_cast<int>(std::min<int64_t>(tally.votes, INT32_MAX)));
        bar->setValue(static_cast<int>(std::min<int64_t>(count, INT32_MAX)));
      }
      if (count > 0 && tally.voters_visible)
        bar->setCursor(Qt::PointingHandCursor);
      bar->setFormat(QObject::tr("%v votes"));
      option_table_->setCellWidget(r, kOptionBarColumn, bar);
    }
  }
  findChild<QPushButton*>(QStringLiteral("submit_btn"))->setVisible(can_vote_);
}

std::vector<int32_t> ConfVotePage::SelectedOptionIds() const {
  std::vector<int32_t> ids;
  if (!option_group_)
    return ids;
  for (QAbstractButton* button : option_group_->buttons()) {
    if (button->isChecked())
      ids.push_back(option_group_->id(button));
  }
  return ids;
}

bool ConfVotePage::IsOverMaxChoice() const {
  const std::optional<QConfVote> vote = StoredVote(vote_id_);
  if (!vote)
    return true;
  return SelectedOptionIds().size() > (*vote)->max_choices();
}

void ConfVotePage::slot_OptionGroupButton(int id) {
  if (!IsOverMaxChoice() || !option_group_)
    return;
  if (QAbstractButton* button = option_group_->button(id))
    button->setChecked(false);
}

void ConfVotePage::slot_CellClicked(int row, int column) {
  if (can_vote_) {
    auto* button = qobject_cast<QAbstractButton*>(
        option_table_->cellWidget(row, kOptionButtonColumn));
    if (!button || !button->isEnabled())
      return;
    if (option_group_->exclusive()) {
      if (!button->isChecked())
        button->setChecked(true);
      return;
    }
    if (button->isChecked()) {
      button->setChecked(false);
      return;
    }
    button->setChecked(true);
    if (IsOverMaxChoice())
      button->setChecked(false);
    return;
  }
  if (column != kOptionBarColumn)
    return;
  auto* bar = qobject_cast<QProgressBar*>(
      option_table_->cellWidget(row, kOptionBarColumn));
  if (!bar || bar->value() == 0)
    return;
  const std::optional<QConfVote> vote = StoredVote(vote_id_);
  if (!vote)
    return;
  if (!ConfDataCenter::GetInstance(true)->IsSelfAccount((*vote)->creator()) &&
      (*vote)->anonymous() == 1) {
    return;
  }
  emit sig_ShowOptionDetail(vote_id_, static_cast<uint32_t>(row) + 1);
}

void ConfVotePage::slot_Submit() {
  if (MessageBoxWidget::Question(
          this, QObject::tr("Prompt"),
          QObject::tr("Do you want to submit a vote?")) !=
      MessageBoxWidget::kYes) {
    return;
  }
  // The vote may have gone while the question was open.
  if (!StoredVote(vote_id_))
    return;
  const std::vector<int32_t> selection = SelectedOptionIds();
  if (selection.empty()) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        QObject::tr("You have not selected any options!"));
    return;
  }
  if (IsOverMaxChoice()) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        QObject::tr("Your selection exceeds the maximum number allowed!"));
    return;
  }
  Business* business = EngineBusiness();
  const int32_t code =
      business ? business->SubmitVote(vote_id_, selection) : kVoteNoEngine;
  if (code != 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        ErrorCodeText(QT_TRANSLATE_NOOP(
                          "QObject", "Submit vote failure! %1(Error code %2)"),
                      code));
    return;
  }
  setEnabled(false);
}

bool ConfVotePage::SendCreatorStep(Step step) {
  const std::optional<QConfVote> vote = StoredVote(vote_id_);
  if (!vote || (*vote)->vote_id() == 0 ||
      !ConfDataCenter::GetInstance(true)->IsSelfAccount((*vote)->creator())) {
    return false;
  }
  QString question;
  const char* failure = nullptr;
  switch (step) {
    case Step::kStop:
      question = QObject::tr("Do you want to stop voting?");
      failure = QT_TRANSLATE_NOOP("QObject",
                                  "Stop voting failure! %1(Error code %2)");
      break;
    case Step::kPublish:
      question = QObject::tr("Do you want to publish voting results?");
      failure = QT_TRANSLATE_NOOP(
          "QObject", "Publish voting results failure! %1(Error code %2)");
      break;
    case Step::kDelete:
      question = QObject::tr("Are you sure you want to delete the vote?");
      failure = QT_TRANSLATE_NOOP("QObject",
                                  "Delete vote failure! %1(Error code %2)");
      break;
  }
  // Only the shown id is used after the question: the vote may change.
  const uint64_t vote_id = vote_id_;
  if (MessageBoxWidget::Question(this, QObject::tr("Prompt"), question) !=
      MessageBoxWidget::kYes) {
    return false;
  }
  int32_t code = kVoteNoEngine;
  if (Business* business = EngineBusiness()) {
    switch (step) {
      case Step::kStop:
        code = business->StopVote(vote_id);
        break;
      case Step::kPublish:
        code = business->PublishVoteResult(vote_id);
        break;
      case Step::kDelete:
        code = business->DeleteVote(vote_id);
        break;
    }
  }
  if (code == 0)
    return true;
  MessageBoxWidget::Critical(this, QObject::tr("Error"),
                             ErrorCodeText(failure, code));
  return false;
}

bool ConfVotePage::StopVoting() {
  return SendCreatorStep(Step::kStop);
}

bool ConfVotePage::PublishResult() {
  return SendCreatorStep(Step::kPublish);
}

bool ConfVotePage::DeleteVote() {
  return SendCreatorStep(Step::kDelete);
}

}  // namespace conf
