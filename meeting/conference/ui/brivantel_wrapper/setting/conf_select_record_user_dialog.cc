#include "meeting/conference/ui/brivantel_wrapper/setting/conf_select_record_user_dialog.h"

#include <list>
#include <optional>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_start_confirm_row.h"

namespace conf {
namespace {

struct ListKind {
  const char* label;
  const char* name;
  const char* empty_message;
};

constexpr ListKind kMixList = {
    QT_TRANSLATE_NOOP("QObject",
                      "Please select users who need to mix screens:"),
    "mix_list",
    QT_TRANSLATE_NOOP("QObject",
                      "Please select users who need to mix screens!")};
constexpr ListKind kSinglePointList = {
    QT_TRANSLATE_NOOP(
        "QObject",
        "Please select the user who needs single point recording:"),
    "single_point_list",
    QT_TRANSLATE_NOOP(
        "QObject",
        "Please select the user who needs single point recording!")};
constexpr ListKind kModuleList = {
    QT_TRANSLATE_NOOP("QObject",
                      "Please select the user who needs module recording:"),
    "module_list",
    QT_TRANSLATE_NOOP("QObject",
                      "Please select the user who needs module recording!")};

}  // namespace

ConfSelectRecordUserDialog::ConfSelectRecordUserDialog(bool mix,
                                                       bool single_point,
                                                       bool module,
                                                       QWidget* parent)
    : CustomDialog(parent),
      mix_(mix),
      single_point_(single_point),
      module_(module) {
  InitUI();
}

ConfSelectRecordUserDialog::~ConfSelectRecordUserDialog() = default;

void ConfSelectRecordUserDialog::CloseWidget() {
  reject();
}

void ConfSelectRecordUserDialog::SetupContent(QWidget* workspace) {
  SetTitle(QObject::tr("Select user"));
  setWindowTitle(QObject::tr("Select user"));
  const QString style =
      SettingCenter()->theme().LoadStyleSheet(QStringLiteral("general.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* column = new QVBoxLayout(workspace);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);
  auto* lists = new QHBoxLayout();
  lists->setSpacing(20);
  lists->setContentsMargins(0, 0, 0, 0);
  column->addLayout(lists);
  for (const auto& [shown, kind] :
       {std::pair(mix_, kMixList), std::pair(single_point_, kSinglePointList),
        std::pair(module_, kModuleList)}) {
    if (!shown)
      continue;
    auto* list_column = new QVBoxLayout();
    list_column->setSpacing(10);
    list_column->setContentsMargins(0, 0, 0, 0);
    list_column->addWidget(new QLabel(QObject::tr(kind.label), workspace));
    auto* table = new QTableWidget(workspace);
    table->setObjectName(QString::fromLatin1(kind.name));
    table->setColumnCount(1);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(table, &QTableWidget::itemClicked, this,
            &ConfSelectRecordUserDialog::ToggleItem);
    FillList(table);
    list_column->addWidget(table);
    lists->addLayout(list_column);
  }

  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(5, 0, 5, 0);
  row->addStretch();
  auto* ok = new QPushButton(QObject::tr("OK"), workspace);
  ok->setObjectName(QStringLiteral("save_btn"));
  connect(ok, &QPushButton::clicked, this,
          &ConfSelectRecordUserDialog::OnOkClicked);
  row->addWidget(ok);
  auto* cancel = new QPushButton(QObject::tr("Cancel"), workspace);
  cancel->setObjectName(QStringLiteral("cancel_btn"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(cancel);
  column->addLayout(row);
  setFixedHeight(500);
}

void ConfSelectRecordUserDialog::FillList(QTableWidget* table) {
  ConfDataCenter* center = SettingCenter();
  std::list<std::string> accounts;
  if (ConfControlCenter* control = center->control_center())
    emit control->sig_LoadOnlineAccountList(accounts, true);
  table->setRowCount(static_cast<int>(accounts.size()));
  int row = 0;
  for (const std::string& account : accounts) {
    const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
    // Names from other clients are plain text in a table item.
    auto* item = new QTableWidgetItem(
        attendee ? center->GetAttendeeDisplayName(*attendee) : QString());
    // The click handler toggles the box, the indicator included: a box the
    // view toggled too would flip back at once.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, QString::fromStdString(account));
    table->setItem(row++, 0, item);
  }
}

void ConfSelectRecordUserDialog::ToggleItem(QTableWidgetItem* item) {
  if (!item)
    return;
  if (item->checkState() == Qt::Checked)
    item->setCheckState(Qt::Unchecked);
  else if (item->checkState() == Qt::Unchecked)
    item->setCheckState(Qt::Checked);
}

void ConfSelectRecordUserDialog::OnOkClicked() {
  // A refused "OK" left what it had collected; each press starts afresh.
  mix_accounts_.clear();
  single_point_accounts_.clear();
  module_accounts_.clear();
  for (const auto& [shown, kind, accounts] :
       {std::tuple(mix_, kMixList, &mix_accounts_),
        std::tuple(single_point_, kSinglePointList, &single_point_accounts_),
        std::tuple(module_, kModuleList, &module_accounts_)}) {
    if (!shown)
      continue;
    auto* table = findChild<QTableWidget*>(QString::fromLatin1(kind.name));
    if (!table)
      continue;
    for (int row = 0; row < table->rowCount(); ++row) {
      QTableWidgetItem* item = table->item(row, 0);
      if (item && item->checkState() == Qt::Checked)
        accounts->push_back(item->data(Qt::UserRole).toString().toStdString());
    }
    if (accounts->empty()) {
      ShowStartError(this, QObject::tr(kind.empty_message));
      return;
    }
  }
  accept();
}

}  // namespace conf
