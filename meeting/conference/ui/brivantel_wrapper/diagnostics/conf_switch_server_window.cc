#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_switch_server_window.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/bind.h"
#include "core/aio/speed/test_speed_manager.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/shared_data_types.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_diagnostics_frame.h"

namespace conf {
namespace {

ConfSwitchServerWindow* g_switch_window = nullptr;

// The settings' font of the group titles.
constexpr size_t kSwitchGroupFont = 7;
constexpr int kColumnCount = 6;
constexpr int kDeveloperColumnCount = 8;

// A disabled button says what would enable it.
enum class SwitchHint { kChoose, kInUse, kReady };

void SetSwitchHint(QAbstractButton* button, SwitchHint hint) {
  button->setEnabled(hint == SwitchHint::kReady);
  switch (hint) {
    case SwitchHint::kChoose:
      button->setToolTip(
          QObject::tr("Choose another server of the list to switch to"));
      break;
    case SwitchHint::kInUse:
      button->setToolTip(QObject::tr("The chosen server is the one in use"));
      break;
    case SwitchHint::kReady:
      button->setToolTip(QObject::tr("Switch to the chosen server"));
      break;
  }
}

ConfDataCenter* SwitchCenter() {
  return ConfDataCenter::GetInstance(true);
}

DataServerMonitor* Monitor() {
  return SwitchCenter()->GetDataServerMonitor();
}

void SetTextIfChanged(QTableWidget* table,
                      int row,
                      int column,
                      const QString& text) {
  QTableWidgetItem* item = table->item(row, column);
  if (item && item->text() != text)
    item->setText(text);
}

}  // namespace

// One row's server, reached through the first cell's user data.
struct ConfSwitchServerWindow::Row {
  int32_t type = 0;
  bool current = false;
  uint32_t server_id = 0;
  bool in_service = false;
  uint32_t max_limit = 0;
  uint32_t online = 0;
  uint32_t port = 0;
  QString address;
  QString domain;
  QString name;
  std::unique_ptr<aio::TestTask> delay_test;
  // Whether the business connection ran over TCP when the row was made:
  // the ping then goes over TCP too, else over UDP.
  bool over_tcp = false;
};

ConfSwitchServerWindow* ConfSwitchServerWindow::GetInstance() {
  if (!g_switch_window)
    g_switch_window = new ConfSwitchServerWindow();
  return g_switch_window;
}

ConfSwitchServerWindow* ConfSwitchServerWindow::instance() {
  return g_switch_window;
}

int32_t ConfSwitchServerWindow::MediaKindOfTable(int32_t table) {
  switch (table) {
    case kAudioTable:
      return 1;
    case kVideoTable:
      return 0;
    case kWhiteboardTable:
      return 2;
    case kScreenShareTable:
      return 3;
    case 4:
      return 4;
    case 9:
      return 5;
    default:
      return -1;
  }
}

QString ConfSwitchServerWindow::DelayText(const aio::TestResult& result) {
  if (result.sent == result.lost)
    return QObject::tr("n/a");
  return QObject::tr("%1 ms").arg(result.avg_ms, 0, 'f', 2);
}

QString ConfSwitchServerWindow::LossText(const aio::TestResult& result) {
  // A report without probes has lost none.
  const float percent = result.sent > 0
                            ? static_cast<float>(result.lost) * 100.0f /
                                  static_cast<float>(result.sent)
                            : 0.0f;
  return QStringLiteral("%1%").arg(static_cast<double>(percent), 0, 'f', 1);
}

int32_t ConfSwitchServerWindow::DelayTestId(int32_t index, int row) {
  QTableWidget* table = GetTable(index, false);
  const Row* record = table ? RowOf(table, row) : nullptr;
  return record && record->delay_test ? record->delay_test->GetTaskId() : -1;
}

ConfSwitchServerWindow::ConfSwitchServerWindow() : CustomDialog(nullptr) {
  InitUI();
  refresh_timer_ = new QTimer(this);
  refresh_timer_->setObjectName(QStringLiteral("refresh_timer"));
  connect(refresh_timer_, &QTimer::timeout, this,
          &ConfSwitchServerWindow::slot_Timeout);
  refresh_timer_->start(kRefreshMilliseconds);

  for (int32_t index = 0; index < kTableCount; ++index) {
    if (HasGroup(index))
      RefreshTable(index);
  }
}

ConfSwitchServerWindow::~ConfSwitchServerWindow() {
  refresh_timer_->stop();
  if (g_switch_window == this)
    g_switch_window = nullptr;
  for (QTableWidget* table : tables_) {
    if (table)
      DeleteRows(table);
  }
}

void ConfSwitchServerWindow::ShowWindow() {
  PlaceDiagnosticsWindow(this);
  if (isMinimized())
    showNormal();
  else
    show();
  activateWindow();
}

void ConfSwitchServerWindow::CloseWidget() {
  close();
}

bool ConfSwitchServerWindow::HasGroup(int32_t index) const {
  switch (index) {
    case kAudioTable:
    case kVideoTable:
      return true;
    case kWhiteboardTable:
      return has_whiteboard_;
    case kScreenShareTable:
      return has_screen_share_;
    default:
      return false;
  }
}

void ConfSwitchServerWindow::SetupContent(QWidget* workspace) {
  setAttribute(Qt::WA_DeleteOnClose);
  SetDiagnosticsTitle(this, QObject::tr("Swith server"));
  resize(1180, 720);
  ConfDataCenter* center = SwitchCenter();
  developer_ = center->developer_switch();
  ApplyDiagnosticsStyleSheet(this, "switch_server_window.qss");

  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();
  has_whiteboard_ = options && !options->Get().disable_whiteboard();
  has_screen_share_ = options && !options->Get().disable_screen_share();

  switch_buttons_ = new QButtonGroup(this);
  switch_buttons_->setExclusive(false);
  connect(switch_buttons_, &QButtonGroup::idClicked, this,
          &ConfSwitchServerWindow::slot_SwitchClicked);

  QVBoxLayout* column = BuildDiagnosticsColumn(workspace, 10);
  QWidget* content = column->parentWidget();

  ConfSettingData* settings = center->settings();
  const struct {
    int32_t index;
    const char* title;
    const char* name;
  } kGroups[] = {
      {kAudioTable, QT_TRANSLATE_NOOP("QObject", "Audio server list"),
       "audio_group"},
      {kVideoTable, QT_TRANSLATE_NOOP("QObject", "Video server list"),
       "video_group"},
      {kWhiteboardTable, QT_TRANSLATE_NOOP("QObject", "Whiteboard server list"),
       "whiteboard_group"},
      {kScreenShareTable,
       QT_TRANSLATE_NOOP("QObject", "Screen share server list"),
       "screen_share_group"},
  };
  for (const auto& group : kGroups) {
    if (!HasGroup(group.index))
      continue;
    auto* box = new QGroupBox(QObject::tr(group.title), content);
    box->setObjectName(QString::fromLatin1(group.name));
    if (settings)
      box->setFont(settings->fonts[kSwitchGroupFont]);
    auto* row = new QHBoxLayout(box);
    row->setSpacing(10);
    row->setContentsMargins(20, 20, 20, 20);
    QTableWidget* table = GetTable(group.index, true);
    table->setParent(box);
    const int32_t index = group.index;
    connect(table, &QTableWidget::cellClicked, this,
            [this, index](int r, int c) { slot_CellClicked(index, r, c); });
    row->addWidget(table, 0);
    auto* button = new QPushButton(QObject::tr("Switch"), box);
    button->setObjectName(QStringLiteral("switch_button"));
    SetSwitchHint(button, SwitchHint::kChoose);
    switch_buttons_->addButton(button, group.index);
    row->addWidget(button, 0, Qt::AlignCenter);
    column->addWidget(box);
  }
  FinishDiagnosticsColumn(column);
}

QTableWidget* ConfSwitchServerWindow::GetTable(int32_t index, bool create) {
  if (index < 0 || index >= kTableCount)
    return nullptr;
  if (tables_[index] || !create || !HasGroup(index))
    return tables_[index];
  auto* table = new QTableWidget(this);
  table->setObjectName(QStringLiteral("server_table_%1").arg(index));
  table->setColumnCount(developer_ ? kDeveloperColumnCount : kColumnCount);
  table->setColumnWidth(kCurrentColumn, 20);
  table->setColumnWidth(kNameColumn, 200);
  table->setColumnWidth(kAddressColumn, 200);
  table->setColumnWidth(kDomainColumn, 200);
  QHeaderView* header = table->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Stretch);
  header->setSectionResizeMode(kCurrentColumn, QHeaderView::Fixed);
  QStringList labels = {QString(),
                        QObject::tr("Server name"),
                        QObject::tr("Server address"),
                        QObject::tr("Server delay"),
                        QObject::tr("Packet loss rate"),
                        QObject::tr("Domain name")};
  if (developer_) {
    labels << QObject::tr("Online number") << QObject::tr("Maximum limit");
  }
  table->setHorizontalHeaderLabels(labels);
  SetUpDiagnosticsTable(table);
  connect(header, &QHeaderView::sectionClicked, this,
          [this, index](int column) { slot_SectionClicked(index, column); });
  tables_[index] = table;
  return table;
}

ConfSwitchServerWindow::Row* ConfSwitchServerWindow::RowOf(QTableWidget* table,
                                                           int row) {
  QTableWidgetItem* item = table->item(row, kCurrentColumn);
  if (!item)
    return nullptr;
  return reinterpret_cast<Row*>(item->data(Qt::UserRole).value<quintptr>());
}

void ConfSwitchServerWindow::DeleteRows(QTableWidget* table) {
  for (int row = 0; row < table->rowCount(); ++row) {
    Row* record = RowOf(table, row);
    if (!record)
      continue;
    table->item(row, kCurrentColumn)->setData(Qt::UserRole, QVariant());
    delete record;
  }
}

int ConfSwitchServerWindow::FindRow(QTableWidget* table,
                                    const QString& address,
                                    uint32_t port) const {
  for (int row = 0; row < table->rowCount(); ++row) {
    const Row* record = RowOf(table, row);
    if (record && record->address == address && record->port == port)
      return row;
  }
  return -1;
}

void ConfSwitchServerWindow::RefreshTable(int32_t index) {
  QTableWidget* table = GetTable(index, false);
  DataServerMonitor* monitor = Monitor();
  if (!table || !monitor)
    return;
  std::vector<Row*> stale;
  for (int row = 0; row < table->rowCount(); ++row) {
    if (Row* record = RowOf(table, row))
      stale.push_back(record);
  }
  const std::unique_ptr<DataServerAddress> current =
      monitor->GetDataServerState(MediaKindOfTable(index));
  std::vector<DataServerAddress> list;
  monitor->GetDataServerList(&list);
  // Sorting while rows are added would move them under the loop.
  table->setSortingEnabled(false);
  Base* engine = SwitchCenter()->GetEngine();
  for (const DataServerAddress& entry : list) {
    if (static_cast<int32_t>(entry.server_kind) != index)
      continue;
    const QString address = QString::fromUtf8(entry.ip);
    const bool is_current = current && current->server_id == entry.server_id &&
                            QString::fromUtf8(current->ip) == address &&
                            current->port == entry.port;
    int row = FindRow(table, address, entry.port);
    if (row < 0) {
      row = table->rowCount();
      table->insertRow(row);
      for (int column = 0; column < table->columnCount(); ++column) {
        auto* item = new QTableWidgetItem();
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, column, item);
      }
      auto* record = new Row();
      record->over_tcp = engine && engine->IsBusinessOverTcp();
      table->item(row, kCurrentColumn)
          ->setData(Qt::UserRole,
                    QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    } else {
      std::vector<Row*>::iterator found =
          std::find(stale.begin(), stale.end(), RowOf(table, row));
      if (found != stale.end())
        stale.erase(found);
    }
    UpdateRow(table, row, entry, is_current);
  }
  for (Row* record : stale) {
    for (int row = 0; row < table->rowCount(); ++row) {
      if (RowOf(table, row) == record) {
        table->removeRow(row);
        break;
      }
    }
    delete record;
  }
  table->sortItems(sort_columns_[index], sort_orders_[index]);
}

void ConfSwitchServerWindow::UpdateRow(QTableWidget* table,
                                       int row,
                                       const DataServerAddress& entry,
                                       bool current) {
  Row* record = RowOf(table, row);
  if (!record)
    return;
  record->type = static_cast<int32_t>(entry.server_kind);
  record->current = current;
  record->server_id = entry.server_id;
  record->in_service = entry.state_is_8 != 0;
  record->max_limit = entry.state_value3;
  record->online = entry.state_value2;
  record->port = entry.port;
  record->address = QString::fromUtf8(entry.ip);
  record->domain = QString::fromUtf8(entry.host);
  record->name = QString::fromUtf8(entry.name);

  QTableWidgetItem* mark = table->item(row, kCurrentColumn);
  mark->setData(Qt::DecorationRole,
                current ? QIcon(SwitchCenter()->theme().GetThemeImagePath(
                              QStringLiteral("public/menu_checked.png")))
                        : QVariant());
  SetTextIfChanged(table, row, kNameColumn, record->name);
  SetTextIfChanged(
      table, row, kAddressColumn,
      QStringLiteral("%1:%2").arg(record->address).arg(entry.port));
  SetTextIfChanged(table, row, kDomainColumn, record->domain);
  if (developer_) {
    SetTextIfChanged(table, row, kOnlineColumn,
                     QStringLiteral("%1").arg(record->online));
    SetTextIfChanged(table, row, kLimitColumn,
                     QStringLiteral("%1").arg(record->max_limit));
  }
}

void ConfSwitchServerWindow::slot_Timeout() {
  for (int32_t index = 0; index < kTableCount; ++index) {
    if (!HasGroup(index))
      continue;
    RefreshTable(index);
    StartDelayTests(index);
  }
}

void ConfSwitchServerWindow::StartDelayTests(int32_t index) {
  QTableWidget* table = GetTable(index, false);
  DataServerMonitor* monitor = Monitor();
  if (!table || !monitor)
    return;
  for (int row = 0; row < table->rowCount(); ++row) {
    Row* record = RowOf(table, row);
    if (!record || !record->in_service)
      continue;
    // A ping still running reports by itself.
    if (record->delay_test && record->delay_test->GetTaskId() != -1)
      continue;
    aio::TestAddress address;
    address.host = record->address.toStdString();
    address.port = static_cast<int32_t>(record->port);
    record->delay_test = monitor->CreatePingTask(
        base::BindRepeating(&ConfSwitchServerWindow::OnDelayTestResult,
                            base::Unretained(this), index),
        {address}, base::TimeDelta::FromMilliseconds(kPingMilliseconds),
        record->over_tcp ? aio::kTestProtocolTcp : aio::kTestProtocolUdp, 0);
  }
}

void ConfSwitchServerWindow::OnDelayTestResult(
    int32_t index,
    aio::TestTask* task,
    const std::vector<aio::TestResult>& results,
    int32_t /*best*/,
    int32_t code) {
  QTableWidget* table = GetTable(index, false);
  if (!table || !task)
    return;
  int row = 0;
  Row* record = nullptr;
  for (; row < table->rowCount(); ++row) {
    Row* candidate = RowOf(table, row);
    if (candidate && candidate->delay_test &&
        candidate->delay_test->GetTaskId() == task->GetTaskId()) {
      record = candidate;
      break;
    }
  }
  if (!record || results.empty())
    return;
  QString delay = QObject::tr("n/a");
  QString loss = QObject::tr("n/a");
  if (code != 0) {
    // The next tick starts another.
    record->delay_test.reset();
  } else {
    delay = DelayText(results.front());
    loss = LossText(results.front());
  }
  SetTextIfChanged(table, row, kDelayColumn, delay);
  SetTextIfChanged(table, row, kLossColumn, loss);
}

void ConfSwitchServerWindow::slot_CellClicked(int32_t index,
                                              int row,
                                              int /*column*/) {
  QTableWidget* table = GetTable(index, false);
  QAbstractButton* button = switch_buttons_->button(index);
  DataServerMonitor* monitor = Monitor();
  if (!table || !button || !monitor)
    return;
  const std::unique_ptr<DataServerAddress> current =
      monitor->GetDataServerState(MediaKindOfTable(index));
  if (!current)
    return;
  SetSwitchHint(button, row != FindRow(table, QString::fromUtf8(current->ip),
                                       current->port)
                            ? SwitchHint::kReady
                            : SwitchHint::kInUse);
}

void ConfSwitchServerWindow::slot_SwitchClicked(int id) {
  QTableWidget* table = GetTable(id, false);
  DataServerMonitor* monitor = Monitor();
  if (!table || !monitor)
    return;
  const Row* record = RowOf(table, table->currentRow());
  if (!record)
    return;
  std::vector<DataServerAddress> list;
  monitor->GetDataServerList(&list);
  for (const DataServerAddress& entry : list) {
    if (static_cast<int32_t>(entry.server_kind) == record->type &&
        QString::fromUtf8(entry.ip) == record->address &&
        entry.port == record->port) {
      monitor->SwitchDataServer(MediaKindOfTable(id),
                                std::make_unique<DataServerAddress>(entry));
      if (QAbstractButton* button = switch_buttons_->button(id))
        SetSwitchHint(button, SwitchHint::kChoose);
      return;
    }
  }
}

void ConfSwitchServerWindow::slot_SectionClicked(int32_t index, int column) {
  QTableWidget* table = GetTable(index, false);
  if (!table)
    return;
  sort_orders_[index] = sort_orders_[index] == Qt::AscendingOrder
                            ? Qt::DescendingOrder
                            : Qt::AscendingOrder;
  sort_columns_[index] = column;
  table->sortItems(column, sort_orders_[index]);
}

}  // namespace conf
