// The whiteboard wrapper in a build without a whiteboard UI: construction
// logs the failed start once and the conference goes on; the document
// limits come from the room's start-up options (0 before entry); a changed
// whiteboard setting is stored in the user settings and the whole user
// settings file is saved; destruction is clean.
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_whiteboard_wrapper.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/logging.h"
#include "base/scoped_temp_dir.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/wrapper_room.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"

namespace conf {
namespace {

constexpr char kVersion[] = "1.0.0";

wb_launcher::WhiteboardSetting ToLauncher(const WhiteboardSettings& s) {
  return {s.last_open_path,       s.show_new_dialog,
          s.show_close_tip,       s.screenshot_mini_window,
          s.refuse_sync_scale,    s.document_size,
          s.document_page_number, s.analyse_mode,
          s.analyse_page_quality, s.analyse_page_y_resolution};
}

WhiteboardSettings FromLauncher(const wb_launcher::WhiteboardSetting& s) {
  return {s.last_open_path,       s.show_new_dialog,
          s.show_close_tip,       s.screenshot_mini_window,
          s.refuse_sync_scale,    s.document_size,
          s.document_page_number, s.analyse_mode,
          s.analyse_page_quality, s.analyse_page_y_resolution};
}

// The settings' delegate where nothing but the whiteboard is asked for.
class NoDevices final : public ConfSettingDataDelegate {
 public:
  PtzSerialSetting* GetPtzSerialSettingByGuid(const std::string&,
                                              bool) override {
    return nullptr;
  }
  PtzPresetSetting* GetPtzPresetSettingByGuid(const std::string&,
                                              bool) override {
    return nullptr;
  }
  VirtualFileCameraEntry* NewVirtualCamera() override { return nullptr; }
  ExternalDeviceEntry* NewExternalDevice(int32_t) override { return nullptr; }
  std::vector<std::string> GetMicrophoneNames() override { return {}; }
  std::vector<std::string> GetSpeakerNames() override { return {}; }
};

// The data center's part: the user settings over files in a temporary
// folder, and the engine.
class WhiteboardTestHost final : public ConfWhiteboardHost {
 public:
  WhiteboardTestHost() : settings(kVersion, &delegate_) {
    EXPECT_TRUE(dir_.CreateUniqueTempDir());
    EXPECT_TRUE(settings.Load(UserFile(), dir_.GetPath().Append("d.json"),
                              dir_.GetPath().Append("f.json")));
  }
  wb_launcher::WhiteboardSetting GetWhiteboardSetting() override {
    return ToLauncher(settings.GetWhiteboardSettings());
  }
  void SaveWhiteboardSetting(
      const wb_launcher::WhiteboardSetting& setting) override {
    settings.SetWhiteboardSettings(FromLauncher(setting));
    EXPECT_TRUE(settings.Save());
  }
  QString GetProgramFolder() override { return "/opt/brivantel"; }
  QString GetStartupLanguage() override { return "en"; }
  QString GetStartupTheme() override { return "dark"; }
  Base* GetEngine() override { return engine; }
  bool CheckWhiteboardDataOperation() override { return allow_data_operation; }
  void SetPrimaryFrameAsideForScreenshot(bool aside) override {
    asides.push_back(aside);
  }
  void ShowWhiteboardSettingPage() override { ++setting_pages; }

  base::FilePath UserFile() const {
    return dir_.GetPath().Append("user_config.json");
  }

  Base* engine = nullptr;
  bool allow_data_operation = false;
  std::vector<bool> asides;
  int setting_pages = 0;

 private:
  base::ScopedTempDir dir_;
  NoDevices delegate_;

 public:
  ConfSettingData settings;
};

std::vector<std::string>* g_errors = nullptr;

bool CollectErrors(logging::LogSeverity severity,
                   const char*,
                   int,
                   size_t start,
                   const std::string& text) {
  if (g_errors && severity == logging::LOG_ERROR)
    g_errors->push_back(text.substr(start));
  return false;
}

size_t CountContaining(const std::vector<std::string>& lines,
                       const std::string& part) {
  size_t count = 0;
  for (const std::string& line : lines)
    count += line.find(part) != std::string::npos;
  return count;
}

TEST(WhiteboardWrapperTest, GoesOnWithoutAWhiteboardUi) {
  WhiteboardTestHost host;
  std::vector<std::string> errors;
  g_errors = &errors;
  logging::SetLogMessageHandler(&CollectErrors);
  {
    ConfWhiteboardWrapper wrapper(nullptr, &host);
    logging::SetLogMessageHandler(nullptr);
    g_errors = nullptr;
    EXPECT_EQ(CountContaining(errors, "init wb launcher failure!"), 1u);
    // The whiteboard's data center exists, but nothing runs in it.
    ASSERT_NE(WbDataCenter::GetInstance(false), nullptr);
    EXPECT_FALSE(WbDataCenter::GetInstance(false)->IsInitialized());
    // Before the engine exists both limits are off.
    int count = -1, size = -1;
    wrapper.QueryMaxDocumentCount(count);
    wrapper.QueryMaxDocumentSize(size);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(wrapper.started());
    // The whiteboard's settings request goes to the host.
    wrapper.OnOpenSetting();
    EXPECT_EQ(host.setting_pages, 1);
  }
  EXPECT_EQ(WbDataCenter::GetInstance(false), nullptr);

  // A whiteboard data center that exists goes with the wrapper.
  auto wrapper = std::make_unique<ConfWhiteboardWrapper>(nullptr, &host);
  ASSERT_NE(WbDataCenter::GetInstance(true), nullptr);
  wrapper.reset();
  EXPECT_EQ(WbDataCenter::GetInstance(false), nullptr);
}

// The data-operation right, the screenshot's moving of the frame and the
// settings go to the conference through the host.
TEST(WhiteboardWrapperTest, TheHostOperationsReachTheConference) {
  WhiteboardTestHost host;
  ConfWhiteboardWrapper wrapper(nullptr, &host);
  wb_launcher::Observer& launcher = wrapper;
  for (bool allow : {true, false}) {
    host.allow_data_operation = allow;
    bool allowed = !allow;
    launcher.QueryDataOperation(allowed);
    EXPECT_EQ(allowed, allow);
  }
  launcher.OnScreenShot(true);
  launcher.OnScreenShot(false);
  EXPECT_EQ(host.asides, (std::vector<bool>{true, false}));
  launcher.OnOpenSetting();
  EXPECT_EQ(host.setting_pages, 1);
}

TEST(WhiteboardWrapperTest, AChangedSettingIsStoredAndTheUserFileSaved) {
  WhiteboardTestHost host;
  host.settings.general.auto_apply_speak = true;
  ConfWhiteboardWrapper wrapper(nullptr, &host);
  const wb_launcher::WhiteboardSetting changed{
      "/home/u/docs", true, false, true, true, 3, 12, 2, 85, 1080};
  ASSERT_NE(changed, host.GetWhiteboardSetting());
  wrapper.OnSettingChanged(changed);
  EXPECT_EQ(host.GetWhiteboardSetting(), changed);

  // Read back from the file: the ten members and the rest of the file.
  NoDevices delegate;
  ConfSettingData reread(kVersion, &delegate);
  ASSERT_TRUE(reread.Load(host.UserFile(), base::FilePath("/nonexistent/d"),
                          base::FilePath("/nonexistent/f")));
  EXPECT_EQ(ToLauncher(reread.GetWhiteboardSettings()), changed);
  EXPECT_TRUE(reread.general.auto_apply_speak);
}

class WhiteboardWrapperRoomTest : public WrapperRoomTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->whiteboard_max_documents = 7;
    room->whiteboard_max_document_mb = 25;
  }
};

TEST_F(WhiteboardWrapperRoomTest, TheLimitsAreTheRoomsStartupOptions) {
  WhiteboardTestHost host;
  host.engine = base();
  ConfWhiteboardWrapper wrapper(engine_, &host);
  int count = -1, size = -1;
  wrapper.QueryMaxDocumentCount(count);
  wrapper.QueryMaxDocumentSize(size);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(size, 0);

  EnterBoth();
  wrapper.QueryMaxDocumentCount(count);
  wrapper.QueryMaxDocumentSize(size);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(size, 25);
}

// Limits beyond int's range stay the largest limit, never a negative one.
class WhiteboardWrapperHugeLimitsTest : public WrapperRoomTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->whiteboard_max_documents = 0x80000000u;
    room->whiteboard_max_document_mb = 0xFFFFFFFFu;
  }
};

TEST_F(WhiteboardWrapperHugeLimitsTest, StayTheLargestLimit) {
  WhiteboardTestHost host;
  host.engine = base();
  ConfWhiteboardWrapper wrapper(engine_, &host);
  EnterBoth();
  int count = 0, size = 0;
  wrapper.QueryMaxDocumentCount(count);
  wrapper.QueryMaxDocumentSize(size);
  EXPECT_EQ(count, std::numeric_limits<int>::max());
  EXPECT_EQ(size, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace conf
