#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_video_setting_dialog.h"

#include <string>
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_cell_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_windows.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_scroll_area.h"

namespace conf {
namespace {

constexpr int kSettingMinimumWidth = 490;
constexpr int kSettingMinimumHeight = 500;
constexpr int kPreviewMinimumWidth = 320;
constexpr int kPreviewMinimumHeight = 180;
constexpr int kFpsLabelWidth = 60;
constexpr int kSettingVisibleItems = 6;
constexpr uint32_t kSettingNoDevice = 0xFFFFFFFFu;

ConfDataCenter* SettingCenter() {
  return ConfDataCenter::GetInstance(true);
}

ConfControlCenter* SettingControl() {
  return SettingCenter()->control_center();
}

Video* SettingVideo() {
  ConfVideoWrapper* wrapper = SettingCenter()->video_wrapper();
  return wrapper ? wrapper->video() : nullptr;
}

vv::VideoFormat SettingFormat(const tag_LocalResolutionData& item) {
  vv::VideoFormat format;
  format.width = item.width;
  format.height = item.height;
  format.frame_rate = item.frame_rate;
  format.pixel_type = item.pixel_format;
  return format;
}

// The device's capture formats in the combo, the one in force selected;
// what is in force (all zero when none of the offered formats is).
vv::VideoFormat FillCaptureFormats(QComboBox* combo, uint32_t device) {
  return SettingCenter()->FillPixelFormatCombo(combo, device);
}

bool SameSettingFormat(const vv::VideoFormat& a, const vv::VideoFormat& b) {
  return a.width == b.width && a.height == b.height &&
         a.frame_rate == b.frame_rate && a.pixel_type == b.pixel_type;
}

// The remembered entry of a web camera (kind 2) or network stream (kind 3).
ExternalDeviceEntry* SettingExternalEntry(vv::DeviceIdentity device) {
  const int kind = device.GetKind();
  if (kind != 2 && kind != 3)
    return nullptr;
  return SettingCenter()->FindExternalDevice(
      kind == 2 ? EXTERNAL_DEVICE_NETWORK_CAMERA
                : EXTERNAL_DEVICE_NETWORK_STREAM,
      device.GetIndex());
}

}  // namespace

QString ConfVideoSettingDialog::RemoteResolutionText(int width, int height) {
  const float ratio =
      width != 0 ? static_cast<float>(height) / static_cast<float>(width)
                 : 0.0f;
  const char* pattern = QT_TRANSLATE_NOOP("QObject", "%1 * %2");
  if (ratio == 0.75f)
    pattern = QT_TRANSLATE_NOOP("QObject", "%1 * %2 (4:3)");
  else if (ratio == 0.5625f)
    pattern = QT_TRANSLATE_NOOP("QObject", "%1 * %2 (16:9)");
  return QCoreApplication::translate("QObject", pattern).arg(width).arg(height);
}

ConfVideoSettingDialog::ConfVideoSettingDialog(vv::DeviceIdentity device,
                                               QWidget* parent)
    : QDialog(parent), device_(device) {
  qRegisterMetaType<tag_VideoRemoteResolutionData>(
      "tag_VideoRemoteResolutionData");
  InitUI();
  if (ConfVideoWrapper* wrapper = SettingCenter()->video_wrapper())
    wrapper->AddObserver(this);
}

ConfVideoSettingDialog::~ConfVideoSettingDialog() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfVideoWrapper* wrapper = center->video_wrapper())
      wrapper->RemoveObserver(this);
  }
  preview_.reset();
}

void ConfVideoSettingDialog::InitUI() {
  setObjectName(QStringLiteral("CustomDialog"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setMinimumSize(kSettingMinimumWidth, kSettingMinimumHeight);
  const ConfTheme theme = SettingCenter()->theme();
  const QString style = theme.LoadStyleSheet("general.qss") +
                        theme.LoadStyleSheet("device_setting.qss");
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->setContentsMargins(1, 1, 1, 1);

  // The title band.
  auto* title_bar = new QWidget(this);
  title_bar->setObjectName(QStringLiteral("title_bar"));
  title_bar->setFixedHeight(kTitleBandHeight);
  auto* title_row = new QHBoxLayout(title_bar);
  title_row->setSpacing(0);
  title_row->setContentsMargins(1, 1, 1, 1);
  auto* left = new QHBoxLayout();
  auto* middle = new QHBoxLayout();
  auto* right = new QHBoxLayout();
  for (QHBoxLayout* part : {left, middle, right}) {
    part->setSpacing(0);
    part->setContentsMargins(0, 0, 0, 0);
  }
  auto* icon = new QLabel(title_bar);
  icon->setObjectName(QStringLiteral("title_icon"));
  left->addWidget(icon);
  left->addStretch();
  auto* title = new QLabel(QObject::tr("Video device setting"), title_bar);
  title->setObjectName(QStringLiteral("title_label"));
  middle->addWidget(title, 1, Qt::AlignCenter);
  right->addStretch();
  auto* close = new QPushButton(title_bar);
  close->setObjectName(QStringLiteral("close_btn"));
  close->setToolTip(QObject::tr("Close"));
  right->addWidget(close);
  title_row->addLayout(left, 1);
  title_row->addLayout(middle, 0);
  title_row->addLayout(right, 1);
  column->addWidget(title_bar);
  connect(close, &QPushButton::clicked, this,
          &ConfVideoSettingDialog::OnCloseClicked);

  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfVideoSettingDialog::slot_VideoButton);

  auto* scroll = new CustomScrollArea(this);
  scroll->setObjectName(QStringLiteral("workspace_scroll"));
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->installEventFilter(scroll);
  auto* content = new QWidget(scroll);
  auto* grid = new QGridLayout(content);
  grid->setSpacing(10);
  grid->setContentsMargins(20, 20, 20, 20);

  auto* tools = new QHBoxLayout();
  tools->setSpacing(5);
  tools->setContentsMargins(0, 0, 0, 0);
  tools->addStretch();
  auto* mirror = new QPushButton(content);
  mirror->setObjectName(QStringLiteral("video_mirror_y_button"));
  mirror->setToolTip(QObject::tr("Video mirror y"));
  buttons_->addButton(mirror, kMirrorButton);
  tools->addWidget(mirror);
  auto* rotate = new QPushButton(content);
  rotate->setObjectName(QStringLiteral("video_rotate_button"));
  rotate->setToolTip(QObject::tr("Video rotate"));
  buttons_->addButton(rotate, kRotateButton);
  tools->addWidget(rotate);
  grid->addLayout(tools, 0, 1, Qt::AlignRight);

  BuildPreview(content);
  grid->addWidget(preview_host_, 1, 0, 1, 2, Qt::AlignRight);

  grid->addWidget(new QLabel(QObject::tr("Local video resolution:"), content),
                  2, 0);
  auto* local = new CustomComboBox(content);
  local->setObjectName(QStringLiteral("local_resolution_combo"));
  local->setItemDelegate(new QStyledItemDelegate(local));
  local->setMaxVisibleItems(kSettingVisibleItems);
  grid->addWidget(local, 2, 1);
  connect(local, qOverload<int>(&QComboBox::activated), this,
          &ConfVideoSettingDialog::OnLocalResolutionActivated);

  grid->addWidget(new QLabel(QObject::tr("Remote video resolution:"), content),
                  3, 0);
  auto* remote = new CustomComboBox(content);
  remote->setObjectName(QStringLiteral("remote_resolution_combo"));
  remote->setItemDelegate(new QStyledItemDelegate(remote));
  remote->setMaxVisibleItems(kSettingVisibleItems);
  grid->addWidget(remote, 3, 1);
  connect(remote, qOverload<int>(&QComboBox::activated), this,
          &ConfVideoSettingDialog::OnRemoteResolutionActivated);

  grid->addWidget(new QLabel(QObject::tr("Remote video fps:"), content), 4, 0);
  auto* fps = new ClickedSlider(Qt::Horizontal, content);
  fps->setObjectName(QStringLiteral("remote_fps_slider"));
  fps->setRange(1, kMaxEncodeFps);
  fps->setSingleStep(1);
  fps->setPageStep(1);
  fps->setTracking(false);
  grid->addWidget(fps, 4, 1);
  connect(fps, &QAbstractSlider::valueChanged, this,
          &ConfVideoSettingDialog::OnRemoteFpsChanged);
  auto* fps_label = new QLabel(content);
  fps_label->setObjectName(QStringLiteral("remote_fps_label"));
  fps_label->setFixedWidth(kFpsLabelWidth);
  grid->addWidget(fps_label, 4, 2);

  grid->addWidget(new QLabel(QObject::tr("Remote video quality:"), content), 5,
                  0);
  auto* quality = new ClickedSlider(Qt::Horizontal, content);
  quality->setObjectName(QStringLiteral("remote_quality_slider"));
  quality->setRange(0, 100);
  quality->setSingleStep(1);
  quality->setPageStep(1);
  quality->setTracking(false);
  quality->click_enabled = false;
  grid->addWidget(quality, 5, 1);
  connect(quality, &QAbstractSlider::valueChanged, this,
          &ConfVideoSettingDialog::OnRemoteQualityChanged);
  auto* quality_label = new QLabel(content);
  quality_label->setObjectName(QStringLiteral("remote_quality_label"));
  grid->addWidget(quality_label, 5, 2);

  if (ExternalDeviceEntry* entry =
          SettingCenter()->FindExternalDeviceByVideoId(device_.value)) {
    auto* open_audio = new QCheckBox(QObject::tr("Open Audio"), content);
    open_audio->setObjectName(QStringLiteral("open_audio_checkbox"));
    open_audio->setChecked(!entry->disable_audio);
    grid->addWidget(open_audio, 6, 0);
    connect(open_audio, &QCheckBox::clicked, this,
            &ConfVideoSettingDialog::OnOpenAudioClicked);
    auto* volume = new ClickedSlider(Qt::Horizontal, content);
    volume->setObjectName(QStringLiteral("audio_volume_slider"));
    volume->setRange(0, 100);
    volume->setSingleStep(1);
    volume->setPageStep(10);
    volume->setTracking(true);
    volume->wheel_enabled = false;
    volume->setValue(entry->audio_volume);
    volume->setEnabled(!entry->disable_audio);
    grid->addWidget(volume, 6, 1);
    connect(volume, &ClickedSlider::sig_ValueChanged, this,
            &ConfVideoSettingDialog::OnAudioVolumeChanged);
  }

  if (device_.GetKind() == 0)
    BuildPtzSection(content, grid, 7);

  scroll->setWidget(content);
  column->addWidget(scroll);

  InitVideoControls();
  StartPreview();

  if (ConfControlCenter* control = SettingControl()) {
    connect(control, &ConfControlCenter::sig_ChangeVideoFormat, this,
            &ConfVideoSettingDialog::OnVideoFormatChanged);
    connect(control, &ConfControlCenter::sig_ChangeVideoEncodeResolution, this,
            &ConfVideoSettingDialog::OnVideoEncodeResolutionChanged);
    connect(control, &ConfControlCenter::sig_ChangeVideoEncodeFps, this,
            &ConfVideoSettingDialog::OnVideoEncodeFpsChanged);
    connect(control, &ConfControlCenter::sig_ChangeVideoEncodeQuality, this,
            &ConfVideoSettingDialog::OnVideoEncodeQualityChanged);
  }
}

void ConfVideoSettingDialog::BuildPreview(QWidget* parent) {
  auto* host = new BaseNativeWindow(parent, true);
  host->setObjectName(QStringLiteral("preview_window"));
  auto* band = new ConfSoundbandWindow(host);
  auto* display = new ConfVideoDisplayWindow(host);
  preview_ = std::make_unique<VideoContainer>(host, band, display, nullptr);
  preview_->SetFlag(true);
  preview_->SetFillMode(0);
  preview_->SetSoundbandVisible(false);
  host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  host->setMinimumSize(kPreviewMinimumWidth, kPreviewMinimumHeight);
  preview_host_ = host;
}

void ConfVideoSettingDialog::InitVideoControls() {
  auto* local = findChild<QComboBox*>(QStringLiteral("local_resolution_combo"));
  if (!local)
    return;
  UpdateRemoteControls(FillCaptureFormats(local, device_.value));
  LoadPtzSetting();
}

void ConfVideoSettingDialog::UpdateRemoteControls(
    const vv::VideoFormat& format) {
  ConfDataCenter* center = SettingCenter();
  const std::string self = center->GetSelfAccount();
  if (self.empty() || !center->FindAttendee(self))
    return;
  Video* video = SettingVideo();
  auto* remote =
      findChild<QComboBox*>(QStringLiteral("remote_resolution_combo"));
  auto* fps = findChild<QSlider*>(QStringLiteral("remote_fps_slider"));
  auto* quality = findChild<QSlider*>(QStringLiteral("remote_quality_slider"));
  if (!video || !remote || !fps || !quality)
    return;
  VideoCaptureSettings setting;
  video->GetCaptureConfig(device_.value, &setting);

  bool resolution_changed = false;
  remote->clear();
  std::vector<VideoResolution> pairs;
  VideoResolution limit;
  limit.width = format.width;
  limit.height = format.height;
  video->GetDeviceResolutions(&pairs, device_.value, limit);
  int selected = -1;
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    tag_VideoRemoteResolutionData data{it->width, it->height};
    remote->addItem(RemoteResolutionText(it->width, it->height),
                    QVariant::fromValue(data));
    if (it->width == setting.encode_width &&
        it->height == setting.encode_height) {
      selected = remote->count() - 1;
    }
  }
  if (remote->count() > 0) {
    if (selected < 0) {
      selected = remote->count() - 1;
      const auto data =
          remote->itemData(selected).value<tag_VideoRemoteResolutionData>();
      setting.encode_width = data.width;
      setting.encode_height = data.height;
      resolution_changed = true;
    }
    remote->setCurrentIndex(selected);
  }

  // Never below one frame a second: a format that gives no rate leaves the
  // module's highest.
  int max_fps = kMaxEncodeFps;
  const int format_fps = static_cast<int>(format.frame_rate);
  if (format_fps >= 1 && format_fps < max_fps)
    max_fps = format_fps;
  fps->setRange(1, max_fps);
  bool fps_changed = false;
  const QSignalBlocker block_fps(fps);
  if (setting.encode_fps > max_fps) {
    fps->setValue(max_fps);
    setting.encode_fps = max_fps;
    fps_changed = true;
  } else {
    fps->setValue(setting.encode_fps);
  }
  UpdateFpsLabel(fps->value());

  {
    const QSignalBlocker block_quality(quality);
    quality->setValue(setting.encode_quality);
  }
  UpdateQualityLabel(setting.encode_quality);

  ConfControlCenter* control = SettingControl();
  if (!control)
    return;
  if (resolution_changed) {
    control->ChangeVideoEncodeResolution(device_, setting.encode_width,
                                         setting.encode_height);
  }
  if (fps_changed)
    control->ChangeVideoEncodeFps(device_, setting.encode_fps);
}

void ConfVideoSettingDialog::UpdateFpsLabel(int value) {
  if (auto* label = findChild<QLabel*>(QStringLiteral("remote_fps_label")))
    label->setText(QObject::tr("%1 Fps").arg(value));
}

void ConfVideoSettingDialog::UpdateQualityLabel(int value) {
  if (auto* label = findChild<QLabel*>(QStringLiteral("remote_quality_label")))
    label->setText(QStringLiteral("%1").arg(value));
}

void ConfVideoSettingDialog::ShowFailure(const char* text, int code) {
  ShowToast(ErrorCodeText(text, code), this, kToastMs);
}

void ConfVideoSettingDialog::OnLocalResolutionActivated(int index) {
  auto* local = findChild<QComboBox*>(QStringLiteral("local_resolution_combo"));
  ConfControlCenter* control = SettingControl();
  if (!local || !control || index < 0)
    return;
  const vv::VideoFormat format =
      SettingFormat(local->itemData(index).value<tag_LocalResolutionData>());
  const int code = control->ChangeVideoFormat(device_, format);
  if (code != 0) {
    ShowFailure(QT_TRANSLATE_NOOP("QObject",
                                  "Change video format failure! %1(Error "
                                  "code %2)"),
                code);
    return;
  }
  UpdateRemoteControls(format);
}

void ConfVideoSettingDialog::OnRemoteResolutionActivated(int index) {
  auto* remote =
      findChild<QComboBox*>(QStringLiteral("remote_resolution_combo"));
  ConfControlCenter* control = SettingControl();
  if (!remote || !control || index < 0)
    return;
  const auto data =
      remote->itemData(index).value<tag_VideoRemoteResolutionData>();
  const int code =
      control->ChangeVideoEncodeResolution(device_, data.width, data.height);
  if (code != 0) {
    ShowFailure(QT_TRANSLATE_NOOP("QObject",
                                  "Change video remote resolution failure! "
                                  "%1(Error code %2)"),
                code);
  }
}

void ConfVideoSettingDialog::OnRemoteFpsChanged(int value) {
  ConfControlCenter* control = SettingControl();
  if (!control)
    return;
  const int code = control->ChangeVideoEncodeFps(device_, value);
  if (code != 0) {
    ShowFailure(QT_TRANSLATE_NOOP("QObject",
                                  "Change video remote fps failure! %1(Error "
                                  "code %2)"),
                code);
    return;
  }
  UpdateFpsLabel(value);
}

void ConfVideoSettingDialog::OnRemoteQualityChanged(int value) {
  ConfControlCenter* control = SettingControl();
  if (!control)
    return;
  const int code = control->ChangeVideoEncodeQuality(device_, value);
  if (code != 0) {
    ShowFailure(QT_TRANSLATE_NOOP("QObject",
                                  "Change video remote qp failure! %1(Error "
                                  "code %2)"),
                code);
  }
  UpdateQualityLabel(value);
}

void ConfVideoSettingDialog::OnOpenAudioClicked(bool checked) {
  ExternalDeviceEntry* entry = SettingExternalEntry(device_);
  ConfControlCenter* control = SettingControl();
  if (entry && control)
    control->SetExternalDeviceAudio(entry, !checked);
  if (auto* volume = findChild<QSlider*>(QStringLiteral("audio_volume_slider")))
    volume->setEnabled(checked);
}

void ConfVideoSettingDialog::OnAudioVolumeChanged(int value) {
  ExternalDeviceEntry* entry = SettingExternalEntry(device_);
  ConfControlCenter* control = SettingControl();
  if (!entry || !control)
    return;
  const int code = control->SetExternalDeviceVolume(entry, value);
  if (code != 0) {
    ShowFailure(QT_TRANSLATE_NOOP("QObject",
                                  "Change audio volume failure! %1(Error "
                                  "code %2)"),
                code);
  }
}

void ConfVideoSettingDialog::slot_VideoButton(int id) {
  if (id == kShowPtzButton) {
    OnShowPtzToggled();
    return;
  }
  ConfControlCenter* control = SettingControl();
  if (!control)
    return;
  if (id == kMirrorButton) {
    const int code = control->ToggleVideoMirror(device_, false);
    if (code != 0) {
      ShowFailure(QT_TRANSLATE_NOOP("QObject",
                                    "Change video mirror y failure! "
                                    "%1(Error code %2)"),
                  code);
    }
  } else if (id == kRotateButton) {
    const int code = control->RotateVideoDevice(device_);
    if (code != 0) {
      ShowFailure(QT_TRANSLATE_NOOP("QObject",
                                    "Change video rotate failure! %1(Error "
                                    "code %2)"),
                  code);
    }
  }
}

void ConfVideoSettingDialog::OnCloseClicked() {
  StopPreview();
  reject();
}

void ConfVideoSettingDialog::OnVideoFormatChanged(
    vv::DeviceIdentity device,
    const vv::VideoFormat& format) {
  if (device != device_)
    return;
  auto* local = findChild<QComboBox*>(QStringLiteral("local_resolution_combo"));
  if (!local)
    return;
  for (int i = 0; i < local->count(); ++i) {
    const vv::VideoFormat item =
        SettingFormat(local->itemData(i).value<tag_LocalResolutionData>());
    if (!SameSettingFormat(item, format))
      continue;
    if (local->currentIndex() != i) {
      local->setCurrentIndex(i);
      UpdateRemoteControls(format);
    }
    return;
  }
}

void ConfVideoSettingDialog::OnVideoEncodeResolutionChanged(
    vv::DeviceIdentity device,
    int width,
    int height) {
  if (device != device_)
    return;
  auto* remote =
      findChild<QComboBox*>(QStringLiteral("remote_resolution_combo"));
  if (!remote)
    return;
  for (int i = 0; i < remote->count(); ++i) {
    const auto data =
        remote->itemData(i).value<tag_VideoRemoteResolutionData>();
    if (data.width == width && data.height == height) {
      if (remote->currentIndex() != i)
        remote->setCurrentIndex(i);
      return;
    }
  }
}

void ConfVideoSettingDialog::OnVideoEncodeFpsChanged(vv::DeviceIdentity device,
                                                     int fps) {
  if (device != device_)
    return;
  if (auto* slider = findChild<QSlider*>(QStringLiteral("remote_fps_slider"))) {
    if (slider->value() == fps)
      return;
    // With tracking off the handle moves without a valueChanged, so no
    // call goes back to the control center.
    slider->setSliderPosition(fps);
  }
  UpdateFpsLabel(fps);
}

void ConfVideoSettingDialog::OnVideoEncodeQualityChanged(
    vv::DeviceIdentity device,
    int quality) {
  if (device != device_)
    return;
  if (auto* slider =
          findChild<QSlider*>(QStringLiteral("remote_quality_slider"))) {
    if (slider->value() == quality)
      return;
    slider->setSliderPosition(quality);
  }
  UpdateQualityLabel(quality);
}

void ConfVideoSettingDialog::StartPreview() {
  if (!preview_)
    return;
  if (!preview_->IsFlagged() && preview_->device() == device_.value)
    return;
  preview_->SetFlag(false);
  if (!preview_->renderer()) {
    preview_->AttachRenderer(CreateWindowRenderer(
        dynamic_cast<QWidget*>(preview_->video()->native_window())));
  }
  preview_->set_account(SettingCenter()->GetSelfAccount());
  preview_->set_device(device_.value);
  Video* video = SettingVideo();
  preview_->SetVideoSource(video ? video->GetLocalVideoSource(device_.value)
                                 : nullptr);
}

void ConfVideoSettingDialog::StopPreview() {
  if (!preview_ || preview_->IsFlagged())
    return;
  preview_->SetVideoSource(nullptr);
  preview_->AttachRenderer(nullptr);
  preview_->set_account(std::string());
  preview_->set_device(kSettingNoDevice);
  preview_->SetFlag(true);
}

void ConfVideoSettingDialog::OnVideoDeviceChanged(
    vv::DeviceIdentity device,
    bool added,
    int /*count*/,
    vv::DeviceIdentity /*previous_main*/,
    vv::DeviceIdentity /*main*/) {
  if (!added && device == device_)
    reject();
}

void ConfVideoSettingDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QRect frame = frameGeometry();
    const QPoint at = event->globalPos();
    if (at.y() >= frame.top() && at.y() < frame.top() + kTitleBandHeight &&
        at.x() >= frame.left() && at.x() <= frame.right()) {
      drag_offset_ = at - frame.topLeft();
      return;
    }
  }
  QDialog::mousePressEvent(event);
}

void ConfVideoSettingDialog::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    drag_offset_ = QPoint();
  QDialog::mouseReleaseEvent(event);
}

void ConfVideoSettingDialog::mouseMoveEvent(QMouseEvent* event) {
  if (!drag_offset_.isNull()) {
    move(event->globalPos() - drag_offset_);
    return;
  }
  QDialog::mouseMoveEvent(event);
}

}  // namespace conf
