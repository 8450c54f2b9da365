// A picture item decodes its payload once, at the size it is shown, and
// keeps it between draws within the documents' budget: counted through
// the renderers' inner engine, which every PNG decode goes through. A
// large picture decodes on the renderers' picture thread while the item
// draws a placeholder, and asks to be drawn again when it is ready.
#include "meeting/whiteboard/views/ui_base/wb_kept_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/run_loop.h"

#include "core/jbase/png_codec.h"
#include "meeting/whiteboard/common/analysed_page.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/ui_base/tests/support/skia_backend_scope.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_render_engine.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_image_item.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_item.h"

namespace wb {
namespace uibase {
// Named: the folder's tests compile in batches.
namespace kept_pictures_test {

constexpr uint32_t kGreen = 0xFF00FF00u;

// Claims PNG, which it decodes with Qt's reader scaled into the rectangle,
// and counts every decode.
class CountingPngEngine : public WbRenderEngine {
 public:
  // `elsewhere`, when given, counts the decodes on other threads than the
  // one that made the engine.
  explicit CountingPngEngine(std::atomic<int>* decodes,
                             std::atomic<int>* elsewhere = nullptr)
      : decodes_(decodes), elsewhere_(elsewhere) {}

  bool DrawEncodedImage(base::ImageBuffer* target,
                        const gfx::Rect* rect,
                        const uint8_t* data,
                        int size,
                        int kind) override {
    ++*decodes_;
    if (elsewhere_ && std::this_thread::get_id() != made_on_)
      ++*elsewhere_;
    QImage picture;
    if (kind != 2 || !picture.loadFromData(data, size, "PNG"))
      return false;
    QImage canvas(reinterpret_cast<uchar*>(target->pixels()), target->width(),
                  target->height(), target->stride(), QImage::Format_ARGB32);
    QPainter painter(&canvas);
    painter.drawImage(
        QRect(rect->x(), rect->y(), rect->width(), rect->height()), picture);
    return true;
  }
  void DrawPixels(base::ImageBuffer*,
                  const gfx::Rect*,
                  const uint8_t*,
                  int,
                  int,
                  int,
                  const gfx::Rect*) override {}
  bool SupportsKind(int kind) override { return kind == 2; }

 private:
  std::atomic<int>* decodes_;
  std::atomic<int>* elsewhere_;
  const std::thread::id made_on_ = std::this_thread::get_id();
};

std::vector<uint8_t> GreenPng(int side) {
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
  for (size_t i = 0; i < pixels.size(); i += 4)
    std::memcpy(&pixels[i], &kGreen, 4);
  std::vector<uint8_t> png;
  EXPECT_TRUE(base::PngCodec::Encode(pixels.data(), base::PngCodec::FORMAT_BGRA,
                                     gfx::Size(side, side), side * 4, false, {},
                                     &png));
  return png;
}

// A `side` x `side` PNG said to be `width` x `height`, placed at (20, 20)
// and shown `shown` x `shown` page units.
AnalysedPage PicturePage(int width, int height, int shown, int side) {
  AnalysedPage page;
  page.pixelWidth = width;
  page.pixelHeight = height;
  page.x = 20;
  page.y = 20;
  page.width = shown;
  page.height = shown;
  page.primaryFormat = 2;
  page.primaryData = MakeBlock(GreenPng(side));
  return page;
}

std::unique_ptr<WBItemImpl> Picture(int width,
                                    int height,
                                    int shown,
                                    int side = 16) {
  const AnalysedPage page = PicturePage(width, height, shown, side);
  WBItemFactoryClient factory;
  std::unique_ptr<WBItemImpl> item = factory.Create(kItemImage);
  item->SetPayload(page, false);
  return item;
}

uint32_t DrawAndProbe(const WbItem& item, int x, int y) {
  WbImage image(256, 256);
  image.Fill(3);
  WbCanvas canvas(image);
  item.Draw(canvas, gfx::Point(), WbPaintState());
  uint32_t pixel = 0;
  std::memcpy(&pixel, image.GetConstPixelRow(y) + 4 * x, 4);
  return pixel;
}

class WbKeptPicturesTest : public ::testing::Test {
 protected:
  WbKeptPicturesTest() {
    InitWhiteboardRenderer(std::make_unique<CountingPngEngine>(&decodes_));
  }
  ~WbKeptPicturesTest() override {
    WbKeptPictures::Get().SetBudgetForTesting(WbKeptPictures::kBudgetBytes);
    UninitWhiteboardRenderer();
  }

  int decodes() const { return decodes_.load(); }

  testing::SkiaBackendScope backend_;
  std::atomic<int> decodes_{0};
};

// Repaints, thumbnails and exports draw the item again and again: the
// payload is decoded at the first draw only, at the size shown, and what
// is drawn stays the picture.
TEST_F(WbKeptPicturesTest, APictureIsDecodedOnceAtTheSizeItIsShown) {
  // A peer's small PNG said to be 8192 x 8192, shown 60 x 60.
  std::unique_ptr<WBItemImpl> engine_item = Picture(8192, 8192, 60);
  std::unique_ptr<WbItem> item = CreateWbItem(engine_item.get());
  for (int draw = 0; draw < 5; ++draw)
    EXPECT_EQ(DrawAndProbe(*item, 50, 50), kGreen) << draw;
  EXPECT_EQ(decodes(), 1);
  auto* picture_item = static_cast<WbImageItem*>(item.get());
  std::shared_ptr<base::ImageBuffer> picture =
      picture_item->PictureFor(gfx::Size(60, 60));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 60);
  EXPECT_EQ(picture->height(), 60);
  EXPECT_EQ(decodes(), 1);
  // 60 x 60 pixels kept, not 8192 x 8192.
  EXPECT_EQ(WbKeptPictures::Get().bytes(), size_t{60} * 60 * 4);
  // An item that goes lets go of its picture.
  item.reset();
  EXPECT_EQ(WbKeptPictures::Get().bytes(), 0u);
}

// A picture is decoded again only when the kept one no longer serves:
// shown larger than it was decoded (up to its own size), or at less than
// a quarter of its pixels, or its payload changed.
TEST_F(WbKeptPicturesTest, ItIsDecodedAgainOnlyWhenTheKeptOneDoesNotServe) {
  std::unique_ptr<WBItemImpl> engine_item = Picture(100, 100, 60);
  std::unique_ptr<WbItem> owner = CreateWbItem(engine_item.get());
  auto* item = static_cast<WbImageItem*>(owner.get());
  struct Step {
    const char* name;
    gfx::Size shown;
    int decodes;
    gfx::Size picture;
  } const kSteps[] = {
      {"first draw", {60, 60}, 1, {60, 60}},
      {"a little smaller", {50, 55}, 1, {60, 60}},
      {"a little larger", {61, 60}, 2, {61, 60}},
      {"beyond its own size", {300, 200}, 3, {100, 100}},
      {"larger still: never above its own size", {400, 400}, 3, {100, 100}},
      {"half each way: a quarter of the pixels", {50, 50}, 3, {100, 100}},
      {"less than a quarter", {49, 50}, 4, {49, 50}},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    std::shared_ptr<base::ImageBuffer> picture = item->PictureFor(step.shown);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(decodes(), step.decodes);
    EXPECT_EQ(gfx::Size(picture->width(), picture->height()), step.picture);
  }
  // A new payload is decoded, once.
  engine_item->SetPayload(PicturePage(100, 100, 60, 8), false);
  item->PictureFor({49, 50});
  item->PictureFor({49, 50});
  EXPECT_EQ(decodes(), 5);
}

// The kept pictures stay within the budget: the ones drawn longest ago
// are let go first and decoded again when next drawn; the one drawn last
// stays even alone over the budget.
TEST_F(WbKeptPicturesTest, PicturesBeyondTheBudgetAreLetGoOldestFirst) {
  WbKeptPictures& kept = WbKeptPictures::Get();
  constexpr size_t kOne = size_t{60} * 60 * 4;
  kept.SetBudgetForTesting(2 * kOne);
  std::vector<std::unique_ptr<WBItemImpl>> engine_items;
  std::vector<std::unique_ptr<WbItem>> items;
  for (int i = 0; i < 3; ++i) {
    engine_items.push_back(Picture(200, 200, 60));
    items.push_back(CreateWbItem(engine_items.back().get()));
  }
  auto draw = [&](int i) {
    EXPECT_EQ(DrawAndProbe(*items[i], 50, 50), kGreen) << i;
  };
  draw(0);
  draw(1);
  EXPECT_EQ(kept.bytes(), 2 * kOne);
  draw(0);  // 0 is now newer than 1.
  EXPECT_EQ(decodes(), 2);
  draw(2);  // 1 is let go.
  EXPECT_EQ(decodes(), 3);
  EXPECT_EQ(kept.bytes(), 2 * kOne);
  draw(0);
  draw(2);
  EXPECT_EQ(decodes(), 3);
  draw(1);
  EXPECT_EQ(decodes(), 4);
  EXPECT_LE(kept.bytes(), kept.budget());
  kept.SetBudgetForTesting(kOne / 2);
  EXPECT_EQ(kept.bytes(), kOne);
  items.clear();
  EXPECT_EQ(kept.bytes(), 0u);
}

// A PNG whose header names more pixels than kDecodeApartPixels: 2100 x
// 2100.
constexpr int kLargeSide = 2100;
static_assert(int64_t{kLargeSide} * kLargeSide > kDecodeApartPixels);

class WbPictureDecodeTest : public ::testing::Test {
 protected:
  WbPictureDecodeTest() {
    InitWhiteboardRenderer(
        std::make_unique<CountingPngEngine>(&decodes_, &elsewhere_));
  }
  ~WbPictureDecodeTest() override { UninitWhiteboardRenderer(); }

  // Until what the picture thread holds now ran and its answers came back.
  void Drain() {
    base::RunLoop run_loop;
    ASSERT_TRUE(GetPictureDecodeTaskRunner()->PostTaskAndReply(
        FROM_HERE, base::DoNothing(), run_loop.QuitClosure()));
    run_loop.Run();
  }

  base::MessageLoop loop_;
  testing::SkiaBackendScope backend_;
  std::atomic<int> decodes_{0};
  std::atomic<int> elsewhere_{0};
};

// The page, its thumbnail and its next repaints: the UI thread draws the
// placeholder at once and decodes nothing; the picture comes from the
// picture thread, once, at the size shown, with one request to be drawn
// again, and then serves the thumbnail too.
TEST_F(WbPictureDecodeTest, ALargePictureIsDecodedApartBehindAPlaceholder) {
  std::unique_ptr<WBItemImpl> engine_item =
      Picture(kLargeSide, kLargeSide, 60, kLargeSide);
  std::unique_ptr<WbItem> owner = CreateWbItem(engine_item.get());
  auto* item = static_cast<WbImageItem*>(owner.get());
  int redraws = 0;
  item->SetRedrawRequest([&redraws] { ++redraws; });

  EXPECT_EQ(DrawAndProbe(*item, 50, 50), kPicturePlaceholderColor);
  EXPECT_TRUE(item->IsDecoding());
  // Drawn again before it is ready: still one decode.
  EXPECT_EQ(DrawAndProbe(*item, 50, 50), kPicturePlaceholderColor);
  Drain();
  EXPECT_FALSE(item->IsDecoding());
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(decodes_.load(), 1);
  EXPECT_EQ(elsewhere_.load(), 1);
  EXPECT_EQ(DrawAndProbe(*item, 50, 50), kGreen);
  std::shared_ptr<base::ImageBuffer> thumbnail = item->PictureFor({20, 20});
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(gfx::Size(thumbnail->width(), thumbnail->height()),
            gfx::Size(60, 60));
  EXPECT_FALSE(item->IsDecoding());
  EXPECT_EQ(WbKeptPictures::Get().bytes(), size_t{60} * 60 * 4);

  // Shown larger: the kept picture is drawn scaled up meanwhile.
  std::shared_ptr<base::ImageBuffer> meanwhile = item->PictureFor({120, 120});
  ASSERT_NE(meanwhile, nullptr);
  EXPECT_EQ(meanwhile->width(), 60);
  EXPECT_TRUE(item->IsDecoding());
  Drain();
  EXPECT_EQ(redraws, 2);
  EXPECT_EQ(decodes_.load(), 2);
  EXPECT_EQ(item->PictureFor({120, 120})->width(), 120);
  owner.reset();
  EXPECT_EQ(WbKeptPictures::Get().bytes(), 0u);
}

// A page drawn for an export holds every picture whole: the decode happens
// where it is drawn.
TEST_F(WbPictureDecodeTest, AnExportDrawsItWholeAtOnce) {
  std::unique_ptr<WBItemImpl> engine_item =
      Picture(kLargeSide, kLargeSide, 60, kLargeSide);
  std::unique_ptr<WbItem> item = CreateWbItem(engine_item.get());
  {
    WbScopedWholePictures whole;
    EXPECT_EQ(DrawAndProbe(*item, 50, 50), kGreen);
  }
  EXPECT_EQ(decodes_.load(), 1);
  EXPECT_EQ(elsewhere_.load(), 0);
  EXPECT_EQ(DrawAndProbe(*item, 50, 50), kGreen);
  EXPECT_EQ(decodes_.load(), 1);
}

// What a decode answers after its item went or its payload changed is
// dropped: no request, nothing kept, and the new payload decoded.
TEST_F(WbPictureDecodeTest, AnAnswerForAGoneItemOrAnOldPayloadIsDropped) {
  int redraws = 0;
  std::unique_ptr<WBItemImpl> gone_item =
      Picture(kLargeSide, kLargeSide, 60, kLargeSide);
  std::unique_ptr<WbItem> gone = CreateWbItem(gone_item.get());
  gone->SetRedrawRequest([&redraws] { ++redraws; });
  EXPECT_EQ(DrawAndProbe(*gone, 50, 50), kPicturePlaceholderColor);
  gone.reset();

  std::unique_ptr<WBItemImpl> engine_item =
      Picture(kLargeSide, kLargeSide, 60, kLargeSide);
  std::unique_ptr<WbItem> owner = CreateWbItem(engine_item.get());
  auto* item = static_cast<WbImageItem*>(owner.get());
  item->SetRedrawRequest([&redraws] { ++redraws; });
  EXPECT_EQ(DrawAndProbe(*item, 50, 50), kPicturePlaceholderColor);
  // A small payload now: drawn at once, and the old decode is given up.
  engine_item->SetPayload(PicturePage(16, 16, 60, 16), false);
  EXPECT_EQ(DrawAndProbe(*item, 50, 50), kGreen);
  EXPECT_FALSE(item->IsDecoding());
  Drain();
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(WbKeptPictures::Get().bytes(), size_t{16} * 16 * 4);
}

}  // namespace kept_pictures_test
}  // namespace uibase
}  // namespace wb
