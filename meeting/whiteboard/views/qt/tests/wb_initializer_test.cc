/*
 * Checks what WbInitializer sets up and takes down for the whiteboard's Qt views, and how
 * WbImageResourceCache serves pictures with and without its bundle. Factories, clipboard, caret
 * period, cache and application are reached through process-wide accessors, so the tests bound
 * each initializer or cache by a scope and look at the globals inside and after it. Cases that
 * need a process without an application, or a program folder without the bundle, are split in two:
 * a parent test starts a child process through RunChildTest, and the child test skips itself
 * unless its environment variable is set.
 */
#include "meeting/whiteboard/views/qt/wb_initializer.h"

#include <unistd.h>

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QResource>
#include <QStyleHints>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/scoped_temp_dir.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_views_clipboard.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_caret_flash_time.h"
#include "meeting/whiteboard/views/ui_base/wb_clipboard.h"
#include "meeting/whiteboard/views/ui_base/wb_font_metrics.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_path.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"
#include "meeting/whiteboard/views/ui_base/wb_region.h"

namespace wb {
namespace {

// True only when all five factories are set; one missing factory makes it false.
bool AllRegistered() {
  return uibase::GetPathPumpFactory() && uibase::GetImagePumpFactory() &&
         uibase::GetRegionPumpFactory() && uibase::GetCanvasPumpFactory() &&
         uibase::GetFontMetricsPumpFactory();
}

// Not the negation of AllRegistered(): with some factories set and others not, both return false,
// so a single factory left behind after teardown is caught.
bool NoneRegistered() {
  return !uibase::GetPathPumpFactory() && !uibase::GetImagePumpFactory() &&
         !uibase::GetRegionPumpFactory() && !uibase::GetCanvasPumpFactory() &&
         !uibase::GetFontMetricsPumpFactory();
}

TEST(WbInitializerTest, KeepsAnExistingApplication) {
  // An application has to exist before the initializer is made, or the initializer would make its
  // own and the test would take the other path.
  qttest::EnsureApplication();
  QCoreApplication* before = QCoreApplication::instance();
  {
    // The inner scope ends the initializer before the checks below it, which look at what its
    // destructor leaves behind.
    WbInitializer initializer(false);
    EXPECT_EQ(initializer.made_application(), nullptr);
    EXPECT_TRUE(AllRegistered());
    EXPECT_NE(WbImageResourceCache::Instance(), nullptr);
    EXPECT_EQ(initializer.GetCaretBlinkTime(),
              QGuiApplication::styleHints()->cursorFlashTime());
    // The clipboard is handed over as a unique_ptr to the interface, so the concrete type can only
    // be seen with a dynamic_cast.
    std::unique_ptr<IWBClipboard> clipboard = initializer.CreateClipboard();
    EXPECT_NE(dynamic_cast<WBViewsClipboard*>(clipboard.get()), nullptr);
    // The text editor's clipboard and caret period are the platform's.
    EXPECT_NE(dynamic_cast<WBViewsClipboard*>(uibase::GetClipboard()), nullptr);
    EXPECT_EQ(uibase::GetCaretFlashTime(),
              QGuiApplication::styleHints()->cursorFlashTime());
  }
  EXPECT_TRUE(NoneRegistered());
  EXPECT_EQ(uibase::GetClipboard(), nullptr);
  EXPECT_EQ(WbImageResourceCache::Instance(), nullptr);
  // An application the initializer did not make outlives it: the pointer taken at the start is
  // still the instance.
  EXPECT_EQ(QCoreApplication::instance(), before);
}

TEST(WbInitializerTest, InnerFactoriesByFallback) {
  qttest::EnsureApplication();
  for (bool fallback : {false, true}) {
    SCOPED_TRACE(fallback);
    // Made anew in each round and destroyed at its end, so the second round registers its
    // factories after the first has withdrawn its own.
    WbInitializer initializer(fallback);
    const int kind = fallback ? uibase::kPumpKindSkia : uibase::kPumpKindQt;
    // No kind is named here, so the registered factory decides it. The image and the canvas are
    // declared after the initializer and therefore go before it.
    uibase::WbImage image(4, 4);
    EXPECT_EQ(image.GetKind(), kind);
    uibase::WbCanvas canvas(image);
    EXPECT_EQ(canvas.GetKind(), kind);
    WBFontDesc font;
    font.pixelSize = 12;
    EXPECT_EQ(uibase::WbFontMetrics(uibase::WbFont(font)).GetKind(), kind);
    EXPECT_EQ(uibase::GetRegionPumpFactory()
                  ->CreateRegionFromRect(gfx::Rect(0, 0, 5, 5), 0)
                  ->GetKind(),
              kind);
    // Kind-1 paths come from the inner factory either way.
    EXPECT_EQ(uibase::WbPath(uibase::kPumpKindSkia).GetKind(),
              uibase::kPumpKindSkia);
    // A path made with an explicit kind keeps it in both rounds; the fallback flag only moves the
    // objects made without one.
    EXPECT_EQ(uibase::WbPath(uibase::kPumpKindQt).GetKind(),
              uibase::kPumpKindQt);
  }
}

TEST(WbInitializerChild, MakesAndEndsItsApplication) {
  if (!qttest::IsChild("BRV_WB_INIT_CHILD"))
    GTEST_SKIP() << "runs in a child of MakesItsOwnApplicationWhenNoneRuns";
  // Other tests in this program call EnsureApplication(), which is why this case needs a process
  // of its own.
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  // Qt reads the platform name while the application is constructed, so this must come before the
  // initializer. The offscreen platform needs no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  {
    WbInitializer initializer(false);
    ASSERT_NE(initializer.made_application(), nullptr);
    EXPECT_EQ(QCoreApplication::instance(), initializer.made_application());
    // The application made here carries one argument of its own, whatever the test program was
    // started with.
    EXPECT_EQ(QCoreApplication::arguments().size(), 1);
    EXPECT_TRUE(AllRegistered());
    EXPECT_GT(initializer.GetCaretBlinkTime(), 0);
    uibase::WbImage image(4, 4);
    EXPECT_EQ(image.GetKind(), uibase::kPumpKindQt);
  }
  // Unlike in KeepsAnExistingApplication, the application belongs to the initializer and ends with
  // it.
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_TRUE(NoneRegistered());
}

// The test name and the variable must both match the child test's, since the child runs its body
// only when it finds that variable.
TEST(WbInitializerTest, MakesItsOwnApplicationWhenNoneRuns) {
  EXPECT_EQ(
      qttest::RunChildTest("WbInitializerChild.MakesAndEndsItsApplication",
                           "BRV_WB_INIT_CHILD"),
      0);
}

// The windows ask through the cache's static face: a picture asked for
// while no cache exists is a null one, never a read of a cache gone.
TEST(WbImageResourceCacheTest, PicturesWithoutACacheAreNull) {
  qttest::EnsureApplication();
  const QString name = QStringLiteral("tab_active_center.png");
  struct Case {
    const char* when;
    bool cache;
  } kCases[] = {{"before a cache", false},
                {"with the cache", true},
                {"after it went", false}};
  // The order of the cases matters: the third has to follow the one with a cache, because it
  // checks the state after that cache is destroyed at the end of its round.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.when);
    std::unique_ptr<WbImageResourceCache> cache;
    if (c.cache)
      cache = std::make_unique<WbImageResourceCache>();
    // cache.get() is null when no cache was made, so one comparison covers both states of the
    // static instance.
    ASSERT_EQ(WbImageResourceCache::Instance(), cache.get());
    EXPECT_EQ(WbImageResourceCache::ImageOf(name).isNull(), !c.cache);
    EXPECT_EQ(WbImageResourceCache::PixmapOf(name).isNull(), !c.cache);
    if (c.cache) {
      // QImage compares by content. QPixmap has no such comparison, so only the sizes are compared
      // for it.
      EXPECT_EQ(WbImageResourceCache::ImageOf(name), *cache->GetImage(name));
      EXPECT_EQ(WbImageResourceCache::PixmapOf(name).size(),
                cache->GetPixmap(name)->size());
    }
  }
}

TEST(WbImageResourceCacheTest, EveryPictureLoadsWithItsSize) {
  qttest::EnsureApplication();
  WbImageResourceCache cache;
  EXPECT_EQ(WbImageResourceCache::Instance(), &cache);
  // Entries without a third value get 1/8 from the member's initializer. A 22 by 22 picture has
  // 484 pixels, so more than 60.5 of them must be painted, which means 61 or more; with 1/16 the
  // bound is 30.25, so 31.
  struct Case {
    const char* name;
    QSize size;
    // The share of the picture's pixels with paint, at least; line
    // drawings have less.
    double min_painted = 1.0 / 8;
  } cases[] = {
      {"tab_active_left.png", QSize(8, 30)},
      {"tab_active_center.png", QSize(4, 30)},
      {"tab_active_right.png", QSize(8, 30)},
      {"tab_inactive_left.png", QSize(8, 30)},
      {"tab_inactive_center.png", QSize(4, 30)},
      {"tab_inactive_right.png", QSize(8, 30)},
      {"generic.png", QSize(32, 32)},
      {"network_add_connection.png", QSize(22, 22)},
      {"tab-close.png", QSize(16, 16), 1.0 / 16},
      {"pdf.png", QSize(22, 22)},
      {"excel.png", QSize(22, 22)},
      {"word.png", QSize(22, 22)},
      {"ppt.png", QSize(22, 22)},
      {"image.png", QSize(22, 22)},
      {"script.png", QSize(22, 22), 1.0 / 16},
      {"new-doc-btn.png", QSize(24, 24)},
      {"open-doc-btn.png", QSize(24, 24)},
      {"doc-setting-btn.png", QSize(24, 24)},
      {"zoom-fit-width-btn.png", QSize(22, 22)},
      {"zoom-fit-width-btn-on.png", QSize(22, 22)},
      {"zoom-out-btn.png", QSize(22, 22)},
      {"zoom-in-btn.png", QSize(22, 22), 1.0 / 16},
      {"slide-show-btn.png", QSize(22, 22)},
      {"slide-show-btn-on.png", QSize(22, 22)},
      {"marker-btn.png", QSize(22, 22)},
      {"marker-btn-on.png", QSize(22, 22)},
      {"page-up-btn.png", QSize(22, 22), 1.0 / 16},
      {"page-down-btn.png", QSize(22, 22), 1.0 / 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage* image = cache.GetImage(c.name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), c.size);
    // Rendered from the icon set at build time: a picture that came out
    // blank (an icon drawn outside the picture, a tint without paint) is
    // not shown as one.
    int painted = 0;
    // Any pixel that is not fully transparent counts, however faint it is.
    for (int y = 0; y < image->height(); ++y) {
      for (int x = 0; x < image->width(); ++x)
        painted += qAlpha(image->pixel(x, y)) > 0 ? 1 : 0;
    }
    EXPECT_GT(painted, image->width() * image->height() * c.min_painted)
        << painted;
    // A second request returns the same object, so the picture is loaded once and kept by the
    // cache; the pixmap and the icon below follow the same rule.
    EXPECT_EQ(cache.GetImage(c.name), image);
    const QPixmap* pixmap = cache.GetPixmap(c.name);
    EXPECT_EQ(pixmap->size(), c.size);
    EXPECT_EQ(cache.GetPixmap(c.name), pixmap);
    EXPECT_FALSE(cache.GetIcon(c.name)->isNull());
    EXPECT_EQ(cache.GetIcon(c.name), cache.GetIcon(c.name));
  }
  // An unknown name gives a valid pointer to a null picture, so callers test isNull() and not the
  // pointer.
  EXPECT_TRUE(cache.GetImage("not-there.png")->isNull());
  EXPECT_TRUE(cache.GetPixmap("not-there.png")->isNull());
}

TEST(WbImageResourceCacheChild, WithoutTheBundle) {
  if (!qttest::IsChild("BRV_WB_NO_BUNDLE_CHILD"))
    GTEST_SKIP() << "runs in a child of ConstructsWithoutTheBundle";
  qttest::EnsureApplication();
  // The application already exists, so here the initializer is used for the cache it brings up.
  WbInitializer initializer(false);
  WbImageResourceCache* cache = WbImageResourceCache::Instance();
  ASSERT_NE(cache, nullptr);
  // The copy of the program that runs this child lies in a folder without skin/, which is where
  // the bundle is looked for.
  EXPECT_FALSE(QFile::exists(WbImageResourceCache::BundlePath()));
  const QImage* image = cache->GetImage("pdf.png");
  EXPECT_TRUE(image->isNull());
  EXPECT_TRUE(cache->GetPixmap("pdf.png")->isNull());
  EXPECT_TRUE(cache->GetIcon("pdf.png")->availableSizes().isEmpty());
  // The missing picture is kept: even once the bundle is there it is not
  // looked for again.
  const char* bundle = getenv("BRV_WB_BUNDLE");
  // The parent passes the path of the real bundle in this variable, as it cannot be derived from
  // the copy's folder.
  ASSERT_TRUE(bundle);
  ASSERT_TRUE(QResource::registerResource(QString(bundle)));
  EXPECT_EQ(cache->GetImage("pdf.png"), image);
  EXPECT_TRUE(cache->GetImage("pdf.png")->isNull());
  // This picture was not asked for before the bundle came, so it loads now. That shows the bundle
  // works and that pdf.png stays null only because the cache kept its first answer.
  EXPECT_FALSE(cache->GetImage("word.png")->isNull());
  QResource::unregisterResource(QString(bundle));
}

TEST(WbImageResourceCacheTest, ConstructsWithoutTheBundle) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string self = qttest::ProgramPath();
  // link() makes a hard link, which fails between file systems, for example when the temporary
  // folder is on another one than the program.
  const std::string copy = dir.GetPath().value() + "/wb_views_qt_tests";
  // A link costs nothing; a copy where links cannot be made.
  if (link(self.c_str(), copy.c_str()) != 0)
    std::filesystem::copy_file(self, copy);
  const std::string bundle =
      std::filesystem::path(self).parent_path().string() +
      "/skin/wb_resource.rcc";
  // Checked here so that a missing bundle shows up in the parent and not as a failed registration
  // in the child.
  ASSERT_TRUE(std::filesystem::exists(bundle));
  // Environment variables are inherited, so this must be set before the child starts; it is
  // removed afterwards to keep it from later tests.
  setenv("BRV_WB_BUNDLE", bundle.c_str(), 1);
  EXPECT_EQ(qttest::RunChildTest("WbImageResourceCacheChild.WithoutTheBundle",
                                 "BRV_WB_NO_BUNDLE_CHILD", copy),
            0);
  unsetenv("BRV_WB_BUNDLE");
}

}  // namespace
}  // namespace wb
