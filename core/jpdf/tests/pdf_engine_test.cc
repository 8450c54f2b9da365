#include "core/jpdf/pdf_engine.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/jpdf/pdf_sdk.h"
#include "core/jpdf/tests/support/test_pdfs.h"
#include "core/jpdf/xps_to_pdf.h"
#include "core/jpdf/zip_inflated_size.h"
#include "gtest/gtest.h"

namespace jpdf {
namespace {

using testing::EncryptPdf;
using testing::MakeThreePagePdf;
using testing::MakeXpsPackage;
using testing::MakeZipOfText;
using testing::RunQpdf;

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kGreen = 0xff00ff00;
constexpr uint32_t kBlue = 0xff0000ff;
constexpr uint32_t kBlack = 0xff000000;
constexpr uint32_t kMagenta = 0xffff00ff;

// Holds the document's bytes; answers GetData or not as the test asks.
class VectorLoader : public PDFEngine::Loader {
 public:
  VectorLoader(std::vector<char> bytes, bool contiguous)
      : bytes_(std::move(bytes)), contiguous_(contiguous) {}
  ~VectorLoader() override = default;

  int ReadBlock(unsigned position, void* destination, unsigned count) override {
    ++reads_;
    if (uint64_t{position} + count > bytes_.size())
      return 0;
    std::memcpy(destination, bytes_.data() + position, count);
    return 1;
  }
  unsigned GetSize() override { return static_cast<unsigned>(bytes_.size()); }
  const void* GetData() override {
    return contiguous_ ? bytes_.data() : nullptr;
  }
  int reads() const { return reads_; }

 private:
  std::vector<char> bytes_;
  bool contiguous_;
  int reads_ = 0;
};

// Deletes the engine at the end of the test.
struct EngineDeleter {
  void operator()(PDFEngine* engine) const { PDFEngine::Delete(engine); }
};
using EnginePtr = std::unique_ptr<PDFEngine, EngineDeleter>;

EnginePtr NewEngine() {
  return EnginePtr(PDFEngine::Create());
}

// A target of |width| x |height| pixels filled with |fill|.
struct Target {
  Target(int w, int h, uint32_t fill)
      : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  uint32_t at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * width + x];
  }
  void Render(PDFEngine* engine, int page, const gfx::Rect& clip) {
    engine->RenderPage(page, gfx::Rect(0, 0, width, height), clip, width * 4, 0,
                       pixels.data());
  }
  void Render(PDFEngine* engine, int page) {
    Render(engine, page, gfx::Rect(0, 0, width, height));
  }
  int width;
  int height;
  std::vector<uint32_t> pixels;
};

class PDFEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { three_pages_ = MakeThreePagePdf(); }
  static std::vector<char> three_pages_;
};

std::vector<char> PDFEngineTest::three_pages_;

TEST_F(PDFEngineTest, BothLoadersGiveThePageCountAndSizes) {
  for (bool contiguous : {true, false}) {
    SCOPED_TRACE(contiguous ? "GetData" : "ReadBlock");
    VectorLoader loader(three_pages_, contiguous);
    EnginePtr engine = NewEngine();
    ASSERT_EQ(engine->Load(&loader, ""), PDFEngine::kLoadOk);
    // The bytes are read in place when the loader has them contiguous, and
    // once otherwise.
    EXPECT_EQ(loader.reads(), contiguous ? 0 : 1);
    ASSERT_EQ(engine->GetPageCount(), 3);
    const struct {
      int width;
      int height;
    } kSizes[] = {{595, 842}, {842, 595}, {300, 200}};
    for (int page = 0; page < 3; ++page) {
      EXPECT_EQ(engine->GetPageWidth(page), kSizes[page].width) << page;
      EXPECT_EQ(engine->GetPageHeight(page), kSizes[page].height) << page;
    }
    for (int page : {-1, 3, 1000}) {
      EXPECT_EQ(engine->GetPageWidth(page), 0) << page;
      EXPECT_EQ(engine->GetPageHeight(page), 0) << page;
    }
    Target target(30, 20, kMagenta);
    target.Render(engine.get(), 2);
    EXPECT_EQ(target.at(1, 1), kBlack);
    EXPECT_EQ(target.at(25, 15), kBlue);
  }
}

TEST_F(PDFEngineTest, PagesRenderTheirColoursScaledToTheTarget) {
  VectorLoader loader(three_pages_, true);
  EnginePtr engine = NewEngine();
  ASSERT_EQ(engine->Load(&loader, ""), PDFEngine::kLoadOk);
  const uint32_t kColours[] = {kRed, kGreen, kBlue};
  for (int page = 0; page < 3; ++page) {
    Target target(engine->GetPageWidth(page) / 2,
                  engine->GetPageHeight(page) / 2, kMagenta);
    target.Render(engine.get(), page);
    EXPECT_EQ(target.at(target.width / 2, target.height / 2), kColours[page])
        << page;
    EXPECT_EQ(target.at(target.width - 1, target.height - 1), kColours[page])
        << page;
  }
  // The 20-point square of the 300 x 200 page is 40 pixels at twice the
  // size.
  Target doubled(600, 400, kMagenta);
  doubled.Render(engine.get(), 2);
  EXPECT_EQ(doubled.at(2, 2), kBlack);
  EXPECT_EQ(doubled.at(37, 37), kBlack);
  EXPECT_EQ(doubled.at(43, 43), kBlue);
  EXPECT_EQ(doubled.at(43, 10), kBlue);
}

TEST_F(PDFEngineTest, OnlyTheClipIsDrawn) {
  VectorLoader loader(three_pages_, true);
  EnginePtr engine = NewEngine();
  ASSERT_EQ(engine->Load(&loader, ""), PDFEngine::kLoadOk);
  Target target(421, 297, kMagenta);
  target.Render(engine.get(), 1);
  EXPECT_EQ(target.at(210, 148), kGreen);

  Target clipped(421, 297, kMagenta);
  clipped.Render(engine.get(), 1, gfx::Rect(0, 0, 210, 148));
  const struct {
    int x;
    int y;
    uint32_t colour;
  } kPoints[] = {
      {0, 0, kGreen},       {209, 147, kGreen},  {100, 70, kGreen},
      {210, 0, kMagenta},   {0, 148, kMagenta},  {210, 148, kMagenta},
      {420, 296, kMagenta}, {300, 70, kMagenta}, {100, 200, kMagenta},
  };
  for (const auto& point : kPoints) {
    EXPECT_EQ(clipped.at(point.x, point.y), point.colour)
        << point.x << "," << point.y;
  }

  // A clip reaching past the target is cut at the target's edges.
  Target guarded(40, 30, kMagenta);
  guarded.Render(engine.get(), 1, gfx::Rect(-50, 20, 1000, 1000));
  EXPECT_EQ(guarded.at(0, 19), kMagenta);
  EXPECT_EQ(guarded.at(0, 20), kGreen);
  EXPECT_EQ(guarded.at(39, 29), kGreen);
}

TEST_F(PDFEngineTest, NothingIsDrawnOutsideTheDocument) {
  VectorLoader loader(three_pages_, true);
  EnginePtr loaded = NewEngine();
  ASSERT_EQ(loaded->Load(&loader, ""), PDFEngine::kLoadOk);
  EnginePtr unloaded = NewEngine();
  EXPECT_EQ(unloaded->GetPageCount(), 0);
  EXPECT_EQ(unloaded->GetPageWidth(0), 0);
  const struct {
    PDFEngine* engine;
    int page;
  } kCases[] = {{loaded.get(), -1}, {loaded.get(), 3}, {unloaded.get(), 0}};
  for (const auto& c : kCases) {
    Target target(64, 48, kMagenta);
    target.Render(c.engine, c.page);
    EXPECT_EQ(target.pixels, std::vector<uint32_t>(64 * 48, kMagenta))
        << c.page;
  }
  // Nor into an empty page rectangle.
  Target target(64, 48, kMagenta);
  loaded->RenderPage(0, gfx::Rect(0, 0, 0, 0), gfx::Rect(0, 0, 64, 48), 64 * 4,
                     0, target.pixels.data());
  EXPECT_EQ(target.pixels, std::vector<uint32_t>(64 * 48, kMagenta));
}

TEST_F(PDFEngineTest, RotatedPageSwapsItsSizeAndTurnsItsDrawing) {
  const std::vector<char> rotated =
      RunQpdf(three_pages_, {"@IN@", "--rotate=+90:3", "@OUT@"});
  ASSERT_FALSE(rotated.empty());
  VectorLoader loader(rotated, true);
  EnginePtr engine = NewEngine();
  ASSERT_EQ(engine->Load(&loader, ""), PDFEngine::kLoadOk);
  ASSERT_EQ(engine->GetPageCount(), 3);
  EXPECT_EQ(engine->GetPageWidth(2), 200);
  EXPECT_EQ(engine->GetPageHeight(2), 300);
  EXPECT_EQ(engine->GetPageWidth(0), 595);
  Target target(200, 300, kMagenta);
  target.Render(engine.get(), 2);
  // Turned clockwise, the top-left square is now at the top right.
  EXPECT_EQ(target.at(190, 10), kBlack);
  EXPECT_EQ(target.at(10, 10), kBlue);
  EXPECT_EQ(target.at(190, 290), kBlue);
}

TEST_F(PDFEngineTest, PasswordsOpenLockedDocuments) {
  const std::vector<char> user_locked = RunQpdf(
      three_pages_,
      {"--encrypt", "secret", "owner-secret", "256", "--", "@IN@", "@OUT@"});
  const std::vector<char> owner_only =
      RunQpdf(three_pages_,
              {"--encrypt", "", "owner-secret", "256", "--", "@IN@", "@OUT@"});
  ASSERT_FALSE(user_locked.empty());
  ASSERT_FALSE(owner_only.empty());
  const struct {
    const std::vector<char>* file;
    const char* password;
    int result;
  } kCases[] = {
      {&user_locked, "", PDFEngine::kLoadPasswordRequired},
      {&user_locked, "wrong", PDFEngine::kLoadWrongPassword},
      {&user_locked, "secre", PDFEngine::kLoadWrongPassword},
      {&user_locked, "secret", PDFEngine::kLoadOk},
      {&user_locked, "owner-secret", PDFEngine::kLoadOk},
      {&owner_only, "", PDFEngine::kLoadOk},
      {&owner_only, "anything", PDFEngine::kLoadOk},
  };
  for (bool contiguous : {true, false}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.file == &user_locked ? "user" : "owner") +
                   " password '" + c.password + "'" +
                   (contiguous ? " GetData" : " ReadBlock"));
      VectorLoader loader(*c.file, contiguous);
      EnginePtr engine = NewEngine();
      ASSERT_EQ(engine->Load(&loader, c.password), c.result);
      if (c.result != PDFEngine::kLoadOk) {
        EXPECT_EQ(engine->GetPageCount(), 0);
        EXPECT_EQ(engine->GetPageWidth(0), 0);
        continue;
      }
      ASSERT_EQ(engine->GetPageCount(), 3);
      EXPECT_EQ(engine->GetPageWidth(1), 842);
      Target target(30, 20, kMagenta);
      target.Render(engine.get(), 2);
      EXPECT_EQ(target.at(25, 15), kBlue);
    }
  }
}

TEST_F(PDFEngineTest, BrokenFilesFail) {
  const std::string text = "This is plain text, not a document.\n";
  const struct {
    const char* name;
    std::vector<char> bytes;
  } kCases[] = {
      {"empty", {}},
      {"header only",
       std::vector<char>(three_pages_.begin(), three_pages_.begin() + 9)},
      {"first 100 bytes",
       std::vector<char>(three_pages_.begin(), three_pages_.begin() + 100)},
      {"text", std::vector<char>(text.begin(), text.end())},
  };
  for (bool contiguous : {true, false}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.name);
      VectorLoader loader(c.bytes, contiguous);
      EnginePtr engine = NewEngine();
      EXPECT_EQ(engine->Load(&loader, ""), PDFEngine::kLoadFailed);
      EXPECT_EQ(engine->GetPageCount(), 0);
      Target target(16, 16, kMagenta);
      target.Render(engine.get(), 0);
      EXPECT_EQ(target.at(8, 8), kMagenta);
    }
  }
}

// A loader whose reads fail, as a file that shrank under its mapping would.
class FailingLoader : public PDFEngine::Loader {
 public:
  int ReadBlock(unsigned, void*, unsigned) override { return 0; }
  unsigned GetSize() override { return 4096; }
};

// A loader claiming more than Poppler can address; it must never be read.
class HugeLoader : public PDFEngine::Loader {
 public:
  int ReadBlock(unsigned, void*, unsigned) override {
    ADD_FAILURE() << "a document of 2^31 bytes or more was read";
    return 0;
  }
  unsigned GetSize() override { return 0x80000000u; }
};

TEST_F(PDFEngineTest, LoadReplacesAndFailedLoadsDropTheDocument) {
  VectorLoader good(three_pages_, true);
  FailingLoader failing;
  HugeLoader huge;
  PDFEngine::Loader* const kBad[] = {&failing, &huge, nullptr};
  for (PDFEngine::Loader* bad : kBad) {
    EnginePtr engine = NewEngine();
    ASSERT_EQ(engine->Load(&good, ""), PDFEngine::kLoadOk);
    EXPECT_EQ(engine->Load(bad, ""), PDFEngine::kLoadFailed);
    EXPECT_EQ(engine->GetPageCount(), 0);
    // And a good document loads again after the failure.
    ASSERT_EQ(engine->Load(&good, ""), PDFEngine::kLoadOk);
    EXPECT_EQ(engine->GetPageCount(), 3);
  }
  // A second document replaces the first; the first one's bytes may go.
  EnginePtr engine = NewEngine();
  {
    VectorLoader first(three_pages_, true);
    ASSERT_EQ(engine->Load(&first, ""), PDFEngine::kLoadOk);
    VectorLoader copy(three_pages_, false);
    ASSERT_EQ(engine->Load(&copy, ""), PDFEngine::kLoadOk);
  }
  Target target(30, 20, kMagenta);
  target.Render(engine.get(), 2);
  EXPECT_EQ(target.at(25, 15), kBlue);
}

// An XPS package opens as the PDF it converts to: 816 x 1056 units of
// 1/96 inch are 612 x 792 points, and the red square of 192 units at
// (192, 192) lies at 144 to 288 points.
TEST_F(PDFEngineTest, XpsPackagesOpenAsTheirPages) {
  const std::vector<char> xps = MakeXpsPackage(816, 1056, 192);
  ASSERT_FALSE(xps.empty());
  for (bool contiguous : {true, false}) {
    SCOPED_TRACE(contiguous ? "GetData" : "ReadBlock");
    VectorLoader loader(xps, contiguous);
    EnginePtr engine = NewEngine();
    ASSERT_EQ(engine->Load(&loader, ""), PDFEngine::kLoadOk);
    ASSERT_EQ(engine->GetPageCount(), 1);
    EXPECT_EQ(engine->GetPageWidth(0), 612);
    EXPECT_EQ(engine->GetPageHeight(0), 792);
    Target target(612, 792, kMagenta);
    target.Render(engine.get(), 0);
    EXPECT_EQ(target.at(216, 216), kRed);
    EXPECT_EQ(target.at(150, 282), kRed);
    EXPECT_EQ(target.at(100, 100), 0xffffffffu);
    EXPECT_EQ(target.at(300, 216), 0xffffffffu);
    EXPECT_EQ(target.at(600, 780), 0xffffffffu);
  }
  // A ZIP archive that holds no fixed documents, and a cut package.
  for (const std::vector<char>& bad :
       {MakeZipOfText(), std::vector<char>(xps.begin(), xps.begin() + 200)}) {
    VectorLoader loader(bad, true);
    EnginePtr engine = NewEngine();
    EXPECT_EQ(engine->Load(&loader, ""), PDFEngine::kLoadFailed);
    EXPECT_EQ(engine->GetPageCount(), 0);
  }
}

// A package's parts are measured by inflating them before libgxps reads
// one whole: a page part that inflates beyond the part bound from a small
// package (a gigabyte from one megabyte held a gigabyte) is refused, and
// one within it opens.
TEST_F(PDFEngineTest, XpsPackagesWhosePartsInflateTooFarAreRefused) {
  const struct {
    size_t padding;
    int result;
  } kCases[] = {
      {size_t{1} << 20, PDFEngine::kLoadOk},
      {static_cast<size_t>(kMaxXpsPartBytes) + 1, PDFEngine::kLoadFailed},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.padding);
    const std::vector<char> xps = MakeXpsPackage(816, 1056, 192, c.padding);
    ASSERT_FALSE(xps.empty());
    EXPECT_LT(xps.size(), size_t{1} << 20);
    VectorLoader loader(xps, true);
    EnginePtr engine = NewEngine();
    EXPECT_EQ(engine->Load(&loader, ""), c.result);
  }
  // Declared sizes are not believed, and a directory that points outside
  // the package is no package.
  const std::vector<char> good = MakeXpsPackage(816, 1056, 192);
  EXPECT_TRUE(ZipEntriesInflateWithin(good.data(), good.size(),
                                      kMaxXpsPartBytes, kMaxXpsPackageBytes));
  EXPECT_FALSE(ZipEntriesInflateWithin(good.data(), good.size(), 100,
                                       kMaxXpsPackageBytes));
  EXPECT_FALSE(
      ZipEntriesInflateWithin(good.data(), good.size(), kMaxXpsPartBytes, 100));
  std::vector<char> lying = good;
  for (size_t at = 0; at + 46 < lying.size(); ++at) {
    if (std::memcmp(lying.data() + at, "PK\x01\x02", 4) == 0)
      std::memset(lying.data() + at + 42, 0x7F, 4);  // local header offset
  }
  EXPECT_FALSE(ZipEntriesInflateWithin(lying.data(), lying.size(),
                                       kMaxXpsPartBytes, kMaxXpsPackageBytes));
  EXPECT_FALSE(ZipEntriesInflateWithin(good.data(), 21, kMaxXpsPartBytes,
                                       kMaxXpsPackageBytes));
}

TEST_F(PDFEngineTest, EnginesWorkWithAndWithoutTheLibrarySetUp) {
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      EXPECT_TRUE(InitializeSDK());
    }
    VectorLoader loader(three_pages_, true);
    EnginePtr engine = NewEngine();
    ASSERT_EQ(engine->Load(&loader, ""), PDFEngine::kLoadOk);
    EXPECT_EQ(engine->GetPageCount(), 3);
    // A broken document makes the library speak, now into the log.
    VectorLoader broken(
        std::vector<char>(three_pages_.begin(), three_pages_.begin() + 100),
        true);
    EnginePtr other = NewEngine();
    EXPECT_EQ(other->Load(&broken, ""), PDFEngine::kLoadFailed);
    if (round == 1)
      ShutdownSDK();
  }
}

}  // namespace
}  // namespace jpdf
