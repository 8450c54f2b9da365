// Loading the default, user and fixed settings files and saving the user
// file, over real files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/values.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_files_fixture.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_test_data_center.h"
#include "meeting/conference/ui/include/tests/log_capture.h"
#include "nlohmann/json.hpp"

namespace conf {
namespace {

using ConfSettingFilesTest = SettingsFilesTest;

QKeySequence Key(const char* text) {
  return QKeySequence::fromString(text, QKeySequence::PortableText);
}

// Each file sets the play volume; the default and user files the capture
// rate; the default and fixed files the fill mode; only the user file the
// page number. All three name a microphone and a camera (the user file's
// alone count) and give a hot key (the default file's only to the reset).
const char kDefaultFile[] = R"({"media_player":{"play":{"volume":11}},
    "screen_share":{"capture_fps":1}, "video":{"fill_mode":5,
    "main_guid":"default-cam"}, "audio":{"input_guid":"default-mic"},
    "hotkey":{"key_list":[{"state":2,"key":"Ctrl+F1"}]}})";
const char kUserFile[] =
    R"({"version":"2.0","media_player":{"play":{"volume":22}},
    "screen_share":{"capture_fps":2},"whiteboard":{"document":{"page_number":44}},
    "video":{"main_guid":"user-cam"}, "audio":{"input_guid":"user-mic"},
    "hotkey":{"key_list":[{"state":1,"key":"Alt+S"},{"state":2,"key":"Ctrl+F2"}]}})";
const char kOtherVersionUserFile[] =
    R"({"version":"2","media_player":{"play":{"volume":22}},
    "screen_share":{"capture_fps":2},"whiteboard":{"document":{"page_number":44}},
    "video":{"main_guid":"user-cam"}, "audio":{"input_guid":"user-mic"},
    "virtual_camera":{"file_list":[{"path":"/clip.mp4"}]},
    "external_device":{"device_list":[{"type":2,"url":"rtsp://x"}]},
    "hotkey":{"key_list":[{"state":1,"key":"Alt+S"},{"state":2,"key":"Ctrl+F2"}]}})";
const char kFixedFile[] = R"({"media_player":{"play":{"volume":33}},
    "video":{"fill_mode":7,"main_guid":"fixed-cam"},"audio":{"input_guid":"fixed-mic"},
    "hotkey":{"key_list":[{"state":1,"key":"Alt+S"},{"state":1,"key":"Alt+E"},
    {"state":2,"key":"Ctrl+F3"}]}})";

TEST_F(ConfSettingFilesTest, TheThreeFilesLayerUnderTheVersionRule) {
  struct Case {
    const char* name;
    const char* defaults;
    const char* user;
    const char* fixed;
    int volume, capture_fps, fill_mode, page_number;
    const char* main_guid;
    const char* input_guid;
    // The current hot keys of types 1 and 2, and the reset's key of type 0.
    const char* current_1;
    const char* current_2;
    const char* default_0;
  } const kCases[] = {
      {"none", nullptr, nullptr, nullptr, 80, 6, 1, 10, "", "", "Alt+E",
       "Alt+B", "Alt+S"},
      {"default", kDefaultFile, nullptr, nullptr, 11, 1, 5, 10, "", "", "Alt+E",
       "Alt+B", "Ctrl+F1"},
      {"user", nullptr, kUserFile, nullptr, 22, 2, 1, 44, "user-cam",
       "user-mic", "Ctrl+F2", "Alt+B", "Alt+S"},
      {"fixed", nullptr, nullptr, kFixedFile, 33, 6, 7, 10, "", "", "Alt+E",
       "Ctrl+F3", "Alt+S"},
      {"default and user", kDefaultFile, kUserFile, nullptr, 22, 2, 5, 44,
       "user-cam", "user-mic", "Ctrl+F2", "Alt+B", "Ctrl+F1"},
      {"default and fixed", kDefaultFile, nullptr, kFixedFile, 33, 1, 7, 10, "",
       "", "Alt+E", "Ctrl+F3", "Ctrl+F1"},
      {"user and fixed", nullptr, kUserFile, kFixedFile, 33, 2, 7, 44,
       "user-cam", "user-mic", "Alt+E", "Ctrl+F3", "Alt+S"},
      {"all three", kDefaultFile, kUserFile, kFixedFile, 33, 2, 7, 44,
       "user-cam", "user-mic", "Alt+E", "Ctrl+F3", "Ctrl+F1"},
      {"user of another version", nullptr, kOtherVersionUserFile, nullptr, 80,
       6, 1, 10, "", "", "Alt+E", "Alt+B", "Alt+S"},
      {"default and user of another version", kDefaultFile,
       kOtherVersionUserFile, nullptr, 11, 1, 5, 10, "", "", "Alt+E", "Alt+B",
       "Ctrl+F1"},
      {"all three, user of another version", kDefaultFile,
       kOtherVersionUserFile, kFixedFile, 33, 1, 7, 10, "", "", "Alt+E",
       "Ctrl+F3", "Ctrl+F1"},
      {"user of another version and fixed", nullptr, kOtherVersionUserFile,
       kFixedFile, 33, 6, 7, 10, "", "", "Alt+E", "Ctrl+F3", "Alt+S"},
      {"default not JSON", "{\"media_player\":", kUserFile, kFixedFile, 33, 2,
       7, 44, "user-cam", "user-mic", "Alt+E", "Ctrl+F3", "Alt+S"},
      {"user an array", kDefaultFile, "[{\"version\":\"2.0\"}]", kFixedFile, 33,
       1, 7, 10, "", "", "Alt+E", "Ctrl+F3", "Ctrl+F1"},
      {"fixed a number", kDefaultFile, kUserFile, "42", 22, 2, 5, 44,
       "user-cam", "user-mic", "Ctrl+F2", "Alt+B", "Ctrl+F1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PutFiles(c.user, c.defaults, c.fixed);
    TestSettings t("2.0");
    Load(&t);
    const ConfSettingData& s = t.settings;
    EXPECT_EQ(c.volume, s.media_player.play.volume);
    EXPECT_EQ(c.capture_fps, s.screen_share.capture_fps);
    EXPECT_EQ(c.fill_mode, s.video.fill_mode);
    EXPECT_EQ(c.page_number, s.whiteboard.document.page_number);
    EXPECT_EQ(c.main_guid, s.video.main_guid);
    EXPECT_EQ(c.input_guid, s.audio.input_guid);
    EXPECT_EQ(Key("Alt+S"), s.hot_keys.current_set()[0].key);
    EXPECT_EQ(Key(c.current_1), s.hot_keys.current_set()[1].key);
    EXPECT_EQ(Key(c.current_2), s.hot_keys.current_set()[2].key);
    EXPECT_EQ(Key(c.default_0), s.hot_keys.default_set()[0].key);
    // The other version's device lists are not read either.
    EXPECT_TRUE(s.virtual_camera.file_list.empty());
    EXPECT_TRUE(s.external_device.device_list.empty());
    EXPECT_EQ(UserFile(), s.user_file());
  }
}

TEST_F(ConfSettingFilesTest,
       AUserFileWithoutVersionIsReadOnlyForAnEmptyVersion) {
  PutFiles(R"({"textmessage":{"enter_send":true}})", nullptr, nullptr);
  TestSettings versioned("2.0");
  Load(&versioned);
  EXPECT_FALSE(versioned.settings.textmessage.enter_send);
  TestSettings unversioned("");
  Load(&unversioned);
  EXPECT_TRUE(unversioned.settings.textmessage.enter_send);
  // A version that is not text counts as none.
  PutFiles(R"({"version":2,"textmessage":{"enter_send":true}})", nullptr,
           nullptr);
  TestSettings numbered("");
  Load(&numbered);
  EXPECT_TRUE(numbered.settings.textmessage.enter_send);
}

// One user file (version "") over a default file that sets a few values, and
// what it must leave.
struct ValueCase {
  const char* name;
  const char* user;
  std::function<void(const TestSettings&)> check;
};

TEST_F(ConfSettingFilesTest, ValuesAreTakenOnlyInTheirOwnForm) {
  const char kDefaults[] =
      R"({"audio":{"input_volume_2":0.25},"video":{"text":{"color_g":7}}})";
  const ValueCase kCases[] = {
      {"an integer literal is no real", R"({"audio":{"input_volume_2":1}})",
       [](const TestSettings& t) {
         EXPECT_EQ(0.25, t.settings.audio.input_volume_2);
       }},
      {"a real is taken", R"({"audio":{"input_volume_2":0.5}})",
       [](const TestSettings& t) {
         EXPECT_EQ(0.5, t.settings.audio.input_volume_2);
       }},
      {"colour components keep their low 8 bits",
       R"({"video":{"text":{"color_r":300,"color_b":"1","frame_color_b":-1}}})",
       [](const TestSettings& t) {
         EXPECT_EQ(0x2C07FFu, t.settings.video.text.color);
         EXPECT_EQ(0x0000FFu, t.settings.video.text.frame_color);
       }},
      {"u16 keeps its low 16 bits",
       R"({"external_device":{"webcamera":{"scan":{"port":70000}}},
           "round_tour":{"time_interval":-1}})",
       [](const TestSettings& t) {
         EXPECT_EQ(4464, t.settings.external_device.webcamera.scan.port);
         EXPECT_EQ(65535, t.settings.round_tour.time_interval);
       }},
      {"a short per-frame array leaves the later frames",
       R"({"general":{"default":{"video_layout":{"value":[3,4]}}}})",
       [](const TestSettings& t) {
         EXPECT_EQ((FrameValues{3, 4, 20, 20, 20, 20, 20, 20}),
                   t.settings.general.video_layout.value);
       }},
      {"a long per-frame array gives its first eight",
       R"({"general":{"default":{"frame_layout":{"value":[1,2,3,4,5,6,7,8,9,10]},
           "data_module":{"value":[2,"3",true,2.5,3]}}}})",
       [](const TestSettings& t) {
         EXPECT_EQ((FrameValues{1, 2, 3, 4, 5, 6, 7, 8}),
                   t.settings.general.frame_layout.value);
         EXPECT_EQ((FrameValues{2, 1, 1, 1, 3, 1, 1, 1}),
                   t.settings.general.data_module.value);
       }},
      {"wrong JSON types are skipped",
       R"({"general":{"default":{"auto_apply_speak":"false",
           "preview_owner_video_type":1.0,"fold_right_panel":{"value":1}}},
           "audio":{"loopback_name":7,"advanced":[]},"live":"x",
           "video":{"main_guid":5,"config":{"guid":"x"}},
           "record":{"split_file":{"path":["/x"]}}})",
       [](const TestSettings& t) {
         const ConfSettingData& s = t.settings;
         EXPECT_TRUE(s.general.auto_apply_speak);
         EXPECT_EQ(0, s.general.preview_owner_video_type);
         EXPECT_FALSE(s.general.fold_right_panel.value);
         EXPECT_EQ("", s.audio.loopback_name);
         EXPECT_TRUE(s.audio.advanced.echo_control);
         EXPECT_EQ("", s.video.main_guid);
         EXPECT_TRUE(s.video.config.empty());
         EXPECT_TRUE(s.record.split_file.path.isEmpty());
       }},
      {"capture configurations",
       R"({"video":{"config":[{"capture_width":1},{"guid":"zeros"},
           {"guid":"cam","capture_width":640,"capture_fps":25,"encode_fps":"x",
            "capture_rotation":90,"encode_frame_interval":50},
           {"guid":"real","capture_fps":29.97}, 7]}})",
       [](const TestSettings& t) {
         const auto& config = t.settings.video.config;
         ASSERT_EQ(3u, config.size());
         EXPECT_EQ(VideoCaptureConfig(), config.at("zeros"));
         VideoCaptureConfig cam;
         cam.capture_width = 640;
         cam.capture_fps = 25;
         cam.capture_rotation = 90;
         cam.encode_frame_interval = 50;
         EXPECT_EQ(cam, config.at("cam"));
         EXPECT_EQ(29.97f, config.at("real").capture_fps);
       }},
      {"a rotation that is not a quarter turn below a full one is none",
       R"({"video":{"config":[{"guid":"full","capture_rotation":360},
           {"guid":"odd","capture_rotation":45},
           {"guid":"back","capture_rotation":-90},
           {"guid":"half","capture_rotation":180}]}})",
       [](const TestSettings& t) {
         const auto& config = t.settings.video.config;
         EXPECT_EQ(0, config.at("full").capture_rotation);
         EXPECT_EQ(0, config.at("odd").capture_rotation);
         EXPECT_EQ(0, config.at("back").capture_rotation);
         EXPECT_EQ(180, config.at("half").capture_rotation);
       }},
      {"disable and name lists",
       R"({"video":{"disable_video_list":["a",1,"b","a"],
           "device_name_list":[{"guid":"a","name":"Desk"},{"guid":"b"},{"name":"c"}],
           "device_show_name_list":[{"guid":"a","name":"Shown"}]}})",
       [](const TestSettings& t) {
         const auto& v = t.settings.video;
         EXPECT_EQ((std::set<std::string>{"a", "b"}), v.disable_video_list);
         EXPECT_EQ((std::map<std::string, std::string>{{"a", "Desk"}}),
                   v.device_name_list);
         EXPECT_EQ("Shown", v.device_show_name_list.at("a"));
       }},
      {"camera control and a repeated preset token",
       R"({"video":{"ptz":{"serial_setting":[{"guid":"cam","com_port":"/dev/ttyS0",
           "logic_adress":513},{"guid":""},{"protocol":1}],
           "preset_setting":[{"guid":"cam","default_preset":"p1",
           "preset_list":[{"token":"p1","name":"Door"},{"token":"p1","name":"Window"},
           {"token":"","name":"x"},{"name":"y"},{"token":"p2"}]}]}}})",
       [](const TestSettings& t) {
         const auto& ptz = t.settings.video.ptz;
         ASSERT_EQ(1u, ptz.serial_setting.size());
         EXPECT_EQ((PtzSerialSetting{2, 1, 9600, "/dev/ttyS0"}),
                   ptz.serial_setting.at("cam"));
         ASSERT_EQ(1u, ptz.preset_setting.size());
         const PtzPresetSetting& presets = ptz.preset_setting.at("cam");
         EXPECT_EQ("p1", presets.default_preset);
         EXPECT_EQ(
             (std::map<std::string, std::string>{{"p1", "Door"}, {"p2", ""}}),
             presets.presets);
       }},
      {"virtual cameras need a path",
       R"({"virtual_camera":{"file_list":[{"path":"","name":"empty"},
           {"name":"none"},{"path":"/a.mp4","name":"A","auto_connect":false},
           {"path":"/b.mp4"}]}})",
       [](const TestSettings& t) {
         const auto& list = t.settings.virtual_camera.file_list;
         ASSERT_EQ(2u, list.size());
         EXPECT_EQ("/a.mp4", list[0]->path.toStdString());
         EXPECT_EQ("A", list[0]->name);
         EXPECT_FALSE(list[0]->auto_connect);
         EXPECT_TRUE(list[0]->remembered);
         EXPECT_TRUE(list[1]->auto_connect);
         EXPECT_EQ(list[0]->id + 1, list[1]->id);
       }},
      {"external devices of types 1 and 2 only",
       R"({"external_device":{"device_list":[{"type":3,"name":"three"},
           {"type":"1"},{"name":"no type"},
           {"type":1,"name":"Cam","address":"10.0.0.9","port":80,
            "channcel_index":2,"main_stream":false,"url":"ignored","cache":5},
           {"type":2,"name":"Stream","url":"rtsp://s","audio_volume":40,
            "address":"ignored","audio_as_input":true,"disable_audio":false}]}})",
       [](const TestSettings& t) {
         const auto& list = t.settings.external_device.device_list;
         ASSERT_EQ(2u, list.size());
         const ExternalDeviceEntry& cam = *list[0];
         EXPECT_EQ(EXTERNAL_DEVICE_NETWORK_CAMERA, cam.type);
         EXPECT_EQ("Cam", cam.name);
         EXPECT_EQ("10.0.0.9", cam.address);
         EXPECT_EQ(80, cam.port);
         EXPECT_EQ(2, cam.channel_index);
         EXPECT_FALSE(cam.main_stream);
         EXPECT_EQ("", cam.url);
         EXPECT_EQ(5, cam.cache);
         EXPECT_TRUE(cam.remembered);
         EXPECT_EQ(0xFFFF, cam.device_number);
         const ExternalDeviceEntry& stream = *list[1];
         EXPECT_EQ("rtsp://s", stream.url);
         EXPECT_EQ("", stream.address);
         EXPECT_EQ(200, stream.cache);
         EXPECT_EQ(40, stream.audio_volume);
         EXPECT_TRUE(stream.audio_as_input);
         EXPECT_FALSE(stream.disable_audio);
         EXPECT_TRUE(stream.auto_connect);
       }},
      {"device names are appended, paths are UTF-8",
       R"({"audio":{"input_device":["Mic ü",3,"Mic 2"],"output_device":["Out"]},
           "vote":{"save_path":"/home/ünï/votes"},
           "system":{"font":[{"family":"Other","point_size":30}]}})",
       [](const TestSettings& t) {
         EXPECT_EQ((std::vector<std::string>{"Mic ü", "Mic 2"}),
                   t.settings.audio.input_device);
         EXPECT_EQ((std::vector<std::string>{"Out"}),
                   t.settings.audio.output_device);
         EXPECT_EQ(QString::fromUtf8("/home/ünï/votes"),
                   t.settings.vote.save_path);
         // Fonts are never read.
         EXPECT_EQ("microsoft yahei",
                   t.settings.fonts[0].family().toStdString());
         EXPECT_EQ(9, t.settings.fonts[0].pointSize());
       }},
      {"hot keys: the switch and a list of three",
       R"({"hotkey":{"open":false,"key_list":[{"state":0,"key":"Ctrl+A"},
           {"state":2,"key":"Ctrl+B"},{"state":1,"key":"Ctrl+C"}]}})",
       [](const TestSettings& t) {
         const HotKeySet& set = t.settings.hot_keys.current_set();
         EXPECT_FALSE(t.settings.hot_keys.open());
         EXPECT_EQ((HotKeyEntry{0, Key("Ctrl+A")}), set[0]);
         EXPECT_EQ((HotKeyEntry{2, Key("Ctrl+B")}), set[1]);
         EXPECT_EQ((HotKeyEntry{1, Key("Ctrl+C")}), set[2]);
         EXPECT_EQ(BuiltInHotKeys()[3], set[3]);
       }},
      {"hot keys: an element without key, and twenty elements",
       R"({"hotkey":{"key_list":[{"state":2,"key":"F1"},{"state":2},
           {"state":2,"key":"F3"},{},{},{},{},{},{},{},{},{},{},
           {"state":2,"key":"F14"},{"state":2,"key":"F15"},{},{},{},{},{}]}})",
       [](const TestSettings& t) {
         const HotKeySet& set = t.settings.hot_keys.current_set();
         EXPECT_EQ((HotKeyEntry{2, Key("F1")}), set[0]);
         EXPECT_EQ(BuiltInHotKeys()[1], set[1]);
         EXPECT_EQ((HotKeyEntry{2, Key("F3")}), set[2]);
         EXPECT_EQ((HotKeyEntry{2, Key("F14")}), set[13]);
       }},
  };
  for (const ValueCase& c : kCases) {
    SCOPED_TRACE(c.name);
    PutFiles(c.user, kDefaults, nullptr);
    TestSettings t;
    Load(&t);
    c.check(t);
  }
}

TEST_F(ConfSettingFilesTest, TheFixedFileWinsAtStartWhileARunsChangeIsSaved) {
  PutFiles(R"({"textmessage":{"enter_send":false},
               "hotkey":{"key_list":[{"state":1,"key":"Ctrl+1"}]}})",
           nullptr,
           R"({"textmessage":{"enter_send":true},
               "hotkey":{"key_list":[{"state":2,"key":"Ctrl+9"}]}})");
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    TestSettings t;
    Load(&t);
    EXPECT_TRUE(t.settings.textmessage.enter_send);
    EXPECT_EQ((HotKeyEntry{2, Key("Ctrl+9")}),
              t.settings.hot_keys.current_set()[0]);
    t.settings.textmessage.enter_send = false;
    ASSERT_TRUE(t.settings.Save());
    const std::unique_ptr<base::Value> saved = SavedUserFile();
    ASSERT_TRUE(saved);
    const base::Value* enter_send =
        saved->FindPath({"textmessage", "enter_send"});
    ASSERT_TRUE(enter_send);
    EXPECT_FALSE(enter_send->GetBool());
  }
}

// Every key path of a tree, objects walked and everything else a leaf.
void KeyPaths(const base::Value& value,
              const std::string& prefix,
              std::vector<std::string>* paths) {
  for (const auto& [key, child] : value.DictItems()) {
    const std::string path = prefix.empty() ? key : prefix + "." + key;
    if (child.is_dict())
      KeyPaths(child, path, paths);
    else
      paths->push_back(path);
  }
}

// Whether the members of every object of the text come in ascending order.
bool KeysAscend(const nlohmann::ordered_json& json) {
  if (json.is_object()) {
    std::string last;
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (!first && !(last < it.key()))
        return false;
      first = false;
      last = it.key();
      if (!KeysAscend(it.value()))
        return false;
    }
  } else if (json.is_array()) {
    for (const auto& element : json) {
      if (!KeysAscend(element))
        return false;
    }
  }
  return true;
}

TEST_F(ConfSettingFilesTest, SaveWritesOnlyTheUserFileWithThePartsKeysInOrder) {
  const char kDefaults[] = R"({"record":{"record_type":4}})";
  const char kFixed[] = R"({"live":{"live_type":2}})";
  PutFiles(R"({"added by hand":1,"audio":{"input_device":["Old mic"],
               "unknown":true}})",
           kDefaults, kFixed);
  TestSettings t;
  Load(&t);
  EXPECT_EQ((std::vector<std::string>{"Old mic"}),
            t.settings.audio.input_device);
  // The microphones present at the save, not those of the file.
  t.data_center.microphone_names = [] {
    return std::vector<std::string>{"Plugged in now"};
  };
  ASSERT_TRUE(t.settings.Save());
  EXPECT_EQ(kDefaults, Contents(DefaultFile()));
  EXPECT_EQ(kFixed, Contents(FixedFile()));

  const std::unique_ptr<base::Value> saved = SavedUserFile();
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->FindKey("added by hand"));
  EXPECT_FALSE(saved->FindPath({"audio", "unknown"}));
  const base::Value* microphones = saved->FindPath({"audio", "input_device"});
  ASSERT_TRUE(microphones && microphones->is_list());
  ASSERT_EQ(1u, microphones->GetList().size());
  EXPECT_EQ("Plugged in now", microphones->GetList()[0].GetString());

  // Exactly the keys of a fresh object's file (the settings' full list).
  TestSettings fresh;
  ASSERT_TRUE(fresh.settings.Load(dir_.GetPath().Append("fresh.json"),
                                  base::FilePath(), base::FilePath()));
  ASSERT_TRUE(fresh.settings.Save());
  const std::unique_ptr<base::Value> fresh_file =
      base::JSONReader::Read(Contents(dir_.GetPath().Append("fresh.json")));
  ASSERT_TRUE(fresh_file);
  std::vector<std::string> saved_paths, fresh_paths;
  KeyPaths(*saved, "", &saved_paths);
  KeyPaths(*fresh_file, "", &fresh_paths);
  EXPECT_EQ(fresh_paths, saved_paths);
  // "version" and the 22 groups.
  EXPECT_EQ(23u, saved->DictSize());

  const auto ordered = nlohmann::ordered_json::parse(Contents(UserFile()));
  EXPECT_TRUE(KeysAscend(ordered));
  EXPECT_FALSE(KeysAscend(nlohmann::ordered_json::parse(R"({"b":1,"a":2})")));
}

TEST_F(ConfSettingFilesTest, SaveThenLoadGivesAnEqualObject) {
  PutFiles(nullptr, nullptr, nullptr);
  TestSettings first;
  Load(&first);
  ConfSettingData& s = first.settings;
  s.general.frame_layout = {true, {2, 1, -2, 1, 1, 1, 1, 2}};
  s.audio.input_guid = "mic-guid";
  s.audio.output_volume_2 = 0.75;
  s.audio.loopback_name = "System sound";
  s.video.config["cam"] = {1280, 720, 29.5f, 1, 90, 1, 0, 640, 360, 15, 80, 30};
  s.video.disable_video_list = {"cam", ""};
  s.video.device_name_list = {{"cam", "Desk"}, {"", "nobody"}};
  s.video.ptz.serial_setting["cam"] = {3, 7, 4800, "/dev/ttyUSB0"};
  s.video.ptz.preset_setting["cam"] = {{{"a", "Door"}, {"b", ""}}, "a"};
  s.video.text.color = 0x102030;
  s.video.snapshots_path = QString::fromUtf8("/home/ü/snaps");
  s.external_device.webcamera.scan.port = 65535;
  VirtualFileCameraEntry* clip = first.data_center.NewVirtualCamera();
  clip->path = "/clip.mp4";
  clip->name = "Clip";
  clip->auto_connect = false;
  clip->remembered = true;
  // Made during the run and never remembered: not written.
  first.data_center.NewVirtualCamera()->path = "/passing.mp4";
  first.data_center.NewExternalDevice(EXTERNAL_DEVICE_NETWORK_STREAM)->url =
      "rtsp://passing";
  ExternalDeviceEntry* cam =
      first.data_center.NewExternalDevice(EXTERNAL_DEVICE_NETWORK_CAMERA);
  cam->name = "Gate";
  cam->address = "10.1.1.1";
  cam->port = 8080;
  cam->user_name = "admin";
  cam->password = "p4ss";
  cam->remembered = true;
  s.hot_keys.mutable_current_set()[5] = {2, Key("Ctrl+Shift+R")};
  s.hot_keys.set_open(false);
  ASSERT_TRUE(s.Save());
  const std::string first_file = Contents(UserFile());

  TestSettings second;
  Load(&second);
  const ConfSettingData& r = second.settings;
  EXPECT_EQ(s.general.frame_layout.value, r.general.frame_layout.value);
  EXPECT_TRUE(r.general.frame_layout.use_last);
  EXPECT_EQ("mic-guid", r.audio.input_guid);
  EXPECT_EQ(0.75, r.audio.output_volume_2);
  EXPECT_EQ("System sound", r.audio.loopback_name);
  EXPECT_EQ(s.video.config, r.video.config);
  EXPECT_EQ(std::set<std::string>{"cam"}, r.video.disable_video_list);
  EXPECT_EQ((std::map<std::string, std::string>{{"cam", "Desk"}}),
            r.video.device_name_list);
  EXPECT_EQ(s.video.ptz.serial_setting, r.video.ptz.serial_setting);
  EXPECT_EQ(s.video.ptz.preset_setting, r.video.ptz.preset_setting);
  EXPECT_EQ(0x102030u, r.video.text.color);
  EXPECT_EQ(s.video.snapshots_path, r.video.snapshots_path);
  EXPECT_EQ(65535, r.external_device.webcamera.scan.port);
  ASSERT_EQ(1u, r.virtual_camera.file_list.size());
  EXPECT_EQ("Clip", r.virtual_camera.file_list[0]->name);
  EXPECT_FALSE(r.virtual_camera.file_list[0]->auto_connect);
  ASSERT_EQ(1u, r.external_device.device_list.size());
  const ExternalDeviceEntry& gate = *r.external_device.device_list[0];
  EXPECT_EQ("Gate", gate.name);
  EXPECT_EQ(8080, gate.port);
  EXPECT_EQ("admin", gate.user_name);
  EXPECT_EQ("p4ss", gate.password);
  EXPECT_EQ(s.hot_keys.current_set(), r.hot_keys.current_set());
  EXPECT_FALSE(r.hot_keys.open());
  // The device read back is still remembered, so it stays in the file.
  ASSERT_TRUE(second.settings.Save());
  const std::string second_file = Contents(UserFile());
  // The same file again, but for the password's fresh seal.
  const auto without_passwords = [](const std::string& text) {
    std::unique_ptr<base::Value> tree = base::JSONReader::Read(text);
    base::Value* devices =
        tree ? tree->FindPath({"external_device", "device_list"}) : nullptr;
    if (devices && devices->is_list() && devices->GetList().size() == 1 &&
        devices->GetList()[0].RemoveKey("auth_pwd")) {
      return tree;
    }
    return std::unique_ptr<base::Value>();
  };
  const std::unique_ptr<base::Value> first_tree = without_passwords(first_file);
  const std::unique_ptr<base::Value> second_tree =
      without_passwords(second_file);
  ASSERT_TRUE(first_tree && second_tree);
  EXPECT_EQ(*first_tree, *second_tree);
  EXPECT_NE(first_file, second_file);
}

TEST_F(ConfSettingFilesTest, SaveIsOwnerOnlyAndAtomic) {
  TestSettings unloaded;
  EXPECT_FALSE(unloaded.settings.Save());

  struct stat info;
  // A new file is owner-only from the start (whatever the umask allows).
  const mode_t umask_before = umask(0);
  {
    TestSettings first;
    Load(&first);
    EXPECT_TRUE(first.settings.Save());
  }
  umask(umask_before);
  ASSERT_EQ(0, stat(UserFile().value().c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 07777);

  // A readable old file becomes owner-only.
  PutFiles("{}", nullptr, nullptr);
  ASSERT_EQ(0, chmod(UserFile().value().c_str(), 0644));
  TestSettings t;
  Load(&t);
  ASSERT_TRUE(t.settings.Save());
  ASSERT_EQ(0, stat(UserFile().value().c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 07777);
  const std::string saved = Contents(UserFile());

  // The rename cannot happen: a folder has taken the file's place.
  ASSERT_TRUE(base::DeleteFile(UserFile(), false));
  ASSERT_TRUE(base::CreateDirectory(UserFile()));
  ASSERT_TRUE(base::WriteFile(UserFile().Append("inside"), saved));
  t.settings.textmessage.enter_send = true;
  EXPECT_FALSE(t.settings.Save());
  EXPECT_TRUE(base::DirectoryExists(UserFile()));
  EXPECT_EQ(saved, Contents(UserFile().Append("inside")));

  // The folder of the file is gone.
  TestSettings lost;
  ASSERT_TRUE(lost.settings.Load(dir_.GetPath().Append("gone").Append("u.json"),
                                 base::FilePath(), base::FilePath()));
  EXPECT_FALSE(lost.settings.Save());

  // Nothing half-written is left beside the files.
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(dir_.GetPath().value())) {
    if (entry.path().filename() != "data_home")
      names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(std::vector<std::string>{"user_config.json"}, names);
}

TEST_F(ConfSettingFilesTest, AHugeFileCountsAsUnreadable) {
  std::string huge = R"({"textmessage":{"enter_send":true},"pad":")";
  huge.append(17 * 1024 * 1024, 'x');
  huge += "\"}";
  ASSERT_TRUE(base::WriteFile(UserFile(), huge));
  TestSettings t;
  Load(&t);
  EXPECT_FALSE(t.settings.textmessage.enter_send);
}

// A user file that is there but refused is kept under another name before
// the first save writes the new one.
TEST_F(ConfSettingFilesTest, ARefusedUserFileIsMovedAsideBeforeTheFirstSave) {
  std::string huge = R"({"textmessage":{"enter_send":true},"pad":")";
  huge.append(kMaxSettingsFileSize, 'x');
  huge += "\"}";
  struct Case {
    const char* name;
    std::string text;  // empty: a FIFO
  } const kCases[] = {
      {"too large", huge},
      {"a FIFO", ""},
      {"not JSON", std::string("\x01\x02 enter_send", 13)},
      {"cut short", R"({"textmessage":{"enter_send":true)"},
      {"not an object", R"([{"textmessage":{"enter_send":true}}])"},
  };
  const base::FilePath aside(UserFile().value() + ".unreadable");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    base::DeleteFile(aside, false);
    base::DeleteFile(UserFile(), false);
    if (c.text.empty())
      ASSERT_EQ(0, mkfifo(UserFile().value().c_str(), 0600));
    else
      ASSERT_TRUE(base::WriteFile(UserFile(), c.text));
    LogCapture log;
    TestSettings t;
    Load(&t);
    EXPECT_FALSE(t.settings.textmessage.enter_send);
    EXPECT_TRUE(log.HasLineStartingWith("user setting file")) << log.All();
    EXPECT_FALSE(base::PathExists(aside));

    t.settings.textmessage.enter_send = true;
    ASSERT_TRUE(t.settings.Save());
    struct stat info;
    ASSERT_EQ(0, lstat(aside.value().c_str(), &info));
    if (c.text.empty())
      EXPECT_TRUE(S_ISFIFO(info.st_mode));
    else
      EXPECT_EQ(c.text, Contents(aside));
    TestSettings reloaded;
    Load(&reloaded);
    EXPECT_TRUE(reloaded.settings.textmessage.enter_send);
    // Moved once: the next save writes over its own file.
    reloaded.settings.textmessage.enter_send = false;
    ASSERT_TRUE(reloaded.settings.Save());
    ASSERT_EQ(0, lstat(aside.value().c_str(), &info));
    if (!c.text.empty()) {
      EXPECT_EQ(c.text, Contents(aside));
    }
  }

  // A missing or readable file leaves nothing aside.
  for (const char* text : {static_cast<const char*>(nullptr), "{}"}) {
    base::DeleteFile(aside, false);
    PutFiles(text, nullptr, nullptr);
    TestSettings t;
    Load(&t);
    ASSERT_TRUE(t.settings.Save());
    EXPECT_FALSE(base::PathExists(aside));
  }
}

// The writer refuses exactly what the reader would refuse, and the file it
// refused to replace stays.
TEST_F(ConfSettingFilesTest, NoSaveIsLargerThanALoadReads) {
  PutFiles(R"({"textmessage":{"enter_send":true}})", nullptr, nullptr);
  TestSettings t;
  Load(&t);
  ExternalDeviceEntry* entry =
      t.data_center.NewExternalDevice(EXTERNAL_DEVICE_NETWORK_STREAM);
  entry->remembered = true;
  ASSERT_TRUE(t.settings.Save());
  const size_t without_name = Contents(UserFile()).size();
  ASSERT_LT(without_name, kMaxSettingsFileSize);

  // Exactly at the bound: written, and read back whole.
  entry->name.assign(kMaxSettingsFileSize - without_name, 'n');
  ASSERT_TRUE(t.settings.Save());
  const std::string at_bound = Contents(UserFile());
  EXPECT_EQ(kMaxSettingsFileSize, at_bound.size());
  {
    TestSettings reloaded;
    Load(&reloaded);
    ASSERT_EQ(1u, reloaded.settings.external_device.device_list.size());
    EXPECT_EQ(entry->name,
              reloaded.settings.external_device.device_list[0]->name);
  }

  // One byte more: refused with a message, the old file untouched.
  entry->name += 'n';
  LogCapture log;
  EXPECT_FALSE(t.settings.Save());
  EXPECT_TRUE(log.HasLineStartingWith("the settings take")) << log.All();
  EXPECT_NE(std::string::npos,
            log.All().find(std::to_string(kMaxSettingsFileSize)));
  EXPECT_EQ(at_bound, Contents(UserFile()));
  TestSettings reloaded;
  Load(&reloaded);
  EXPECT_TRUE(reloaded.settings.textmessage.enter_send);
  ASSERT_EQ(1u, reloaded.settings.external_device.device_list.size());
}

}  // namespace
}  // namespace conf
