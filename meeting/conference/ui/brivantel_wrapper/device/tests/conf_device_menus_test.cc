// The audio and video device menus over the program's engine in a room:
// the private sound server's two sinks (both described "Null Output") and its
// sources, and three pattern cameras of one name. The menus are built as
// their button builds them and worked through their rows.
#include <stdio.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QWidgetAction>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_audio_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_menu_rows.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_video_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "widgets/clicked_slider.h"

namespace conf {
namespace {

// The sound server's device names (the voice module's GUIDs) of a kind.
std::vector<std::string> PactlNames(const char* kind) {
  std::vector<std::string> names;
  FILE* pipe = popen(
      (std::string("pactl list short ") + kind + " 2>/dev/null").c_str(), "r");
  if (!pipe)
    return names;
  char line[512];
  while (fgets(line, sizeof(line), pipe)) {
    char index[32], name[256];
    if (sscanf(line, "%31s %255s", index, name) == 2)
      names.push_back(name);
  }
  pclose(pipe);
  std::sort(names.begin(), names.end());
  return names;
}

// The texts of the prompts on the screen.
std::vector<std::string> PromptTexts() {
  std::vector<std::string> texts;
  for (const ShownPrompt& prompt : ShownPrompts())
    texts.push_back(prompt.text.toStdString());
  return texts;
}

struct Entry {
  std::string text;
  std::string data;
  bool checked;
  bool enabled;
  bool operator==(const Entry&) const = default;
};

// The plain (not widget) actions between the `from`-th and the next
// separator, counting separators from 0.
std::vector<Entry> EntriesOfSection(QMenu* menu, int section) {
  std::vector<Entry> entries;
  int at = 0;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      ++at;
      continue;
    }
    if (at != section || qobject_cast<QWidgetAction*>(action))
      continue;
    entries.push_back({action->text().toStdString(),
                       action->data().toString().toStdString(),
                       action->isChecked(), action->isEnabled()});
  }
  return entries;
}

// The entries of `devices` whose texts are `captions`.
std::vector<Entry> Expected(
    const std::vector<AudioDeviceInfo>& devices,
    const AudioDeviceInfo& current,
    const std::map<std::string, std::string>& captions) {
  std::vector<Entry> entries;
  for (const AudioDeviceInfo& device : devices) {
    auto caption = captions.find(device.guid);
    entries.push_back(
        {caption != captions.end() ? caption->second : device.name, device.guid,
         device.guid == current.guid && device.name == current.name, true});
  }
  return entries;
}

std::vector<std::string> Guids(const std::vector<AudioDeviceInfo>& devices) {
  std::vector<std::string> guids;
  for (const AudioDeviceInfo& device : devices)
    guids.push_back(device.guid);
  std::sort(guids.begin(), guids.end());
  return guids;
}

// The setting dialogs the control center asked the data center's maker
// for, by page; each one is a plain dialog that the test deletes.
std::vector<int> g_asked_pages;
QDialog* RecordSettingDialog(QWidget* parent, int page) {
  g_asked_pages.push_back(page);
  auto* dialog = new QDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  return dialog;
}

void CloseShownModalDialogs() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(widget);
        dialog && dialog->isVisible() && dialog->isModal()) {
      dialog->close();
    }
  }
}

// Opens the entry and tells the modes the test dialog's maker was asked
// for; the dialog shown is closed again.
std::vector<int> g_asked_modes;
QDialog* RecordTestDialog(QWidget* parent, int mode) {
  g_asked_modes.push_back(mode);
  auto* dialog = new QDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  return dialog;
}

std::vector<int> ModesOpenedBy(QAction* action) {
  g_asked_modes.clear();
  ConfDataCenter::GetInstance(true)->SetAVTestDialogMaker(&RecordTestDialog);
  action->trigger();
  ConfDataCenter::GetInstance(true)->SetAVTestDialogMaker(nullptr);
  CloseShownModalDialogs();
  return g_asked_modes;
}

// Opens the entry and tells the page the maker was asked for; the dialog
// shown is closed again.
std::vector<int> PagesOpenedBy(QAction* action) {
  g_asked_pages.clear();
  ConfDataCenter::GetInstance(true)->SetSettingDialogMaker(
      &RecordSettingDialog);
  action->trigger();
  ConfDataCenter::GetInstance(true)->SetSettingDialogMaker(nullptr);
  CloseShownModalDialogs();
  return g_asked_pages;
}

QAction* FindAction(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text)
      return action;
  }
  return nullptr;
}

class ConfDeviceMenusTest : public AvRoomEnteredTest {
 public:
  void SetUp() override {
    AvRoomEnteredTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    QObject::connect(
        control(), &ConfControlCenter::sig_ChangeAudioOutputVolume,
        [this](double volume) { output_volumes_.push_back(volume); });
    QObject::connect(control(), &ConfControlCenter::sig_SwitchMainVideo,
                     [this](vv::DeviceIdentity, vv::DeviceIdentity to) {
                       switched_to_.push_back(to.value);
                     });
  }

  ClickedSlider* Slider(QMenu* menu, const char* name) {
    return menu->findChild<ClickedSlider*>(name);
  }
  QCheckBox* Box(QMenu* menu, const char* name) {
    return menu->findChild<QCheckBox*>(name);
  }

  std::vector<double> output_volumes_;
  std::vector<uint32_t> switched_to_;
};

TEST_F(ConfDeviceMenusTest, TheAudioMenuListsTheSoundServersDevices) {
  // The server's sinks both carry the description "Null Output": the one
  // not in use has the current one's name but another GUID, and each entry
  // says which it is.
  EXPECT_EQ(Guids(voice()->GetAudioOutputDevices()), PactlNames("sinks"));
  ASSERT_EQ(0, control()->ChangeAudioOutputDevice("brv_null"));
  ASSERT_EQ(0, control()->ChangeAudioInputDevice("brv_mic_in"));
  ConfAudioDeviceMenu menu(nullptr);

  const std::vector<Entry> speakers = EntriesOfSection(&menu, 0);
  EXPECT_EQ(speakers, Expected(voice()->GetAudioOutputDevices(),
                               voice()->GetCurrentOutputDevice(),
                               {{"brv_null", "Null Output (brv_null)"},
                                {"brv_mic", "Null Output (brv_mic)"}}));
  EXPECT_EQ(std::count_if(speakers.begin(), speakers.end(),
                          [](const Entry& e) { return e.checked; }),
            1);
  const std::vector<Entry> microphones = EntriesOfSection(&menu, 1);
  EXPECT_EQ(microphones, Expected(voice()->GetAudioInputDevices(),
                                  voice()->GetCurrentInputDevice(), {}));
  // No two entries of a section read alike.
  for (const std::vector<Entry>* section : {&speakers, &microphones}) {
    std::set<std::string> texts;
    for (const Entry& e : *section)
      EXPECT_TRUE(texts.insert(e.text).second) << e.text;
  }
  // Each mute box says what it does.
  for (const char* name :
       {"audio_output_mute_checkbox", "audio_input_mute_checkbox"}) {
    QCheckBox* box = Box(&menu, name);
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->text(), "Mute") << name;
  }
  std::vector<std::string> sources;
  for (const Entry& e : microphones)
    sources.push_back(e.data);
  std::sort(sources.begin(), sources.end());
  const std::vector<std::string> server_sources = PactlNames("sources");
  for (const std::string& guid : sources) {
    EXPECT_NE(std::find(server_sources.begin(), server_sources.end(), guid),
              server_sources.end())
        << guid;
  }
  EXPECT_NE(std::find(sources.begin(), sources.end(), "brv_mic_in"),
            sources.end());

  // Choosing the other sink goes to the control center.
  QAction* other = nullptr;
  for (QAction* action : menu.actions()) {
    if (action->data().toString() == "brv_mic")
      other = action;
  }
  ASSERT_NE(other, nullptr);
  other->trigger();
  EXPECT_EQ(voice()->GetCurrentOutputDevice().guid, "brv_mic");
  EXPECT_EQ(settings()->audio.output_guid, "brv_mic");

  // The audio test opens through the data center's maker, in its
  // sound-only mode.
  QAction* test = FindAction(&menu, "Audio test");
  ASSERT_NE(test, nullptr);
  EXPECT_TRUE(test->isEnabled());
  EXPECT_NE(test->toolTip(), "Not available in this version");
  EXPECT_EQ(ModesOpenedBy(test), (std::vector<int>{1}));
  // The setting dialog opens on its audio page.
  QAction* setting = FindAction(&menu, "More audio setting");
  ASSERT_NE(setting, nullptr);
  EXPECT_TRUE(setting->isEnabled());
  EXPECT_NE(setting->toolTip(), "Not available in this version");
  EXPECT_EQ(PagesOpenedBy(setting), (std::vector<int>{1}));
}

TEST(ConfAudioDeviceMenuTest, EachDeviceReadsByItsDescriptionOnce) {
  const auto device = [](const char* name, const char* guid) {
    AudioDeviceInfo info;
    info.name = name;
    info.guid = guid;
    return info;
  };
  struct Case {
    const char* what;
    std::vector<AudioDeviceInfo> devices;
    std::vector<QString> captions;
  } const kCases[] = {
      {"distinct descriptions stand alone",
       {device("Speakers", "alsa.0"), device("Headset", "usb.1")},
       {"Speakers", "Headset"}},
      {"a shared description takes each device's name",
       {device("Null Output", "brv_null"), device("Headset", "usb.1"),
        device("Null Output", "brv_mic"), device("Null Output", "third")},
       {"Null Output (brv_null)", "Headset", "Null Output (brv_mic)",
        "Null Output (third)"}},
      {"no description: the name",
       {device("", "usb.1"), device("Headset", "usb.2")},
       {"usb.1", "Headset"}},
      {"a description that is another device's name",
       {device("", "usb.1"), device("usb.1", "usb.2")},
       {"usb.1", "usb.1 (usb.2)"}},
      {"none", {}, {}},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(ConfAudioDeviceMenu::DeviceCaptions(c.devices), c.captions)
        << c.what;
}

TEST(ConfAudioDeviceMenuTest, VolumesShowAsWholePercentsTruncated) {
  struct Case {
    double volume;
    int shown;
  } kCases[] = {{0.999, 99}, {0.29, 29}, {0.5, 50}, {1.0, 100},
                {0.0, 0},    {0.014, 1}, {0.57, 57}};
  for (const Case& c : kCases)
    EXPECT_EQ(ConfAudioDeviceMenu::VolumePercent(c.volume), c.shown)
        << c.volume;
}

// The engine keeps the loudspeaker's volume in steps of 1/255.
constexpr double kVolumeStep = 1.0 / 255;

TEST_F(ConfDeviceMenusTest, TheSlidersFollowAndReachTheControlCenter) {
  // Opened, the menu shows the engine's volumes; the tool tips follow.
  ASSERT_EQ(0, control()->ChangeAudioInputVolume(0.6));
  ASSERT_EQ(0, control()->ChangeAudioOutputVolume(0.3));
  {
    ConfAudioDeviceMenu menu(nullptr);
    ClickedSlider* microphone = Slider(&menu, "audio_input_volume_slider");
    ClickedSlider* speaker = Slider(&menu, "audio_output_volume_slider");
    ASSERT_NE(microphone, nullptr);
    ASSERT_NE(speaker, nullptr);
    const int shown =
        ConfAudioDeviceMenu::VolumePercent(voice()->GetAudioInputVolume());
    EXPECT_EQ(microphone->value(), shown);
    EXPECT_EQ(microphone->toolTip(), QString("Mic volume: %1").arg(shown));
    EXPECT_EQ(speaker->value(), ConfAudioDeviceMenu::VolumePercent(
                                    voice()->GetAudioOutputVolume()));
    EXPECT_EQ(speaker->minimum(), 0);
    EXPECT_EQ(speaker->maximum(), 100);
    EXPECT_EQ(speaker->pageStep(), 10);
    // A signal's volume as it is: 0.999 shows as 99.
    ASSERT_EQ(0, control()->ChangeAudioInputVolume(0.999));
    EXPECT_EQ(microphone->value(), 99);
    EXPECT_EQ(microphone->toolTip(), QString("Mic volume: 99"));
  }

  ConfAudioDeviceMenu menu(nullptr);
  ClickedSlider* slider = Slider(&menu, "audio_output_volume_slider");
  ASSERT_NE(slider, nullptr);
  // A volume set elsewhere moves the slider and is not sent back.
  output_volumes_.clear();
  ASSERT_EQ(0, control()->ChangeAudioOutputVolume(0.555));
  EXPECT_EQ(slider->value(), 55);
  EXPECT_EQ(output_volumes_, std::vector<double>{0.555});
  EXPECT_NEAR(voice()->GetAudioOutputVolume(), 0.555, kVolumeStep);

  // A step of the user's reaches the control center once.
  output_volumes_.clear();
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(slider, &right);
  EXPECT_EQ(slider->value(), 56);
  EXPECT_EQ(output_volumes_, std::vector<double>{0.56});
  EXPECT_NEAR(voice()->GetAudioOutputVolume(), 0.56, kVolumeStep);
}

TEST_F(ConfDeviceMenusTest, UnmutingAtVolumeZeroRestoresTheSavedVolume) {
  struct Case {
    const char* name;
    const char* box;
    std::function<int(AvRoomTest*)> zero;
    std::function<double(AvRoomTest*)> volume;
    std::function<bool(AvRoomTest*)> muted;
  } kCases[] = {
      {"speaker", "audio_output_mute_checkbox",
       [](AvRoomTest* t) { return t->control()->ChangeAudioOutputVolume(0); },
       [](AvRoomTest* t) { return t->voice()->GetAudioOutputVolume(); },
       [](AvRoomTest* t) { return t->voice()->IsSpeakerMuted(); }},
      {"microphone", "audio_input_mute_checkbox",
       [](AvRoomTest* t) { return t->control()->ChangeAudioInputVolume(0); },
       [](AvRoomTest* t) { return t->voice()->GetAudioInputVolume(); },
       [](AvRoomTest* t) { return t->voice()->IsMicrophoneMuted(); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, c.zero(this));
    ASSERT_TRUE(c.muted(this));
    ConfAudioDeviceMenu menu(nullptr);
    QCheckBox* box = Box(&menu, c.box);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    box->click();  // unmute
    EXPECT_NEAR(c.volume(this), 0.8, kVolumeStep);
    EXPECT_FALSE(c.muted(this));
    EXPECT_FALSE(box->isChecked());
    // Muting by the box keeps the volume and empties the slider.
    box->click();
    EXPECT_TRUE(c.muted(this));
    EXPECT_TRUE(box->isChecked());
    EXPECT_NEAR(c.volume(this), 0.8, kVolumeStep);
  }
  // Opened at a volume above 0, that volume is the one restored.
  ASSERT_EQ(0, control()->ChangeAudioOutputVolume(0.4));
  ConfAudioDeviceMenu menu(nullptr);
  EXPECT_FALSE(Box(&menu, "audio_output_mute_checkbox")->isChecked());
  EXPECT_EQ(
      Slider(&menu, "audio_output_volume_slider")->value(),
      ConfAudioDeviceMenu::VolumePercent(voice()->GetAudioOutputVolume()));
}

TEST_F(ConfDeviceMenusTest, TheVideoMenuListsTheOwnCamerasAndSwitches) {
  ASSERT_EQ(0, control()->SwitchMainVideo({cameras_[1].id}));
  ConfVideoDeviceMenu menu(nullptr);
  std::vector<Entry> expected;
  for (const LocalVideoDevice& camera : cameras_) {
    expected.push_back({"Fake Camera", std::to_string(camera.id),
                        camera.id == cameras_[1].id, true});
  }
  EXPECT_EQ(EntriesOfSection(&menu, 0), expected);
  // The title stands in from the menu's edge, not at it.
  auto* title = menu.findChild<QLabel*>(QStringLiteral("device_menu_title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Select video device");
  title->parentWidget()->layout()->activate();
  EXPECT_GE(title->geometry().left(), kDeviceMenuTitleIndent);
  QAction* more = FindAction(&menu, "More video setting");
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(more->isEnabled());
  // It opens the setting dialog on its video page.
  EXPECT_EQ(PagesOpenedBy(more), (std::vector<int>{2}));

  // The checked camera again sends nothing; another one becomes the main.
  std::vector<QAction*> actions;
  for (QAction* action : menu.actions()) {
    if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action) &&
        action != more)
      actions.push_back(action);
  }
  ASSERT_EQ(actions.size(), 3u);
  switched_to_.clear();
  actions[1]->trigger();
  EXPECT_EQ(switched_to_, std::vector<uint32_t>{});
  actions[2]->trigger();
  EXPECT_EQ(switched_to_, std::vector<uint32_t>{cameras_[2].id});
  EXPECT_EQ(Own().Get().main_video_device(), cameras_[2].id);
}

TEST(ConfVideoDeviceMenuTest, OnlyOwnLocalCamerasAreListed) {
  // Kinds sit in bits 16 to 19.
  struct Case {
    uint32_t id;
    bool own;
    bool listed;
  } kCases[] = {
      {0x00000001u, true, true},  {0x00010001u, true, true},
      {0x00020001u, true, true},  {0x00030001u, true, true},
      {0x00090001u, true, true},  {0x00040001u, true, false},
      {0x00060001u, true, false}, {0x00080001u, true, false},
      {0x000A0001u, true, false}, {0x00000002u, false, false},
      {0xFFFFFFFFu, true, false},
  };
  QConfAttendee own;
  std::vector<QVideoDeviceState> states;
  for (const Case& c : kCases) {
    if (!c.own)
      continue;
    QVideoDeviceState state;
    state.Mutable()->set_device_id(c.id);
    states.push_back(state);
  }
  own.SetVideoDevices(states);
  for (const Case& c : kCases) {
    LocalVideoDevice camera;
    camera.id = c.id;
    EXPECT_EQ(ConfVideoDeviceMenu::IsListed(camera, own), c.listed)
        << std::hex << c.id;
  }
}

// A restricted participant in an all-muted room cannot move the
// microphone's volume; the mute box stays usable. A privileged one can.
class ConfAudioMenuAllMutedTest : public AvRoomTest {};

TEST_F(ConfAudioMenuAllMutedTest, LocksTheMicrophoneSliderOfTheRestricted) {
  EnterAsBobAfterChair();
  {
    ConfAudioDeviceMenu menu(nullptr);
    EXPECT_TRUE(menu.findChild<ClickedSlider*>("audio_input_volume_slider")
                    ->isEnabled());
  }
  ASSERT_TRUE(ChairSetsRoomAttribute(6, 1, [](const ConfRunState& state) {
    return (state.mode_flags() & (1u << 6)) != 0;
  }));
  ConfAudioDeviceMenu menu(nullptr);
  EXPECT_FALSE(
      menu.findChild<ClickedSlider*>("audio_input_volume_slider")->isEnabled());
  EXPECT_TRUE(
      menu.findChild<QCheckBox*>("audio_input_mute_checkbox")->isEnabled());
  EXPECT_TRUE(menu.findChild<ClickedSlider*>("audio_output_volume_slider")
                  ->isEnabled());

  // Unmuting is refused with the control center's warning; the box stays.
  ASSERT_EQ(0, control()->AudioInputMute(true, true));
  QCheckBox* box = menu.findChild<QCheckBox*>("audio_input_mute_checkbox");
  ASSERT_TRUE(box->isChecked());
  CloseNotices();
  box->click();
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(voice()->IsMicrophoneMuted());
  EXPECT_EQ(PromptTexts(),
            std::vector<std::string>{
                "The current conference room has all the mute!"});
  CloseNotices();
}

// Before the own record exists the camera list stays empty.
class ConfDeviceMenusOutsideTest : public AvRoomTest {};

TEST_F(ConfDeviceMenusOutsideTest, WithoutTheOwnRecordNoCameraIsListed) {
  ConfVideoDeviceMenu menu(nullptr);
  std::vector<std::string> rows;
  for (QAction* action : menu.actions()) {
    rows.push_back(action->isSeparator() ? "separator"
                   : qobject_cast<QWidgetAction*>(action)
                       ? "title"
                       : action->text().toStdString());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"title", "separator",
                                            "More video setting"}));
}

}  // namespace
}  // namespace conf
