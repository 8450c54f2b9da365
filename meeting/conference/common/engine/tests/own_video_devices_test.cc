// The own attendee's video devices in the hub: rebuilt from the video
// module's cameras and the presets, with the main device chosen when the
// listed one is gone, and every camera that came or went told to the
// video module.
#include <stdio.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "meeting/conference/common/engine/channel_only_hub_modules.h"
#include "meeting/conference/common/engine/local_video_device_source.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {
namespace {

// The video module's cameras, as a test sets them.
class FakeCameras : public LocalVideoDeviceSource {
 public:
  void Add(uint32_t id, const std::string& name, const std::string& key) {
    LocalVideoDevice camera;
    camera.id = id;
    camera.name = name;
    camera.id_string = key;
    cameras.push_back(camera);
  }

  // LocalVideoDeviceSource:
  void GetLocalVideoDevices(std::vector<LocalVideoDevice>* list) override {
    *list = cameras;
  }
  void GetLocalVideoDevice(LocalVideoDevice* record, uint32_t device) override {
    *record = LocalVideoDevice();
    for (const LocalVideoDevice& camera : cameras) {
      if (camera.id == device)
        *record = camera;
    }
  }
  int32_t FindLocalVideoDevice(const std::string& key) override {
    for (const LocalVideoDevice& camera : cameras) {
      if (camera.id_string == key)
        return static_cast<int32_t>(camera.id);
    }
    return -1;
  }
  void ClientAddVideoDevice(int32_t main, uint32_t device) override {
    calls.push_back("add " + std::to_string(main) + " " +
                    std::to_string(device));
  }
  void ClientRemoveVideoDevice(int32_t main, uint32_t device) override {
    calls.push_back("remove " + std::to_string(main) + " " +
                    std::to_string(device));
  }

  std::vector<LocalVideoDevice> cameras;
  std::vector<std::string> calls;
};

class CameraHubModule : public HubModule {
 public:
  explicit CameraHubModule(FakeCameras* cameras) : cameras_(cameras) {}
  LocalVideoDeviceSource* GetLocalVideoDeviceSource() override {
    return cameras_;
  }

 private:
  FakeCameras* const cameras_;
};

std::unique_ptr<HubModule> MakeCameraHubModule(FakeCameras* cameras,
                                               SharedData*) {
  return std::make_unique<CameraHubModule>(cameras);
}

// Camera ids by kind (bits 16 to 19).
constexpr uint32_t kCamA = 0x20001;  // kind 2
constexpr uint32_t kCamB = 0x10002;  // kind 1
constexpr uint32_t kCamC = 0x50003;  // kind 5
constexpr uint32_t kCamD = 0x60004;  // kind 6
constexpr uint32_t kCamE = 0x30005;  // kind 3
constexpr uint32_t kNoMain = 0xFFFFFFFF;

class OwnVideoDevicesTest : public testing::Test {
 protected:
  // A hub whose video slot has the fake cameras; the own attendee is
  // "Alice" with `main` as main device.
  std::unique_ptr<SharedData> MakeHub(uint32_t main = 0) {
    HubModuleFactories factories = ChannelOnlyHubModuleFactories();
    factories[static_cast<int>(HubModuleKind::kVideo)] =
        base::BindRepeating(&MakeCameraHubModule, &cameras_);
    auto hub = std::make_unique<SharedData>(factories, HubMediaEngineFactory());
    QConfAttendee own;
    own.Mutable()->set_name("Alice");
    own.Mutable()->set_main_video_device(main);
    own.Mutable()->mutable_base()->set_account("alice");
    own.Mutable()->mutable_base()->set_sequence(10);
    hub->SetOwnAttendee(own);
    return hub;
  }
  static std::vector<uint32_t> Listed(const SharedData& hub) {
    std::vector<uint32_t> ids;
    for (const VideoDeviceState& s : hub.GetOwnAttendee().Get().video_devices())
      ids.push_back(s.device_id());
    return ids;
  }

  base::MessageLoop loop_;
  FakeCameras cameras_;
};

TEST_F(OwnVideoDevicesTest, NewCamerasTakeThePresetsAndListedOnesKeepTheirs) {
  cameras_.Add(kCamA, "Cam A", "usb-a");
  cameras_.Add(kCamB, "Cam B", "usb-b");
  cameras_.Add(kCamC, "Cam C", "usb-c");
  cameras_.Add(kCamD, "Cam D", "usb-d");
  cameras_.Add(kCamE, "Cam E", "usb-e");
  std::unique_ptr<SharedData> hub = MakeHub();
  VideoDevicePresets* presets = hub->mutable_video_presets();
  presets->remote_preview_allowed = {"usb-b"};
  presets->removed_devices = {"usb-e"};
  presets->names["usb-b"] = "Front";
  presets->show_texts["usb-b"] = "Desk";
  presets->levels["usb-b"] = 13;  // only three bits are kept
  presets->orientations["usb-b"] = {90, 1, 0};
  presets->orientations["usb-c"] = {45, 0, 1};
  // The start builds the list.
  ASSERT_TRUE(hub->Init(nullptr, MakeDefaultEngineStartOptions()));

  struct Case {
    uint32_t id;
    uint32_t flags;
    const char* name;
    const char* show_text;
  } kCases[] = {
      // Never allowed: remote preview prohibited; kind 2 shows its name.
      {kCamA, 1u, "Cam A", "Cam A"},
      // Allowed, level 13 & 7, 90 degrees, switch A.
      {kCamB, (5u << 16) | (1u << 19) | 4u, "Front", "Desk"},
      // 45 degrees is no rotation; switch B; kind 5 shows the own name.
      {kCamC, 1u | 8u, "Cam C", "Alice"},
      // Kind 6 shows nothing.
      {kCamD, 1u, "Cam D", ""},
  };
  const QConfAttendee own = hub->GetOwnAttendee();
  EXPECT_EQ((std::vector<uint32_t>{kCamA, kCamB, kCamC, kCamD}), Listed(*hub));
  for (const Case& c : kCases) {
    const VideoDeviceState* state = own.FindVideoDevice(c.id);
    ASSERT_NE(nullptr, state) << c.id;
    EXPECT_EQ(c.flags, state->flags()) << c.id;
    EXPECT_EQ(c.name, state->name()) << c.id;
    EXPECT_EQ(c.show_text, state->showtext()) << c.id;
  }
  // The first camera of a kind other than 4 and 6 became main.
  EXPECT_EQ(kCamA, own.Get().main_video_device());

  // Presets that change later do not touch listed cameras, even a previewing
  // one.
  QConfAttendee previewing = hub->GetOwnAttendee();
  previewing.Mutable()->mutable_video_devices(0)->set_flags(1u | 2u);
  hub->SetOwnAttendee(previewing);
  presets->names["usb-a"] = "Renamed";
  presets->remote_preview_allowed.insert("usb-a");
  hub->RefreshOwnVideoDevices();
  const QConfAttendee refreshed = hub->GetOwnAttendee();
  const VideoDeviceState* kept = refreshed.FindVideoDevice(kCamA);
  ASSERT_NE(nullptr, kept);
  EXPECT_EQ(1u | 2u, kept->flags());
  EXPECT_EQ("Cam A", kept->name());

  // The show texts follow the presets again on their own refresh.
  presets->show_texts["usb-a"] = "Corner";
  presets->show_texts.erase("usb-b");
  hub->RefreshOwnVideoDeviceNames();
  EXPECT_EQ("Corner", hub->GetOwnAttendee().FindVideoDevice(kCamA)->showtext());
  EXPECT_EQ("", hub->GetOwnAttendee().FindVideoDevice(kCamB)->showtext());
  EXPECT_EQ("Front", hub->GetOwnAttendee().FindVideoDevice(kCamB)->name());
  hub->Shutdown();
}

TEST_F(OwnVideoDevicesTest, MainDeviceIsKeptPreferredOrTheFirstUsable) {
  struct Case {
    const char* name;
    std::vector<uint32_t> cameras;
    uint32_t main;
    const char* preferred;
    uint32_t expected;
  } kCases[] = {
      {"listed main stays", {kCamA, kCamB}, kCamB, "usb-a", kCamB},
      {"preferred when missing", {kCamA, kCamB}, 0x99, "usb-b", kCamB},
      {"unknown preferred", {kCamD, kCamA}, 0x99, "usb-x", kCamA},
      {"first of kind not 4 or 6", {kCamD, 0x40007, kCamC}, 0, "", kCamC},
      {"only kinds 4 and 6", {kCamD, 0x40007}, 0, "", kNoMain},
      {"no camera", {}, kCamA, "usb-a", kNoMain},
  };
  for (const Case& c : kCases) {
    cameras_.cameras.clear();
    for (uint32_t id : c.cameras)
      cameras_.Add(id, "Cam", "usb-" + std::to_string(id));
    // The preferred keys of the table name the first cameras.
    if (!c.cameras.empty())
      cameras_.cameras[0].id_string = "usb-a";
    if (c.cameras.size() > 1)
      cameras_.cameras[1].id_string = "usb-b";
    std::unique_ptr<SharedData> hub = MakeHub(c.main);
    hub->mutable_video_presets()->preferred_main_device = c.preferred;
    ASSERT_TRUE(hub->Init(nullptr, MakeDefaultEngineStartOptions()));
    EXPECT_EQ(c.expected, hub->GetOwnAttendee().Get().main_video_device())
        << c.name;
    hub->Shutdown();
  }
}

// The preferred camera listed after another one (a picture file opened as a
// camera after the machine's cameras) takes the main place from the camera
// that stood in for it; a camera the user chose as main keeps it.
TEST_F(OwnVideoDevicesTest, APreferredCameraThatComesLaterBecomesMain) {
  struct Case {
    const char* name;
    const char* preferred;
    bool chosen;
    uint32_t expected;
  } const kCases[] = {
      {"the preferred camera takes over", "usb-c", false, kCamC},
      {"another camera does not", "usb-x", false, kCamA},
      {"no camera is preferred", "", false, kCamA},
      {"the user's choice stays", "usb-c", true, kCamA},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    cameras_.cameras.clear();
    cameras_.Add(kCamA, "Cam A", "usb-a");
    std::unique_ptr<SharedData> hub = MakeHub(kNoMain);
    hub->mutable_video_presets()->preferred_main_device = c.preferred;
    ASSERT_TRUE(hub->Init(nullptr, MakeDefaultEngineStartOptions()));
    EXPECT_EQ(kCamA, hub->GetOwnAttendee().Get().main_video_device());
    if (c.chosen) {
      EXPECT_EQ(0, hub->SwitchMainVideo(kCamA));
    }
    cameras_.Add(kCamC, "Cam C", "usb-c");
    hub->OnLocalVideoDevicesChanged();
    EXPECT_EQ(c.expected, hub->GetOwnAttendee().Get().main_video_device());
    // Once main, the preferred camera stays so when others come.
    cameras_.Add(kCamE, "Cam E", "usb-e");
    hub->OnLocalVideoDevicesChanged();
    EXPECT_EQ(c.expected, hub->GetOwnAttendee().Get().main_video_device());
    hub->Shutdown();
  }
}

TEST_F(OwnVideoDevicesTest, DefaultShowTextByKind) {
  cameras_.Add(kCamA, "Cam A", "usb-a");    // kind 2
  cameras_.Add(kCamE, "Cam E", "usb-e");    // kind 3
  cameras_.Add(0x40007, "Cam F", "usb-f");  // kind 4
  cameras_.Add(kCamB, "Cam B", "usb-b");    // kind 1
  cameras_.Add(kCamD, "Cam D", "usb-d");    // kind 6
  cameras_.Add(kCamC, "Cam C", "usb-c");    // kind 5
  std::unique_ptr<SharedData> hub = MakeHub();
  ASSERT_TRUE(hub->Init(nullptr, MakeDefaultEngineStartOptions()));
  struct Case {
    uint32_t id;
    const char* text;
  } kCases[] = {
      {kCamA, "Cam A"},   {kCamE, "Cam E"}, {0x40007, "Cam F"},
      {0x20009, "Alice"},  // kind 2 the module does not have
      {kCamB, ""},        {kCamD, ""},      {kCamC, "Alice"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.text, hub->DefaultVideoDeviceShowText(c.id)) << c.id;
  hub->Shutdown();
}

TEST_F(OwnVideoDevicesTest, EnableAndDisableOneCameraAtATime) {
  cameras_.Add(kCamA, "Cam A", "usb-a");
  cameras_.Add(kCamB, "Cam B", "usb-b");
  std::unique_ptr<SharedData> hub = MakeHub();
  ASSERT_TRUE(hub->Init(nullptr, MakeDefaultEngineStartOptions()));
  ASSERT_EQ((std::vector<uint32_t>{kCamA, kCamB}), Listed(*hub));
  const uint32_t sequence = hub->GetOwnAttendee().Get().base().sequence();
  const std::set<std::string>& removed = hub->video_presets().removed_devices;

  // A device the video module does not have changes nothing.
  EXPECT_EQ(-2000, hub->DisableVideoDevice(0x20042));
  EXPECT_EQ(-2000, hub->EnableVideoDevice(0x20042));
  EXPECT_TRUE(removed.empty());

  struct Step {
    bool enable;
    int32_t result;
    std::vector<uint32_t> listed;
    bool removed;
    const char* call;  // to the video module, or null
  } kSteps[] = {
      {false, 0, {kCamB}, true, "remove 131073 131073"},
      // Known, no longer listed: the removal is kept, -2000.
      {false, -2000, {kCamB}, true, nullptr},
      {true, 0, {kCamA, kCamB}, false, "add 65538 131073"},
      {true, -2000, {kCamA, kCamB}, false, nullptr},
  };
  uint32_t bumps = 0;
  for (const Step& step : kSteps) {
    cameras_.calls.clear();
    EXPECT_EQ(step.result, step.enable ? hub->EnableVideoDevice(kCamA)
                                       : hub->DisableVideoDevice(kCamA));
    EXPECT_EQ(step.listed, Listed(*hub));
    EXPECT_EQ(step.removed, removed.count("usb-a") == 1);
    if (step.call) {
      ++bumps;
      EXPECT_EQ(std::vector<std::string>{step.call}, cameras_.calls);
    } else {
      EXPECT_TRUE(cameras_.calls.empty());
    }
    EXPECT_EQ(sequence + bumps, hub->GetOwnAttendee().Get().base().sequence());
  }
  hub->Shutdown();
}

TEST_F(OwnVideoDevicesTest, ACameraListChangeRefreshesWhileStarted) {
  cameras_.Add(kCamA, "Cam A", "usb-a");
  std::unique_ptr<SharedData> hub = MakeHub();
  QConfAttendee own = hub->GetOwnAttendee();
  own.Mutable()->add_video_devices()->set_device_id(kCamD);
  hub->SetOwnAttendee(own);
  // Not started: nothing.
  hub->OnLocalVideoDevicesChanged();
  EXPECT_EQ(std::vector<uint32_t>{kCamD}, Listed(*hub));
  ASSERT_TRUE(hub->Init(nullptr, MakeDefaultEngineStartOptions()));
  EXPECT_EQ(std::vector<uint32_t>{kCamA}, Listed(*hub));
  const uint32_t sequence = hub->GetOwnAttendee().Get().base().sequence();

  // The video module hears of the camera that came, with the main device
  // before the change.
  const std::string main_before =
      std::to_string(hub->GetOwnAttendee().Get().main_video_device());
  cameras_.calls.clear();
  cameras_.Add(kCamC, "Cam C", "usb-c");
  hub->OnLocalVideoDevicesChanged();
  EXPECT_EQ((std::vector<uint32_t>{kCamA, kCamC}), Listed(*hub));
  EXPECT_EQ(sequence + 1, hub->GetOwnAttendee().Get().base().sequence());
  EXPECT_EQ(std::vector<std::string>{"add " + main_before + " " +
                                     std::to_string(kCamC)},
            cameras_.calls);

  // From another thread the refresh runs on the hub's thread; the module
  // hears of the camera that went.
  cameras_.calls.clear();
  cameras_.cameras.erase(cameras_.cameras.begin());
  std::thread other([&] { hub->OnLocalVideoDevicesChanged(); });
  other.join();
  EXPECT_EQ((std::vector<uint32_t>{kCamA, kCamC}), Listed(*hub));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(std::vector<uint32_t>{kCamC}, Listed(*hub));
  EXPECT_EQ(kCamC, hub->GetOwnAttendee().Get().main_video_device());
  EXPECT_EQ(std::vector<std::string>{"remove " + std::to_string(kCamA) + " " +
                                     std::to_string(kCamA)},
            cameras_.calls);

  // Two cameras at once: the module hears of each.
  cameras_.calls.clear();
  const std::string main_now =
      std::to_string(hub->GetOwnAttendee().Get().main_video_device());
  cameras_.Add(kCamE, "Cam E", "usb-e");
  cameras_.Add(kCamB, "Cam B", "usb-b");
  hub->OnLocalVideoDevicesChanged();
  EXPECT_EQ(3u, Listed(*hub).size());
  const std::set<std::string> added = {
      "add " + main_now + " " + std::to_string(kCamE),
      "add " + main_now + " " + std::to_string(kCamB)};
  EXPECT_EQ(added, std::set<std::string>(cameras_.calls.begin(),
                                         cameras_.calls.end()));
  EXPECT_EQ(2u, cameras_.calls.size());
  // Nothing changed: nothing to tell.
  cameras_.calls.clear();
  hub->OnLocalVideoDevicesChanged();
  EXPECT_TRUE(cameras_.calls.empty());
  // Stopped: the list stays as it was.
  const std::vector<uint32_t> listed = Listed(*hub);
  hub->Shutdown();
  cameras_.cameras.pop_back();
  hub->OnLocalVideoDevicesChanged();
  EXPECT_EQ(listed, Listed(*hub));
  EXPECT_TRUE(cameras_.calls.empty());
}

// A setting of one camera: an unknown device changes nothing; a known one
// keeps the preset, and only a listed one takes it in the own record.
TEST_F(OwnVideoDevicesTest, ASettingKeepsThePresetAndChangesAListedCamera) {
  cameras_.Add(kCamA, "Cam A", "usb-a");
  cameras_.Add(kCamE, "Cam E", "usb-e");
  std::unique_ptr<SharedData> hub = MakeHub();
  hub->mutable_video_presets()->removed_devices = {"usb-e"};
  hub->mutable_video_presets()->remote_preview_allowed = {"usb-a"};
  ASSERT_TRUE(hub->Init(nullptr, MakeDefaultEngineStartOptions()));
  ASSERT_EQ(std::vector<uint32_t>{kCamA}, Listed(*hub));
  const VideoDevicePresets& presets = hub->video_presets();
  const auto own = [&] { return hub->GetOwnAttendee(); };
  struct Case {
    const char* name;
    std::function<int32_t(SharedData*, uint32_t)> set;
    // The preset of "usb-e" (known, not listed) and the own record's
    // camera A after the setting.
    std::function<bool()> e_preset;
    std::function<bool()> a_changed;
  } const kCases[] = {
      {"SetRemotePreviewProhibited",
       [](SharedData* h, uint32_t d) {
         return h->SetRemotePreviewProhibited(d, false);
       },
       [&] { return presets.remote_preview_allowed.count("usb-e") == 1; },
       [&] { return !own().IsVideoDevicePreviewProhibited(kCamA); }},
      {"SetRemotePreviewProhibited(true)",
       [](SharedData* h, uint32_t d) {
         return h->SetRemotePreviewProhibited(d, true);
       },
       [&] { return presets.remote_preview_allowed.count("usb-e") == 0; },
       [&] { return own().IsVideoDevicePreviewProhibited(kCamA); }},
      {"SetVideoDeviceShowText",
       [](SharedData* h, uint32_t d) {
         return h->SetVideoDeviceShowText(d, "Desk");
       },
       [&] { return presets.show_texts.at("usb-e") == "Desk"; },
       [&] {
         return hub->GetOwnAttendee().FindVideoDevice(kCamA)->showtext() ==
                "Desk";
       }},
      // An empty text drops the preset and shows the default (kind 2: the
      // camera's name).
      {"SetVideoDeviceShowText empty",
       [](SharedData* h, uint32_t d) {
         return h->SetVideoDeviceShowText(d, "");
       },
       [&] { return presets.show_texts.count("usb-e") == 0; },
       [&] {
         return hub->GetOwnAttendee().FindVideoDevice(kCamA)->showtext() ==
                "Cam A";
       }},
      {"SetVideoDeviceName",
       [](SharedData* h, uint32_t d) {
         return h->SetVideoDeviceName(d, "Front");
       },
       [&] { return presets.names.at("usb-e") == "Front"; },
       [&] {
         return hub->GetOwnAttendee().FindVideoDevice(kCamA)->name() == "Front";
       }},
      {"SetVideoDeviceLevel",
       [](SharedData* h, uint32_t d) { return h->SetVideoDeviceLevel(d, 5); },
       [&] { return presets.levels.at("usb-e") == 5; },
       [&] { return own().GetVideoDeviceLevel(kCamA) == 5u; }},
      {"SetVideoDeviceOrientation",
       [](SharedData* h, uint32_t d) {
         return h->SetVideoDeviceOrientation(d, 180, false, true);
       },
       [&] { return presets.orientations.at("usb-e").rotation == 180; },
       [&] {
         return own().GetVideoDeviceRotation(kCamA) == 180 &&
                own().GetVideoDeviceMirror(kCamA) ==
                    VideoDeviceMirror{false, true};
       }},
      {"SwitchMainVideo",
       [](SharedData* h, uint32_t d) { return h->SwitchMainVideo(d); },
       [] { return true; },
       [&] {
         return hub->GetOwnAttendee().Get().main_video_device() == kCamA;
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const VideoDevicePresets before = presets;
    EXPECT_EQ(-2000, c.set(hub.get(), 0x20042));
    EXPECT_EQ(before.names, presets.names);
    EXPECT_EQ(before.show_texts, presets.show_texts);
    EXPECT_EQ(before.remote_preview_allowed, presets.remote_preview_allowed);
    EXPECT_EQ(-2000, c.set(hub.get(), kCamE));
    EXPECT_TRUE(c.e_preset());
    EXPECT_EQ(std::vector<uint32_t>{kCamA}, Listed(*hub));
    // Outside a room the record changes and the request is not sent.
    EXPECT_EQ(0, c.set(hub.get(), kCamA));
    EXPECT_TRUE(c.a_changed());
  }
  hub->Shutdown();
}

// The orientation is refused before anything while the start options turn
// it off.
TEST_F(OwnVideoDevicesTest, OrientationNeedsItsStartOption) {
  cameras_.Add(kCamA, "Cam A", "usb-a");
  std::unique_ptr<SharedData> hub = MakeHub();
  EngineStartOptions options = MakeDefaultEngineStartOptions();
  options.video_orientation_enabled = 0;
  ASSERT_TRUE(hub->Init(nullptr, options));
  EXPECT_EQ(-2000, hub->SetVideoDeviceOrientation(kCamA, 90, true, true));
  EXPECT_TRUE(hub->video_presets().orientations.empty());
  const QConfAttendee own = hub->GetOwnAttendee();
  EXPECT_EQ(0, own.GetVideoDeviceRotation(kCamA));
  EXPECT_EQ((VideoDeviceMirror{false, false}), own.GetVideoDeviceMirror(kCamA));
  hub->Shutdown();
}

// The cameras are listed at the start, before an entry names the own
// attendee: the entry gives the ones without a show text of their own its
// name, and leaves the others as they are.
TEST_F(OwnVideoDevicesTest, TheEntryNamesTheCamerasThatShowTheOwnName) {
  cameras_.Add(kCamC, "Cam C", "usb-c");
  cameras_.Add(kCamA, "Cam A", "usb-a");
  cameras_.Add(kCamE, "Cam E", "usb-e");
  cameras_.Add(kCamD, "Cam D", "usb-d");
  std::unique_ptr<SharedData> hub = MakeHub();
  QConfAttendee unnamed = hub->GetOwnAttendee();
  unnamed.Mutable()->clear_name();
  hub->SetOwnAttendee(unnamed);
  hub->mutable_video_presets()->show_texts["usb-e"] = "Desk";
  ASSERT_TRUE(hub->Init(nullptr, MakeDefaultEngineStartOptions()));
  EXPECT_EQ("", hub->GetOwnAttendee().FindVideoDevice(kCamC)->showtext());

  EntryConferenceParams params;
  snprintf(params.account, sizeof(params.account), "%s", "alice");
  snprintf(params.name, sizeof(params.name), "%s", "  Alice Liddell ");
  hub->ApplyEntryParams(params);
  const QConfAttendee own = hub->GetOwnAttendee();
  struct Case {
    uint32_t id;
    const char* show_text;
  } const kCases[] = {
      {kCamC, "Alice Liddell"},  // kind 5: the own name
      {kCamA, "Cam A"},          // kind 2: its own name
      {kCamE, "Desk"},           // the user's text
      {kCamD, ""},               // kind 6: nothing
  };
  for (const Case& c : kCases) {
    const VideoDeviceState* state = own.FindVideoDevice(c.id);
    ASSERT_NE(nullptr, state) << c.id;
    EXPECT_EQ(c.show_text, state->showtext()) << c.id;
  }

  // Without a nickname the entry names the own attendee by its account.
  params.name[0] = '\0';
  hub->ApplyEntryParams(params);
  EXPECT_EQ("alice", hub->GetOwnAttendee().FindVideoDevice(kCamC)->showtext());
  hub->Shutdown();
}

}  // namespace
}  // namespace conf
