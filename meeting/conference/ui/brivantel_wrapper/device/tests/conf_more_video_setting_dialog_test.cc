// The "More video setting" dialog over the program's engine in a room of
// the loopback servers: its list of open dialogs by key, the video page's
// actions on the control center, and the operation page's rows for each
// kind of user and attendee, with the requests they send.
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>

#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_operation_page.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_video_page.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// The accounts whose monitoring window was asked for, in order.
std::vector<std::string>& MonitorOpenings() {
  static auto* openings = new std::vector<std::string>();
  return *openings;
}

void RecordMonitorOpening(const std::string& account) {
  MonitorOpenings().push_back(account);
}

constexpr uint32_t kSpeakFlag = 1u << 1;
constexpr uint32_t kSpeakerMutedFlag = 1u << 18;

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The texts of the page's column-0 labels and separators, top to bottom.
std::vector<std::string> RowsOf(QWidget* page) {
  std::vector<std::string> rows;
  auto* grid = page->findChild<QGridLayout*>();
  if (!grid)
    return rows;
  for (int row = 0; row < grid->rowCount(); ++row) {
    QLayoutItem* item = grid->itemAtPosition(row, 0);
    if (!item || !item->widget())
      continue;
    if (item->widget()->objectName() == "h_split_bar")
      rows.push_back("-");
    else if (auto* label = qobject_cast<QLabel*>(item->widget()))
      rows.push_back(label->text().toStdString());
  }
  return rows;
}

class ConfMoreVideoSettingDialogTest : public AvRoomEnteredTest {
 public:
  void SetUp() override {
    // Attendees of every kind the operation page tells apart.
    room_.roles["carl"] = 3;
    room_.roles["dora"] = 2;
    AvRoomEnteredTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    QObject::connect(
        control(), &ConfControlCenter::sig_RotateVideo,
        [this](int frame, std::string account, vv::DeviceIdentity device,
               vv::VideoRotation rotation) {
          rotations_.push_back(rotation);
          EXPECT_EQ(frame, 0);
          EXPECT_EQ(account, "chair");
          EXPECT_EQ(device, Camera(0));
        });
    QObject::connect(
        control(), &ConfControlCenter::sig_MirrorVideo,
        [this](int, std::string, vv::DeviceIdentity, vv::MirrorState mirror) {
          mirrors_.push_back(mirror);
        });
    QObject::connect(
        control(), &ConfControlCenter::sig_KickoutAccount,
        [this](std::string account) { kicked_.push_back(account); });
  }

  void TearDown() override {
    ConfMoreVideoSettingDialog::CloseAllDialogs();
    FlushDeletes();
    peers_.clear();
    CloseNotices();
    AvRoomEnteredTest::TearDown();
  }

  // Another attendee, entered on a connection of its own.
  void AddPeer(const std::string& account) {
    auto peer = std::make_unique<BusinessTestClient>();
    ASSERT_EQ(0, peer->handler.EntryConference(Info(account)));
    ASSERT_TRUE(peer->connector.Deliver(kCmdEntryAnswer));
    peers_.push_back(std::move(peer));
    ASSERT_TRUE(
        PumpUntil([&] { return center()->FindAttendee(account).has_value(); }));
  }

  std::unique_ptr<ConfMoreVideoSettingDialog> Make(
      const std::string& account,
      vv::DeviceIdentity device,
      int frame = 0,
      vv::VideoRotation rotation = vv::kVideoRotation_0,
      vv::MirrorState mirror = vv::kMirrorNone) {
    auto dialog = std::make_unique<ConfMoreVideoSettingDialog>(
        frame, account, device, rotation, mirror, nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    return dialog;
  }

  QWidget* Page(QWidget* dialog, int index) {
    auto* pages = dialog->findChild<QStackedLayout*>("stackedLayout");
    return pages ? pages->widget(index) : nullptr;
  }

  QPushButton* Button(QWidget* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(name);
  }

  std::vector<vv::VideoRotation> rotations_;
  std::vector<vv::MirrorState> mirrors_;
  std::vector<std::string> kicked_;
  std::vector<std::unique_ptr<BusinessTestClient>> peers_;
};

TEST_F(ConfMoreVideoSettingDialogTest, OneDialogPerKey) {
  struct Key {
    int frame;
    std::string account;
    vv::DeviceIdentity device;
  };
  const Key kKeys[] = {
      {0, "chair", Camera(0)},
      {1, "chair", Camera(0)},  // the same video in another frame
      {0, "Chair", Camera(0)},  // an account differing in case
      {0, "chair", Camera(1)},
  };
  std::vector<QPointer<ConfMoreVideoSettingDialog>> dialogs;
  for (const Key& key : kKeys) {
    EXPECT_EQ(
        ConfMoreVideoSettingDialog::Find(key.frame, key.account, key.device),
        nullptr);
    auto* dialog = new ConfMoreVideoSettingDialog(
        key.frame, key.account, key.device, vv::kVideoRotation_0,
        vv::kMirrorNone, nullptr);
    ConfMoreVideoSettingDialog::AddToList(dialog);
    dialogs.push_back(dialog);
  }
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    EXPECT_EQ(ConfMoreVideoSettingDialog::Find(kKeys[i].frame, kKeys[i].account,
                                               kKeys[i].device),
              dialogs[i].data())
        << i;
  }
  EXPECT_EQ(ConfMoreVideoSettingDialog::Count(), 4);

  // The frame's dialogs go at once; the others stay listed.
  ConfMoreVideoSettingDialog::CloseFrameDialogs(1);
  EXPECT_EQ(ConfMoreVideoSettingDialog::Count(), 3);
  FlushDeletes();
  EXPECT_TRUE(dialogs[1].isNull());
  EXPECT_FALSE(dialogs[0].isNull());

  // Escape closes one.
  dialogs[3]->show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(dialogs[3], &escape);
  FlushDeletes();
  EXPECT_TRUE(dialogs[3].isNull());
  EXPECT_EQ(ConfMoreVideoSettingDialog::Count(), 2);

  ConfMoreVideoSettingDialog::CloseAllDialogs();
  FlushDeletes();
  EXPECT_EQ(ConfMoreVideoSettingDialog::Count(), 0);
  for (const auto& dialog : dialogs)
    EXPECT_TRUE(dialog.isNull());
  ConfMoreVideoSettingDialog::CloseAllDialogs();
  EXPECT_EQ(ConfMoreVideoSettingDialog::Count(), 0);
}

TEST_F(ConfMoreVideoSettingDialogTest, TheVideoPageRotatesAndMirrors) {
  auto dialog =
      Make("chair", Camera(0), 0, vv::kVideoRotation_90, vv::kMirrorNone);
  EXPECT_TRUE(Button(dialog.get(), "rotation_90_button")->isChecked());
  EXPECT_FALSE(Button(dialog.get(), "rotation_0_button")->isChecked());
  Button(dialog.get(), "rotation_270_button")->click();
  EXPECT_EQ(rotations_, std::vector<vv::VideoRotation>{vv::kVideoRotation_270});
  EXPECT_EQ(dialog->rotation(), 270);

  QPushButton* none = Button(dialog.get(), "mirror_none_button");
  QPushButton* x = Button(dialog.get(), "mirror_x_button");
  QPushButton* y = Button(dialog.get(), "mirror_y_button");
  EXPECT_TRUE(none->isChecked());
  struct Step {
    QPushButton* button;
    std::vector<vv::MirrorState> sent;
    bool none, x, y;
  };
  const Step kSteps[] = {
      {x, {vv::kMirrorHorizontal}, false, true, false},
      {none, {vv::kMirrorNone}, true, false, false},
      // "None" clicked while on stays on and sends nothing.
      {none, {}, true, false, false},
      {x, {vv::kMirrorHorizontal}, false, true, false},
      {y, {static_cast<vv::MirrorState>(3)}, false, true, true},
      {x, {vv::kMirrorVertical}, false, false, true},
      {y, {vv::kMirrorNone}, true, false, false},
  };
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    SCOPED_TRACE(i);
    mirrors_.clear();
    kSteps[i].button->click();
    EXPECT_EQ(mirrors_, kSteps[i].sent);
    EXPECT_EQ(none->isChecked(), kSteps[i].none);
    EXPECT_EQ(x->isChecked(), kSteps[i].x);
    EXPECT_EQ(y->isChecked(), kSteps[i].y);
    EXPECT_EQ(dialog->mirror_x(), kSteps[i].x);
    EXPECT_EQ(dialog->mirror_y(), kSteps[i].y);
  }
}

TEST_F(ConfMoreVideoSettingDialogTest, TheVideoPageOfTheOwnCamera) {
  // A name that looks like markup is shown as typed.
  ASSERT_EQ(0, control()->ChangeVideoDeviceName(Camera(1), "<img src=x>"));
  ASSERT_TRUE(PumpUntil([&] {
    return Own().GetVideoDeviceName(Camera(1).value) == "<img src=x>";
  }));
  auto dialog = Make("chair", Camera(0));
  bool plain_name = false;
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    if (label->text() == "<img src=x>")
      plain_name = label->textFormat() == Qt::PlainText;
  }
  EXPECT_TRUE(plain_name);
  QWidget* page = Page(dialog.get(), 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(RowsOf(page),
            (std::vector<std::string>{
                "Video window", "Rotate and mirror", "Video text",
                "Video filling mode", "-", "Disable remote preview",
                "Switch video device", "-", "Screenshot saved to file",
                "Screenshot sent to whiteboard"}));
  // No frame shows the cameras: each is offered, the dialog's own checked.
  const QList<QPushButton*> switches =
      page->findChildren<QPushButton*>("switch_button");
  ASSERT_EQ(switches.size(), 3);
  EXPECT_TRUE(switches[0]->isChecked());
  EXPECT_FALSE(switches[1]->isChecked());
  // Send asks for a snapshot of the dialog's camera for the whiteboard.
  QPushButton* send = Button(dialog.get(), "send_to_wb_button");
  EXPECT_TRUE(send->isEnabled());
  EXPECT_TRUE(send->toolTip().isEmpty());
  std::vector<std::string> sent;
  const QMetaObject::Connection connection = QObject::connect(
      control(), &ConfControlCenter::sig_VideoSnapshotToWhiteboard,
      [&](int, const std::string& account, vv::DeviceIdentity device) {
        sent.push_back(account + "/" + std::to_string(device.value));
      });
  send->click();
  QObject::disconnect(connection);
  EXPECT_EQ(sent, (std::vector<std::string>{"chair/" +
                                            std::to_string(Camera(0).value)}));

  // Remote preview: the own record starts allowed (the user barred no
  // camera); the room's list of attendees shows each change.
  auto prohibited_at_server = [&] {
    const std::optional<ConfAttendee> record = server_->FindAttendee("chair");
    return record && QConfAttendee(*record).IsVideoDevicePreviewProhibited(
                         Camera(0).value);
  };
  EXPECT_TRUE(Button(dialog.get(), "allow_preview_button")->isChecked());
  EXPECT_FALSE(prohibited_at_server());
  Button(dialog.get(), "prohibit_preview_button")->click();
  EXPECT_TRUE(PumpUntil([&] {
    return Own().IsVideoDevicePreviewProhibited(Camera(0).value) &&
           prohibited_at_server();
  }));
  Button(dialog.get(), "allow_preview_button")->click();
  EXPECT_TRUE(PumpUntil([&] {
    return !Own().IsVideoDevicePreviewProhibited(Camera(0).value) &&
           !prohibited_at_server();
  }));
  EXPECT_TRUE(ShownToasts().empty());

  // A device the own record lacks: the refusal is a toast over the page.
  {
    auto missing = Make("chair", vv::DeviceIdentity{0x0000ABCDu});
    Button(missing.get(), "allow_preview_button")->click();
    const std::vector<ShownToast> toasts = ShownToasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_TRUE(
        toasts[0].text.startsWith("Allow remote preview video failure! "))
        << toasts[0].text.toStdString();
    EXPECT_TRUE(toasts[0].text.contains("(Error code "));
    CloseNotices();
  }

  // The video text and the fill mode hold for every video.
  auto* text = dialog->findChild<QComboBox*>("video_text_combo");
  ASSERT_NE(text, nullptr);
  ConfMoreVideoSettingVideoPage* video_page =
      dynamic_cast<ConfMoreVideoSettingVideoPage*>(page);
  ASSERT_NE(video_page, nullptr);
  video_page->OnVideoTextActivated(0);
  EXPECT_EQ(video()->GetVideoTextType(), 255);
  video_page->OnVideoTextActivated(1);
  EXPECT_EQ(video()->GetVideoTextType(), 0);
  video_page->OnVideoTextActivated(7);
  EXPECT_EQ(video()->GetVideoTextType(), 0);
  int fill_signals = 0;
  QObject::connect(control(), &ConfControlCenter::sig_VideoFillWindowMode,
                   [&](int) { ++fill_signals; });
  video_page->OnFillModeActivated(2);
  EXPECT_EQ(settings()->video.fill_mode, 2);
  EXPECT_EQ(fill_signals, 1);

  // A click on the own device's switch does nothing; "Close" closes.
  dialog->show();
  switches[0]->click();
  EXPECT_TRUE(dialog->isVisible());
  Button(dialog.get(), "close_video_button")->click();
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ConfMoreVideoSettingDialogTest, SwitchRowsAreTheCamerasNotShown) {
  // Whatever the frame shows is left out, but for the dialog's own video.
  QConfAttendee own = Own();
  for (const auto& [shown, expected] :
       std::vector<std::pair<std::vector<uint32_t>, std::vector<uint32_t>>>{
           {{}, {Camera(0).value, Camera(1).value, Camera(2).value}},
           {{Camera(0).value, Camera(2).value},
            {Camera(0).value, Camera(1).value}},
           {{Camera(0).value, Camera(1).value, Camera(2).value},
            {Camera(0).value}},
       }) {
    const std::vector<uint32_t> shown_here = shown;
    EXPECT_EQ(ConfMoreVideoSettingVideoPage::SwitchCandidates(
                  own, Camera(0).value,
                  [&](uint32_t device) {
                    return std::find(shown_here.begin(), shown_here.end(),
                                     device) != shown_here.end();
                  }),
              expected);
  }
}

TEST_F(ConfMoreVideoSettingDialogTest, OperationRowsByUserAndTarget) {
  AddPeer("bob");
  AddPeer("carl");
  AddPeer("dora");
  if (HasFatalFailure())
    return;
  const std::vector<std::string> kOwnRows = {
      "Speaker authority", "Keynote speaker authority", "-", "Loudspeaker mute",
      "Microphone mute"};
  struct Case {
    const char* target;
    std::vector<std::string> rows;
  };
  const Case kCases[] = {
      {"chair", kOwnRows},
      {"bob",
       {"Speaker authority", "Keynote speaker authority",
        "Temporary administrator", "Kickout", "-", "Remote setting",
        "Remote monitor", "-", "Loudspeaker mute", "Microphone mute"}},
      {"carl",
       {"Speaker authority", "Keynote speaker authority", "Kickout", "-",
        "Remote setting", "Remote monitor", "-", "Loudspeaker mute",
        "Microphone mute"}},
      {"dora",
       {"Speaker authority", "Keynote speaker authority",
        "Temporary administrator", "Kickout", "-", "Remote setting",
        "Remote monitor", "-", "Loudspeaker mute", "Microphone mute"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.target);
    auto dialog = Make(c.target, Camera(0));
    EXPECT_EQ(RowsOf(Page(dialog.get(), 1)), c.rows);
    if (auto* admin = dialog->findChild<QCheckBox*>("admin_auth_checkbox")) {
      EXPECT_EQ(admin->isChecked(), std::string(c.target) == "dora");
    }
    // "Remote monitor" opens the participant's monitoring window.
    if (QPushButton* button = Button(dialog.get(), "remote_monitor_button")) {
      EXPECT_TRUE(button->isEnabled());
      MonitorOpenings().clear();
      ConfDataCenter::DiagnosticsWindowOpeners openers;
      openers.show_monitor = &RecordMonitorOpening;
      center()->SetDiagnosticsWindowOpeners(openers);
      button->click();
      center()->SetDiagnosticsWindowOpeners({});
      EXPECT_EQ(MonitorOpenings(), std::vector<std::string>{c.target});
    }
    // "Remote setting" opens the target's remote setting dialog.
    if (QPushButton* button = Button(dialog.get(), "remote_setting_button")) {
      EXPECT_TRUE(button->isEnabled());
      static std::vector<std::string>* opened = new std::vector<std::string>;
      opened->clear();
      center()->SetRemoteSettingDialogOpener(
          [](const std::string& account) { opened->push_back(account); });
      button->click();
      center()->SetRemoteSettingDialogOpener(nullptr);
      EXPECT_EQ(*opened, std::vector<std::string>{c.target});
    }
  }

  // Each box's request reaches the room.
  auto dialog = Make("bob", Camera(0));
  dialog->findChild<QCheckBox*>("speak_auth_checkbox")->click();
  EXPECT_TRUE(PumpUntil([&] {
    return (center()->FindAttendee("bob")->Get().flags() & kSpeakFlag) != 0;
  }));
  dialog->findChild<QCheckBox*>("output_mute_checkbox")->click();
  EXPECT_TRUE(PumpUntil([&] {
    return (center()->FindAttendee("bob")->Get().flags() & kSpeakerMutedFlag) !=
           0;
  }));
  dialog->findChild<QCheckBox*>("admin_auth_checkbox")->click();
  EXPECT_TRUE(PumpUntil(
      [&] { return center()->FindAttendee("bob")->Get().role() == 2; }));
  Button(dialog.get(), "kickout_button")->click();
  EXPECT_EQ(kicked_, std::vector<std::string>{"bob"});
}

TEST_F(ConfMoreVideoSettingDialogTest, TheOwnMicrophoneUnmuteInAnAllMutedRoom) {
  auto dialog = Make("chair", Camera(0));
  QCheckBox* microphone = dialog->findChild<QCheckBox*>("input_mute_checkbox");
  ASSERT_NE(microphone, nullptr);
  microphone->click();
  ASSERT_TRUE(microphone->isChecked());
  EXPECT_TRUE(PumpUntil([&] { return voice()->IsMicrophoneMuted(); }));
  microphone->click();
  EXPECT_FALSE(microphone->isChecked());
  EXPECT_TRUE(PumpUntil([&] { return !voice()->IsMicrophoneMuted(); }));
}

// Entered as "bob" (role 0) after "chair" (role 2).
class ConfMoreVideoSettingOrdinaryTest : public AvRoomTest {
 public:
  void SetUp() override {
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    EnterAsBobAfterChair();
  }
  void TearDown() override {
    ConfMoreVideoSettingDialog::CloseAllDialogs();
    FlushDeletes();
    CloseNotices();
    AvRoomTest::TearDown();
  }
};

TEST_F(ConfMoreVideoSettingOrdinaryTest, RowsOfAnOrdinaryUser) {
  ASSERT_TRUE(
      PumpUntil([&] { return center()->FindAttendee("chair").has_value(); }));
  std::vector<LocalVideoDevice> cameras;
  video()->GetLocalVideoDevices(&cameras);
  ASSERT_FALSE(cameras.empty());
  const vv::DeviceIdentity own_camera{cameras[0].id};
  {
    ConfMoreVideoSettingDialog dialog(
        0, "bob", own_camera, vv::kVideoRotation_0, vv::kMirrorNone, nullptr);
    auto* pages = dialog.findChild<QStackedLayout*>("stackedLayout");
    EXPECT_EQ(RowsOf(pages->widget(1)),
              (std::vector<std::string>{
                  "Speaker authority", "Keynote speaker authority", "-",
                  "Loudspeaker mute", "Microphone mute"}));
  }
  // Another attendee's video: nothing to operate, no remote preview row.
  ConfMoreVideoSettingDialog dialog(0, "chair", vv::DeviceIdentity{0},
                                    vv::kVideoRotation_0, vv::kMirrorNone,
                                    nullptr);
  auto* pages = dialog.findChild<QStackedLayout*>("stackedLayout");
  EXPECT_TRUE(RowsOf(pages->widget(1)).empty());
  EXPECT_EQ(RowsOf(pages->widget(0)),
            (std::vector<std::string>{"Video window", "Rotate and mirror",
                                      "Video text", "Video filling mode", "-",
                                      "Screenshot saved to file",
                                      "Screenshot sent to whiteboard"}));
  EXPECT_EQ(dialog.findChild<QPushButton*>("prohibit_preview_button"), nullptr);

  // The unmute is refused while the room is all muted.
  constexpr int32_t kAllMuteAttribute = 6;
  ASSERT_TRUE(ChairSetsRoomAttribute(
      kAllMuteAttribute, 1, [](const ConfRunState& state) {
        return (state.mode_flags() & (1u << 6)) != 0;
      }));
  ConfMoreVideoSettingDialog own(0, "bob", own_camera, vv::kVideoRotation_0,
                                 vv::kMirrorNone, nullptr);
  QCheckBox* microphone = own.findChild<QCheckBox*>("input_mute_checkbox");
  ASSERT_NE(microphone, nullptr);
  if (!microphone->isChecked())
    microphone->click();
  ASSERT_TRUE(microphone->isChecked());
  ASSERT_TRUE(PumpUntil([&] { return voice()->IsMicrophoneMuted(); }));
  CloseNotices();
  microphone->click();
  EXPECT_TRUE(microphone->isChecked());
  EXPECT_TRUE(voice()->IsMicrophoneMuted());
  std::vector<std::string> prompts;
  for (const ShownPrompt& prompt : ShownPrompts())
    prompts.push_back(prompt.text.toStdString());
  EXPECT_EQ(prompts, std::vector<std::string>{
                         "The current conference room has all the mute!"});
}

}  // namespace
}  // namespace conf
