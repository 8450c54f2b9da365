// The look check's list of the program's windows against the sources:
// every window, dialog and menu class the headers declare is in the list,
// opened by one of the suites or named with the reason it is not, and the
// list names no class the sources no longer have.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/look/look_catalogue.h"

namespace look {
namespace {

// Pop-ups of the widget kit that are plain widgets, not dialogs.
const std::set<std::string> kPopups = {"MessagePromptWidget", "ToastWidget"};

TEST(LookCatalogue, ListsEveryWindowClassOfTheSources) {
  const std::set<std::string> scanned = ScanWindowClasses(BRV_SOURCE_DIR);
  // The scan finds the program's windows at all.
  ASSERT_TRUE(scanned.count("ConfMainframe"));
  ASSERT_TRUE(scanned.count("WBViewMenu"));
  std::set<std::string> listed;
  for (const WindowEntry& entry : Catalogue()) {
    EXPECT_TRUE(listed.insert(entry.class_name).second)
        << entry.class_name << " is listed twice";
    if (entry.opener == Opener::kNone) {
      EXPECT_NE(entry.reason, nullptr) << entry.class_name;
    }
  }
  for (const std::string& name : scanned)
    EXPECT_TRUE(listed.count(name)) << name << " is not in the look check";
  for (const std::string& name : listed) {
    EXPECT_TRUE(scanned.count(name) || kPopups.count(name))
        << name << " is not a window class of the sources";
  }
}

TEST(LookCatalogue, ScanFollowsBasesThroughOtherClasses) {
  // A dialog two steps from QDialog, a menu through the kit's menu, and a
  // plain widget that is none.
  const std::set<std::string> scanned = ScanWindowClasses(BRV_SOURCE_DIR);
  EXPECT_TRUE(scanned.count("ConfLoginProgressDialog"));
  EXPECT_TRUE(scanned.count("ConfLocalDeviceMenu"));
  EXPECT_FALSE(scanned.count("ConfMainframeControlBar"));
}

}  // namespace
}  // namespace look
