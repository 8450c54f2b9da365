// The web camera and network streaming dialogs over the program's engine
// in a room: a web camera is the project's test camera on loopback (read
// through the real "onvif" plug-in) whose stream, like the network
// streams, is an MPEG-TS clip served over HTTP with a login.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegExpValidator>
#include <QTest>
#include <QTextEdit>

#include "base/bind.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/media_player/tests/support/login_http_server.h"
#include "gtest/gtest.h"
#include "meeting/conference/client/ipcamera/ip_camera_module.h"
#include "meeting/conference/client/ipstream/ip_stream_module.h"
#include "meeting/conference/common/engine/shared_data.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_network_streaming_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_web_camera_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/modal_closer.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/tests/support/test_cameras.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

// Drives the two dialogs as a user would, by filling fields and clicking buttons, then checks the
// dialog, its device entry, the module behind it and the saved settings. The fixture enters a room
// and serves a clip; helpers find widgets by name or text. Requests finish later on the UI thread,
// so a test checks the busy state right after a click and then pumps events until it ends. Errors
// come in two forms: blocking boxes, closed by CloseMessageBoxDuring around the click, and
// modeless ones, read with TakeModelessBox. Counts are compared with those taken at the start.
constexpr char kStreamUser[] = "viewer";
// Holds ':' and '@', which separate the parts of a login inside a URL. The tests give the login in
// fields of its own, so these characters have to arrive unchanged.
constexpr char kStreamPassword[] = "hall:pw@1";

// The text of the box shown without blocking, closed; empty when none.
QString TakeModelessBox() {
  // Stops at the first visible box, so several open boxes take several calls. A box without a text
  // label is closed too but gives the same empty result as no box at all.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = dynamic_cast<MessageBoxWidget*>(widget);
    if (!box || !box->isVisible())
      continue;
    QString text;
    if (auto* label = box->findChild<QLabel*>("text_label"))
      text = label->text();
    box->reject();
    return text;
  }
  return QString();
}

// Leaves the box open, unlike TakeModelessBox. A wait can poll it again and again, and the text is
// still there for the failure message afterwards.
bool ModelessBoxShown() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = dynamic_cast<MessageBoxWidget*>(widget);
    if (box && box->isVisible())
      return true;
  }
  return false;
}

// Null when the dialog has no such field. The first test asserts this for the names it loops over;
// most other uses dereference the result directly.
QLineEdit* Line(QWidget* dialog, const char* name) {
  return dialog->findChild<QLineEdit*>(name);
}
QPushButton* Button(QWidget* dialog, const char* name) {
  return dialog->findChild<QPushButton*>(name);
}
QCheckBox* Check(QWidget* dialog, const QString& text) {
  // The check boxes are told apart by their shown text, so a changed label makes this return null.
  for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
    if (box->text() == text)
      return box;
  }
  return nullptr;
}

class ConfModifyExternalDeviceDialogsTest : public AvRoomEnteredTest {
 public:
  void SetUp() override {
    AvRoomEnteredTest::SetUp();
    // The base set-up may skip the test or fail. Returning from it does not stop this function, so
    // without the check the clip would be made and served with no room behind it.
    if (IsSkipped() || HasFatalFailure())
      return;
    http_ = ServeClip("hall.ts", kStreamUser, kStreamPassword);
    ASSERT_TRUE(http_);
    // The address carries no login: a stream opened without the dialog's account and password
    // fields would be turned away by the server.
    url_ = "http://127.0.0.1:" + std::to_string(http_->port()) + "/hall.ts";
  }
  // A 20-second MPEG-TS clip served over HTTP with the login.
  std::unique_ptr<vv::test::LoginHttpServer> ServeClip(
      const std::string& name,
      const std::string& user,
      const std::string& password) {
    // The clip is written to the fixture's directory and then read whole into the server, which
    // answers from that copy. The name only keeps the files of several clips apart.
    const std::string media = dir_.GetPath().AppendASCII(name).value();
    vv::test::MediaSpec spec{"mpegts", "mpeg2video", -1, 320, 240, "mp2"};
    spec.seconds = 20;
    const std::string made = vv::test::MakeMediaFile(media, spec);
    EXPECT_EQ("", made);
    // The failure is already recorded with its message by the line above. Callers have to assert
    // the pointer, because a null one does not end the test by itself.
    if (!made.empty())
      return nullptr;
    std::ifstream file(media, std::ios::binary);
    return std::make_unique<vv::test::LoginHttpServer>(
        std::string(std::istreambuf_iterator<char>(file),
                    std::istreambuf_iterator<char>()),
        user, password);
  }
  void TearDown() override {
    // Closes what a failed test may have left open, so that the next test does not take an old box
    // for its own. Each call closes one box, hence the loop.
    while (!TakeModelessBox().isEmpty()) {
    }
    AvRoomEnteredTest::TearDown();
  }

  IPStreamModule* Streams() {
    // Null when the module is absent or of another type, so the tests that keep the pointer assert
    // it first.
    return dynamic_cast<IPStreamModule*>(
        SharedData::Instance()->module(HubModuleKind::kIPStream));
  }
  IPCameraModule* Cameras() {
    return dynamic_cast<IPCameraModule*>(
        SharedData::Instance()->module(HubModuleKind::kIPCamera));
  }
  // Searches of the web camera dialog probe the camera's discovery port.
  void ScanAt(const onvif::test::OnvifTestCamera& camera) {
    // Sends discovery to loopback and the test camera's own port, so the search does not depend on
    // the network around the machine. Both callers set this before they open the dialog.
    settings()->external_device.webcamera.scan.ip = "127.0.0.1";
    settings()->external_device.webcamera.scan.port =
        static_cast<uint16_t>(camera.discovery_port());
  }
  size_t ExternalCount() {
    return settings()->external_device.device_list.size();
  }

  std::unique_ptr<vv::test::LoginHttpServer> http_;
  std::string url_;
};

// The entry's life is the frame of this test: the count is one higher as soon as the dialog exists
// and back to the start once it is gone, since nothing was connected.
TEST_F(ConfModifyExternalDeviceDialogsTest, ANewWebCameraDialogsFields) {
  const size_t before = ExternalCount();
  {
    // -1 asks for a new device. The id of a kept entry opens the dialog on that entry instead, as
    // the later tests do.
    ConfModifyWebCameraDialog dialog(-1, nullptr);
    ASSERT_EQ(ExternalCount(), before + 1);
    ASSERT_NE(dialog.entry(), nullptr);
    EXPECT_FALSE(dialog.entry()->remembered);
    for (const char* name : {"name_edit", "address_edit", "auth_account_edit",
                             "auth_password_edit"}) {
      ASSERT_NE(Line(&dialog, name), nullptr) << name;
      EXPECT_TRUE(Line(&dialog, name)->text().isEmpty()) << name;
    }
    EXPECT_EQ(Line(&dialog, "port_edit")->text(), "80");
    EXPECT_FALSE(Line(&dialog, "address_edit")->isReadOnly());
    EXPECT_FALSE(Line(&dialog, "port_edit")->isReadOnly());
    EXPECT_EQ(Line(&dialog, "auth_password_edit")->echoMode(),
              QLineEdit::Password);
    for (const char* text :
         {"Automatically connect", "Low delay", "Disable audio"}) {
      ASSERT_NE(Check(&dialog, text), nullptr) << text;
      EXPECT_TRUE(Check(&dialog, text)->isChecked()) << text;
    }
    EXPECT_EQ(Button(&dialog, "save_btn")->text(), "Add device");
    EXPECT_TRUE(Button(&dialog, "save_btn")->isDefault());

    // The port takes 1 to 65535 without a leading zero.
    struct Case {
      const char* text;
      bool accepted;
    } const kPorts[] = {
        {"0", false},     {"1", true},    {"65535", true},
        {"65536", false}, {"080", false},
    };
    const QValidator* validator = Line(&dialog, "port_edit")->validator();
    ASSERT_NE(validator, nullptr);
    for (const Case& c : kPorts) {
      // validate takes the text and the cursor position by reference and may change both, so each
      // case gets its own copies.
      QString text = c.text;
      int position = text.size();
      // Only Acceptable counts as taken. A text that could still become valid by more typing is
      // Intermediate and counts as refused here.
      EXPECT_EQ(validator->validate(text, position) == QValidator::Acceptable,
                c.accepted)
          << c.text;
    }

    // Empty fields in order; blanks are a name.
    dialog.show();
    // The port starts as "80". Unless it is emptied, the third step would pass the port check and
    // start a connection instead of showing its message.
    Line(&dialog, "port_edit")->clear();
    QPushButton* save = Button(&dialog, "save_btn");
    struct Step {
      const char* field;
      const char* text;
      const char* message;
    } const kSteps[] = {
        {"name_edit", "", "Web camera name cannot be empty!"},
        {"name_edit", "  ", "Web camera address cannot be empty!"},
        {"address_edit", "127.0.0.1", "Web camera port cannot be empty!"},
    };
    // The steps build on each other, since a field keeps its text. The second one puts two blanks
    // into the name and gets the address message, which shows that the name check was passed.
    for (const Step& step : kSteps) {
      SCOPED_TRACE(step.message);
      Line(&dialog, step.field)->setText(step.text);
      // The click does not return while the box is open, so it runs inside the helper, which
      // closes the box and hands back its text.
      EXPECT_EQ(CloseMessageBoxDuring([&] { save->click(); }), step.message);
      EXPECT_FALSE(dialog.busy());
    }
    // The last refusal was about the port, and the focus has moved to that field.
    EXPECT_EQ(dialog.focusWidget(), Line(&dialog, "port_edit"));
  }
  // A new entry that never connected goes with its dialog.
  EXPECT_EQ(ExternalCount(), before);
}

// Covers one camera from a refused login through the connection to reopening and removal. The same
// dialog is used for both attempts, so it also shows that a failure leaves it usable.
TEST_F(ConfModifyExternalDeviceDialogsTest, AWebCameraConnectsAndIsKept) {
  // The camera's picture is a clip served with the camera's login.
  std::unique_ptr<vv::test::LoginHttpServer> door = ServeClip(
      "door.ts", onvif::test::kCameraUser, onvif::test::kCameraPassword);
  ASSERT_TRUE(door);
  const std::string door_url =
      "http://127.0.0.1:" + std::to_string(door->port()) + "/door.ts";
  onvif::test::CameraDescription description =
      onvif::test::CameraWithProfiles(2);
  // Both profiles lead to the same clip, so the picture arrives whichever is opened. The choice
  // itself is checked on the entry: channel 0, main stream.
  description.profiles[0].stream_uri = door_url;
  description.profiles[1].stream_uri = door_url;
  description.login = onvif::test::CameraLogin::kHttpDigest;
  description.user = onvif::test::kCameraUser;
  description.password = onvif::test::kCameraPassword;
  auto camera = onvif::test::StartCamera(description);
  ASSERT_TRUE(camera);
  IPCameraModule* module = Cameras();
  ASSERT_NE(module, nullptr);
  // The room may already have cameras, so the later check is for one more than this.
  const int32_t cameras = video()->GetLocalVideoDeviceCount();

  auto dialog = std::make_unique<ConfModifyWebCameraDialog>(-1, nullptr);
  dialog->show();
  Line(dialog.get(), "name_edit")->setText("Door");
  Line(dialog.get(), "address_edit")->setText("127.0.0.1");
  Line(dialog.get(), "port_edit")
      ->setText(QString::number(camera->http_port()));
  Line(dialog.get(), "auth_account_edit")->setText(onvif::test::kCameraUser);

  // A wrong password: the information request fails and the dialog is
  // idle again.
  Line(dialog.get(), "auth_password_edit")->setText("wrong");
  // No blocking box may appear here. The fields are complete, so the click only starts the
  // request, and its failure comes later in a modeless box.
  EXPECT_EQ(
      CloseMessageBoxDuring([&] { Button(dialog.get(), "save_btn")->click(); }),
      QString());
  // Still within the click's turn, before events are pumped: the answer cannot have been handled
  // yet, so the locked fields can be checked without a race.
  EXPECT_TRUE(dialog->busy());
  EXPECT_FALSE(Line(dialog.get(), "name_edit")->isEnabled());
  EXPECT_TRUE(Button(dialog.get(), "cancel_btn")->isEnabled());
  ASSERT_TRUE(PumpUntil([&] { return !dialog->busy(); }));
  // Only the start is compared, as the text goes on after it.
  EXPECT_TRUE(TakeModelessBox().startsWith("Get web camera info failure!"));
  EXPECT_TRUE(Line(dialog.get(), "name_edit")->isEnabled());
  // Rejected is also the result of a dialog that has not finished, so this says that the failure
  // did not accept it, not that it was closed.
  EXPECT_EQ(dialog->result(), QDialog::Rejected);

  // A second "Add device" with the login connects.
  Line(dialog.get(), "auth_password_edit")
      ->setText(onvif::test::kCameraPassword);
  // Turns off the default, which gives the entry the cache of 300 checked below. In the stream
  // test with "Low delay" checked the cache is 0.
  Check(dialog.get(), "Low delay")->setChecked(false);
  Button(dialog.get(), "save_btn")->click();
  // Waits for either outcome. With success alone as the condition, a refused connection would run
  // into the time limit instead of ending at once with the box's text.
  ASSERT_TRUE(PumpUntil([&] {
    return dialog->result() == QDialog::Accepted || ModelessBoxShown();
  })) << TakeModelessBox().toStdString();
  EXPECT_EQ(dialog->result(), QDialog::Accepted)
      << TakeModelessBox().toStdString();
  ExternalDeviceEntry* entry = dialog->entry();
  const int32_t id = entry->id;
  EXPECT_EQ(entry->name, "Door");
  EXPECT_EQ(entry->cache, 300);
  EXPECT_EQ(entry->address, "127.0.0.1");
  EXPECT_EQ(entry->port, camera->http_port());
  EXPECT_EQ(entry->password, onvif::test::kCameraPassword);
  EXPECT_EQ(entry->channel_index, 0);
  EXPECT_TRUE(entry->main_stream);
  EXPECT_TRUE(entry->opened);
  // At least one, since a player may ask for the same address more than once while opening it.
  EXPECT_GE(door->served(), 1);
  dialog.reset();
  ExternalDeviceEntry* kept = center()->FindExternalDeviceById(id);
  // The very same object as before the dialog went away: the settings own the entry and the dialog
  // only pointed at it, so the pointer may be used further.
  ASSERT_EQ(kept, entry);
  EXPECT_EQ(module->camera_count(), 1u);
  // The new video device shows up only after more events have run, so the count is waited for and
  // not read once.
  EXPECT_TRUE(PumpUntil(
      [&] { return video()->GetLocalVideoDeviceCount() == cameras + 1; }));
  // The settings file holds the camera, but its password only sealed.
  const std::string saved = SavedText();
  // The name has to be found first. Otherwise a file that was not written at all would pass the
  // password check that follows.
  EXPECT_NE(saved.find("Door"), std::string::npos);
  EXPECT_EQ(saved.find(onvif::test::kCameraPassword), std::string::npos);

  // Kept: "Connect", address and port read-only, the rest editable.
  kept->opened = false;
  {
    ConfModifyWebCameraDialog again(id, nullptr);
    EXPECT_EQ(Button(&again, "save_btn")->text(), "Connect");
    EXPECT_TRUE(Line(&again, "address_edit")->isReadOnly());
    EXPECT_TRUE(Line(&again, "port_edit")->isReadOnly());
    EXPECT_FALSE(Line(&again, "name_edit")->isReadOnly());
    EXPECT_EQ(Line(&again, "port_edit")->text().toInt(), camera->http_port());
    EXPECT_FALSE(Check(&again, "Low delay")->isChecked());
    // A result for another device is not this dialog's.
    again.OnConnected(0x7777, 0);
    // Had the foreign result been taken, its code 0 would have accepted the dialog.
    EXPECT_EQ(again.result(), QDialog::Rejected);
  }
  // Closing the dialog without connecting drops a new entry but not a kept one.
  EXPECT_NE(center()->FindExternalDeviceById(id), nullptr);
  // The camera stayed connected while the flag was cleared by hand for the dialog. It is set back
  // before the entry is removed, and the removal takes the module's count from 1 to 0.
  kept->opened = true;
  center()->RemoveExternalDevice(id);
  EXPECT_EQ(module->camera_count(), 0u);
}

TEST_F(ConfModifyExternalDeviceDialogsTest,
       AWebCameraSearchListsTheHostsFoundAndFillsTheChosenOne) {
  struct Case {
    const char* name;
    int probe_matches;
    int listed;
    const char* status;
  } const kCases[] = {
      // One host named twice in the answer is listed once.
      {"found", 2, 1, ""},
      {"none", 0, 0, "No web camera was found."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    onvif::test::CameraDescription description =
        onvif::test::CameraWithProfiles(1);
    description.probe_matches = c.probe_matches;
    description.login = onvif::test::CameraLogin::kHttpDigest;
    description.user = onvif::test::kCameraUser;
    description.password = onvif::test::kCameraPassword;
    auto camera = onvif::test::StartCamera(description);
    ASSERT_TRUE(camera);
    ScanAt(*camera);
    // A new dialog for each case, so the list, the status and the fields start empty and nothing
    // is left over from the case before.
    auto dialog = std::make_unique<ConfModifyWebCameraDialog>(-1, nullptr);
    dialog->show();
    auto* list = dialog->findChild<QListWidget*>("found_camera_list");
    auto* status = dialog->findChild<QLabel*>("search_status_label");
    QPushButton* search = Button(dialog.get(), "search_btn");
    ASSERT_TRUE(list && status && search);
    EXPECT_EQ(search->text(), "Search");
    EXPECT_FALSE(list->isVisible());

    search->click();
    // Searching is already on when the click returns. Only Cancel stays usable, so a search can be
    // ended but not doubled or mixed with a connection.
    EXPECT_TRUE(dialog->searching());
    EXPECT_EQ(status->text(), "Searching...");
    EXPECT_FALSE(search->isEnabled());
    EXPECT_FALSE(Button(dialog.get(), "save_btn")->isEnabled());
    EXPECT_TRUE(Button(dialog.get(), "cancel_btn")->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return !dialog->searching(); }));
    EXPECT_FALSE(Cameras()->IsSearching());
    // The camera did receive the probe. For the "none" case this shows that the empty list comes
    // from its answer and not from a search that went elsewhere.
    EXPECT_FALSE(camera->RequestsOf("Probe").empty());
    EXPECT_EQ(status->text(), c.status);
    EXPECT_TRUE(search->isEnabled());
    EXPECT_TRUE(Button(dialog.get(), "save_btn")->isEnabled());
    ASSERT_EQ(list->count(), c.listed);
    EXPECT_EQ(list->isVisible(), c.listed > 0);
    if (c.listed == 0)
      continue;

    // The listed port is the camera's HTTP port, the one to connect to, not the discovery port the
    // search was sent to.
    const QString found = "127.0.0.1:" + QString::number(camera->http_port());
    EXPECT_EQ(list->item(0)->text(), found);
    // An item view receives its mouse events through the viewport, and visualItemRect is in the
    // viewport's coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(Line(dialog.get(), "address_edit")->text(), "127.0.0.1");
    EXPECT_EQ(Line(dialog.get(), "port_edit")->text(),
              QString::number(camera->http_port()));
    // Without a login nothing more is asked.
    EXPECT_FALSE(dialog->searching());
    EXPECT_TRUE(camera->RequestsOf("GetDeviceInformation").empty());

    // With the login the chosen camera tells its name and PTZ support; a
    // wrong one changes nothing.
    Line(dialog.get(), "auth_account_edit")->setText(onvif::test::kCameraUser);
    // The wrong login comes first, while line and name are still as the search left them. After
    // the right one both are filled, and a later failure could no longer be told from no change.
    struct Login {
      const char* password;
      QString line;
      const char* name;
    } const kLogins[] = {
        {"wrong", found, ""},
        {onvif::test::kCameraPassword, found + "  Brivantel TestCam  (PTZ)",
         "Brivantel TestCam"},
    };
    for (const Login& login : kLogins) {
      SCOPED_TRACE(login.password);
      Line(dialog.get(), "auth_password_edit")->setText(login.password);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        list->visualItemRect(list->item(0)).center());
      // The same click as above now starts a request, because an account and a password are filled
      // in.
      EXPECT_TRUE(dialog->searching());
      ASSERT_TRUE(PumpUntil([&] { return !dialog->searching(); }));
      EXPECT_EQ(list->item(0)->text(), login.line);
      EXPECT_EQ(Line(dialog.get(), "name_edit")->text(), login.name);
    }
    EXPECT_TRUE(Button(dialog.get(), "save_btn")->isEnabled());
  }
}

// Ends a search in each of three ways and checks that the module stops together with the dialog.
// The last part looks for answers that arrive after their dialog is gone.
TEST_F(ConfModifyExternalDeviceDialogsTest,
       AWebCameraSearchStopsWithCancelEscapeOrTheDialog) {
  auto camera = onvif::test::StartCamera(onvif::test::CameraWithProfiles(1));
  ASSERT_TRUE(camera);
  ScanAt(*camera);
  IPCameraModule* module = Cameras();
  ASSERT_NE(module, nullptr);
  auto dialog = std::make_unique<ConfModifyWebCameraDialog>(-1, nullptr);
  dialog->show();
  QPushButton* search = Button(dialog.get(), "search_btn");

  // While another request is pending the module refuses the search.
  bool described = false;
  // 0 means that the request was taken. Its callback writes to a local variable, so the test has
  // to wait for the answer before it ends.
  ASSERT_EQ(0, module->GetCameraInfo(
                   "127.0.0.1", camera->http_port(),
                   base::BindRepeating(
                       [](bool* described, const IPCameraSearchResult&) {
                         *described = true;
                       },
                       &described)));
  // The refusal is known within the click, so it comes as a blocking box and the dialog does not
  // enter the searching state.
  EXPECT_TRUE(CloseMessageBoxDuring([&] {
                search->click();
              }).startsWith("Web camera search failed!"));
  EXPECT_FALSE(dialog->searching());
  EXPECT_TRUE(search->isEnabled());
  // The pending request has to be finished first; until then the module would refuse the next
  // search as well.
  ASSERT_TRUE(PumpUntil([&] { return described; }));

  // Cancel stops the search and keeps the dialog open.
  search->click();
  ASSERT_TRUE(module->IsSearching());
  // While a search runs, Cancel ends only the search. Escape, tried next, ends the search and the
  // dialog with one key.
  Button(dialog.get(), "cancel_btn")->click();
  EXPECT_FALSE(dialog->searching());
  EXPECT_FALSE(module->IsSearching());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(search->isEnabled());

  // Escape stops it and closes the dialog.
  search->click();
  ASSERT_TRUE(module->IsSearching());
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->searching());
  EXPECT_FALSE(module->IsSearching());
  EXPECT_FALSE(dialog->isVisible());

  // The dialog going away during a search stops it at once.
  dialog->show();
  search->click();
  ASSERT_TRUE(module->IsSearching());
  // Checked with no events pumped in between: the destructor itself stops the search. A later stop
  // would leave the module holding a callback into a deleted dialog.
  dialog.reset();
  EXPECT_FALSE(module->IsSearching());

  // The search thread runs searches in order: once a later one has
  // answered, the abandoned ones' answers came back and were dropped.
  bool answered = false;
  // Called on the module directly, so the target is passed along instead of taken from the scan
  // settings. It is accepted although three searches were abandoned just before.
  ASSERT_EQ(0, module->SearchCameras(
                   base::BindRepeating(
                       [](bool* answered, const IPCameraSearchResult& result) {
                         EXPECT_EQ(result.result, 0);
                         *answered = true;
                       },
                       &answered),
                   camera->DiscoveryTarget()));
  EXPECT_TRUE(PumpUntil([&] { return answered; }));
}

TEST_F(ConfModifyExternalDeviceDialogsTest, ANetworkStreamConnectsAndIsKept) {
  IPStreamModule* module = Streams();
  ASSERT_NE(module, nullptr);
  const size_t before = ExternalCount();
  const int32_t cameras = video()->GetLocalVideoDeviceCount();
  auto dialog = std::make_unique<ConfModifyNetworkStreamingDialog>(-1, nullptr);
  // The defaults differ here: a new stream starts with "Low delay" off, a new web camera with it
  // on.
  EXPECT_FALSE(Check(dialog.get(), "Low delay")->isChecked());
  EXPECT_TRUE(Check(dialog.get(), "Automatically connect")->isChecked());
  EXPECT_TRUE(Check(dialog.get(), "Disable audio")->isChecked());
  EXPECT_EQ(Button(dialog.get(), "save_btn")->text(), "Add device");
  EXPECT_EQ(Line(dialog.get(), "auth_password_edit")->echoMode(),
            QLineEdit::Password);
  // The address is a multi-line QTextEdit, which the Line helper cannot find, so it is looked up
  // by its own type.
  auto* address = dialog->findChild<QTextEdit*>("address_edit");
  ASSERT_NE(address, nullptr);
  EXPECT_FALSE(address->isReadOnly());
  dialog->show();

  struct Step {
    const char* name;
    const char* address;
    const char* message;
  } const kSteps[] = {
      {"", "", "Network streaming name cannot be empty!"},
      {"Hall", "", "Network streaming address cannot be empty!"},
  };
  for (const Step& step : kSteps) {
    // Both fields are set in each step, so the steps do not depend on each other. With "Hall" as
    // the name the check moves on to the address.
    Line(dialog.get(), "name_edit")->setText(step.name);
    address->setPlainText(step.address);
    EXPECT_EQ(CloseMessageBoxDuring(
                  [&] { Button(dialog.get(), "save_btn")->click(); }),
              step.message);
  }
  EXPECT_EQ(dialog->focusWidget(), address);

  address->setPlainText(QString::fromStdString(url_));
  Line(dialog.get(), "auth_account_edit")->setText(kStreamUser);
  Line(dialog.get(), "auth_password_edit")->setText(kStreamPassword);
  Button(dialog.get(), "save_btn")->click();
  EXPECT_TRUE(dialog->busy());
  ASSERT_TRUE(PumpUntil([&] {
    return dialog->result() == QDialog::Accepted || ModelessBoxShown();
  }));
  ASSERT_EQ(dialog->result(), QDialog::Accepted)
      << TakeModelessBox().toStdString();
  ExternalDeviceEntry* entry = dialog->entry();
  // 300 follows from "Low delay" having been left off.
  EXPECT_EQ(entry->cache, 300);
  EXPECT_EQ(entry->url, url_);
  EXPECT_TRUE(entry->remembered);
  const int32_t id = entry->id;
  dialog.reset();
  // The entry outlives its dialog because the connection succeeded. The tests that give up earlier
  // end with the count they began with.
  EXPECT_EQ(ExternalCount(), before + 1);
  EXPECT_EQ(module->stream_count(), 1u);
  EXPECT_TRUE(PumpUntil(
      [&] { return video()->GetLocalVideoDeviceCount() == cameras + 1; }));
  EXPECT_GE(http_->served(), 1);
  const std::string saved = SavedText();
  EXPECT_NE(saved.find("Hall"), std::string::npos);
  EXPECT_EQ(saved.find(kStreamPassword), std::string::npos);

  {
    // Opened by id, the dialog shows the kept stream: its address is fixed, while its name can
    // still be changed.
    ConfModifyNetworkStreamingDialog again(id, nullptr);
    EXPECT_EQ(Button(&again, "save_btn")->text(), "Connect");
    EXPECT_TRUE(again.findChild<QTextEdit*>("address_edit")->isReadOnly());
    EXPECT_FALSE(Line(&again, "name_edit")->isReadOnly());
  }
  // Removing the entry also closes the running stream, which takes the module's count from 1 to 0.
  center()->RemoveExternalDevice(id);
  EXPECT_EQ(module->stream_count(), 0u);
}

TEST_F(ConfModifyExternalDeviceDialogsTest,
       EscapeWhileConnectingClosesTheStream) {
  IPStreamModule* module = Streams();
  ASSERT_NE(module, nullptr);
  const size_t before = ExternalCount();
  {
    ConfModifyNetworkStreamingDialog dialog(-1, nullptr);
    dialog.show();
    Line(&dialog, "name_edit")->setText("Two lines");
    // Several lines are the address as they stand.
    const QString two_lines = QString::fromStdString(url_) + "\nsecond";
    // The line break has to reach the entry unchanged, which is compared below with the whole
    // text. The connection need not succeed, since the test ends it first.
    dialog.findChild<QTextEdit*>("address_edit")->setPlainText(two_lines);
    Check(&dialog, "Low delay")->setChecked(true);
    Button(&dialog, "save_btn")->click();
    ASSERT_TRUE(dialog.busy());
    EXPECT_EQ(dialog.entry()->url, two_lines.toStdString());
    EXPECT_EQ(dialog.entry()->cache, 0);
    // The stream is in the module as soon as connecting starts, so giving up has to take it out
    // again.
    EXPECT_EQ(module->stream_count(), 1u);
    // No events are pumped between the click and this key, so the connection is still under way
    // when Escape arrives.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // Read while the dialog is open: the entry disappears with the dialog at the end of this
    // block, as the count after it shows.
    EXPECT_EQ(dialog.entry()->device_number, 0xFFFF);
    EXPECT_EQ(module->stream_count(), 0u);
  }
  EXPECT_EQ(ExternalCount(), before);
}

}  // namespace
}  // namespace conf
