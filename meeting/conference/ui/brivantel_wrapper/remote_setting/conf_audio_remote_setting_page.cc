#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_audio_remote_setting_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "meeting/common/error_codes.h"
#include "meeting/conference/common/conf_relay_message.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_remote_setting_controls.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_scroll_area.h"
#include "widgets/message_box_widget.h"

namespace conf {

namespace {

constexpr int kMaxTone = 12;
constexpr int kVolumeSteps = 100;
constexpr int32_t kDelayModesDescending[] = {3, 2, 1};

Voice* LocalVoice() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfAudioWrapper* audio = center ? center->audio_wrapper() : nullptr;
  return audio ? audio->voice() : nullptr;
}

bool DelaySupported(int32_t codec, int32_t delay) {
  Voice* voice = LocalVoice();
  return voice && voice->IsAudioCodecTypeSupported(codec, delay);
}

// Selects the item whose user-role data is `value` (none when absent).
void SelectData(QComboBox* combo, const QVariant& value) {
  combo->setCurrentIndex(combo->findData(value, Qt::UserRole));
}

}  // namespace

ConfAudioRemoteSettingPage::ConfAudioRemoteSettingPage(
    const std::string& account,
    QWidget* parent)
    : QWidget(parent), account_(account) {
  InitUI();
}

ConfAudioRemoteSettingPage::~ConfAudioRemoteSettingPage() = default;

QString ConfAudioRemoteSettingPage::ToneText(int tones) {
  if (tones < 0)
    return QObject::tr("Deep: +%1").arg(-tones);
  if (tones == 0)
    return QObject::tr("Normal: %1").arg(tones);
  return QObject::tr("Sharp: +%1").arg(tones);
}

void ConfAudioRemoteSettingPage::InitUI() {
  boxes_ = new QButtonGroup(this);
  boxes_->setExclusive(false);
  QWidget* content = MakeRemoteSettingContent(this);
  auto* content_layout = static_cast<QVBoxLayout*>(content->layout());
  auto add_box = [&](QGridLayout* grid, int row, int column, int span, int id,
                     const QString& text) {
    AddRemoteSettingBox(boxes_, grid, row, column, span, id, text);
  };

  QGroupBox* device =
      MakeRemoteSettingGroup(QObject::tr("Audio device setting"), content);
  QGridLayout* grid = GridOf(device);
  grid->addWidget(new QLabel(QObject::tr("Audio output device:"), device), 0,
                  0);
  grid->addWidget(MakeRemoteSettingCombo("audio_output_combo", device), 0, 1, 1,
                  2);
  grid->addWidget(new QLabel(QObject::tr("Audio output volume:"), device), 1,
                  0);
  grid->addWidget(MakeRemoteSettingSlider("audio_output_volume_slider", 0,
                                          kVolumeSteps, 10, false, device),
                  1, 1);
  add_box(grid, 1, 2, 1, kOutputMute, QObject::tr("Loudspeaker mute"));
  grid->addWidget(new QLabel(QObject::tr("Audio input device:"), device), 2, 0);
  grid->addWidget(MakeRemoteSettingCombo("audio_input_combo", device), 2, 1, 1,
                  2);
  grid->addWidget(new QLabel(QObject::tr("Audio input volume:"), device), 3, 0);
  grid->addWidget(MakeRemoteSettingSlider("audio_input_volume_slider", 0,
                                          kVolumeSteps, 10, false, device),
                  3, 1);
  add_box(grid, 3, 2, 1, kInputMute, QObject::tr("Microphone mute"));
  grid->addWidget(new QLabel(QObject::tr("Tone adjustment:"), device), 4, 0);
  grid->addWidget(MakeRemoteSettingSlider("tone_slider", -kMaxTone, kMaxTone,
                                          10, false, device),
                  4, 1);
  auto* tone = new QLabel(ToneText(0), device);
  tone->setObjectName(QStringLiteral("tone_state"));
  tone->setMinimumWidth(100);
  grid->addWidget(tone, 4, 2);
  content_layout->addWidget(device);

  QGroupBox* basic =
      MakeRemoteSettingGroup(QObject::tr("Audio basic setting"), content);
  add_box(GridOf(basic), 0, 0, 3, kAutoUseNewOutput,
          QObject::tr("Auto use new output audio device"));
  add_box(GridOf(basic), 1, 0, 3, kAutoUseNewInput,
          QObject::tr("Auto use new input audio device"));
  content_layout->addWidget(basic);

  QGroupBox* advanced =
      MakeRemoteSettingGroup(QObject::tr("Audio advanced setting"), content);
  grid = GridOf(advanced);
  grid->addWidget(new QLabel(QObject::tr("Audio codec mode:"), advanced), 0, 0);
  grid->addWidget(MakeRemoteSettingCombo("codec_mode_combo", advanced), 0, 1, 1,
                  2);
  const struct {
    int id;
    const char* text;
  } kSwitches[] = {
      {kEchoControl, QT_TRANSLATE_NOOP("QObject", "Audio echo control")},
      {kNoiseSuppression,
       QT_TRANSLATE_NOOP("QObject", "Audio noise suppression")},
      {kAutomaticGainControl,
       QT_TRANSLATE_NOOP("QObject", "Audio automatic gain control")},
      {kVoiceActivationDetection,
       QT_TRANSLATE_NOOP("QObject", "Audio voice activation detection")},
      {kHighPassFilter, QT_TRANSLATE_NOOP("QObject", "High pass filter")},
      {kComfortableNoise,
       QT_TRANSLATE_NOOP("QObject", "Send comfortable noise")},
  };
  int row = 1;
  for (const auto& entry : kSwitches) {
    add_box(grid, row++, 0, 3, entry.id,
            QCoreApplication::translate("QObject", entry.text));
  }
  grid->addWidget(new QLabel(QObject::tr("Audio delay mode:"), advanced), row,
                  0);
  grid->addWidget(MakeRemoteSettingCombo("delay_mode_combo", advanced), row++,
                  1, 1, 2);
  grid->addWidget(new QLabel(QObject::tr("Audio io mode:"), advanced), row, 0);
  grid->addWidget(MakeRemoteSettingCombo("io_mode_combo", advanced), row, 1, 1,
                  2);
  content_layout->addWidget(advanced);

  // The handlers are connected once; filling blocks the controls' signals.
  connect(Combo("audio_output_combo"),
          QOverload<int>::of(&QComboBox::activated), this,
          &ConfAudioRemoteSettingPage::slot_OutputDeviceActivated);
  connect(Combo("audio_input_combo"), QOverload<int>::of(&QComboBox::activated),
          this, &ConfAudioRemoteSettingPage::slot_InputDeviceActivated);
  connect(findChild<QSlider*>(QStringLiteral("audio_output_volume_slider")),
          &QSlider::valueChanged, this,
          &ConfAudioRemoteSettingPage::slot_OutputVolumeChanged);
  connect(findChild<QSlider*>(QStringLiteral("audio_input_volume_slider")),
          &QSlider::valueChanged, this,
          &ConfAudioRemoteSettingPage::slot_InputVolumeChanged);
  connect(findChild<QSlider*>(QStringLiteral("tone_slider")),
          &QSlider::valueChanged, this,
          &ConfAudioRemoteSettingPage::slot_ToneChanged);
  connect(Combo("codec_mode_combo"), QOverload<int>::of(&QComboBox::activated),
          this, &ConfAudioRemoteSettingPage::slot_CodecActivated);
  connect(Combo("delay_mode_combo"), QOverload<int>::of(&QComboBox::activated),
          this, &ConfAudioRemoteSettingPage::slot_DelayActivated);
  connect(Combo("io_mode_combo"), QOverload<int>::of(&QComboBox::activated),
          this, &ConfAudioRemoteSettingPage::slot_IoModeActivated);
  connect(boxes_, &QButtonGroup::idToggled, this,
          &ConfAudioRemoteSettingPage::slot_ButtonToggled);
}

QComboBox* ConfAudioRemoteSettingPage::Combo(const char* name) const {
  return findChild<QComboBox*>(QString::fromLatin1(name));
}

void ConfAudioRemoteSettingPage::SetAudioSetting(
    const ConfRemoteSetting::Audio& audio) {
  const QSignalBlocker block_boxes(boxes_);
  auto fill_devices =
      [&](const char* name,
          const google::protobuf::Map<std::string, std::string>& devices,
          const std::string& current) {
        QComboBox* combo = Combo(name);
        if (!combo)
          return;
        const QSignalBlocker blocker(combo);
        combo->clear();
        for (const auto& [guid, device_name] : devices) {
          // Names from the other client are shown as plain text.
          combo->addItem(QString::fromStdString(device_name),
                         QString::fromStdString(guid));
        }
        SelectData(combo, QString::fromStdString(current));
      };
  fill_devices("audio_output_combo", audio.output_device_map(),
               audio.output_device_guid());
  fill_devices("audio_input_combo", audio.input_device_map(),
               audio.input_device_guid());

  auto set_box = [&](int id, bool checked) {
    if (QAbstractButton* box = boxes_->button(id))
      box->setChecked(checked);
  };
  set_box(kOutputMute, audio.output_mute());
  set_box(kInputMute, audio.input_mute());

  auto set_volume = [&](const char* name, double volume) {
    auto* slider = findChild<QSlider*>(QString::fromLatin1(name));
    if (!slider)
      return;
    // A peer's volume can be anything: held to the slider's range before
    // it becomes an int.
    const double scaled = volume * kVolumeSteps;
    const int position =
        std::isfinite(scaled)
            ? static_cast<int>(std::clamp(scaled, 0.0, double{kVolumeSteps}))
            : 0;
    SetSliderQuietly(slider, position);
    slider->setToolTip(QString::number(slider->value()));
  };
  set_volume("audio_output_volume_slider", audio.output_volume());
  set_volume("audio_input_volume_slider", audio.input_volume());

  if (auto* tone = findChild<QSlider*>(QStringLiteral("tone_slider")))
    SetSliderQuietly(tone, audio.tones());
  if (auto* label = findChild<QLabel*>(QStringLiteral("tone_state")))
    label->setText(ToneText(audio.tones()));

  set_box(kAutoUseNewOutput, audio.auto_use_new_output());
  set_box(kAutoUseNewInput, audio.auto_use_new_input());

  if (QComboBox* codec = Combo("codec_mode_combo")) {
    const QSignalBlocker blocker(codec);
    codec->clear();
    FillAudioCodecCombo(codec, std::vector<int32_t>(audio.codec_modes().begin(),
                                                    audio.codec_modes().end()));
    SelectData(codec, static_cast<int>(audio.codec_mode()));
  }
  set_box(kEchoControl, audio.echo_control());
  set_box(kNoiseSuppression, audio.noise_suppression());
  set_box(kAutomaticGainControl, audio.automatic_gain_control());
  set_box(kVoiceActivationDetection, audio.voice_activation_detection());
  set_box(kHighPassFilter, audio.high_pass_filter());
  set_box(kComfortableNoise, audio.comfortable_noise());
  RebuildDelayCombo(static_cast<int>(audio.delay_mode()));
  if (QComboBox* io = Combo("io_mode_combo")) {
    const QSignalBlocker blocker(io);
    io->clear();
    FillIoModeCombo(io, static_cast<int32_t>(audio.io_mode()));
  }
}

void ConfAudioRemoteSettingPage::RebuildDelayCombo(int wanted) {
  QComboBox* delay = Combo("delay_mode_combo");
  QComboBox* codec = Combo("codec_mode_combo");
  if (!delay)
    return;
  const QSignalBlocker blocker(delay);
  delay->clear();
  const int32_t current_codec =
      codec && codec->currentIndex() >= 0 ? codec->currentData().toInt() : 0;
  FillPacketTimeCombo(
      delay, [&](int32_t mode) { return DelaySupported(current_codec, mode); });
  SelectData(delay, wanted);
}

void ConfAudioRemoteSettingPage::PromptError(int code) {
  if (code == 0)
    return;
  MessageBoxWidget::Critical(
      this, QObject::tr("Error"),
      ErrorCodeText(
          QT_TRANSLATE_NOOP("QObject",
                            "Audio remote setting failed! %1(Error code %2)"),
          code));
  close();
}

void ConfAudioRemoteSettingPage::slot_OutputDeviceActivated(int index) {
  QComboBox* combo = Combo("audio_output_combo");
  ConfRelayMessage* relay = RemoteSettingRelay();
  if (index < 0 || !combo)
    return;
  PromptError(relay ? relay->SendChangeAudioDeviceRequest(
                          account_, false,
                          combo->itemData(index).toString().toStdString())
                    : common::ENTRY_CONFERENCE_STATE);
}

void ConfAudioRemoteSettingPage::slot_InputDeviceActivated(int index) {
  QComboBox* combo = Combo("audio_input_combo");
  ConfRelayMessage* relay = RemoteSettingRelay();
  if (index < 0 || !combo)
    return;
  PromptError(relay ? relay->SendChangeAudioDeviceRequest(
                          account_, true,
                          combo->itemData(index).toString().toStdString())
                    : common::ENTRY_CONFERENCE_STATE);
}

void ConfAudioRemoteSettingPage::slot_OutputVolumeChanged(int value) {
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay ? relay->SendChangeAudioVolumeRequest(
                          account_, false, value / double{kVolumeSteps})
                    : common::ENTRY_CONFERENCE_STATE);
}

void ConfAudioRemoteSettingPage::slot_InputVolumeChanged(int value) {
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay ? relay->SendChangeAudioVolumeRequest(
                          account_, true, value / double{kVolumeSteps})
                    : common::ENTRY_CONFERENCE_STATE);
}

void ConfAudioRemoteSettingPage::slot_ToneChanged(int value) {
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay ? relay->SendChangeAudioTonesRequest(account_, value)
                    : common::ENTRY_CONFERENCE_STATE);
  if (auto* label = findChild<QLabel*>(QStringLiteral("tone_state")))
    label->setText(ToneText(value));
}

void ConfAudioRemoteSettingPage::slot_ButtonToggled(int id, bool checked) {
  ConfRelayMessage* relay = RemoteSettingRelay();
  if (!relay) {
    PromptError(common::ENTRY_CONFERENCE_STATE);
    return;
  }
  int result = 0;
  switch (id) {
    case kOutputMute:
    case kInputMute:
      result = relay->SendMuteAudioRequest(account_, id == kInputMute, checked);
      break;
    case kAutoUseNewOutput:
    case kAutoUseNewInput:
      result = relay->SendSetAutoUseNewAudioDeviceRequest(
          account_, id == kAutoUseNewInput, checked);
      break;
    case kEchoControl:
      result = relay->SendChangeAudioEchoControlRequest(account_, checked);
      break;
    case kNoiseSuppression:
      result = relay->SendChangeAudioNoiseSuppressionRequest(account_, checked);
      break;
    case kAutomaticGainControl:
      result =
          relay->SendChangeAudioAutomaticGainControlRequest(account_, checked);
      break;
    case kVoiceActivationDetection:
      result =
          relay->SendChangeAudioActivationDetectionRequest(account_, checked);
      break;
    case kHighPassFilter:
      result = relay->SendChangeAudioHighPassFilterRequest(account_, checked);
      break;
    case kComfortableNoise:
      result = relay->SendChangeAudioComfortableNoiseRequest(account_, checked);
      break;
    default:
      return;
  }
  PromptError(result);
}

void ConfAudioRemoteSettingPage::slot_CodecActivated(int index) {
  QComboBox* codec_combo = Combo("codec_mode_combo");
  QComboBox* delay_combo = Combo("delay_mode_combo");
  if (index < 0 || !codec_combo || !delay_combo)
    return;
  const int32_t codec = codec_combo->itemData(index).toInt();
  int32_t delay =
      delay_combo->currentIndex() >= 0 ? delay_combo->currentData().toInt() : 0;
  if (!DelaySupported(codec, delay)) {
    for (int32_t candidate : kDelayModesDescending) {
      if (DelaySupported(codec, candidate)) {
        delay = candidate;
        break;
      }
    }
  }
  RebuildDelayCombo(delay);
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay ? relay->SendChangeAudioCodecTypeDelayModeRequest(
                          account_, static_cast<uint32_t>(codec),
                          static_cast<uint32_t>(delay))
                    : common::ENTRY_CONFERENCE_STATE);
}

void ConfAudioRemoteSettingPage::slot_DelayActivated(int index) {
  QComboBox* codec_combo = Combo("codec_mode_combo");
  QComboBox* delay_combo = Combo("delay_mode_combo");
  if (index < 0 || !codec_combo || !delay_combo)
    return;
  const int32_t codec =
      codec_combo->currentIndex() >= 0 ? codec_combo->currentData().toInt() : 0;
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(
      relay ? relay->SendChangeAudioCodecTypeDelayModeRequest(
                  account_, static_cast<uint32_t>(codec),
                  static_cast<uint32_t>(delay_combo->itemData(index).toInt()))
            : common::ENTRY_CONFERENCE_STATE);
}

void ConfAudioRemoteSettingPage::slot_IoModeActivated(int index) {
  QComboBox* combo = Combo("io_mode_combo");
  if (index < 0 || !combo)
    return;
  ConfRelayMessage* relay = RemoteSettingRelay();
  PromptError(relay ? relay->SendChangeAudioIOModeRequest(
                          account_,
                          static_cast<uint32_t>(combo->itemData(index).toInt()))
                    : common::ENTRY_CONFERENCE_STATE);
}

}  // namespace conf
