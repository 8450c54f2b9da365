// The remote setting dialog over the program's data center in a room of the
// loopback servers: this client enters as "bob", the participant whose
// settings it shows is "chair", a business client on a real connection
// whose relay codec decodes what the dialog sends and answers with
// snapshots of the test's making.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStackedLayout>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/common/conf_relay_message.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_audio_remote_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_remote_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_video_remote_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

// Joins the name and the values with one space before each value, in argument order. Streams print
// a bool as 1 or 0 and drop trailing zeros, so Line("volume", false, 0.73) gives "volume 0 0.73"
// and a rate of 15.0f reads "15". The expected strings in the tests rely on this formatting.
template <typename... Values>
std::string Line(const char* name, const Values&... values) {
  std::ostringstream line;
  line << name;
  ((line << " " << values), ...);
  return line.str();
}

// Chair's end: every request of bob's as one line; answers go back through
// chair's business client.
class ChairEnd final : public ConfRelayMessage::Observer {
 public:
  // The codec gets `this` while the object is still being built. Members are initialised in
  // declaration order, so `lines` and `chair_` are already set by then.
  explicit ChairEnd(BusinessTestClient* chair) : chair_(chair), codec(this) {}
  // Outgoing path of the codec: the encoded bytes leave through chair's own connection, and the
  // result goes back to the codec's caller, where Answer treats anything but 0 as a failure.
  int SendRelayData(const std::string& target,
                    const std::string& bytes) override {
    return chair_->handler.SendRelayData(target, bytes);
  }
  bool IsOwnAccount(const std::string& account) override {
    return account == "chair";
  }
  // The only line that records who asked, which is why the tests expect "snapshot bob". The other
  // overrides leave the sender out.
  void OnGetRemoteSettingRequest(const std::string& sender) override {
    lines.push_back(Line("snapshot", sender));
  }
  // The flag comes first in the audio lines: 0 is the output side, 1 the input side. Choosing the
  // loudspeaker "sink-a" is recorded as "device 0 sink-a".
  void OnChangeAudioDeviceRequest(const std::string&,
                                  bool is_input,
                                  const std::string& guid) override {
    lines.push_back(Line("device", is_input, guid));
  }
  void OnMuteAudioRequest(const std::string&,
                          bool is_input,
                          bool mute) override {
    lines.push_back(Line("mute", is_input, mute));
  }
  void OnChangeAudioVolumeRequest(const std::string&,
                                  bool is_input,
                                  double volume) override {
    lines.push_back(Line("volume", is_input, volume));
  }
  void OnChangeAudioTonesRequest(const std::string&, int32_t tones) override {
    lines.push_back(Line("tones", tones));
  }
  // Codec and packet time travel in one request, so a change of either reports both. The parameter
  // `codec` hides the member of that name inside this method.
  void OnChangeAudioCodecTypeDelayModeRequest(const std::string&,
                                              uint32_t codec,
                                              uint32_t delay) override {
    lines.push_back(Line("codec", codec, delay));
  }
  void OnChangeAudioEchoControlRequest(const std::string&,
                                       bool enable) override {
    lines.push_back(Line("echo", enable));
  }
  void OnChangeAudioIOModeRequest(const std::string&, uint32_t mode) override {
    lines.push_back(Line("io", mode));
  }
  void OnDisableVideoRequest(const std::string&,
                             uint32_t device,
                             bool disable) override {
    lines.push_back(Line("disable", device, disable));
  }
  void OnChangeVideoMainDeviceRequest(const std::string&,
                                      uint32_t device) override {
    lines.push_back(Line("main", device));
  }
  // Width, height, rate and pixel format belong to one capture format and are sent together, for
  // example "format 2 1280 960 15 12" for the second camera.
  void OnChangeLocalResolutionRequest(const std::string&,
                                      uint32_t device,
                                      uint32_t width,
                                      uint32_t height,
                                      float fps,
                                      uint32_t pixel_format) override {
    lines.push_back(Line("format", device, width, height, fps, pixel_format));
  }
  void OnChangeRemoteResolutionRequest(const std::string&,
                                       uint32_t device,
                                       uint32_t width,
                                       uint32_t height) override {
    lines.push_back(Line("size", device, width, height));
  }
  void OnChangeRemoteFpsRequest(const std::string&,
                                uint32_t device,
                                float fps) override {
    lines.push_back(Line("fps", device, fps));
  }
  void OnSetSerialPTZInfoRequest(const std::string&,
                                 uint32_t device,
                                 int32_t protocol,
                                 const std::string& port,
                                 uint32_t baud,
                                 uint32_t address) override {
    lines.push_back(Line("serial", device, protocol, port, baud, address));
  }
  // The type is signed because the choice of no text arrives as -1.
  void OnSetVideoTextTypeRequest(const std::string&, int32_t type) override {
    lines.push_back(Line("text", type));
  }
  void OnEnableVideoJitterRequest(const std::string&, bool enable) override {
    lines.push_back(Line("jitter", enable));
  }
  void OnSetAutoUseNewAudioDeviceRequest(const std::string&,
                                         bool is_input,
                                         bool on) override {
    lines.push_back(Line("auto_use", is_input, on));
  }
  void OnChangeVideoRenameRequest(const std::string&,
                                  uint32_t device,
                                  const std::string& name) override {
    lines.push_back(Line("rename", device, name));
  }
  void OnChangeVideoShowNameRequest(const std::string&,
                                    uint32_t device,
                                    const std::string& name) override {
    lines.push_back(Line("show_name", device, name));
  }
  void OnDisablePreviewVideoRequest(const std::string&,
                                    uint32_t device,
                                    bool disable) override {
    lines.push_back(Line("preview", device, disable));
  }
  void OnChangeRemoteQualityRequest(const std::string&,
                                    uint32_t device,
                                    uint32_t quality) override {
    lines.push_back(Line("quality", device, quality));
  }
  void OnSetVideoTextPositionRequest(const std::string&,
                                     uint32_t position) override {
    lines.push_back(Line("position", position));
  }
  void OnChangeVideoFillModeRequest(const std::string&,
                                    uint32_t mode) override {
    lines.push_back(Line("fill", mode));
  }
  void OnVideoShowVolumeBarRequest(const std::string&, bool show) override {
    lines.push_back(Line("volume_bar", show));
  }
  void OnVideoShowDebugInfoRequest(const std::string&, bool show) override {
    lines.push_back(Line("debug", show));
  }

  // Decoded requests in order of arrival. Each override must add exactly one entry, because
  // NextRequest tells a decoded request from a lost one by the growth of this list.
  std::vector<std::string> lines;

 private:
  // Borrowed from the fixture, so this object has to go before the client does; TearDown resets it
  // first.
  BusinessTestClient* const chair_;

 public:
  // Public because the tests drive it both ways: Receive turns bob's bytes into the callbacks
  // above, and SendGetRemoteSettingRespond answers him. Being declared last, it is built after and
  // destroyed before the members its callbacks use.
  ConfRelayMessage codec;
};

// These ids appear as plain numbers in the expected requests: "disable 1 1" concerns this camera,
// "main 2" the other.
constexpr uint32_t kCameraA = 0x00000001;
constexpr uint32_t kCameraB = 0x00000002;

// The state from which the tests start. Many expected strings are derived from these values, and
// the controls are later moved to different ones, so that each move is a real change. Altering a
// number here can change what a control sends or whether it sends at all.
ConfRemoteSetting MakeSnapshot() {
  ConfRemoteSetting setting;
  ConfRemoteSetting::Audio* audio = setting.mutable_audio();
  (*audio->mutable_output_device_map())["sink-a"] = "Speakers <b>A</b>";
  (*audio->mutable_output_device_map())["sink-b"] = "Headphones";
  (*audio->mutable_input_device_map())["source-a"] = "Microphone";
  // The selected device is not "sink-a", so that picking "sink-a" later is a change. A protobuf
  // map has no fixed iteration order, so the tests look entries up by guid or name and not by row.
  audio->set_output_device_guid("sink-b");
  audio->set_input_device_guid("source-a");
  // Volumes are fractions here and whole percents on the sliders: 0.5 has to show as 50.
  audio->set_output_volume(0.5);
  audio->set_input_volume(0.25);
  // A negative tone is shown without its sign, under a word of its own: -5 becomes "Deep: +5".
  audio->set_tones(-5);
  // Only the output is muted. The input mute stays at its default of false, so one click on its
  // box asks for "mute 1 1".
  audio->set_output_mute(true);
  for (uint32_t codec : {0u, 1u})
    audio->add_codec_modes(codec);
  // This codec stays selected throughout, so a change of the packet time alone still sends "codec
  // 0" in front of the new time.
  audio->set_codec_mode(0);
  audio->set_delay_mode(2);
  audio->set_io_mode(1);
  // Starts switched on, so the first click on the echo control has to send "echo 0".
  audio->set_echo_control(true);

  ConfRemoteSetting::Video* video = setting.mutable_video();
  for (uint32_t id : {kCameraA, kCameraB}) {
    ConfRemoteSetting::VideoDevice* device = video->add_devices();
    device->set_device_id(id);
    device->set_name(id == kCameraA ? "Desk" : "Room");
    device->set_enabled(true);
    device->set_remote_preview_allowed(true);
    // Each camera gets two formats: 640x480 at 30 frames and 1280x960 at 15. The rates differ, so
    // a request for the second format shows whether the rate was taken from the same row.
    for (uint32_t width : {640u, 1280u}) {
      ConfRemoteSetting::VideoFormat* format = device->add_formats();
      format->set_width(width);
      format->set_height(width * 3 / 4);
      format->set_fps(width == 640 ? 30 : 15);
      format->set_pixel_format(12);
      // One send size per format, half of each side: 320x240 for the first and 640x480 for the
      // second. The size sent therefore reveals which format's list was on display.
      ConfRemoteSetting::VideoSize* size = format->add_sizes();
      size->set_width(width / 2);
      size->set_height(width * 3 / 8);
    }
    // The capture values equal the first format in width, height, rate and pixel format. That
    // match is why the local resolution list must come up on row 0.
    ConfRemoteSetting::VideoConfig* config = device->mutable_config();
    config->set_capture_width(640);
    config->set_capture_height(480);
    config->set_capture_fps(30);
    config->set_capture_type(12);
    config->set_encode_width(320);
    config->set_encode_height(240);
    // Differs from the capture rate of 30, so a slider showing 25 proves that the send rate was
    // read and not the capture rate.
    config->set_encode_fps(25);
    config->set_encode_quality(60);
  }
  video->set_main_device_id(kCameraA);
  // The first port is the one expected in the serial request, where the test chooses only the
  // control type and leaves the port as filled.
  video->add_serial_com_list("/dev/ttyUSB0");
  video->add_serial_com_list("/dev/ttyUSB1");
  return setting;
}

class RemoteSettingDialogTest : public AvRoomTest {
 public:
  void SetUp() override {
    AvRoomTest::SetUp();
    // A skip or fatal failure in the base set-up ends only that call and not this one, so it has
    // to be checked here before the room is used.
    if (IsSkipped() || HasFatalFailure())
      return;
    InstallRemoteSettingDialogOpener();
    // EnterAsBobAfterChair may fail inside its own body; without this wrapper the set-up would
    // carry on without a finished entry.
    ASSERT_NO_FATAL_FAILURE(EnterAsBobAfterChair());
    ASSERT_TRUE(chair_->connector.Deliver(kCmdAttendeeEntered));
    chair_end_ = std::make_unique<ChairEnd>(chair_.get());
  }
  // Takes things down in reverse: the dialog while the data center and the connection still exist,
  // then the opener, then chair's end, and the room last.
  void TearDown() override {
    if (ConfRemoteSettingDialog* dialog =
            ConfRemoteSettingDialog::Find("chair"))
      delete dialog;
    // There may be no data center when the set-up was skipped or failed early, and TearDown runs
    // in that case too.
    if (center())
      InstallRemoteSettingDialogOpener(false);
    // ChairEnd holds a raw pointer to chair's client, so it goes before the base class tears the
    // room down.
    chair_end_.reset();
    AvRoomTest::TearDown();
  }

  size_t RelaysFromBob() {
    return server_->events().Count([](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kReceived &&
             e.command == kCmdRelayToOne && e.account == "bob";
    });
  }
  // The next request of bob's as chair decodes it.
  std::string NextRequest() {
    // Takes one relayed message from chair's connection, strips its envelope and lets the codec
    // decode the rest into `lines`. Requests come out in sending order, so an unwanted earlier one
    // would be returned in place of the expected one; the tests use this to show that nothing
    // extra was sent. Failures come back as words that match no request, which keeps them readable
    // in a failed comparison.
    if (!chair_->connector.Deliver(kCmdRelayToOne + 1))
      return "nothing";
    // A recorded call reads as command, sender, target and then the payload. Everything after
    // these 13 characters goes to the codec untouched, spaces included.
    const std::string prefix = "61 bob chair ";
    const std::string& line = chair_->calls.back();
    if (line.compare(0, prefix.size(), prefix) != 0)
      return "unexpected " + line;
    // The count is taken before decoding because a payload the codec rejects adds no line; without
    // it the previous request would be returned a second time.
    const size_t before = chair_end_->lines.size();
    chair_end_->codec.Receive("bob", "chair", line.substr(prefix.size()));
    return chair_end_->lines.size() == before + 1 ? chair_end_->lines.back()
                                                  : "undecoded";
  }
  // Chair answers with `setting`; true once the dialog took it.
  bool Answer(ConfRemoteSettingDialog* dialog,
              const ConfRemoteSetting& setting,
              int output_count) {
    // The length of the loudspeaker list is the sign that the snapshot has arrived. `output_count`
    // must therefore differ from the length shown before the call, or the wait could end at once
    // on the old contents.
    if (chair_end_->codec.SendGetRemoteSettingRespond("bob", setting) != 0)
      return false;
    auto* combo = dialog->findChild<QComboBox*>("audio_output_combo");
    return PumpUntil([&] { return combo->count() == output_count; });
  }

  std::unique_ptr<ChairEnd> chair_end_;
};

TEST_F(RemoteSettingDialogTest, OneDialogPerAccountAndOneRequest) {
  ASSERT_TRUE(center()->ShowRemoteSettingDialog("chair"));
  ConfRemoteSettingDialog* dialog = ConfRemoteSettingDialog::Find("chair");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  // The name stands in its isolate (FSI U+2068 ... PDI U+2069).
  EXPECT_EQ(dialog->windowTitle(), "Remote setting (\u2068chair name\u2069)");
  // Asking again for the same account must hand back the dialog already open.
  EXPECT_EQ(ConfRemoteSettingDialog::GetInstance("chair"), dialog);
  EXPECT_EQ(NextRequest(), "snapshot bob");
  // The second opening asked nothing: the next request is the user's.
  auto* list = dialog->findChild<QListWidget*>("item_list");
  auto* stack = dialog->findChild<QStackedLayout*>("stackedLayout");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(stack->currentIndex(), ConfRemoteSettingDialog::kAudioPage);
  // The signal is emitted directly, without a mouse event, to exercise the link between the list
  // row and the page in the stack.
  emit list->itemClicked(list->item(1));
  EXPECT_EQ(stack->currentIndex(), ConfRemoteSettingDialog::kVideoPage);
  emit list->itemClicked(list->item(0));
  EXPECT_EQ(stack->currentIndex(), ConfRemoteSettingDialog::kAudioPage);
  // The pages are disabled until an answer is in, and click() does nothing on a disabled button,
  // so the snapshot has to come before the click.
  ASSERT_TRUE(Answer(dialog, MakeSnapshot(), 2));
  dialog->audio_page()
      ->findChild<QButtonGroup*>()
      ->button(ConfAudioRemoteSettingPage::kInputMute)
      ->click();
  EXPECT_EQ(NextRequest(), "mute 1 1");

  // A rename of the participant retitles; closing ends the registration.
  center()->business_wrapper()->AddObserver(dialog);
  // The arguments are account, old name and new name. The call is made directly, so the title can
  // be checked without pumping events.
  dialog->OnNicknameChanged("chair", "chair name", "Chair <i>2</i>");
  EXPECT_EQ(dialog->windowTitle(),
            "Remote setting (\u2068Chair <i>2</i>\u2069)");
  // A rename of another account must leave the title alone.
  dialog->OnNicknameChanged("someone", "", "Other");
  EXPECT_EQ(dialog->windowTitle(),
            "Remote setting (\u2068Chair <i>2</i>\u2069)");
  // The dialog unregisters itself in this call, so from here on the test asks only the registry
  // and no longer touches `dialog`.
  dialog->OnAttendeesRemoved({"chair"});
  EXPECT_EQ(ConfRemoteSettingDialog::Find("chair"), nullptr);
}

// Until chair's client answers, the dialog says it waits and its pages
// are disabled; without an answer in time it says so, and an answer
// that comes opens the pages.
TEST_F(RemoteSettingDialogTest, TheDialogSaysItWaitsAndWhenNoAnswerCame) {
  ConfRemoteSettingDialog* dialog =
      ConfRemoteSettingDialog::GetInstance("chair");
  ASSERT_NE(dialog, nullptr);
  // A child widget counts as visible only when its window is shown; without this the check on the
  // state label would fail whatever the dialog did.
  dialog->show();
  EXPECT_EQ(NextRequest(), "snapshot bob");
  auto* state = dialog->findChild<QLabel*>("remote_state_label");
  auto* timer = dialog->findChild<QTimer*>("answer_timer");
  ASSERT_NE(state, nullptr);
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(state->isVisible());
  EXPECT_EQ(state->text(), "Waiting for the participant's settings...");
  EXPECT_FALSE(dialog->audio_page()->isEnabled());
  EXPECT_FALSE(dialog->video_page()->isEnabled());
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(timer->interval(),
            ConfRemoteSettingDialog::kAnswerTimeoutMilliseconds);
  // Fires the timeout without waiting for the interval. The signal is private to QTimer and cannot
  // be emitted from outside, hence the call by name.
  ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
  EXPECT_EQ(state->text(),
            "The participant's client did not answer; its settings cannot be "
            "shown.");
  EXPECT_FALSE(dialog->audio_page()->isEnabled());
  // A late answer still fills and opens the pages.
  ASSERT_TRUE(Answer(dialog, MakeSnapshot(), 2));
  EXPECT_FALSE(state->isVisible());
  EXPECT_TRUE(dialog->audio_page()->isEnabled());
  EXPECT_TRUE(dialog->video_page()->isEnabled());
  // Once the answer is in, no timeout may be left pending that could bring the failure text back
  // over a filled page.
  EXPECT_FALSE(timer->isActive());
}

// Chair renames itself over the room to a name that is markup: the
// dialog's visible title shows it as it is written, tags and entities.
TEST_F(RemoteSettingDialogTest, AMarkupNameShowsAsWrittenInTheTitle) {
  ASSERT_TRUE(center()->ShowRemoteSettingDialog("chair"));
  ConfRemoteSettingDialog* dialog = ConfRemoteSettingDialog::Find("chair");
  ASSERT_NE(dialog, nullptr);
  auto* title = dialog->findChild<QLabel*>("title_label");
  ASSERT_NE(title, nullptr);
  // Holds tags as well as an entity, since "&amp;" would shrink to "&" if any step read the name
  // as markup.
  const std::string name = "<b>Chair</b> &amp; <i>co</i>";
  ASSERT_EQ(0, chair_->handler.ModifyNickname(name));
  // The new name travels through the server and reaches the dialog from the event loop, so the
  // title changes some time after the call returns.
  ASSERT_TRUE(PumpUntil([&] { return title->text().contains("<b>"); }));
  // The escapes are the UTF-8 bytes of U+2068 and U+2069, the isolate marks around the name.
  EXPECT_EQ("Remote setting (\xE2\x81\xA8" + name + "\xE2\x81\xA9)",
            title->text().toStdString());
  EXPECT_EQ(title->text(), dialog->windowTitle());
  EXPECT_EQ(Qt::PlainText, title->textFormat());
  // Read as markup the same text would be narrower: no tags, one "&".
  QLabel as_markup(title->text());
  // Both labels take the title's font, because widths can be compared only in the same font. This
  // one keeps QLabel's automatic format, which recognises the tags and renders them.
  as_markup.setFont(title->font());
  QLabel as_written(title->text());
  as_written.setTextFormat(Qt::PlainText);
  as_written.setFont(title->font());
  EXPECT_LT(as_markup.sizeHint().width(), as_written.sizeHint().width());
  EXPECT_EQ(title->fontMetrics().horizontalAdvance(title->text()),
            as_written.fontMetrics().horizontalAdvance(as_written.text()));
}

TEST_F(RemoteSettingDialogTest, SnapshotsFillBothPagesOnceAndSendNothing) {
  ConfRemoteSettingDialog* dialog =
      ConfRemoteSettingDialog::GetInstance("chair");
  ASSERT_NE(dialog, nullptr);
  dialog->show();
  EXPECT_EQ(NextRequest(), "snapshot bob");
  const ConfRemoteSetting snapshot = MakeSnapshot();
  ASSERT_TRUE(Answer(dialog, snapshot, 2));
  // A second snapshot replaces the lists.
  ConfRemoteSetting second = snapshot;
  // Leaves one loudspeaker, so the three answers go through lengths 2, 1 and 2. If a fill appended
  // to the list, the second answer would give 3 and Answer would never see 1.
  second.mutable_audio()->mutable_output_device_map()->erase("sink-a");
  ASSERT_TRUE(Answer(dialog, second, 1));
  ASSERT_TRUE(Answer(dialog, snapshot, 2));

  auto* output = dialog->findChild<QComboBox*>("audio_output_combo");
  // The guid is kept as the row's data, separate from the name the user reads.
  EXPECT_EQ(output->currentData().toString(), "sink-b");
  // The other client's names stand as they are.
  EXPECT_GE(output->findText("Speakers <b>A</b>"), 0);
  EXPECT_EQ(dialog->findChild<QComboBox*>("codec_mode_combo")->count(), 2);
  EXPECT_EQ(dialog->findChild<QComboBox*>("io_mode_combo")->count(), 3);
  EXPECT_EQ(dialog->findChild<QComboBox*>("io_mode_combo")->currentData(), 1);
  auto* volume = dialog->findChild<QSlider*>("audio_output_volume_slider");
  EXPECT_EQ(volume->value(), 50);
  EXPECT_EQ(volume->toolTip(), "50");
  EXPECT_EQ(dialog->findChild<QLabel*>("tone_state")->text(), "Deep: +5");
  auto* devices = dialog->findChild<QComboBox*>("video_device_combo");
  EXPECT_EQ(devices->count(), 2);
  // The camera shown first is the snapshot's main device, id 1, which is named "Desk".
  EXPECT_EQ(devices->currentText(), "Desk");
  auto* local = dialog->findChild<QComboBox*>("local_resolution_combo");
  ASSERT_EQ(local->count(), 2);
  EXPECT_EQ(local->currentIndex(), 0);
  EXPECT_EQ(local->itemText(0), "640 * 480 (4:3)(30 frame)(MJPEG format)");
  auto* fps = dialog->findChild<QSlider*>("remote_fps_slider");
  EXPECT_EQ(fps->value(), 25);
  EXPECT_EQ(dialog->findChild<QComboBox*>("ptz_com_port")->count(), 2);

  // The participant's renames reach the list; another's do not.
  dialog->video_page()->OnVideoDeviceNameChanged("chair", kCameraB,
                                                 "Back <b>door</b>");
  // The device id exists in the list but the account is not chair's, so row 0 has to keep its
  // name.
  dialog->video_page()->OnVideoDeviceNameChanged("someone", kCameraA, "X");
  EXPECT_EQ(devices->itemText(1), "Back <b>door</b>");
  EXPECT_EQ(devices->itemText(0), "Desk");

  // Nothing was sent by filling: the next request is the user's.
  auto* jitter = dialog->video_page()->findChild<QButtonGroup*>()->button(
      ConfVideoRemoteSettingPage::kAntiJitter);
  jitter->click();
  EXPECT_EQ(NextRequest(), "jitter 1");
}

TEST_F(RemoteSettingDialogTest, EachControlSendsItsRequest) {
  ConfRemoteSettingDialog* dialog =
      ConfRemoteSettingDialog::GetInstance("chair");
  ASSERT_NE(dialog, nullptr);
  dialog->show();
  EXPECT_EQ(NextRequest(), "snapshot bob");
  ASSERT_TRUE(Answer(dialog, MakeSnapshot(), 2));
  auto combo = [&](const char* name) {
    return dialog->findChild<QComboBox*>(name);
  };
  // setCurrentIndex alone does not emit activated, which QComboBox reserves for a choice by the
  // user. The helper emits it to act as one.
  auto activate = [&](const char* name, int index) {
    QComboBox* c = combo(name);
    c->setCurrentIndex(index);
    emit c->activated(index);
  };
  auto audio_button = [&](int id) {
    return dialog->audio_page()->findChild<QButtonGroup*>()->button(id);
  };
  auto video_button = [&](int id) {
    return dialog->video_page()->findChild<QButtonGroup*>()->button(id);
  };
  // The local engine offers packet times for the snapshot's codec.
  ASSERT_GT(combo("delay_mode_combo")->count(), 0);
  // The cases run in order on one dialog and build on each other. After "another main camera" the
  // second camera is shown, so later requests carry device 2, and the send size 640x480 comes from
  // the format picked just before it. A row number is not the value sent either: row 0 of the text
  // types sends -1 and row 4 of the positions sends 8.
  struct Case {
    const char* name;
    std::function<void()> act;
    std::string request;
  } const kCases[] = {
      {"output device",
       [&] {
         activate("audio_output_combo",
                  combo("audio_output_combo")->findData("sink-a"));
       },
       "device 0 sink-a"},
      {"output volume",
       [&] {
         // A slider signals only when its value changes, so 73 must differ from the 50 of the
         // snapshot. It is sent as the fraction 0.73.
         dialog->findChild<QSlider*>("audio_output_volume_slider")
             ->setValue(73);
       },
       "volume 0 0.73"},
      {"tone", [&] { dialog->findChild<QSlider*>("tone_slider")->setValue(7); },
       "tones 7"},
      {"echo control off",
       [&] { audio_button(ConfAudioRemoteSettingPage::kEchoControl)->click(); },
       "echo 0"},
      {"io mode", [&] { activate("io_mode_combo", 2); }, "io 2"},
      {"disable the camera",
       [&] { video_button(ConfVideoRemoteSettingPage::kDisable)->click(); },
       "disable 1 1"},
      {"enable it again",
       [&] { video_button(ConfVideoRemoteSettingPage::kDisable)->click(); },
       "disable 1 0"},
      {"another main camera",
       [&] {
         // Showing another camera is a local matter and must send nothing. If it did, that request
         // would be read instead of "main 2".
         activate("video_device_combo", 1);
         video_button(ConfVideoRemoteSettingPage::kMainDevice)->click();
       },
       "main 2"},
      {"local format with its rate",
       [&] { activate("local_resolution_combo", 1); },
       "format 2 1280 960 15 12"},
      {"send size", [&] { activate("remote_resolution_combo", 0); },
       "size 2 640 480"},
      {"send rate",
       [&] { dialog->findChild<QSlider*>("remote_fps_slider")->setValue(10); },
       "fps 2 10"},
      {"no text is type -1", [&] { activate("text_type_combo", 0); },
       "text -1"},
      {"new loudspeakers used",
       [&] {
         audio_button(ConfAudioRemoteSettingPage::kAutoUseNewOutput)->click();
       },
       "auto_use 0 1"},
      {"packet time with the codec shown",
       [&] { activate("delay_mode_combo", 0); },
       "codec 0 " +
           std::to_string(combo("delay_mode_combo")->itemData(0).toInt())},
      {"remote preview off",
       [&] {
         video_button(ConfVideoRemoteSettingPage::kDisablePreview)->click();
       },
       "preview 2 1"},
      {"send quality",
       [&] {
         dialog->findChild<QSlider*>("remote_quality_slider")->setValue(80);
       },
       "quality 2 80"},
      {"text position", [&] { activate("text_position_combo", 4); },
       "position 8"},
      {"fill mode", [&] { activate("video_fill_mode_combo", 2); }, "fill 2"},
      {"volume bar",
       [&] { video_button(ConfVideoRemoteSettingPage::kVolumeBar)->click(); },
       "volume_bar 1"},
      {"debug information",
       [&] { video_button(ConfVideoRemoteSettingPage::kDebugInfo)->click(); },
       "debug 1"},
      {"rename through the name dialog",
       [&] {
         // The click below opens a modal dialog and returns only when it closes. The timer is
         // therefore queued first and runs inside the dialog's own event loop, where it types the
         // name and saves.
         QTimer::singleShot(0, [] {
           QWidget* box = QApplication::activeModalWidget();
           ASSERT_NE(box, nullptr);
           // The lookup goes by object name, so this spelling has to match the widget's.
           auto* edit = box->findChild<QLineEdit*>("name_eidt");
           ASSERT_NE(edit, nullptr);
           edit->setText("Front");
           box->findChild<QPushButton*>("save_btn")->click();
         });
         video_button(ConfVideoRemoteSettingPage::kRename)->click();
       },
       "rename 2 Front"},
      {"serial camera control",
       [&] { activate("ptz_type", combo("ptz_type")->findData(1)); },
       "serial 2 1 /dev/ttyUSB0 110 0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each action is followed at once by reading its request, so a request too many shows up in
    // the next case's comparison.
    c.act();
    EXPECT_EQ(NextRequest(), c.request);
  }
  // The main camera cannot be cleared, only moved: unticking sends nothing
  // and ticks the box again.
  QAbstractButton* main = video_button(ConfVideoRemoteSettingPage::kMainDevice);
  // The earlier cases left the second camera as main with its box ticked, so this click is an
  // attempt to untick it.
  main->click();
  EXPECT_TRUE(main->isChecked());
  EXPECT_EQ(dialog->video_page()->main_device_id(), kCameraB);
}

// Runs `act` while a modal box is expected; the box is read and rejected
// from the event loop. The box's text, empty when none came.
QString BoxTextDuring(const std::function<void()>& act) {
  QString text;
  // Queued before `act` because a modal box blocks inside `act` until it is closed; the callback
  // runs from the box's own event loop.
  QTimer::singleShot(0, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      for (QLabel* label : box->findChildren<QLabel*>()) {
        // A box may hold several labels; only the one with the error code carries the message
        // wanted here.
        if (label->text().contains("Error code"))
          text = label->text();
      }
    }
    // Closing the box ends its event loop, which lets `act` return with `text` already filled.
    MessageBoxWidget::CloseAll();
  });
  act();
  return text;
}

TEST_F(RemoteSettingDialogTest, FailedSendsPromptAndTheDialogFollowsThePeer) {
  // Nobody of that account is in the room: the request is refused, the
  // box says why and no dialog stays.
  ConfRemoteSettingDialog* stranger = nullptr;
  const QString refused = BoxTextDuring(
      [&] { stranger = ConfRemoteSettingDialog::GetInstance("nobody"); });
  EXPECT_EQ(stranger, nullptr);
  EXPECT_TRUE(refused.contains("Get remote setting failed!"))
      << refused.toStdString();
  // The box must show the numeric result of the refused send along with the sentence.
  EXPECT_TRUE(refused.contains("-2020")) << refused.toStdString();
  EXPECT_EQ(ConfRemoteSettingDialog::Find("nobody"), nullptr);

  // A page whose send fails shows its box and hides; the dialog stays.
  ConfRemoteSettingDialog* dialog =
      ConfRemoteSettingDialog::GetInstance("chair");
  ASSERT_NE(dialog, nullptr);
  dialog->show();
  EXPECT_EQ(NextRequest(), "snapshot bob");
  ASSERT_TRUE(Answer(dialog, MakeSnapshot(), 2));
  ASSERT_TRUE(dialog->audio_page()->isVisible());
  // Chair leaves the room: the dialog closes with it.
  ASSERT_TRUE(server_->RemoveAttendee("chair"));
  // The removal is reported by the server over the connection, so events have to be pumped until
  // the dialog has unregistered itself.
  EXPECT_TRUE(PumpUntil(
      [] { return ConfRemoteSettingDialog::Find("chair") == nullptr; }));
}

TEST_F(RemoteSettingDialogTest, AFailedChangeHidesItsPage) {
  // The page is built alone, without a dialog, for an account that is not in the room. Every send
  // from it is refused, which is the failure this test needs.
  auto page = std::make_unique<ConfAudioRemoteSettingPage>("nobody", nullptr);
  // Shown first, so that being invisible at the end can only come from the failed send.
  page->show();
  // Filling happens outside BoxTextDuring, so a send from here would open a box that nothing
  // closes.
  page->SetAudioSetting(MakeSnapshot().audio());
  const QString text = BoxTextDuring([&] {
    page->findChild<QButtonGroup*>()
        ->button(ConfAudioRemoteSettingPage::kInputMute)
        ->click();
  });
  EXPECT_TRUE(text.contains("Audio remote setting failed!"))
      << text.toStdString();
  EXPECT_FALSE(page->isVisible());
  // The box kept the user's choice.
  EXPECT_TRUE(page->findChild<QButtonGroup*>()
                  ->button(ConfAudioRemoteSettingPage::kInputMute)
                  ->isChecked());

  // The same steps for the video page, whose box has a heading of its own.
  auto video = std::make_unique<ConfVideoRemoteSettingPage>("nobody", nullptr);
  video->show();
  video->SetVideoSetting(MakeSnapshot().video());
  const QString video_text = BoxTextDuring([&] {
    video->findChild<QButtonGroup*>()
        ->button(ConfVideoRemoteSettingPage::kAntiJitter)
        ->click();
  });
  EXPECT_TRUE(video_text.contains("Video remote setting failed!"))
      << video_text.toStdString();
  EXPECT_FALSE(video->isVisible());
}

TEST_F(RemoteSettingDialogTest, EscapeClosesTheDialog) {
  ConfRemoteSettingDialog* dialog =
      ConfRemoteSettingDialog::GetInstance("chair");
  ASSERT_NE(dialog, nullptr);
  dialog->show();
  EXPECT_EQ(NextRequest(), "snapshot bob");
  // The key goes straight to the dialog, so the outcome does not depend on which window has the
  // focus.
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_EQ(ConfRemoteSettingDialog::Find("chair"), nullptr);
  // A new opening builds a new dialog and asks again.
  ConfRemoteSettingDialog* again =
      ConfRemoteSettingDialog::GetInstance("chair");
  ASSERT_NE(again, nullptr);
  // A second snapshot request shows that the closed dialog was not reused.
  EXPECT_EQ(NextRequest(), "snapshot bob");
}

}  // namespace
}  // namespace conf
