/*
 * Edits one network stream entry and connects it. The constructor gets the entry from
 * ConfDataCenter, SetupContent fills the form from it, and OnConnect writes the form back and has
 * the stream opened. The outcome comes later through OnConnected, which saves and accepts, or
 * closes the stream and leaves the dialog up for another try. Meanwhile busy_ marks the pending
 * attempt: it locks the input, lets OnConnected take the result, and tells OnCancel and the
 * destructor that a stream has to be closed.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_network_streaming_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_device_entry_dialog_parts.h"

namespace conf {
namespace {

constexpr uint16_t kNoStreamDevice = 0xFFFF;
constexpr int kStreamingDialogWidth = 420;

ConfDataCenter* StreamingCenter() {
  return ConfDataCenter::GetInstance(true);
}

}  // namespace

// The entry is fetched before InitUI because SetupContent reads entry_ for its initial texts. If
// the lookup yields null, the form starts with empty texts and OnConnect returns before opening
// anything.
ConfModifyNetworkStreamingDialog::ConfModifyNetworkStreamingDialog(
    int entry_id,
    QWidget* parent)
    : CustomDialog(parent) {
  ConfDataCenter* center = StreamingCenter();
  entry_ = entry_id <= 0
               ? center->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_STREAM)
               : center->FindExternalDeviceById(entry_id);
  InitUI();
  if (ConfNetworkStreamingWrapper* wrapper =
          center->network_streaming_wrapper()) {
    wrapper->AddObserver(this);
  }
}

// Observing ends first, so closing the stream cannot call back into a dialog that is being torn
// down. The stream is closed before the entry is removed, because CloseStream takes the device
// number from entry_.
ConfModifyNetworkStreamingDialog::~ConfModifyNetworkStreamingDialog() {
  ConfDataCenter* center = StreamingCenter();
  if (ConfNetworkStreamingWrapper* wrapper =
          center->network_streaming_wrapper()) {
    wrapper->RemoveObserver(this);
  }
  if (busy_)
    CloseStream();
  if (entry_ && !entry_->remembered)
    center->RemoveExternalDevice(entry_->id);
}

// The input fields are not kept as members. OnConnect and SetBusy find them again by the object
// names set here, so a name changed here has to change there too.
void ConfModifyNetworkStreamingDialog::SetupContent(QWidget* workspace) {
  SetTitle(QObject::tr("Network streaming device"));
  buttons_ =
      MakeEntryButtonGroup(workspace, [this](int id) { OnButtonClicked(id); });
  QVBoxLayout* column = MakeEntryColumn(workspace);
  auto* grid = new QGridLayout();
  grid->setVerticalSpacing(10);
  grid->setContentsMargins(0, 0, 0, 0);
  column->addLayout(grid);

  const bool kept = entry_ && entry_->remembered;
  struct Line {
    const char* label;
    const char* name;
    QString text;
    bool masked;
  };
  const Line lines[] = {
      {QT_TRANSLATE_NOOP("QObject", "Stream name:"), "name_edit",
       entry_ ? QString::fromStdString(entry_->name) : QString(), false},
      {QT_TRANSLATE_NOOP("QObject", "Authentication account:"),
       "auth_account_edit",
       entry_ ? QString::fromStdString(entry_->user_name) : QString(), false},
      {QT_TRANSLATE_NOOP("QObject", "Authentication password:"),
       "auth_password_edit",
       entry_ ? QString::fromStdString(entry_->password) : QString(), true},
  };
  // Rows 0 to 2 take name, account and password, so the address lands on row 3 and the switches
  // start at row 4.
  int row = 0;
  for (const Line& line : lines) {
    grid->addWidget(
        new QLabel(QCoreApplication::translate("QObject", line.label),
                   workspace),
        row, 0);
    auto* edit = new QLineEdit(line.text, workspace);
    edit->setObjectName(QString::fromLatin1(line.name));
    if (line.masked)
      edit->setEchoMode(QLineEdit::Password);
    grid->addWidget(edit, row, 1, 1, 2);
    ++row;
  }
  grid->addWidget(new QLabel(QObject::tr("Stream address:"), workspace), row, 0,
                  Qt::AlignTop);
  auto* address = new QTextEdit(workspace);
  address->setObjectName(QStringLiteral("address_edit"));
  address->setAcceptRichText(false);
  address->setPlainText(entry_ ? QString::fromStdString(entry_->url)
                               : QString());
  address->setReadOnly(kept);
  grid->addWidget(address, row, 1, 1, 2);
  ++row;
  // A cache of 0 shows as low delay and 300 does not. Without an entry, low delay starts unchecked
  // and the other two switches checked.
  AddEntrySwitches(grid, row, workspace, buttons_,
                   {{QT_TRANSLATE_NOOP("QObject", "Automatically connect"),
                     kAutoConnect, !entry_ || entry_->auto_connect},
                    {QT_TRANSLATE_NOOP("QObject", "Low delay"), kLowDelay,
                     entry_ && entry_->cache == 0},
                    {QT_TRANSLATE_NOOP("QObject", "Disable audio"),
                     kDisableAudio, !entry_ || entry_->disable_audio}});
  AddEntryButtonRow(column, workspace, buttons_, kept, kSave, kCancel);

  if (auto* name =
          workspace->findChild<QLineEdit*>(QStringLiteral("name_edit")))
    name->setFocus(Qt::OtherFocusReason);
  setMinimumWidth(kStreamingDialogWidth);
}

void ConfModifyNetworkStreamingDialog::OnButtonClicked(int id) {
  if (id == kSave)
    OnConnect();
  else if (id == kCancel)
    OnCancel();
}

void ConfModifyNetworkStreamingDialog::OnConnect() {
  auto* name = findChild<QLineEdit*>(QStringLiteral("name_edit"));
  auto* account = findChild<QLineEdit*>(QStringLiteral("auth_account_edit"));
  auto* password = findChild<QLineEdit*>(QStringLiteral("auth_password_edit"));
  auto* address = findChild<QTextEdit*>(QStringLiteral("address_edit"));
  QAbstractButton* low_delay = buttons_ ? buttons_->button(kLowDelay) : nullptr;
  QAbstractButton* auto_connect =
      buttons_ ? buttons_->button(kAutoConnect) : nullptr;
  QAbstractButton* disable_audio =
      buttons_ ? buttons_->button(kDisableAudio) : nullptr;
  if (!name || !account || !password || !address || !low_delay ||
      !auto_connect || !disable_audio) {
    ShowEntryError(this, QObject::tr("UI error!"), true);
    return;
  }
  // Name and address are required, while account and password may stay empty. Nothing is trimmed,
  // so a single blank passes.
  if (name->text().isEmpty()) {
    ShowEntryError(this, QObject::tr("Network streaming name cannot be empty!"),
                   true);
    name->setFocus(Qt::OtherFocusReason);
    return;
  }
  const QString url = address->toPlainText();
  if (url.isEmpty()) {
    ShowEntryError(
        this, QObject::tr("Network streaming address cannot be empty!"), true);
    address->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!entry_)
    return;
  entry_->name = name->text().toStdString();
  // The switch is stored as a cache value, and SetupContent turns it back into the switch by
  // comparing with 0.
  entry_->cache = low_delay->isChecked() ? 0 : 300;
  entry_->auto_connect = auto_connect->isChecked();
  entry_->disable_audio = disable_audio->isChecked();
  entry_->url = url.toStdString();
  entry_->user_name = account->text().toStdString();
  entry_->password = password->text().toStdString();
  // The entry is the only argument, so it has to be filled in before this call. When opening
  // fails, the typed values stay in the entry and the form stays enabled.
  if (!StreamingCenter()->OpenNetworkStreaming(entry_)) {
    ShowEntryError(
        this, QObject::tr("Connect network streaming device failure!"), true);
    return;
  }
  SetBusy(true);
}

// A result counts only while this dialog is waiting, and only for its own stream. The id is cut to
// 16 bits to compare with the stored number: with 7 stored, a result for 7 is taken and one for 8
// is ignored.
void ConfModifyNetworkStreamingDialog::OnConnected(int32_t device_id,
                                                   int32_t error) {
  if (!entry_ || !busy_ ||
      entry_->device_number != static_cast<uint16_t>(device_id)) {
    return;
  }
  // This comes before both outcomes. After a failure the form can be edited again, and after a
  // success the destructor finds busy_ false and leaves the connected stream open.
  SetBusy(false);
  if (error != 0) {
    // The media is gone already; the module forgets the stream here (the
    // device tree may have done so first, which changes nothing), so that
    // another try opens it anew.
    CloseStream();
    ShowEntryError(this,
                   ErrorCodeText(QT_TRANSLATE_NOOP("QObject",
                                                   "Connect network streaming "
                                                   "device failure! %1(Error "
                                                   "code %2)"),
                                 error),
                   false);
    return;
  }
  // Kept from now on, whether or not the device tree saw the result
  // first: the save below writes only kept entries.
  entry_->opened = true;
  entry_->remembered = true;
  if (ConfSettingData* settings = StreamingCenter()->settings())
    settings->Save();
  accept();
}

// Closes the stream if the module is reachable, and resets the number and the flag either way. The
// reset makes a second call return at once.
void ConfModifyNetworkStreamingDialog::CloseStream() {
  if (!entry_ || entry_->device_number == kNoStreamDevice)
    return;
  ConfNetworkStreamingWrapper* wrapper =
      StreamingCenter()->network_streaming_wrapper();
  if (wrapper && wrapper->ip_stream())
    wrapper->ip_stream()->CloseStream(entry_->device_number);
  entry_->device_number = kNoStreamDevice;
  entry_->opened = false;
}

// Clearing busy_ before the close makes OnConnected drop a result that arrives during or after it,
// and keeps the destructor from closing a second time.
void ConfModifyNetworkStreamingDialog::OnCancel() {
  if (busy_) {
    SetBusy(false);
    CloseStream();
  }
  reject();
}

bool ConfModifyNetworkStreamingDialog::AllowEscapeClose() {
  OnCancel();
  return false;
}

// Cancel is left out of the buttons below, so a pending connection can still be abandoned while
// the rest of the form is locked.
void ConfModifyNetworkStreamingDialog::SetBusy(bool busy) {
  busy_ = busy;
  for (const char* name :
       {"name_edit", "auth_account_edit", "auth_password_edit"}) {
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name)))
      edit->setEnabled(!busy);
  }
  if (auto* address = findChild<QTextEdit*>(QStringLiteral("address_edit")))
    address->setEnabled(!busy);
  SetEntryButtonsEnabled(
      buttons_, {kLowDelay, kAutoConnect, kDisableAudio, kSave}, !busy);
}

}  // namespace conf
