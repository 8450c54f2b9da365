#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_setting_menu.h"

#include <optional>

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_style.h"

namespace conf {
namespace {

constexpr char kCountdownEdit[] = "countdown_edit";
constexpr char kDefaultMinutes[] = "30";

// The stored plan, changed in place by `change`; nothing without one.
template <typename Change>
void ChangeStoredPlan(Change change) {
  ConfVoteGroupRecords& records =
      ConfDataCenter::GetInstance(true)->vote_group_records();
  std::optional<QConfGroup> plan = records.GetGroupList(false);
  if (!plan)
    return;
  change(plan->Mutable());
  records.SetGroupList(*plan);
}

}  // namespace

ConfGroupSettingMenu::ConfGroupSettingMenu(QWidget* parent)
    : CustomMenu(parent) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ApplyGroupStyleSheet(this);
  const std::optional<QConfGroup> plan =
      center->vote_group_records().GetGroupList(false);
  const ConfGroup record = plan ? plan->Get() : ConfGroup();

  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  auto* container = new QWidget(this);
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(10);
  struct Box {
    Option id;
    const char* text;
    bool checked;
  } const kBoxes[] = {
      {kAutoMove,
       QT_TRANSLATE_NOOP(
           "QObject", "Automatically move assigned users to discussion groups"),
       record.auto_assign()},
      {kAllowSelect,
       QT_TRANSLATE_NOOP("QObject",
                         "Allow users to select their own discussion groups"),
       record.allow_self_select()},
      {kAllowReturn,
       QT_TRANSLATE_NOOP("QObject",
                         "Allow users to return to the main venue at any time"),
       record.allow_return()},
  };
  for (const Box& box : kBoxes) {
    // Checked before it joins the group, so that nothing is written.
    auto* check = new QCheckBox(QObject::tr(box.text), container);
    check->setChecked(box.checked);
    buttons_->addButton(check, box.id);
    layout->addWidget(check);
  }
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(5);
  auto* auto_end = new QCheckBox(
      QObject::tr("Automatically end the discussion in"), container);
  const uint32_t minutes = record.auto_end_minutes();
  auto_end->setChecked(minutes != 0);
  buttons_->addButton(auto_end, kAutoEnd);
  auto* edit = new QLineEdit(container);
  edit->setObjectName(kCountdownEdit);
  edit->setFixedWidth(50);
  edit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("^[1-9][0-9]{0,2}$")), edit));
  edit->setText(minutes != 0 ? QString::number(minutes)
                             : QString::fromLatin1(kDefaultMinutes));
  edit->setEnabled(minutes != 0);
  row->addWidget(auto_end);
  row->addWidget(edit);
  row->addWidget(new QLabel(QObject::tr("minute"), container));
  layout->addLayout(row);

  auto* action = new QWidgetAction(this);
  action->setDefaultWidget(container);
  action->setProperty("no_hide", true);
  addAction(action);

  connect(buttons_, &QButtonGroup::idToggled, this,
          &ConfGroupSettingMenu::slot_GroupButton);
  connect(edit, &QLineEdit::textChanged, this,
          &ConfGroupSettingMenu::slot_TextChanged);
}

ConfGroupSettingMenu::~ConfGroupSettingMenu() = default;

void ConfGroupSettingMenu::slot_GroupButton(int index, bool checked) {
  if (!ConfDataCenter::GetInstance(true)->vote_group_records().GetGroupList(
          false)) {
    return;
  }
  switch (index) {
    case kAutoMove:
      ChangeStoredPlan(
          [&](ConfGroup* plan) { plan->set_auto_assign(checked); });
      return;
    case kAllowSelect:
      ChangeStoredPlan(
          [&](ConfGroup* plan) { plan->set_allow_self_select(checked); });
      return;
    case kAllowReturn:
      ChangeStoredPlan(
          [&](ConfGroup* plan) { plan->set_allow_return(checked); });
      return;
    case kAutoEnd: {
      auto* edit = findChild<QLineEdit*>(kCountdownEdit);
      if (!edit)
        return;
      const uint32_t minutes = checked ? edit->text().toUInt() : 0;
      ChangeStoredPlan(
          [&](ConfGroup* plan) { plan->set_auto_end_minutes(minutes); });
      edit->setEnabled(checked);
      return;
    }
    default:
      return;
  }
}

void ConfGroupSettingMenu::slot_TextChanged(const QString& text) {
  const uint32_t minutes = text.toUInt();
  ChangeStoredPlan(
      [&](ConfGroup* plan) { plan->set_auto_end_minutes(minutes); });
}

}  // namespace conf
