#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_ptz_page.h"

#include <optional>
#include <utility>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/serial_ptz.h"
#include "meeting/common/error_text.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_target.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_spin_box.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

constexpr int kPresetVisibleItems = 6;
constexpr uint32_t kIPCameraControl = 1;
constexpr uint32_t kFirstSerialControl = 2;
constexpr uint32_t kLastSerialControl = 5;
constexpr int32_t kIPCameraSpeedMax = 7;

ConfDataCenter* PtzPageCenter() {
  return ConfDataCenter::GetInstance(true);
}

ConfRelayMessage* PtzRelay() {
  ConfBusinessWrapper* wrapper = PtzPageCenter()->business_wrapper();
  return wrapper ? wrapper->relay_message() : nullptr;
}

// The pad's buttons: id, object name, row, column, direction.
struct PadButton {
  int id;
  const char* name;
  int row;
  int column;
  int direction;
};
constexpr PadButton kPadButtons[] = {
    {ConfMoreVideoSettingPtzPage::kLeftUp, "left_up_button", 0, 0,
     vv::kPTZUpLeft},
    {ConfMoreVideoSettingPtzPage::kUp, "up_button", 0, 1, vv::kPTZUp},
    {ConfMoreVideoSettingPtzPage::kRightUp, "right_up_button", 0, 2,
     vv::kPTZUpRight},
    {ConfMoreVideoSettingPtzPage::kLeft, "left_button", 1, 0, vv::kPTZLeft},
    {ConfMoreVideoSettingPtzPage::kRight, "right_button", 1, 2, vv::kPTZRight},
    {ConfMoreVideoSettingPtzPage::kLeftDown, "left_down_button", 2, 0,
     vv::kPTZDownLeft},
    {ConfMoreVideoSettingPtzPage::kDown, "down_button", 2, 1, vv::kPTZDown},
    {ConfMoreVideoSettingPtzPage::kRightDown, "right_down_button", 2, 2,
     vv::kPTZDownRight},
};

std::optional<int> DirectionOf(int id) {
  for (const PadButton& button : kPadButtons) {
    if (button.id == id)
      return button.direction;
  }
  return std::nullopt;
}

bool IsMotionButton(int id) {
  return DirectionOf(id).has_value() ||
         id == ConfMoreVideoSettingPtzPage::kZoomOut ||
         id == ConfMoreVideoSettingPtzPage::kZoomIn;
}

}  // namespace

PtzSpeedLimits PtzSpeedLimitsOf(uint32_t ptz_type) {
  if (ptz_type == kIPCameraControl)
    return {kIPCameraSpeedMax, kIPCameraSpeedMax, kIPCameraSpeedMax};
  if (ptz_type >= kFirstSerialControl && ptz_type <= kLastSerialControl) {
    const int32_t protocol = static_cast<int32_t>(ptz_type - 2);
    const vv::PTZSpeed range = vv::GetPTZSpeedRange(protocol);
    return {range.pan, range.tilt, vv::GetPTZZoomSpeedMax(protocol)};
  }
  return {};
}

ConfMoreVideoSettingPtzPage::ConfMoreVideoSettingPtzPage(
    ConfMoreVideoSettingTarget* dialog,
    QWidget* parent)
    : QWidget(parent),
      account_(dialog->GetAccount()),
      device_(dialog->GetDeviceId()) {
  InitUI();
  if (ConfBusinessWrapper* wrapper = PtzPageCenter()->business_wrapper())
    wrapper->AddObserver(this);
}

ConfMoreVideoSettingPtzPage::~ConfMoreVideoSettingPtzPage() {
  if (moving_)
    Stop();
  if (ConfBusinessWrapper* wrapper = PtzPageCenter()->business_wrapper())
    wrapper->RemoveObserver(this);
}

bool ConfMoreVideoSettingPtzPage::IsOwn() const {
  return PtzPageCenter()->IsSelfAccount(account_);
}

void ConfMoreVideoSettingPtzPage::InitUI() {
  ConfDataCenter* center = PtzPageCenter();
  const vv::DeviceIdentity device = device_;
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account_);

  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idPressed, this,
          &ConfMoreVideoSettingPtzPage::OnButtonPressed);
  connect(buttons_, &QButtonGroup::idReleased, this,
          &ConfMoreVideoSettingPtzPage::OnButtonReleased);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfMoreVideoSettingPtzPage::OnButtonClicked);

  auto* column = new QVBoxLayout(this);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);

  auto* preset_row = new QHBoxLayout();
  preset_row->setSpacing(10);
  preset_row->setContentsMargins(0, 0, 0, 0);
  auto* combo = new CustomComboBox(this);
  combo->setObjectName(QStringLiteral("preset_combo"));
  combo->setItemDelegate(new QStyledItemDelegate(combo));
  combo->setMaxVisibleItems(kPresetVisibleItems);
  connect(combo, qOverload<int>(&QComboBox::activated), this,
          &ConfMoreVideoSettingPtzPage::OnPresetActivated);
  preset_row->addWidget(combo);
  auto* name = new QLineEdit(this);
  name->setObjectName(QStringLiteral("preset_name_edit"));
  name->setPlaceholderText(QObject::tr("Rename preset bit"));
  name->setMaxLength(kPresetNameLength);
  preset_row->addWidget(name);
  auto* make_default = new QCheckBox(QObject::tr("Default_preset"), this);
  make_default->setObjectName(QStringLiteral("default_checkbox"));
  buttons_->addButton(make_default, kDefaultPreset);
  preset_row->addWidget(make_default);
  column->addLayout(preset_row);

  auto* preset_buttons = new QHBoxLayout();
  preset_buttons->setSpacing(10);
  preset_buttons->setContentsMargins(0, 0, 0, 0);
  preset_buttons->addStretch();
  struct Action {
    int id;
    const char* name;
    const char* text;
  } const kActions[] = {
      {kSetPreset, "set_preset_button", QT_TRANSLATE_NOOP("QObject", "Set")},
      {kGotoPreset, "goto_preset_button", QT_TRANSLATE_NOOP("QObject", "Goto")},
      {kCleanPreset, "clean_preset_button",
       QT_TRANSLATE_NOOP("QObject", "Clean up")},
  };
  for (const Action& action : kActions) {
    auto* button = new QPushButton(
        QCoreApplication::translate("QObject", action.text), this);
    button->setObjectName(QString::fromLatin1(action.name));
    buttons_->addButton(button, action.id);
    preset_buttons->addWidget(button);
  }
  column->addLayout(preset_buttons);

  auto* control_row = new QHBoxLayout();
  control_row->setSpacing(50);
  control_row->setContentsMargins(20, 20, 20, 20);
  auto* pad_column = new QVBoxLayout();
  pad_column->setSpacing(0);
  pad_column->setContentsMargins(0, 0, 0, 0);
  pad_column->addStretch();
  auto* pad = new QGridLayout();
  pad->setSpacing(20);
  pad->setContentsMargins(0, 0, 0, 0);
  for (const PadButton& item : kPadButtons) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(item.name));
    buttons_->addButton(button, item.id);
    button->installEventFilter(this);
    pad->addWidget(button, item.row, item.column, Qt::AlignCenter);
  }
  auto* zoom_out = new QPushButton(this);
  zoom_out->setObjectName(QStringLiteral("zoom_out_button"));
  zoom_out->setToolTip(QObject::tr("Zoom out"));
  buttons_->addButton(zoom_out, kZoomOut);
  zoom_out->installEventFilter(this);
  pad->addWidget(zoom_out, 3, 0, Qt::AlignCenter);
  auto* zoom_in = new QPushButton(this);
  zoom_in->setObjectName(QStringLiteral("zoom_in_button"));
  zoom_in->setToolTip(QObject::tr("Zoom in"));
  buttons_->addButton(zoom_in, kZoomIn);
  zoom_in->installEventFilter(this);
  pad->addWidget(zoom_in, 3, 2, Qt::AlignCenter);
  pad_column->addLayout(pad);
  pad_column->addStretch();
  control_row->addLayout(pad_column);

  const PtzSpeedLimits limits = PtzSpeedLimitsOf(
      attendee ? attendee->GetVideoDevicePtzType(device.value) : 0);
  horizontal_speed_ = limits.horizontal;
  vertical_speed_ = limits.vertical;
  zoom_speed_ = limits.zoom;
  auto* speeds = new QGridLayout();
  speeds->setSpacing(10);
  speeds->setContentsMargins(0, 0, 0, 0);
  struct Speed {
    const char* text;
    // The style sheets know the zoom box by the vertical one's name.
    const char* name;
    int32_t maximum;
    int* speed;
  } const kSpeeds[] = {
      {QT_TRANSLATE_NOOP("QObject", "Horizontal speed"), "h_speed_spinbox",
       limits.horizontal, &horizontal_speed_},
      {QT_TRANSLATE_NOOP("QObject", "Vertical speed"), "v_speed_spinbox",
       limits.vertical, &vertical_speed_},
      {QT_TRANSLATE_NOOP("QObject", "Zoom speed"), "v_speed_spinbox",
       limits.zoom, &zoom_speed_},
  };
  int row = 0;
  for (const Speed& item : kSpeeds) {
    if (item.maximum < 1)
      continue;
    speeds->addWidget(
        new QLabel(QCoreApplication::translate("QObject", item.text), this),
        row, 0);
    auto* box = new CustomSpinBox(this);
    box->setObjectName(QString::fromLatin1(item.name));
    box->setFocusPolicy(Qt::NoFocus);
    box->setRange(1, item.maximum);
    box->setValue(item.maximum / 2);
    *item.speed = item.maximum / 2;
    int* speed = item.speed;
    connect(box, qOverload<int>(&QSpinBox::valueChanged), this,
            [speed](int value) { *speed = value; });
    speeds->addWidget(box, row++, 1);
  }
  speeds->addItem(
      new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), row,
      0);
  control_row->addLayout(speeds);
  column->addLayout(control_row);
  column->addStretch();

  if (IsOwn()) {
    const PtzPresetSetting* stored =
        center->GetPtzPresetSetting(device.value, false);
    presets_ = std::make_unique<PtzPresetSetting>(stored ? *stored
                                                         : PtzPresetSetting());
    RefreshPresetCombo();
  } else if (ConfRelayMessage* relay = PtzRelay()) {
    relay->SendGetPtzControlInfoRequest(account_, device.value);
  }
}

void ConfMoreVideoSettingPtzPage::RefreshPresetCombo() {
  auto* combo = findChild<QComboBox*>(QStringLiteral("preset_combo"));
  if (!combo)
    return;
  auto* name = findChild<QLineEdit*>(QStringLiteral("preset_name_edit"));
  auto* make_default =
      findChild<QCheckBox*>(QStringLiteral("default_checkbox"));
  // Every answer rebuilds the list: it always holds the nine presets.
  combo->clear();
  int selected = -1;
  for (int n = 1; n <= kPresetCount; ++n) {
    const std::string token = std::to_string(n);
    std::string preset_name;
    if (presets_) {
      auto it = presets_->presets.find(token);
      if (it != presets_->presets.end())
        preset_name = it->second;
    }
    const QString text = preset_name.empty()
                             ? QObject::tr("Preset %1").arg(n)
                             : QObject::tr("Preset %1(%2)")
                                   .arg(n)
                                   .arg(QString::fromStdString(preset_name));
    combo->addItem(text, QString::fromStdString(token));
    if (presets_ && token == presets_->default_preset) {
      if (name && !preset_name.empty())
        name->setText(QString::fromStdString(preset_name));
      if (make_default)
        make_default->setChecked(true);
      selected = n - 1;
    }
  }
  combo->setCurrentIndex(selected);
}

void ConfMoreVideoSettingPtzPage::OnPresetActivated(int index) {
  if (index < 0)
    return;
  const std::string token = CurrentToken();
  std::string preset_name;
  bool is_default = false;
  if (presets_) {
    auto it = presets_->presets.find(token);
    if (it != presets_->presets.end())
      preset_name = it->second;
    is_default = token == presets_->default_preset;
  }
  if (auto* name = findChild<QLineEdit*>(QStringLiteral("preset_name_edit")))
    name->setText(QString::fromStdString(preset_name));
  if (auto* box = findChild<QCheckBox*>(QStringLiteral("default_checkbox")))
    box->setChecked(is_default);
}

std::string ConfMoreVideoSettingPtzPage::CurrentToken() const {
  auto* combo = findChild<QComboBox*>(QStringLiteral("preset_combo"));
  return combo ? combo->currentData().toString().toStdString() : std::string();
}

void ConfMoreVideoSettingPtzPage::OnButtonPressed(int id) {
  if (!IsMotionButton(id))
    return;
  const vv::DeviceIdentity device = device_;
  const std::string& account = account_;
  moving_ = true;
  if (const std::optional<int> direction = DirectionOf(id)) {
    if (IsOwn()) {
      if (ConfControlCenter* control = PtzPageCenter()->control_center()) {
        control->PtzStartMove(device, *direction,
                              {horizontal_speed_, vertical_speed_});
      }
    } else if (ConfRelayMessage* relay = PtzRelay()) {
      relay->SendPtzStartMoveRequest(account, device.value,
                                     static_cast<uint32_t>(*direction),
                                     static_cast<uint32_t>(horizontal_speed_),
                                     static_cast<uint32_t>(vertical_speed_));
    }
    return;
  }
  const bool zoom_out = id == kZoomOut;
  if (IsOwn()) {
    if (ConfControlCenter* control = PtzPageCenter()->control_center())
      control->PtzStartZoom(device, zoom_out, zoom_speed_);
  } else if (ConfRelayMessage* relay = PtzRelay()) {
    relay->SendPtzStartZoomRequest(account, device.value, zoom_out,
                                   zoom_speed_);
  }
}

void ConfMoreVideoSettingPtzPage::OnButtonReleased(int id) {
  if (IsMotionButton(id) && moving_)
    Stop();
}

bool ConfMoreVideoSettingPtzPage::eventFilter(QObject* watched, QEvent* event) {
  // A release away from the pressed button reports no release of its own
  // unless the pointer moved out first; the camera stops either way.
  if (event->type() == QEvent::MouseButtonRelease && moving_)
    Stop();
  return QWidget::eventFilter(watched, event);
}

void ConfMoreVideoSettingPtzPage::Stop() {
  moving_ = false;
  const vv::DeviceIdentity device = device_;
  if (IsOwn()) {
    if (ConfControlCenter* control = PtzPageCenter()->control_center())
      control->PtzStop(device);
  } else if (ConfRelayMessage* relay = PtzRelay()) {
    relay->SendPtzStopRequest(account_, device.value);
  }
}

void ConfMoreVideoSettingPtzPage::OnButtonClicked(int id) {
  if (id != kSetPreset && id != kGotoPreset && id != kCleanPreset)
    return;
  ConfDataCenter* center = PtzPageCenter();
  const vv::DeviceIdentity device = device_;
  const std::string& account = account_;
  ConfRelayMessage* relay = IsOwn() ? nullptr : PtzRelay();
  const std::string token = CurrentToken();
  if (id == kSetPreset) {
    auto* box = findChild<QCheckBox*>(QStringLiteral("default_checkbox"));
    auto* edit = findChild<QLineEdit*>(QStringLiteral("preset_name_edit"));
    const bool make_default = box && box->isChecked();
    const std::string name = edit ? edit->text().toStdString() : std::string();
    if (IsOwn())
      center->SavePtzPreset(device.value, token, name, make_default);
    else if (relay)
      relay->SendSetPtzPresetRequest(account, device.value, token, name,
                                     make_default);
    if (presets_) {
      presets_->presets[token] = name;
      if (make_default)
        presets_->default_preset = token;
    }
  } else if (id == kGotoPreset) {
    if (IsOwn())
      center->GotoPtzPreset(device.value, token);
    else if (relay)
      relay->SendGotoPtzPresetRequest(account, device.value, token);
  } else {
    if (IsOwn())
      center->RemovePtzPreset(device.value, token);
    else if (relay)
      relay->SendCleanUpPtzPresetRequest(account, device.value, token);
    if (presets_)
      presets_->presets.erase(token);
  }
}

void ConfMoreVideoSettingPtzPage::OnGetPtzControlInfoRespond(
    const std::string& sender,
    int32_t result,
    const PtzPresetInfo& preset_info,
    int32_t /*max_pan_speed*/,
    int32_t /*max_tilt_speed*/,
    int32_t /*max_zoom_speed*/) {
  if (sender != account_)
    return;
  if (result != 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        QObject::tr("Get ptz preset info failure! %1(Error code %2)")
            .arg(GetErrorText(result))
            .arg(result),
        QString(), false);
    return;
  }
  auto table = std::make_unique<PtzPresetSetting>();
  for (const auto& [token, name] : preset_info.preset_map())
    table->presets[token] = name;
  table->default_preset = preset_info.default_position();
  presets_ = std::move(table);
  RefreshPresetCombo();
}

}  // namespace conf
