/*
 * Builds the whole menu in the constructor as two sections of the same shape, each with a title,
 * checkable devices and a row holding a mute box and a slider, followed by two entries that open
 * other windows. Starting values are read from the voice object. User actions go out to the
 * control center, and its signals come back through the Update and Set methods, which rewrite the
 * boxes and sliders. These controls are not kept as members but found by object name, and one
 * guard flag per section keeps a slider moved by code from being reported as a user's change.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/conf_audio_device_menu.h"

#include <map>
#include <string>
#include <vector>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QWidget>
#include <QWidgetAction>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_menu_rows.h"
#include "widgets/clicked_slider.h"

namespace conf {

namespace {

// findChild tells the two boxes and the two sliders apart by these names alone, so they must stay
// distinct within the menu.
constexpr char kOutputMuteName[] = "audio_output_mute_checkbox";
constexpr char kOutputSliderName[] = "audio_output_volume_slider";
constexpr char kInputMuteName[] = "audio_input_mute_checkbox";
constexpr char kInputSliderName[] = "audio_input_volume_slider";
// Run-state flag: every participant's microphone is muted.
constexpr uint32_t kAudioMenuRoomAllMuted = 1u << 6;

// Looked up anew on each use, not cached. Null when there is no audio wrapper, so callers check
// it; the menu still builds then, with empty device lists and sliders at 0.
Voice* MenuVoice() {
  ConfAudioWrapper* audio = ConfDataCenter::GetInstance(true)->audio_wrapper();
  return audio ? audio->voice() : nullptr;
}

ConfControlCenter* MenuControlCenter() {
  return ConfDataCenter::GetInstance(true)->control_center();
}

// Both fields must match: two devices may share a name, and in an exclusive group the last of them
// would otherwise take the check mark.
bool IsCurrentAudioDevice(const AudioDeviceInfo& device,
                          const AudioDeviceInfo& current) {
  return device.name == current.name && device.guid == current.guid;
}

}  // namespace

ConfAudioDeviceMenu::ConfAudioDeviceMenu(QWidget* parent) : CustomMenu(parent) {
  InitUI();
}

ConfAudioDeviceMenu::~ConfAudioDeviceMenu() = default;

int ConfAudioDeviceMenu::VolumePercent(double volume) {
  // A hair above the exact product, so that a volume such as 0.29 (stored
  // as 0.28999...) is not shown one below; 0.999 stays 99.
  return static_cast<int>(volume * 100.0 + 1e-9);
}

// A first pass counts the descriptions, so that the second already knows at the first of two equal
// ones that it needs the guid. Two devices named "Headset" with guids "a" and "b" become "Headset
// (a)" and "Headset (b)"; a single one stays "Headset".
std::vector<QString> ConfAudioDeviceMenu::DeviceCaptions(
    const std::vector<AudioDeviceInfo>& devices) {
  const auto description = [](const AudioDeviceInfo& device) {
    return device.name.empty() ? device.guid : device.name;
  };
  std::map<std::string, int> uses;
  for (const AudioDeviceInfo& device : devices)
    ++uses[description(device)];
  std::vector<QString> captions;
  captions.reserve(devices.size());
  for (const AudioDeviceInfo& device : devices) {
    const std::string text = description(device);
    QString caption = QString::fromStdString(text);
    // A device without a name is already shown by its guid, so brackets would only repeat it.
    if (uses[text] > 1 && text != device.guid)
      caption +=
          QStringLiteral(" (%1)").arg(QString::fromStdString(device.guid));
    captions.push_back(caption);
  }
  return captions;
}

void ConfAudioDeviceMenu::InitUI() {
  ApplyDeviceMenuStyle(this);
  AddDeviceMenuTitle(this, QObject::tr("Select speakers"));
  AddDeviceList(Section::kSpeaker);
  AddControls(Section::kSpeaker);
  addSeparator();
  AddDeviceMenuTitle(this, QObject::tr("Select microphone"));
  AddDeviceList(Section::kMicrophone);
  AddControls(Section::kMicrophone);
  addSeparator();

  // The test and setting windows; each entry opens its window once this
  // version has it.
  auto* more = new QActionGroup(this);
  AddDeviceMenuWindowEntry(this, more, QObject::tr("Audio test"), 0,
                           ConfWindow::kAudioTest);
  AddDeviceMenuWindowEntry(this, more, QObject::tr("More audio setting"), 1,
                           ConfWindow::kMoreAudioSetting);
  connect(more, &QActionGroup::triggered, this, [](QAction* action) {
    ConfControlCenter* center = MenuControlCenter();
    if (!center)
      return;
    // Entry 0 is the audio test, entry 1 the setting dialog's audio page.
    if (action->data().toInt() == 0)
      center->ShowAVTestDialog(1);
    else if (action->data().toInt() == 1)
      center->ShowSettingDialog(1);
  });

  // With the menu as receiver, Qt drops these connections when the menu is destroyed, so a later
  // signal cannot reach a deleted menu.
  if (ConfControlCenter* center = MenuControlCenter()) {
    connect(center, &ConfControlCenter::sig_AudioOutputMute, this,
            &ConfAudioDeviceMenu::UpdateOutputMute);
    connect(center, &ConfControlCenter::sig_AudioInputMute, this,
            &ConfAudioDeviceMenu::UpdateInputMute);
    connect(center, &ConfControlCenter::sig_ChangeAudioOutputVolume, this,
            &ConfAudioDeviceMenu::SetOutputVolume);
    connect(center, &ConfControlCenter::sig_ChangeAudioInputVolume, this,
            &ConfAudioDeviceMenu::SetInputVolume);
  }
}

void ConfAudioDeviceMenu::AddDeviceList(Section section) {
  const bool speaker = section == Section::kSpeaker;
  // A QActionGroup is exclusive by default: checking one device unchecks the others in it.
  // Speakers and microphones therefore need a group each.
  auto* group = new QActionGroup(this);
  connect(group, &QActionGroup::triggered, this,
          speaker ? &ConfAudioDeviceMenu::OnOutputDeviceTriggered
                  : &ConfAudioDeviceMenu::OnInputDeviceTriggered);
  Voice* voice = MenuVoice();
  if (!voice)
    return;
  const std::vector<AudioDeviceInfo> devices =
      speaker ? voice->GetAudioOutputDevices() : voice->GetAudioInputDevices();
  const AudioDeviceInfo current = speaker ? voice->GetCurrentOutputDevice()
                                          : voice->GetCurrentInputDevice();
  const std::vector<QString> captions = DeviceCaptions(devices);
  for (size_t i = 0; i < devices.size(); ++i) {
    const AudioDeviceInfo& device = devices[i];
    QAction* action = addAction(captions[i]);
    // The trigger handlers pass this guid to the control center; the caption is for display only.
    action->setData(QString::fromStdString(device.guid));
    action->setCheckable(true);
    group->addAction(action);
    // setChecked does not emit triggered, so marking the current device here does not request a
    // device change.
    action->setChecked(IsCurrentAudioDevice(device, current));
  }
}

void ConfAudioDeviceMenu::AddControls(Section section) {
  const bool speaker = section == Section::kSpeaker;
  auto* row = new QWidgetAction(this);
  auto* widget = new QWidget(this);
  auto* layout = new QHBoxLayout(widget);
  layout->setSpacing(10);
  layout->setContentsMargins(10, 5, 10, 5);
  auto* mute = new QCheckBox(QObject::tr("Mute"), widget);
  mute->setObjectName(speaker ? kOutputMuteName : kInputMuteName);
  auto* slider = new ClickedSlider(Qt::Horizontal, widget);
  slider->setObjectName(speaker ? kOutputSliderName : kInputSliderName);
  slider->setRange(0, 100);
  slider->setSingleStep(1);
  slider->setPageStep(10);
  // Without tracking, a drag reports its value once, on release, instead of sending a volume to
  // the control center at every step.
  slider->setTracking(false);
  slider->wheel_enabled = false;
  layout->addWidget(mute);
  layout->addWidget(slider);
  // The action takes ownership of the widget and detaches it from its parent until the row is
  // added to the menu.
  row->setDefaultWidget(widget);
  KeepMenuOpen(row);

  Voice* voice = MenuVoice();
  const bool muted =
      voice && (speaker ? voice->IsSpeakerMuted() : voice->IsMicrophoneMuted());
  const double volume = !voice ? 0
                               : (speaker ? voice->GetAudioOutputVolume()
                                          : voice->GetAudioInputVolume());
  mute->setChecked(muted);
  // clicked follows a user's click but not setChecked, so the Update methods can set the box
  // without sending the mute back.
  connect(mute, &QCheckBox::clicked, this,
          speaker ? &ConfAudioDeviceMenu::OnOutputMuteClicked
                  : &ConfAudioDeviceMenu::OnInputMuteClicked);
  // Read once, while the menu is built. A starting volume of 0 is not worth restoring and leaves
  // the default of 0.8 in place.
  if (volume > 0)
    (speaker ? saved_speaker_volume_ : saved_microphone_volume_) = volume;
  // The row must be in the menu before its slider can be found by name.
  addAction(row);
  // A muted device shows 0 whatever its volume: muted at 0.6, the slider stands at 0 while 0.6 is
  // kept for a later unmute.
  SetSliderVolume(section, muted ? 0 : volume);
  connect(slider, &QAbstractSlider::valueChanged, this,
          speaker ? &ConfAudioDeviceMenu::OnOutputVolumeChanged
                  : &ConfAudioDeviceMenu::OnInputVolumeChanged);

  if (!speaker) {
    ConfDataCenter* center = ConfDataCenter::GetInstance(true);
    Base* engine = center->GetEngine();
    // Only the slider is disabled. The mute box stays clickable, and OnInputMuteClicked deals with
    // an unmute the room refuses.
    if (engine &&
        (engine->GetConfRunState().Get().mode_flags() &
         kAudioMenuRoomAllMuted) &&
        !center->IsSelfSpeechUnrestricted()) {
      slider->setEnabled(false);
    }
  }
}

void ConfAudioDeviceMenu::OnOutputDeviceTriggered(QAction* action) {
  if (ConfControlCenter* center = MenuControlCenter())
    center->ChangeAudioOutputDevice(action->data().toString().toStdString());
}

void ConfAudioDeviceMenu::OnInputDeviceTriggered(QAction* action) {
  if (ConfControlCenter* center = MenuControlCenter())
    center->ChangeAudioInputDevice(action->data().toString().toStdString());
}

void ConfAudioDeviceMenu::OnOutputMuteClicked(bool checked) {
  ConfControlCenter* center = MenuControlCenter();
  Voice* voice = MenuVoice();
  if (!center || !voice)
    return;
  // The control center unmutes when it sets a volume above 0.
  if (!checked && voice->GetAudioOutputVolume() == 0) {
    center->ChangeAudioOutputVolume(saved_speaker_volume_);
    return;
  }
  center->AudioOutputMute(checked);
}

void ConfAudioDeviceMenu::OnInputMuteClicked(bool checked) {
  ConfControlCenter* center = MenuControlCenter();
  Voice* voice = MenuVoice();
  if (!center || !voice)
    return;
  // An unmute the all-muted room refuses (the control center has said so)
  // leaves the box as it was.
  if (!checked && !center->CheckRoomAllMute()) {
    if (auto* box = findChild<QCheckBox*>(kInputMuteName))
      box->setChecked(true);
    return;
  }
  if (!checked && voice->GetAudioInputVolume() == 0) {
    center->ChangeAudioInputVolume(saved_microphone_volume_);
    return;
  }
  center->AudioInputMute(checked, true);
}

void ConfAudioDeviceMenu::OnOutputVolumeChanged(int value) {
  if (speaker_slider_guard_)
    return;
  // The divisor is a double on purpose: 35 gives 0.35, where integer division would give 0 for
  // every position below 100.
  if (ConfControlCenter* center = MenuControlCenter())
    center->ChangeAudioOutputVolume(value / 100.0);
}

void ConfAudioDeviceMenu::OnInputVolumeChanged(int value) {
  if (microphone_slider_guard_)
    return;
  if (ConfControlCenter* center = MenuControlCenter())
    center->ChangeAudioInputVolume(value / 100.0);
}

// The slider follows the mute as well as the volume. At a volume of 0.5 a mute moves it to 0, and
// an unmute reads the voice object again and returns it to 50.
void ConfAudioDeviceMenu::UpdateOutputMute(bool mute) {
  if (auto* box = findChild<QCheckBox*>(kOutputMuteName))
    box->setChecked(mute);
  Voice* voice = MenuVoice();
  SetOutputVolume(mute || !voice ? 0 : voice->GetAudioOutputVolume());
}

void ConfAudioDeviceMenu::UpdateInputMute(bool mute, bool /*is_manual*/) {
  if (auto* box = findChild<QCheckBox*>(kInputMuteName))
    box->setChecked(mute);
  Voice* voice = MenuVoice();
  SetInputVolume(mute || !voice ? 0 : voice->GetAudioInputVolume());
}

void ConfAudioDeviceMenu::SetOutputVolume(double volume) {
  SetSliderVolume(Section::kSpeaker, volume);
}

void ConfAudioDeviceMenu::SetInputVolume(double volume) {
  SetSliderVolume(Section::kMicrophone, volume);
}

void ConfAudioDeviceMenu::SetSliderVolume(Section section, double volume) {
  const bool speaker = section == Section::kSpeaker;
  auto* slider =
      findChild<ClickedSlider*>(speaker ? kOutputSliderName : kInputSliderName);
  if (!slider)
    return;
  bool& guard = speaker ? speaker_slider_guard_ : microphone_slider_guard_;
  const int percent = VolumePercent(volume);
  // setValue emits valueChanged before it returns, so the handler runs while the guard is set and
  // ignores the move. Otherwise showing a mute as 0 would send a volume of 0 to the control
  // center, and a volume of 0.655, shown as 65, would be sent back as 0.65.
  guard = true;
  slider->setValue(percent);
  slider->setToolTip(speaker ? QObject::tr("Speak volume: %1").arg(percent)
                             : QObject::tr("Mic volume: %1").arg(percent));
  guard = false;
}

}  // namespace conf
