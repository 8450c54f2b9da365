/*
 * Checks which folders and file names ConfFolders picks, and which of them it creates, inside a
 * temporary folder that stands in for the program folder and the user's desktop folders. The
 * fixture redirects two environment variables, and Folders() writes a small config file and loads
 * it before any folder is asked for. The user's folder then comes from a chosen path or from the
 * configured place, with the other place as a fallback, and the data folder made first is the base
 * for recordings, snapshots and shared files. Names taken from accounts, rooms or shared files are
 * reduced to a single path component, and names already in use get a number.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_folders.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/path_service.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/include/startup_parameters.h"

namespace conf {
namespace {

// The braces zero the fields not set here, such as the milliseconds. Building from local time
// keeps the expected names the same in every time zone. The check is an EXPECT because ASSERT
// cannot be used in a function that returns a value.
base::Time LocalTime(int year, int month, int day, int h, int m, int s) {
  base::Time::Exploded e{};
  e.year = year;
  e.month = month;
  e.day_of_month = day;
  e.hour = h;
  e.minute = m;
  e.second = s;
  base::Time time;
  EXPECT_TRUE(base::Time::FromLocalExploded(e, &time));
  return time;
}

// A program folder (root) with its conf/, and the user's desktop folders
// ($XDG_CONFIG_HOME, $HOME) in a temporary folder.
class ConfFoldersTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    root_ = dir_.GetPath().AppendASCII("program");
    ASSERT_TRUE(base::CreateDirectory(root_.AppendASCII("conf")));
    xdg_config_ = dir_.GetPath().AppendASCII("xdg");
    home_ = dir_.GetPath().AppendASCII("home");
    // TearDown restores by index, so this order and the one there must stay the same.
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      const char* value = getenv(name);
      // An unset variable is remembered as nullopt and an empty one as "", because the two are
      // restored differently.
      saved_.push_back(value ? std::optional<std::string>(value)
                             : std::nullopt);
    }
    // Neither folder exists yet; the code under test has to create what it needs below them.
    setenv("XDG_CONFIG_HOME", xdg_config_.value().c_str(), 1);
    setenv("HOME", home_.value().c_str(), 1);
    // Must not be zero: without an organisation the user's folder is called guest, whatever the
    // account.
    parameters_.account_org_id = 9;
    parameters_.account = "u7";
  }
  void TearDown() override {
    const char* names[] = {"XDG_CONFIG_HOME", "HOME"};
    // Runs over what was saved, so if SetUp stops before saving anything the environment is left
    // alone.
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i])
        setenv(names[i], saved_[i]->c_str(), 1);
      else
        unsetenv(names[i]);
    }
  }
  // Makes |path| a regular file, so that nothing can be created below it.
  void Block(const base::FilePath& path) {
    // The parent is made first, since the file has to lie in it. The delete is recursive because
    // an earlier case may have left a folder at this path.
    ASSERT_TRUE(base::CreateDirectory(path.DirName()));
    ASSERT_TRUE(base::DeleteFile(path, true));
    ASSERT_TRUE(base::WriteFile(path, "in the way"));
  }
  // config_type and data_type choose where the user's folders go. 0 is the program folder, with
  // conf for settings and data for data. 1 is the user's own space, $XDG_CONFIG_HOME for settings
  // and Documents for data.
  ConfFolders Folders(int config_type, int data_type) {
    ConfFolders folders(root_);
    WriteConfig(
        "{\"user_path\":{\"config_type\":" + std::to_string(config_type) +
        ",\"data_type\":" + std::to_string(data_type) + "}}");
    folders.LoadConferenceConfig();
    return folders;
  }
  void WriteConfig(const std::string& text) {
    ASSERT_TRUE(base::WriteFile(
        root_.AppendASCII("conf").AppendASCII("conference_config.json"), text));
  }

  base::ScopedTempDir dir_;
  base::FilePath root_, xdg_config_, home_;
  std::vector<std::optional<std::string>> saved_;
  StartupParameters parameters_;
};

TEST_F(ConfFoldersTest, TheConferenceConfigFileSetsWhatItHolds) {
  struct Case {
    const char* text;  // null: no file
    // In order: version, config_type, data_type, then the product's id, version and build version.
    // Without a usable value the types are 0 and 1 and the texts are empty.
    ConfConferenceConfig expected;
  } kCases[] = {
      {nullptr, {"", 0, 1, "", "", ""}},
      {"not json", {"", 0, 1, "", "", ""}},
      {R"({"user_path":{"config_type":-1,"data_type":-1}})",
       {"", 0, 1, "", "", ""}},
      {R"({"version":"3.1","user_path":{"config_type":2,"data_type":0},)"
       R"("product":{"id":"p","version":"v","build_version":"b"}})",
       {"3.1", 2, 0, "p", "v", "b"}},
      {R"({"version":5,"user_path":{"config_type":"1"}})",
       {"", 0, 1, "", "", ""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    const base::FilePath file =
        root_.AppendASCII("conf").AppendASCII("conference_config.json");
    // The first case has nothing to delete; DeleteFile also reports success when the path does not
    // exist.
    ASSERT_TRUE(base::DeleteFile(file, false));
    if (c.text)
      WriteConfig(c.text);
    ConfFolders folders(root_);
    folders.LoadConferenceConfig();
    const ConfConferenceConfig& got = folders.config();
    // Values of the wrong type or out of range count as absent: -1, the text "1" and the number 5
    // as a version each leave the default, and loading goes on.
    EXPECT_EQ(got.version, c.expected.version);
    EXPECT_EQ(got.config_type, c.expected.config_type);
    EXPECT_EQ(got.data_type, c.expected.data_type);
    EXPECT_EQ(got.product_id, c.expected.product_id);
    EXPECT_EQ(got.product_version, c.expected.product_version);
    EXPECT_EQ(got.product_build_version, c.expected.product_build_version);
  }
}

TEST_F(ConfFoldersTest, UserFoldersAreTriedInOrderUntilOneIsMade) {
  const base::FilePath parameter = dir_.GetPath().AppendASCII("chosen");
  const base::FilePath own = root_.AppendASCII("conf");
  const base::FilePath generic = xdg_config_.AppendASCII("redovarovazod");
  // These values index the places array inside the loop, so both must keep the same order.
  enum Place { kParameter, kOwn, kGeneric };
  struct Case {
    const char* name;
    bool with_parameter;
    // Passed on as config_type. It decides which of the two standard places is tried first; the
    // other one is the fallback.
    int type;
    std::vector<Place> blocked;
    bool made;
    Place chosen;  // the last tried when none could be made
  } kCases[] = {
      {"the parameter", true, 0, {}, true, kParameter},
      {"type 0", false, 0, {}, true, kOwn},
      {"type 1", false, 1, {}, true, kGeneric},
      {"parameter, then type 0", true, 0, {kParameter}, true, kOwn},
      {"parameter, type 0, then 1",
       true,
       0,
       {kParameter, kOwn},
       true,
       kGeneric},
      {"parameter, then type 1", true, 1, {kParameter}, true, kGeneric},
      {"parameter, type 1, then 0",
       true,
       1,
       {kParameter, kGeneric},
       true,
       kOwn},
      {"none", true, 1, {kParameter, kGeneric, kOwn}, false, kOwn},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const base::FilePath places[] = {parameter, own, generic};
    for (const base::FilePath& place : places) {
      // Removes what the case before left under this name, be it a folder or a blocking file, and
      // then makes sure the place itself exists.
      ASSERT_TRUE(base::DeleteFile(place.AppendASCII("brivantel"), true));
      ASSERT_TRUE(base::CreateDirectory(place));
    }
    // Blocks the brivantel level, so the place is there but the account's folder cannot be made
    // below it.
    for (Place p : c.blocked)
      Block(places[p].AppendASCII("brivantel"));
    ConfFolders folders = Folders(c.type, 1);
    parameters_.user_config_path =
        c.with_parameter ? parameter.value() : std::string();
    EXPECT_EQ(folders.CreateUserConfigDir(parameters_), c.made);
    const base::FilePath expected =
        places[c.chosen].AppendASCII("brivantel").AppendASCII("u7");
    // The path is set even when nothing could be made. In the last case the order is parameter,
    // generic, own, so it names the folder under conf although that folder does not exist.
    EXPECT_EQ(folders.user_config_dir(), expected);
    EXPECT_EQ(base::DirectoryExists(expected), c.made);
    // The settings file's name follows the folder and does not depend on the folder having been
    // made.
    EXPECT_EQ(folders.user_settings_file(),
              expected.AppendASCII("user_config.json"));
  }
}

TEST_F(ConfFoldersTest, DataFoldersUseTheDocumentsLocation) {
  ConfFolders folders = Folders(0, 1);
  ASSERT_TRUE(folders.CreateUserDataDir(parameters_));
  EXPECT_EQ(folders.user_data_dir(), home_.AppendASCII("Documents")
                                         .AppendASCII("redovarovazod")
                                         .AppendASCII("brivantel")
                                         .AppendASCII("u7"));
  // With data_type 0 the folder is data in the program folder, and the redovarovazod level is left
  // out.
  ConfFolders own = Folders(0, 0);
  ASSERT_TRUE(own.CreateUserDataDir(parameters_));
  EXPECT_EQ(
      own.user_data_dir(),
      root_.AppendASCII("data").AppendASCII("brivantel").AppendASCII("u7"));
}

TEST_F(ConfFoldersTest, WithoutAnOrganisationTheFolderIsGuest) {
  struct Case {
    // Zero means no organisation and gives guest even with an account set. With organisation 3,
    // "../../elsewhere" is cut to its last component, elsewhere.
    uint64_t org;
    const char* account;
    const char* folder;
  } kCases[] = {
      {0, "u7", "guest"},
      {0, "", "guest"},
      {3, "u7", "u7"},
      {3, "../../elsewhere", "elsewhere"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.account);
    parameters_.account_org_id = c.org;
    parameters_.account = c.account;
    ConfFolders folders = Folders(0, 0);
    ASSERT_TRUE(folders.CreateUserConfigDir(parameters_));
    EXPECT_EQ(folders.user_config_dir().BaseName().value(), c.folder);
    // Comparing the parent as well shows that the dots did not move the folder out of brivantel.
    EXPECT_EQ(folders.user_config_dir().DirName(),
              root_.AppendASCII("conf").AppendASCII("brivantel"));
  }
}

TEST_F(ConfFoldersTest, TheWindowsFoldersAreMadeWhereTheSettingsSay) {
  ConfFolders folders = Folders(0, 0);
  // Has to come first, as the default folders below are built on the user's data folder.
  ASSERT_TRUE(folders.CreateUserDataDir(parameters_));
  const base::FilePath data = folders.user_data_dir();
  const base::FilePath chosen = dir_.GetPath().AppendASCII("mine");
  struct Case {
    const char* name;
    // The four getters share one signature, so a member pointer lets the same checks run on each.
    base::FilePath (ConfFolders::*get)(const base::FilePath&) const;
    const char* default_name;
  } kCases[] = {
      {"video", &ConfFolders::GetVideoSnapshotDir, "VideoSnapshot"},
      {"screen", &ConfFolders::GetScreenSnapshotDir, "ScreenSnapshot"},
      {"record", &ConfFolders::GetRecordDir, "Record"},
      {"file share", &ConfFolders::GetFileShareDir, "FileShare"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // An empty path means that nothing was chosen: the getter uses its own name under the data
    // folder and creates it.
    const base::FilePath by_default = (folders.*c.get)(base::FilePath());
    EXPECT_EQ(by_default, data.AppendASCII(c.default_name));
    EXPECT_TRUE(base::DirectoryExists(by_default));
    const base::FilePath mine = chosen.AppendASCII(c.default_name);
    // A chosen path is used exactly as given, with no name added, and is created along with its
    // missing parents.
    EXPECT_EQ((folders.*c.get)(mine), mine);
    EXPECT_TRUE(base::DirectoryExists(mine));
    // The folder asked for lies below a regular file and cannot be made. The getter reports this
    // with an empty path and does not fall back to the default.
    Block(chosen.AppendASCII("blocked"));
    EXPECT_TRUE((folders.*c.get)(chosen.AppendASCII("blocked").AppendASCII("x"))
                    .empty());
  }
  EXPECT_EQ(folders.GetTempDir(), data.AppendASCII("temp"));
  const base::FilePath camera = folders.GetVirtualCameraFileDir({});
  EXPECT_EQ(camera.DirName(), data.AppendASCII("VirtualCameraFile"));
  // The last component is a new 36-character name on each call. Unlike the folders above, this one
  // is not created.
  EXPECT_EQ(camera.BaseName().value().size(), 36u);
  EXPECT_FALSE(base::PathExists(camera));
  EXPECT_NE(folders.GetVirtualCameraFileDir({}), camera);
}

TEST_F(ConfFoldersTest, RecordNamesCarryTheTimeAndTheRoom) {
  ConfFolders folders = Folders(0, 0);
  ASSERT_TRUE(folders.CreateUserDataDir(parameters_));
  // Gives the day folder 2024-01-02 and, for 09:05:07, the time 090507 with leading zeros kept.
  const base::Time now = LocalTime(2024, 1, 2, 9, 5, 7);
  const base::FilePath day =
      folders.user_data_dir().AppendASCII("Record").AppendASCII("2024-01-02");
  // No room known yet.
  EXPECT_EQ(folders.MakeRecordFileName({}, "", "mp4", true, std::nullopt, now),
            day.AppendASCII("2024-01-02 090507_ConfRecord.mp4"));
  const ConfRoomName room{"Weekly", 5};
  const base::FilePath first =
      folders.MakeRecordFileName({}, "cam", "mp4", true, room, now);
  EXPECT_EQ(first, day.AppendASCII("2024-01-02 090507_Weekly_cam.mp4"));
  EXPECT_FALSE(base::PathExists(first)) << "a file name is only a name";
  // Works only if the call above has already made the day's folder, although it did not make the
  // file.
  ASSERT_TRUE(base::WriteFile(first, ""));
  ASSERT_TRUE(base::WriteFile(
      day.AppendASCII("2024-01-02 090507_Weekly_cam (1).mp4"), ""));
  // The plain name and (1) are both taken by now, so the search has to go on to (2).
  EXPECT_EQ(folders.MakeRecordFileName({}, "cam", "mp4", true, room, now),
            day.AppendASCII("2024-01-02 090507_Weekly_cam (2).mp4"));

  // A folder is made; a second one of that name is numbered before the
  // last dot, even inside the room's name.
  const ConfRoomName dotted{"Team.Sync", 5};
  const base::FilePath folder =
      folders.MakeRecordFileName({}, "", "", false, dotted, now);
  EXPECT_EQ(folder, day.AppendASCII("2024-01-02 090507_Team.Sync"));
  EXPECT_TRUE(base::DirectoryExists(folder));
  // The first call created the folder, so its name is now taken although nothing was written into
  // it.
  EXPECT_EQ(folders.MakeRecordFileName({}, "", "", false, dotted, now),
            day.AppendASCII("2024-01-02 090507_Team (1).Sync"));

  // The room owner's text cannot leave the day's folder.
  const ConfRoomName hostile{"../../x", 5};
  EXPECT_EQ(folders.MakeRecordFileName({}, "", "mp4", true, hostile, now),
            day.AppendASCII("2024-01-02 090507_x.mp4"));
}

TEST_F(ConfFoldersTest, SharedFilesAreSavedInsideTheRoomsFolder) {
  ConfFolders folders = Folders(0, 0);
  ASSERT_TRUE(folders.CreateUserDataDir(parameters_));
  const base::Time now = LocalTime(2024, 1, 2, 9, 5, 7);
  const base::FilePath day = folders.user_data_dir()
                                 .AppendASCII("FileShare")
                                 .AppendASCII("2024-01-02");
  const ConfRoomName room{"Weekly", 5};
  // The room's number is part of the folder's name, so two rooms of the same name do not share a
  // folder.
  const base::FilePath room_dir = day.AppendASCII("Weekly(5)");
  // A name is cut to what follows the last separator, and a backslash counts as one as well. ".."
  // leaves nothing usable and becomes "_", and 300 characters are cut to 200.
  struct Case {
    std::string name;
    std::string saved_as;
  } kCases[] = {
      {"a.txt", "a.txt"},
      {"../../x", "x"},
      {"a/b", "b"},
      {"..", "_"},
      {"C:\\Files\\a.txt", "a.txt"},
      {std::string(300, 'n'), std::string(200, 'n')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.saved_as);
    // The call returns a path and writes no file there, so a.txt is still free in the last round,
    // where it would otherwise be numbered.
    EXPECT_EQ(folders.MakeFileShareSavePath({}, c.name, room, now),
              room_dir.AppendASCII(c.saved_as));
  }
  // Writing here shows that the room's folder was made by the calls above. The name is then taken,
  // so the next answer carries (1).
  ASSERT_TRUE(base::WriteFile(room_dir.AppendASCII("a.txt"), ""));
  EXPECT_EQ(folders.MakeFileShareSavePath({}, "a.txt", room, now),
            room_dir.AppendASCII("a (1).txt"));
  // Without a room, a folder called FileShare takes the place of the room's folder inside the day.
  EXPECT_EQ(folders.MakeFileShareSavePath({}, "a.txt", std::nullopt, now),
            day.AppendASCII("FileShare").AppendASCII("a.txt"));
  const ConfRoomName hostile{"../up", 1};
  // The room's name is cut before the number is added, so "../up" with number 1 becomes up(1) and
  // stays inside the day's folder.
  EXPECT_EQ(folders.MakeFileShareSavePath({}, "f", hostile, now),
            day.AppendASCII("up(1)").AppendASCII("f"));
}

TEST_F(ConfFoldersTest, TheUpgraderIsCopiedIntoAnOwnerOnlyFolder) {
  // The product's id is the name of one of the folders in the upgrade path below.
  WriteConfig(R"({"product":{"id":"brv"}})");
  ConfFolders folders(root_);
  folders.LoadConferenceConfig();
  EXPECT_EQ(folders.GetUpgraderPath(),
            root_.AppendASCII("bin").AppendASCII("upgrade"));
  const base::FilePath upgrade = folders.GetUpgradeDir();
  EXPECT_EQ(upgrade, xdg_config_.AppendASCII("redovarovazod")
                         .AppendASCII("brivantel")
                         .AppendASCII("upgrade")
                         .AppendASCII("brv")
                         .AppendASCII("upgrade"));
  // Checks the parent of the returned path, the brv folder. The mask drops the file type bits, and
  // 0700 leaves group and others no access.
  struct stat info {};
  ASSERT_EQ(stat(upgrade.DirName().value().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Replaces the whole folder with a file. There is no second place to try for this path, so the
  // result is empty.
  Block(xdg_config_.AppendASCII("redovarovazod"));
  EXPECT_TRUE(folders.GetUpgradeDir().empty());
}

TEST_F(ConfFoldersTest, TheRootIsTheParentOfTheProgramsFolder) {
  base::FilePath exe;
  ASSERT_TRUE(base::PathService::Get(base::FILE_EXE, &exe));
  // Two levels up from the executable: one for its name and one for the folder it lies in, so
  // /opt/x/bin/app would give /opt/x.
  EXPECT_EQ(ConfFolders::RootOfExecutable(), exe.DirName().DirName());
  ConfFolders folders(root_);
  // None of these files has been written. The paths are built from the root alone and do not show
  // that a file exists.
  EXPECT_EQ(folders.default_settings_file(),
            root_.AppendASCII("conf").AppendASCII("conference_default.json"));
  EXPECT_EQ(folders.fixed_settings_file(),
            root_.AppendASCII("conf").AppendASCII("conference_fixed.json"));
  EXPECT_EQ(folders.developer_file(),
            root_.AppendASCII("conf").AppendASCII("developer.json"));
  EXPECT_EQ(folders.resources_dir(), root_.AppendASCII("resources"));
}

TEST(ConfFirstFreePathTest, TakenNamesAreNumberedUpToAHundred) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath path = dir.GetPath().AppendASCII("a.txt");
  // A free name comes back unchanged; numbering starts once the name is taken.
  EXPECT_EQ(FirstFreePath(path), path);
  ASSERT_TRUE(base::WriteFile(path, ""));
  // Every round takes the name it was just given, which forces the next number. Afterwards a.txt
  // and (1) to (100) exist, 101 files in all.
  for (int n = 1; n <= 100; ++n) {
    const base::FilePath next = FirstFreePath(path);
    ASSERT_EQ(next,
              dir.GetPath().AppendASCII("a (" + std::to_string(n) + ").txt"));
    ASSERT_TRUE(base::WriteFile(next, ""));
  }
  // The search ends with an empty path instead of going on to (101), so callers must check for one
  // before writing.
  EXPECT_TRUE(FirstFreePath(path).empty());
}

}  // namespace
}  // namespace conf
