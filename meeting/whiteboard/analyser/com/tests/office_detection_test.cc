/*
 * Checks which office programs are detected, and what is logged about them, for small fake
 * installations and for the one on the machine. Each fake test builds a folder tree, makes it the
 * installation root and then asks the detection, version and server lookups about it. The root is
 * shared by the whole process, so TearDown clears it; otherwise the test of the real installation
 * would look into a deleted folder.
 */
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/com/office_availability.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/com/tests/support/office_fixtures.h"

namespace wb {
namespace {

class OfficeDetectionTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }
  void TearDown() override {
    SetOfficeInstallationRootForTesting(base::FilePath());
  }
  base::ScopedTempDir dir_;
};

// Each office module stands for two programs, so three modules fill the six bits of 0x3F, and the
// writer module alone gives kWord and kWpsWriter. The expected log lines are compared whole and in
// order. In the last case the empty script makes MakeFakeInstallation leave out the program, and
// the module files alone must count for nothing.
TEST_F(OfficeDetectionTest, FakeInstallations) {
  struct Case {
    const char* name;
    bool program;
    std::vector<std::string> modules;
    int mask;
    int version;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"all modules",
       true,
       {"writer", "impress", "calc"},
       0x3F,
       16,
       {"ExistRunFile ket", "ExistRunFile kwps", "ExistRunFile kwpp",
        "Install Word=1 Version=16 Install Ppt=1 Version=16 Install Excel=1 "
        "Version=16",
        "Install Wps=1 IsV9=1 Install Wpp=1 IsV9=1 Install Ett=1 IsV9=1",
        "word_bind_to_kingsoft=0 ppt_bind_to_kingsoft=0 "
        "excel_bind_to_kingsoft=0"}},
      {"writer only",
       true,
       {"writer"},
       OfficeAvailability::kWord | OfficeAvailability::kWpsWriter,
       16,
       {"CLSIDFromProgID ket.Application != S_OK", "ExistRunFile kwps",
        "CLSIDFromProgID kwpp.Application != S_OK",
        "Install Word=1 Version=16 Install Ppt=0 Version=0 Install Excel=0 "
        "Version=0",
        "Install Wps=1 IsV9=1 Install Wpp=0 IsV9=0 Install Ett=0 IsV9=0",
        "word_bind_to_kingsoft=0 ppt_bind_to_kingsoft=0 "
        "excel_bind_to_kingsoft=0"}},
      {"registry without program",
       false,
       {"writer", "impress", "calc"},
       0,
       0,
       {"CLSIDFromProgID ket.Application != S_OK",
        "CLSIDFromProgID kwps.Application != S_OK",
        "CLSIDFromProgID kwpp.Application != S_OK",
        "Install Word=0 Version=0 Install Ppt=0 Version=0 Install Excel=0 "
        "Version=0",
        "Install Wps=0 IsV9=0 Install Wpp=0 IsV9=0 Install Ett=0 IsV9=0",
        "word_bind_to_kingsoft=0 ppt_bind_to_kingsoft=0 "
        "excel_bind_to_kingsoft=0"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own folder, root0 to root2, since module files of an earlier case would
    // otherwise still be found.
    const base::FilePath root =
        dir_.GetPath().Append("root" + std::to_string(n++));
    ASSERT_TRUE(test::MakeFakeInstallation(root, c.program ? "exit 0\n" : "",
                                           c.modules));
    SetOfficeInstallationRootForTesting(root);
    std::vector<std::string> lines;
    const OfficeAvailability office = DetectOfficeAvailability(&lines);
    EXPECT_EQ(c.mask, office.mask);
    EXPECT_EQ(lines, c.lines);
    const bool writer = office.Has(OfficeAvailability::kWord);
    EXPECT_EQ(writer ? c.version : 0, office.wordVersion);
    EXPECT_EQ(office.Has(OfficeAvailability::kWpsWriter), office.wpsWriterV9);
    EXPECT_EQ(office.Has(OfficeAvailability::kWpsSpreadsheets),
              office.wpsSpreadsheetsV9);
    EXPECT_FALSE(office.wordBoundToWps || office.pptBoundToWps ||
                 office.excelBoundToWps);
    // The two program families report different versions from the same module: 12 here, 16 for
    // Word above. A ProgID with a version at its end is not recognised and gives 0.
    EXPECT_EQ(writer ? 12 : 0, GetProgIdVersion("kwps.Application"));
    EXPECT_EQ(0, GetProgIdVersion("Word.Application.16"));
    Zt_OleDispatchDriver driver;
    // The driver must agree with the detection, and it takes program names but not a class id in
    // braces.
    EXPECT_EQ(writer, driver.CreateDispatch("Word.Application"));
    EXPECT_FALSE(
        driver.CreateDispatch("{000209FF-0000-0000-C000-000000000046}"));
  }
}

TEST_F(OfficeDetectionTest, ContainsLooksAtTheServersPath) {
  // The folder's name puts "wps.exe" into the path of the server, which is the text searched for
  // below.
  const base::FilePath root = dir_.GetPath().Append("wps.exe-root");
  ASSERT_TRUE(test::MakeFakeInstallation(root, "exit 0\n", {"writer"}));
  SetOfficeInstallationRootForTesting(root);
  // Starts as true, so the false after the first call must have been written by that call.
  bool contains = true;
  EXPECT_TRUE(FindLocalServer("", &contains, "Word.Application"));
  EXPECT_FALSE(contains);
  EXPECT_TRUE(FindLocalServer("wps.exe", &contains, "Word.Application"));
  EXPECT_TRUE(contains);
  // Only the writer module is installed, so no server is found, yet the flag is expected to be
  // true. Read the return value, not the flag, to learn whether a server exists.
  EXPECT_FALSE(FindLocalServer("wps.exe", &contains, "Excel.Application"));
  EXPECT_TRUE(contains);
  EXPECT_FALSE(FindLocalServer("", &contains, "Unknown.Application"));
  EXPECT_FALSE(contains);
}

TEST_F(OfficeDetectionTest, RealInstallationHasAllSixPrograms) {
  // No fake root is set, so this needs a full installation on the machine and fails without one.
  std::vector<std::string> lines;
  const OfficeAvailability office = DetectOfficeAvailability(&lines);
  EXPECT_EQ(0x3F, office.mask);
  EXPECT_EQ(16, office.wordVersion);
  EXPECT_EQ(16, office.powerPointVersion);
  EXPECT_EQ(16, office.excelVersion);
  EXPECT_TRUE(office.wpsWriterV9 && office.wpsPresentationV9 &&
              office.wpsSpreadsheetsV9);
  EXPECT_FALSE(OpenClipboardWithRetry());
}

}  // namespace
}  // namespace wb
