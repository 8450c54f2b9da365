#include "meeting/whiteboard/analyser/wb_pdf_analyser.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/file_util.h"
#include "base/platform_thread.h"
#include "base/ref_counted_memory.h"
#include "base/run_loop.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/waitable_task_runner_event.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "core/jpdf/tests/support/test_pdfs.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/export_to_pdf.h"
#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/renderer/wb_cache_provider.h"
#include "meeting/whiteboard/renderer/wb_pdf_renderer.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"

namespace wb::test {
// Named: the folder's tests compile in batches.
namespace pdf_analyser_test {

std::string AsText(const std::vector<char>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::string TextOf(const scoped_refptr<base::WrappedMemory>& block) {
  base::ReleasableMemory data = block->data();
  return std::string(reinterpret_cast<const char*>(data.data()),
                     static_cast<size_t>(block->size()));
}

std::string Field(const WBDocAttributes& attributes,
                  size_t offset,
                  size_t size) {
  const char* begin = reinterpret_cast<const char*>(attributes.bytes) + offset;
  return std::string(begin, strnlen(begin, size));
}

// A PDF of `pages` empty 200 x 100 point pages, written by hand: the PDF
// writer takes seconds for thousands of pages.
std::string ManyPagePdf(int pages) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  auto object = [&](const std::string& body) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int i = 0; i < pages; ++i)
    kids += std::to_string(i + 3) + " 0 R ";
  object("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids +
         "] >>");
  for (int i = 0; i < pages; ++i)
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) +
         "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[21];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

bool AllZero(const WBDocAttributes& attributes) {
  for (uint8_t byte : attributes.bytes) {
    if (byte != 0)
      return false;
  }
  return true;
}

class PdfAnalyserTest : public AnalyserEngineFixture {
 protected:
  static void SetUpTestSuite() {
    three_pages_ = jpdf::testing::MakeThreePagePdf();
  }

  void SetUp() override {
    AnalyserEngineFixture::SetUp();
    WBPdfAnalyser::SetDelayForTesting(
        [this](base::TimeDelta pause) { pauses_.push_back(pause); });
  }
  void TearDown() override {
    AnalyserEngineFixture::TearDown();
    WBPdfAnalyser::SetDelayForTesting(nullptr);
    SetPdfExportForTesting(nullptr);
    WBPdfRenderer::SetRenderBudgetForTesting(base::TimeDelta());
  }

  // Runs `file` through the PDF analyser itself and waits for the task to
  // be over.
  void Analyse(const base::FilePath& file,
               const std::string& password,
               RecordingObserver* observer) {
    WBPdfAnalyser* analyser = WBPdfAnalyser::Get();
    ASSERT_NE(nullptr, analyser);
    const int task = analyser->Analyse(observer, file, password, -1, -1, 0);
    ASSERT_GE(task, 0);
    observer->WaitForTaskOver();
    // The task lets go of its own references when it returns.
    WaitForAnalyserThread();
    analyser->CancelTask(task);
  }

  static std::vector<char> three_pages_;
  // Written on the analyser thread while a task runs, read after it.
  std::vector<base::TimeDelta> pauses_;
};

std::vector<char> PdfAnalyserTest::three_pages_;

TEST_F(PdfAnalyserTest, ThreePagesArriveInOrderWithTheFileOnPageZero) {
  const base::FilePath file = WriteFile("three.pdf", AsText(three_pages_));
  int error = 0;
  IWBAnalyser* face = Select(file, &error);
  ASSERT_NE(nullptr, face);
  RecordingObserver observer;
  const int task = face->Analyse(&observer, file, "", -1, -1, 0);
  ASSERT_GE(task, 0);
  observer.WaitForTaskOver();
  face->CancelTask(task);
  face->Release();

  EXPECT_EQ((std::vector<std::string>{"begin", "count", "page", "page", "page",
                                      "end"}),
            observer.order);
  ASSERT_EQ(1u, observer.begins.size());
  const AnalyseTaskBegin& begin = observer.begins[0];
  EXPECT_EQ(0, begin.result);
  EXPECT_EQ(3, begin.docKind);
  EXPECT_EQ(-1, begin.docKindExtra);
  EXPECT_EQ("2.0", Field(begin.attributes, WBDocAttributes::kVersionOffset,
                         WBDocAttributes::kVersionSize));
  EXPECT_EQ("", Field(begin.attributes, WBDocAttributes::kExtensionOffset,
                      WBDocAttributes::kExtensionSize));
  EXPECT_EQ(static_cast<int64_t>(three_pages_.size()),
            begin.attributes.source_size());
  ASSERT_EQ(1u, observer.counts.size());
  EXPECT_EQ(3, observer.counts[0].pageCount);
  const int kSizes[][2] = {{595, 842}, {842, 595}, {300, 200}};
  ASSERT_EQ(3u, observer.pages.size());
  for (int i = 0; i < 3; ++i) {
    const AnalysedPage& page = observer.pages[i];
    EXPECT_EQ(i, page.pageIndex);
    EXPECT_EQ(task, page.taskId);
    EXPECT_EQ(kSizes[i][0], page.width);
    EXPECT_EQ(kSizes[i][1], page.height);
    EXPECT_EQ(1, page.stepCount);
    EXPECT_EQ(0, page.pixelWidth);
    EXPECT_EQ(i == 0, page.primaryData != nullptr) << i;
  }
  EXPECT_EQ(AsText(three_pages_), TextOf(observer.pages[0].primaryData));
  ASSERT_EQ(1u, observer.ends.size());
  EXPECT_EQ(0, observer.ends[0].result);
  // One pause, after the page that carries the file.
  EXPECT_EQ(std::vector<base::TimeDelta>(1, WBPdfAnalyser::kPagePause),
            pauses_);
}

// A PDF of many small pages: each page record is a size, so the task does
// not pause a page (ten thousand pauses were more than eight minutes) and
// every page still arrives in order.
TEST_F(PdfAnalyserTest, ManyPagesPauseOnceAfterTheFirst) {
  constexpr int kPages = 10000;
  const base::FilePath file = WriteFile("many.pdf", ManyPagePdf(kPages));
  RecordingObserver observer;
  Analyse(file, "", &observer);
  ASSERT_EQ(1u, observer.begins.size());
  EXPECT_EQ(0, observer.begins[0].result);
  ASSERT_EQ(static_cast<size_t>(kPages), observer.pages.size());
  EXPECT_EQ(kPages - 1, observer.pages.back().pageIndex);
  EXPECT_EQ(200, observer.pages.back().width);
  ASSERT_EQ(1u, observer.ends.size());
  EXPECT_EQ(0, observer.ends[0].result);
  EXPECT_EQ(std::vector<base::TimeDelta>(1, WBPdfAnalyser::kPagePause),
            pauses_);
}

// Capital letters still name a PDF, and a long password reaches the
// engine whole but is stored cut short.
TEST_F(PdfAnalyserTest, CapitalExtensionAndLongPassword) {
  int exports = 0;
  SetPdfExportForTesting([&exports](const base::FilePath&) {
    ++exports;
    return base::FilePath();
  });
  const std::string password(80, 'k');
  const std::vector<char> locked = jpdf::testing::EncryptPdf(
      three_pages_, password.c_str(), (password + "owner").c_str());
  ASSERT_FALSE(locked.empty());
  const base::FilePath file = WriteFile("LOCKED.PDF", AsText(locked));
  RecordingObserver observer;
  Analyse(file, password, &observer);
  EXPECT_EQ(0, exports);
  ASSERT_EQ(1u, observer.begins.size());
  EXPECT_EQ(0, observer.begins[0].result);
  EXPECT_EQ(password.substr(0, 63), Field(observer.begins[0].attributes,
                                          WBDocAttributes::kPasswordOffset,
                                          WBDocAttributes::kPasswordSize));
  EXPECT_EQ(0, observer.begins[0]
                   .attributes.bytes[WBDocAttributes::kPasswordOffset + 63]);
  EXPECT_EQ(3u, observer.pages.size());
  EXPECT_EQ(1u, observer.ends.size());
}

TEST_F(PdfAnalyserTest, CancellingDuringPageOneSendsNothingMore) {
  const base::FilePath file = WriteFile("three.pdf", AsText(three_pages_));
  base::WaitableEvent cancelled;
  // The task waits after page 0 until the test has cancelled it.
  WBPdfAnalyser::SetDelayForTesting([&](base::TimeDelta pause) {
    pauses_.push_back(pause);
    if (pauses_.size() == 1)
      cancelled.Wait();
  });
  WBPdfAnalyser* analyser = WBPdfAnalyser::Get();
  RecordingObserver observer;
  base::RunLoop first_page;
  int task = -1;
  observer.on_page = [&](const AnalysedPage& page) {
    if (page.pageIndex == 0) {
      EXPECT_EQ(0, analyser->CancelTask(task));
      cancelled.Signal();
      first_page.Quit();
    }
  };
  task = analyser->Analyse(&observer, file, "", -1, -1, 0);
  ASSERT_GE(task, 0);
  first_page.Run();
  WaitForAnalyserThread();
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1u, observer.pages.size());
  EXPECT_TRUE(observer.ends.empty());
  // Page 1's notification answered false: no pause followed it.
  EXPECT_EQ(1u, pauses_.size());
}

// Stopping the analysers (leaving the whiteboard or the room) during an
// office conversion ends the conversion at once and sends nothing more, as
// cancelling the task does: the stop never waits for the office program.
TEST_F(PdfAnalyserTest, StoppingDuringAConversionEndsItAtOnce) {
  base::WaitableEvent converting;
  std::atomic<bool> saw_cancel{false};
  SetCancellablePdfExportForTesting(
      [&](const base::FilePath&, const CancelCheck& cancelled) {
        converting.Signal();
        // As the office program's wait does: the check is asked until it
        // says stop. Bounded, so that a stop that never comes fails the
        // test instead of hanging it.
        const base::TimeTicks give_up =
            base::TimeTicks::Now() + base::TimeDelta::FromSeconds(30);
        while (base::TimeTicks::Now() < give_up) {
          if (cancelled && cancelled()) {
            saw_cancel = true;
            break;
          }
          base::PlatformThread::YieldCurrentThread();
        }
        return base::FilePath();
      });
  const base::FilePath letter = WriteFile("letter.docx", "a letter");
  RecordingObserver observer;
  WBPdfAnalyser* analyser = WBPdfAnalyser::Get();
  ASSERT_GE(analyser->Analyse(&observer, letter, "", -1, -1, 0), 0);
  converting.Wait();
  // Returns once the analyser thread has ended, the conversion with it.
  EXPECT_EQ(0, engine_->CancelAllTasks());
  EXPECT_TRUE(saw_cancel);
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(observer.begins.empty());
  EXPECT_TRUE(observer.ends.empty());
  SetPdfExportForTesting(nullptr);
}

// An office document is imported through its exported copy, which lives
// until the last holder of its mapping lets go.
TEST_F(PdfAnalyserTest, AnExportedCopyIsDeletedWithItsLastHolder) {
  const base::FilePath exported = dir_.GetPath().Append("exported.pdf");
  base::FilePath asked;
  SetPdfExportForTesting([&](const base::FilePath& document) {
    asked = document;
    EXPECT_TRUE(base::WriteFile(exported, AsText(three_pages_)));
    return exported;
  });
  const base::FilePath letter = WriteFile("letter.doc", "not really a letter");
  RecordingObserver observer;
  Analyse(letter, "", &observer);
  EXPECT_EQ(letter, asked);
  ASSERT_EQ(3u, observer.pages.size());
  EXPECT_EQ(AsText(three_pages_), TextOf(observer.pages[0].primaryData));
  ASSERT_EQ(1u, observer.ends.size());
  EXPECT_TRUE(base::PathExists(exported));
  EXPECT_TRUE(base::PathExists(letter));
  observer.pages.clear();
  EXPECT_FALSE(base::PathExists(exported));
  EXPECT_TRUE(base::PathExists(letter));
}

TEST_F(PdfAnalyserTest, FailuresEndAtTheBegin) {
  SetPdfExportForTesting(
      [](const base::FilePath&) { return base::FilePath(); });
  const std::vector<char> locked =
      jpdf::testing::EncryptPdf(three_pages_, "user", "owner");
  const std::vector<char> no_pages =
      jpdf::testing::RunQpdf({}, {"--empty", "@OUT@"});
  ASSERT_FALSE(locked.empty());
  ASSERT_FALSE(no_pages.empty());
  struct Case {
    const char* name;
    std::string bytes;  // none: the file is not written
    bool written;
    std::string password;
    int result;
    int extra;
  } const kCases[] = {
      {"sheet.xlsx", "cells", true, "", -1, 2},
      {"missing.pdf", "", false, "", -1, -1},
      {"empty.pdf", "", true, "", -1, -1},
      {"locked.pdf", AsText(locked), true, "", -17, -1},
      {"locked2.pdf", AsText(locked), true, "guess", -18, -1},
      {"cut.pdf", AsText(three_pages_).substr(0, three_pages_.size() / 3), true,
       "", -1, -1},
      {"text.xps", "plain words, no package", true, "", -1, -1},
      {"none.pdf", AsText(no_pages), true, "", -1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const base::FilePath file =
        c.written ? WriteFile(c.name, c.bytes) : dir_.GetPath().Append(c.name);
    RecordingObserver observer;
    Analyse(file, c.password, &observer);
    ASSERT_EQ(1u, observer.begins.size());
    EXPECT_EQ(c.result, observer.begins[0].result);
    EXPECT_EQ(3, observer.begins[0].docKind);
    EXPECT_EQ(c.extra, observer.begins[0].docKindExtra);
    EXPECT_TRUE(AllZero(observer.begins[0].attributes));
    EXPECT_TRUE(observer.counts.empty());
    EXPECT_TRUE(observer.pages.empty());
    EXPECT_TRUE(observer.ends.empty());
  }
  EXPECT_TRUE(pauses_.empty());
}

// Three engines at once: the UI thread draws a document that the cache
// thread renders ahead, while "wb_doc_analyze" opens another file.
TEST_F(PdfAnalyserTest, RenderingAndAnalysingRunSideBySide) {
  // The analysis waits in its pause after page 0 until both kinds of
  // drawing are done: they all run while the task is under way.
  base::WaitableEvent analysing;
  base::WaitableEvent drawn;
  WBPdfAnalyser::SetDelayForTesting([&](base::TimeDelta pause) {
    pauses_.push_back(pause);
    analysing.Signal();
    drawn.Wait();
  });
  // Lets the analysis go on whichever way the test ends.
  struct Release {
    base::WaitableEvent* drawn;
    ~Release() { drawn->Signal(); }
  } release{&drawn};
  // The budget is the renderer's own case; here a busy machine's slow draw
  // must still show its page.
  WBPdfRenderer::SetRenderBudgetForTesting(base::TimeDelta::FromHours(1));
  InitWhiteboardRenderer(nullptr);
  {
    WBDocAttributes attributes;
    std::memcpy(attributes.bytes, "2.0", 3);
    WBPdfRenderer renderer;
    renderer.Initialize(3, 842, 595, &attributes);
    const std::vector<uint8_t> bytes(three_pages_.begin(), three_pages_.end());
    ASSERT_TRUE(renderer.SetPageData(
        0, base::WrapRefCountedMemory(
               base::MakeRefCounted<base::RefCountedBytes>(bytes))));
    ASSERT_TRUE(renderer.SetPageData(1, nullptr));
    ASSERT_TRUE(renderer.SetPageData(2, nullptr));
    ASSERT_TRUE(renderer.SetCacheSize(320, 180));
    const base::FilePath file = WriteFile("other.pdf", AsText(three_pages_));
    RecordingObserver observer;
    const int task =
        WBPdfAnalyser::Get()->Analyse(&observer, file, "", -1, -1, 0);
    ASSERT_GE(task, 0);
    analysing.Wait();
    int prepared = 0;
    for (int page = 0; page < 3; ++page) {
      renderer.PreparePage(
          page, 320, 180,
          base::BindRepeating([](int* n, int) { ++*n; }, &prepared));
    }
    const uint32_t kColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    std::vector<uint32_t> pixels(320 * 180);
    base::ImageBuffer target(pixels.data(), 320, 180, 320 * 4);
    const gfx::Rect whole(0, 0, 320, 180);
    for (int round = 0; round < 2; ++round) {
      for (int page = 0; page < 3; ++page) {
        renderer.SynchronousRender(page, &whole, &target);
        EXPECT_EQ(kColours[page], pixels[90 * 320 + 160]) << page;
      }
    }
    // The cache's replies come to this loop.
    for (int round = 0; round < 100000 && prepared < 3; ++round) {
      // Whatever the cache thread has posted is on this loop once it has
      // reached a task posted now.
      base::WaitableTaskRunnerEvent(
          WBCacheProvider::GetInstance()->thread_task_runner().get())
          .Wait();
      base::RunLoop().RunUntilIdle();
    }
    EXPECT_EQ(3, prepared);
    // The task is still in its pause: it has not ended.
    EXPECT_TRUE(observer.ends.empty());
    EXPECT_EQ(1u, observer.pages.size());
    drawn.Signal();
    observer.WaitForTaskOver();
    WaitForAnalyserThread();
    WBPdfAnalyser::Get()->CancelTask(task);
    EXPECT_EQ(3u, observer.pages.size());
    EXPECT_EQ(1u, observer.ends.size());
  }
  UninitWhiteboardRenderer();
}

}  // namespace pdf_analyser_test
}  // namespace wb::test
