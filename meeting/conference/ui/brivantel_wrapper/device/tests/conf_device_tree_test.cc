// The "My device" tree, its row menus and its window over the program's
// engine in a room: the private sound server's sinks and sources (and its
// monitor as the stereo mixer), three pattern cameras, and remembered
// entries of the settings. The tree is built as the device window builds
// it; events come from the sound server, the control center and the
// settings, and the menus are worked through their entries.
#include <stdio.h>
#include <stdlib.h>
#include <algorithm>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidgetItem>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_audio_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_video_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_window.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_external_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_local_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_network_streaming_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_virtual_file_camera_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_web_camera_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_video_name_dialog_base.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/custom_input_dialog.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace conf {
namespace {

// Drives the tree, its row menus and the device window, then compares what they show with the
// voice module, the own attendee record and the settings. Helpers flatten rows and menu entries
// into values that compare with ==, and others answer or reject the dialogs that entries open. The
// fixture plants two remembered entries before a test builds its tree, so trees start with one web
// camera and one file camera. Changes made through the control center or the sound server can
// arrive later, so most results are awaited with PumpUntil. Steps inside a test often build on the
// state left by earlier ones.
constexpr int kWebCameraEntryId = 901;
// Both ids are only labels by which tests find the planted entries again; they must differ from
// 4711, which the tests use as an id that no entry has.
constexpr int kFileCameraEntryId = 902;

// Runs a pactl command on the test's sound server; its first output line.
std::string Pactl(const std::string& arguments) {
  // Stays empty when the command cannot start or prints nothing, since its error output is
  // dropped. For load-module the line is the index of the new module, which the caller keeps for
  // unload-module.
  std::string line;
  FILE* pipe = popen(("pactl " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe)
    return line;
  char buffer[256];
  if (fgets(buffer, sizeof(buffer), pipe))
    line = buffer;
  pclose(pipe);
  // The trailing newline has to go, because the result is pasted into a later command line and is
  // also tested for being empty.
  while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
    line.pop_back();
  return line;
}

// How many playback streams the sound server has on the sink `name`.
int SinkInputsOn(const std::string& name) {
  // Two listings are needed because a playback stream names its sink by index, not by name. The
  // first turns the name into an index, the second counts the streams whose second column is that
  // index. With sink 3 named brv_mic, a stream line "12 3 ..." counts for brv_mic.
  std::string index;
  FILE* sinks = popen("pactl list short sinks 2>/dev/null", "r");
  if (!sinks)
    return 0;
  char line[512];
  while (fgets(line, sizeof(line), sinks)) {
    char number[32], sink[256];
    if (sscanf(line, "%31s %255s", number, sink) == 2 && name == sink)
      index = number;
  }
  pclose(sinks);
  int count = 0;
  // An unknown sink leaves the index empty. That matches no stream, as a column read by sscanf has
  // at least one character, so the count is then 0.
  FILE* inputs = popen("pactl list short sink-inputs 2>/dev/null", "r");
  if (!inputs)
    return 0;
  while (fgets(line, sizeof(line), inputs)) {
    char number[32], sink[32];
    if (sscanf(line, "%31s %31s", number, sink) == 2 && index == sink)
      ++count;
  }
  pclose(inputs);
  return count;
}

// One device row reduced to plain values. The defaulted comparison covers each field, and
// comparing vectors of rows also checks their number and order.
struct Row {
  int type;
  std::string text;
  std::string device_id;
  bool checked;
  bool enabled;
  bool operator==(const Row&) const = default;
};

// Reads the children directly under a category, in display order. A missing category gives the
// same empty result as one without rows, so tests that care check the category separately.
std::vector<Row> RowsOf(QTreeWidgetItem* category) {
  std::vector<Row> rows;
  if (!category)
    return rows;
  for (int i = 0; i < category->childCount(); ++i) {
    QTreeWidgetItem* row = category->child(i);
    // The mark of the current device is the icon in column 0: a row with an icon counts as
    // checked, one with a null icon does not.
    rows.push_back({row->type(), row->text(0).toStdString(),
                    row->data(0, kDeviceIdRole).toString().toStdString(),
                    !row->icon(0).isNull(), !row->isDisabled()});
  }
  return rows;
}

// Writes each entry with its state in one string: a separator is "-", a checkable entry ends in "
// [x]" or " [ ]", a disabled one in " (off)". An unchecked, disabled "Mute" would read "Mute [ ]
// (off)".
std::vector<std::string> EntryTexts(QMenu* menu) {
  std::vector<std::string> texts;
  for (QAction* action : menu->actions()) {
    std::string text =
        action->isSeparator() ? "-" : action->text().toStdString();
    // The state is appended even when unchecked, so an expected list also pins down which entries
    // are checkable at all.
    if (action->isCheckable())
      text += action->isChecked() ? " [x]" : " [ ]";
    if (!action->isSeparator() && !action->isEnabled())
      text += " (off)";
    texts.push_back(text);
  }
  return texts;
}

// Runs `call`; the first dialog it shows is rejected at once, and the
// dialog's class name is returned (empty when none showed).
std::string RejectDialogDuring(const std::function<void()>& call) {
  std::string shown;
  // A modal dialog blocks the call in its own event loop, and the timer fires inside that loop.
  // Interval 0 looks for the dialog whenever the loop is otherwise idle; rejecting it lets the
  // call return.
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Only the first dialog is handled. Later ticks do nothing once a name is recorded, so a
    // second dialog would not replace the result.
    if (!shown.empty())
      return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(widget);
      if (!dialog || !dialog->isVisible())
        continue;
      // The name from typeid depends on the compiler, so it is just the fallback that shows up in
      // a failure message. The dialogs the tests expect get fixed names below.
      shown = typeid(*dialog).name();
      if (widgets_testing::QtDialogOf<QFileDialog>(dialog))
        shown = "QFileDialog";
      else if (dynamic_cast<ConfModifyWebCameraDialog*>(dialog))
        shown = "conf::ConfModifyWebCameraDialog";
      else if (dynamic_cast<ConfModifyNetworkStreamingDialog*>(dialog))
        shown = "conf::ConfModifyNetworkStreamingDialog";
      else if (dynamic_cast<ConfModifyVirtualFileCameraDialog*>(dialog))
        shown = "conf::ConfModifyVirtualFileCameraDialog";
      dialog->reject();
      return;
    }
  });
  poll.start();
  call();
  return shown;
}

// Finds an entry by its exact text and gives null when the menu does not offer it. Most callers
// trigger the result directly, so a changed caption has to be changed in the tests too.
QAction* EntryOf(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text)
      return action;
  }
  return nullptr;
}

// Answers the modal dialog of type T that `call` opens, once it shows.
template <typename T>
void AnswerModal(const std::function<void(T*)>& answer,
                 const std::function<void()>& call) {
  // Works like the rejecting helper, with a timer ticking inside the dialog's event loop, but
  // waits for the type the caller named and leaves closing the dialog to the answer.
  QTimer poll;
  poll.setInterval(10);
  bool answered = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Null on either cast, because no modal dialog is up or it is of another type, simply means
    // waiting for the next tick.
    T* typed = dynamic_cast<T*>(dialog);
    if (!typed || answered)
      return;
    // Set before the answer runs, since the answer may process events and let the timer tick
    // again. Nothing touches the dialog after the answer, which may already have deleted it.
    answered = true;
    answer(typed);
  });
  poll.start();
  call();
}

// Enters the room through the base fixture and adds the remembered entries to the settings. The
// expected rows are computed from the voice module at the moment of the call, so they follow
// devices that come and go during a test.
class ConfDeviceTreeTest : public AvRoomEnteredTest {
 public:
  void SetUp() override {
    AvRoomEnteredTest::SetUp();
    // A skip or a failed assertion in the base set-up only returns from that function, so it has
    // to be checked here before the settings are used.
    if (IsSkipped() || HasFatalFailure())
      return;
    auto camera = std::make_unique<ExternalDeviceEntry>();
    camera->id = kWebCameraEntryId;
    camera->type = EXTERNAL_DEVICE_NETWORK_CAMERA;
    camera->name = "Gate camera";
    // Marked as remembered but never opened, so the entry has a row in the tree without a device
    // behind it. The same holds for the file camera below, whose path need not lead to a file.
    camera->remembered = true;
    settings()->external_device.device_list.push_back(std::move(camera));
    auto file = std::make_unique<VirtualFileCameraEntry>();
    file->id = kFileCameraEntryId;
    file->path = "/nowhere/clip.mp4";
    file->name = "Clip";
    file->remembered = true;
    settings()->virtual_camera.file_list.push_back(std::move(file));
  }

  void TearDown() override {
    CloseNotices();
    // Still set only if a test loaded the extra sink and did not get as far as unloading it. Left
    // loaded, the sink would stay on the sound server after this test.
    if (!extra_sink_module_.empty())
      Pactl("unload-module " + extra_sink_module_);
    AvRoomEnteredTest::TearDown();
  }

  QTreeWidgetItem* Category(ConfDeviceTree* tree, int type) {
    // Relies on the order of the item types: the web camera, network stream and virtual camera
    // categories must not have values below kWebCameraCategoryItem, and the local categories must.
    // A new category type has to keep to this split.
    const int top =
        type >= kWebCameraCategoryItem ? kExternalDeviceItem : kLocalDeviceItem;
    return tree->FindCategoryItem(top, type);
  }

  // A device's row text: its description, and its name in brackets where
  // another device of the list has the same description.
  static std::string Caption(const AudioDeviceInfo& d,
                             const std::vector<AudioDeviceInfo>& list) {
    // The count includes the device itself, so brackets appear from 2 on. Two sinks described
    // "Null Output" become "Null Output (brv_null)" and "Null Output (brv_mic)", while a sole
    // "Headset" stays as it is.
    const auto same = std::count_if(
        list.begin(), list.end(),
        [&](const AudioDeviceInfo& other) { return other.name == d.name; });
    return same > 1 ? d.name + " (" + d.guid + ")" : d.name;
  }
  std::vector<Row> ExpectedOutputs() {
    std::vector<Row> rows;
    const AudioDeviceInfo current = voice()->GetCurrentOutputDevice();
    const std::vector<AudioDeviceInfo> list = voice()->GetAudioOutputDevices();
    for (const AudioDeviceInfo& d : list) {
      // The current device must match in both guid and name. No output row is expected to be
      // disabled.
      rows.push_back({kAudioOutputItem, Caption(d, list), d.guid,
                      d.guid == current.guid && d.name == current.name, true});
    }
    return rows;
  }
  std::vector<Row> ExpectedInputs() {
    std::vector<Row> rows;
    const AudioDeviceInfo current = voice()->GetCurrentInputDevice();
    const std::vector<AudioDeviceInfo> list = voice()->GetAudioInputDevices();
    for (const AudioDeviceInfo& d : list) {
      // Only kinds 0 and 7 get a row; 7 is the stereo mixer. The caption still counts over the
      // full list, so a source left out here can give a listed one with the same description its
      // brackets.
      if (d.kind != 0 && d.kind != 7)
        continue;
      rows.push_back({kAudioInputItem, Caption(d, list), d.guid,
                      d.guid == current.guid && d.name == current.name, true});
    }
    return rows;
  }

  // The own record as the room's list of attendees has it.
  QConfAttendee ServerRecord() {
    // Gives an empty record when the server does not know the attendee, so a wait on it goes on
    // instead of failing on a missing value.
    const std::optional<ConfAttendee> record = server_->FindAttendee("chair");
    return record ? QConfAttendee(*record) : QConfAttendee();
  }

  // Index of the module behind the extra sink, empty while none is loaded. Whoever unloads the
  // module must clear it, or TearDown unloads it a second time.
  std::string extra_sink_module_;
};

// Checks a freshly built tree: the starting expansion, the categories, the rows of each kind and
// the data roles the menus later read from a row.
TEST_F(ConfDeviceTreeTest, RowsFollowTheDevicesAndTheRememberedEntries) {
  ConfDeviceTree tree(nullptr);
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "Local device");
  EXPECT_EQ(tree.topLevelItem(1)->text(0), "External device");
  EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
  EXPECT_FALSE(tree.topLevelItem(1)->isExpanded());
  for (int type : {kAudioOutputCategoryItem, kAudioInputCategoryItem,
                   kVideoCategoryItem, kWebCameraCategoryItem,
                   kNetworkStreamCategoryItem, kVirtualCameraCategoryItem}) {
    EXPECT_NE(Category(&tree, type), nullptr) << type;
  }

  // Two sinks and two sources of the private server, with the current
  // devices marked.
  EXPECT_GE(voice()->GetAudioOutputDevices().size(), 2u);
  EXPECT_EQ(RowsOf(Category(&tree, kAudioOutputCategoryItem)),
            ExpectedOutputs());
  EXPECT_EQ(RowsOf(Category(&tree, kAudioInputCategoryItem)), ExpectedInputs());
  // No two output rows read alike (the private server's two sinks share
  // their description).
  const std::vector<Row> outputs =
      RowsOf(Category(&tree, kAudioOutputCategoryItem));
  // Compares each pair of rows once. This does not rest on the fixture's own Caption, so a mistake
  // shared by the tree and that helper would still show here.
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = i + 1; j < outputs.size(); ++j)
      EXPECT_NE(outputs[i].text, outputs[j].text) << outputs[i].text;
  }

  // The three cameras by their names and ids, the main one marked.
  std::vector<Row> cameras;
  for (const LocalVideoDevice& camera : cameras_) {
    cameras.push_back({kVideoDeviceItem, camera.name, camera.id_string,
                       camera.id == Own().Get().main_video_device(), true});
  }
  EXPECT_EQ(RowsOf(Category(&tree, kVideoCategoryItem)), cameras);
  QTreeWidgetItem* videos = Category(&tree, kVideoCategoryItem);
  for (int i = 0; i < videos->childCount(); ++i) {
    EXPECT_EQ(videos->child(i)->data(0, kIdentityRole).toUInt(),
              cameras_[i].id);
    // Rows carry their kind as data: 0 for these cameras, 2 for the web camera and 9 for the
    // virtual file camera.
    EXPECT_EQ(videos->child(i)->data(0, kKindRole).toInt(), 0);
    EXPECT_NE(tree.itemWidget(videos->child(i), 1), nullptr);
  }

  // The remembered entries, greyed while they are not open.
  QTreeWidgetItem* web = Category(&tree, kWebCameraCategoryItem);
  ASSERT_EQ(web->childCount(), 1);
  QTreeWidgetItem* gate = web->child(0);
  EXPECT_EQ(gate->type(), kExternalVideoItem);
  EXPECT_EQ(gate->text(0), "Gate camera");
  EXPECT_TRUE(gate->isDisabled());
  // An entry that is not open has no device identity, so its row can only be traced back through
  // the entry id, which is what the menu has to work with.
  EXPECT_EQ(gate->data(0, kIdentityRole).toUInt(), kNoDeviceIdentity);
  EXPECT_EQ(gate->data(0, kKindRole).toInt(), 2);
  EXPECT_EQ(gate->data(0, kEntryIdRole).toInt(), kWebCameraEntryId);
  QTreeWidgetItem* virtuals = Category(&tree, kVirtualCameraCategoryItem);
  ASSERT_EQ(virtuals->childCount(), 1);
  QTreeWidgetItem* clip = virtuals->child(0);
  EXPECT_EQ(clip->type(), kVideoDeviceItem);
  EXPECT_EQ(clip->data(0, kDeviceIdRole).toString(), "/nowhere/clip.mp4");
  EXPECT_EQ(clip->data(0, kKindRole).toInt(), 9);
  EXPECT_EQ(clip->data(0, kEntryIdRole).toInt(), kFileCameraEntryId);
  EXPECT_TRUE(clip->isDisabled());
  EXPECT_EQ(Category(&tree, kNetworkStreamCategoryItem)->childCount(), 0);

  // A category row toggles on a click; a device row does not.
  QTreeWidgetItem* external = tree.topLevelItem(1);
  tree.OnItemClicked(external, 0);
  EXPECT_TRUE(external->isExpanded());
  tree.OnItemClicked(external, 0);
  EXPECT_FALSE(external->isExpanded());
  // The state is compared with what it was before the click, as the rule is that a click leaves a
  // device row alone, whichever state it is in.
  const bool was = videos->child(0)->isExpanded();
  tree.OnItemClicked(videos->child(0), 0);
  EXPECT_EQ(videos->child(0)->isExpanded(), was);
}

TEST_F(ConfDeviceTreeTest, EventsKeepTheTreeInStep) {
  ConfDeviceTree tree(nullptr);
  QTreeWidgetItem* outputs = Category(&tree, kAudioOutputCategoryItem);
  QTreeWidgetItem* videos = Category(&tree, kVideoCategoryItem);
  // Looks the row up afresh on each call, so no step depends on a row item surviving a change to
  // the tree.
  auto camera_row = [&](size_t i) {
    return tree.FindVideoDeviceRow(cameras_[i].id);
  };
  // One change and the condition that shows the tree has followed it. The steps run in order on
  // one tree: the sink must be added before it goes, and the removals at the end empty the
  // categories.
  struct Step {
    const char* label;
    std::function<void()> act;
    std::function<bool()> done;
  };
  // Taken before any step runs, as the base for the counts below.
  const size_t sinks = voice()->GetAudioOutputDevices().size();
  const std::vector<Step> steps = {
      {"a sink is added",
       [&] {
         extra_sink_module_ = Pactl(
             "load-module module-null-sink sink_name=brv_tree_extra "
             "sink_properties=device.description=TreeExtra");
       },
       [&] {
         // Both sides of the comparison are read live, so before the sound server's event arrives
         // they agree on the old list. The count is what makes the step wait for the new sink.
         return RowsOf(outputs).size() == sinks + 1 &&
                RowsOf(outputs) == ExpectedOutputs();
       }},
      {"the sink goes",
       [&] {
         Pactl("unload-module " + extra_sink_module_);
         extra_sink_module_.clear();
       },
       [&] {
         return RowsOf(outputs).size() == sinks &&
                RowsOf(outputs) == ExpectedOutputs();
       }},
      {"the current loudspeaker changes elsewhere",
       [&] {
         const std::string current = voice()->GetCurrentOutputDevice().guid;
         for (const AudioDeviceInfo& d : voice()->GetAudioOutputDevices()) {
           if (d.guid != current) {
             ASSERT_EQ(0, control()->ChangeAudioOutputDevice(d.guid));
             break;
           }
         }
       },
       [&] { return RowsOf(outputs) == ExpectedOutputs(); }},
      {"an unknown loudspeaker clears the marks",
       [&] { emit control()->sig_ChangeAudioOutputDevice("no such sink"); },
       [&] {
         for (const Row& row : RowsOf(outputs)) {
           if (row.checked)
             return false;
         }
         return true;
       }},
      {"the main camera switches",
       [&] { ASSERT_EQ(0, control()->SwitchMainVideo(Camera(1))); },
       [&] {
         // The first term holds when camera 0 has no icon: a null icon gives !true, which equals
         // false. Together the three terms require the mark on camera 1 alone.
         return !camera_row(0)->icon(0).isNull() == false &&
                !camera_row(1)->icon(0).isNull() &&
                camera_row(2)->icon(0).isNull();
       }},
      {"a camera is disabled",
       [&] { ASSERT_EQ(0, control()->DisableVideoDevice(Camera(2), true)); },
       [&] { return camera_row(2)->isDisabled(); }},
      {"and enabled again",
       [&] { ASSERT_EQ(0, control()->DisableVideoDevice(Camera(2), false)); },
       [&] { return !camera_row(2)->isDisabled(); }},
      {"a camera is renamed",
       [&] {
         ASSERT_EQ(0, control()->ChangeVideoDeviceName(Camera(0), "Desk"));
       },
       [&] { return camera_row(0)->text(0) == "Desk"; }},
      {"a name that looks like markup shows as typed",
       [&] {
         ASSERT_EQ(0,
                   control()->ChangeVideoDeviceName(Camera(0), "<img src=x>"));
       },
       [&] {
         QTextDocument tip;
         // A tool tip can be read as rich text, so it is rendered first and its plain text
         // compared. Unescaped, the name would be taken for an image tag and the typed characters
         // would be lost.
         tip.setHtml(camera_row(0)->toolTip(0));
         return camera_row(0)->text(0) == "<img src=x>" &&
                tip.toPlainText() == "<img src=x>";
       }},
      {"an unknown web camera entry goes",
       [&] { emit control()->sig_RemoveWebCameraDevice(4711); },
       [&] {
         return Category(&tree, kWebCameraCategoryItem)->childCount() == 1;
       }},
      {"the remembered web camera goes",
       [&] { emit control()->sig_RemoveWebCameraDevice(kWebCameraEntryId); },
       [&] {
         return Category(&tree, kWebCameraCategoryItem)->childCount() == 0;
       }},
      {"the virtual file camera goes",
       [&] {
         emit control()->sig_RemoveVirtualFileCameraDevice(kFileCameraEntryId);
       },
       [&] {
         return Category(&tree, kVirtualCameraCategoryItem)->childCount() == 0;
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    step.act();
    EXPECT_TRUE(PumpUntil(step.done));
  }
  EXPECT_EQ(videos->childCount(), 3);
  // Notifications the tree has no row for change nothing: an unknown
  // camera gone, a media player (kind 5) added.
  const std::vector<Row> before = RowsOf(videos);
  // A value that belongs to none of the room's three cameras, passed straight to the tree's
  // handler as a device that went away.
  vv::DeviceIdentity unknown{0x0000ABCDu};
  tree.OnVideoDeviceChanged(unknown, false, 0, Camera(1), Camera(1));
  vv::DeviceIdentity player;
  player.SetKind(5);
  player.SetIndex(3);
  tree.OnVideoDeviceChanged(player, true, 0, Camera(1), Camera(1));
  EXPECT_EQ(RowsOf(videos), before);
  for (int type : {kWebCameraCategoryItem, kNetworkStreamCategoryItem,
                   kVirtualCameraCategoryItem}) {
    EXPECT_EQ(Category(&tree, type)->childCount(), 0) << type;
  }
  // A renamed camera keeps the name across a rebuild of its row: the own
  // record holds it.
  ConfDeviceTree rebuilt(nullptr);
  EXPECT_EQ(rebuilt.FindVideoDeviceRow(cameras_[0].id)->text(0), "<img src=x>");
}

// Builds a new menu for each situation, as the entries depend on the state at that time, and
// triggers them one after another. Later blocks use what earlier ones changed: the preview barred
// at the start is allowed again further down.
TEST_F(ConfDeviceTreeTest, TheVideoMenuOffersWhatTheRowAllows) {
  ConfDeviceTree tree(nullptr);
  ASSERT_EQ(0, control()->SwitchMainVideo(Camera(0)));
  ASSERT_TRUE(PumpUntil(
      [&] { return Own().Get().main_video_device() == Camera(0).value; }));
  // The own record starts with every camera's preview allowed: the user
  // barred none.
  ASSERT_FALSE(Own().IsVideoDevicePreviewProhibited(Camera(0).value));
  ASSERT_FALSE(Own().IsVideoDevicePreviewProhibited(Camera(1).value));
  // Bars the preview of camera 1 so that its menu shows the entry checked, in contrast to camera
  // 0.
  ASSERT_EQ(0, control()->DisableRemotePreviewVideo(Camera(1), true));
  ASSERT_TRUE(PumpUntil(
      [&] { return Own().IsVideoDevicePreviewProhibited(Camera(1).value); }));
  // Stands in no tree and so has no owner; it is deleted by hand after the loop. Its entry id 4711
  // is in no list, which must leave the menu empty.
  QTreeWidgetItem* missing_entry = new QTreeWidgetItem(kExternalVideoItem);
  missing_entry->setData(0, kKindRole, 3);
  missing_entry->setData(0, kEntryIdRole, 4711);
  missing_entry->setData(0, kIdentityRole, kNoDeviceIdentity);
  struct Case {
    const char* label;
    QTreeWidgetItem* row;
    std::vector<std::string> entries;
  };
  // The main camera is not offered "Set main video device", while an entry that is not open offers
  // just connecting and removing.
  const Case kCases[] = {
      {"the main camera",
       tree.FindVideoDeviceRow(Camera(0).value),
       {"Device properties", "Device rename", "Video display name", "-",
        "Disable remote preview [ ]", "Disable device"}},
      {"a camera whose preview is prohibited",
       tree.FindVideoDeviceRow(Camera(1).value),
       {"Device properties", "Set main video device", "Device rename",
        "Video display name", "-", "Disable remote preview [x]",
        "Disable device"}},
      {"a web camera not opened",
       Category(&tree, kWebCameraCategoryItem)->child(0),
       {"Connect device", "Remove device"}},
      {"a virtual file camera not opened",
       Category(&tree, kVirtualCameraCategoryItem)->child(0),
       {"Connect device", "Remove device"}},
      {"a stream whose entry went", missing_entry, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    ASSERT_NE(c.row, nullptr);
    ConfDeviceTreeVideoMenu menu(c.row, nullptr);
    EXPECT_EQ(EntryTexts(&menu), c.entries);
  }
  delete missing_entry;

  // "Connect device" runs the dialog of the remembered entry; closing it
  // keeps the entry.
  struct Connect {
    int category;
    const char* shown;
  } const kConnects[] = {
      {kWebCameraCategoryItem, "conf::ConfModifyWebCameraDialog"},
      {kVirtualCameraCategoryItem, "conf::ConfModifyVirtualFileCameraDialog"},
  };
  for (const Connect& c : kConnects) {
    SCOPED_TRACE(c.shown);
    const size_t devices = settings()->external_device.device_list.size();
    const size_t cameras = settings()->virtual_camera.file_list.size();
    ConfDeviceTreeVideoMenu menu(Category(&tree, c.category)->child(0),
                                 nullptr);
    EXPECT_EQ(RejectDialogDuring(
                  [&] { EntryOf(&menu, "Connect device")->trigger(); }),
              c.shown);
    EXPECT_EQ(settings()->external_device.device_list.size(), devices);
    EXPECT_EQ(settings()->virtual_camera.file_list.size(), cameras);
  }

  // A camera the own record no longer lists offers only to come back.
  {
    // The menu goes out of scope before the wait, and the next block builds another, because the
    // entries must reflect the record after the change.
    ConfDeviceTreeVideoMenu menu(tree.FindVideoDeviceRow(Camera(2).value),
                                 nullptr);
    EntryOf(&menu, "Disable device")->trigger();
  }
  // Waits for the room's copy as well as the local one, so that enabling the camera again starts
  // from a state both sides have reached. The row itself stays in the tree, which is how the
  // device can be brought back.
  ASSERT_TRUE(PumpUntil([&] {
    return !Own().HasVideoDevice(Camera(2).value) &&
           !ServerRecord().HasVideoDevice(Camera(2).value);
  }));
  {
    ConfDeviceTreeVideoMenu menu(tree.FindVideoDeviceRow(Camera(2).value),
                                 nullptr);
    EXPECT_EQ(EntryTexts(&menu),
              (std::vector<std::string>{"Device properties", "Enable device"}));
    EntryOf(&menu, "Enable device")->trigger();
  }
  ASSERT_TRUE(PumpUntil([&] { return Own().HasVideoDevice(Camera(2).value); }));

  // Each entry once, with its effect.
  {
    ConfDeviceTreeVideoMenu menu(tree.FindVideoDeviceRow(Camera(1).value),
                                 nullptr);
    EntryOf(&menu, "Set main video device")->trigger();
  }
  EXPECT_TRUE(PumpUntil(
      [&] { return Own().Get().main_video_device() == Camera(1).value; }));
  {
    ConfDeviceTreeVideoMenu menu(tree.FindVideoDeviceRow(Camera(1).value),
                                 nullptr);
    // The entry is a toggle: camera 1 was barred above, so this trigger allows its preview again,
    // and its id must also leave the list in the settings.
    EntryOf(&menu, "Disable remote preview")->trigger();
  }
  EXPECT_TRUE(PumpUntil(
      [&] { return !Own().IsVideoDevicePreviewProhibited(Camera(1).value); }));
  EXPECT_EQ(settings()->video.disable_remote_preview_video_list.count(
                cameras_[1].id_string),
            0u);
  {
    ConfDeviceTreeVideoMenu menu(tree.FindVideoDeviceRow(Camera(0).value),
                                 nullptr);
    // The dialog blocks inside trigger(), so the answer has to be in place before the entry is
    // triggered. The object names of the line edit and the button must match those in the dialog,
    // as the result of findChild is used unchecked.
    AnswerModal<ConfVideoNameDialogBase>(
        [](ConfVideoNameDialogBase* dialog) {
          EXPECT_EQ(dialog->findChild<QLineEdit*>("name_eidt")->text(),
                    "Fake Camera");
          dialog->findChild<QLineEdit*>("name_eidt")->setText("Front");
          dialog->findChild<QPushButton*>("save_btn")->click();
        },
        [&] { EntryOf(&menu, "Device rename")->trigger(); });
  }
  EXPECT_TRUE(PumpUntil([&] {
    return Own().GetVideoDeviceName(Camera(0).value) == "Front" &&
           tree.FindVideoDeviceRow(Camera(0).value)->text(0) == "Front";
  }));
  // The name is also kept in the settings, under the camera's id string.
  EXPECT_EQ(settings()->video.device_name_list[cameras_[0].id_string], "Front");

  {
    ConfDeviceTreeVideoMenu menu(tree.FindVideoDeviceRow(Camera(0).value),
                                 nullptr);
    AnswerModal<ConfVideoNameDialogBase>(
        [](ConfVideoNameDialogBase* dialog) {
          dialog->findChild<QLineEdit*>("name_eidt")->setText("Chair's desk");
          dialog->findChild<QPushButton*>("save_btn")->click();
        },
        [&] { EntryOf(&menu, "Video display name")->trigger(); });
  }
  // The display name is separate from the device name set above and is seen by the room, so the
  // server's record is compared too.
  EXPECT_TRUE(PumpUntil([&] {
    return Own().GetVideoDeviceShowText(Camera(0).value) == "Chair's desk" &&
           ServerRecord().GetVideoDeviceShowText(Camera(0).value) ==
               "Chair's desk";
  }));

  // Forgetting the web camera drops its entry and its row.
  {
    // Comes last because it takes away the category's only row, which earlier blocks fetch with
    // child(0). Both effects are checked without waiting, so the removal must be complete when
    // trigger() returns.
    ConfDeviceTreeVideoMenu menu(
        Category(&tree, kWebCameraCategoryItem)->child(0), nullptr);
    EntryOf(&menu, "Remove device")->trigger();
  }
  EXPECT_EQ(center()->FindExternalDeviceById(kWebCameraEntryId), nullptr);
  EXPECT_EQ(Category(&tree, kWebCameraCategoryItem)->childCount(), 0);
}

// The device window, the dialogs' parent, goes (as at the meeting's end)
// while a dialog of a row's menu asks: the dialog goes with it, once, and
// the menu's entry returns.
TEST_F(ConfDeviceTreeTest, TheDeviceWindowGoesWhileAMenusDialogAsks) {
  // This tree is separate from the one inside the device window, so deleting the window leaves the
  // rows under test alive.
  ConfDeviceTree tree(nullptr);
  struct Case {
    const char* entry;
    std::function<QTreeWidgetItem*()> row;
  } const kCases[] = {
      {"Connect device",
       [&] { return Category(&tree, kWebCameraCategoryItem)->child(0); }},
      {"Connect device",
       [&] { return Category(&tree, kVirtualCameraCategoryItem)->child(0); }},
      {"Device rename",
       [&] { return tree.FindVideoDeviceRow(Camera(0).value); }},
      {"Video display name",
       [&] { return tree.FindVideoDeviceRow(Camera(0).value); }},
      {"Device properties",
       [&] { return tree.FindVideoDeviceRow(Camera(0).value); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entry);
    // Created anew in each round, as the round before deleted it. It must exist before the entry
    // is triggered, since the dialog is expected to take it as parent.
    ConfDeviceWindow* window = ConfDeviceWindow::GetInstance(true);
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem* row = c.row();
    ASSERT_NE(row, nullptr);
    ConfDeviceTreeVideoMenu menu(row, nullptr);
    QAction* entry = EntryOf(&menu, c.entry);
    ASSERT_NE(entry, nullptr);
    // Becomes null by itself when the dialog is destroyed, so the check after the call does not
    // touch a deleted object.
    QPointer<QDialog> asked;
    AnswerModal<QDialog>(
        [&](QDialog* dialog) {
          asked = dialog;
          EXPECT_EQ(dialog->parentWidget(), window);
          // Runs while the dialog's event loop is still inside trigger(). The window takes the
          // dialog along as its child, and the entry must then return without using either.
          delete window;
        },
        [&] { entry->trigger(); });
    EXPECT_TRUE(asked.isNull());
    EXPECT_EQ(ConfDeviceWindow::GetInstance(false), nullptr);
  }
}

TEST_F(ConfDeviceTreeTest, TheAudioMenuSetsTheCurrentDevice) {
  ConfDeviceTree tree(nullptr);
  QTreeWidgetItem* outputs = Category(&tree, kAudioOutputCategoryItem);
  ASSERT_GE(outputs->childCount(), 2);
  // Picks a row without the mark, the last one if there are several, so that setting it really
  // changes the device.
  QTreeWidgetItem* other = nullptr;
  for (int i = 0; i < outputs->childCount(); ++i) {
    if (outputs->child(i)->icon(0).isNull())
      other = outputs->child(i);
  }
  ASSERT_NE(other, nullptr);
  const std::string guid =
      other->data(0, kDeviceIdRole).toString().toStdString();
  {
    ConfDeviceTreeAudioMenu menu(other, nullptr);
    EXPECT_EQ(EntryTexts(&menu), (std::vector<std::string>{
                                     "Set to current device", "Audio test"}));
    EntryOf(&menu, "Set to current device")->trigger();
  }
  EXPECT_EQ(voice()->GetCurrentOutputDevice().guid, guid);
  EXPECT_TRUE(PumpUntil([&] { return RowsOf(outputs) == ExpectedOutputs(); }));
  // The program's playback now goes to that sink.
  EXPECT_TRUE(PumpUntil([&] { return SinkInputsOn(guid) > 0; }))
      << "no playback stream on " << guid;
  // The same device again: nothing to say.
  {
    ConfDeviceTreeAudioMenu menu(other, nullptr);
    EntryOf(&menu, "Set to current device")->trigger();
  }
  EXPECT_TRUE(ShownToasts().empty());

  // A device unplugged while its menu is open.
  auto* gone = new QTreeWidgetItem(kAudioOutputItem);
  gone->setData(0, kDeviceIdRole, QStringLiteral("brv_unplugged"));
  auto menu = std::make_unique<ConfDeviceTreeAudioMenu>(gone, nullptr);
  delete gone;
  EntryOf(menu.get(), "Set to current device")->trigger();
  const std::vector<ShownToast> toasts = ShownToasts();
  // Exactly one toast, which also shows that the failure is reported once; the check above found
  // none before it.
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_TRUE(
      toasts[0].text.startsWith("Set current audio output device failure! "))
      << toasts[0].text.toStdString();
  EXPECT_TRUE(toasts[0].text.endsWith("(Error code -2000)"))
      << toasts[0].text.toStdString();
}

// Adds the mixer, makes it the current input, then removes it while it is in use. The menus for
// adding external devices follow, and closing their dialogs must change no list.
TEST_F(ConfDeviceTreeTest, TheStereoMixerComesAndGoes) {
  ConfDeviceTree tree(nullptr);
  QTreeWidgetItem* inputs = Category(&tree, kAudioInputCategoryItem);
  auto mixer_rows = [&] {
    int count = 0;
    for (int i = 0; i < inputs->childCount(); ++i) {
      if (inputs->child(i)->data(0, kKindRole).toInt() == 7)
        ++count;
    }
    return count;
  };
  ASSERT_EQ(mixer_rows(), 0);
  // Without a saved name the dialog proposes its default one.
  settings()->audio.loopback_name.clear();
  {
    ConfLocalDeviceMenu menu(nullptr);
    EXPECT_EQ(EntryTexts(&menu), std::vector<std::string>{"Add stereo mixer"});
    AnswerModal<CustomInputDialog>(
        [](CustomInputDialog* dialog) {
          auto* edit = dialog->findChild<QLineEdit*>("text_eidt");
          EXPECT_EQ(edit->text(), "Stereo mixer");
          // Saving an empty name is part of the test: the setting must then hold "Stereo mixer",
          // the default, and not an empty string.
          edit->clear();
          dialog->findChild<QPushButton*>("save_btn")->click();
        },
        [&] { EntryOf(&menu, "Add stereo mixer")->trigger(); });
  }
  EXPECT_EQ(settings()->audio.loopback_name, "Stereo mixer");
  ASSERT_TRUE(PumpUntil([&] { return mixer_rows() == 1; }));
  EXPECT_TRUE(engine()->IsLoopbackAudioEnabled());

  // Looked up only now, as the row did not exist before the wait. The pointer must not be used
  // after the mixer is removed further down.
  QTreeWidgetItem* mixer = nullptr;
  for (int i = 0; i < inputs->childCount(); ++i) {
    if (inputs->child(i)->data(0, kKindRole).toInt() == 7)
      mixer = inputs->child(i);
  }
  {
    ConfDeviceTreeAudioMenu menu(mixer, nullptr);
    EXPECT_EQ(EntryTexts(&menu),
              (std::vector<std::string>{"Set to current device", "Audio test",
                                        "Remove device"}));
    EntryOf(&menu, "Set to current device")->trigger();
  }
  EXPECT_EQ(voice()->GetCurrentInputDevice().guid,
            mixer->data(0, kDeviceIdRole).toString().toStdString());

  {
    // A new menu, because its single entry switches from adding to removing once the mixer is on.
    ConfLocalDeviceMenu menu(nullptr);
    EXPECT_EQ(EntryTexts(&menu),
              std::vector<std::string>{"Remove stereo mixer"});
    EntryOf(&menu, "Remove stereo mixer")->trigger();
  }
  EXPECT_TRUE(PumpUntil([&] { return mixer_rows() == 0; }));
  EXPECT_FALSE(engine()->IsLoopbackAudioEnabled());

  ConfExternalDeviceMenu external(nullptr);
  EXPECT_EQ(EntryTexts(&external),
            (std::vector<std::string>{"Add web camera", "Add network streaming",
                                      "Add virtual file camera"}));
  // Each entry runs its dialog for a new entry (the virtual camera's file
  // choice first); closing it without adding leaves the lists as they
  // were.
  struct Case {
    const char* entry;
    const char* shown;
  } const kCases[] = {
      {"Add web camera", "conf::ConfModifyWebCameraDialog"},
      {"Add network streaming", "conf::ConfModifyNetworkStreamingDialog"},
      {"Add virtual file camera", "QFileDialog"},
  };
  // One menu serves all three rounds; an entry must leave it usable after its dialog is rejected.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entry);
    const size_t devices = settings()->external_device.device_list.size();
    const size_t cameras = settings()->virtual_camera.file_list.size();
    EXPECT_EQ(
        RejectDialogDuring([&] { EntryOf(&external, c.entry)->trigger(); }),
        c.shown);
    EXPECT_EQ(settings()->external_device.device_list.size(), devices);
    EXPECT_EQ(settings()->virtual_camera.file_list.size(), cameras);
  }
}

TEST_F(ConfDeviceTreeTest, TheWindowPopsOutAndDocksBack) {
  // With false the call only looks and does not create, so null proves that no earlier test left a
  // window behind.
  EXPECT_EQ(ConfDeviceWindow::GetInstance(false), nullptr);
  ConfDeviceWindow* window = ConfDeviceWindow::GetInstance(true);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window, ConfDeviceWindow::GetInstance(true));
  EXPECT_EQ(center()->GetDockableWindow(ConfDockableKind::kDevice), window);
  ASSERT_NE(window->tree(), nullptr);
  EXPECT_EQ(window->tree()->parentWidget(), window);

  QWidget holder;
  window->setParent(&holder);
  // Index 0 puts the window in a frame, where it must refuse to close; -1 further down takes it
  // out, and closing is then allowed.
  window->SetFrameIndex(0);
  // A new event counts as accepted, so finding it not accepted shows that the window itself
  // refused it.
  QCloseEvent refused;
  QApplication::sendEvent(window, &refused);
  EXPECT_FALSE(refused.isAccepted());

  window->SetPopup(true);
  EXPECT_EQ(window->parentWidget(), nullptr);
  EXPECT_EQ(window->size(), QSize(240, 400));
  const QRect screen = window->screen()->geometry();
  // The first pop-out is centred on the screen. On a 1920 by 1080 screen starting at 0,0 the
  // position is (1920 - 240) / 2 = 840 and (1080 - 400) / 2 = 340.
  EXPECT_EQ(window->pos(), QPoint(screen.x() + (screen.width() - 240) / 2,
                                  screen.y() + (screen.height() - 400) / 2));
  window->setGeometry(QRect(QPoint(30, 40), QSize(260, 420)));
  // Reads back the geometry the window really took. Docking and popping out again must restore
  // this one, not the centred default.
  const QRect floated = window->geometry();
  window->SetPopup(false);
  window->setParent(&holder);
  window->SetPopup(true);
  EXPECT_EQ(window->geometry(), floated);

  window->SetFrameIndex(-1);
  QCloseEvent accepted;
  // The opposite starting point from the event above: cleared first, so that only the window's own
  // handling can make it accepted.
  accepted.ignore();
  QApplication::sendEvent(window, &accepted);
  EXPECT_TRUE(accepted.isAccepted());
  // The destructor has to clear both the single instance and the center's entry, or later calls
  // would get a pointer to a deleted window.
  delete window;
  EXPECT_EQ(ConfDeviceWindow::GetInstance(false), nullptr);
  EXPECT_EQ(center()->GetDockableWindow(ConfDockableKind::kDevice), nullptr);
}

}  // namespace
}  // namespace conf
