// The data center's remembered camera settings and external devices over
// the program's engine with three pattern cameras. Where a case checks what
// the camera-control, IP camera or IP stream module is asked and when,
// recording stand-ins take their place; elsewhere the program's own modules
// answer, the IP camera module through the real "onvif" plug-in against the
// project's test camera on loopback.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "base/bind.h"
#include "base/file_path.h"
#include "base/file_util.h"
#include "base/location.h"
#include "base/scoped_temp_dir.h"
#include "base/single_thread_task_runner.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/media_player/tests/support/login_http_server.h"
#include "gtest/gtest.h"
#include "meeting/conference/client/ipcamera/ip_camera_module.h"
#include "meeting/conference/client/ipstream/ip_stream_module.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/engine/ip_source_settings.h"
#include "meeting/conference/common/engine/shared_data.h"
#include "meeting/conference/common/remote_setting_snapshot.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/three_cameras.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/tests/support/test_cameras.h"

namespace conf {
namespace {

constexpr int kNoSuchPreset = -2000;
// A web camera (kind 2) and a network stream (kind 3) of module handle 1.
constexpr uint32_t kWebCamera1 = 0x00020001u;
constexpr uint32_t kStream1 = 0x00030001u;

// The camera-control module as far as presets go: it records each call and
// answers `result`.
class RecordingPtz final : public Ptz {
 public:
  int32_t Release() override { return -1; }
  int32_t SetCallbacks(const PtzCallbacks&) override { return 0; }
  int32_t OpenCameraPtz(const std::string&,
                        const PtzCameraParameters&) override {
    return -1;
  }
  int32_t OpenSerialPtz(const std::string&, const PtzSerialSettings&) override {
    return -1;
  }
  int32_t ClosePtz(const std::string&) override { return -1; }
  int32_t StartMove(const std::string&, int32_t, int32_t) override {
    return -1;
  }
  int32_t StartZoomOut(const std::string&, int32_t) override { return -1; }
  int32_t StartZoomIn(const std::string&, int32_t) override { return -1; }
  int32_t Stop(const std::string&) override { return -1; }
  int32_t SetPreset(const std::string& key, int32_t preset, int32_t) override {
    calls.push_back("set " + key + " " + std::to_string(preset));
    return result;
  }
  int32_t GotoPreset(const std::string& key, int32_t preset, int32_t) override {
    calls.push_back("goto " + key + " " + std::to_string(preset));
    return result;
  }
  int32_t Power(const std::string&, bool) override { return -1; }
  int32_t BrightIncrease(const std::string&) override { return -1; }
  int32_t BrightDecrease(const std::string&) override { return -1; }
  int32_t AWB(const std::string&) override { return -1; }
  int32_t AutoScan(const std::string&) override { return -1; }

  int32_t result = 0;
  std::vector<std::string> calls;
};

// The IP camera module: information requests are kept for the test to
// answer; opens are recorded and get handles from 1 on.
class RecordingIPCamera final : public IPCamera {
 public:
  struct Request {
    std::string address;
    int32_t port;
    std::string user_name;
    std::string password;
    IPCameraSearchCallback callback;
  };
  int32_t Release() override { return -1; }
  int32_t SearchCameras(const IPCameraSearchCallback&) override { return -1; }
  int32_t SearchCameras(const IPCameraSearchCallback&,
                        const std::string&) override {
    return -1;
  }
  int32_t GetCameraInfo(const std::string& address,
                        int32_t port,
                        const IPCameraSearchCallback& callback) override {
    return GetCameraInfo(address, port, "", "", callback);
  }
  int32_t GetCameraInfo(const std::string& address,
                        int32_t port,
                        const std::string& user_name,
                        const std::string& password,
                        const IPCameraSearchCallback& callback) override {
    if (refuse_requests)
      return -1;
    requests.push_back({address, port, user_name, password, callback});
    return 0;
  }
  bool IsSearching() override { return false; }
  int32_t StopSearch() override { return 0; }
  int32_t AddObserver(IPCameraObserver*) override { return 0; }
  int32_t RemoveObserver(IPCameraObserver*) override { return 0; }
  int32_t OpenCamera(const IPCameraSettings& settings) override {
    opened.push_back(settings);
    return refuse_opens ? -1 : static_cast<int32_t>(opened.size());
  }
  int32_t CloseCamera(uint16_t device_id) override {
    closed.push_back(device_id);
    return 0;
  }
  int32_t SetCameraAudioDisabled(uint16_t, bool) override { return -1; }
  int32_t SetCameraAudioOption(uint16_t, bool) override { return -1; }
  bool IsCameraAudioDisabled(uint16_t) override { return false; }
  bool GetCameraAudioOption(uint16_t) override { return false; }
  int32_t SetCameraVolume(uint16_t, double) override { return -1; }

  bool refuse_requests = false;
  bool refuse_opens = false;
  std::vector<Request> requests;
  std::vector<IPCameraSettings> opened;
  std::vector<uint16_t> closed;
};

class RecordingIPStream final : public IPStream {
 public:
  int32_t Release() override { return -1; }
  int32_t AddObserver(IPStreamObserver*) override { return 0; }
  int32_t RemoveObserver(IPStreamObserver*) override { return 0; }
  int32_t OpenStream(const IPStreamSettings& settings) override {
    opened.push_back(settings);
    return 40 + static_cast<int32_t>(opened.size());
  }
  int32_t CloseStream(uint16_t device_id) override {
    closed.push_back(device_id);
    return 0;
  }
  int32_t SetStreamAudioDisabled(uint16_t, bool) override { return -1; }
  int32_t SetStreamAudioOption(uint16_t, bool) override { return -1; }
  bool IsStreamAudioDisabled(uint16_t) override { return false; }
  bool GetStreamAudioOption(uint16_t) override { return false; }
  int32_t SetStreamVolume(uint16_t, double) override { return -1; }

  std::vector<IPStreamSettings> opened;
  std::vector<uint16_t> closed;
};

IPCameraSearchResult Described(const std::string& name, bool ptz) {
  IPCameraSearchResult answer;
  answer.result = 0;
  answer.info.name = name;
  answer.info.ptz_supported = ptz;
  IPCameraProfile profile;
  profile.index = 0;
  profile.main_stream_url = "rtsp://127.0.0.1/" + name + "/main";
  profile.sub_stream_url = "rtsp://127.0.0.1/" + name + "/sub";
  answer.info.profiles = {profile};
  return answer;
}

// The data center initialised in a program folder of the test's own, its
// video module listing the three pattern cameras.
class RememberedDevicesTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureUiThread();
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ASSERT_TRUE(MakeTestProgramFolder(dir_.GetPath()));
    jrtc::SetCameraFactoryMaker(ThreeCameras::Maker());
    StartCenter();
  }
  void TearDown() override {
    StopCenter();
    ConfDataCenter::SetProgramRootForTesting(std::nullopt);
    jrtc::SetCameraFactoryMaker(jrtc::CameraFactoryMaker());
  }
  void StartCenter() {
    center_ = ConfDataCenter::GetInstance(true);
    ASSERT_TRUE(center_->Init(nullptr));
    Video* video = center_->engine_holder()->video();
    ASSERT_TRUE(PumpUntil([video] {
      return video->GetLocalVideoDeviceCount() == ThreeCameras::kCount;
    })) << "the pattern cameras did not arrive";
    std::vector<LocalVideoDevice> cameras;
    video->GetLocalVideoDevices(&cameras);
    ASSERT_FALSE(cameras.empty());
    camera_ = cameras[0].id;
    ASSERT_EQ(VideoDeviceKind(camera_), 0u);
    guid_ = cameras[0].id_string;
    ASSERT_FALSE(guid_.empty());
  }
  void StopCenter() {
    if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
      center->Uninit();
      ConfDataCenter::DestroyInstance();
    }
    center_ = nullptr;
  }
  void UseStandIns() {
    center_->SetDeviceModulesForTesting({&ptz_, &cameras_, &streams_});
  }
  // Runs the UI tasks posted so far.
  void DrainUiTasks() {
    bool ran = false;
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::BindOnce([](bool* done) { *done = true; }, &ran));
    ASSERT_TRUE(PumpUntil([&ran] { return ran; }));
  }
  std::string Saved() {
    std::string text;
    base::ReadFileToString(center_->settings()->user_file(), &text);
    return text;
  }
  // A 20-second MPEG-TS stream served over HTTP as /<name> with the login;
  // null (and a failure) when it could not be made.
  std::unique_ptr<vv::test::LoginHttpServer> ServeMedia(
      const std::string& name,
      const std::string& user,
      const std::string& password) {
    const std::string media = dir_.GetPath().AppendASCII(name).value();
    vv::test::MediaSpec spec{"mpegts", "mpeg2video", -1, 320, 240, "mp2"};
    spec.seconds = 20;
    const std::string made = vv::test::MakeMediaFile(media, spec);
    EXPECT_EQ("", made);
    if (!made.empty())
      return nullptr;
    std::ifstream file(media, std::ios::binary);
    return std::make_unique<vv::test::LoginHttpServer>(
        std::string(std::istreambuf_iterator<char>(file),
                    std::istreambuf_iterator<char>()),
        user, password);
  }
  ExternalDeviceEntry* NewWebCamera(const std::string& name,
                                    int32_t channel,
                                    bool auto_connect = true) {
    ExternalDeviceEntry* entry =
        center_->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_CAMERA);
    entry->name = name;
    entry->channel_index = channel;
    entry->auto_connect = auto_connect;
    entry->address = "127.0.0.1";
    entry->port = 8000 + static_cast<int32_t>(entry->id);
    entry->user_name = "admin";
    entry->password = "pw-" + name;
    entry->remembered = true;
    return entry;
  }

  base::ScopedTempDir dir_;
  ConfDataCenter* center_ = nullptr;
  uint32_t camera_ = 0;
  std::string guid_;
  RecordingPtz ptz_;
  RecordingIPCamera cameras_;
  RecordingIPStream streams_;
};

TEST_F(RememberedDevicesTest, PresetsAreKeptOnlyWhenTheCameraTookThem) {
  // Without camera control (the program's module is not there) nothing is
  // kept.
  EXPECT_EQ(-1, center_->SavePtzPreset(camera_, "3", "Door", true));
  EXPECT_EQ(nullptr, center_->GetPtzPresetSetting(camera_, false));

  UseStandIns();
  const std::string key = std::to_string(camera_);
  struct Case {
    const char* name;
    uint32_t device;
    const char* token;
    int module_result;
    int expected;
    bool module_called;
  } const kCases[] = {
      {"a network stream takes no presets", kStream1, "3", 0, kNoSuchPreset,
       false},
      {"a token that is no preset number", camera_, "door", 0, kNoSuchPreset,
       false},
      {"the camera refuses", camera_, "3", -1, -1, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ptz_.calls.clear();
    ptz_.result = c.module_result;
    EXPECT_EQ(c.expected, center_->SavePtzPreset(c.device, c.token, "X", true));
    EXPECT_EQ(c.module_called, !ptz_.calls.empty());
    EXPECT_EQ(nullptr, center_->GetPtzPresetSetting(camera_, false));
  }

  // Taken: kept under its token as the default, and saved.
  ptz_.calls.clear();
  ptz_.result = 0;
  EXPECT_EQ(0, center_->SavePtzPreset(camera_, "3", "Door", true));
  EXPECT_EQ(std::vector<std::string>({"set " + key + " 3"}), ptz_.calls);
  PtzPresetSetting* presets = center_->GetPtzPresetSetting(camera_, false);
  ASSERT_NE(nullptr, presets);
  EXPECT_EQ(presets, center_->GetPtzPresetSettingByGuid(guid_, false));
  EXPECT_EQ("Door", presets->presets.at("3"));
  EXPECT_EQ("3", presets->default_preset);
  EXPECT_NE(std::string::npos, Saved().find("\"Door\""));
  // Another token saved as no default leaves the default alone; the same
  // token saved as no default clears it and renames it.
  EXPECT_EQ(0, center_->SavePtzPreset(camera_, "4", "Window", false));
  EXPECT_EQ("3", presets->default_preset);
  EXPECT_EQ(0, center_->SavePtzPreset(camera_, "3", "Front door", false));
  EXPECT_EQ("", presets->default_preset);
  EXPECT_EQ("Front door", presets->presets.at("3"));
  EXPECT_NE(std::string::npos, Saved().find("\"Front door\""));

  // Going to a preset: one never stored is not sent; a stored one is, with
  // the module's answer.
  ptz_.calls.clear();
  EXPECT_EQ(kNoSuchPreset, center_->GotoPtzPreset(camera_, "9"));
  EXPECT_EQ(kNoSuchPreset, center_->GotoPtzPreset(kStream1, "3"));
  EXPECT_TRUE(ptz_.calls.empty());
  ptz_.result = 5;
  EXPECT_EQ(5, center_->GotoPtzPreset(camera_, "4"));
  EXPECT_EQ(std::vector<std::string>({"goto " + key + " 4"}), ptz_.calls);

  // Forgetting the default preset clears the default; the camera is not
  // told.
  ptz_.calls.clear();
  ptz_.result = 0;
  EXPECT_EQ(0, center_->SavePtzPreset(camera_, "4", "Window", true));
  ptz_.calls.clear();
  center_->RemovePtzPreset(camera_, "4");
  EXPECT_TRUE(ptz_.calls.empty());
  EXPECT_EQ(0u, presets->presets.count("4"));
  EXPECT_EQ("", presets->default_preset);
  EXPECT_EQ(std::string::npos, Saved().find("\"Window\""));
  center_->RemovePtzPresetSetting(camera_);
  EXPECT_EQ(nullptr, center_->GetPtzPresetSetting(camera_, false));
}

TEST_F(RememberedDevicesTest, ANewSerialLineIsPelcoPAt9600Baud) {
  EXPECT_EQ(nullptr, center_->GetPtzSerialSetting(camera_, false));
  PtzSerialSetting* serial = center_->GetPtzSerialSetting(camera_, true);
  ASSERT_NE(nullptr, serial);
  EXPECT_EQ(2, serial->protocol);
  EXPECT_EQ(9600, serial->baud_rate);
  EXPECT_EQ("", serial->com_port);
  EXPECT_EQ(serial, center_->GetPtzSerialSetting(camera_, true));
  EXPECT_EQ(serial, center_->GetPtzSerialSettingByGuid(guid_, false));
  // Only a local camera has a serial line; an empty identifier none.
  EXPECT_EQ(nullptr, center_->GetPtzSerialSetting(kWebCamera1, true));
  EXPECT_EQ(nullptr, center_->GetPtzSerialSettingByGuid("", true));
  EXPECT_EQ(nullptr, center_->GetPtzSerialSettingByGuid("other", false));
  center_->RemovePtzSerialSetting(camera_);
  EXPECT_EQ(nullptr, center_->GetPtzSerialSetting(camera_, false));
}

TEST_F(RememberedDevicesTest, TheCaptureConfigurationIsKeptPerCamera) {
  VideoCaptureConfig config;
  EXPECT_FALSE(center_->GetVideoCaptureSetting(camera_, &config));
  config.capture_width = 320;
  config.capture_height = 240;
  config.capture_fps = 15;
  config.capture_type = 1;
  config.encode_width = 320;
  config.encode_height = 240;
  config.encode_fps = 15;
  config.encode_quality = 2;
  config.encode_frame_interval = 30;
  center_->SetVideoCaptureSetting(camera_, config);
  VideoCaptureConfig stored;
  ASSERT_TRUE(center_->GetVideoCaptureSetting(camera_, &stored));
  EXPECT_EQ(config, stored);
  EXPECT_NE(std::string::npos, Saved().find(guid_));
  // A device the video module does not describe has none.
  EXPECT_FALSE(center_->GetVideoCaptureSetting(0x000000FFu, &stored));
  // Applied, the video module reads it back as the camera's.
  center_->ApplyVideoDeviceSetting(camera_);
  VideoCaptureSettings applied;
  ASSERT_EQ(0, center_->engine_holder()->video()->GetCaptureConfig(camera_,
                                                                   &applied));
  EXPECT_EQ(config, applied);
}

TEST_F(RememberedDevicesTest, IdsCountFromOneAcrossBothLists) {
  VirtualFileCameraEntry* first = center_->NewVirtualCamera();
  VirtualFileCameraEntry* second = center_->NewVirtualCamera();
  ExternalDeviceEntry* third =
      center_->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_STREAM);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(1, first->id);
  EXPECT_EQ(2, second->id);
  EXPECT_EQ(3, third->id);
  EXPECT_EQ(200, third->cache);
  EXPECT_EQ(0xFFFF, third->device_number);
  EXPECT_EQ(nullptr, center_->NewExternalDevice(3));
  // A removed id is not handed out again.
  center_->RemoveExternalDevice(3);
  ExternalDeviceEntry* camera =
      center_->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_CAMERA);
  EXPECT_EQ(4, camera->id);
  EXPECT_EQ(0, camera->cache);
  EXPECT_EQ(-1, camera->channel_index);
  EXPECT_EQ(camera, center_->FindExternalDeviceById(4));
  EXPECT_EQ(first, center_->FindVirtualCamera(1));
  EXPECT_EQ(nullptr, center_->FindVirtualCamera(3));
}

TEST_F(RememberedDevicesTest, VirtualCamerasOpenThroughTheEngine) {
  const base::FilePath copies =
      center_->folders()->GetVirtualCameraFileDir(base::FilePath()).DirName();
  const base::FilePath copy = copies.AppendASCII("clip.png");
  ASSERT_TRUE(base::WriteFile(copy, "not a picture"));
  VirtualFileCameraEntry* entry = center_->NewVirtualCamera();
  entry->path = QString::fromStdString(copy.value());
  entry->name = "Clip";
  entry->remembered = true;
  EXPECT_EQ(entry, center_->FindVirtualCameraByPath(copy.value()));
  EXPECT_EQ(nullptr, center_->FindVirtualCameraByPath("/elsewhere.png"));
  EXPECT_FALSE(center_->OpenVirtualCamera(99));
  // The engine answers for the file: it cannot play this one.
  EXPECT_FALSE(center_->OpenVirtualCamera(entry->id));
  EXPECT_FALSE(entry->opened);
  // One that is open is not opened again.
  entry->opened = true;
  EXPECT_TRUE(center_->OpenVirtualCamera(entry->id));
  center_->CloseVirtualCamera(copy.value());
  EXPECT_FALSE(entry->opened);

  // Removed: closed first, its file deleted, the entry gone, saved.
  ASSERT_TRUE(center_->settings()->Save());
  EXPECT_NE(std::string::npos, Saved().find("clip.png"));
  entry->opened = true;
  center_->RemoveVirtualCamera(entry->id);
  EXPECT_FALSE(base::PathExists(copy));
  EXPECT_EQ(nullptr, center_->FindVirtualCamera(1));
  EXPECT_EQ(std::string::npos, Saved().find("clip.png"));
}

TEST_F(RememberedDevicesTest, InitReopensTheRememberedVirtualCameras) {
  // Two remembered files, one set to connect by itself; the engine cannot
  // play either, so each open it tries leaves the entry closed.
  VirtualFileCameraEntry* automatic = center_->NewVirtualCamera();
  automatic->path = QString::fromStdString(
      dir_.GetPath().AppendASCII("automatic.mjpeg").value());
  VirtualFileCameraEntry* manual = center_->NewVirtualCamera();
  manual->path = QString::fromStdString(
      dir_.GetPath().AppendASCII("manual.mjpeg").value());
  manual->auto_connect = false;
  automatic->remembered = manual->remembered = true;
  ASSERT_TRUE(center_->settings()->Save());
  StopCenter();
  StartCenter();
  const auto& list = center_->settings()->virtual_camera.file_list;
  ASSERT_EQ(2u, list.size());
  EXPECT_TRUE(list[0]->auto_connect);
  EXPECT_FALSE(list[1]->auto_connect);
  EXPECT_FALSE(list[0]->opened);
  EXPECT_FALSE(list[1]->opened);
  // Loaded entries take their ids from the same counter.
  EXPECT_EQ(1, list[0]->id);
  EXPECT_EQ(2, list[1]->id);
  EXPECT_EQ(3, center_->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_CAMERA)->id);
}

TEST_F(RememberedDevicesTest, RememberedWebCamerasAreDescribedOneAtATime) {
  UseStandIns();
  ExternalDeviceEntry* a = NewWebCamera("a", 0);
  ExternalDeviceEntry* b = NewWebCamera("b", -1);
  ExternalDeviceEntry* stream =
      center_->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_STREAM);
  stream->name = "Hall";
  stream->url = "rtsp://127.0.0.1/hall";
  stream->user_name = "viewer";
  stream->password = "stream-pw";
  stream->audio_as_input = true;
  ExternalDeviceEntry* c = NewWebCamera("c", 0);
  NewWebCamera("manual", 0, false);

  center_->OpenRememberedExternalDevices();
  // The stream opens at once, with its login and its 200 ms cache.
  ASSERT_EQ(1u, streams_.opened.size());
  EXPECT_EQ("rtsp://127.0.0.1/hall", streams_.opened[0].url);
  EXPECT_EQ("viewer", streams_.opened[0].user_name);
  EXPECT_EQ("stream-pw", streams_.opened[0].password);
  EXPECT_EQ(200, streams_.opened[0].delay.InMilliseconds());
  EXPECT_TRUE(streams_.opened[0].recording_device);
  EXPECT_EQ("Hall", streams_.opened[0].video_name);
  EXPECT_EQ("Hall", streams_.opened[0].audio_name);
  EXPECT_TRUE(stream->opened);
  EXPECT_EQ(41, stream->device_number);
  EXPECT_EQ(stream, center_->FindExternalDeviceByVideoId(0x00030029u));

  // One camera is asked at a time; the next after the previous answer.
  ASSERT_EQ(1u, cameras_.requests.size());
  EXPECT_EQ(a->port, cameras_.requests[0].port);
  // Described with the user's login for it.
  EXPECT_EQ("admin", cameras_.requests[0].user_name);
  EXPECT_EQ("pw-a", cameras_.requests[0].password);
  EXPECT_EQ(2u, center_->pending_camera_info().size());
  cameras_.requests[0].callback.Run(Described("a", true));
  ASSERT_EQ(1u, cameras_.opened.size()) << "a names profile 0";
  EXPECT_EQ(0, cameras_.opened[0].profile_index);
  EXPECT_TRUE(cameras_.opened[0].main_stream);
  EXPECT_EQ("a", cameras_.opened[0].info.name);
  EXPECT_EQ("admin", cameras_.opened[0].info.user_name);
  EXPECT_EQ("pw-a", cameras_.opened[0].info.password);
  EXPECT_EQ("a", cameras_.opened[0].video_name);
  EXPECT_TRUE(a->opened);
  EXPECT_TRUE(a->ptz_supported);
  EXPECT_EQ(1, a->device_number);
  EXPECT_EQ(a, center_->FindExternalDeviceByVideoId(kWebCamera1));
  EXPECT_EQ(1u, cameras_.requests.size()) << "the next waits for its task";
  ASSERT_TRUE(PumpUntil([&] { return cameras_.requests.size() == 2; }));
  EXPECT_EQ(b->port, cameras_.requests[1].port);
  EXPECT_EQ("pw-b", cameras_.requests[1].password);

  // Channel -1: described, not opened.
  cameras_.requests[1].callback.Run(Described("b", false));
  EXPECT_EQ(1u, cameras_.opened.size());
  EXPECT_EQ("b", b->camera_info.name);
  EXPECT_FALSE(b->opened);
  EXPECT_EQ(0xFFFF, b->device_number);
  ASSERT_TRUE(PumpUntil([&] { return cameras_.requests.size() == 3; }));
  EXPECT_EQ(c->port, cameras_.requests[2].port);

  // A failed answer leaves the camera closed; nothing is asked after the
  // last, and the camera not set to connect is never asked.
  IPCameraSearchResult failed;
  failed.result = -1;
  cameras_.requests[2].callback.Run(failed);
  EXPECT_FALSE(c->opened);
  EXPECT_TRUE(c->camera_info.profiles.empty());
  EXPECT_TRUE(center_->pending_camera_info().empty());
  DrainUiTasks();
  EXPECT_EQ(3u, cameras_.requests.size());
  EXPECT_EQ(1u, cameras_.opened.size());

  // Removing an open camera closes it through its module and saves.
  ASSERT_TRUE(center_->settings()->Save());
  const std::string port = std::to_string(a->port);
  EXPECT_NE(std::string::npos, Saved().find(port));
  center_->RemoveExternalDevice(a->id);
  EXPECT_EQ(std::vector<uint16_t>({1}), cameras_.closed);
  EXPECT_EQ(nullptr, center_->FindExternalDeviceByVideoId(kWebCamera1));
  EXPECT_EQ(std::string::npos, Saved().find(port));
}

TEST_F(RememberedDevicesTest, ARefusedRequestOrTheResetMovesTheQueueOn) {
  UseStandIns();
  NewWebCamera("a", 0);
  NewWebCamera("b", 0);
  NewWebCamera("c", 0);
  // A module that refuses to describe: each camera is given up in turn
  // instead of the queue stopping at the first.
  cameras_.refuse_requests = true;
  center_->OpenRememberedExternalDevices();
  ASSERT_TRUE(
      PumpUntil([&] { return center_->pending_camera_info().empty(); }));
  EXPECT_TRUE(cameras_.opened.empty());

  // The per-conference reset empties the queue: the outstanding answer
  // asks for no further camera.
  cameras_.refuse_requests = false;
  center_->OpenRememberedExternalDevices();
  ASSERT_EQ(1u, cameras_.requests.size());
  EXPECT_EQ(2u, center_->pending_camera_info().size());
  center_->ResetConferenceState();
  EXPECT_TRUE(center_->pending_camera_info().empty());
  cameras_.refuse_opens = true;
  cameras_.requests[0].callback.Run(Described("a", false));
  ASSERT_EQ(1u, cameras_.opened.size());
  EXPECT_FALSE(center_->FindExternalDeviceById(1)->opened)
      << "a refused open leaves the handle 0xFFFF";
  EXPECT_EQ(0xFFFF, center_->FindExternalDeviceById(1)->device_number);
  DrainUiTasks();
  EXPECT_EQ(1u, cameras_.requests.size());
}

TEST_F(RememberedDevicesTest, TheProgramsEngineOpensStreamsButNoLostCamera) {
  // The program's IP stream module opens a remembered stream and gives it
  // its device number; no camera answers at the cameras' addresses, so
  // each description fails, the cameras stay closed and their queue
  // drains.
  NewWebCamera("a", 0);
  NewWebCamera("b", 0);
  ExternalDeviceEntry* stream =
      center_->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_STREAM);
  center_->OpenRememberedExternalDevices();
  EXPECT_TRUE(stream->opened);
  EXPECT_NE(0xFFFF, stream->device_number);
  ASSERT_TRUE(
      PumpUntil([&] { return center_->pending_camera_info().empty(); }));
  for (const auto& entry : center_->settings()->external_device.device_list) {
    if (entry.get() != stream) {
      EXPECT_FALSE(entry->opened) << entry->name;
    }
  }
}

// A settings file with a web camera set to connect and one not: at the
// room's entry the program's IP camera module describes the first with its
// saved login (the test camera refuses any other), and opens its saved
// profile as a camera of the video module, whose stream server sees the
// login too; the second is never asked for.
TEST_F(RememberedDevicesTest, ASavedWebCameraIsDescribedWithItsLoginAtEntry) {
  std::unique_ptr<vv::test::LoginHttpServer> server = ServeMedia(
      "door.ts", onvif::test::kCameraUser, onvif::test::kCameraPassword);
  ASSERT_TRUE(server);
  vv::test::LoginHttpServer& http = *server;
  onvif::test::CameraDescription description =
      onvif::test::CameraWithProfiles(2);
  description.profiles[1].stream_uri =
      "http://127.0.0.1:" + std::to_string(http.port()) + "/door.ts";
  description.login = onvif::test::CameraLogin::kHttpDigest;
  description.user = onvif::test::kCameraUser;
  description.password = onvif::test::kCameraPassword;
  auto camera = onvif::test::StartCamera(description);
  ASSERT_TRUE(camera);

  struct Saved {
    const char* name;
    bool auto_connect;
  } const kSaved[] = {{"Door", true}, {"Yard", false}};
  std::vector<int32_t> ids;
  for (const Saved& saved : kSaved) {
    ExternalDeviceEntry* entry =
        center_->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_CAMERA);
    entry->name = saved.name;
    entry->address = "127.0.0.1";
    entry->port = camera->http_port();
    entry->user_name = onvif::test::kCameraUser;
    entry->password = onvif::test::kCameraPassword;
    entry->channel_index = 1;
    entry->main_stream = true;
    entry->auto_connect = saved.auto_connect;
    entry->remembered = true;
    ids.push_back(entry->id);
  }
  ASSERT_TRUE(center_->settings()->Save());
  StopCenter();
  ASSERT_NO_FATAL_FAILURE(StartCenter());

  auto* module = dynamic_cast<IPCameraModule*>(
      SharedData::Instance()->module(HubModuleKind::kIPCamera));
  ASSERT_NE(nullptr, module);
  EXPECT_TRUE(camera->requests().empty()) << "nothing is asked before entry";
  center_->OpenRememberedExternalDevices();
  ExternalDeviceEntry* door = center_->FindExternalDeviceById(ids[0]);
  ASSERT_NE(nullptr, door);
  ASSERT_TRUE(PumpUntil([door] { return door->opened; }))
      << "the remembered camera never opened";
  EXPECT_EQ("Brivantel TestCam", door->camera_info.name);
  EXPECT_TRUE(door->ptz_supported);
  ASSERT_EQ(2u, door->camera_info.profiles.size());
  bool authorized = false;
  for (const auto& request : camera->RequestsOf("GetProfiles"))
    authorized = authorized || request.authorized;
  EXPECT_TRUE(authorized) << "the description was read with the login";
  EXPECT_FALSE(
      onvif::test::AnyRequestHolds(*camera, onvif::test::kCameraPassword));
  EXPECT_EQ(1u, module->camera_count());
  ASSERT_NE(nullptr, module->camera(door->device_number));
  EXPECT_EQ(door, center_->FindExternalDeviceByVideoId(0x00020000u |
                                                       door->device_number));
  Video* video = center_->engine_holder()->video();
  EXPECT_TRUE(PumpUntil([video] {
    return video->GetLocalVideoDeviceCount() == ThreeCameras::kCount + 1;
  })) << "the camera's picture never became a camera";
  EXPECT_GE(http.served(), 1);
  EXPECT_TRUE(center_->pending_camera_info().empty());
  EXPECT_FALSE(center_->FindExternalDeviceById(ids[1])->opened);
  EXPECT_TRUE(
      center_->FindExternalDeviceById(ids[1])->camera_info.name.empty());

  center_->RemoveExternalDevice(door->id);
  EXPECT_EQ(0u, module->camera_count());
  EXPECT_EQ(ThreeCameras::kCount, video->GetLocalVideoDeviceCount());
}

// A settings file with one network stream set to connect and one not: at
// the room's entry the program's IP stream module opens the first with its
// saved address, login and cache, the server sees the login, and the
// stream's picture becomes a camera of the video module until the entry is
// removed.
TEST_F(RememberedDevicesTest, ASavedStreamSetToConnectOpensAtEntryAsACamera) {
  std::unique_ptr<vv::test::LoginHttpServer> server =
      ServeMedia("hall.ts", "viewer", "hall:pw@1");
  ASSERT_TRUE(server);
  vv::test::LoginHttpServer& http = *server;
  const std::string url =
      "http://127.0.0.1:" + std::to_string(http.port()) + "/hall.ts";
  ExternalDeviceEntry* hall =
      center_->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_STREAM);
  hall->name = "Hall";
  hall->url = url;
  hall->user_name = "viewer";
  hall->password = "hall:pw@1";
  hall->remembered = true;
  ExternalDeviceEntry* manual =
      center_->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_STREAM);
  manual->name = "Manual";
  manual->url = url;
  manual->auto_connect = false;
  manual->remembered = true;
  const int32_t hall_id = hall->id;
  const int32_t manual_id = manual->id;
  ASSERT_TRUE(center_->settings()->Save());
  // The entries go with the center; the loaded ones take their place.
  StopCenter();
  ASSERT_NO_FATAL_FAILURE(StartCenter());

  auto* module = dynamic_cast<IPStreamModule*>(
      SharedData::Instance()->module(HubModuleKind::kIPStream));
  ASSERT_NE(nullptr, module);
  ASSERT_EQ(0u, module->stream_count()) << "nothing opens before the entry";
  center_->OpenRememberedExternalDevices();
  ExternalDeviceEntry* loaded = center_->FindExternalDeviceById(hall_id);
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ(url, loaded->url);
  EXPECT_TRUE(loaded->opened);
  ASSERT_NE(nullptr, center_->FindExternalDeviceById(manual_id));
  EXPECT_FALSE(center_->FindExternalDeviceById(manual_id)->opened);
  ASSERT_EQ(1u, module->stream_count());
  ASSERT_NE(nullptr, module->stream(loaded->device_number));
  Video* video = center_->engine_holder()->video();
  EXPECT_TRUE(PumpUntil([video] {
    return video->GetLocalVideoDeviceCount() == ThreeCameras::kCount + 1;
  })) << "the stream's picture never became a camera";
  EXPECT_GE(http.served(), 1);

  center_->RemoveExternalDevice(loaded->id);
  EXPECT_EQ(0u, module->stream_count());
  EXPECT_EQ(ThreeCameras::kCount, video->GetLocalVideoDeviceCount());
}

// A remembered picture file set to connect is a camera of the program's
// engine after the start, one that is not set to connect is not; closing
// and removing take the camera away.
TEST_F(RememberedDevicesTest, ARememberedPictureIsACameraUntilRemoved) {
  const base::FilePath copies =
      center_->folders()->GetVirtualCameraFileDir(base::FilePath()).DirName();
  const std::string png = copies.AppendASCII("green.png").value();
  const std::string command =
      "ffmpeg -v error -y -f lavfi -i color=c=green:s=320x240 -frames:v 1 '" +
      png + "'";
  ASSERT_EQ(0, std::system(command.c_str()));
  VirtualFileCameraEntry* automatic = center_->NewVirtualCamera();
  automatic->path = QString::fromStdString(png);
  automatic->name = "Green";
  VirtualFileCameraEntry* manual = center_->NewVirtualCamera();
  manual->path = QString::fromStdString(png);
  manual->auto_connect = false;
  automatic->remembered = manual->remembered = true;
  ASSERT_TRUE(center_->settings()->Save());
  StopCenter();
  jrtc::SetCameraFactoryMaker(ThreeCameras::Maker());
  center_ = ConfDataCenter::GetInstance(true);
  ASSERT_TRUE(center_->Init(nullptr));
  Video* video = center_->engine_holder()->video();
  ASSERT_TRUE(PumpUntil([video] {
    return video->GetLocalVideoDeviceCount() == ThreeCameras::kCount + 1;
  })) << "the picture did not become a camera";
  const auto& list = center_->settings()->virtual_camera.file_list;
  ASSERT_EQ(2u, list.size());
  EXPECT_TRUE(list[0]->opened);
  EXPECT_FALSE(list[1]->opened);
  std::vector<LocalVideoDevice> cameras;
  video->GetLocalVideoDevices(&cameras);
  bool named = false;
  for (const LocalVideoDevice& camera : cameras)
    named = named || camera.name == "Green";
  EXPECT_TRUE(named) << "the picture's camera has the entry's name";

  center_->CloseVirtualCamera(png);
  EXPECT_FALSE(list[0]->opened);
  EXPECT_EQ(ThreeCameras::kCount, video->GetLocalVideoDeviceCount());
  EXPECT_TRUE(center_->OpenVirtualCamera(list[0]->id));
  EXPECT_EQ(ThreeCameras::kCount + 1, video->GetLocalVideoDeviceCount());
  center_->RemoveVirtualCamera(list[0]->id);
  EXPECT_EQ(ThreeCameras::kCount, video->GetLocalVideoDeviceCount());
  EXPECT_EQ(1u, list.size());
}

TEST_F(RememberedDevicesTest, UninitClosesWhatItsModulesHold) {
  UseStandIns();
  ExternalDeviceEntry* held = NewWebCamera("held", 0);
  held->device_number = 5;  // not marked open, but holding a handle
  ExternalDeviceEntry* open =
      center_->NewExternalDevice(EXTERNAL_DEVICE_NETWORK_STREAM);
  open->opened = true;
  open->device_number = 7;
  NewWebCamera("closed", 0);
  center_->CloseAllExternalDevices();
  EXPECT_EQ(std::vector<uint16_t>({5}), cameras_.closed);
  EXPECT_EQ(std::vector<uint16_t>({7}), streams_.closed);
  EXPECT_EQ(5, held->device_number) << "the entries stay as they are";
  EXPECT_TRUE(open->opened);
  cameras_.closed.clear();
  streams_.closed.clear();
  StopCenter();
  EXPECT_EQ(std::vector<uint16_t>({5}), cameras_.closed);
  EXPECT_EQ(std::vector<uint16_t>({7}), streams_.closed);
}

}  // namespace
}  // namespace conf
