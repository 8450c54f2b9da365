#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/string_number_conversions.h"
#include "base/string_util.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/image_buffer.h"
#include "core/jpdf/tests/support/test_pdfs.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/com/exported_pdf.h"
#include "meeting/whiteboard/analyser/com/office_availability.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/com/tests/support/office_fixtures.h"
#include "meeting/whiteboard/analyser/export_to_pdf.h"
#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/analyser/wb_com_analyser.h"
#include "meeting/whiteboard/analyser/wb_pdf_analyser.h"
#include "meeting/whiteboard/analyser/wb_ppt_analyser.h"
#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"
#include "meeting/whiteboard/renderer/wb_pdf_renderer.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"

namespace wb::test {
// Named: the folder's tests compile in batches.
namespace office_analysers_test {

std::vector<uint8_t> BytesOf(const scoped_refptr<base::WrappedMemory>& block) {
  if (!block)
    return {};
  base::ReleasableMemory data = block->data();
  return std::vector<uint8_t>(data.data(), data.data() + block->size());
}

OfficeAvailability Everything() {
  OfficeAvailability office;
  office.mask = 0x3F;
  office.wordVersion = office.powerPointVersion = office.excelVersion = 16;
  office.wpsWriterV9 = office.wpsPresentationV9 = office.wpsSpreadsheetsV9 =
      true;
  return office;
}

TEST(PdfExportChoiceTest, ByExtensionAndPrograms) {
  const OfficeAvailability all = Everything();
  OfficeAvailability old_word = all;
  old_word.wordVersion = 12;
  OfficeAvailability old_word_old_wps = old_word;
  old_word_old_wps.wpsWriterV9 = false;
  const OfficeAvailability none;
  struct Case {
    const char* name;
    const OfficeAvailability* office;
    PdfExportFamily family;
    int choice;
  } const cases[] = {
      {"letter.DOCX", &all, PdfExportFamily::kWord, 0},
      {"notes.txt", &all, PdfExportFamily::kWord, 0},
      {"main.cpp", &all, PdfExportFamily::kWord, 0},
      {"old.doc", &old_word, PdfExportFamily::kWord, 1},
      {"old.doc", &old_word_old_wps, PdfExportFamily::kNone, 0},
      {"text.wps", &all, PdfExportFamily::kWord, 1},
      {"text.wps", &old_word_old_wps, PdfExportFamily::kNone, 0},
      {"slides.pptx", &all, PdfExportFamily::kPresentation, 0},
      {"show.dps", &all, PdfExportFamily::kPresentation, 1},
      {"sheet.xlsx", &all, PdfExportFamily::kWorkbook, 0},
      {"data.csv", &all, PdfExportFamily::kWorkbook, 0},
      {"table.et", &all, PdfExportFamily::kWorkbook, 1},
      {"letter.docx", &none, PdfExportFamily::kNone, 0},
      {"paper.pdf", &all, PdfExportFamily::kNone, 0},
      {"scan.dcm", &all, PdfExportFamily::kNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PdfExportChoice chosen =
        ChoosePdfExport(base::FilePath(c.name), *c.office);
    EXPECT_EQ(c.family, chosen.family);
    EXPECT_EQ(c.choice, chosen.choice);
  }
}

TEST(ComDispatchTest, ByExtensionAndVersions) {
  const OfficeAvailability all = Everything();
  OfficeAvailability excel11 = all;
  excel11.excelVersion = 11;
  OfficeAvailability no_word = all;
  no_word.mask &= ~OfficeAvailability::kWord;
  using C = WBCOMAnalyser::Converter;
  struct Case {
    const char* name;
    const OfficeAvailability* office;
    C converter;
    bool wps;
  } const cases[] = {
      {"sheet.XLSX", &all, C::kExcel, false},
      {"sheet.xlsx", &excel11, C::kExcel, true},
      {"sheet.xls", &excel11, C::kExcel, false},
      {"table.et", &all, C::kExcel, true},
      {"table.ett", &all, C::kExcel, true},
      {"letter.doc", &no_word, C::kWord, true},
      {"notes.txt", &all, C::kWord, false},
      {"text.wps", &all, C::kWord, true},
      {"slides.pptx", &all, C::kPpt, false},
      {"show.dps", &all, C::kPpt, true},
      {"paper.pdf", &all, C::kNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WBCOMAnalyser::Dispatch dispatch =
        WBCOMAnalyser::DispatchFor(base::FilePath(c.name), *c.office);
    EXPECT_EQ(c.converter, dispatch.converter);
    EXPECT_EQ(c.wps, dispatch.use_wps);
  }
}

class OfficeAnalysersTest : public AnalyserEngineFixture {
 protected:
  void SetUp() override {
    AnalyserEngineFixture::SetUp();
    WBPdfAnalyser::SetDelayForTesting([](base::TimeDelta) {});
  }
  void TearDown() override {
    AnalyserEngineFixture::TearDown();
    WBPdfAnalyser::SetDelayForTesting(nullptr);
    SetOfficeInstallationRootForTesting(base::FilePath());
  }
  // Folders of conversions left in the scratch folder.
  int ExportFolders() {
    int n = 0;
    base::FileEnumerator entries(dir_.GetPath(), false,
                                 base::FileEnumerator::DIRECTORIES);
    for (base::FilePath entry = entries.Next(); !entry.empty();
         entry = entries.Next()) {
      if (entry.BaseName().value().rfind("office_export.", 0) == 0)
        ++n;
    }
    return n;
  }
  // Restarts the analysers over a stand-in program that writes |pdf| as
  // its export.
  void UseExport(const std::vector<char>& pdf) {
    const base::FilePath made = dir_.GetPath().Append("made.pdf");
    ASSERT_TRUE(base::WriteFile(made, std::string(pdf.begin(), pdf.end())));
    ASSERT_TRUE(
        MakeFakeInstallation(dir_.GetPath().Append("office"),
                             "while [ $# -gt 1 ]; do\n"
                             "  if [ \"$1\" = --outdir ]; then out=$2; fi\n"
                             "  shift\n"
                             "done\n"
                             "name=$(basename \"$1\")\n"
                             "cp '" +
                                 made.value() + "' \"$out/${name%.*}.pdf\"\n",
                             {"writer", "impress", "calc"}));
    SetOfficeInstallationRootForTesting(dir_.GetPath().Append("office"));
    engine_->CancelAllTasks();
    ASSERT_TRUE(engine_->StartTask(dir_.GetPath()));
  }
  void Run(WBAnalyser* analyser,
           const base::FilePath& file,
           RecordingObserver* observer) {
    ASSERT_NE(nullptr, analyser);
    const int task = analyser->Analyse(observer, file, "", 0, 0, 0);
    ASSERT_GE(task, 0);
    observer->WaitForTaskOver();
    WaitForAnalyserThread();
    analyser->CancelTask(task);
  }
};

// Suites of their own, so each runs in a process of its own beside the
// others.
class OfficeExportTest : public OfficeAnalysersTest {};
class OfficePdfImportTest : public OfficeAnalysersTest {};
class OfficeFaceTest : public OfficeAnalysersTest {};

TEST_F(OfficeExportTest, ExportWritesIntoAPrivateFolderOfTheScratchFolder) {
  const base::FilePath docx = OfficeFixture("text", ".docx");
  ASSERT_FALSE(docx.empty());
  // The conversion runs on the analyser thread, as the PDF analyser runs it.
  base::FilePath pdf;
  base::FilePath damaged_pdf;
  const base::FilePath damaged = WriteFile("damaged.docx", "PK\3\4 broken");
  pdf = ExportToPdf(docx);
  damaged_pdf = ExportToPdf(damaged);
  ASSERT_FALSE(pdf.empty());
  EXPECT_TRUE(damaged_pdf.empty());
  EXPECT_EQ(dir_.GetPath(), pdf.DirName().DirName());
  struct stat info;
  ASSERT_EQ(0, stat(pdf.DirName().value().c_str(), &info));
  EXPECT_EQ(0700u, info.st_mode & 0777);
  EXPECT_EQ(".pdf", pdf.Extension());
  ExportedPdf exported;
  ASSERT_TRUE(exported.Open(pdf));
  EXPECT_EQ(3, exported.page_count());
  EXPECT_EQ(1, ExportFolders());
  ReleaseExportedPdf(pdf);
  EXPECT_FALSE(base::PathExists(pdf.DirName()));
  EXPECT_EQ(0, ExportFolders());
}

// The older binary formats and comma-separated text export as well.
TEST_F(OfficeExportTest, OlderFormatsExportToo) {
  struct Case {
    const char* kind;
    const char* extension;
    int pages;
  } const cases[] = {
      {"text", ".doc", 3},
      {"presentation", ".ppt", 3},
      // Only the first sheet's cells, without their colours: its twelve
      // columns print on two pages side by side.
      {"workbook", ".csv", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    const base::FilePath file = OfficeFixture(c.kind, c.extension);
    ASSERT_FALSE(file.empty());
    const base::FilePath pdf = ExportToPdf(file);
    ASSERT_FALSE(pdf.empty());
    ExportedPdf exported;
    ASSERT_TRUE(exported.Open(pdf));
    EXPECT_EQ(c.pages, exported.page_count());
    ReleaseExportedPdf(pdf);
  }
  EXPECT_EQ(0, ExportFolders());
}

// The PDF analyser imports office documents exported to PDF; the PDF
// renderer draws their pages in the fixtures' colours.
TEST_F(OfficePdfImportTest, DocumentsBecomePdfDocuments) {
  InitWhiteboardRenderer(nullptr);
  for (const char* kind : {"text", "workbook"}) {
    SCOPED_TRACE(kind);
    const base::FilePath file =
        OfficeFixture(kind, std::string(kind) == "text" ? ".docx" : ".xlsx");
    ASSERT_FALSE(file.empty());
    RecordingObserver observer;
    Run(WBPdfAnalyser::Get(), file, &observer);
    ASSERT_EQ(1u, observer.begins.size());
    EXPECT_EQ(0, observer.begins[0].result);
    EXPECT_EQ(3, observer.begins[0].docKind);
    ASSERT_EQ(1u, observer.ends.size());
    // A workbook prints its sheets on one or more pages each.
    const size_t count = observer.pages.size();
    if (std::string(kind) == "text")
      ASSERT_EQ(3u, count);
    else
      ASSERT_GE(count, 3u);
    {
      WBPdfRenderer renderer;
      WBDocAttributes attributes = observer.begins[0].attributes;
      renderer.Initialize(static_cast<int>(count), observer.pages[0].width,
                          observer.pages[0].height, &attributes);
      for (size_t i = 0; i < count; ++i) {
        ASSERT_TRUE(renderer.SetPageData(static_cast<int>(i),
                                         observer.pages[i].primaryData));
      }
      std::vector<uint32_t> pixels(200 * 200);
      base::ImageBuffer target(pixels.data(), 200, 200, 200 * 4);
      const gfx::Rect whole(0, 0, 200, 200);
      // The pages' colours in order, each run of equal colours once; the
      // last pages of a large sheet may show paper at their centres.
      std::vector<uint32_t> colours;
      for (size_t page = 0; page < count; ++page) {
        renderer.SynchronousRender(static_cast<int>(page), &whole, &target);
        const uint32_t centre = pixels[100 * 200 + 100] & 0xFFFFFF;
        uint32_t named = centre;
        for (uint32_t colour : kFixtureColours) {
          if (NearColour(centre, colour))
            named = colour;
        }
        if (named == 0xFFFFFF && page > 0)
          continue;
        if (colours.empty() || colours.back() != named)
          colours.push_back(named);
      }
      EXPECT_EQ(std::vector<uint32_t>(std::begin(kFixtureColours),
                                      std::end(kFixtureColours)),
                colours);
    }
    observer.pages.clear();
    base::RunLoop().RunUntilIdle();
  }
  UninitWhiteboardRenderer();
  // The exported copy went with its last holder.
  EXPECT_EQ(0, ExportFolders());
}

// A stand-in program that blocks until the test lets it go: opening the
// pipe for writing waits until it runs.
TEST_F(OfficeExportTest, CancelDuringTheExportEndsTheChild) {
  const base::FilePath root = dir_.GetPath().Append("office");
  const base::FilePath fifo = dir_.GetPath().Append("hold");
  const base::FilePath pid = dir_.GetPath().Append("pid");
  ASSERT_EQ(0, mkfifo(fifo.value().c_str(), 0600));
  ASSERT_TRUE(MakeFakeInstallation(
      root,
      "echo $$ > '" + pid.value() + "'\nread line < '" + fifo.value() + "'\n",
      {"writer", "impress", "calc"}));
  SetOfficeInstallationRootForTesting(root);
  engine_->CancelAllTasks();
  ASSERT_TRUE(engine_->StartTask(dir_.GetPath()));
  const base::FilePath file = WriteFile("letter.docx", "x");
  RecordingObserver observer;
  WBPdfAnalyser* analyser = WBPdfAnalyser::Get();
  const int task = analyser->Analyse(&observer, file, "", 0, 0, 0);
  ASSERT_GE(task, 0);
  const int hold = open(fifo.value().c_str(), O_WRONLY);
  ASSERT_GE(hold, 0);
  std::string text;
  int group = 0;
  ASSERT_TRUE(base::ReadFileToString(pid, &text));
  ASSERT_TRUE(base::StringToInt(base::TrimWhitespaceASCII(text, base::TRIM_ALL),
                                &group));
  EXPECT_EQ(0, analyser->CancelTask(task));
  // The analyser thread comes back although the child never would.
  WaitForAnalyserThread();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(observer.order.empty());
  EXPECT_FALSE(ProcessGroupAlive(group));
  close(hold);
  EXPECT_EQ(0, ExportFolders());
}

// Through the Office analyser's own face: one PNG page per sheet, page or
// slide.
TEST_F(OfficeFaceTest, OfficeFaceMakesImagePages) {
  struct Case {
    const char* kind;
    const char* extension;
    int picture_width;
    int picture_height;
    int page_width;
    int page_height;
    int drawn_width;
  } const cases[] = {
      // A4 at 96 dots per inch.
      {"text", ".docx", 793, 1122, 793, 1122, 793},
      {"presentation", ".pptx", 960, 540, 1279, 719, 1279},
      {"workbook", ".xlsx", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    const base::FilePath file = OfficeFixture(c.kind, c.extension);
    ASSERT_FALSE(file.empty());
    RecordingObserver observer;
    Run(WBCOMAnalyser::Get(), file, &observer);
    const std::vector<std::string> order = {"begin", "count", "page",
                                            "page",  "page",  "end"};
    EXPECT_EQ(order, observer.order);
    ASSERT_EQ(1u, observer.begins.size());
    EXPECT_EQ(0, observer.begins[0].result);
    EXPECT_EQ(2, observer.begins[0].docKind);
    EXPECT_EQ(2, observer.begins[0].docKindExtra);
    ASSERT_EQ(1u, observer.counts.size());
    EXPECT_EQ(3, observer.counts[0].pageCount);
    ASSERT_EQ(3u, observer.pages.size());
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const AnalysedPage& page = observer.pages[i];
      EXPECT_EQ(i, page.pageIndex);
      EXPECT_EQ(1, page.stepCount);
      EXPECT_EQ(-1, page.primaryFormat);
      int width = 0;
      int height = 0;
      const uint32_t centre =
          PngCentre(BytesOf(page.primaryData), &width, &height);
      EXPECT_TRUE(NearColour(centre, kFixtureColours[i])) << std::hex << centre;
      if (c.picture_width) {
        EXPECT_EQ(c.picture_width, page.pixelWidth);
        EXPECT_EQ(c.picture_height, page.pixelHeight);
        EXPECT_EQ(c.page_width, page.width);
        EXPECT_EQ(c.page_height, page.height);
        EXPECT_EQ(c.drawn_width, width);
      } else {
        // A sheet's page is its picture.
        EXPECT_EQ(width, page.pixelWidth);
        EXPECT_EQ(height, page.pixelHeight);
        EXPECT_EQ(width, page.width);
      }
    }
    ASSERT_EQ(1u, observer.ends.size());
    EXPECT_EQ(0, observer.ends[0].result);
  }
  EXPECT_EQ(0, ExportFolders());
}

TEST_F(OfficeFaceTest, OfficeFaceFailuresAndCancel) {
  // A document the program cannot read ends the task with -1.
  {
    RecordingObserver observer;
    Run(WBCOMAnalyser::Get(), WriteFile("broken.xlsx", "PK\3\4 broken"),
        &observer);
    const std::vector<std::string> order = {"begin", "end"};
    EXPECT_EQ(order, observer.order);
    ASSERT_EQ(1u, observer.ends.size());
    EXPECT_EQ(-1, observer.ends[0].result);
  }
  // A file of no office family is ignored.
  {
    RecordingObserver observer;
    WBCOMAnalyser* analyser = WBCOMAnalyser::Get();
    const int task =
        analyser->Analyse(&observer, WriteFile("x.pdf", "%PDF"), "", 0, 0, 0);
    WaitForAnalyserThread();
    base::RunLoop().RunUntilIdle();
    EXPECT_TRUE(observer.order.empty());
    analyser->CancelTask(task);
  }
  // Cancelling at the first page sends nothing more.
  {
    const base::FilePath file = OfficeFixture("presentation", ".pptx");
    RecordingObserver observer;
    WBCOMAnalyser* analyser = WBCOMAnalyser::Get();
    const int task = analyser->Analyse(&observer, file, "", 0, 0, 0);
    observer.on_page = [&](const AnalysedPage&) { analyser->CancelTask(task); };
    ASSERT_GE(task, 0);
    WaitForAnalyserThread();
    base::RunLoop().RunUntilIdle();
    ASSERT_GE(observer.order.size(), 3u);
    EXPECT_EQ(1u, observer.pages.size());
    EXPECT_TRUE(observer.ends.empty());
  }
  EXPECT_EQ(0, ExportFolders());
}

// A sheet too large to draw gets the blank white picture of 800 x 1006;
// the sheets around it are drawn.
TEST_F(OfficeFaceTest, OfficeFaceGivesABlankPageItCannotDraw) {
  UseExport(jpdf::testing::MakePdf({{QSizeF(300, 200), Qt::red},
                                    {QSizeF(9000, 200), Qt::green},
                                    {QSizeF(300, 200), Qt::blue}}));
  RecordingObserver observer;
  Run(WBCOMAnalyser::Get(), WriteFile("sheets.xls", "x"), &observer);
  ASSERT_EQ(3u, observer.pages.size());
  const uint32_t expected[] = {0xFF0000, 0xFFFFFF, 0x0000FF};
  const int widths[] = {400, 800, 400};
  const int heights[] = {266, 1006, 266};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    int width = 0;
    int height = 0;
    const uint32_t centre =
        PngCentre(BytesOf(observer.pages[i].primaryData), &width, &height);
    EXPECT_TRUE(NearColour(centre, expected[i])) << std::hex << centre;
    EXPECT_EQ(widths[i], width);
    EXPECT_EQ(heights[i], height);
    EXPECT_EQ(widths[i], observer.pages[i].pixelWidth);
    EXPECT_EQ(heights[i], observer.pages[i].height);
  }
  ASSERT_EQ(1u, observer.ends.size());
  EXPECT_EQ(0, observer.ends[0].result);
}

// The choices made from what the detection finds in a Writer-only
// installation; files no program takes start none.
TEST_F(OfficeExportTest, ChoicesFromADetectedInstallation) {
  const base::FilePath root = dir_.GetPath().Append("writer_only");
  const base::FilePath started = dir_.GetPath().Append("started");
  ASSERT_TRUE(MakeFakeInstallation(
      root, "echo started > '" + started.value() + "'\nexit 1\n", {"writer"}));
  SetOfficeInstallationRootForTesting(root);
  const OfficeAvailability office = DetectOfficeAvailability();
  struct Case {
    const char* name;
    PdfExportFamily family;
    int choice;
  } const cases[] = {
      {"letter.DOCX", PdfExportFamily::kWord, 0},
      {"notes.txt", PdfExportFamily::kWord, 0},
      {"text.wps", PdfExportFamily::kWord, 1},
      {"sheet.xlsx", PdfExportFamily::kNone, 0},
      {"slides.pptx", PdfExportFamily::kNone, 0},
      {"table.et", PdfExportFamily::kNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PdfExportChoice chosen =
        ChoosePdfExport(base::FilePath(c.name), office);
    EXPECT_EQ(c.family, chosen.family);
    EXPECT_EQ(c.choice, chosen.choice);
  }
  const WBCOMAnalyser::Dispatch sheet =
      WBCOMAnalyser::DispatchFor(base::FilePath("sheet.xlsx"), office);
  EXPECT_EQ(WBCOMAnalyser::Converter::kExcel, sheet.converter);
  EXPECT_TRUE(sheet.use_wps);
  // The engine restarted over this installation exports nothing that is
  // not an office document, and starts no program for it.
  engine_->CancelAllTasks();
  ASSERT_TRUE(engine_->StartTask(dir_.GetPath()));
  for (const char* name : {"paper.pdf", "scan.dcm", "sheet.xlsx"})
    EXPECT_TRUE(ExportToPdf(WriteFile(name, "x")).empty()) << name;
  EXPECT_FALSE(base::PathExists(started));
  // A text document starts the stand-in, whose failure gives no PDF.
  EXPECT_TRUE(ExportToPdf(WriteFile("notes.txt", "x")).empty());
  EXPECT_TRUE(base::PathExists(started));
}

TEST(PptApplicationKindTest, ByExtensionAndPrograms) {
  const OfficeAvailability all = Everything();
  OfficeAvailability wps8;
  wps8.mask = OfficeAvailability::kWpsPresentation;
  OfficeAvailability powerpoint;
  powerpoint.mask = OfficeAvailability::kPowerPoint;
  powerpoint.powerPointVersion = 16;
  struct Case {
    const char* name;
    const OfficeAvailability* office;
    int kind;
  } const cases[] = {
      {"slides.PPTX", &all, 0},      {"slides.pps", &all, 0},
      {"slides.pptx", &wps8, -1},    {"show.dps", &wps8, 1},
      {"show.DPS", &powerpoint, -1}, {"slides.pot", &powerpoint, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.kind, WBPptAnalyser::ApplicationKind(base::FilePath(c.name),
                                                     *c.office));
  }
}

class PptAnalyserTest : public OfficeAnalysersTest {
 protected:
  void SetUp() override {
    // Without the slide reader: every slide is a still picture of the
    // presentation's PDF export.
    SetSlideReaderScriptForTesting(
        base::FilePath("/nonexistent/slide_reader.py"));
    OfficeAnalysersTest::SetUp();
    WBPptAnalyser::SetLogSinkForTesting(
        [this](const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    OfficeAnalysersTest::TearDown();
    WBPptAnalyser::SetLogSinkForTesting(nullptr);
    SetSlideReaderScriptForTesting(base::FilePath());
  }
  std::vector<std::string> lines_;
};

TEST_F(PptAnalyserTest, SlidesBecomeStillPictures) {
  const base::FilePath file = OfficeFixture("presentation", ".pptx");
  ASSERT_FALSE(file.empty());
  // The selection hands presentations to this analyser when allowed.
  int error = 1;
  IWBAnalyser* face = Select(file, &error, true);
  ASSERT_NE(nullptr, face);
  EXPECT_EQ(4, face->GetKind());
  face->Release();

  RecordingObserver observer;
  Run(WBPptAnalyser::Get(), file, &observer);
  const std::vector<std::string> order = {"begin", "count", "page",
                                          "page",  "page",  "end"};
  EXPECT_EQ(order, observer.order);
  ASSERT_EQ(1u, observer.begins.size());
  EXPECT_EQ(0, observer.begins[0].result);
  EXPECT_EQ(4, observer.begins[0].docKind);
  EXPECT_EQ(2, observer.begins[0].docKindExtra);
  ASSERT_EQ(1u, observer.counts.size());
  EXPECT_EQ(3, observer.counts[0].pageCount);
  ASSERT_EQ(3u, observer.pages.size());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const AnalysedPage& page = observer.pages[i];
    EXPECT_EQ(i, page.pageIndex);
    EXPECT_EQ(960, page.width);
    EXPECT_EQ(540, page.height);
    EXPECT_EQ(1, page.stepCount);
    EXPECT_EQ(0, page.pixelWidth);
    const std::vector<uint8_t> data = BytesOf(page.primaryData);
    base::ByteStream stream(data.data(), data.size());
    EXPECT_EQ(0u, stream.ReadUInt32());
    WBPptSlideRecord record;
    record.Read(stream, 0);
    EXPECT_EQ(0u, record.effect);
    EXPECT_EQ(2u, record.value);
    EXPECT_EQ(data.size(), record.position + record.length);
    const std::vector<uint8_t> png(data.begin() + record.position, data.end());
    int width = 0;
    int height = 0;
    const uint32_t centre = PngCentre(png, &width, &height);
    EXPECT_TRUE(NearColour(centre, kFixtureColours[i])) << std::hex << centre;
    EXPECT_EQ(960, width);
    EXPECT_EQ(540, height);
  }
  ASSERT_EQ(1u, observer.ends.size());
  EXPECT_EQ(0, observer.ends[0].result);
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(0, ExportFolders());
}

TEST_F(PptAnalyserTest, WithoutAProgramOnlyTheBeginFails) {
  const base::FilePath nothing = dir_.GetPath().Append("no_office");
  ASSERT_TRUE(base::CreateDirectory(nothing));
  SetOfficeInstallationRootForTesting(nothing);
  engine_->CancelAllTasks();
  ASSERT_TRUE(engine_->StartTask(dir_.GetPath()));
  RecordingObserver observer;
  Run(WBPptAnalyser::Get(), WriteFile("slides.PPTX", "x"), &observer);
  EXPECT_EQ(std::vector<std::string>{"begin"}, observer.order);
  ASSERT_EQ(1u, observer.begins.size());
  EXPECT_EQ(-1, observer.begins[0].result);
}

TEST_F(PptAnalyserTest, AnEmptySlidePictureEndsTheTask) {
  // Slides narrow enough to draw give their pages; a slide too wide to draw
  // leaves its picture empty.
  UseExport(jpdf::testing::MakePdf({{QSizeF(400, 300), Qt::red},
                                    {QSizeF(400, 300), Qt::green},
                                    {QSizeF(400, 300), Qt::blue}}));
  {
    RecordingObserver observer;
    Run(WBPptAnalyser::Get(), WriteFile("three.ppt", "x"), &observer);
    EXPECT_EQ(3u, observer.pages.size());
    ASSERT_EQ(1u, observer.ends.size());
    EXPECT_EQ(0, observer.ends[0].result);
  }
  UseExport(jpdf::testing::MakePdf(
      {{QSizeF(9000, 300), Qt::red}, {QSizeF(9000, 300), Qt::green}}));
  RecordingObserver observer;
  Run(WBPptAnalyser::Get(), WriteFile("wide.ppt", "x"), &observer);
  const std::vector<std::string> order = {"begin", "count", "end"};
  EXPECT_EQ(order, observer.order);
  ASSERT_EQ(1u, observer.ends.size());
  EXPECT_EQ(-1, observer.ends[0].result);
  EXPECT_EQ(std::vector<std::string>{"Analyse error=-1 Page=1"}, lines_);
}

TEST_F(PptAnalyserTest, BrokenExportAndCancel) {
  UseExport({'%', 'P', 'D', 'F'});
  {
    RecordingObserver observer;
    Run(WBPptAnalyser::Get(), WriteFile("broken.pptx", "x"), &observer);
    const std::vector<std::string> order = {"begin", "end"};
    EXPECT_EQ(order, observer.order);
    ASSERT_EQ(1u, observer.ends.size());
    EXPECT_EQ(-1, observer.ends[0].result);
    EXPECT_EQ(std::vector<std::string>{"StartAnalyse catch."}, lines_);
  }
  // Cancelling at the first slide stops before the next.
  UseExport(jpdf::testing::MakeThreePagePdf());
  RecordingObserver observer;
  WBPptAnalyser* analyser = WBPptAnalyser::Get();
  const int task =
      analyser->Analyse(&observer, WriteFile("three.pptx", "x"), "", 0, 0, 0);
  ASSERT_GE(task, 0);
  observer.on_page = [&](const AnalysedPage&) { analyser->CancelTask(task); };
  WaitForAnalyserThread();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1u, observer.pages.size());
  EXPECT_TRUE(observer.ends.empty());
}

}  // namespace office_analysers_test
}  // namespace wb::test
