// The audio and video test dialog over the data center as the program runs
// it: the real engine with its voice and video modules in a room of the
// loopback servers, the private sound server with a loudspeaker of the
// test's own whose playout the test records. Changes are read back from
// the engine, from the settings file and from the control center's
// signals.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/time.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_waiting_room_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_audio_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_av_test_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/pulse_room_devices.h"

namespace conf {
namespace {

using integration::PulseRoomDevices;
using integration::ToneHeard;

// The notes of the test sound, and one nobody plays.
constexpr double kLowNote = 523.0;
constexpr double kHighNote = 1046.0;
constexpr double kNobodyHz = 3700.0;
// The sine the test's microphone hears.
constexpr double kMicrophoneHz = 740.0;

std::vector<ConfAVTestDialog*> OpenDialogs() {
  std::vector<ConfAVTestDialog*> dialogs;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = dynamic_cast<ConfAVTestDialog*>(widget);
        dialog && dialog->isVisible()) {
      dialogs.push_back(dialog);
    }
  }
  return dialogs;
}

QAction* FindAction(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text)
      return action;
  }
  return nullptr;
}

std::vector<std::string> ComboTexts(QComboBox* combo) {
  std::vector<std::string> texts;
  for (int i = 0; i < combo->count(); ++i)
    texts.push_back(combo->itemText(i).toStdString());
  return texts;
}

// Chooses the item as a user does, through the combo's `activated`.
void Choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

class AVTestDialogTest : public AvRoomTest {
 public:
  void SetUp() override {
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    InstallAVTestDialogMaker();
  }

  void TearDown() override {
    for (ConfAVTestDialog* dialog : OpenDialogs())
      delete dialog;
    CloseNotices();
    InstallAVTestDialogMaker(false);
    AvRoomTest::TearDown();
  }

  ConfAVTestDialog* Open(int mode) {
    control()->ShowAVTestDialog(mode);
    const std::vector<ConfAVTestDialog*> dialogs = OpenDialogs();
    return dialogs.size() == 1 ? dialogs[0] : nullptr;
  }

  template <typename T>
  static T* Child(QWidget* dialog, const char* name) {
    return dialog->findChild<T*>(QString::fromLatin1(name));
  }
};

TEST_F(AVTestDialogTest, OpenersOpenOneDialogInTheirMode) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  {
    ConfAudioDeviceMenu menu(nullptr);
    QAction* test = FindAction(&menu, "Audio test");
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(test->isEnabled());
    test->trigger();
  }
  std::vector<ConfAVTestDialog*> dialogs = OpenDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->mode(), 1);
  EXPECT_TRUE(dialogs[0]->isModal());
  EXPECT_EQ(dialogs[0]->windowTitle(), "Audio test");
  EXPECT_FALSE(Child<QGroupBox>(dialogs[0], "video_group")->isVisible());
  Child<QPushButton>(dialogs[0], "close_btn")->click();
  EXPECT_TRUE(PumpUntil([] { return OpenDialogs().empty(); }));

  {
    ConfWaitingRoomDialog waiting;
    QPushButton* button = nullptr;
    for (QPushButton* candidate : waiting.findChildren<QPushButton*>()) {
      if (candidate->text() == "Audio and video test")
        button = candidate;
    }
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    button->click();
  }
  dialogs = OpenDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->mode(), 1);
  delete dialogs[0];

  ConfAVTestDialog* both = Open(0);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->windowTitle(), "Audio and video test");
  EXPECT_TRUE(Child<QGroupBox>(both, "video_group")->isVisible());
}

TEST_F(AVTestDialogTest, ListsAndChoosesTheSoundDevices) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  ConfAVTestDialog* dialog = Open(1);
  ASSERT_NE(dialog, nullptr);
  auto* outputs = Child<QComboBox>(dialog, "output_combo");
  auto* inputs = Child<QComboBox>(dialog, "input_combo");
  std::vector<std::string> names;
  for (const AudioDeviceInfo& device : voice()->GetAudioOutputDevices())
    names.push_back(device.name);
  EXPECT_EQ(ComboTexts(outputs), names);
  names.clear();
  for (const AudioDeviceInfo& device : voice()->GetAudioInputDevices()) {
    if (device.kind != 7)
      names.push_back(device.name);
  }
  EXPECT_EQ(ComboTexts(inputs), names);
  EXPECT_EQ(outputs->currentText().toStdString(),
            voice()->GetCurrentOutputDevice().name);
  EXPECT_EQ(inputs->currentText().toStdString(),
            voice()->GetCurrentInputDevice().name);

  // Items are told apart by their guids: two devices may share a name.
  const std::string current = voice()->GetCurrentOutputDevice().guid;
  int other = -1;
  for (int i = 0; i < outputs->count() && other < 0; ++i) {
    if (outputs->itemData(i).toString().toStdString() != current)
      other = i;
  }
  ASSERT_GE(other, 0);
  const std::string guid = outputs->itemData(other).toString().toStdString();
  int changed = 0;
  QObject::connect(control(), &ConfControlCenter::sig_ChangeAudioOutputDevice,
                   outputs, [&](std::string) { ++changed; });
  Choose(outputs, other);
  EXPECT_EQ(voice()->GetCurrentOutputDevice().guid, guid);
  EXPECT_EQ(settings()->audio.output_guid, guid);
  EXPECT_EQ(changed, 1);

  // A choice made elsewhere moves the combo without a call of its own.
  control()->ChangeAudioOutputDevice(current);
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(outputs->currentData().toString().toStdString(), current);
  EXPECT_EQ(voice()->GetCurrentOutputDevice().guid, current);
}

TEST_F(AVTestDialogTest, VolumesToneAndLevels) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  ConfAVTestDialog* dialog = Open(1);
  ASSERT_NE(dialog, nullptr);
  auto* output = Child<QSlider>(dialog, "output_volume_slider");
  auto* input = Child<QSlider>(dialog, "input_volume_slider");
  EXPECT_EQ(output->value(),
            static_cast<int>(voice()->GetAudioOutputVolume() * 100));
  EXPECT_TRUE(input->isEnabled());

  // Released at 30: the engine's volume.
  output->setValue(30);
  // The module keeps volumes in 255 steps.
  EXPECT_NEAR(voice()->GetAudioOutputVolume(), 0.3, 0.005);
  input->setValue(45);
  EXPECT_NEAR(voice()->GetAudioInputVolume(), 0.45, 0.005);

  // Changed from the control bar: the slider follows without a second call.
  QSignalSpy volumes(control(),
                     &ConfControlCenter::sig_ChangeAudioOutputVolume);
  control()->ChangeAudioOutputVolume(0.6);
  EXPECT_EQ(output->value(), 60);
  EXPECT_EQ(output->toolTip(), "Speak volume: 60");
  EXPECT_EQ(volumes.count(), 1);

  struct Case {
    int tone;
    const char* text;
  } const kCases[] = {{-5, "Deep: +5"}, {0, "Normal: 0"}, {7, "Sharp: +7"}};
  auto* tone = Child<QSlider>(dialog, "tone_slider");
  auto* tone_button = Child<QPushButton>(dialog, "tone_state_button");
  for (const Case& c : kCases) {
    EXPECT_EQ(ConfAVTestDialog::ToneText(c.tone), c.text);
    control()->SetToneAdjustment(c.tone);
    EXPECT_EQ(tone_button->text(), c.text);
    EXPECT_EQ(tone->sliderPosition(), c.tone);
  }
  tone->setValue(5);
  EXPECT_EQ(settings()->audio.tones.value, 5);
  tone_button->click();
  EXPECT_EQ(settings()->audio.tones.value, 0);
  EXPECT_EQ(tone->sliderPosition(), 0);

  // Levels reach the bar of the running test only.
  auto* output_button = Child<QPushButton>(dialog, "output_test_button");
  auto* output_bar = Child<QProgressBar>(dialog, "output_volume_bar");
  auto* input_bar = Child<QProgressBar>(dialog, "input_volume_bar");
  dialog->OnVoiceSignalLevel("", {{"", 9}});
  EXPECT_EQ(output_bar->value(), 0);
  EXPECT_EQ(input_bar->value(), 0);
  output_button->click();
  ASSERT_TRUE(output_button->isChecked());
  dialog->OnVoiceSignalLevel("someone", {{"", 9}});
  EXPECT_EQ(output_bar->value(), 0);
  dialog->OnVoiceSignalLevel("", {{"bob", 2}, {"", 9}});
  EXPECT_EQ(output_bar->value(), 100);
  dialog->OnVoiceSignalLevel("", {{"", 4}});
  EXPECT_EQ(output_bar->value(), 44);
  EXPECT_EQ(input_bar->value(), 0);
  output_button->click();
  EXPECT_EQ(output_bar->value(), 0);
}

TEST_F(AVTestDialogTest, TheTestsPlayAndStopEachOther) {
  PulseRoomDevices devices;
  std::string error;
  ASSERT_TRUE(devices.AddClient("avtest", kMicrophoneHz, &error)) << error;
  ASSERT_TRUE(devices.AddLoudspeaker("avother", &error)) << error;
  const base::FilePath sounds = root_.AppendASCII("resources")
                                    .AppendASCII("brivantel")
                                    .AppendASCII("sound");
  ASSERT_TRUE(base::CreateDirectory(sounds));
  ASSERT_TRUE(base::CopyFile(base::FilePath(BRV_RESOURCES_DIR)
                                 .AppendASCII("brivantel")
                                 .AppendASCII("sound")
                                 .AppendASCII("test.wav"),
                             sounds.AppendASCII("test.wav")));
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  const std::string sink = PulseRoomDevices::OutputOf("avtest");
  const std::string microphone = PulseRoomDevices::InputOf("avtest");
  const auto listed = [](const std::vector<AudioDeviceInfo>& devices,
                         const std::string& guid) {
    for (const AudioDeviceInfo& device : devices) {
      if (device.guid == guid)
        return true;
    }
    return false;
  };
  ASSERT_TRUE(PumpUntil([&] {
    return listed(voice()->GetAudioOutputDevices(), sink) &&
           listed(voice()->GetAudioInputDevices(), microphone);
  })) << "the test's devices did not arrive";
  ConfAVTestDialog* dialog = Open(1);
  ASSERT_NE(dialog, nullptr);
  auto* outputs = Child<QComboBox>(dialog, "output_combo");
  const int index = outputs->findData(QString::fromStdString(sink));
  ASSERT_GE(index, 0);
  Choose(outputs, index);
  ASSERT_EQ(voice()->GetCurrentOutputDevice().guid, sink);
  auto* inputs = Child<QComboBox>(dialog, "input_combo");
  const int input_index = inputs->findData(QString::fromStdString(microphone));
  ASSERT_GE(input_index, 0);
  Choose(inputs, input_index);
  ASSERT_EQ(voice()->GetCurrentInputDevice().guid, microphone);

  auto* output_button = Child<QPushButton>(dialog, "output_test_button");
  auto* input_button = Child<QPushButton>(dialog, "input_test_button");
  output_button->click();
  EXPECT_TRUE(output_button->isChecked());
  EXPECT_EQ(output_button->text(), "Stop test");
  // The bar of a running test follows the engine's level of what it plays
  // or hears.
  auto* output_bar = Child<QProgressBar>(dialog, "output_volume_bar");
  auto* input_bar = Child<QProgressBar>(dialog, "input_volume_bar");
  EXPECT_TRUE(PumpUntil([&] { return output_bar->value() > 0; }))
      << "the test sound's level";
  bool failed = false;
  const auto both_notes = [](const std::vector<int16_t>& pcm) {
    return ToneHeard(pcm, kLowNote, kNobodyHz) &&
           ToneHeard(pcm, kHighNote, kNobodyHz);
  };
  EXPECT_TRUE(devices.ListenUntil("avtest", both_notes,
                                  base::TimeDelta::FromSeconds(10), &failed));
  EXPECT_FALSE(failed);
  // Only the chosen loudspeaker plays it.
  const std::optional<std::vector<int16_t>> other =
      devices.RecordPlayout("avother", base::TimeDelta::FromMilliseconds(600));
  ASSERT_TRUE(other.has_value());
  EXPECT_FALSE(ToneHeard(*other, kLowNote, kNobodyHz));

  // The microphone test stops the sound test, and switches echo control
  // off while it runs.
  settings()->audio.advanced.echo_control = true;
  input_button->click();
  EXPECT_TRUE(input_button->isChecked());
  EXPECT_FALSE(output_button->isChecked());
  EXPECT_EQ(output_button->text(), "Start test");
  EXPECT_FALSE(voice()->IsEchoControlEnabled());
  const auto silent = [](const std::vector<int16_t>& pcm) {
    return !ToneHeard(pcm, kLowNote, kNobodyHz) &&
           !ToneHeard(pcm, kHighNote, kNobodyHz);
  };
  EXPECT_TRUE(devices.ListenUntil("avtest", silent,
                                  base::TimeDelta::FromSeconds(10), &failed));
  EXPECT_EQ(output_bar->value(), 0);
  EXPECT_TRUE(PumpUntil([&] { return input_bar->value() > 0; }))
      << "the microphone's level";
  EXPECT_LE(input_bar->value(), 100);
  // The microphone is played back on the loudspeaker.
  EXPECT_TRUE(devices.ListenUntil(
      "avtest",
      [](const std::vector<int16_t>& pcm) {
        return ToneHeard(pcm, kMicrophoneHz, kNobodyHz);
      },
      base::TimeDelta::FromSeconds(10), &failed));

  // And the sound test stops the microphone test, echo control back.
  output_button->click();
  EXPECT_FALSE(input_button->isChecked());
  EXPECT_TRUE(output_button->isChecked());
  EXPECT_TRUE(voice()->IsEchoControlEnabled());
  output_button->click();
  EXPECT_FALSE(output_button->isChecked());
  EXPECT_TRUE(devices.ListenUntil("avtest", silent,
                                  base::TimeDelta::FromSeconds(10), &failed));
}

TEST_F(AVTestDialogTest, AllMutedRoomRefusesTheMicrophoneTest) {
  EnterAsBobAfterChair();
  ASSERT_FALSE(HasFatalFailure());
  // Kind 6 mutes all.
  ASSERT_TRUE(ChairSetsRoomAttribute(6, 1, [](const ConfRunState& state) {
    return (state.mode_flags() & (1u << 6)) != 0;
  }));
  CloseNotices();
  ConfAVTestDialog* dialog = Open(1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Child<QSlider>(dialog, "input_volume_slider")->isEnabled());
  auto* input_button = Child<QPushButton>(dialog, "input_test_button");
  input_button->click();
  EXPECT_FALSE(input_button->isChecked());
  EXPECT_EQ(PromptCount("The current conference room has all the mute!"), 1u);
}

TEST_F(AVTestDialogTest, CamerasAndFormats) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfAttendee> own =
        center()->FindAttendee(center()->GetSelfAccount());
    return own && own->Get().video_devices_size() >= 3;
  }));
  ConfAVTestDialog* dialog = Open(0);
  ASSERT_NE(dialog, nullptr);
  auto* cameras = Child<QComboBox>(dialog, "video_device_combo");
  auto* formats = Child<QComboBox>(dialog, "local_resolution_combo");
  ASSERT_EQ(cameras->count(), 3);
  EXPECT_EQ(cameras->currentData().toUInt(), Own().Get().main_video_device());
  EXPECT_GT(formats->count(), 0);

  const int other = cameras->currentIndex() == 0 ? 1 : 0;
  const uint32_t wanted = cameras->itemData(other).toUInt();
  Choose(cameras, other);
  EXPECT_TRUE(
      PumpUntil([&] { return Own().Get().main_video_device() == wanted; }));
  EXPECT_EQ(cameras->currentIndex(), other);
}

// Whether the picture of `window` holds the pattern cameras' black and
// white blocks: enough pixels of each in its middle.
bool ShowsCameraBlocks(QWidget* window) {
  const QImage image = window->grab().toImage();
  int dark = 0;
  int bright = 0;
  const QRect middle(image.width() / 4, image.height() / 4, image.width() / 2,
                     image.height() / 2);
  for (int y = middle.top(); y <= middle.bottom(); ++y) {
    for (int x = middle.left(); x <= middle.right(); ++x) {
      const int luma = qGray(image.pixel(x, y));
      dark += luma < 64 ? 1 : 0;
      bright += luma > 192 ? 1 : 0;
    }
  }
  const int enough = middle.width() * middle.height() / 10;
  return dark > enough && bright > enough;
}

TEST_F(AVTestDialogTest, PreviewShowsTheCurrentCameraInTheCell) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  ConfAVTestDialog* dialog = Open(0);
  ASSERT_NE(dialog, nullptr);
  VideoContainer* cell = dialog->preview_cell();
  ASSERT_NE(cell, nullptr);
  auto* display = dynamic_cast<QWidget*>(cell->video()->native_window());
  ASSERT_NE(display, nullptr);
  auto* preview = Child<QPushButton>(dialog, "video_preview_button");
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isEnabled());
  EXPECT_EQ(preview->text(), "Preview");
  // Idle at first: no renderer, nothing shown.
  EXPECT_TRUE(cell->IsFlagged());
  EXPECT_EQ(cell->renderer(), nullptr);
  EXPECT_FALSE(ShowsCameraBlocks(display));

  auto* cameras = Child<QComboBox>(dialog, "video_device_combo");
  preview->click();
  EXPECT_EQ(preview->text(), "Stop");
  EXPECT_FALSE(cell->IsFlagged());
  EXPECT_NE(cell->renderer(), nullptr);
  EXPECT_EQ(cell->account(), "chair");
  EXPECT_EQ(cell->device(), cameras->currentData().toUInt());
  EXPECT_TRUE(PumpUntil([&] { return ShowsCameraBlocks(display); }))
      << "the camera's picture did not reach the cell";

  // Another main camera moves the running preview to it.
  const int other = cameras->currentIndex() == 0 ? 1 : 0;
  const uint32_t wanted = cameras->itemData(other).toUInt();
  Choose(cameras, other);
  ASSERT_TRUE(PumpUntil([&] { return cell->device() == wanted; }));
  EXPECT_FALSE(cell->IsFlagged());
  EXPECT_TRUE(PumpUntil([&] { return ShowsCameraBlocks(display); }));

  // Stopping leaves the cell idle, its renderer gone.
  preview->click();
  EXPECT_EQ(preview->text(), "Preview");
  EXPECT_TRUE(cell->IsFlagged());
  EXPECT_EQ(cell->renderer(), nullptr);
  EXPECT_EQ(cell->video_source(), nullptr);
  EXPECT_TRUE(cell->account().empty());
  // Closing with a preview running ends it with the dialog.
  preview->click();
  EXPECT_FALSE(cell->IsFlagged());
  dialog->close();
  EXPECT_TRUE(PumpUntil([] { return OpenDialogs().empty(); }));
}

TEST_F(AVTestDialogTest, TheSoundTestHasNoPreview) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  ConfAVTestDialog* dialog = Open(1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->preview_cell(), nullptr);
  dialog->close();
  EXPECT_TRUE(PumpUntil([] { return OpenDialogs().empty(); }));
}

// A dialog taller than the room it has closes up its rows, never below
// the tightest spacing; one that fits keeps its spacing. (The test's screen
// may already be too short for the dialog as built.)
TEST_F(AVTestDialogTest, TallerThanItsRoomItClosesUpItsRows) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  ConfAVTestDialog* dialog = Open(0);
  ASSERT_NE(dialog, nullptr);
  std::vector<QGridLayout*> grids;
  for (const char* name : {"audio_group", "video_group"}) {
    auto* group = Child<QGroupBox>(dialog, name);
    ASSERT_NE(group, nullptr) << name;
    grids.push_back(qobject_cast<QGridLayout*>(group->layout()));
    ASSERT_NE(grids.back(), nullptr) << name;
  }
  // The spacings the groups are built with.
  const int kBuilt[] = {15, 10};
  const auto spread = [&] {
    for (size_t i = 0; i < grids.size(); ++i) {
      grids[i]->setVerticalSpacing(kBuilt[i]);
      grids[i]->parentWidget()->updateGeometry();
    }
    dialog->layout()->invalidate();
    dialog->layout()->activate();
    return dialog->sizeHint().height();
  };
  const int height = spread();
  struct Case {
    int room;
    bool fits;
    bool narrowed;
  } const kCases[] = {
      {height + 50, true, false},
      {height, true, false},
      {height - 20, true, true},
      {100, false, true},
  };
  for (const Case& c : kCases) {
    spread();
    dialog->FitToHeight(c.room);
    EXPECT_EQ(dialog->sizeHint().height() <= c.room, c.fits) << c.room;
    EXPECT_EQ(grids[0]->verticalSpacing() < kBuilt[0], c.narrowed) << c.room;
    for (QGridLayout* grid : grids)
      EXPECT_GE(grid->verticalSpacing(), ConfAVTestDialog::kTightestRowSpacing);
  }
}

TEST_F(AVTestDialogTest, DontPromptAgainIsStoredOnlyWhenChanged) {
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  settings()->av_test.show = true;
  SaveAndAge();
  ConfAVTestDialog* dialog = Open(0);
  ASSERT_NE(dialog, nullptr);
  Child<QPushButton>(dialog, "save_btn")->click();
  EXPECT_TRUE(PumpUntil([] { return OpenDialogs().empty(); }));
  EXPECT_FALSE(SavedFileRewritten());
  EXPECT_TRUE(settings()->av_test.show);

  dialog = Open(0);
  ASSERT_NE(dialog, nullptr);
  auto* box = Child<QCheckBox>(dialog, "no_prompt_check");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isChecked());
  box->setChecked(true);
  Child<QPushButton>(dialog, "save_btn")->click();
  EXPECT_TRUE(PumpUntil([] { return OpenDialogs().empty(); }));
  EXPECT_TRUE(SavedFileRewritten());
  EXPECT_FALSE(settings()->av_test.show);
}

}  // namespace
}  // namespace conf
