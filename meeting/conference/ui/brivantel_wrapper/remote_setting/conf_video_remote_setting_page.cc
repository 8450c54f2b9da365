#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_video_remote_setting_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

#include "meeting/common/error_codes.h"
#include "meeting/conference/common/conf_relay_message.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_change_video_device_name_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_change_video_name_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_remote_setting_controls.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_scroll_area.h"
#include "widgets/message_box_widget.h"

namespace conf {

namespace {

constexpr int kVisibleItems = 6;
constexpr int kBaudVisibleItems = 5;
constexpr uint32_t kNoDevice = 0xFFFFFFFFu;
constexpr uint32_t kLocalCameraKind = 0;
constexpr int kQualityScaleSteps = 100;

QString SizeText(uint32_t width, uint32_t height) {
  const float ratio =
      width != 0 ? static_cast<float>(height) / static_cast<float>(width)
                 : 0.0f;
  if (ratio == 0.75f)
    return QObject::tr("%1 * %2 (4:3)").arg(width).arg(height);
  if (ratio == 0.5625f)
    return QObject::tr("%1 * %2 (16:9)").arg(width).arg(height);
  return QObject::tr("%1 * %2").arg(width).arg(height);
}

tag_LocalResolutionData FormatData(const ConfRemoteSetting::VideoFormat& f) {
  tag_LocalResolutionData data;
  data.width = static_cast<int32_t>(f.width());
  data.height = static_cast<int32_t>(f.height());
  data.frame_rate = f.fps();
  data.pixel_format = static_cast<int32_t>(f.pixel_format());
  return data;
}

}  // namespace

ConfVideoRemoteSettingPage::ConfVideoRemoteSettingPage(
    const std::string& account,
    QWidget* parent)
    : QWidget(parent), account_(account) {
  InitUI();
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* wrapper = center->business_wrapper())
      wrapper->AddObserver(this);
  }
}

ConfVideoRemoteSettingPage::~ConfVideoRemoteSettingPage() {
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfBusinessWrapper* wrapper = center->business_wrapper())
      wrapper->RemoveObserver(this);
  }
}

QComboBox* ConfVideoRemoteSettingPage::Combo(const char* name) const {
  return findChild<QComboBox*>(QString::fromLatin1(name));
}

void ConfVideoRemoteSettingPage::InitUI() {
  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  QWidget* content = MakeRemoteSettingContent(this);
  auto* content_layout = static_cast<QVBoxLayout*>(content->layout());
  auto add_box = [&](QGridLayout* grid, int row, int column, int span, int id,
                     const QString& text) {
    AddRemoteSettingBox(buttons_, grid, row, column, span, id, text);
  };

  // Devices.
  QGroupBox* device =
      MakeRemoteSettingGroup(QObject::tr("Video device setting"), content);
  QGridLayout* grid = GridOf(device);
  grid->addWidget(new QLabel(QObject::tr("Video device:"), device), 0, 0);
  grid->addWidget(
      MakeRemoteSettingCombo("video_device_combo", device, kVisibleItems), 0,
      1);
  add_box(grid, 0, 2, 1, kDisable, QObject::tr("Disable"));
  auto* names = new QHBoxLayout();
  names->setSpacing(10);
  names->setContentsMargins(0, 0, 0, 0);
  auto* rename = new QPushButton(QObject::tr("Device rename"), device);
  auto* show_name = new QPushButton(QObject::tr("Video display name"), device);
  buttons_->addButton(rename, kRename);
  buttons_->addButton(show_name, kShowName);
  names->addWidget(rename);
  names->addWidget(show_name);
  grid->addLayout(names, 1, 1, 1, 2);
  add_box(grid, 2, 1, 2, kMainDevice, QObject::tr("Set main video device"));
  add_box(grid, 3, 1, 2, kDisablePreview,
          QObject::tr("Disable remote preview"));
  grid->addWidget(new QLabel(QObject::tr("Local video resolution:"), device), 4,
                  0);
  grid->addWidget(
      MakeRemoteSettingCombo("local_resolution_combo", device, kVisibleItems),
      4, 1, 1, 2);
  grid->addWidget(new QLabel(QObject::tr("Remote video resolution:"), device),
                  5, 0);
  grid->addWidget(
      MakeRemoteSettingCombo("remote_resolution_combo", device, kVisibleItems),
      5, 1, 1, 2);
  grid->addWidget(new QLabel(QObject::tr("Remote video fps:"), device), 6, 0);
  ClickedSlider* fps = MakeRemoteSettingSlider("remote_fps_slider", 1,
                                               kMaxFrameRate, 1, true, device);
  grid->addWidget(fps, 6, 1);
  auto* fps_label = new QLabel(device);
  fps_label->setObjectName(QStringLiteral("remote_fps_label"));
  grid->addWidget(fps_label, 6, 2);
  grid->addWidget(new QLabel(QObject::tr("Remote video quality:"), device), 7,
                  0);
  ClickedSlider* quality = MakeRemoteSettingSlider("remote_quality_slider", 0,
                                                   100, 1, false, device);
  grid->addWidget(quality, 7, 1);
  auto* quality_label = new QLabel(device);
  quality_label->setObjectName(QStringLiteral("remote_quality_label"));
  grid->addWidget(quality_label, 7, 2);

  QGroupBox* ptz =
      MakeRemoteSettingGroup(QObject::tr("PTZ setting"), device, 20, 20);
  ptz->setObjectName(QStringLiteral("ptz_group"));
  QGridLayout* ptz_grid = GridOf(ptz);
  auto* tip = new QLabel(QObject::tr("No detectable COM interface!"), ptz);
  tip->setObjectName(QStringLiteral("ptz_tip"));
  tip->setAlignment(Qt::AlignCenter);
  tip->hide();
  ptz_grid->addWidget(tip, 0, 0, 1, 3);
  ptz_grid->addWidget(new QLabel(QObject::tr("PTZ protocol type:"), ptz), 1, 0);
  CustomComboBox* type = MakeRemoteSettingCombo("ptz_type", ptz);
  FillPtzProtocolCombo(type);
  ptz_grid->addWidget(type, 1, 1, 1, 2);
  ptz_grid->addWidget(new QLabel(QObject::tr("PTZ com port:"), ptz), 2, 0);
  ptz_grid->addWidget(MakeRemoteSettingCombo("ptz_com_port", ptz), 2, 1, 1, 2);
  ptz_grid->addWidget(new QLabel(QObject::tr("PTZ baud rate:"), ptz), 3, 0);
  CustomComboBox* baud =
      MakeRemoteSettingCombo("ptz_baud_rate", ptz, kBaudVisibleItems);
  FillBaudRateCombo(baud);
  ptz_grid->addWidget(baud, 3, 1, 1, 2);
  ptz_grid->addWidget(new QLabel(QObject::tr("PTZ address bit:"), ptz), 4, 0);
  auto* address = new QLineEdit(ptz);
  address->setObjectName(QStringLiteral("ptz_address_bit_edit"));
  address->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral(
          "^(0)|([1-9]\\d{0,1})|(1\\d{2})|(2[0-4]\\d{1})|(25[0-5])$")),
      address));
  ptz_grid->addWidget(address, 4, 1);
  ptz_grid->addWidget(new QLabel(QStringLiteral("(0 - 255)"), ptz), 4, 2);
  grid->addWidget(ptz, 8, 0, 1, 3);
  content_layout->addWidget(device);

  // Video text.
  QGroupBox* text =
      MakeRemoteSettingGroup(QObject::tr("Video text setting"), content);
  grid = GridOf(text);
  grid->addWidget(new QLabel(QObject::tr("Text display:"), text), 0, 0);
  grid->addWidget(MakeRemoteSettingCombo("text_type_combo", text), 0, 1);
  grid->addWidget(new QLabel(QObject::tr("Text position:"), text), 1, 0);
  grid->addWidget(MakeRemoteSettingCombo("text_position_combo", text), 1, 1);
  content_layout->addWidget(text);

  QGroupBox* other =
      MakeRemoteSettingGroup(QObject::tr("Other setting"), content);
  grid = GridOf(other);
  add_box(grid, 0, 0, 2, kVolumeBar,
          QObject::tr("Display volume bar on video window"));
  grid->addWidget(new QLabel(QObject::tr("Video filling mode:"), other), 1, 0);
  grid->addWidget(MakeRemoteSettingCombo("video_fill_mode_combo", other), 1, 1);
  content_layout->addWidget(other);

  QGroupBox* advanced =
      MakeRemoteSettingGroup(QObject::tr("Video advanced setting"), content);
  grid = GridOf(advanced);
  int row = 0;
  add_box(grid, row++, 0, 3, kAntiJitter, QObject::tr("Anti jitter rendering"));
  add_box(grid, row++, 0, 3, kPreviewDetection,
          QObject::tr("Preview activation detection"));
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();
  if (options) {
    const ConfStartupOptions& room = options->Get();
    if (!room.force_svc_send()) {
      add_box(grid, row++, 0, 3, kSvcSend,
              QObject::tr("Scalable video coding send"));
    }
    if (!room.force_full_video_receive()) {
      grid->addWidget(
          new QLabel(QObject::tr("Scalable video coding receive:"), advanced),
          row, 0);
      grid->addWidget(MakeRemoteSettingCombo("svc_recv_type_combo", advanced),
                      row++, 1, 1, 2);
    }
    if (!room.force_video_rc_mode()) {
      grid->addWidget(
          new QLabel(QObject::tr("Low bandwidth processing:"), advanced), row,
          0);
      grid->addWidget(
          MakeRemoteSettingCombo("degradation_preference_combo", advanced),
          row++, 1, 1, 2);
      grid->addWidget(new QLabel(QObject::tr("Quality scale:"), advanced), row,
                      0);
      grid->addWidget(
          MakeRemoteSettingSlider("quality_scale_slider", -kQualityScaleSteps,
                                  kQualityScaleSteps, 10, false, advanced),
          row, 1);
      auto* scale_label = new QLabel(advanced);
      scale_label->setObjectName(QStringLiteral("quality_scale_label"));
      grid->addWidget(scale_label, row++, 2);
    }
  }
  add_box(grid, row, 0, 3, kDebugInfo,
          QObject::tr("Display video information on video window"));
  content_layout->addWidget(advanced);

  // Every handler is connected once; filling blocks the signals.
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfVideoRemoteSettingPage::slot_ButtonClicked);
  auto on_activated = [&](const char* name,
                          void (ConfVideoRemoteSettingPage::*slot)(int)) {
    if (QComboBox* combo = Combo(name))
      connect(combo, QOverload<int>::of(&QComboBox::activated), this, slot);
  };
  on_activated("video_device_combo",
               &ConfVideoRemoteSettingPage::slot_DeviceActivated);
  on_activated("local_resolution_combo",
               &ConfVideoRemoteSettingPage::slot_LocalResolutionActivated);
  on_activated("remote_resolution_combo",
               &ConfVideoRemoteSettingPage::slot_RemoteResolutionActivated);
  on_activated("text_type_combo",
               &ConfVideoRemoteSettingPage::slot_TextTypeActivated);
  on_activated("text_position_combo",
               &ConfVideoRemoteSettingPage::slot_TextPositionActivated);
  on_activated("video_fill_mode_combo",
               &ConfVideoRemoteSettingPage::slot_FillModeActivated);
  on_activated("svc_recv_type_combo",
               &ConfVideoRemoteSettingPage::slot_SvcRecvTypeActivated);
  on_activated("degradation_preference_combo",
               &ConfVideoRemoteSettingPage::slot_DegradationActivated);
  for (const char* name : {"ptz_type", "ptz_com_port", "ptz_baud_rate"}) {
    connect(Combo(name), QOverload<int>::of(&QComboBox::activated), this,
            &ConfVideoRemoteSettingPage::slot_PtzChanged);
  }
  connect(address, &QLineEdit::textEdited, this,
          &ConfVideoRemoteSettingPage::slot_PtzChanged);
  connect(fps, &QSlider::valueChanged, this,
          &ConfVideoRemoteSettingPage::slot_RemoteFpsChanged);
  connect(quality, &QSlider::valueChanged, this,
          &ConfVideoRemoteSettingPage::slot_RemoteQualityChanged);
  if (auto* scale = findChild<QSlider*>(QStringLiteral("quality_scale_slider")))
    connect(scale, &QSlider::valueChanged, this,
            &ConfVideoRemoteSettingPage::slot_QualityScaleChanged);
}

const ConfRemoteSetting::VideoDevice*
ConfVideoRemoteSettingPage::CurrentDevice() const {
  QComboBox* combo = Combo("video_device_combo");
  if (!combo || combo->currentIndex() < 0)
    return nullptr;
  const int index = combo->currentData().toInt();
  return index >= 0 && index < static_cast<int>(devices_.size())
             ? &devices_[static_cast<size_t>(index)]
             : nullptr;
}

ConfRemoteSetting::VideoDevice*
ConfVideoRemoteSettingPage::MutableCurrentDevice() {
  return const_cast<ConfRemoteSetting::VideoDevice*>(CurrentDevice());
}

void ConfVideoRemoteSettingPage::SetVideoSetting(
    const ConfRemoteSetting::Video& video) {
  const QSignalBlocker block_buttons(buttons_);
  devices_.assign(video.devices().begin(), video.devices().end());
  main_device_id_ = video.main_device_id();
  if (QComboBox* combo = Combo("video_device_combo")) {
    const QSignalBlocker blocker(combo);
    combo->clear();
    int current = -1;
    for (size_t i = 0; i < devices_.size(); ++i) {
      combo->addItem(QString::fromStdString(devices_[i].name()),
                     static_cast<int>(i));
      if (devices_[i].device_id() == main_device_id_)
        current = static_cast<int>(i);
    }
    combo->setCurrentIndex(current);
  }
  ptz_lines_.clear();
  for (const auto& [device_id, param] : video.ptz_params()) {
    PtzLine line;
    line.protocol = param.protocol();
    line.address = static_cast<uint8_t>(param.address() & 0xFFu);
    line.baud_rate = static_cast<int32_t>(param.baud_rate());
    line.com_port = param.com_port();
    ptz_lines_[device_id] = line;
  }
  has_serial_ports_ = video.serial_com_list_size() > 0;
  if (QComboBox* ports = Combo("ptz_com_port")) {
    const QSignalBlocker blocker(ports);
    ports->clear();
    FillComboFromList(ports,
                      std::vector<std::string>(video.serial_com_list().begin(),
                                               video.serial_com_list().end()));
  }
  if (auto* group = findChild<QGroupBox*>(QStringLiteral("ptz_group"))) {
    if (!has_serial_ports_)
      group->setEnabled(false);
  }
  if (auto* tip = findChild<QLabel*>(QStringLiteral("ptz_tip")))
    tip->setVisible(!has_serial_ports_);
  if (const ConfRemoteSetting::VideoDevice* device = CurrentDevice())
    ShowDevice(*device);

  auto refill = [&](const char* name, void (*fill)(QComboBox*, int32_t),
                    int32_t value) {
    if (QComboBox* combo = Combo(name)) {
      const QSignalBlocker blocker(combo);
      combo->clear();
      fill(combo, value);
    }
  };
  refill("text_type_combo", &FillVideoTextCombo,
         video.text_param().text_type());
  refill("text_position_combo", &FillTextPositionCombo,
         static_cast<int32_t>(video.text_param().position()));
  refill("video_fill_mode_combo", &FillFillModeCombo,
         static_cast<int32_t>(video.fill_mode()));
  refill("svc_recv_type_combo", &FillBitstreamCombo,
         static_cast<int32_t>(video.svc_receive_type()));
  refill("degradation_preference_combo", &FillDegradationCombo,
         static_cast<int32_t>(video.degradation_preference()));
  auto set_box = [&](int id, bool checked) {
    if (QAbstractButton* box = buttons_->button(id))
      box->setChecked(checked);
  };
  set_box(kVolumeBar, video.show_volume_bar() != 0);
  set_box(kAntiJitter, video.anti_jitter());
  set_box(kPreviewDetection, video.preview_activity_detection());
  set_box(kSvcSend, video.svc_send());
  set_box(kDebugInfo, video.show_debug_info());
  if (auto* scale = findChild<QSlider*>(QStringLiteral("quality_scale_slider")))
    SetSliderQuietly(scale, video.quality_scale() * kQualityScaleSteps);
}

void ConfVideoRemoteSettingPage::ShowDevice(
    const ConfRemoteSetting::VideoDevice& device) {
  const QSignalBlocker block_buttons(buttons_);
  const bool enabled = device.enabled();
  auto set_button = [&](int id, bool checked, bool usable) {
    if (QAbstractButton* button = buttons_->button(id)) {
      if (button->isCheckable())
        button->setChecked(checked);
      button->setEnabled(usable);
    }
  };
  set_button(kDisable, !enabled, true);
  set_button(kRename, false, enabled);
  set_button(kShowName, false, enabled);
  set_button(kMainDevice, device.device_id() == main_device_id_, enabled);
  set_button(kDisablePreview, !device.remote_preview_allowed(), enabled);

  ConfRemoteSetting::VideoFormat shown;
  if (QComboBox* local = Combo("local_resolution_combo")) {
    const QSignalBlocker blocker(local);
    std::vector<tag_LocalResolutionData> formats;
    for (const ConfRemoteSetting::VideoFormat& format : device.formats())
      formats.push_back(FormatData(format));
    const ConfRemoteSetting::VideoConfig& config = device.config();
    tag_LocalResolutionData current;
    current.width = static_cast<int32_t>(config.capture_width());
    current.height = static_cast<int32_t>(config.capture_height());
    current.frame_rate = config.capture_fps();
    current.pixel_format = static_cast<int32_t>(config.capture_type());
    FillLocalResolutionCombo(local, formats, current);
    if (local->currentIndex() >= 0)
      shown = device.formats(local->currentIndex());
    local->setEnabled(enabled);
  }
  ShowFormat(device, shown);
  ShowPtzLine(device);
}

void ConfVideoRemoteSettingPage::ShowFormat(
    const ConfRemoteSetting::VideoDevice& device,
    const ConfRemoteSetting::VideoFormat& format) {
  const bool enabled = device.enabled();
  const ConfRemoteSetting::VideoConfig& config = device.config();
  if (QComboBox* remote = Combo("remote_resolution_combo")) {
    const QSignalBlocker blocker(remote);
    remote->clear();
    int current = -1;
    for (const ConfRemoteSetting::VideoSize& size : format.sizes()) {
      remote->addItem(SizeText(size.width(), size.height()),
                      QSize(static_cast<int>(size.width()),
                            static_cast<int>(size.height())));
      if (size.width() == config.encode_width() &&
          size.height() == config.encode_height()) {
        current = remote->count() - 1;
      }
    }
    remote->setCurrentIndex(current);
    remote->setEnabled(enabled);
  }
  if (auto* fps = findChild<QSlider*>(QStringLiteral("remote_fps_slider"))) {
    const QSignalBlocker blocker(fps);
    const float rate = format.fps();
    int maximum = kMaxFrameRate;
    if (std::isfinite(rate) && rate >= 0 && rate < maximum)
      maximum = static_cast<int>(rate);
    fps->setMaximum(maximum);
    const int value = std::min(static_cast<int>(std::min<uint32_t>(
                                   config.encode_fps(), kMaxFrameRate)),
                               maximum);
    SetSliderQuietly(fps, value);
    fps->setEnabled(enabled);
    if (auto* label = findChild<QLabel*>(QStringLiteral("remote_fps_label"))) {
      label->setText(QObject::tr("%1 Fps").arg(fps->value()));
      label->setEnabled(enabled);
    }
  }
  if (auto* quality =
          findChild<QSlider*>(QStringLiteral("remote_quality_slider"))) {
    SetSliderQuietly(quality, static_cast<int>(std::min<uint32_t>(
                                  config.encode_quality(), 100)));
    quality->setEnabled(enabled);
  }
}

void ConfVideoRemoteSettingPage::ShowPtzLine(
    const ConfRemoteSetting::VideoDevice& device) {
  if (!has_serial_ports_)
    return;
  const bool capable = device.device_id() != kNoDevice &&
                       device.device_kind() == kLocalCameraKind;
  const auto found =
      capable ? ptz_lines_.find(device.device_id()) : ptz_lines_.end();
  const PtzLine* line = found == ptz_lines_.end() ? nullptr : &found->second;
  if (auto* group = findChild<QGroupBox*>(QStringLiteral("ptz_group")))
    group->setEnabled(device.enabled() && capable);
  QComboBox* type = Combo("ptz_type");
  QComboBox* port = Combo("ptz_com_port");
  QComboBox* baud = Combo("ptz_baud_rate");
  const QSignalBlocker b1(type), b2(port), b3(baud);
  if (!capable) {
    type->setCurrentIndex(-1);
    port->setCurrentIndex(-1);
    baud->setCurrentIndex(-1);
  } else if (line) {
    type->setCurrentIndex(type->findData(line->protocol));
    port->setCurrentIndex(
        port->findData(QString::fromStdString(line->com_port)));
    baud->setCurrentIndex(baud->findData(line->baud_rate));
  } else {
    type->setCurrentIndex(type->findData(-1));
    port->setCurrentIndex(0);
    baud->setCurrentIndex(0);
  }
  if (auto* address =
          findChild<QLineEdit*>(QStringLiteral("ptz_address_bit_edit"))) {
    address->setText(QString::number(line ? line->address : 0));
  }
  if (!device.enabled() || (capable && !line))
    SetPtzDetailsEnabled(false);
}

void ConfVideoRemoteSettingPage::SetPtzDetailsEnabled(bool enabled) {
  for (const char* name : {"ptz_com_port", "ptz_baud_rate"}) {
    if (QComboBox* combo = Combo(name))
      combo->setEnabled(enabled);
  }
  if (auto* address =
          findChild<QLineEdit*>(QStringLiteral("ptz_address_bit_edit")))
    address->setEnabled(enabled);
}

void ConfVideoRemoteSettingPage::PromptError(int code) {
  if (code == 0)
    return;
  MessageBoxWidget::Critical(
      this, QObject::tr("Error"),
      ErrorCodeText(
          QT_TRANSLATE_NOOP("QObject",
                            "Video remote setting failed! %1(Error code %2)"),
          code));
  close();
}

void ConfVideoRemoteSettingPage::OnVideoDeviceShowTextChanged(
    const std::string& account,
    uint32_t device,
    const std::string& text) {
  if (account != account_)
    return;
  for (ConfRemoteSetting::VideoDevice& record : devices_) {
    if (record.device_id() == device)
      record.set_show_name(text);
  }
}

void ConfVideoRemoteSettingPage::OnVideoDeviceNameChanged(
    const std::string& account,
    uint32_t device,
    const std::string& name) {
  if (account != account_)
    return;
  QComboBox* combo = Combo("video_device_combo");
  for (size_t i = 0; i < devices_.size(); ++i) {
    if (devices_[i].device_id() != device)
      continue;
    devices_[i].set_alias_name(name);
    if (combo) {
      const int item = combo->findData(static_cast<int>(i));
      if (item >= 0)
        combo->setItemText(item, QString::fromStdString(name));
    }
  }
}

void ConfVideoRemoteSettingPage::slot_ButtonClicked(int id) {
  ConfRelayMessage* relay = RemoteSettingRelay();
  QAbstractButton* button = buttons_->button(id);
  const bool checked = button && button->isChecked();
  if (!relay) {
    PromptError(common::ENTRY_CONFERENCE_STATE);
    return;
  }
  ConfRemoteSetting::VideoDevice* device = MutableCurrentDevice();
  const uint32_t device_id = device ? device->device_id() : kNoDevice;
  vv::DeviceIdentity identity;
  identity.value = device_id;
  int result = 0;
  switch (id) {
    case kDisable:
      if (!device)
        return;
      result = relay->SendDisableVideoRequest(account_, device_id, checked);
      if (result == 0)
        device->set_enabled(!checked);
      break;
    case kRename: {
      if (!device)
        return;
      ConfChangeVideoDeviceNameDialog dialog(identity, true, this);
      dialog.SetDefaultName(QString::fromStdString(device->name()));
      dialog.SetName(QString::fromStdString(device->alias_name()));
      if (dialog.exec() != QDialog::Accepted)
        return;
      result = relay->SendChangeVideoRenameRequest(
          account_, device_id, dialog.GetName().toStdString());
      break;
    }
    case kShowName: {
      if (!device)
        return;
      ConfChangeVideoNameDialog dialog(identity, true, this);
      dialog.SetName(QString::fromStdString(device->show_name()));
      if (dialog.exec() != QDialog::Accepted)
        return;
      result = relay->SendChangeVideoShowNameRequest(
          account_, device_id, dialog.GetName().toStdString());
      break;
    }
    case kMainDevice:
      if (!device)
        return;
      if (!checked) {
        // The main device moves; it cannot be cleared.
        const QSignalBlocker blocker(buttons_);
        button->setChecked(true);
        return;
      }
      result = relay->SendChangeVideoMainDeviceRequest(account_, device_id);
      if (result == 0)
        main_device_id_ = device_id;
      break;
    case kDisablePreview:
      if (!device)
        return;
      result =
          relay->SendDisablePreviewVideoRequest(account_, device_id, checked);
      if (result == 0)
        device->set_remote_preview_allowed(!checked);
      break;
    case kVolumeBar:
      result = relay->SendVideoShowVolumeBarRequest(account_, checked);
      break;
    case kAntiJitter:
      result = relay->SendEnableVideoJitterRequest(account_, checked);
      break;
    case kPreviewDetection:
      result = relay->SendEnableVideoPreviewActivityDetectionRequest(account_,
                                                                     checked);
      break;
    case kSvcSend:
      result = relay->SendEnableVideoSVCSendRequest(account_, checked);
      break;
    case kDebugInfo:
      result = relay->SendVideoShowDebugInfoRequest(account_, checked);
      break;
    default:
      return;
  }
  PromptError(result);
}

void ConfVideoRemoteSettingPage::slot_DeviceActivated(int index) {
  if (index < 0)
    return;
  if (const ConfRemoteSetting::VideoDevice* device = CurrentDevice())
    ShowDevice(*device);
}

void ConfVideoRemoteSettingPage::slot_LocalResolutionActivated(int index) {
  const ConfRemoteSetting::VideoDevice* device = CurrentDevice();
  ConfRelayMessage* relay = RemoteSettingRelay();
  if (index < 0 || !device || index >= device->formats_size())
    return;
  const ConfRemoteSetting::VideoFormat& format = device->formats(index);
  const int result =
      relay ? relay->SendChangeLocalResolutionRequest(
                  account_, device->device_id(), format.width(),
                  format.height(), format.fps(), format.pixel_format())
            : common::ENTRY_CONFERENCE_STATE;
  if (result == 0)
    ShowFormat(*device, format);
  PromptError(result);
}

void ConfVideoRemoteSettingPage::slot_RemoteResolutionActivated(int index) {
  QComboBox* combo = Combo("remote_resolution_combo");
  const ConfRemoteSetting::VideoDevice* device = CurrentDevice();
  ConfRelayMessage* relay = RemoteSettingRelay();
  if (index < 0 || !combo || !device)
    return;
  const QSize size = combo->itemData(index).toSize();
  PromptError(relay ? relay->SendChangeRemoteResolutionRequest(
                          account_, device->device_id(),
                          static_cast<uint32_t>(size.width()),
                          static_cast<uint32_t>(size.height()))
                    : common::ENTRY_CONFERENCE_STATE);
}

void ConfVideoRemoteSettingPage::slot_RemoteFpsChanged(int value) {
  const ConfRemoteSetting::VideoDevice* device = CurrentDevice();
  if (!device)
    return;
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(
      relay ? relay->SendChangeRemoteFpsRequest(account_, device->device_id(),
                                                static_cast<float>(value))
            : common::ENTRY_CONFERENCE_STATE);
  if (auto* label = findChild<QLabel*>(QStringLiteral("remote_fps_label")))
    label->setText(QObject::tr("%1 Fps").arg(value));
}

void ConfVideoRemoteSettingPage::slot_RemoteQualityChanged(int value) {
  const ConfRemoteSetting::VideoDevice* device = CurrentDevice();
  if (!device)
    return;
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(
      relay ? relay->SendChangeRemoteQualityRequest(
                  account_, device->device_id(), static_cast<uint32_t>(value))
            : common::ENTRY_CONFERENCE_STATE);
}

void ConfVideoRemoteSettingPage::slot_PtzChanged() {
  const ConfRemoteSetting::VideoDevice* device = CurrentDevice();
  QComboBox* type = Combo("ptz_type");
  QComboBox* port = Combo("ptz_com_port");
  QComboBox* baud = Combo("ptz_baud_rate");
  auto* address = findChild<QLineEdit*>(QStringLiteral("ptz_address_bit_edit"));
  if (!device || !type || !port || !baud || !address)
    return;
  if (sender() == address && address->text().isEmpty())
    return;
  PtzLine wanted;
  wanted.protocol =
      type->currentIndex() >= 0 ? type->currentData().toInt() : -1;
  wanted.com_port = port->currentData().toString().toStdString();
  wanted.baud_rate = baud->currentData().toInt();
  wanted.address = static_cast<uint8_t>(address->text().toUInt() & 0xFFu);
  PtzLine& line = ptz_lines_[device->device_id()];
  if (sender() == type)
    SetPtzDetailsEnabled(type->currentIndex() != 0);
  if (line == wanted)
    return;
  line = wanted;
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay
                  ? relay->SendSetSerialPTZInfoRequest(
                        account_, device->device_id(), wanted.protocol,
                        wanted.com_port,
                        static_cast<uint32_t>(wanted.baud_rate), wanted.address)
                  : common::ENTRY_CONFERENCE_STATE);
}

void ConfVideoRemoteSettingPage::slot_TextTypeActivated(int index) {
  QComboBox* combo = Combo("text_type_combo");
  if (index < 0 || !combo)
    return;
  // "No text" is type -1, "Show video name" type 0.
  const int32_t type = combo->itemData(index).toInt() == 0 ? -1 : 0;
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay ? relay->SendSetVideoTextTypeRequest(account_, type)
                    : common::ENTRY_CONFERENCE_STATE);
}

void ConfVideoRemoteSettingPage::slot_TextPositionActivated(int index) {
  QComboBox* combo = Combo("text_position_combo");
  if (index < 0 || !combo)
    return;
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay ? relay->SendSetVideoTextPositionRequest(
                          account_,
                          static_cast<uint32_t>(combo->itemData(index).toInt()))
                    : common::ENTRY_CONFERENCE_STATE);
}

void ConfVideoRemoteSettingPage::slot_FillModeActivated(int index) {
  QComboBox* combo = Combo("video_fill_mode_combo");
  if (index < 0 || !combo)
    return;
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay ? relay->SendChangeVideoFillModeRequest(
                          account_,
                          static_cast<uint32_t>(combo->itemData(index).toInt()))
                    : common::ENTRY_CONFERENCE_STATE);
}

void ConfVideoRemoteSettingPage::slot_SvcRecvTypeActivated(int index) {
  QComboBox* combo = Combo("svc_recv_type_combo");
  if (index < 0 || !combo)
    return;
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay ? relay->SendSetVideoSVCReceiveTypeRequest(
                          account_,
                          static_cast<uint32_t>(combo->itemData(index).toInt()))
                    : common::ENTRY_CONFERENCE_STATE);
}

void ConfVideoRemoteSettingPage::slot_DegradationActivated(int index) {
  QComboBox* combo = Combo("degradation_preference_combo");
  if (index < 0 || !combo)
    return;
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay ? relay->SendSetDegradationPreferenceRequest(
                          account_,
                          static_cast<uint32_t>(combo->itemData(index).toInt()))
                    : common::ENTRY_CONFERENCE_STATE);
}

void ConfVideoRemoteSettingPage::slot_QualityScaleChanged(int value) {
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay ? relay->SendChangeQualityScaleRequest(
                          account_, value / double{kQualityScaleSteps})
                    : common::ENTRY_CONFERENCE_STATE);
  if (auto* label = findChild<QLabel*>(QStringLiteral("quality_scale_label")))
    label->setText(QStringLiteral("%1%").arg(value));
}

}  // namespace conf
