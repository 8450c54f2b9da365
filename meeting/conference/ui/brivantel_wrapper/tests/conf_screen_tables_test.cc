#include "meeting/conference/ui/brivantel_wrapper/conf_screen_tables.h"

#include <stdlib.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "gtest/gtest.h"

namespace conf {
namespace {

TEST(ConfScreenTablesTest, TablesStartAtTheirValuesAndIgnoreForeignKeys) {
  ConfScreenTables tables;
  for (int key = 0; key < kMaxScreenKeys; ++key) {
    EXPECT_EQ(tables.GetFrameMainLayout(key), 1);
    EXPECT_EQ(tables.GetFrameModuleLayout(key), 1);
    EXPECT_EQ(tables.GetFrameVideoLayout(key), 13);
    EXPECT_EQ(tables.GetFrameScreenLayout(key), 1);
    EXPECT_EQ(tables.GetFrameDataModule(key), 1);
  }
  using Setter = void (ConfScreenTables::*)(int, int32_t);
  using Getter = int32_t (ConfScreenTables::*)(int) const;
  struct Case {
    const char* name;
    Setter set;
    Getter get;
  } kCases[] = {
      {"main", &ConfScreenTables::SetFrameMainLayout,
       &ConfScreenTables::GetFrameMainLayout},
      {"module", &ConfScreenTables::SetFrameModuleLayout,
       &ConfScreenTables::GetFrameModuleLayout},
      {"video", &ConfScreenTables::SetFrameVideoLayout,
       &ConfScreenTables::GetFrameVideoLayout},
      {"screen", &ConfScreenTables::SetFrameScreenLayout,
       &ConfScreenTables::GetFrameScreenLayout},
      {"data module", &ConfScreenTables::SetFrameDataModule,
       &ConfScreenTables::GetFrameDataModule},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConfScreenTables t;
    (t.*c.set)(7, 42);
    (t.*c.set)(8, 9);
    (t.*c.set)(-1, 9);
    EXPECT_EQ((t.*c.get)(7), 42);
    EXPECT_EQ((t.*c.get)(8), 0);
    EXPECT_EQ((t.*c.get)(-1), 0);
    EXPECT_NE((t.*c.get)(0), 9) << "a foreign key changed key 0";
  }
}

TEST(ConfScreenTablesTest, TheFirstFramesVideoLayoutIsTranslated) {
  struct Case {
    int32_t stored, code;
  } kCases[] = {{3, 4},   {4, 5},   {5, 6},   {6, 9},   {7, 8},   {8, 3},
                {9, 10},  {10, 11}, {11, 12}, {12, 13}, {14, 15}, {15, 16},
                {16, 17}, {17, 18}, {18, 19}, {19, 7},  {20, 14}, {0, 20},
                {1, 20},  {2, 20},  {13, 20}, {21, 20}, {-5, 20}};
  for (const Case& c : kCases)
    EXPECT_EQ(TranslateFirstFrameLayoutCode(c.stored), c.code) << c.stored;
  ConfScreenTables tables;
  EXPECT_EQ(tables.GetFirstFrameLayoutCode(), 20) << "the default 13";
  ConfScreenTables::Table layouts;
  layouts.fill(13);
  layouts[0] = 8;
  tables.SetVideoLayouts(layouts);
  EXPECT_EQ(tables.GetFirstFrameLayoutCode(), 3);
  EXPECT_EQ(tables.GetFrameVideoLayout(1), 13);
}

TEST(ConfScreenTablesTest, ScreensAreFoundByTheirNumber) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "screens";
  static char* argv[] = {name, nullptr};
  // The folder's other tests need widgets: one QApplication for them all.
  if (!QCoreApplication::instance())
    new QApplication(argc, argv);
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_FALSE(screens.isEmpty());
  EXPECT_EQ(FindScreenByIndex(0), screens[0]);
  EXPECT_EQ(FindScreenByIndex(screens.size()), nullptr);
  EXPECT_EQ(FindScreenByIndex(-1), nullptr);
}

}  // namespace
}  // namespace conf
