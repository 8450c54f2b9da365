/*
 * Sets up a camera reached over the network and connects it in two steps. OnConnect asks the
 * camera for its information with the typed login, OnGetInfoResult stores the answer and opens the
 * camera, and OnConnected saves the entry or frees the form for another try. Beside this, a search
 * fills a list from which OnCameraChosen copies address and port. busy_ stands for connecting and
 * searching_ for a search or a query about a chosen camera. Answers that arrive when their flag is
 * off are dropped.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_web_camera_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <set>
#include <string>

#include "base/bind.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/ip_source_settings.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_device_entry_dialog_parts.h"

namespace conf {
namespace {

// Marks an entry without an open camera. CloseCamera tests for it and puts it back.
constexpr uint16_t kNoWebCamera = 0xFFFF;
constexpr int kWebCameraDialogWidth = 420;

// Accepts 1 to 65535 without leading zeros.
const char kWebCameraPortPattern[] =
    "^([1-9]\\d{0,3})|([1-5]\\d{4})|(6[0-4]\\d{3})|(65[0-4]\\d{2})|"
    "(655[0-2]\\d)|(6553[0-5])$";

// Where a search probes when no settings are loaded: the WS-Discovery
// multicast group and port.
constexpr char kDefaultScanAddress[] = "239.255.255.250";
constexpr uint16_t kDefaultScanPort = 3702;
// The host is stored under Qt::UserRole and the port under this role, so the visible text of a
// list line can change without losing either.
constexpr int kFoundPortRole = Qt::UserRole + 1;

ConfDataCenter* WebCameraCenter() {
  return ConfDataCenter::GetInstance(true);
}

// The object name is the key by which the other methods find the field again. Without `span` the
// field takes column 1 alone.
QLineEdit* AddWebCameraLine(QGridLayout* grid,
                            QWidget* workspace,
                            int row,
                            const QString& label,
                            const char* name,
                            const QString& text,
                            bool span) {
  grid->addWidget(new QLabel(label, workspace), row, 0);
  auto* edit = new QLineEdit(text, workspace);
  edit->setObjectName(QString::fromLatin1(name));
  grid->addWidget(edit, row, 1, 1, span ? 2 : 1);
  return edit;
}

}  // namespace

// The entry comes before InitUI because SetupContent reads it, and observing starts once the
// widgets that OnConnected changes are built.
ConfModifyWebCameraDialog::ConfModifyWebCameraDialog(int entry_id,
                                                     QWidget* parent)
    : CustomDialog(parent) {
  ConfDataCenter* center = WebCameraCenter();
  entry_ = entry_id <= 0
               ? center->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_CAMERA)
               : center->FindExternalDeviceById(entry_id);
  InitUI();
  if (ConfWebCameraWrapper* wrapper = center->web_camera_wrapper())
    wrapper->AddObserver(this);
}

// Observing ends first, so no connection result comes in during teardown. A search and a
// connection are not pending together, so one clean-up is enough. The connection is dropped before
// the entry is removed, because CloseCamera needs the entry's device number.
ConfModifyWebCameraDialog::~ConfModifyWebCameraDialog() {
  ConfDataCenter* center = WebCameraCenter();
  if (ConfWebCameraWrapper* wrapper = center->web_camera_wrapper())
    wrapper->RemoveObserver(this);
  if (searching_)
    StopSearching();
  else if (busy_)
    AbandonConnection();
  if (entry_ && !entry_->remembered)
    center->RemoveExternalDevice(entry_->id);
}

// Gives null when there is no wrapper. Callers then either skip the call or use -1 as the result,
// which leads to their error message.
IPCamera* ConfModifyWebCameraDialog::Camera() const {
  ConfWebCameraWrapper* wrapper = WebCameraCenter()->web_camera_wrapper();
  return wrapper ? wrapper->ip_camera() : nullptr;
}

void ConfModifyWebCameraDialog::SetupContent(QWidget* workspace) {
  SetTitle(QObject::tr("Web camera"));
  buttons_ =
      MakeEntryButtonGroup(workspace, [this](int id) { OnButtonClicked(id); });
  QVBoxLayout* column = MakeEntryColumn(workspace);
  auto* grid = new QGridLayout();
  grid->setVerticalSpacing(10);
  grid->setContentsMargins(0, 0, 0, 0);
  // Columns 1 and 2 share spare width 2 to 1. The port field fills column 1 with a spacer beside
  // it, so it is shorter than the fields that span both.
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(2, 1);
  column->addLayout(grid);

  const bool kept = entry_ && entry_->remembered;
  const QString name =
      entry_ ? QString::fromStdString(entry_->name) : QString();
  const QString address =
      entry_ ? QString::fromStdString(entry_->address) : QString();
  // A stored port of 0 counts as not set and shows as 80.
  const int port = entry_ && entry_->port != 0 ? entry_->port : 80;
  const QString account =
      entry_ ? QString::fromStdString(entry_->user_name) : QString();
  const QString password =
      entry_ ? QString::fromStdString(entry_->password) : QString();

  QLineEdit* name_edit =
      AddWebCameraLine(grid, workspace, 0, QObject::tr("Web camera name:"),
                       "name_edit", name, true);
  QLineEdit* address_edit =
      AddWebCameraLine(grid, workspace, 1, QObject::tr("Web camera address:"),
                       "address_edit", address, true);
  address_edit->setReadOnly(kept);
  QLineEdit* port_edit =
      AddWebCameraLine(grid, workspace, 2, QObject::tr("Web camera port:"),
                       "port_edit", QString::number(port), false);
  port_edit->setValidator(new QRegExpValidator(
      QRegExp(QString::fromLatin1(kWebCameraPortPattern)), this));
  port_edit->setReadOnly(kept);
  grid->addItem(
      new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 2,
      2);
  AddWebCameraLine(grid, workspace, 3, QObject::tr("Authentication account:"),
                   "auth_account_edit", account, true);
  QLineEdit* password_edit = AddWebCameraLine(
      grid, workspace, 4, QObject::tr("Authentication password:"),
      "auth_password_edit", password, true);
  password_edit->setEchoMode(QLineEdit::Password);

  AddEntrySwitches(grid, 5, workspace, buttons_,
                   {{QT_TRANSLATE_NOOP("QObject", "Automatically connect"),
                     kAutoConnect, !entry_ || entry_->auto_connect},
                    {QT_TRANSLATE_NOOP("QObject", "Low delay"), kLowDelay,
                     !entry_ || entry_->cache == 0},
                    {QT_TRANSLATE_NOOP("QObject", "Disable audio"),
                     kDisableAudio, !entry_ || entry_->disable_audio}});

  auto* search_row = new QHBoxLayout();
  search_row->setSpacing(10);
  search_row->setContentsMargins(0, 0, 0, 0);
  search_button_ = new QPushButton(QObject::tr("Search"), workspace);
  search_button_->setObjectName(QStringLiteral("search_btn"));
  // An auto-default button can be pressed by Enter from a text field, which would start a search
  // while the user is filling in the form.
  search_button_->setAutoDefault(false);
  // A kept camera's address and port stay as they are.
  search_button_->setEnabled(!kept);
  QObject::connect(search_button_, &QPushButton::clicked, this,
                   [this] { OnSearch(); });
  search_row->addWidget(search_button_);
  search_status_ = new QLabel(workspace);
  search_status_->setObjectName(QStringLiteral("search_status_label"));
  search_row->addWidget(search_status_, 1);
  column->addLayout(search_row);
  found_list_ = new QListWidget(workspace);
  found_list_->setObjectName(QStringLiteral("found_camera_list"));
  found_list_->setMaximumHeight(100);
  found_list_->hide();
  // Clicked serves the mouse and activated the keyboard as well. One action can raise both; if the
  // first started a query, the searching_ check in OnCameraChosen stops the second.
  QObject::connect(found_list_, &QListWidget::itemClicked, this,
                   [this](QListWidgetItem* item) { OnCameraChosen(item); });
  QObject::connect(found_list_, &QListWidget::itemActivated, this,
                   [this](QListWidgetItem* item) { OnCameraChosen(item); });
  column->addWidget(found_list_);

  AddEntryButtonRow(column, workspace, buttons_, kept, kSave, kCancel);

  name_edit->setFocus(Qt::OtherFocusReason);
  setMinimumWidth(kWebCameraDialogWidth);
}

void ConfModifyWebCameraDialog::OnButtonClicked(int id) {
  if (id == kSave)
    OnConnect();
  else if (id == kCancel)
    OnCancel();
}

// First step of connecting. Name, cache and switches go into the entry at once. Address, port and
// login wait in the requested_ members until the camera has answered, so a failed query leaves the
// entry's stored access data as it was.
void ConfModifyWebCameraDialog::OnConnect() {
  auto* name = findChild<QLineEdit*>(QStringLiteral("name_edit"));
  auto* address = findChild<QLineEdit*>(QStringLiteral("address_edit"));
  auto* port = findChild<QLineEdit*>(QStringLiteral("port_edit"));
  auto* account = findChild<QLineEdit*>(QStringLiteral("auth_account_edit"));
  auto* password = findChild<QLineEdit*>(QStringLiteral("auth_password_edit"));
  QAbstractButton* low_delay = buttons_ ? buttons_->button(kLowDelay) : nullptr;
  QAbstractButton* auto_connect =
      buttons_ ? buttons_->button(kAutoConnect) : nullptr;
  QAbstractButton* disable_audio =
      buttons_ ? buttons_->button(kDisableAudio) : nullptr;
  if (!name || !address || !port || !account || !password || !low_delay ||
      !auto_connect || !disable_audio) {
    ShowEntryError(this, QObject::tr("UI error!"), true);
    return;
  }
  // Blanks count as text: nothing is trimmed.
  struct Required {
    QLineEdit* edit;
    const char* message;
  };
  const Required required[] = {
      {name, QT_TRANSLATE_NOOP("QObject", "Web camera name cannot be empty!")},
      {address,
       QT_TRANSLATE_NOOP("QObject", "Web camera address cannot be empty!")},
      {port, QT_TRANSLATE_NOOP("QObject", "Web camera port cannot be empty!")},
  };
  // The fields are checked in the order listed, and the first empty one gets the message and the
  // focus. Account and password are not in the list and may be empty.
  for (const Required& field : required) {
    if (field.edit->text().isEmpty()) {
      ShowEntryError(
          this, QCoreApplication::translate("QObject", field.message), true);
      field.edit->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  IPCamera* camera = Camera();
  if (!entry_)
    return;
  entry_->name = name->text().toStdString();
  entry_->cache = low_delay->isChecked() ? 0 : 300;
  entry_->auto_connect = auto_connect->isChecked();
  entry_->disable_audio = disable_audio->isChecked();

  requested_address_ = address->text().toStdString();
  bool port_ok = false;
  requested_port_ = port->text().toUShort(&port_ok, 10);
  requested_account_ = account->text().toStdString();
  requested_password_ = password->text().toStdString();
  // Without a camera module the result is -1 and takes the same error path as a request that could
  // not start. The callback is bound to a weak pointer, so an answer that comes after the dialog
  // is gone calls nothing.
  const int32_t result =
      camera
          ? camera->GetCameraInfo(
                requested_address_, requested_port_, requested_account_,
                requested_password_,
                base::BindRepeating(&ConfModifyWebCameraDialog::OnGetInfoResult,
                                    weak_factory_.GetWeakPtr()))
          : -1;
  if (result != 0) {
    ShowEntryError(
        this,
        ErrorCodeText(QT_TRANSLATE_NOOP("QObject",
                                        "Get web camera info "
                                        "failure! %1(Error code %2)"),
                      result),
        true);
    return;
  }
  // Zero means that the request is under way. OnGetInfoResult takes the answer only while busy_ is
  // set.
  SetBusy(true);
}

// Second step of connecting. An answer that arrives after Cancel finds busy_ false and changes
// nothing.
void ConfModifyWebCameraDialog::OnGetInfoResult(
    const IPCameraSearchResult& result) {
  if (!busy_)
    return;
  if (result.result != 0) {
    SetBusy(false);
    ShowEntryError(
        this,
        ErrorCodeText(QT_TRANSLATE_NOOP("QObject",
                                        "Get web camera info "
                                        "failure! %1(Error code %2)"),
                      result.result),
        false);
    return;
  }
  if (!entry_)
    return;
  // The camera's report is copied whole first, and the requested address, port and login are then
  // written over it. In the other order the copy would replace them.
  entry_->camera_info = result.info;
  entry_->address = requested_address_;
  entry_->port = requested_port_;
  entry_->user_name = requested_account_;
  entry_->password = requested_password_;
  entry_->camera_info.entry.address = requested_address_;
  entry_->camera_info.entry.port = requested_port_;
  entry_->camera_info.user_name = requested_account_;
  entry_->camera_info.password = requested_password_;
  entry_->ptz_supported = result.info.ptz_supported;
  // The first channel with a main stream, else the first with a sub stream.
  entry_->channel_index = 0;
  entry_->main_stream = true;
  const std::vector<IPCameraProfile>& channels = result.info.profiles;
  // The loop stops at the first channel that has either URL, and within a channel the main stream
  // wins. If channel 0 has just a sub stream and channel 1 has a main stream, the choice is
  // channel 0 with main_stream false.
  for (size_t i = 0; i < channels.size(); ++i) {
    if (!channels[i].main_stream_url.empty()) {
      entry_->channel_index = static_cast<int32_t>(i);
      entry_->main_stream = true;
      break;
    }
    if (!channels[i].sub_stream_url.empty()) {
      entry_->channel_index = static_cast<int32_t>(i);
      entry_->main_stream = false;
      break;
    }
  }
  // On success busy_ stays set, because the connection result is still to come through
  // OnConnected. On failure none is awaited, so the form is freed here.
  if (!WebCameraCenter()->OpenWebCamera(entry_)) {
    SetBusy(false);
    ShowEntryError(this, QObject::tr("Connect web camera device failure!"),
                   false);
  }
}

// Last step of connecting. The id is cut to 16 bits to match the stored device number, and results
// for other cameras or outside an attempt are ignored.
void ConfModifyWebCameraDialog::OnConnected(int32_t device_id, int32_t error) {
  if (!entry_ || !busy_ ||
      entry_->device_number != static_cast<uint16_t>(device_id)) {
    return;
  }
  // Cleared before both outcomes: a failed attempt leaves an editable form, and after a success
  // the destructor does not take the open camera for an unfinished connection.
  SetBusy(false);
  if (error != 0) {
    // The media is gone already; the module forgets the camera here (the
    // device tree may have done so first, which changes nothing), so that
    // another try opens it anew.
    CloseCamera();
    ShowEntryError(
        this,
        ErrorCodeText(QT_TRANSLATE_NOOP("QObject",
                                        "Connect web camera device "
                                        "failure! %1(Error code %2)"),
                      error),
        false);
    return;
  }
  // Kept from now on, whether or not the device tree saw the result
  // first: the save below writes only kept entries.
  entry_->opened = true;
  entry_->remembered = true;
  if (ConfSettingData* settings = WebCameraCenter()->settings())
    settings->Save();
  accept();
}

// Acts by phase. While the information request is running, this attempt has opened nothing, so
// stopping the request is enough. After that the camera may have a device number, and CloseCamera
// gives it up.
void ConfModifyWebCameraDialog::AbandonConnection() {
  IPCamera* camera = Camera();
  if (camera && camera->IsSearching()) {
    camera->StopSearch();
    return;
  }
  CloseCamera();
}

// The number and the flag are reset even without a module, so calling this again does nothing.
void ConfModifyWebCameraDialog::CloseCamera() {
  IPCamera* camera = Camera();
  if (entry_ && entry_->device_number != kNoWebCamera) {
    if (camera)
      camera->CloseCamera(entry_->device_number);
    entry_->device_number = kNoWebCamera;
    entry_->opened = false;
  }
}

void ConfModifyWebCameraDialog::OnSearch() {
  if (searching_ || busy_)
    return;
  IPCamera* camera = Camera();
  // The built-in address and port apply only when no settings are loaded. The request takes them
  // as one string with a colon between them.
  std::string address = kDefaultScanAddress;
  uint16_t port = kDefaultScanPort;
  if (ConfSettingData* settings = WebCameraCenter()->settings()) {
    address = settings->external_device.webcamera.scan.ip;
    port = settings->external_device.webcamera.scan.port;
  }
  // Old finds are removed before the request, so a search that cannot start does not leave them on
  // show.
  found_list_->clear();
  found_list_->hide();
  const int32_t result =
      camera
          ? camera->SearchCameras(
                base::BindRepeating(&ConfModifyWebCameraDialog::OnSearchResult,
                                    weak_factory_.GetWeakPtr()),
                address + ":" + std::to_string(port))
          : -1;
  if (result != 0) {
    search_status_->clear();
    ShowEntryError(
        this,
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject",
                              "Web camera search failed! %1(Error code %2)"),
            result),
        true);
    return;
  }
  SetSearching(true);
}

// Takes the answer to OnSearch. It is dropped when the search was stopped in the meantime.
void ConfModifyWebCameraDialog::OnSearchResult(
    const IPCameraSearchResult& result) {
  if (!searching_)
    return;
  SetSearching(false);
  // A camera answering on several addresses of one host is listed once.
  std::set<std::string> hosts;
  if (result.result == 0) {
    // The host alone decides what counts as a duplicate, not the port: one host reported with
    // ports 80 and 8080 is listed once, with the port that came first. Entries without an address
    // are skipped.
    for (const IPCameraEntry& camera : result.cameras) {
      if (camera.address.empty() || !hosts.insert(camera.address).second)
        continue;
      // Passing the list as parent appends the line and makes the list its owner.
      auto* item = new QListWidgetItem(QString::fromStdString(camera.address) +
                                           QLatin1Char(':') +
                                           QString::number(camera.port),
                                       found_list_);
      item->setData(Qt::UserRole, QString::fromStdString(camera.address));
      item->setData(kFoundPortRole, camera.port);
    }
  }
  // A failed search ends here too, since it adds no lines. The message has to come after
  // SetSearching(false), which blanks the status.
  if (found_list_->count() == 0) {
    search_status_->setText(QObject::tr("No web camera was found."));
    return;
  }
  search_status_->clear();
  found_list_->show();
}

// Copies the chosen camera into the form. A read-only address belongs to a remembered camera, so a
// choice must not replace it.
void ConfModifyWebCameraDialog::OnCameraChosen(QListWidgetItem* item) {
  if (!item || busy_ || searching_)
    return;
  auto* address = findChild<QLineEdit*>(QStringLiteral("address_edit"));
  auto* port = findChild<QLineEdit*>(QStringLiteral("port_edit"));
  auto* account = findChild<QLineEdit*>(QStringLiteral("auth_account_edit"));
  auto* password = findChild<QLineEdit*>(QStringLiteral("auth_password_edit"));
  if (!address || !port || !account || !password || address->isReadOnly())
    return;
  const QString host = item->data(Qt::UserRole).toString();
  const int number = item->data(kFoundPortRole).toInt();
  address->setText(host);
  port->setText(QString::number(number));
  // A camera tells its name and whether it can pan, tilt and zoom only to
  // its login: with one typed in, the chosen camera is asked, one at a
  // time, while the others stay as address and port.
  IPCamera* camera = Camera();
  if (!camera || account->text().isEmpty())
    return;
  // The line is passed by its row, and OnChosenCameraInfo looks it up again and stops if it is no
  // longer there.
  const int32_t result = camera->GetCameraInfo(
      host.toStdString(), number, account->text().toStdString(),
      password->text().toStdString(),
      base::BindRepeating(&ConfModifyWebCameraDialog::OnChosenCameraInfo,
                          weak_factory_.GetWeakPtr(), found_list_->row(item)));
  // The query shares searching_ with a search, so Cancel can stop it and Save stays disabled
  // meanwhile. If it cannot start there is no message, as address and port are already filled in.
  if (result == 0)
    SetSearching(true);
}

// Adds what the camera told about itself to its line in the list. A failed query changes nothing
// but the searching state.
void ConfModifyWebCameraDialog::OnChosenCameraInfo(
    int row,
    const IPCameraSearchResult& result) {
  if (!searching_)
    return;
  SetSearching(false);
  QListWidgetItem* item = found_list_->item(row);
  if (result.result != 0 || !item)
    return;
  const QString name = QString::fromStdString(result.info.name);
  // The text is rebuilt from the stored host and port rather than added to the shown one, so
  // asking the same camera twice does not repeat its name. A camera called Lobby on port 80 reads
  // as host:80, then Lobby, then (PTZ) if it can move.
  QString text = item->data(Qt::UserRole).toString() + QLatin1Char(':') +
                 QString::number(item->data(kFoundPortRole).toInt());
  if (!name.isEmpty())
    text += QStringLiteral("  ") + name;
  if (result.info.ptz_supported)
    text += QStringLiteral("  ") + QObject::tr("(PTZ)");
  item->setText(text);
  auto* name_edit = findChild<QLineEdit*>(QStringLiteral("name_edit"));
  // The reported name only fills a blank field; a name already typed stays.
  if (name_edit && name_edit->text().isEmpty())
    name_edit->setText(name);
}

// Clearing searching_ makes OnSearchResult and OnChosenCameraInfo ignore an answer that is already
// on its way.
void ConfModifyWebCameraDialog::StopSearching() {
  if (IPCamera* camera = Camera())
    camera->StopSearch();
  SetSearching(false);
  search_status_->clear();
}

void ConfModifyWebCameraDialog::SetSearching(bool searching) {
  searching_ = searching;
  search_button_->setEnabled(!searching);
  search_status_->setText(searching ? QObject::tr("Searching...") : QString());
  // The module answers one request at a time.
  SetEntryButtonsEnabled(buttons_, {kSave}, !searching && !busy_);
}

// Steps back one stage at a time. A search, or the information request of a connection, is stopped
// and the dialog stays open so the input can be changed. Once the camera is being opened, or when
// nothing is pending, the dialog is rejected.
void ConfModifyWebCameraDialog::OnCancel() {
  if (searching_) {
    StopSearching();
    return;
  }
  IPCamera* camera = Camera();
  if (camera && camera->IsSearching()) {
    camera->StopSearch();
    SetBusy(false);
    return;
  }
  if (busy_) {
    // busy_ goes first, so OnConnected drops a result that arrives because of the close.
    SetBusy(false);
    AbandonConnection();
  }
  reject();
}

// Checks the same stages in the same order as OnCancel, and hands over to it when neither a search
// nor an information request is running.
bool ConfModifyWebCameraDialog::AllowEscapeClose() {
  if (searching_) {
    StopSearching();
    return true;
  }
  IPCamera* camera = Camera();
  if (camera && camera->IsSearching()) {
    camera->StopSearch();
    SetBusy(false);
    return true;
  }
  OnCancel();
  return false;
}

// Cancel is not among the locked buttons, so the attempt can be given up at each stage.
void ConfModifyWebCameraDialog::SetBusy(bool busy) {
  busy_ = busy;
  for (const char* name : {"name_edit", "address_edit", "port_edit",
                           "auth_account_edit", "auth_password_edit"}) {
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name)))
      edit->setEnabled(!busy);
  }
  SetEntryButtonsEnabled(
      buttons_, {kLowDelay, kAutoConnect, kDisableAudio, kSave}, !busy);
  // For a remembered camera the button stays disabled as SetupContent left it, even after a failed
  // attempt has freed the rest of the form.
  if (search_button_ && !(entry_ && entry_->remembered))
    search_button_->setEnabled(!busy);
}

}  // namespace conf
