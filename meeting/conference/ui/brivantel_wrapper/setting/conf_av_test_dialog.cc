/*
 * Builds a frameless dialog for trying out loudspeaker and microphone and, in mode 0, a camera
 * preview. Device, volume, tone and format choices go to the control center, whose signals come
 * back to move the controls; the tests talk to the voice module directly. The output and input
 * tests exclude each other, and their check buttons are the state by which the level callback
 * picks a bar. Setting up keeps an order: mute state, widgets with their values, then connections.
 * The destructor leaves the observer lists before it ends the tests and the preview.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_av_test_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <vector>

#include "meeting/conference/common/engine/engine_interfaces.h"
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
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

// Height of the drawn title bar and of the strip in which mousePressEvent starts a drag; the two
// belong together.
constexpr int kTitleBarHeight = 32;
constexpr int kGroupFont = 12;
constexpr int kAllMutePromptMilliseconds = 5000;
constexpr int kToastMilliseconds = 3000;
// Bit 6 of the room's mode_flags, value 64, tested by MicrophoneUsable.
constexpr uint32_t kRoomAllMuted = 1u << 6;
// Playback-capture inputs (the loudspeakers' monitor) are no microphones.
constexpr int32_t kPlaybackCaptureKind = 7;
// Devices of this kind are kept out of the camera list, both when it is filled and when a device
// is added later.
constexpr int kMediaPlayerKind = 6;
// The signal level that fills a bar: 9 is shown as 100 percent.
constexpr int kLevelScale = 9;
// clang-format off
constexpr const char* kOutputTestFailure = QT_TRANSLATE_NOOP("QObject", "Start audio output device test failed! %1(Error code %2)");
constexpr const char* kInputTestFailure = QT_TRANSLATE_NOOP("QObject", "Start audio input device test failed! %1(Error code %2)");
// clang-format on

ConfDataCenter* TestCenter() {
  return ConfDataCenter::GetInstance(true);
}

// May be null, so each use checks it first.
ConfControlCenter* TestControl() {
  return TestCenter()->control_center();
}

Voice* TestVoice() {
  ConfAudioWrapper* wrapper = TestCenter()->audio_wrapper();
  return wrapper ? wrapper->voice() : nullptr;
}

Video* TestVideo() {
  ConfVideoWrapper* wrapper = TestCenter()->video_wrapper();
  return wrapper ? wrapper->video() : nullptr;
}

// An own user without speech restriction may use the microphone whatever the room's mode.
// Otherwise the room-wide mute bit decides; with no engine there is no mode to read and the answer
// is yes.
bool MicrophoneUsable() {
  ConfDataCenter* center = TestCenter();
  if (center->IsSelfSpeechUnrestricted())
    return true;
  Base* engine = center->GetEngine();
  return !(engine &&
           (engine->GetConfRunState().Get().mode_flags() & kRoomAllMuted));
}

// The object name is the key by which Combo() finds the box later, so the names there and here
// must match. A QStyledItemDelegate lets the style sheet's item rules apply to the drop-down list.
CustomComboBox* MakeCombo(QWidget* parent, const char* name) {
  auto* combo = new CustomComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setItemDelegate(new QStyledItemDelegate(combo));
  return combo;
}

QProgressBar* MakeLevelBar(QWidget* parent, const char* name) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setOrientation(Qt::Horizontal);
  bar->setRange(0, 100);
  bar->setTextVisible(false);
  bar->setValue(0);
  return bar;
}

// The range 0 to 100 stands for volumes 0.0 to 1.0. With tracking off, a drag raises valueChanged
// once, when the handle is let go, and so sends one volume request instead of one for each step.
QSlider* MakeVolumeSlider(QWidget* parent, const char* name) {
  auto* slider = new ClickedSlider(parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setOrientation(Qt::Horizontal);
  slider->setRange(0, 100);
  slider->setSingleStep(1);
  slider->setPageStep(10);
  slider->setTracking(false);
  return slider;
}

// Fills `combo` with the devices (name as text, guid as data) and selects
// the last one named like `current`; none when no name matches.
void FillAudioCombo(QComboBox* combo,
                    const std::vector<AudioDeviceInfo>& devices,
                    const AudioDeviceInfo& current,
                    bool skip_playback_capture) {
  // Clearing and adding change the current index, which would raise signals while the list is half
  // built.
  const QSignalBlocker blocker(combo);
  combo->clear();
  int selected = -1;
  for (const AudioDeviceInfo& device : devices) {
    if (skip_playback_capture && device.kind == kPlaybackCaptureKind)
      continue;
    combo->addItem(QString::fromStdString(device.name),
                   QString::fromStdString(device.guid));
    if (device.name == current.name)
      selected = combo->count() - 1;
  }
  // Qt selects the first item added to an empty combo. Setting the index here, even to -1,
  // replaces that selection, so a current device that is not in the list does not appear as the
  // first one.
  combo->setCurrentIndex(selected);
}

// Follows a device change told by guid. A guid that is not listed, such as a playback capture left
// out of the inputs, keeps the selection as it is.
void SelectGuid(QComboBox* combo, const std::string& guid) {
  const QString wanted = QString::fromStdString(guid);
  if (combo->currentIndex() >= 0 && combo->currentData().toString() == wanted)
    return;
  const int index = combo->findData(wanted);
  if (index < 0)
    return;
  const QSignalBlocker blocker(combo);
  combo->setCurrentIndex(index);
}

// Turns a resolution item's data back into the engine's format. Data of another type yields a
// default-constructed item, as QVariant::value does.
vv::VideoFormat ItemFormat(const QVariant& data) {
  const auto item = data.value<tag_LocalResolutionData>();
  vv::VideoFormat format;
  format.width = item.width;
  format.height = item.height;
  format.frame_rate = item.frame_rate;
  format.pixel_type = item.pixel_format;
  return format;
}

// The fraction is cut, not rounded: 0.125 becomes 12.
int SliderValue(double volume) {
  return static_cast<int>(volume * 100);
}

// The preview cell's device while it shows nothing.
constexpr uint32_t kNoPreviewDevice = 0xFFFFFFFFu;

}  // namespace

// The mode is stored before InitUI runs, because title, video group and connections depend on it.
ConfAVTestDialog::ConfAVTestDialog(int mode, QWidget* parent)
    : QDialog(parent), mode_(mode) {
  InitUI();
}

// The observers go first, so that no callback reaches a dialog being taken apart. The stop methods
// work on buttons and bars, which still exist here: Qt deletes child widgets later, in the base
// class destructor.
ConfAVTestDialog::~ConfAVTestDialog() {
  ConfDataCenter* center = TestCenter();
  if (ConfAudioWrapper* audio = center->audio_wrapper())
    audio->RemoveObserver(this);
  if (mode_ == 0) {
    if (ConfVideoWrapper* video = center->video_wrapper())
      video->RemoveObserver(this);
  }
  StopOutputTest();
  StopInputTest();
  if (mode_ == 0)
    StopPreview();
  // Released after StopPreview has taken source and renderer away, and before the base class
  // deletes the child windows the cell was built on.
  preview_cell_.reset();
}

// The sign picks the word and the number is shown without it: -3 gives "Deep: +3", 0 gives
// "Normal: 0" and 4 gives "Sharp: +4".
QString ConfAVTestDialog::ToneText(int value) {
  if (value < 0)
    return QObject::tr("Deep: +%1").arg(-value);
  if (value == 0)
    return QObject::tr("Normal: %1").arg(0);
  return QObject::tr("Sharp: +%1").arg(value);
}

void ConfAVTestDialog::InitUI() {
  setObjectName(QStringLiteral("CustomDialog"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // Closing deletes the dialog, so it has to be created with new, and pointers to it are invalid
  // after close().
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(mode_ == 0 ? QObject::tr("Audio and video test")
                            : QObject::tr("Audio test"));
  // Comes before the audio group is built, so that the sliders start from the volumes as they are
  // after unmuting.
  ApplyStartupMute();

  const ConfTheme theme = TestCenter()->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("av_test_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  buttons_ = new QButtonGroup(this);
  // The group serves for its ids, not for exclusion: preview and tests may be checked side by
  // side. That the two audio tests exclude each other is done in OnButtonClicked.
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfAVTestDialog::OnButtonClicked);

  auto* main_layout = new QVBoxLayout(this);
  main_layout->setSpacing(0);
  main_layout->setContentsMargins(1, 1, 1, 1);
  BuildTitleBar(main_layout);
  auto* content = new QVBoxLayout();
  content->setSpacing(10);
  content->setContentsMargins(20, 20, 20, 20);
  main_layout->addLayout(content);
  BuildAudioGroup(content);
  BuildVideoGroup(content);
  BuildBottomRow(content);
  // Last of the building steps, since the handlers look up combos, sliders and buttons that must
  // exist by then.
  ConnectControlCenter();
  // Big fonts (a theme's, Chinese texts) make the dialog taller than a
  // 1280 x 800 screen's free area.
  QScreen* screen = parentWidget() ? parentWidget()->screen()
                                   : QGuiApplication::primaryScreen();
  if (screen)
    FitToHeight(screen->availableGeometry().height());
}

// Takes one pixel per round off the row spacing of each grid until the dialog fits. From 15 in the
// audio group and 10 in the video group, two rounds give 13 and 8, unless kTightestRowSpacing
// stops a grid earlier. The loop ends because the spacings fall towards that bound. Polishing
// first applies the style sheet, without which the size hint would be measured with other fonts
// and margins.
void ConfAVTestDialog::FitToHeight(int height) {
  ensurePolished();
  const QList<QGridLayout*> grids = findChildren<QGridLayout*>();
  for (;;) {
    // Activating measures the nested layouts again, not the top one alone.
    layout()->invalidate();
    layout()->activate();
    // Measured before anything is narrowed, so a dialog that fits keeps its full spacing.
    if (sizeHint().height() <= height)
      return;
    bool narrowed = false;
    for (QGridLayout* grid : grids) {
      if (grid->verticalSpacing() > kTightestRowSpacing) {
        grid->setVerticalSpacing(grid->verticalSpacing() - 1);
        // The layouts around the group keep its old size until told.
        if (QWidget* group = grid->parentWidget())
          group->updateGeometry();
        narrowed = true;
      }
    }
    // Each grid is at its tightest; the dialog stays taller than asked.
    if (!narrowed)
      return;
  }
}

// Changes the real mute state through the control center, not just what the dialog shows. Without
// a voice module or control center nothing is touched.
void ConfAVTestDialog::ApplyStartupMute() {
  Voice* voice = TestVoice();
  ConfControlCenter* control = TestControl();
  if (!voice || !control)
    return;
  // A test over a muted loudspeaker would be heard by nobody.
  if (voice->IsSpeakerMuted()) {
    control->AudioOutputMute(false);
    // Unmuting alone leaves a volume of 0 silent, so it is raised to 0.8; any other volume is the
    // user's and stays.
    if (voice->GetAudioOutputVolume() == 0)
      control->ChangeAudioOutputVolume(0.8);
  }
  // While the room-wide mute holds for the own user, the microphone stays muted and its volume is
  // not changed.
  if (MicrophoneUsable() && voice->IsMicrophoneMuted()) {
    control->AudioInputMute(false, true);
    if (voice->GetAudioInputVolume() == 0)
      control->ChangeAudioInputVolume(0.8);
  }
}

// The window has no system frame, so this bar supplies title and close button, and the mouse
// handlers below supply the dragging. It copies windowTitle(), which InitUI has to set before.
void ConfAVTestDialog::BuildTitleBar(QVBoxLayout* main_layout) {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("title_bar"));
  bar->setFixedHeight(kTitleBarHeight);
  auto* row = new QHBoxLayout(bar);
  row->setSpacing(0);
  row->setContentsMargins(1, 1, 1, 1);

  auto* left = new QHBoxLayout();
  left->setSpacing(0);
  left->setContentsMargins(0, 0, 0, 0);
  auto* icon = new QLabel(bar);
  icon->setObjectName(QStringLiteral("title_icon"));
  left->addWidget(icon);
  left->addStretch(1);

  auto* middle = new QHBoxLayout();
  middle->setSpacing(0);
  middle->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(windowTitle(), bar);
  title->setObjectName(QStringLiteral("title_label"));
  title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  middle->addWidget(title, 1);

  auto* right = new QHBoxLayout();
  right->setSpacing(0);
  right->setContentsMargins(0, 0, 0, 0);
  right->addStretch(1);
  auto* close_button = new QPushButton(bar);
  close_button->setObjectName(QStringLiteral("close_btn"));
  close_button->setToolTip(QObject::tr("Close"));
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  right->addWidget(close_button);

  // Left and right get equal stretch and the title none, which keeps the title near the middle
  // although only the right side holds a button.
  row->addLayout(left, 1);
  row->addLayout(middle, 0);
  row->addLayout(right, 1);
  main_layout->addWidget(bar);
}

// Order matters in here: widgets are created, then lists and values are filled in, and the
// handlers are connected at the end. Labels stand in column 0, controls in column 1 and buttons in
// column 2 of rows 0 to 6.
void ConfAVTestDialog::BuildAudioGroup(QVBoxLayout* content) {
  auto* group = new QGroupBox(QObject::tr("Audio test"), this);
  group->setObjectName(QStringLiteral("audio_group"));
  if (ConfSettingData* settings = TestCenter()->settings())
    group->setFont(settings->fonts[kGroupFont]);
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(15);
  grid->setContentsMargins(30, 20, 30, 20);

  const auto label = [&](const QString& text, int row) {
    grid->addWidget(new QLabel(text, group), row, 0);
  };
  // Checkable, since the check state tells OnButtonClicked whether a click starts or stops the
  // test, and OnVoiceSignalLevel which test runs.
  const auto test_button = [&](const char* name, int id, int row) {
    auto* button = new QPushButton(QObject::tr("Start test"), group);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    buttons_->addButton(button, id);
    grid->addWidget(button, row, 2);
  };

  label(QObject::tr("Audio output device:"), 0);
  QComboBox* output = MakeCombo(group, "output_combo");
  grid->addWidget(output, 0, 1);
  test_button("output_test_button", kOutputTest, 0);
  label(QObject::tr("Volume output level:"), 1);
  output_level_ = MakeLevelBar(group, "output_volume_bar");
  grid->addWidget(output_level_, 1, 1);
  label(QObject::tr("Audio output volume:"), 2);
  output_slider_ = MakeVolumeSlider(group, "output_volume_slider");
  grid->addWidget(output_slider_, 2, 1);

  label(QObject::tr("Audio input device:"), 3);
  QComboBox* input = MakeCombo(group, "input_combo");
  grid->addWidget(input, 3, 1);
  test_button("input_test_button", kInputTest, 3);
  label(QObject::tr("Volume input level:"), 4);
  input_level_ = MakeLevelBar(group, "input_volume_bar");
  grid->addWidget(input_level_, 4, 1);
  label(QObject::tr("Audio input volume:"), 5);
  input_slider_ = MakeVolumeSlider(group, "input_volume_slider");
  grid->addWidget(input_slider_, 5, 1);

  label(QObject::tr("Tone adjustment:"), 6);
  tone_slider_ = new QSlider(Qt::Horizontal, group);
  tone_slider_->setObjectName(QStringLiteral("tone_slider"));
  tone_slider_->setRange(-12, 12);
  tone_slider_->setSingleStep(1);
  tone_slider_->setPageStep(1);
  // A drag of the tone handle asks for a new tone when it ends, not on the way.
  tone_slider_->setTracking(false);
  grid->addWidget(tone_slider_, 6, 1);
  auto* tone_button = new QPushButton(group);
  tone_button->setObjectName(QStringLiteral("tone_state_button"));
  tone_button->setMinimumWidth(100);
  tone_button->setToolTip(QObject::tr("Reset"));
  buttons_->addButton(tone_button, kToneReset);
  grid->addWidget(tone_button, 6, 2);
  content->addWidget(group);

  FillOutputDevices();
  FillInputDevices();
  // Values are in place before any handler is connected, so building the
  // dialog asks nothing of the engine.
  Voice* voice = TestVoice();
  // A muted device shows as 0, whatever volume the module holds for it; the handlers of the mute
  // signals follow the same rule.
  SetOutputSlider(
      !voice || voice->IsSpeakerMuted() ? 0 : voice->GetAudioOutputVolume());
  SetInputSlider(
      !voice || voice->IsMicrophoneMuted() ? 0 : voice->GetAudioInputVolume());
  // During a room-wide mute that binds the own user, the input volume cannot be moved.
  input_slider_->setEnabled(MicrophoneUsable());
  const ConfSettingData* settings = TestCenter()->settings();
  SetToneValue(settings ? settings->audio.tones.value : 0);
  {
    // SetToneValue moved the handle alone. This brings the slider's value level with it; with a
    // stored tone of 5 the value would still be 0, and a first drag to 0 would count as no change
    // and send nothing.
    const QSignalBlocker blocker(tone_slider_);
    tone_slider_->setValue(tone_slider_->sliderPosition());
  }

  // activated answers to the user's pick and not to a selection made by SelectGuid or
  // FillAudioCombo, so following a change does not ask for it again. The item's data is the
  // device's guid.
  connect(output, qOverload<int>(&QComboBox::activated), this,
          [output](int index) {
            if (index < 0)
              return;
            if (ConfControlCenter* control = TestControl())
              control->ChangeAudioOutputDevice(
                  output->itemData(index).toString().toStdString());
          });
  connect(input, qOverload<int>(&QComboBox::activated), this,
          [input](int index) {
            if (index < 0)
              return;
            if (ConfControlCenter* control = TestControl())
              control->ChangeAudioInputDevice(
                  input->itemData(index).toString().toStdString());
          });
  // The flag is set while SetOutputSlider moves the slider. Without it a volume of 0.555, shown as
  // 55, would go back to the engine as 0.55.
  connect(output_slider_, &QSlider::valueChanged, this, [this](int value) {
    if (updating_output_)
      return;
    if (ConfControlCenter* control = TestControl())
      control->ChangeAudioOutputVolume(value / 100.0);
  });
  // Guarded in the same way by the flag of SetInputSlider.
  connect(input_slider_, &QSlider::valueChanged, this, [this](int value) {
    if (updating_input_)
      return;
    if (ConfControlCenter* control = TestControl())
      control->ChangeAudioInputVolume(value / 100.0);
  });
  // No flag is needed: SetToneValue moves the handle without changing the slider's value, so this
  // handler stays quiet.
  connect(tone_slider_, &QSlider::valueChanged, this, [](int value) {
    if (ConfControlCenter* control = TestControl())
      control->SetToneAdjustment(value);
  });
}

// In modes other than 0 the group is built but stays hidden, without cell, list contents or
// connections. Lookups by name then still find the combos.
void ConfAVTestDialog::BuildVideoGroup(QVBoxLayout* content) {
  auto* group = new QGroupBox(QObject::tr("Video test"), this);
  group->setObjectName(QStringLiteral("video_group"));
  if (ConfSettingData* settings = TestCenter()->settings())
    group->setFont(settings->fonts[kGroupFont]);
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(10);
  grid->setContentsMargins(30, 20, 30, 20);
  grid->addWidget(new QLabel(QObject::tr("Main video device:"), group), 0, 0);
  CustomComboBox* cameras = MakeCombo(group, "video_device_combo");
  cameras->setMaxVisibleItems(6);
  grid->addWidget(cameras, 0, 1);
  auto* preview = new QPushButton(QObject::tr("Preview"), group);
  preview->setObjectName(QStringLiteral("video_preview_button"));
  preview->setCheckable(true);
  buttons_->addButton(preview, kVideoPreview);
  grid->addWidget(preview, 0, 2);
  grid->addWidget(new QLabel(QObject::tr("Local video resolution:"), group), 1,
                  0);
  CustomComboBox* formats = MakeCombo(group, "local_resolution_combo");
  formats->setMaxVisibleItems(6);
  grid->addWidget(formats, 1, 1);
  if (mode_ == 0) {
    // The preview cell: idle until a preview starts, no sound band.
    auto* cell_window = new BaseNativeWindow(group, true);
    // The sound band and display windows are children of the cell window, which the group owns
    // through its grid; the container works on all three.
    cell_window->setObjectName(QStringLiteral("video_preview_cell"));
    auto* band_window = new ConfSoundbandWindow(cell_window);
    auto* display_window = new ConfVideoDisplayWindow(cell_window);
    preview_cell_ = std::make_unique<VideoContainer>(cell_window, band_window,
                                                     display_window, nullptr);
    // A set flag marks the cell as idle; PreviewRunning reads it the other way round.
    preview_cell_->SetFlag(true);
    preview_cell_->SetFillMode(0);
    preview_cell_->SetSoundbandVisible(false);
    preview_cell_->set_device(kNoPreviewDevice);
    cell_window->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    cell_window->setFixedSize(320, 180);
    grid->addWidget(cell_window, 2, 1, Qt::AlignLeft);
  }
  content->addWidget(group);
  group->setVisible(mode_ == 0);
  if (mode_ != 0)
    return;
  // The cameras come first, since the resolutions are those of the camera selected.
  FillCameras();
  FillResolutions();
  connect(cameras, qOverload<int>(&QComboBox::activated), this,
          &ConfAVTestDialog::OnCameraActivated);
  connect(formats, qOverload<int>(&QComboBox::activated), this,
          &ConfAVTestDialog::OnResolutionActivated);
}

// The box holds the opposite of av_test.show: checked means that the dialog is not to be shown.
// Without settings it starts unchecked.
void ConfAVTestDialog::BuildBottomRow(QVBoxLayout* content) {
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(5, 0, 5, 0);
  auto* box = new QCheckBox(QObject::tr("Don't prompt again"), this);
  box->setObjectName(QStringLiteral("no_prompt_check"));
  const ConfSettingData* settings = TestCenter()->settings();
  box->setChecked(settings && !settings->av_test.show);
  box->setVisible(false);
  buttons_->addButton(box, kNoPrompt);
  row->addWidget(box);
  row->addStretch();
  auto* save = new QPushButton(QObject::tr("OK"), this);
  save->setObjectName(QStringLiteral("save_btn"));
  buttons_->addButton(save, kSave);
  row->addWidget(save);
  content->addLayout(row);
}

// Makes the dialog follow changes wherever they were made, its own requests included. The dialog
// is the context object, so Qt cuts the connections when it is destroyed.
void ConfAVTestDialog::ConnectControlCenter() {
  ConfControlCenter* control = TestControl();
  if (!control)
    return;
  using CC = ConfControlCenter;
  connect(
      control, &CC::sig_ChangeAudioOutputDevice, this,
      [this](std::string guid) { SelectGuid(Combo("output_combo"), guid); });
  connect(control, &CC::sig_ChangeAudioInputDevice, this,
          [this](std::string guid) { SelectGuid(Combo("input_combo"), guid); });
  // The signal carries no volume, so on unmuting the value is read from the voice module.
  connect(control, &CC::sig_AudioOutputMute, this, [this](bool mute) {
    Voice* voice = TestVoice();
    SetOutputSlider(mute || !voice ? 0 : voice->GetAudioOutputVolume());
  });
  connect(control, &CC::sig_AudioInputMute, this, [this](bool mute, bool) {
    Voice* voice = TestVoice();
    if (mute || !voice) {
      SetInputSlider(0);
      return;
    }
    // The unmute may come with the end of a room-wide mute, so whether the slider can be used is
    // judged again before its value is set.
    input_slider_->setEnabled(MicrophoneUsable());
    SetInputSlider(voice->GetAudioInputVolume());
  });
  connect(control, &CC::sig_ChangeAudioOutputVolume, this,
          &ConfAVTestDialog::SetOutputSlider);
  connect(control, &CC::sig_ChangeAudioInputVolume, this,
          &ConfAVTestDialog::SetInputSlider);
  connect(control, &CC::sig_SetToneAdjustment, this,
          &ConfAVTestDialog::SetToneValue);
  // The handlers from here on deal with cameras, formats and the preview cell, which matter in
  // mode 0.
  if (mode_ != 0)
    return;
  connect(control, &CC::sig_SwitchMainVideo, this,
          [this](vv::DeviceIdentity, vv::DeviceIdentity device) {
            // The second identity is the new main camera. It is selected first, because
            // FillResolutions and RestartPreview both work on the camera selected in the combo. A
            // device that is not listed leaves the selection, and an idle preview stays idle.
            QComboBox* cameras = Combo("video_device_combo");
            const int index = cameras->findData(device.value);
            if (index >= 0) {
              const QSignalBlocker blocker(cameras);
              cameras->setCurrentIndex(index);
            }
            FillResolutions();
            RestartPreview();
          });
  connect(control, &CC::sig_ChangeVideoDeviceName, this,
          [this](vv::DeviceIdentity device, std::string name) {
            QComboBox* cameras = Combo("video_device_combo");
            const int index = cameras->findData(device.value);
            if (index >= 0)
              cameras->setItemText(index, QString::fromStdString(name));
          });
  connect(control, &CC::sig_ChangeVideoFormat, this,
          [this](vv::DeviceIdentity device, vv::VideoFormat format) {
            // The list shows the formats of the selected camera; a change on another one does not
            // concern it.
            if (device.value != CurrentCamera().value)
              return;
            QComboBox* formats = Combo("local_resolution_combo");
            // Size, frame rate and pixel format must all be equal, since entries may share a size
            // and differ in the rest. A format that is not listed leaves the selection.
            for (int i = 0; i < formats->count(); ++i) {
              const vv::VideoFormat item = ItemFormat(formats->itemData(i));
              if (item.width == format.width && item.height == format.height &&
                  item.frame_rate == format.frame_rate &&
                  item.pixel_type == format.pixel_type) {
                if (formats->currentIndex() != i) {
                  const QSignalBlocker blocker(formats);
                  formats->setCurrentIndex(i);
                }
                return;
              }
            }
          });
}

void ConfAVTestDialog::FillOutputDevices() {
  Voice* voice = TestVoice();
  if (!voice)
    return;
  // Playback-capture devices are not filtered out of the outputs; the input list below leaves them
  // out.
  FillAudioCombo(Combo("output_combo"), voice->GetAudioOutputDevices(),
                 voice->GetCurrentOutputDevice(), false);
}

void ConfAVTestDialog::FillInputDevices() {
  Voice* voice = TestVoice();
  if (!voice)
    return;
  FillAudioCombo(Combo("input_combo"), voice->GetAudioInputDevices(),
                 voice->GetCurrentInputDevice(), true);
}

// Lists the local cameras that the own attendee's record also holds, without media players, and
// selects the record's main camera. The combo is cleared before the first return, so without a
// video module or own attendee it ends up empty.
void ConfAVTestDialog::FillCameras() {
  QComboBox* cameras = Combo("video_device_combo");
  const QSignalBlocker blocker(cameras);
  cameras->clear();
  ConfDataCenter* center = TestCenter();
  Video* video = TestVideo();
  const std::optional<QConfAttendee> own =
      center->FindAttendee(center->GetSelfAccount());
  if (!video || !own)
    return;
  std::vector<LocalVideoDevice> devices;
  video->GetLocalVideoDevices(&devices);
  int selected = -1;
  for (const LocalVideoDevice& device : devices) {
    if (!own->HasVideoDevice(device.id))
      continue;
    if (vv::DeviceIdentity{device.id}.GetKind() == kMediaPlayerKind)
      continue;
    // Stored as an unsigned number, which CurrentCamera reads back with toUInt and findData
    // compares with a device's value.
    cameras->addItem(QString::fromStdString(device.name),
                     static_cast<uint32_t>(device.id));
    if (own->Get().main_video_device() == device.id)
      selected = cameras->count() - 1;
  }
  cameras->setCurrentIndex(selected);
}

// Rebuilds the list for the selected camera; with none selected it stays empty instead of keeping
// the formats of the camera before.
void ConfAVTestDialog::FillResolutions() {
  QComboBox* formats = Combo("local_resolution_combo");
  const QSignalBlocker blocker(formats);
  formats->clear();
  if (Combo("video_device_combo")->currentIndex() < 0)
    return;
  TestCenter()->FillPixelFormatCombo(formats, CurrentCamera().value);
}

// With no selection the result has the same value as kNoPreviewDevice, by which StartPreview
// recognises that there is nothing to show.
vv::DeviceIdentity ConfAVTestDialog::CurrentCamera() const {
  QComboBox* cameras = Combo("video_device_combo");
  if (!cameras || cameras->currentIndex() < 0)
    return vv::DeviceIdentity{0xFFFFFFFFu};
  return vv::DeviceIdentity{cameras->currentData().toUInt()};
}

// setValue raises valueChanged before it returns, so the flag covers exactly that call and tells
// the connected handler that no user moved the slider.
void ConfAVTestDialog::SetOutputSlider(double volume) {
  updating_output_ = true;
  const int value = SliderValue(volume);
  output_slider_->setValue(value);
  output_slider_->setToolTip(QObject::tr("Speak volume: %1").arg(value));
  updating_output_ = false;
}

// The counterpart for the microphone, with a flag of its own so that one slider's update does not
// silence the other.
void ConfAVTestDialog::SetInputSlider(double volume) {
  updating_input_ = true;
  const int value = SliderValue(volume);
  input_slider_->setValue(value);
  input_slider_->setToolTip(QObject::tr("Mic volume: %1").arg(value));
  updating_input_ = false;
}

void ConfAVTestDialog::SetToneValue(int value) {
  // With tracking off only the handle moves; the slider's value, and so
  // its change signal, stays as it was. The handle is compared, not the
  // value: a handle left where the user dropped it would show a tone no
  // longer in force.
  if (tone_slider_->sliderPosition() != value)
    tone_slider_->setSliderPosition(value);
  // The reset button doubles as the display of the tone in force, so its text changes together
  // with the handle.
  if (QAbstractButton* button = Button(kToneReset))
    button->setText(ToneText(value));
}

// Both lists are read anew, and each selects the device the voice module names as current, so a
// change of the current device shows as well.
void ConfAVTestDialog::OnAudioDeviceChanged() {
  FillInputDevices();
  FillOutputDevices();
}

// Takes the entry with an empty name from a report with an empty speaker; named ones are passed
// over. The output test is asked first, but at most one of the two is meant to be checked. With no
// test running the bars are left alone.
void ConfAVTestDialog::OnVoiceSignalLevel(
    const std::string& speaker,
    const ConfAudioWrapper::Levels& levels) {
  if (!speaker.empty())
    return;
  QAbstractButton* output = Button(kOutputTest);
  QAbstractButton* input = Button(kInputTest);
  for (const auto& [name, level] : levels) {
    if (!name.empty())
      continue;
    // Rounded to the nearest percent: level 4 gives 44.4 and shows as 44, level 5 gives 55.6 and
    // shows as 56.
    const int percent = static_cast<int>(
        std::lround(static_cast<double>(level) * 100 / kLevelScale));
    if (output->isChecked()) {
      output_level_->setValue(percent);
      return;
    }
    if (input->isChecked()) {
      input_level_->setValue(percent);
      return;
    }
  }
}

void ConfAVTestDialog::OnVideoDeviceChanged(vv::DeviceIdentity device,
                                            bool added,
                                            int /*count*/,
                                            vv::DeviceIdentity /*previous*/,
                                            vv::DeviceIdentity /*main*/) {
  QComboBox* cameras = Combo("video_device_combo");
  if (added) {
    if (device.GetKind() == kMediaPlayerKind)
      return;
    Video* video = TestVideo();
    // A camera already listed is not added a second time.
    if (!video || cameras->findData(device.value) >= 0)
      return;
    LocalVideoDevice record;
    video->GetLocalVideoDevice(&record, device.value);
    // Taken before the new item is added, when the count still tells whether the list was empty.
    // The first camera to arrive is selected, and its resolutions are loaded once the blocker is
    // gone.
    const bool was_empty = cameras->count() == 0;
    {
      const QSignalBlocker blocker(cameras);
      cameras->addItem(QString::fromStdString(record.name), device.value);
      if (was_empty)
        cameras->setCurrentIndex(0);
    }
    if (was_empty)
      FillResolutions();
    if (CurrentCamera().value == device.value)
      RestartPreview();
    return;
  }
  const int index = cameras->findData(device.value);
  if (index < 0)
    return;
  {
    const QSignalBlocker blocker(cameras);
    cameras->removeItem(index);
  }
  // The selection may have moved to another camera, or to none, so the formats are read again.
  FillResolutions();
  // A preview of the unplugged camera moves to the camera now current.
  if (PreviewRunning() && preview_cell_->device() == device.value) {
    // The cell keeps the device it shows apart from the combo's selection, which has changed by
    // now. If no camera is left, StartPreview returns at once and the cell stays idle.
    StopPreview();
    StartPreview();
  }
}

// False as well in the modes that have no cell, so callers need no check of their own.
bool ConfAVTestDialog::PreviewRunning() const {
  return preview_cell_ && !preview_cell_->IsFlagged();
}

// Does nothing without a cell, without a selected camera, or when that camera is already on show.
// If another camera is on show, the cell is pointed at the new one and keeps its renderer.
void ConfAVTestDialog::StartPreview() {
  const vv::DeviceIdentity camera = CurrentCamera();
  if (!preview_cell_ || camera.value == kNoPreviewDevice ||
      (PreviewRunning() && preview_cell_->device() == camera.value)) {
    return;
  }
  preview_cell_->SetFlag(false);
  if (!preview_cell_->renderer()) {
    // Null while the engine is not started: the preview shows nothing.
    preview_cell_->SetRenderer(
        std::unique_ptr<vv::VideoRenderInterface>(CreateWindowRenderer(
            dynamic_cast<QWidget*>(preview_cell_->video()->native_window()))));
  }
  preview_cell_->set_account(TestCenter()->GetSelfAccount());
  preview_cell_->set_device(camera.value);
  Video* video = TestVideo();
  // The source is attached last, when renderer, account and device are in place. Without a video
  // module it is null, and the cell counts as running without a picture.
  preview_cell_->SetVideoSource(video ? video->GetLocalVideoSource(camera.value)
                                      : nullptr);
}

// Undoes StartPreview in reverse: the source goes before the renderer it feeds. Calling it on an
// idle cell has no effect, which the destructor relies on.
void ConfAVTestDialog::StopPreview() {
  if (!PreviewRunning())
    return;
  preview_cell_->SetVideoSource(nullptr);
  preview_cell_->SetRenderer(nullptr);
  preview_cell_->set_account(std::string());
  preview_cell_->set_device(kNoPreviewDevice);
  preview_cell_->SetFlag(true);
}

// The stop in between is needed: StartPreview returns early while the same camera is on show. An
// idle preview is not started by this.
void ConfAVTestDialog::RestartPreview() {
  if (!PreviewRunning())
    return;
  StopPreview();
  StartPreview();
}

// Qt has flipped the clicked button by now, so isChecked tells what the user wants: checked asks
// for a start, unchecked for a stop.
void ConfAVTestDialog::OnButtonClicked(int id) {
  QAbstractButton* output = Button(kOutputTest);
  QAbstractButton* input = Button(kInputTest);
  switch (id) {
    case kOutputTest:
      // One test at a time: the other is ended first, which also unchecks its button and empties
      // its bar. Stopping the input test puts echo control back as well.
      if (input->isChecked())
        StopInputTest();
      if (output->isChecked())
        StartOutputTest();
      else
        StopOutputTest();
      break;
    case kInputTest:
      if (!MicrophoneUsable()) {
        {
          // The click has already checked the button; it is set back without a signal, because no
          // test starts while the microphone may not be used.
          const QSignalBlocker blocker(input);
          input->setChecked(false);
        }
        MessagePromptWidget::Prompt(
            QObject::tr("Warning"),
            QObject::tr("The current conference room has all the mute!"),
            kAllMutePromptMilliseconds, QString(), QString(), nullptr);
        break;
      }
      // The output test ends before the microphone is played back, so the two sounds do not mix.
      if (output->isChecked())
        StopOutputTest();
      if (input->isChecked())
        StartInputTest();
      else
        StopInputTest();
      break;
    case kVideoPreview: {
      QAbstractButton* preview = Button(kVideoPreview);
      if (preview->isChecked())
        StartPreview();
      else
        StopPreview();
      preview->setText(preview->isChecked() ? QObject::tr("Stop")
                                            : QObject::tr("Preview"));
      break;
    }
    case kToneReset:
      // The handle and the button's text are not set here; they follow through
      // sig_SetToneAdjustment.
      if (ConfControlCenter* control = TestControl())
        control->SetToneAdjustment(0);
      break;
    case kSave: {
      auto* box = qobject_cast<QCheckBox*>(Button(kNoPrompt));
      ConfSettingData* settings = TestCenter()->settings();
      // Box and setting are opposites, so equal values mean that they differ in meaning: show true
      // with the box checked is stored as show false. When they already fit, nothing is saved.
      if (settings && box && settings->av_test.show == box->isChecked()) {
        settings->av_test.show = !box->isChecked();
        settings->Save();
      }
      close();
      break;
    }
    default:
      break;
  }
}

// Plays the theme's test.wav through the voice module. With no module the code is -1, which
// FinishTestStart reports like any other failure.
void ConfAVTestDialog::StartOutputTest() {
  Voice* voice = TestVoice();
  const base::FilePath path =
      TestCenter()->theme().GetSoundDir().AppendASCII("test.wav");
  const int32_t code =
      voice ? voice->OpenAudioFileSource(path.AsUTF8Unsafe(), 1, 1) : -1;
  FinishTestStart(kOutputTest, code, kOutputTestFailure);
}

// Runs also when no test is on, as from the destructor, and without a voice module still resets
// bar and button.
void ConfAVTestDialog::StopOutputTest() {
  if (Voice* voice = TestVoice())
    voice->CloseAudioFileSource();
  output_level_->setValue(0);
  ShowTestRunning(kOutputTest, false);
}

// Echo control is switched off at the voice module itself and not through the control center, so
// the stored setting keeps the user's choice for StopInputTest to put back.
void ConfAVTestDialog::StartInputTest() {
  Voice* voice = TestVoice();
  int32_t code = -1;
  if (voice) {
    // The played-back microphone would otherwise be cancelled as echo.
    voice->EnableEchoControl(false);
    code = voice->StartLocalVoicePlayback();
  }
  FinishTestStart(kInputTest, code, kInputTestFailure);
}

// Playback ends before echo control returns, as the two would work against each other. The stored
// setting decides its state; without settings it is off.
void ConfAVTestDialog::StopInputTest() {
  if (Voice* voice = TestVoice()) {
    voice->StopLocalVoicePlayback();
    const ConfSettingData* settings = TestCenter()->settings();
    voice->EnableEchoControl(settings && settings->audio.advanced.echo_control);
  }
  input_level_->setValue(0);
  ShowTestRunning(kInputTest, false);
}

void ConfAVTestDialog::FinishTestStart(int id,
                                       int32_t code,
                                       const char* failure) {
  // A test that did not start is not shown as running: the button would
  // offer to stop a sound nobody hears.
  ShowTestRunning(id, code == 0);
  // The button is right before the message box opens, so it does not claim a running test while
  // the user reads the error.
  if (code != 0) {
    MessageBoxWidget::Critical(this, QObject::tr("Error"),
                               ErrorCodeText(failure, code));
  }
}

// setChecked raises no click, so OnButtonClicked is not entered again from here.
void ConfAVTestDialog::ShowTestRunning(int id, bool running) {
  QAbstractButton* button = Button(id);
  if (!button)
    return;
  button->setChecked(running);
  button->setText(running ? QObject::tr("Stop test")
                          : QObject::tr("Start test"));
}

// Asks for the switch and leaves the rest to the handler of sig_SwitchMainVideo, which loads the
// new camera's resolutions and moves a running preview.
void ConfAVTestDialog::OnCameraActivated(int index) {
  if (index < 0)
    return;
  ConfControlCenter* control = TestControl();
  if (!control)
    return;
  const vv::DeviceIdentity device{
      Combo("video_device_combo")->itemData(index).toUInt()};
  const int code = control->SwitchMainVideo(device);
  if (code != 0) {
    ShowToast(ErrorCodeText(QT_TRANSLATE_NOOP(
                                "QObject",
                                "Switch main video failure! %1(Error code %2)"),
                            code),
              this, kToastMilliseconds);
  }
}

// Applies the picked entry to the camera selected now, the one FillResolutions built the list for.
void ConfAVTestDialog::OnResolutionActivated(int index) {
  if (index < 0)
    return;
  ConfControlCenter* control = TestControl();
  if (!control)
    return;
  const vv::VideoFormat format =
      ItemFormat(Combo("local_resolution_combo")->itemData(index));
  const int code = control->ChangeVideoFormat(CurrentCamera(), format);
  if (code != 0) {
    MessageBoxWidget::Critical(
        this, QObject::tr("Error"),
        ErrorCodeText(
            QT_TRANSLATE_NOOP("QObject",
                              "Change video format failure! %1(Error code %2)"),
            code));
  }
}

// Null when no combo below the dialog has this object name.
QComboBox* ConfAVTestDialog::Combo(const char* name) const {
  return findChild<QComboBox*>(QString::fromLatin1(name));
}

// Null for an unknown id, and before InitUI has made the group.
QAbstractButton* ConfAVTestDialog::Button(int id) const {
  return buttons_ ? buttons_->button(id) : nullptr;
}

// Starts a drag in the title strip with the left button and keeps the pointer's distance from the
// window's corner. Pressed at (500, 310) with the window at (480, 300), the offset is (20, 10);
// moving to (600, 400) puts the window at (580, 390). A press on the close button is taken by that
// button and does not arrive here.
void ConfAVTestDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->pos().y() < kTitleBarHeight) {
    dragging_ = true;
    drag_offset_ = event->globalPos() - frameGeometry().topLeft();
  }
  QDialog::mousePressEvent(event);
}

// Subtracting the offset keeps the grabbed point under the pointer; without it the window's corner
// would jump there.
void ConfAVTestDialog::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_)
    move(event->globalPos() - drag_offset_);
  QDialog::mouseMoveEvent(event);
}

// Letting go of the left button ends the drag wherever the pointer is; other buttons do not
// interrupt it.
void ConfAVTestDialog::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = false;
    drag_offset_ = QPoint();
  }
  QDialog::mouseReleaseEvent(event);
}

}  // namespace conf
