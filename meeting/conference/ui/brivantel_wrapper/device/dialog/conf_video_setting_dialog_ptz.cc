// The camera-control section of the video device setting dialog: how a
// local camera's pan-tilt-zoom control is wired (protocol, serial port,
// line speed, address). Every change is stored at once and control is
// reopened with it; "None" closes control and forgets the setting.
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegExp>
#include <QRegExpValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_video_setting_dialog.h"
#include "widgets/custom_combo_box.h"

namespace conf {
namespace {

// Builds the foldable wiring section, shows the stored setting in it and writes changes back.
// BuildPtzSection creates the controls under fixed object names and the other methods find them by
// those names, so a control renamed in one place is silently passed over in the others.
// LoadPtzSetting fills the controls from the data center. A user's change runs ApplyPtzSetting,
// which reads all four controls together, stores them, reopens control and saves; the first
// protocol item closes control instead. Without a serial port the group is disabled and loading is
// skipped.
constexpr int kPtzBaudVisibleItems = 5;
// The group is the last item of the scroll area; it has its size once
// the layout has run.
constexpr int kPtzScrollDelayMs = 100;
// 0 to 255 without leading zeros.
const char kPtzAddressPattern[] =
    "^(0)|([1-9]\\d{0,1})|(1\\d{2})|(2[0-4]\\d{1})|(25[0-5])$";

ConfDataCenter* PtzCenter() {
  return ConfDataCenter::GetInstance(true);
}

CustomComboBox* MakePtzCombo(QWidget* parent, const char* name) {
  auto* combo = new CustomComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setItemDelegate(new QStyledItemDelegate(combo));
  return combo;
}

// The item whose data is `data` becomes current; none when no item has it.
void SelectPtzItem(QComboBox* combo, const QVariant& data) {
  // findData gives -1 when nothing matches, and index -1 clears the selection. A stored port that
  // is not in the list thus shows as no choice instead of as some other port.
  combo->setCurrentIndex(combo->findData(data));
}

}  // namespace

void ConfVideoSettingDialog::BuildPtzSection(QWidget* content,
                                             QGridLayout* grid,
                                             int row) {
  auto* show = new QCheckBox(content);
  show->setObjectName(QStringLiteral("show_ptz_check"));
  UpdatePtzCheckText(show);
  // buttons_ has to exist by now. OnShowPtzToggled finds the check box again through this id.
  buttons_->addButton(show, kShowPtzButton);
  // row moves on here so that the group, added at the end, lands right below: with row 5 the check
  // box takes 5 and the group 6.
  grid->addWidget(show, row++, 0, 1, 2);

  auto* group = new QGroupBox(QObject::tr("PTZ setting"), content);
  group->setObjectName(QStringLiteral("ptz_group"));
  const std::vector<std::string> ports = PtzCenter()->GetSerialPortNames();
  auto* layout = new QGridLayout(group);
  layout->setVerticalSpacing(15);
  layout->setContentsMargins(20, 20, 20, 20);

  auto* tip = new QLabel(QObject::tr("No detectable COM interface!"), group);
  tip->setObjectName(QStringLiteral("ptz_tip"));
  tip->setAlignment(Qt::AlignCenter);
  tip->hide();
  layout->addWidget(tip, 0, 0, 1, 3);

  layout->addWidget(new QLabel(QObject::tr("PTZ protocol type:"), group), 1, 0);
  CustomComboBox* type = MakePtzCombo(group, "ptz_type");
  FillPtzProtocolCombo(type);
  layout->addWidget(type, 1, 1, 1, 2);
  // activated is sent for a user's choice only, even when the same item is chosen again. The
  // setCurrentIndex calls of LoadPtzSetting therefore store nothing; currentIndexChanged would
  // send them back through ApplyPtzSetting.
  connect(type, qOverload<int>(&QComboBox::activated), this,
          &ConfVideoSettingDialog::OnPtzTypeActivated);

  layout->addWidget(new QLabel(QObject::tr("PTZ com port:"), group), 2, 0);
  CustomComboBox* port = MakePtzCombo(group, "ptz_com_port");
  FillComboFromList(port, ports);
  layout->addWidget(port, 2, 1, 1, 2);
  connect(port, qOverload<int>(&QComboBox::activated), this,
          &ConfVideoSettingDialog::OnPtzComPortActivated);

  layout->addWidget(new QLabel(QObject::tr("PTZ baud rate:"), group), 3, 0);
  CustomComboBox* baud = MakePtzCombo(group, "ptz_baud_rate");
  baud->setMaxVisibleItems(kPtzBaudVisibleItems);
  FillBaudRateCombo(baud);
  layout->addWidget(baud, 3, 1, 1, 2);
  connect(baud, qOverload<int>(&QComboBox::activated), this,
          &ConfVideoSettingDialog::OnPtzBaudRateActivated);

  layout->addWidget(new QLabel(QObject::tr("PTZ address bit:"), group), 4, 0);
  auto* address = new QLineEdit(group);
  address->setObjectName(QStringLiteral("ptz_address_bit_edit"));
  address->setValidator(new QRegExpValidator(
      QRegExp(QString::fromLatin1(kPtzAddressPattern)), this));
  layout->addWidget(address, 4, 1);
  // textEdited, unlike textChanged, is not sent for setText, so showing a stored address does not
  // write it back.
  connect(address, &QLineEdit::textEdited, this,
          &ConfVideoSettingDialog::OnPtzAddressEdited);
  layout->addWidget(new QLabel(QStringLiteral("(0 - 255)"), group), 4, 2);

  // The tip shown here is also the mark by which LoadPtzSetting knows that there is no port to
  // load a setting for.
  if (ports.empty()) {
    group->setEnabled(false);
    tip->show();
  }
  group->hide();
  grid->addWidget(group, row, 0, 1, 2);
}

void ConfVideoSettingDialog::UpdatePtzCheckText(QAbstractButton* check) {
  check->setText(check->isChecked() ? QObject::tr("Hide PTZ setting")
                                    : QObject::tr("Display PTZ setting"));
}

void ConfVideoSettingDialog::OnShowPtzToggled() {
  QAbstractButton* check =
      buttons_ ? buttons_->button(kShowPtzButton) : nullptr;
  if (!check)
    return;
  if (auto* group = findChild<QGroupBox*>(QStringLiteral("ptz_group"))) {
    group->setVisible(check->isChecked());
    if (check->isChecked()) {
      // Bound to the dialog: nothing runs once it is gone.
      QTimer::singleShot(kPtzScrollDelayMs, this, [this] { ScrollToBottom(); });
    }
  }
  UpdatePtzCheckText(check);
}

void ConfVideoSettingDialog::ScrollToBottom() {
  if (auto* scroll =
          findChild<QScrollArea*>(QStringLiteral("workspace_scroll")))
    scroll->verticalScrollBar()->setValue(
        scroll->verticalScrollBar()->maximum());
}

void ConfVideoSettingDialog::SetPtzControlsEnabled(bool enabled) {
  // The protocol combo is not in this list. It has to stay usable, since choosing a protocol is
  // what enables the other three again.
  for (const char* name : {"ptz_com_port", "ptz_baud_rate"}) {
    if (auto* combo = findChild<QComboBox*>(QString::fromLatin1(name)))
      combo->setEnabled(enabled);
  }
  if (auto* address =
          findChild<QLineEdit*>(QStringLiteral("ptz_address_bit_edit")))
    address->setEnabled(enabled);
}

void ConfVideoSettingDialog::LoadPtzSetting() {
  auto* tip = findChild<QLabel*>(QStringLiteral("ptz_tip"));
  // isHidden looks at the tip's own state. isVisible would not do: it is also false while the
  // group around the tip is folded, whether or not ports were found.
  if (!tip || !tip->isHidden())
    return;
  ConfDataCenter* center = PtzCenter();
  if (center->GetSelfAccount().empty())
    return;
  // Only a local camera is looked up. For another kind, or a device value of all ones, stored
  // stays null and the controls show the defaults below.
  const PtzSerialSetting* stored =
      device_.value != 0xFFFFFFFFu && device_.GetKind() == 0
          ? center->GetPtzSerialSetting(device_.value, false)
          : nullptr;
  auto* type = findChild<QComboBox*>(QStringLiteral("ptz_type"));
  auto* port = findChild<QComboBox*>(QStringLiteral("ptz_com_port"));
  auto* baud = findChild<QComboBox*>(QStringLiteral("ptz_baud_rate"));
  auto* address = findChild<QLineEdit*>(QStringLiteral("ptz_address_bit_edit"));
  if (type)
    SelectPtzItem(type, stored ? stored->protocol : -1);
  if (port) {
    if (stored)
      SelectPtzItem(port, QString::fromStdString(stored->com_port));
    else
      port->setCurrentIndex(port->count() > 0 ? 0 : -1);
  }
  if (baud) {
    if (stored)
      SelectPtzItem(baud, stored->baud_rate);
    else
      baud->setCurrentIndex(baud->count() > 0 ? 0 : -1);
  }
  if (address)
    address->setText(QString::number(stored ? stored->logic_address : 0));
  // With nothing stored the other three show the first port, the first speed and address 0, but
  // disabled. Choosing a protocol then applies exactly these shown values and enables the
  // controls.
  SetPtzControlsEnabled(stored != nullptr);
}

void ConfVideoSettingDialog::ApplyPtzSetting() {
  auto* type = findChild<QComboBox*>(QStringLiteral("ptz_type"));
  auto* port = findChild<QComboBox*>(QStringLiteral("ptz_com_port"));
  auto* baud = findChild<QComboBox*>(QStringLiteral("ptz_baud_rate"));
  auto* address = findChild<QLineEdit*>(QStringLiteral("ptz_address_bit_edit"));
  if (!type || !port || !baud || !address)
    return;
  ConfDataCenter* center = PtzCenter();
  // Loading passes false here and takes null as "no setting"; this call passes true. The result
  // points at the data center's own record, which the assignment below changes in place.
  PtzSerialSetting* stored = center->GetPtzSerialSetting(device_.value, true);
  if (!stored)
    return;
  PtzSerialSetting chosen;
  chosen.protocol = type->currentData().toInt();
  chosen.com_port = port->currentData().toString().toStdString();
  chosen.baud_rate = baud->currentData().toInt();
  bool number = false;
  const uint value = address->text().toUInt(&number, 10);
  // The validator keeps the text within 0 to 255.
  chosen.logic_address = static_cast<uint8_t>(number ? value : 0);
  // Choosing the current item again ends here, so control is not closed and reopened and nothing
  // is saved for an unchanged setting.
  if (chosen == *stored)
    return;
  *stored = chosen;
  // OpenPtzControl gets the device but no line values, so the record has to be updated before this
  // point. Without a control center the setting is still saved below.
  if (ConfControlCenter* control = center->control_center()) {
    control->ClosePtzControl(device_, false);
    control->OpenPtzControl(device_, false);
  }
  if (ConfSettingData* settings = center->settings())
    settings->Save();
}

void ConfVideoSettingDialog::OnPtzTypeActivated(int index) {
  if (index < 0)
    return;
  // Item 0 is "None". Here ClosePtzControl gets true, while the reopening in ApplyPtzSetting
  // passes false and keeps the record.
  if (index == 0) {
    if (ConfControlCenter* control = PtzCenter()->control_center())
      control->ClosePtzControl(device_, true);
    SetPtzControlsEnabled(false);
    return;
  }
  ApplyPtzSetting();
  SetPtzControlsEnabled(true);
}

void ConfVideoSettingDialog::OnPtzComPortActivated(int index) {
  if (index >= 0)
    ApplyPtzSetting();
}

void ConfVideoSettingDialog::OnPtzBaudRateActivated(int index) {
  if (index >= 0)
    ApplyPtzSetting();
}

void ConfVideoSettingDialog::OnPtzAddressEdited(const QString& text) {
  // Each keystroke applies: typing 128 stores 1, then 12, then 128, reopening control each time.
  // An emptied field is skipped, so clearing it to type a new address does not store 0 in between.
  if (!text.isEmpty())
    ApplyPtzSetting();
}

}  // namespace conf
