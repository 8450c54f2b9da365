/*
 * Tests which analyser a file is given, by its extension and by the office applications at hand.
 * The fixture tests go through a running engine, restarted over a chosen LibreOffice folder, and
 * look at the face and error that come back. The rule tests call the selection functions directly
 * with made-up availability, so they need no installed application. Throughout, -8 answers a file
 * that is missing, empty or of an unknown extension, and -19 a known extension with nothing to
 * open it.
 */
#include "meeting/whiteboard/analyser/analyser_selection.h"

#include <string>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/analyser_extensions.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"

namespace wb {
namespace {

using SelectionTest = test::AnalyserEngineFixture;

// Restarts the engine over a machine without LibreOffice (|root| empty: the
// real installation).
void RestartWithOffice(WBAnalyserEngine* engine,
                       const base::FilePath& scratch,
                       const base::FilePath& root) {
  // The root is set between stopping and starting so that the new start sees it. A failed ASSERT
  // in a helper leaves only the helper, so the calling test would carry on.
  engine->CancelAllTasks();
  SetOfficeInstallationRootForTesting(root);
  ASSERT_TRUE(engine->StartTask(scratch));
}

// Without LibreOffice every office family answers -19.
TEST_F(SelectionTest, FilesAreSortedByExtension) {
  const base::FilePath nothing = dir_.GetPath().Append("no_office");
  ASSERT_TRUE(base::CreateDirectory(nothing));
  RestartWithOffice(engine_, dir_.GetPath(), nothing);
  // Put back at once, so that a later test doesn't inherit the empty folder. The rows below still
  // expect -19, which relies on the engine having looked for LibreOffice while it started.
  SetOfficeInstallationRootForTesting(base::FilePath());
  // Near misses sit beside the known extensions: main.c is a text file and gets -19, main.cx is
  // unknown and gets -8. The first row shows that an empty path is no error: it yields a face of
  // kind 0.
  struct Case {
    const char* name;   // Null: the empty path.
    const char* bytes;  // Null: the file is not written.
    int kind;           // -1: no face.
    int error;
  } const kCases[] = {
      {nullptr, nullptr, 0, 0},      {"missing.pdf", nullptr, -1, -8},
      {"empty.pdf", "", -1, -8},     {"doc.pdf", "%PDF", 5, 0},
      {"DOC.PDF", "%PDF", 5, 0},     {"paper.xps", "x", 5, 0},
      {"photo.JPG", "x", 3, 0},      {"anim.gif", "x", 3, 0},
      {"photo.jpe", "x", -1, -8},    {"photo.jfif", "x", -1, -8},
      {"board.ewb", "x", 7, 0},      {"BOARD.EWB", "x", 7, 0},
      {"scan.dcm", "x", 6, 0},       {"main.c", "x", -1, -19},
      {"main.h", "x", -1, -19},      {"main.cx", "x", -1, -8},
      {"notes.txt", "x", -1, -19},   {"letter.DOCX", "x", -1, -19},
      {"slides.pptx", "x", -1, -19}, {"sheet.xlsx", "x", -1, -19},
      {"text.wps", "x", -1, -19},    {"show.dps", "x", -1, -19},
      {"table.et", "x", -1, -19},    {"plan.dwg", "x", -1, -19},
      {"page.html", "x", -1, -19},   {"feed.xml", "x", -1, -19},
      {"README", "x", -1, -8},       {"archive.zip", "x", -1, -8},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name ? c.name : "(empty path)");
    base::FilePath path;
    if (c.name) {
      // A row with null bytes only gets a path, while "" creates a file of zero length; both must
      // end in -8.
      path =
          c.bytes ? WriteFile(c.name, c.bytes) : dir_.GetPath().Append(c.name);
    }
    // Starts at 1, which no row expects, so a call that never sets the error fails the test.
    int error = 1;
    IWBAnalyser* face = Select(path, &error, true);
    EXPECT_EQ(c.error, error);
    if (c.kind < 0) {
      EXPECT_EQ(nullptr, face);
      continue;
    }
    ASSERT_NE(nullptr, face);
    EXPECT_EQ(c.kind, face->GetKind());
    // Each face handed out is given back here; rows without a face have already moved on.
    face->Release();
  }
}

// With LibreOffice the office families go to the PDF analyser.
TEST_F(SelectionTest, WithLibreOfficeOfficeFilesAreExportedToPdf) {
  // The empty root means the real installation, so this test needs LibreOffice on the machine.
  RestartWithOffice(engine_, dir_.GetPath(), base::FilePath());
  for (const char* name :
       {"notes.txt", "main.c", "letter.DOCX", "old.doc", "slides.pptx",
        "sheet.xlsx", "data.csv", "text.wps", "show.dps", "table.et"}) {
    SCOPED_TRACE(name);
    int error = 1;
    // The content is just "x" for every name, so the choice can't depend on a valid document.
    IWBAnalyser* face = Select(WriteFile(name, "x"), &error, false);
    EXPECT_EQ(0, error);
    ASSERT_NE(nullptr, face);
    EXPECT_EQ(5, face->GetKind());
    face->Release();
  }
  int error = 1;
  // Drawings stay refused even with LibreOffice present.
  IWBAnalyser* face = Select(WriteFile("plan.dwg", "x"), &error, false);
  EXPECT_EQ(nullptr, face);
  EXPECT_EQ(-19, error);
}

// Builds five machines that differ in one respect at a time, then checks extension, machine and
// presentation flag together.
TEST(SelectionRulesTest, OfficeFamiliesFollowTheUsableApplications) {
  OfficeAvailability none;
  OfficeAvailability old_office;
  old_office.mask = OfficeAvailability::kWord |
                    OfficeAvailability::kPowerPoint |
                    OfficeAvailability::kExcel;
  old_office.wordVersion = old_office.powerPointVersion =
      old_office.excelVersion = 12;
  // The copy keeps the same applications in the mask, so only the version, 12 against 14, can
  // change the answer.
  OfficeAvailability office = old_office;
  office.wordVersion = office.powerPointVersion = office.excelVersion = 14;
  OfficeAvailability wps;
  wps.mask = OfficeAvailability::kWpsWriter |
             OfficeAvailability::kWpsPresentation |
             OfficeAvailability::kWpsSpreadsheets;
  wps.wpsWriterV9 = wps.wpsPresentationV9 = wps.wpsSpreadsheetsV9 = true;
  // Again the same mask, with only the V9 flags cleared: being installed is not enough for .txt or
  // .ett.
  OfficeAvailability wps_old = wps;
  wps_old.wpsWriterV9 = wps_old.wpsPresentationV9 = wps_old.wpsSpreadsheetsV9 =
      false;

  // The .pptx rows show the flag at work: on version 12 it gives kPpt when set, and -19 when not.
  // The .dps rows show that this format needs the WPS application, as version 14 of the other
  // suite doesn't open it.
  struct Case {
    const char* ext;
    const OfficeAvailability* office;
    bool presentation;
    AnalyserFace face;
    int error;
  } const kCases[] = {
      {".docx", &none, false, AnalyserFace::kNone, -19},
      {".docx", &old_office, false, AnalyserFace::kNone, -19},
      {".docx", &office, false, AnalyserFace::kPdf, 0},
      {".txt", &wps, false, AnalyserFace::kPdf, 0},
      {".txt", &wps_old, false, AnalyserFace::kNone, -19},
      {".pptx", &old_office, true, AnalyserFace::kPpt, 0},
      {".pptx", &old_office, false, AnalyserFace::kNone, -19},
      {".pptx", &wps, false, AnalyserFace::kPdf, 0},
      {".ppt", &office, false, AnalyserFace::kPdf, 0},
      {".xls", &office, false, AnalyserFace::kPdf, 0},
      {".csv", &wps, false, AnalyserFace::kPdf, 0},
      {".dps", &office, false, AnalyserFace::kNone, -19},
      {".dps", &wps, false, AnalyserFace::kPdf, 0},
      {".wpt", &wps, false, AnalyserFace::kPdf, 0},
      {".ett", &wps_old, false, AnalyserFace::kNone, -19},
      {".dxf", &office, false, AnalyserFace::kNone, -19},
  };
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ext);
    const base::FilePath path =
        dir.GetPath().Append(std::string("file") + c.ext);
    // A real file with one byte, because a missing or empty one is answered with -8 in the engine
    // test above.
    ASSERT_TRUE(base::WriteFile(path, "x"));
    int error = 1;
    EXPECT_EQ(c.face,
              SelectAnalyserFace(path, c.presentation, *c.office, &error));
    EXPECT_EQ(c.error, error);
  }
}

TEST(SelectionRulesTest, ExtensionsMatchWholeEntriesOnly) {
  EXPECT_EQ(".docx", GetLowerCaseExtension(base::FilePath("/a/B.DocX")));
  // The only dot belongs to the folder, so the file has no extension.
  EXPECT_EQ("", GetLowerCaseExtension(base::FilePath("/a.b/README")));
  EXPECT_TRUE(IsTextExtension(".c"));
  // The beginning of a longer extension must not match: ".cp" is no text file though ".c" is, and
  // ".jpe" is no image.
  EXPECT_FALSE(IsTextExtension(".cp"));
  EXPECT_FALSE(IsImageExtension(".jpe"));
  EXPECT_FALSE(IsWordExtension(".docm"));
}

}  // namespace
}  // namespace wb
