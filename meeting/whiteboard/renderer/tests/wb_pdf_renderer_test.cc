#include "meeting/whiteboard/renderer/wb_pdf_renderer.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/ref_counted_memory.h"
#include "base/waitable_event.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/wrapped_data_memory_storage.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "core/jpdf/tests/support/test_pdfs.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/common/thread_read_data_memory_storage.h"
#include "meeting/whiteboard/renderer/tests/support/renderer_fixture.h"

namespace wb {
// Named: the folder's tests compile in batches.
namespace pdf_renderer_test {

constexpr uint32_t kNotDrawn = 0xFF123456u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

scoped_refptr<base::WrappedMemory> Block(const std::vector<char>& bytes) {
  return base::WrapRefCountedMemory(base::MakeRefCounted<base::RefCountedBytes>(
      std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

WBDocAttributes Attributes(const std::string& version,
                           const std::string& password) {
  WBDocAttributes attributes;
  std::memcpy(attributes.bytes + WBDocAttributes::kVersionOffset,
              version.data(),
              std::min(version.size(), WBDocAttributes::kVersionSize));
  std::memcpy(attributes.bytes + WBDocAttributes::kPasswordOffset,
              password.data(),
              std::min(password.size(), WBDocAttributes::kPasswordSize));
  return attributes;
}

struct PageCanvas {
  PageCanvas(int w, int h)
      : pixels(static_cast<size_t>(w) * h, kNotDrawn),
        buffer(pixels.data(), w, h, w * 4) {}
  uint32_t at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * buffer.width() + x];
  }
  bool untouched() const {
    return std::all_of(pixels.begin(), pixels.end(),
                       [](uint32_t pixel) { return pixel == kNotDrawn; });
  }
  std::vector<uint32_t> pixels;
  base::ImageBuffer buffer;
};

class PdfRendererTest : public testing::RendererFixture {
 protected:
  static void SetUpTestSuite() {
    three_pages_ = new std::vector<char>(jpdf::testing::MakeThreePagePdf());
  }
  static void TearDownTestSuite() {
    delete three_pages_;
    three_pages_ = nullptr;
  }
  void Start(const WBDocAttributes& attributes) {
    renderer_.Initialize(3, 842, 595, &attributes);
  }
  static std::vector<char>* three_pages_;
  WBPdfRenderer renderer_;
};

std::vector<char>* PdfRendererTest::three_pages_ = nullptr;

TEST_F(PdfRendererTest, PagesFillTheWholeTarget) {
  const WBDocAttributes attributes = Attributes("2.0", "");
  Start(attributes);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(*three_pages_)));
  const uint32_t kColours[] = {kRed, kGreen, kBlue};
  for (int page = 0; page < 3; ++page) {
    PageCanvas canvas(421, 297);
    const gfx::Rect whole(0, 0, 421, 297);
    renderer_.SynchronousRender(page, &whole, &canvas.buffer);
    EXPECT_EQ(kColours[page], canvas.at(210, 148)) << page;
    EXPECT_EQ(kColours[page], canvas.at(420, 296)) << page;
  }
  // Only the clip is drawn.
  PageCanvas clipped(421, 297);
  const gfx::Rect quarter(0, 0, 210, 148);
  renderer_.SynchronousRender(1, &quarter, &clipped.buffer);
  EXPECT_EQ(kGreen, clipped.at(0, 0));
  EXPECT_EQ(kNotDrawn, clipped.at(300, 70));
  EXPECT_EQ(kNotDrawn, clipped.at(100, 200));
  // Pages outside the document draw nothing.
  for (int page : {-1, 3}) {
    PageCanvas canvas(64, 48);
    const gfx::Rect whole(0, 0, 64, 48);
    renderer_.SynchronousRender(page, &whole, &canvas.buffer);
    EXPECT_TRUE(canvas.untouched()) << page;
  }
}

TEST_F(PdfRendererTest, StoredPasswordOpensALockedDocument) {
  const std::vector<char> locked =
      jpdf::testing::EncryptPdf(*three_pages_, "secret", "owner");
  ASSERT_FALSE(locked.empty());
  const struct {
    const char* version;
    const char* password;
    bool loads;
  } kCases[] = {
      {"2.0", "secret", true},  {"2.0", "", false},    {"2.0", "wrong", false},
      {"1.0", "secret", false}, {"", "secret", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.version) + " '" + c.password + "'");
    WBPdfRenderer renderer;
    const WBDocAttributes attributes = Attributes(c.version, c.password);
    renderer.Initialize(3, 842, 595, &attributes);
    EXPECT_EQ(c.loads, renderer.SetPageData(0, Block(locked)));
    // The other pages carry no data and answer at once.
    EXPECT_TRUE(renderer.SetPageData(1, nullptr));
    EXPECT_TRUE(renderer.SetPageData(2, nullptr));
    PageCanvas canvas(30, 20);
    const gfx::Rect whole(0, 0, 30, 20);
    renderer.SynchronousRender(2, &whole, &canvas.buffer);
    if (c.loads)
      EXPECT_EQ(kBlue, canvas.at(25, 15));
    else
      EXPECT_TRUE(canvas.untouched());
  }
}

TEST_F(PdfRendererTest, RefusedPageDataLeavesTheEngineAsItWas) {
  const WBDocAttributes good = Attributes("2.0", "");
  Start(good);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(*three_pages_)));
  const std::vector<char> blue =
      jpdf::testing::MakePdf({{QSizeF(100, 100), Qt::blue}});
  // No data, or a version this renderer does not know: the first document
  // stays loaded.
  EXPECT_FALSE(renderer_.SetPageData(0, nullptr));
  const WBDocAttributes old_version = Attributes("1.0", "");
  renderer_.Initialize(3, 842, 595, &old_version);
  EXPECT_FALSE(renderer_.SetPageData(0, Block(blue)));
  PageCanvas canvas(40, 40);
  const gfx::Rect whole(0, 0, 40, 40);
  renderer_.SynchronousRender(0, &whole, &canvas.buffer);
  EXPECT_EQ(kRed, canvas.at(20, 20));
}

TEST_F(PdfRendererTest, PageDataGivenAgainReplacesTheDocument) {
  const WBDocAttributes attributes = Attributes("2.0", "");
  Start(attributes);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(*three_pages_)));
  {
    // The only reference to the second file's bytes is the renderer's.
    ASSERT_TRUE(renderer_.SetPageData(
        0, Block(jpdf::testing::MakePdf({{QSizeF(100, 100), Qt::blue}}))));
  }
  PageCanvas canvas(50, 50);
  const gfx::Rect whole(0, 0, 50, 50);
  renderer_.SynchronousRender(0, &whole, &canvas.buffer);
  EXPECT_EQ(kBlue, canvas.at(25, 25));
  // The new file has one page.
  PageCanvas second(50, 50);
  renderer_.SynchronousRender(1, &whole, &second.buffer);
  EXPECT_TRUE(second.untouched());
  // A damaged file loads nothing; the previous one is gone too.
  EXPECT_FALSE(renderer_.SetPageData(0, Block({'%', 'P', 'D', 'F'})));
  PageCanvas third(50, 50);
  renderer_.SynchronousRender(0, &whole, &third.buffer);
  EXPECT_TRUE(third.untouched());
}

TEST_F(PdfRendererTest, EmptyTargetsAndNullClips) {
  const WBDocAttributes attributes = Attributes("2.0", "");
  Start(attributes);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(*three_pages_)));
  std::vector<uint32_t> guard(16, kNotDrawn);
  base::ImageBuffer empty(guard.data(), 0, 0, 0);
  const gfx::Rect nothing(0, 0, 0, 0);
  renderer_.SynchronousRender(0, &nothing, &empty);
  EXPECT_EQ(std::vector<uint32_t>(16, kNotDrawn), guard);
  // Without a clip the whole target is drawn.
  PageCanvas canvas(30, 20);
  renderer_.SynchronousRender(2, nullptr, &canvas.buffer);
  EXPECT_EQ(kBlue, canvas.at(25, 15));
  renderer_.SynchronousRender(0, nullptr, nullptr);
}

TEST_F(PdfRendererTest, CachedPagesEqualSynchronousOnes) {
  const WBDocAttributes attributes = Attributes("2.0", "");
  Start(attributes);
  ASSERT_TRUE(renderer_.SetCacheSize(1280, 720));
  std::vector<int> prepared;
  auto record = base::BindRepeating(
      [](std::vector<int>* out, int p) { out->push_back(p); }, &prepared);
  renderer_.PreparePage(1, 1280, 720, record);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(*three_pages_)));
  ASSERT_TRUE(renderer_.SetPageData(1, nullptr));
  ASSERT_TRUE(renderer_.SetPageData(2, nullptr));
  RunUntil([&] { return !prepared.empty(); });
  EXPECT_EQ(1, prepared[0]);

  const gfx::Rect whole(0, 0, 1280, 720);
  PageCanvas cached(1280, 720);
  bool drawn = false;
  renderer_.Render(1, &whole, &cached.buffer, PageReadyCallback(), &drawn);
  ASSERT_TRUE(drawn);
  PageCanvas direct(1280, 720);
  renderer_.SynchronousRender(1, &whole, &direct.buffer);
  EXPECT_EQ(kGreen, direct.at(640, 360));
  EXPECT_TRUE(direct.pixels == cached.pixels);
  Settle();
}

// Pages whose document is not loaded here (page 0 not arrived yet, bytes
// the engine cannot open) are white and reported as not drawn, never a
// cached page of whatever the memory held; once the document is there a
// new request draws them.
TEST_F(PdfRendererTest, PagesOfADocumentNotLoadedAreWhiteAndNotDrawn) {
  const WBDocAttributes attributes = Attributes("2.0", "");
  Start(attributes);
  ASSERT_TRUE(renderer_.SetCacheSize(320, 180));
  std::vector<int> prepared;
  auto record = base::BindRepeating(
      [](std::vector<int>* out, int p) { out->push_back(p); }, &prepared);
  const gfx::Rect whole(0, 0, 320, 180);
  struct Case {
    const char* name;
    std::vector<char> page0;  // empty: page 0 has not arrived
  } cases[] = {
      {"page 0 missing", {}},
      {"page 0 unreadable", std::vector<char>(600, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer_.ClearCache();
    ASSERT_TRUE(renderer_.SetCacheSize(320, 180));
    if (!c.page0.empty())
      renderer_.SetPageData(0, Block(c.page0));
    ASSERT_TRUE(renderer_.SetPageData(1, nullptr));
    renderer_.PreparePage(1, 320, 180, record);
    Settle();
    EXPECT_TRUE(prepared.empty());
    PageCanvas canvas(320, 180);
    bool drawn = true;
    renderer_.Render(1, &whole, &canvas.buffer, PageReadyCallback(), &drawn);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(std::vector<uint32_t>(canvas.pixels.size(), 0xFFFFFFFFu),
              canvas.pixels);
  }
  ASSERT_TRUE(renderer_.SetPageData(0, Block(*three_pages_)));
  renderer_.PreparePage(1, 320, 180, record);
  RunUntil([&] { return !prepared.empty(); });
  PageCanvas canvas(320, 180);
  bool drawn = false;
  renderer_.Render(1, &whole, &canvas.buffer, PageReadyCallback(), &drawn);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(kGreen, canvas.at(160, 90));
  Settle();
}

TEST_F(PdfRendererTest, SynchronousRenderFromAnotherThreadWhileCaching) {
  const WBDocAttributes attributes = Attributes("2.0", "");
  Start(attributes);
  ASSERT_TRUE(renderer_.SetCacheSize(640, 360));
  std::vector<int> prepared;
  auto record = base::BindRepeating(
      [](std::vector<int>* out, int p) { out->push_back(p); }, &prepared);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(*three_pages_)));
  ASSERT_TRUE(renderer_.SetPageData(1, nullptr));
  ASSERT_TRUE(renderer_.SetPageData(2, nullptr));
  for (int page = 0; page < 3; ++page)
    renderer_.PreparePage(page, 640, 360, record);
  // Another thread draws while the cache thread renders the same document.
  std::vector<uint32_t> centres;
  std::thread drawer([&] {
    for (int round = 0; round < 3; ++round) {
      for (int page = 0; page < 3; ++page) {
        PageCanvas canvas(320, 180);
        const gfx::Rect whole(0, 0, 320, 180);
        renderer_.SynchronousRender(page, &whole, &canvas.buffer);
        centres.push_back(canvas.at(160, 90));
      }
    }
  });
  RunUntil([&] { return prepared.size() == 3; });
  drawer.join();
  ASSERT_EQ(9u, centres.size());
  const uint32_t kColours[] = {kRed, kGreen, kBlue};
  for (size_t i = 0; i < centres.size(); ++i)
    EXPECT_EQ(kColours[i % 3], centres[i]) << i;
  Settle();
}

// Page data arrives in a document's storage, which a data handle keeps
// locked: the loaded document must not keep one, or the next page data
// written to that storage would wait for the renderer's end.
TEST_F(PdfRendererTest, ALoadedDocumentLeavesItsStorageUnlocked) {
  const WBDocAttributes attributes = Attributes("2.0", "");
  Start(attributes);
  const uint32_t size = static_cast<uint32_t>(three_pages_->size());
  scoped_refptr<base::DataMemoryStorage> storage =
      CreateThreadReadStorage(size, kDocumentStorageReserve);
  ASSERT_EQ(static_cast<int>(size),
            storage->Write(0, three_pages_->data(), size));
  ASSERT_TRUE(renderer_.SetPageData(
      0, base::MakeRefCounted<base::WrappedDataMemoryStorage>(
             storage, 0, static_cast<int32_t>(size))));
  PageCanvas canvas(64, 48);
  const gfx::Rect whole(0, 0, 64, 48);
  renderer_.SynchronousRender(1, &whole, &canvas.buffer);
  EXPECT_EQ(kGreen, canvas.at(32, 24));

  base::WaitableEvent written;
  std::thread writer([&] {
    const char more[] = "next page";
    storage->Write(size, more, sizeof(more));
    written.Signal();
  });
  EXPECT_TRUE(written.TimedWait(base::TimeDelta::FromSeconds(10)));
  // The document still draws, from what the engine read.
  renderer_.SynchronousRender(2, &whole, &canvas.buffer);
  EXPECT_EQ(kBlue, canvas.at(32, 24));
  // Another document lets a writer that still waits go before the join.
  EXPECT_TRUE(renderer_.SetPageData(0, Block(*three_pages_)));
  writer.join();
}

TEST_F(PdfRendererTest, BackgroundRenderAfterDestructionDrawsNothing) {
  scoped_refptr<WBPdfRenderer::PDFCacheRenderer> kept;
  {
    WBPdfRenderer renderer;
    const WBDocAttributes attributes = Attributes("2.0", "");
    renderer.Initialize(3, 842, 595, &attributes);
    ASSERT_TRUE(renderer.SetPageData(0, Block(*three_pages_)));
    kept = renderer.cache_renderer();
    EXPECT_TRUE(kept->IsReady());
    PageCanvas before(30, 20);
    kept->Render(2, &before.buffer);
    EXPECT_EQ(kBlue, before.at(25, 15));
  }
  EXPECT_FALSE(kept->IsReady());
  PageCanvas after(30, 20);
  kept->Render(2, &after.buffer);
  EXPECT_TRUE(after.untouched());
}

// A one-page PDF of |depth| form XObjects, each drawing the next twice, the
// last a red square: 2^depth squares, far more than any budget allows.
std::vector<char> NestedFormsPdf(int depth) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  objects.push_back(
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
      "/Resources << /XObject << /X 5 0 R >> >> >>");
  const std::string page = "/X Do";
  objects.push_back("<< /Length " + std::to_string(page.size()) +
                    " >>\nstream\n" + page + "\nendstream");
  for (int level = 0; level < depth; ++level) {
    const bool last = level == depth - 1;
    const std::string content =
        last ? "1 0 0 rg 0 0 200 200 re f" : "/X Do /X Do";
    std::string resources = last ? ""
                                 : " /Resources << /XObject << /X " +
                                       std::to_string(objects.size() + 2) +
                                       " 0 R >> >>";
    objects.push_back("<< /Type /XObject /Subtype /Form /BBox [0 0 200 200]" +
                      resources + " /Length " + std::to_string(content.size()) +
                      " >>\nstream\n" + content + "\nendstream");
  }
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) +
         "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return std::vector<char>(pdf.begin(), pdf.end());
}

// A page that would take hours shows a placeholder once the budget has
// passed, and at once afterwards; a shallow one of the same make draws.
TEST_F(PdfRendererTest, APageOverTheBudgetShowsAPlaceholder) {
  WBPdfRenderer::SetRenderBudgetForTesting(
      base::TimeDelta::FromMilliseconds(300));
  const WBDocAttributes attributes = Attributes("2.0", "");
  Start(attributes);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(NestedFormsPdf(3))));
  PageCanvas shallow(50, 50);
  const gfx::Rect whole(0, 0, 50, 50);
  renderer_.SynchronousRender(0, &whole, &shallow.buffer);
  EXPECT_EQ(kRed, shallow.at(25, 25));

  ASSERT_TRUE(renderer_.SetPageData(0, Block(NestedFormsPdf(28))));
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    PageCanvas canvas(50, 50);
    const base::TimeTicks start = base::TimeTicks::Now();
    renderer_.SynchronousRender(0, &whole, &canvas.buffer);
    EXPECT_LT(base::TimeTicks::Now() - start, base::TimeDelta::FromSeconds(20));
    EXPECT_EQ(WBPdfRenderer::kPlaceholderColour, canvas.at(25, 25));
    EXPECT_EQ(WBPdfRenderer::kPlaceholderColour, canvas.at(49, 49));
  }
  WBPdfRenderer::SetRenderBudgetForTesting(base::TimeDelta());
}

// A busy machine that gives the drawing copy no processor time for longer
// than the budget (here: the copy stopped) does not turn a plain page grey:
// the budget counts the copy's own work.
TEST_F(PdfRendererTest, AStarvedDrawOfAPlainPageStillDraws) {
  const base::TimeDelta budget = base::TimeDelta::FromMilliseconds(400);
  WBPdfRenderer::SetRenderBudgetForTesting(budget);
  std::thread resumer;
  WBPdfRenderer::SetRenderStartedHookForTesting([&](pid_t child) {
    if (resumer.joinable())
      return;  // Only the first draw is starved.
    ASSERT_EQ(0, kill(child, SIGSTOP));
    // What is measured here is wall time passing while the copy cannot run,
    // so this waits on the clock itself; ten budgets end a draw, so a late
    // wake on a busy machine still leaves room.
    resumer = std::thread([child, budget] {
      std::this_thread::sleep_for(
          std::chrono::milliseconds(budget.InMilliseconds() * 2));
      kill(child, SIGCONT);
    });
  });
  const WBDocAttributes attributes = Attributes("2.0", "");
  Start(attributes);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(NestedFormsPdf(3))));
  PageCanvas canvas(50, 50);
  const gfx::Rect whole(0, 0, 50, 50);
  renderer_.SynchronousRender(0, &whole, &canvas.buffer);
  ASSERT_TRUE(resumer.joinable()) << "the page was never drawn by a copy";
  resumer.join();
  EXPECT_EQ(kRed, canvas.at(25, 25));
  WBPdfRenderer::SetRenderStartedHookForTesting(nullptr);
  WBPdfRenderer::SetRenderBudgetForTesting(base::TimeDelta());
}

// A drawing copy made while another thread held a lock the draw takes
// (an allocator's, a font library's) waits on it for ever; it is ended and
// the page drawn by a new copy instead of showing the placeholder once the
// budget's wall time has passed.
TEST_F(PdfRendererTest, ACopyStuckOnAnInheritedLockIsDrawnAgain) {
  WBPdfRenderer::SetRenderBudgetForTesting(base::TimeDelta::FromSeconds(5));
  std::mutex inherited;
  base::WaitableEvent held;
  base::WaitableEvent release;
  std::thread holder([&] {
    std::lock_guard<std::mutex> hold(inherited);
    held.Signal();
    release.Wait();
  });
  held.Wait();
  int copies = 0;
  WBPdfRenderer::SetRenderChildHookForTesting(
      [&] { std::lock_guard<std::mutex> hold(inherited); });
  WBPdfRenderer::SetRenderStartedHookForTesting([&](pid_t) {
    if (++copies == 1) {
      // The first copy keeps the lock as the holder had it at the fork.
      release.Signal();
      holder.join();
    }
  });
  const WBDocAttributes attributes = Attributes("2.0", "");
  Start(attributes);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(NestedFormsPdf(3))));
  PageCanvas canvas(50, 50);
  const gfx::Rect whole(0, 0, 50, 50);
  renderer_.SynchronousRender(0, &whole, &canvas.buffer);
  EXPECT_EQ(2, copies);
  EXPECT_EQ(kRed, canvas.at(25, 25));
  if (holder.joinable()) {
    release.Signal();
    holder.join();
  }
  WBPdfRenderer::SetRenderChildHookForTesting(nullptr);
  WBPdfRenderer::SetRenderStartedHookForTesting(nullptr);
  WBPdfRenderer::SetRenderBudgetForTesting(base::TimeDelta());
}

// While the cache thread draws a page that never ends, the UI thread's
// calls answer at once, and deleting the engine ends the draw, which shows
// nothing.
TEST_F(PdfRendererTest, ARunningDrawHoldsNoLockAndEndsWithTheEngine) {
  WBPdfRenderer::SetRenderBudgetForTesting(base::TimeDelta::FromSeconds(600));
  base::WaitableEvent started;
  WBPdfRenderer::SetRenderStartedHookForTesting(
      [&](pid_t) { started.Signal(); });
  const WBDocAttributes attributes = Attributes("2.0", "");
  Start(attributes);
  ASSERT_TRUE(renderer_.SetPageData(0, Block(NestedFormsPdf(28))));
  PageCanvas canvas(50, 50);
  bool drawn = true;
  std::thread cache(
      [&] { drawn = renderer_.cache_renderer()->Render(0, &canvas.buffer); });
  started.Wait();
  const base::TimeTicks start = base::TimeTicks::Now();
  EXPECT_TRUE(renderer_.cache_renderer()->IsReady());
  PageCanvas other(20, 20);
  const gfx::Rect small(0, 0, 20, 20);
  renderer_.cache_renderer()->DeleteEngine();
  EXPECT_FALSE(renderer_.cache_renderer()->IsReady());
  renderer_.SynchronousRender(0, &small, &other.buffer);
  EXPECT_TRUE(other.untouched());
  cache.join();
  EXPECT_LT(base::TimeTicks::Now() - start, base::TimeDelta::FromSeconds(20));
  EXPECT_FALSE(drawn);
  EXPECT_TRUE(canvas.untouched());
  WBPdfRenderer::SetRenderStartedHookForTesting(nullptr);
  WBPdfRenderer::SetRenderBudgetForTesting(base::TimeDelta());
}

}  // namespace pdf_renderer_test
}  // namespace wb
