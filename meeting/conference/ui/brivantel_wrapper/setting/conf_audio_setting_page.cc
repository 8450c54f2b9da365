/*
 * Lays out the audio page once and then keeps two flows apart: a click or pick goes from a slot to
 * the control center, and the control center's signals come back to set the boxes and combos.
 * Boxes and buttons share one group, whose ids lead to a single slot; combos are looked up by
 * object name. The slots hang on clicked and activated signals, which setting a control from code
 * does not raise, so showing a value sends no request. When a slot reads a code other than 0, the
 * control is set back from the voice module.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_audio_setting_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_page_frame.h"
#include "widgets/custom_combo_box.h"

namespace conf {
namespace {

// Windows 1 to 4 follow the "Disable" item, so the combo holds five entries, 0 to 4.
constexpr int kStimulationWindows = 4;
// Delay modes from the longest: 120, 90, 60 ms.
constexpr int32_t kDelayModesDescending[] = {3, 2, 1};

// Null without an audio wrapper or without its voice module, so callers check the result. It is
// asked for again at each use and not stored in the page.
Voice* VoiceModule() {
  ConfAudioWrapper* wrapper = SettingCenter()->audio_wrapper();
  return wrapper ? wrapper->voice() : nullptr;
}

// The codec and delay mode in force in the voice module, as opposed to the stored ones in
// settings->audio.advanced. Without a module the caller gets a plain default-constructed value.
AudioCodecType CurrentCodec() {
  AudioCodecType codec;
  if (Voice* voice = VoiceModule())
    voice->GetAudioCodecType(&codec);
  return codec;
}

// Reads the module's state for one of the six processing switches. Ids without such a switch (the
// device boxes, the toggle, Reset) and a missing module read as off.
bool EngineSwitch(int id) {
  Voice* voice = VoiceModule();
  if (!voice)
    return false;
  switch (id) {
    case ConfAudioSettingPage::kEchoControl:
      return voice->IsEchoControlEnabled();
    case ConfAudioSettingPage::kNoiseSuppression:
      return voice->IsNoiseSuppressionEnabled();
    case ConfAudioSettingPage::kGainControl:
      return voice->IsAutomaticGainControlEnabled();
    case ConfAudioSettingPage::kVoiceActivity:
      return voice->IsVoiceActivityDetectionEnabled();
    case ConfAudioSettingPage::kHighPassFilter:
      return voice->IsHighPassFilterEnabled();
    case ConfAudioSettingPage::kComfortNoise:
      return voice->IsComfortNoiseEnabled();
    default:
      return false;
  }
}

// `format` is the untranslated text with %1 and %2 in it; callers mark it with QT_TRANSLATE_NOOP
// so that the translation tools still find it.
void ShowFailure(QWidget* page, const char* format, int code) {
  ShowToast(ErrorCodeText(format, code), page, kSettingToastMilliseconds);
}

}  // namespace

ConfAudioSettingPage::ConfAudioSettingPage(QWidget* parent) : QWidget(parent) {
  InitUI();
}

ConfAudioSettingPage::~ConfAudioSettingPage() = default;

// The button group is made before the first return, so SetBox and the slots can rely on `buttons_`
// even when there are no settings and the page stays empty. In that case the control center is not
// connected either.
void ConfAudioSettingPage::InitUI() {
  buttons_ = MakeActionGroup(this);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfAudioSettingPage::slot_ButtonClicked);
  ConfDataCenter* center = SettingCenter();
  ConfSettingData* settings = center->settings();
  if (!settings)
    return;
  Base* engine = center->GetEngine();
  QVBoxLayout* content = BuildSettingPageFrame(this);
  QWidget* host = content->parentWidget();

  QGridLayout* basic_grid =
      AddSettingGroup(content, QObject::tr("Audio basic setting"));
  QWidget* basic_box = basic_grid->parentWidget();
  // One checkbox across three columns, entered in the group under `id`. The state is set before
  // the box joins the group.
  auto add_box = [this](QGridLayout* grid, QWidget* parent, int row,
                        const QString& text, int id, bool on) {
    auto* box = new QCheckBox(text, parent);
    box->setChecked(on);
    buttons_->addButton(box, id);
    grid->addWidget(box, row, 0, 1, 3);
  };
  add_box(basic_grid, basic_box, 0,
          QObject::tr("Auto use new output audio device"), kUseNewOutput,
          engine && engine->GetAutoUseNewSpeaker());
  add_box(basic_grid, basic_box, 1,
          QObject::tr("Auto use new input audio device"), kUseNewInput,
          engine && engine->GetAutoUseNewMicrophone());
  CustomComboBox* stimulation =
      MakeSettingCombo(basic_box, "voice_stimulation_window_combo");
  basic_grid->addWidget(
      new QLabel(QObject::tr("Voice stimulation:"), basic_box), 2, 0);
  basic_grid->addWidget(stimulation, 2, 1);
  basic_grid->addItem(
      new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 2,
      2);
  // Finds its combo by name below this page, so it has to run after the combo was made.
  FillStimulationWindowCombo();

  auto* show_advanced = new QCheckBox(host);
  show_advanced->setObjectName(QStringLiteral("show_advanced_check"));
  // The toggle starts unchecked and the advanced group starts hidden; the two must agree, because
  // slot_ButtonClicked sets the group's visibility from the check state.
  UpdateAdvancedCheckText(show_advanced);
  buttons_->addButton(show_advanced, kShowAdvanced);
  content->addWidget(show_advanced);

  QGroupBox* advanced = nullptr;
  QGridLayout* advanced_grid = AddSettingGroup(
      content, QObject::tr("Audio advanced setting"), &advanced);
  advanced->setObjectName(QStringLiteral("advanced_widget"));
  advanced->hide();
  CustomComboBox* codec = MakeSettingCombo(advanced, "codec_mode_combo");
  FillAudioCodecCombo(codec, settings->codec_mode_list);
  SelectComboValue(codec, CurrentCodec().codec_mode);
  advanced_grid->addWidget(
      new QLabel(QObject::tr("Audio codec mode:"), advanced), 0, 0);
  advanced_grid->addWidget(codec, 0, 1);
  struct SwitchRow {
    const char* text;
    int id;
  };
  // The table is static and holds source texts; they are translated in the loop below, when the
  // page is built, so the language then in force applies.
  static constexpr SwitchRow kSwitches[] = {
      {QT_TRANSLATE_NOOP("QObject", "Audio echo control"), kEchoControl},
      {QT_TRANSLATE_NOOP("QObject", "Audio noise suppression"),
       kNoiseSuppression},
      {QT_TRANSLATE_NOOP("QObject", "Audio automatic gain control"),
       kGainControl},
      {QT_TRANSLATE_NOOP("QObject", "Audio voice activation detection"),
       kVoiceActivity},
      {QT_TRANSLATE_NOOP("QObject", "High pass filter"), kHighPassFilter},
      {QT_TRANSLATE_NOOP("QObject", "Send comfortable noise"), kComfortNoise},
  };
  // Row 0 holds the codec. The six switches take rows 1 to 6, the delay mode row 7, the io mode
  // row 8 and Reset row 9, so a new switch moves the rest down by itself.
  int row = 1;
  for (const SwitchRow& entry : kSwitches) {
    add_box(advanced_grid, advanced, row++,
            QCoreApplication::translate("QObject", entry.text), entry.id,
            EngineSwitch(entry.id));
  }
  CustomComboBox* delay = MakeSettingCombo(advanced, "delay_mode_combo");
  advanced_grid->addWidget(
      new QLabel(QObject::tr("Audio delay mode:"), advanced), row, 0);
  advanced_grid->addWidget(delay, row++, 1, 1, 2);
  // Needs the delay combo to exist under its name, and fills it for the codec the module uses now.
  RefillDelayModeCombo();
  CustomComboBox* io_mode = MakeSettingCombo(advanced, "io_mode_combo");
  Voice* voice = VoiceModule();
  FillIoModeCombo(io_mode, voice ? voice->GetAudioIoMode() : 0);
  advanced_grid->addWidget(new QLabel(QObject::tr("Audio io mode:"), advanced),
                           row, 0);
  advanced_grid->addWidget(io_mode, row++, 1, 1, 2);
  auto* reset = new QPushButton(QObject::tr("Reset"), advanced);
  reset->setObjectName(QStringLiteral("reset_button"));
  buttons_->addButton(reset, kReset);
  advanced_grid->addWidget(reset, row, 3);
  content->addStretch();

  // activated is raised by a user's pick and not by setCurrentIndex, so the values filled in above
  // and those set later by signals do not come back as requests.
  connect(stimulation, qOverload<int>(&QComboBox::activated), this,
          &ConfAudioSettingPage::slot_StimulationWindowActivated);
  connect(codec, qOverload<int>(&QComboBox::activated), this,
          &ConfAudioSettingPage::slot_CodecModeActivated);
  connect(delay, qOverload<int>(&QComboBox::activated), this,
          &ConfAudioSettingPage::slot_DelayModeActivated);
  connect(io_mode, qOverload<int>(&QComboBox::activated), this,
          &ConfAudioSettingPage::slot_IoModeActivated);
  ConnectControlCenter();
}

// An item's position equals its window number, and the stored window_index is used as a position:
// 2 selects "Display in window 2". A stored value outside 0 to 4, such as 5, selects nothing.
// Items must therefore keep this order.
void ConfAudioSettingPage::FillStimulationWindowCombo() {
  QComboBox* combo = FindSettingCombo(this, "voice_stimulation_window_combo");
  ConfSettingData* settings = SettingCenter()->settings();
  if (!combo || !settings)
    return;
  combo->addItem(QObject::tr("Disable"), 0);
  for (int window = 1; window <= kStimulationWindows; ++window)
    combo->addItem(QObject::tr("Display in window %1").arg(window), window);
  const int index = settings->audio.stimulation.window_index;
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Each handler has the page as its context object, so Qt drops the connection when the page is
// destroyed. Without a control center the page keeps the values it was built with.
void ConfAudioSettingPage::ConnectControlCenter() {
  ConfControlCenter* control = SettingCenter()->control_center();
  if (!control)
    return;
  using CC = ConfControlCenter;
  connect(control, &CC::sig_UseNewAudioInputDevice, this,
          [this](bool on) { SetBox(kUseNewInput, on); });
  connect(control, &CC::sig_UseNewAudioOutputDevice, this,
          [this](bool on) { SetBox(kUseNewOutput, on); });
  connect(control, &CC::sig_EnableEchoControlMode, this,
          [this](bool on) { SetBox(kEchoControl, on); });
  connect(control, &CC::sig_EnableNoiseSuppressionl, this,
          [this](bool on) { SetBox(kNoiseSuppression, on); });
  connect(control, &CC::sig_EnableAutomaticGainControl, this,
          [this](bool on) { SetBox(kGainControl, on); });
  connect(control, &CC::sig_EnableVoiceActivationDetection, this,
          [this](bool on) { SetBox(kVoiceActivity, on); });
  connect(control, &CC::sig_EnableHighPassFilter, this,
          [this](bool on) { SetBox(kHighPassFilter, on); });
  connect(control, &CC::sig_EnableComfortableNoise, this,
          [this](bool on) { SetBox(kComfortNoise, on); });
  // The signal's delay mode is not used. RefillDelayModeCombo reads codec and delay from the voice
  // module, because the list of delays on offer depends on the codec too.
  connect(control, &CC::sig_SetAudioCodecType, this,
          [this](PvVoiceCodecModes codec, PvVoiceDelayModes) {
            if (QComboBox* combo = FindSettingCombo(this, "codec_mode_combo"))
              SelectComboValue(combo, codec);
            RefillDelayModeCombo();
          });
  connect(control, &CC::sig_SetAudioIoMode, this, [this](PvVoiceIOModes mode) {
    if (QComboBox* combo = FindSettingCombo(this, "io_mode_combo"))
      SelectComboValue(combo, mode);
  });
}

// An id without a button is ignored. The blocker keeps toggled quiet; clicked is not raised by
// setChecked, so slot_ButtonClicked is not entered again.
void ConfAudioSettingPage::SetBox(int id, bool on) {
  if (QAbstractButton* box = buttons_->button(id)) {
    const QSignalBlocker blocker(box);
    box->setChecked(on);
  }
}

void ConfAudioSettingPage::ShowEngineSwitch(int id) {
  SetBox(id, EngineSwitch(id));
}

// Serves a refused codec and a refused delay alike: both travel in one SetAudioCodecType request,
// so both combos are read back from the module.
void ConfAudioSettingPage::ShowEngineCodec() {
  if (QComboBox* combo = FindSettingCombo(this, "codec_mode_combo")) {
    const QSignalBlocker blocker(combo);
    SelectComboValue(combo, CurrentCodec().codec_mode);
  }
  RefillDelayModeCombo();
}

// Without a voice module there is no value to show, and the combo keeps its selection.
void ConfAudioSettingPage::ShowEngineIoMode() {
  QComboBox* combo = FindSettingCombo(this, "io_mode_combo");
  Voice* voice = VoiceModule();
  if (!combo || !voice)
    return;
  const QSignalBlocker blocker(combo);
  SelectComboValue(combo, voice->GetAudioIoMode());
}

// Rebuilds the list from the module's current codec, asking for each delay whether the pair is
// supported; without a module each answer is no. Call it after the codec has changed in the
// module, or the list belongs to the previous codec. The callback refers to locals of this method
// and is valid during the call alone.
void ConfAudioSettingPage::RefillDelayModeCombo() {
  QComboBox* combo = FindSettingCombo(this, "delay_mode_combo");
  if (!combo)
    return;
  const QSignalBlocker blocker(combo);
  combo->clear();
  const AudioCodecType current = CurrentCodec();
  Voice* voice = VoiceModule();
  FillPacketTimeCombo(combo, [&](int32_t delay) {
    return voice && voice->IsAudioCodecTypeSupported(current.codec_mode, delay);
  });
  SelectComboValue(combo, current.delay_mode);
}

// Sends the defaults to the control center and leaves the page's own controls to the handlers of
// ConnectControlCenter. Delay mode 3 is the 120 ms entry of kDelayModesDescending.
void ConfAudioSettingPage::ResetAdvancedSetting() {
  ConfControlCenter* control = SettingCenter()->control_center();
  if (!control)
    return;
  // Comfortable noise keeps its state.
  control->SetAudioCodecType(static_cast<PvVoiceCodecModes>(0),
                             static_cast<PvVoiceDelayModes>(3));
  control->EnableEchoControlMode(true);
  control->EnableNoiseSuppression(true);
  control->EnableAutomaticGainControl(true);
  control->EnableVoiceActivationDetection(true);
  control->EnableHighPassFilter(true);
  control->SetAudioIoMode(0);
}

// Runs after Qt has flipped the button, so isChecked is the state the user asks for. Cases that
// return are finished there; cases that break leave a code for the check at the end.
void ConfAudioSettingPage::slot_ButtonClicked(int id) {
  ConfControlCenter* control = SettingCenter()->control_center();
  QAbstractButton* button = buttons_->button(id);
  if (!button || !control)
    return;
  const bool on = button->isChecked();
  int code = 0;
  switch (id) {
    case kUseNewOutput:
      control->UseNewAudioOutputDevice(on);
      return;
    case kUseNewInput:
      control->UseNewAudioInputDevice(on);
      return;
    case kShowAdvanced:
      if (auto* advanced =
              findChild<QWidget*>(QStringLiteral("advanced_widget"))) {
        // Local to the page: the group is shown or hidden and the toggle's text follows, with no
        // request sent.
        advanced->setVisible(on);
      }
      UpdateAdvancedCheckText(button);
      return;
    case kEchoControl:
      code = control->EnableEchoControlMode(on);
      break;
    case kNoiseSuppression:
      code = control->EnableNoiseSuppression(on);
      break;
    case kGainControl:
      code = control->EnableAutomaticGainControl(on);
      break;
    case kVoiceActivity:
      code = control->EnableVoiceActivationDetection(on);
      break;
    case kHighPassFilter:
      code = control->EnableHighPassFilter(on);
      break;
    case kComfortNoise:
      code = control->EnableComfortableNoise(on);
      break;
    case kReset:
      ResetAdvancedSetting();
      return;
    default:
      return;
  }
  // A refused switch shows the module's state, not the click.
  if (code != 0)
    ShowEngineSwitch(id);
}

// Stored directly in the settings, without the control center. Position and window number are the
// same value here, and picking the current entry again saves nothing.
void ConfAudioSettingPage::slot_StimulationWindowActivated(int index) {
  ConfSettingData* settings = SettingCenter()->settings();
  if (index < 0 || !settings ||
      settings->audio.stimulation.window_index == index) {
    return;
  }
  settings->audio.stimulation.window_index = index;
  settings->Save();
}

void ConfAudioSettingPage::slot_CodecModeActivated(int index) {
  QComboBox* combo = FindSettingCombo(this, "codec_mode_combo");
  ConfDataCenter* center = SettingCenter();
  ConfControlCenter* control = center->control_center();
  ConfSettingData* settings = center->settings();
  if (!combo || index < 0 || !control || !settings)
    return;
  // The codec comes from the item's data, not its position, and the stored delay goes with it,
  // since the two are set as a pair.
  const int32_t codec = combo->itemData(index, Qt::UserRole).toInt();
  int32_t delay = settings->audio.advanced.delay_mode;
  Voice* voice = VoiceModule();
  if (voice && !voice->IsAudioCodecTypeSupported(codec, delay)) {
    // The stored delay does not go with the new codec, so the longest supported one replaces it.
    // With a stored 3 and a codec that supports 2 and 1, candidate 3 fails and 2 is taken. If none
    // is supported the stored delay is sent as it is, and the returned code decides.
    for (int32_t candidate : kDelayModesDescending) {
      if (voice->IsAudioCodecTypeSupported(codec, candidate)) {
        delay = candidate;
        break;
      }
    }
  }
  const int code =
      control->SetAudioCodecType(static_cast<PvVoiceCodecModes>(codec),
                                 static_cast<PvVoiceDelayModes>(delay));
  if (code != 0) {
    ShowFailure(this,
                QT_TRANSLATE_NOOP(
                    "QObject", "Change codec mode failure! %1(Error code %2)"),
                code);
    // The combo already shows the pick, so it has to be put back to the codec still in force.
    ShowEngineCodec();
    return;
  }
  // The new codec may support other delays than the one before, and the delay sent may differ from
  // the one shown.
  RefillDelayModeCombo();
}

// The codec half of the request is the stored one, so a pick here changes the delay alone. The
// list offered was built for the module's codec by RefillDelayModeCombo.
void ConfAudioSettingPage::slot_DelayModeActivated(int index) {
  QComboBox* combo = FindSettingCombo(this, "delay_mode_combo");
  ConfDataCenter* center = SettingCenter();
  ConfControlCenter* control = center->control_center();
  ConfSettingData* settings = center->settings();
  if (!combo || index < 0 || !control || !settings)
    return;
  const int code = control->SetAudioCodecType(
      static_cast<PvVoiceCodecModes>(settings->audio.advanced.codec_mode),
      static_cast<PvVoiceDelayModes>(
          combo->itemData(index, Qt::UserRole).toInt()));
  if (code != 0) {
    ShowFailure(this,
                QT_TRANSLATE_NOOP(
                    "QObject", "Change delay mode failure! %1(Error code %2)"),
                code);
    ShowEngineCodec();
  }
}

// Sends the picked item's data; a refusal is told in a toast before the combo goes back to the
// module's mode.
void ConfAudioSettingPage::slot_IoModeActivated(int index) {
  QComboBox* combo = FindSettingCombo(this, "io_mode_combo");
  ConfControlCenter* control = SettingCenter()->control_center();
  if (!combo || index < 0 || !control)
    return;
  const int code =
      control->SetAudioIoMode(combo->itemData(index, Qt::UserRole).toInt());
  if (code != 0) {
    ShowFailure(this,
                QT_TRANSLATE_NOOP("QObject",
                                  "Change io mode failure! %1(Error code %2)"),
                code);
    ShowEngineIoMode();
  }
}

}  // namespace conf
