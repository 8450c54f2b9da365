/*
 * Builds the vote form in a scroll area and carries its content both ways: SetVote fills the
 * widgets from a record, and CreateOrModifyVote reads them back into a draft for the session. The
 * text edits, radio buttons, combo box, check box and limit labels are found again by object name,
 * so a name set in InitUI must match its findChild calls. The option rows live in option_layout_,
 * and a row's position there is the index it reports when it asks to be removed. Edits and
 * removals of filled rows also resize the list of allowed maximum choices. The id in stored_vote_
 * decides between creating and modifying, and a start or delete needs a non-zero one.
 */
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_modify_vote_page.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_common.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_scroll_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_scroll_area.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

void ShowPageError(QWidget* page, const QString& text) {
  MessageBoxWidget::Critical(page, QObject::tr("Error"), text);
}

QString LimitLabelText(int count, int limit) {
  return QStringLiteral("%1/%2").arg(count).arg(limit);
}

}  // namespace

ConfModifyVotePage::ConfModifyVotePage(VoteSession* session, QWidget* parent)
    : QWidget(parent), session_(session) {
  InitUI();
}

ConfModifyVotePage::ConfModifyVotePage(QWidget* parent)
    : ConfModifyVotePage(DataCenterVoteSession(), parent) {}

ConfModifyVotePage::~ConfModifyVotePage() = default;

// The order matters here: option_layout_ has to sit in the content's grid before the first
// AddOption, so that the layout can move each new row from the page onto the content widget. The
// lookups by name made from the slots and from UpdateMaxChoiceRange work only once the content is
// a descendant of the page.
void ConfModifyVotePage::InitUI() {
  QWidget* content = MakeScrollContent(this);
  auto* grid = new QGridLayout(content);
  grid->setSpacing(15);
  grid->setContentsMargins(20, 20, 20, 20);

  grid->addWidget(new QLabel(QObject::tr("Vote topic"), content), 0, 0, 1, 2);
  auto* topic_limit = new QLabel(LimitLabelText(0, kTopicLimit), content);
  topic_limit->setObjectName(QStringLiteral("topic_limit_label"));
  topic_limit->setEnabled(false);
  grid->addWidget(topic_limit, 0, 2, Qt::AlignRight);
  auto* topic = new QTextEdit(content);
  topic->setObjectName(QStringLiteral("topic_edit"));
  // Pasted text loses its formatting, so the edit holds just the plain text that LimitText counts
  // and the draft sends.
  topic->setAcceptRichText(false);
  topic->setFixedHeight(50);
  topic->setPlaceholderText(QObject::tr("Please enter a topic"));
  grid->addWidget(topic, 1, 0, 1, 3);

  grid->addWidget(new QLabel(QObject::tr("Topic description"), content), 2, 0,
                  1, 2);
  auto* desc_limit = new QLabel(LimitLabelText(0, kDescriptionLimit), content);
  desc_limit->setObjectName(QStringLiteral("desc_limit_label"));
  desc_limit->setEnabled(false);
  grid->addWidget(desc_limit, 2, 2, Qt::AlignRight);
  auto* desc = new QTextEdit(content);
  desc->setObjectName(QStringLiteral("desc_edit"));
  desc->setAcceptRichText(false);
  desc->setFixedHeight(70);
  desc->setPlaceholderText(
      QObject::tr("Please enter a description (optional)"));
  grid->addWidget(desc, 3, 0, 1, 3);

  grid->addWidget(new QLabel(QObject::tr("Vote options"), content), 4, 0, 1, 3);
  option_layout_ = new QVBoxLayout();
  option_layout_->setSpacing(5);
  option_layout_->setContentsMargins(0, 0, 0, 0);
  grid->addLayout(option_layout_, 5, 0, 1, 3);
  auto* add = new QPushButton(QObject::tr("+ Add option"), content);
  add->setObjectName(QStringLiteral("add_option_button"));
  add->setCursor(Qt::PointingHandCursor);
  grid->addWidget(add, 6, 0, 1, 3);

  grid->addWidget(new QLabel(QObject::tr("Option type"), content), 7, 0, 1, 3);
  auto* single = new QRadioButton(QObject::tr("Single choice"), content);
  single->setObjectName(QStringLiteral("single_radio"));
  single->setChecked(true);
  grid->addWidget(single, 8, 0);
  auto* multiple = new QRadioButton(QObject::tr("Multiple choice"), content);
  multiple->setObjectName(QStringLiteral("multiple_radio"));
  grid->addWidget(multiple, 8, 1);
  auto* multiple_widget = new QWidget(content);
  multiple_widget->setObjectName(QStringLiteral("multiple_widget"));
  auto* multiple_row = new QHBoxLayout(multiple_widget);
  multiple_row->setSpacing(5);
  multiple_row->setContentsMargins(0, 0, 0, 0);
  multiple_row->addWidget(
      new QLabel(QObject::tr("Maximum optional quantity:"), multiple_widget));
  auto* combo = new CustomComboBox(multiple_widget);
  combo->setObjectName(QStringLiteral("max_optional_combo"));
  combo->setItemDelegate(new QStyledItemDelegate(combo));
  multiple_row->addWidget(combo);
  // Matches the preselected single choice. The radio buttons are connected further down, after
  // that preselection, so no signal would disable the row at the start.
  multiple_widget->setEnabled(false);
  grid->addWidget(multiple_widget, 8, 2);

  auto* anonymous = new QCheckBox(QObject::tr("Anonymous vote"), content);
  anonymous->setObjectName(QStringLiteral("anonymous_checkbox"));
  grid->addWidget(anonymous, 9, 0, 1, 3);
  // The empty last row takes up spare height, which keeps the rows above it together at the top of
  // a tall page.
  grid->addItem(
      new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 10,
      0);
  SetScrollContent(this, content);

  type_group_ = new QButtonGroup(this);
  type_group_->setExclusive(true);
  // The ids are what slot_VoteOptionButton receives: 0 for single, 1 for multiple.
  type_group_->addButton(single, 0);
  type_group_->addButton(multiple, 1);
  connect(type_group_, &QButtonGroup::idToggled, this,
          &ConfModifyVotePage::slot_VoteOptionButton);
  connect(topic, &QTextEdit::textChanged, this,
          &ConfModifyVotePage::slot_TopicChanged);
  connect(desc, &QTextEdit::textChanged, this,
          &ConfModifyVotePage::slot_TopicDescriptionChanged);
  connect(add, &QPushButton::clicked, this,
          &ConfModifyVotePage::slot_AddOption);
  // A draft with fewer than two options is refused, so the form opens with two rows. They are
  // empty and add nothing to the choice range, which is why it is set explicitly to its smallest
  // list, the single item 2.
  AddOption();
  AddOption();
  UpdateMaxChoiceRange(2);
}

int ConfModifyVotePage::OptionCount() const {
  return option_layout_->count();
}

// Null for an index outside the layout, since itemAt returns null there, and for an item that is
// not an option row.
ConfVoteOptionWidget* ConfModifyVotePage::OptionAt(int index) const {
  QLayoutItem* item = option_layout_->itemAt(index);
  return item ? qobject_cast<ConfVoteOptionWidget*>(item->widget()) : nullptr;
}

// Appends an empty row whose index is its position in the layout. The limit on the number of
// options is checked in slot_AddOption, not here, so SetVote can show every option of a record.
ConfVoteOptionWidget* ConfModifyVotePage::AddOption() {
  auto* row = new ConfVoteOptionWidget(option_layout_->count(), this);
  connect(row, &ConfVoteOptionWidget::sig_TextChanged, this,
          &ConfModifyVotePage::slot_OptionTextChanged);
  // Queued: the row is deleted after its button's click handler returned.
  connect(row, &ConfVoteOptionWidget::sig_Remove, this,
          &ConfModifyVotePage::slot_RemoveOption, Qt::QueuedConnection);
  option_layout_->addWidget(row);
  return row;
}

// Skips empty rows, so a place in the result need not be a row index: rows "A", "", "B" give {"A",
// "B"}.
std::vector<std::string> ConfModifyVotePage::CollectOptions() const {
  std::vector<std::string> options;
  for (int i = 0; i < OptionCount(); ++i) {
    ConfVoteOptionWidget* row = OptionAt(i);
    if (row && !row->Text().isEmpty())
      options.push_back(row->Text().toStdString());
  }
  return options;
}

// Makes the combo box offer 2 to n by adding or removing items at its end only, so the items that
// stay keep their index and value. With the one item 2 and n = 4, the first loop adds 3 and then
// 4; going back to n = 2 removes 4 and then 3. An n below 2 empties the list.
void ConfModifyVotePage::UpdateMaxChoiceRange(int n) {
  auto* combo =
      findChild<CustomComboBox*>(QStringLiteral("max_optional_combo"));
  if (!combo)
    return;
  // The items are 2, 3, ...: the last value is count + 1.
  while (combo->count() + 1 < n) {
    const int value = combo->count() + 2;
    combo->addItem(QString::number(value), value);
  }
  while (combo->count() + 1 > n && combo->count() > 0)
    combo->removeItem(combo->count() - 1);
}

uint64_t ConfModifyVotePage::NewVoteId() {
  return VoteSession::NewVoteId();
}

// Keeps the text within the limit by cutting the characters just before the cursor, where typed or
// pasted text ends, rather than the end of the text. With a limit of 10, 12 characters and the
// cursor at 5, positions 3 and 4 go and the cursor lands at 3. With the cursor at 1, only one
// character can go before it, so the remaining 11 are truncated to 10. Lengths are QString sizes,
// that is UTF-16 code units.
void ConfModifyVotePage::LimitText(QTextEdit* edit, QLabel* label, int limit) {
  if (!edit || !label)
    return;
  QString text = edit->toPlainText();
  int count = text.size();
  if (count > limit) {
    const int over = count - limit;
    const int cursor_at = edit->textCursor().position();
    const int from = std::max(0, cursor_at - over);
    text.remove(from, cursor_at - from);
    // The text may still be over when the cursor stood near the start.
    if (text.size() > limit)
      text.truncate(limit);
    // This emits textChanged again and re-enters LimitText through the slot. The nested call finds
    // the text within the limit and only sets the label, so the recursion ends there.
    edit->setPlainText(text);
    // setPlainText has moved the cursor to the start, so it is put back where the cut was made, or
    // at the end if the text is now shorter than that.
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(std::min(from, static_cast<int>(text.size())));
    edit->setTextCursor(cursor);
    count = text.size();
  }
  label->setText(LimitLabelText(count, limit));
}

void ConfModifyVotePage::slot_TopicChanged() {
  LimitText(findChild<QTextEdit*>(QStringLiteral("topic_edit")),
            findChild<QLabel*>(QStringLiteral("topic_limit_label")),
            kTopicLimit);
}

void ConfModifyVotePage::slot_TopicDescriptionChanged() {
  LimitText(findChild<QTextEdit*>(QStringLiteral("desc_edit")),
            findChild<QLabel*>(QStringLiteral("desc_limit_label")),
            kDescriptionLimit);
}

void ConfModifyVotePage::slot_AddOption() {
  // No row beyond the most options a vote may have: the others' clients
  // would refuse the vote.
  if (OptionCount() >= VoteSession::kMaxOptions)
    return;
  AddOption();
  if (auto* scroll =
          findChild<CustomScrollArea*>(QStringLiteral("scrollArea"))) {
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
  }
}

// The maximum can be as high as the number of filled options: three filled rows offer 2 and 3.
// With fewer than two filled, the item 2 stays.
void ConfModifyVotePage::slot_OptionTextChanged() {
  const int n = static_cast<int>(CollectOptions().size());
  UpdateMaxChoiceRange(n >= 2 ? n : 2);
}

void ConfModifyVotePage::slot_RemoveOption(int index) {
  // The call is queued, so rows may have gone since the signal was emitted; an index past the end
  // is ignored.
  if (index < 0 || index >= OptionCount())
    return;
  ConfVoteOptionWidget* row = OptionAt(index);
  if (!row)
    return;
  // Taken out of the layout first, so that OptionCount and the positions are already the new ones
  // when the later rows are renumbered. Removing row 1 of four turns the former rows 2 and 3 into
  // 1 and 2.
  option_layout_->removeWidget(row);
  // Read before the row is deleted. An empty row was not counted in the choice range, so its
  // removal leaves the range alone.
  const bool was_empty = row->Text().isEmpty();
  delete row;
  for (int i = index; i < OptionCount(); ++i) {
    if (ConfVoteOptionWidget* later = OptionAt(i))
      later->SetIndex(i);
  }
  if (!was_empty)
    slot_OptionTextChanged();
}

void ConfModifyVotePage::slot_VoteOptionButton(int index, bool checked) {
  // A switch between the two buttons toggles both, so the signals of id 1 alone cover both
  // directions: checked enables the maximum, unchecked disables it.
  if (index != 1)
    return;
  if (auto* widget = findChild<QWidget*>(QStringLiteral("multiple_widget")))
    widget->setEnabled(checked);
}

// Replaces the stored vote and overwrites the whole form with it, dropping unsaved edits. Rows
// beyond the second are deleted at once, not queued, so this must not be called from inside a
// signal handler of one of those rows.
void ConfModifyVotePage::SetVote(const QConfVote& vote) {
  stored_vote_ = vote;
  const ConfVote& record = stored_vote_.Get();
  // Setting the text runs the textChanged slots, so the counters follow and a text over its limit
  // is cut in the form, while stored_vote_ keeps the full one.
  if (auto* topic = findChild<QTextEdit*>(QStringLiteral("topic_edit")))
    topic->setPlainText(VoteText(record.topic()));
  if (auto* desc = findChild<QTextEdit*>(QStringLiteral("desc_edit")))
    desc->setPlainText(VoteText(record.description()));
  while (OptionCount() > 2) {
    ConfVoteOptionWidget* row = OptionAt(OptionCount() - 1);
    option_layout_->removeWidget(row);
    delete row;
  }
  // The remaining rows are cleared first, because a record with fewer than two options would
  // otherwise leave old texts in them.
  for (int i = 0; i < OptionCount(); ++i)
    OptionAt(i)->SetText(QString());
  int next = 0;
  for (const std::string& option : record.option_list()) {
    if (option.empty())
      continue;
    // Reuses the rows that are left and appends more as needed. next counts only non-empty
    // options, so an empty one in the record leaves no gap between rows.
    ConfVoteOptionWidget* row =
        next < OptionCount() ? OptionAt(next) : AddOption();
    row->SetText(VoteText(option));
    ++next;
  }
  auto* combo =
      findChild<CustomComboBox*>(QStringLiteral("max_optional_combo"));
  if (record.multiple() == 0) {
    if (auto* single = findChild<QRadioButton*>(QStringLiteral("single_radio")))
      single->setChecked(true);
  } else {
    if (auto* multiple =
            findChild<QRadioButton*>(QStringLiteral("multiple_radio")))
      multiple->setChecked(true);
    if (combo) {
      // 0 and 1 become 2, the lowest value offered, and the upper bound keeps the conversion to
      // int from turning negative. If the list lacks the value, findData gives -1 and nothing is
      // selected, which CreateOrModifyVote turns into a maximum of 0.
      const int wanted = record.max_choices() < 2
                             ? 2
                             : static_cast<int>(std::min<uint32_t>(
                                   record.max_choices(), INT32_MAX));
      combo->setCurrentIndex(combo->findData(wanted));
    }
  }
  if (auto* anonymous =
          findChild<QCheckBox*>(QStringLiteral("anonymous_checkbox")))
    anonymous->setChecked(record.anonymous() == 1);
}

// Checks the form, then sends a create or a modify request depending on the stored id. Each
// problem is shown to the user here, so a caller need not report a false result again.
bool ConfModifyVotePage::CreateOrModifyVote() {
  auto* topic_edit = findChild<QTextEdit*>(QStringLiteral("topic_edit"));
  auto* desc_edit = findChild<QTextEdit*>(QStringLiteral("desc_edit"));
  auto* multiple_radio =
      findChild<QRadioButton*>(QStringLiteral("multiple_radio"));
  auto* combo =
      findChild<CustomComboBox*>(QStringLiteral("max_optional_combo"));
  auto* anonymous_box =
      findChild<QCheckBox*>(QStringLiteral("anonymous_checkbox"));
  if (!topic_edit || !desc_edit || !multiple_radio || !combo ||
      !anonymous_box) {
    ShowPageError(this, QObject::tr("UI error!"));
    return false;
  }
  VoteSession::Draft draft;
  draft.topic = topic_edit->toPlainText().toStdString();
  draft.options = CollectOptions();
  // Only the topic and the options are in the draft at this point; the fields filled in below are
  // not part of this check.
  switch (VoteSession::CheckDraft(draft)) {
    case VoteSession::DraftProblem::kNoTopic:
      ShowPageError(this, QObject::tr("Voting topic cannot be empty!"));
      return false;
    case VoteSession::DraftProblem::kTooFewOptions:
      ShowPageError(this,
                    QObject::tr("There are at least two voting options!"));
      return false;
    case VoteSession::DraftProblem::kNone:
      break;
  }
  draft.description = desc_edit->toPlainText().toStdString();
  draft.multiple = multiple_radio->isChecked();
  if (draft.multiple) {
    draft.max_choices =
        combo->currentIndex() >= 0
            ? static_cast<uint32_t>(combo->currentData().toInt())
            : 0;
  }
  draft.anonymous = anonymous_box->isChecked();

  // The stored vote takes the server's confirmed record, not the attempt.
  if (stored_vote_->vote_id() == 0) {
    const int32_t code = session_->Create(draft);
    if (code != 0) {
      ShowPageError(
          this, ErrorCodeText(
                    QT_TRANSLATE_NOOP("QObject",
                                      "Create vote failure! %1(Error code %2)"),
                    code));
      return false;
    }
    return true;
  }
  const int32_t code = session_->Modify(stored_vote_, draft);
  // Nothing differs from the stored vote, so the user is told of success, yet the result is false
  // because no request went out.
  if (code == VoteSession::kUnchanged) {
    ShowToast(QObject::tr("Modify vote successfully."), this, kVoteToastMs);
    return false;
  }
  if (code != 0) {
    ShowPageError(
        this,
        ErrorCodeText(QT_TRANSLATE_NOOP(
                          "QObject", "Modify vote failure! %1(Error code %2)"),
                      code));
    return false;
  }
  return true;
}

// Returns false without a message when there is no stored vote or it is not the user's own, and
// also when the user declines the question.
bool ConfModifyVotePage::SendStoredVoteStep(bool start) {
  // Copied before the question is asked, so the request names the vote the user was asked about
  // even if stored_vote_ is replaced while the box is open.
  const uint64_t vote_id = stored_vote_->vote_id();
  if (vote_id == 0 || !session_->IsOwn(stored_vote_))
    return false;
  const QString question =
      start ? QObject::tr("Do you want to start voting?")
            : QObject::tr("Are you sure you want to delete the vote?");
  if (MessageBoxWidget::Question(this, QObject::tr("Prompt"), question) !=
      MessageBoxWidget::kYes) {
    return false;
  }
  const int32_t code = session_->Run(
      start ? VoteSession::Step::kStart : VoteSession::Step::kDelete, vote_id);
  if (code == 0)
    return true;
  // QT_TRANSLATE_NOOP only marks the two formats for the translation tools, so ErrorCodeText
  // receives the untranslated literal together with the code.
  ShowPageError(
      this,
      ErrorCodeText(
          start ? QT_TRANSLATE_NOOP("QObject",
                                    "Start voting failure! %1(Error code %2)")
                : QT_TRANSLATE_NOOP("QObject",
                                    "Delete vote failure! %1(Error code %2)"),
          code));
  return false;
}

bool ConfModifyVotePage::StartVote() {
  return SendStoredVoteStep(true);
}

bool ConfModifyVotePage::DeleteVote() {
  return SendStoredVoteStep(false);
}

}  // namespace conf
