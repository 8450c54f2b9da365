/*
 * Keeps one monitoring window per account in a map and refreshes it from a timer. SetupContent
 * builds the widgets and starts that timer. Each tick either fills a report from the engine at
 * once or sends a query whose answer comes back through OnRemoteMonitorReport; both paths meet in
 * ShowMonitorInfo, which needs an attendee record before ShowMonitorReport writes the fields. The
 * writes compare texts first, so widgets whose value has not changed are left alone. Destruction
 * stops the timer, ends the observation and removes the map entry.
 */
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_monitor_window.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "meeting/common/error_text.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_diagnostics_frame.h"
#include "meeting/conference/ui/include/startup_parameters.h"
#include "widgets/message_box_widget.h"
#include "widgets/peer_text.h"

namespace conf {
namespace {

// The settings' font of the group titles.
constexpr size_t kMonitorGroupFont = 8;

// The map is allocated once and never deleted, so no static destructor takes it away at program
// exit while a window may still look itself up. It does not own the windows: each entry is a plain
// pointer that the window's destructor removes.
std::map<std::string, ConfMonitorWindow*>& Windows() {
  static auto* windows = new std::map<std::string, ConfMonitorWindow*>();
  return *windows;
}

// Callers use the result without a check. The window's destructor does not go through here: it
// passes false and tests for null.
ConfDataCenter* MonitorCenter() {
  return ConfDataCenter::GetInstance(true);
}

// QLineEdit::setText drops the selection and moves the cursor, so a rewrite at each refresh would
// disturb a user who is selecting a value to copy. A null field, as in a group that was not built,
// is skipped.
void SetIfChanged(QLineEdit* edit, const QString& text) {
  if (edit && edit->text() != text)
    edit->setText(text);
}

// Writes only into a cell that already has an item, so SetRowCount must have made the row first;
// for a missing item nothing happens. Skipping equal texts spares the table a change signal and a
// repaint at each refresh.
void SetCell(QTableWidget* table, int row, int column, const QString& text) {
  QTableWidgetItem* item = table->item(row, column);
  if (item && item->text() != text)
    item->setText(text);
}

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Always two decimals: 12.5 becomes "12.50kbps".
QString Rate(double kbps) {
  return QStringLiteral("%1kbps").arg(kbps, 0, 'f', 2);
}

QString ChannelState(bool connected) {
  return connected ? QObject::tr("Normal") : QObject::tr("Abnormal");
}

QString TitleFor(const QString& name) {
  return QObject::tr("Monitoring information (%1)").arg(IsolatedPeerText(name));
}

// One grid of a group box: its label in column 0, its value in column 1
// (over columns 1 and 2 when wide), a spacer in column 2 when asked.
class GroupRows {
 public:
  // The column must already be installed in a widget, since that widget becomes the parent of the
  // box. Box, grid and fields belong to Qt's parent tree, so this helper can go out of scope as
  // soon as its rows are added.
  GroupRows(QVBoxLayout* column, const QString& title, const char* name)
      : parent_(column->parentWidget()) {
    auto* box = new QGroupBox(title, parent_);
    box->setObjectName(QString::fromLatin1(name));
    // Without settings the box keeps the font it inherits.
    if (ConfSettingData* settings = MonitorCenter()->settings())
      box->setFont(settings->fonts[kMonitorGroupFont]);
    grid_ = new QGridLayout(box);
    grid_->setVerticalSpacing(15);
    grid_->setContentsMargins(30, 20, 30, 20);
    column->addWidget(box, 0);
    box_ = box;
  }

  // kNarrow and kSpacer both put the value in column 1 alone. kSpacer also puts an expanding item
  // in column 2, which then takes a share of the spare width. Grid columns are common to all rows,
  // so one such row also affects the kNarrow rows of the same group.
  enum Span { kNarrow, kWide, kSpacer };

  QLineEdit* Edit(const QString& label, const char* name, Span span) {
    auto* edit = new QLineEdit(box_);
    edit->setObjectName(QString::fromLatin1(name));
    // Read-only rather than disabled: the value cannot be typed over but can still be selected and
    // copied.
    edit->setReadOnly(true);
    Add(label, edit, span);
    return edit;
  }

  // Rows are filled strictly in call order: the first call lands in row 0, the third in row 2. The
  // order of the calls in SetupContent is therefore the order on screen.
  void Add(const QString& label, QWidget* value, Span span) {
    grid_->addWidget(new QLabel(label, box_), row_, 0);
    if (span == kWide) {
      grid_->addWidget(value, row_, 1, 1, 2);
    } else {
      grid_->addWidget(value, row_, 1);
      if (span == kSpacer) {
        grid_->addItem(
            new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum),
            row_, 2);
      }
    }
    ++row_;
  }

  // Parent for tables, which are made outside this class and then handed to Add.
  QWidget* box() const { return box_; }

 private:
  QWidget* parent_;
  QWidget* box_ = nullptr;
  QGridLayout* grid_ = nullptr;
  // The next free grid row.
  int row_ = 0;
};

// `widths` may be shorter than `labels` or empty; the columns left over start from the header's
// own section size. `labels` sets the number of columns, which has to agree with the count later
// passed to SetRowCount.
QTableWidget* MakeTable(QWidget* parent,
                        const char* name,
                        int minimum_height,
                        const QStringList& labels,
                        std::initializer_list<int> widths) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setMinimumHeight(minimum_height);
  table->setColumnCount(labels.size());
  // The labels have to be in place before the widths are worked out below, because the size hint
  // of a section depends on its text.
  table->setHorizontalHeaderLabels(labels);
  SetUpDiagnosticsTable(table);
  QHeaderView* header = table->horizontalHeader();
  // The user may drag the columns. A refresh changes rows and texts but not widths, so the dragged
  // widths stay.
  header->setSectionResizeMode(QHeaderView::Interactive);
  // Each column at least as wide as its header's text, whatever width it
  // was given: a clipped header names no column.
  const std::vector<int> given(widths);
  // With five labels and widths {300}, column 0 becomes the larger of 300 and its hint, and
  // columns 1 to 4 the larger of their current size and their hint.
  for (int column = 0; column < table->columnCount(); ++column) {
    const int width = column < static_cast<int>(given.size())
                          ? given[column]
                          : header->sectionSize(column);
    table->setColumnWidth(column,
                          std::max(width, header->sectionSizeHint(column)));
  }
  return table;
}

// The four rows of the whiteboard and the screen share groups; the
// objects are named after `prefix`.
ConfMonitorWindow::ServerFields AddServerGroup(QVBoxLayout* column,
                                               const QString& title,
                                               const std::string& prefix,
                                               const QString& list_label) {
  // The joined names are temporaries that live until the end of the full expression; that is
  // enough, as GroupRows copies them into a QString. With the prefix "whiteboard" the box is named
  // "whiteboard_group" and its first field "whiteboard_servers_edit".
  GroupRows rows(column, title, (prefix + "_group").c_str());
  ConfMonitorWindow::ServerFields fields;
  fields.servers = rows.Edit(list_label, (prefix + "_servers_edit").c_str(),
                             GroupRows::kWide);
  fields.current =
      rows.Edit(QObject::tr("Currently connected server:"),
                (prefix + "_current_edit").c_str(), GroupRows::kSpacer);
  fields.channel_state =
      rows.Edit(QObject::tr("Channel connection status:"),
                (prefix + "_channel_state_edit").c_str(), GroupRows::kNarrow);
  fields.channel_type =
      rows.Edit(QObject::tr("Channel connection type:"),
                (prefix + "_channel_type_edit").c_str(), GroupRows::kNarrow);
  return fields;
}

// Null members are tolerated because SetIfChanged skips them, so a ServerFields that was never
// filled causes no write.
void FillServerFields(const ConfMonitorWindow::ServerFields& fields,
                      const std::string& servers,
                      const std::string& current,
                      const ConfRemoteMonitor_ChannelStatus& channel) {
  SetIfChanged(fields.servers, Text(servers));
  SetIfChanged(fields.current, Text(current));
  SetIfChanged(fields.channel_state, ChannelState(channel.connected()));
  SetIfChanged(fields.channel_type, Text(channel.connect_type()));
}

}  // namespace

// The window enters the map only after it is built, so Find gives null for it during construction.
// Observation is set up once, here, if the business wrapper exists by then. The caller does not
// own the result: the window deletes itself on close, so a pointer should not be kept beyond that
// but fetched again.
ConfMonitorWindow* ConfMonitorWindow::GetInstance(const std::string& account) {
  if (ConfMonitorWindow* window = Find(account))
    return window;
  auto* window = new ConfMonitorWindow(account);
  if (ConfBusinessWrapper* wrapper = MonitorCenter()->business_wrapper())
    wrapper->AddObserver(window);
  Windows()[account] = window;
  return window;
}

ConfMonitorWindow* ConfMonitorWindow::Find(const std::string& account) {
  // find rather than the index operator, which would insert a null entry for an unknown account.
  const auto found = Windows().find(account);
  return found == Windows().end() ? nullptr : found->second;
}

ConfMonitorWindow::ConfMonitorWindow(const std::string& account)
    : CustomDialog(nullptr), account_(account) {
  // Called from this class's constructor body because virtual calls reach the SetupContent
  // override only once the base constructor has finished. account_ is already set, and
  // SetupContent reads it for the title and the refresh period.
  InitUI();
}

// The timer is used without a check, so this relies on SetupContent having created it.
ConfMonitorWindow::~ConfMonitorWindow() {
  refresh_timer_->stop();
  // Unlike elsewhere a null data center is accepted here: only the removal of the observer is then
  // skipped, and the map entry still goes.
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* wrapper = center->business_wrapper())
      wrapper->RemoveObserver(this);
  }
  const auto found = Windows().find(account_);
  // Compared by pointer as well as by account, so that a window that is not the registered one
  // cannot remove another window's entry.
  if (found != Windows().end() && found->second == this)
    Windows().erase(found);
}

void ConfMonitorWindow::ShowWindow() {
  // Has to come before show: placing acts only on a window that has not been shown yet, and would
  // do nothing afterwards.
  PlaceDiagnosticsWindow(this);
  // show alone would leave a minimised window minimised.
  if (isMinimized())
    showNormal();
  else
    show();
  activateWindow();
}

void ConfMonitorWindow::CloseWidget() {
  // With WA_DeleteOnClose the deletion is deferred to the event loop. Stopping first means that no
  // further tick queries or writes between the close and the destructor.
  refresh_timer_->stop();
  close();
}

void ConfMonitorWindow::SetupContent(QWidget* workspace) {
  ConfDataCenter* center = MonitorCenter();
  SetDiagnosticsTitle(this, TitleFor(center->GetAccountDisplayName(account_)));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(1024, 700);
  // The options are read once for the layout. If they are not there yet, both flags stay false,
  // the whiteboard and screen share groups are not built, and their fields stay null for the life
  // of this window.
  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();
  has_whiteboard_ = options && !options->Get().disable_whiteboard();
  has_screen_share_ = options && !options->Get().disable_screen_share();
  ApplyDiagnosticsStyleSheet(this, "monitor_window.qss");
  QVBoxLayout* column = BuildDiagnosticsColumn(workspace, 20);

  {
    GroupRows basic(column, QObject::tr("Basic information"), "basic_group");
    room_id_ =
        basic.Edit(QObject::tr("Room id:"), "room_id_edit", GroupRows::kSpacer);
    // This row exists only with the developer switch on at build time. It is filled once here and
    // no member keeps it, so the refresh does not touch it.
    if (center->developer_switch()) {
      QLineEdit* token = basic.Edit(QObject::tr("Room token:"),
                                    "room_token_edit", GroupRows::kSpacer);
      if (StartupParameters* parameters = center->parameters())
        token->setText(Text(parameters->room_token));
    }
    client_type_ = basic.Edit(QObject::tr("Client type:"), "client_type_edit",
                              GroupRows::kNarrow);
    client_os_ = basic.Edit(QObject::tr("Client os:"), "client_os_edit",
                            GroupRows::kNarrow);
    client_version_ = basic.Edit(QObject::tr("Client version:"),
                                 "client_version_edit", GroupRows::kNarrow);
    client_netgate_ = basic.Edit(QObject::tr("Client netgate:"),
                                 "client_netgate_edit", GroupRows::kNarrow);
  }
  {
    GroupRows audio(column, QObject::tr("Audio module"), "audio_group");
    audio_servers_ = audio.Edit(QObject::tr("Audio server address list:"),
                                "audio_servers_edit", GroupRows::kWide);
    audio_current_ = audio.Edit(QObject::tr("Currently connected server:"),
                                "audio_current_edit", GroupRows::kSpacer);
    audio_channel_state_ =
        audio.Edit(QObject::tr("Channel connection status:"),
                   "audio_channel_state_edit", GroupRows::kNarrow);
    audio_channel_type_ =
        audio.Edit(QObject::tr("Channel connection type:"),
                   "audio_channel_type_edit", GroupRows::kNarrow);
    audio_device_ = audio.Edit(QObject::tr("Current device name:"),
                               "audio_device_edit", GroupRows::kWide);
    audio_speaking_ = audio.Edit(QObject::tr("Speaking state:"),
                                 "audio_speaking_edit", GroupRows::kNarrow);
    audio_encoding_ = audio.Edit(QObject::tr("Encoding type:"),
                                 "audio_encoding_edit", GroupRows::kNarrow);
    audio_delay_ = audio.Edit(QObject::tr("Encoding delay:"),
                              "audio_delay_edit", GroupRows::kNarrow);
    audio_send_ = audio.Edit(QObject::tr("Send state:"), "audio_send_edit",
                             GroupRows::kWide);
    // The table is made with the group's box as parent before it joins the grid. Its three labels
    // match the 3 columns that ShowMonitorReport passes to SetRowCount.
    receive_audio_ =
        MakeTable(audio.box(), "receive_audio_table", 120,
                  {QObject::tr("Device name"), QObject::tr("Receive fps"),
                   QObject::tr("Receive rate")},
                  {300, 120, 200});
    audio.Add(QObject::tr("Receive audio list:"), receive_audio_,
              GroupRows::kWide);
  }
  {
    GroupRows video(column, QObject::tr("Video module"), "video_group");
    video_servers_ = video.Edit(QObject::tr("Video server address list:"),
                                "video_servers_edit", GroupRows::kWide);
    video_current_ = video.Edit(QObject::tr("Currently connected server:"),
                                "video_current_edit", GroupRows::kSpacer);
    video_channels_ =
        MakeTable(video.box(), "video_channel_table", 150,
                  {QObject::tr("Channel number"), QObject::tr("Connect state"),
                   QObject::tr("Channel type")},
                  {300, 120, 200});
    video.Add(QObject::tr("Video channel list:"), video_channels_,
              GroupRows::kWide);
    // No widths are given, so all nine columns start from the header's section size, widened where
    // a label needs more. The count must stay equal to the 9 used when the rows are filled.
    send_video_ =
        MakeTable(video.box(), "send_video_table", 120,
                  {QObject::tr("Device name"), QObject::tr("Previewed state"),
                   QObject::tr("Encode resolution"), QObject::tr("Encode fps"),
                   QObject::tr("Encode quality"), QObject::tr("Send state"),
                   QObject::tr("Send channel"), QObject::tr("Send fps"),
                   QObject::tr("Send rate")},
                  {});
    video.Add(QObject::tr("Send video list:"), send_video_, GroupRows::kWide);
    // Only the device name column gets a width of its own; the other four follow the header.
    receive_video_ =
        MakeTable(video.box(), "receive_video_table", 120,
                  {QObject::tr("Device name"), QObject::tr("Receive state"),
                   QObject::tr("Receive channel"), QObject::tr("Receive fps"),
                   QObject::tr("Receive rate")},
                  {300});
    video.Add(QObject::tr("Receive video list:"), receive_video_,
              GroupRows::kWide);
  }
  if (has_whiteboard_) {
    whiteboard_ =
        AddServerGroup(column, QObject::tr("Whiteboard module"), "whiteboard",
                       QObject::tr("Whiteboard server address list:"));
  }
  if (has_screen_share_) {
    share_ = AddServerGroup(column, QObject::tr("Screen share module"),
                            "screen_share",
                            QObject::tr("Screen share server address list:"));
  }
  FinishDiagnosticsColumn(column);

  refresh_timer_ = new QTimer(this);
  refresh_timer_->setObjectName(QStringLiteral("refresh_timer"));
  connect(refresh_timer_, &QTimer::timeout, this,
          &ConfMonitorWindow::slot_Timeout);
  // The first tick comes one full period after this, so the fields are empty for one second for
  // the own account and at least two for another. The period is chosen once, while slot_Timeout
  // tests the account again at each tick.
  refresh_timer_->start(center->IsSelfAccount(account_)
                            ? kOwnRefreshMilliseconds
                            : kRemoteRefreshMilliseconds);
}

// The two branches differ in when the data appears: the own report is written before this returns,
// a remote one only when its answer arrives, possibly after further ticks.
void ConfMonitorWindow::slot_Timeout() {
  ConfDataCenter* center = MonitorCenter();
  if (center->IsSelfAccount(account_)) {
    // A fresh report for each tick, so nothing carries over from the last one. Without an engine
    // it is shown as constructed.
    QConfRemoteMonitor report;
    if (Base* engine = center->GetEngine())
      engine->FillRemoteMonitor(&report);
    ShowMonitorInfo(report);
    return;
  }
  ConfBusinessWrapper* wrapper = center->business_wrapper();
  Business* business = wrapper ? wrapper->business() : nullptr;
  // Without the business module the room is not entered.
  const int32_t result =
      business ? business->QueryRemoteMonitor(account_) : -2008;
  // Zero means only that the request was accepted; the values come later through
  // OnRemoteMonitorReport.
  if (result == 0)
    return;
  // Stopped before the box appears, because a running timer would query again every two seconds
  // and could raise a further box for each failure. Nothing starts it again: the window keeps its
  // last values, and fresh ones need it closed and opened anew.
  refresh_timer_->stop();
  // QT_TRANSLATE_NOOP only marks the literal for the translation tools and passes it on unchanged.
  MessageBoxWidget::Critical(
      this, QObject::tr("Error"),
      ErrorCodeText(
          QT_TRANSLATE_NOOP("QObject",
                            "Get monitor info failed! %1(Error code %2)"),
          result),
      QString(), true);
}

void ConfMonitorWindow::OnRemoteMonitorReport(
    const std::string& account,
    const QConfRemoteMonitor& report) {
  // Windows for several accounts can observe the same wrapper, so each takes only the answers for
  // its own.
  if (account == account_)
    ShowMonitorInfo(report);
}

void ConfMonitorWindow::OnNicknameChanged(const std::string& account,
                                          const std::string& /*old_nickname*/,
                                          const std::string& new_nickname) {
  // Uses the name delivered with the event rather than looking it up in the data center again.
  if (account == account_)
    SetDiagnosticsTitle(this, TitleFor(Text(new_nickname)));
}

// Adds or removes rows at the end only, so the rows above keep their items, and a selection there
// survives a refresh. Going from 5 rows to 3 removes rows 4 and 3; going back inserts rows 3 and 4
// with new items. Zero rows empties the table.
void ConfMonitorWindow::SetRowCount(QTableWidget* table,
                                    int rows,
                                    int columns) {
  // The callers pass the count the table was built with, so this normally does nothing. Rows
  // already present would get no items for added columns, and SetCell would skip those cells.
  if (table->columnCount() != columns)
    table->setColumnCount(columns);
  while (table->rowCount() > rows)
    table->removeRow(table->rowCount() - 1);
  while (table->rowCount() < rows) {
    const int row = table->rowCount();
    table->insertRow(row);
    // Each cell of a new row gets its item here, which is what lets SetCell write texts without
    // creating anything. The table owns the items and deletes them with their row.
    for (int column = 0; column < columns; ++column) {
      auto* item = new QTableWidgetItem();
      item->setTextAlignment(Qt::AlignCenter);
      table->setItem(row, column, item);
    }
  }
}

void ConfMonitorWindow::ShowMonitorInfo(const QConfRemoteMonitor& report) {
  ConfDataCenter* center = MonitorCenter();
  // While no record is found, the previous texts stay on screen and the timer goes on, so the
  // fields fill at a later report once the record is there.
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account_);
  if (attendee)
    ShowMonitorReport(report, *attendee);
}

// Joins two sources: the client's type, system, version and gateway come from the attendee record,
// while the room id and the media values come from the report. In each table row i shows entry i
// of the report's list, so if entries change order the texts are rewritten in place and a selected
// row may then show another entry.
void ConfMonitorWindow::ShowMonitorReport(const QConfRemoteMonitor& report,
                                          const QConfAttendee& attendee) {
  ConfDataCenter* center = MonitorCenter();
  const ConfRemoteMonitor& info = report.Get();
  const ConfAttendee& record = attendee.Get();

  SetIfChanged(room_id_, QStringLiteral("%1").arg(info.conf_id()));
  SetIfChanged(client_type_,
               QString::fromLatin1(QConfAttendee::TerminalTypeName(
                   static_cast<int32_t>(record.terminal_type()))));
  SetIfChanged(client_os_, Text(record.os_version()));
  SetIfChanged(client_version_, QObject::tr("Confernece client version:%1")
                                    .arg(Text(record.client_version())));
  SetIfChanged(client_netgate_, Text(record.gateway_address()));

  SetIfChanged(audio_servers_, Text(info.voice_server_address()));
  SetIfChanged(audio_current_, Text(info.cur_voice_server_address()));
  SetIfChanged(audio_channel_state_,
               ChannelState(info.voice_channel().connected()));
  SetIfChanged(audio_channel_type_, Text(info.voice_channel().connect_type()));
  const ConfRemoteMonitor_LocalVoiceStatus& voice = info.local_voice();
  SetIfChanged(audio_device_, Text(voice.dev_name()));
  SetIfChanged(audio_speaking_, voice.speaking() ? QObject::tr("Already speak")
                                                 : QObject::tr("Not speaking"));
  SetIfChanged(audio_encoding_, Text(voice.encode_type()));
  SetIfChanged(audio_delay_, QStringLiteral("%1").arg(voice.encode_delay()));
  // Sending at 50 fps and a rate of 32 gives "Sending     Fps: 50     Rate: 32.00kbps". When
  // nothing is sent, the figures are left out altogether.
  SetIfChanged(audio_send_,
               voice.sending()
                   ? QObject::tr("Sending     Fps: %1     Rate: %2kbps")
                         .arg(voice.send().fps())
                         .arg(voice.send().rate(), 0, 'f', 2)
                   : QObject::tr("Unsent"));

  // The table is sized before the loop because SetCell needs the items to exist. An empty list
  // removes all rows, so streams that have ended do not linger. The other tables below follow the
  // same order.
  SetRowCount(receive_audio_, info.remote_voices_size(), 3);
  for (int row = 0; row < info.remote_voices_size(); ++row) {
    const ConfRemoteMonitor_RemoteVoiceStatus& entry = info.remote_voices(row);
    SetCell(receive_audio_, row, 0, Text(entry.account()));
    SetCell(receive_audio_, row, 1,
            QStringLiteral("%1").arg(entry.receive().fps()));
    SetCell(receive_audio_, row, 2, Rate(entry.receive().rate()));
  }

  SetIfChanged(video_servers_, Text(info.video_server_address()));
  SetIfChanged(video_current_, Text(info.cur_video_server_address()));
  SetRowCount(video_channels_, info.video_channels_size(), 3);
  for (int row = 0; row < info.video_channels_size(); ++row) {
    const ConfRemoteMonitor_ChannelStatus& entry = info.video_channels(row);
    // The number is the position in the report's list, counted from zero: the first row reads
    // "Channel 0".
    SetCell(video_channels_, row, 0, QObject::tr("Channel %1").arg(row));
    SetCell(video_channels_, row, 1, ChannelState(entry.connected()));
    SetCell(video_channels_, row, 2, Text(entry.connect_type()));
  }
  SetRowCount(send_video_, info.local_videos_size(), 9);
  for (int row = 0; row < info.local_videos_size(); ++row) {
    const ConfRemoteMonitor_LocalVideoStatus& entry = info.local_videos(row);
    SetCell(send_video_, row, 0, Text(entry.dev_name()));
    SetCell(send_video_, row, 1,
            entry.previewed() ? QObject::tr("Previewed")
                              : QObject::tr("No previewed"));
    // 1280 by 720 reads "1280 * 720".
    SetCell(send_video_, row, 2,
            QStringLiteral("%1 * %2")
                .arg(entry.encode_width())
                .arg(entry.encode_height()));
    SetCell(send_video_, row, 3, QStringLiteral("%1").arg(entry.encode_fps()));
    SetCell(send_video_, row, 4,
            QStringLiteral("%1").arg(entry.encode_quality()));
    SetCell(send_video_, row, 5,
            entry.sending() ? QObject::tr("Sending") : QObject::tr("Not sent"));
    SetCell(send_video_, row, 6,
            QStringLiteral("%1").arg(entry.send_channel()));
    SetCell(send_video_, row, 7, QStringLiteral("%1").arg(entry.send().fps()));
    SetCell(send_video_, row, 8, Rate(entry.send().rate()));
  }
  SetRowCount(receive_video_, info.remote_videos_size(), 5);
  for (int row = 0; row < info.remote_videos_size(); ++row) {
    const ConfRemoteMonitor_RemoteVideoStatus& entry = info.remote_videos(row);
    SetCell(receive_video_, row, 0, Text(entry.account()));
    SetCell(receive_video_, row, 1,
            entry.receiving() ? QObject::tr("Receiving")
                              : QObject::tr("Not received"));
    SetCell(receive_video_, row, 2,
            QStringLiteral("%1").arg(entry.receive_channel()));
    SetCell(receive_video_, row, 3,
            QStringLiteral("%1").arg(entry.receive().fps()));
    SetCell(receive_video_, row, 4, Rate(entry.receive().rate()));
  }

  // The room's options may have come after the window was built: only the
  // groups that exist are written.
  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();
  // Everything above has been written by now; without options only the two optional groups keep
  // their texts.
  if (!options)
    return;
  // The flag tells whether the group was built, the option whether the room has it now. A group
  // built earlier but disabled since stays visible with its last texts.
  if (has_whiteboard_ && !options->Get().disable_whiteboard()) {
    FillServerFields(whiteboard_, info.whiteboard_server_address(),
                     info.cur_whiteboard_server_address(),
                     info.whiteboard_channel());
  }
  if (has_screen_share_ && !options->Get().disable_screen_share()) {
    FillServerFields(share_, info.screenshared_server_address(),
                     info.cur_screenshared_server_address(),
                     info.screenshare_channel());
  }
}

}  // namespace conf
