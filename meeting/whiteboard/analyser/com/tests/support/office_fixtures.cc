/*
 * Supplies the office tests with sample documents, fake installations and checks on pictures and
 * processes. The documents are written as flat OpenDocument XML with one fixture colour for each
 * page, sheet or slide, and other formats are made from them by the real conversion driver.
 * Results are kept in a temporary folder and a map for the life of the program, so each format is
 * converted once. Tests then render a page, take its centre pixel and compare it with the colour
 * of the same index.
 */
#include "meeting/whiteboard/analyser/com/tests/support/office_fixtures.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <map>

#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/string_number_conversions.h"
#include "base/string_split.h"
#include "base/stringprintf.h"
#include "core/jbase/png_codec.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"

namespace wb {
namespace test {

// Red, green and blue as 0xRRGGBB, the layout PngCentre returns. The index is the page number from
// 0, and the generators below all loop over these three entries.
const uint32_t kFixtureColours[3] = {0xFF0000, 0x00FF00, 0x0000FF};

namespace {

constexpr char kNamespaces[] =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:presentation="
    "\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "office:version=\"1.2\"";

// The zero padding matters: 0x0000FF must give "#0000ff", where an unpadded number would give
// "#ff".
std::string Hex(uint32_t colour) {
  return base::StringPrintf("#%06x", colour);
}

std::string TextDocument() {
  std::string styles;
  std::string body;
  for (int i = 0; i < 3; ++i) {
    styles += base::StringPrintf(
        "<style:style style:name=\"P%d\" style:family=\"paragraph\">"
        "<style:paragraph-properties fo:background-color=\"%s\" "
        "style:line-height-at-least=\"22cm\"%s/></style:style>",
        i, Hex(kFixtureColours[i]).c_str(),
        i ? " fo:break-before=\"page\"" : "");
    body += base::StringPrintf("<text:p text:style-name=\"P%d\">%d</text:p>", i,
                               i + 1);
  }
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
             "<office:document ") +
         kNamespaces +
         " office:mimetype=\"application/vnd.oasis.opendocument.text\">"
         "<office:automatic-styles>"
         "<style:page-layout style:name=\"pm1\"><style:page-layout-properties "
         "fo:page-width=\"21cm\" fo:page-height=\"29.7cm\" "
         "fo:margin-top=\"2cm\" fo:margin-bottom=\"2cm\" "
         "fo:margin-left=\"2cm\" "
         "fo:margin-right=\"2cm\"/></style:page-layout>" +
         styles +
         "</office:automatic-styles><office:master-styles>"
         "<style:master-page style:name=\"Standard\" "
         "style:page-layout-name=\"pm1\"/></office:master-styles>"
         "<office:body><office:text>" +
         body + "</office:text></office:body></office:document>";
}

// Gives every cell of a sheet the sheet's background colour, so the centre of its page is coloured
// too.
std::string Workbook() {
  std::string styles;
  std::string sheets;
  for (int i = 0; i < 3; ++i) {
    styles += base::StringPrintf(
        "<style:style style:name=\"ce%d\" style:family=\"table-cell\">"
        "<style:table-cell-properties fo:background-color=\"%s\"/>"
        "</style:style>",
        i, Hex(kFixtureColours[i]).c_str());
    // Each sheet fills its printed pages' centres; the last is wider and
    // longer than a printed page.
    const int rows = i == 2 ? 90 : 40;
    const int columns = i == 2 ? 30 : 12;
    std::string table = base::StringPrintf(
        "<table:table table:name=\"Sheet%d\"><table:table-column "
        "table:number-columns-repeated=\"%d\"/>",
        i + 1, columns);
    for (int r = 0; r < rows; ++r) {
      table += "<table:table-row>";
      for (int c = 0; c < columns; ++c) {
        // Only the first and last cells hold a value, for the large sheet row 0, column 0 and row
        // 89, column 29. They stretch the sheet's data over the whole block, while the cells
        // between have just a background.
        const bool corner =
            (r == 0 && c == 0) || (r == rows - 1 && c == columns - 1);
        table += base::StringPrintf(
            "<table:table-cell "
            "table:style-name=\"ce%d\"%s>%s</table:table-cell>",
            i, corner ? " office:value-type=\"float\" office:value=\"1\"" : "",
            corner ? "<text:p>1</text:p>" : "");
      }
      table += "</table:table-row>";
    }
    sheets += table + "</table:table>";
  }
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
             "<office:document ") +
         kNamespaces +
         " office:mimetype="
         "\"application/vnd.oasis.opendocument.spreadsheet\">"
         "<office:automatic-styles>" +
         styles +
         "</office:automatic-styles><office:body><office:spreadsheet>" +
         sheets + "</office:spreadsheet></office:body></office:document>";
}

// The slides are empty, and their colour comes from the background of the drawing-page style. The
// page size in centimetres converts to points as 19.05 / 2.54 * 72 = 540.
std::string Presentation() {
  std::string styles;
  std::string pages;
  for (int i = 0; i < 3; ++i) {
    styles += base::StringPrintf(
        "<style:style style:name=\"dp%d\" style:family=\"drawing-page\">"
        "<style:drawing-page-properties draw:background-size=\"full\" "
        "draw:fill=\"solid\" draw:fill-color=\"%s\"/></style:style>",
        i, Hex(kFixtureColours[i]).c_str());
    pages += base::StringPrintf(
        "<draw:page draw:name=\"s%d\" draw:style-name=\"dp%d\" "
        "draw:master-page-name=\"Default\"/>",
        i + 1, i);
  }
  // 960 x 540 points.
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
             "<office:document ") +
         kNamespaces +
         " office:mimetype="
         "\"application/vnd.oasis.opendocument.presentation\">"
         // Without a styles element Impress keeps its default slide size.
         "<office:styles/><office:automatic-styles>"
         "<style:page-layout style:name=\"PM1\"><style:page-layout-properties "
         "fo:margin-top=\"0cm\" fo:margin-bottom=\"0cm\" "
         "fo:margin-left=\"0cm\" fo:margin-right=\"0cm\" "
         "fo:page-width=\"33.8667cm\" fo:page-height=\"19.05cm\" "
         "style:print-orientation=\"landscape\"/></style:page-layout>" +
         styles +
         "</office:automatic-styles><office:master-styles>"
         "<style:master-page style:name=\"Default\" "
         "style:page-layout-name=\"PM1\"/></office:master-styles>"
         "<office:body><office:presentation>" +
         pages + "</office:presentation></office:body></office:document>";
}

// Makes the shared folder on the first call and returns the same one afterwards. If it cannot be
// made, the invalid object is still returned, so callers check IsValid.
base::ScopedTempDir* Folder() {
  static base::ScopedTempDir* folder = [] {
    auto* made = new base::ScopedTempDir;
    if (!made->CreateUniqueTempDir())
      return made;
    // The folder goes when the program ends.
    static base::ScopedTempDir** owner = new base::ScopedTempDir*(made);
    // atexit takes a plain function, so the lambda cannot capture; it reaches the folder through
    // the static |owner|. Deleting the ScopedTempDir removes the files.
    atexit([] { delete *owner; });
    return made;
  }();
  return folder;
}

}  // namespace

// Returns the document of |kind| as |extension|, which must begin with a dot. A kind other than
// "text" or "workbook" gives the presentation. On failure it reports a test failure and returns an
// empty path, which is not stored, so the next call tries again. The map has no lock, so keep the
// calls on one thread.
base::FilePath OfficeFixture(const std::string& kind,
                             const std::string& extension) {
  static std::map<std::string, base::FilePath>* made =
      new std::map<std::string, base::FilePath>;
  const std::string key = kind + extension;
  auto found = made->find(key);
  if (found != made->end())
    return found->second;
  base::ScopedTempDir* folder = Folder();
  if (!folder->IsValid()) {
    ADD_FAILURE() << "no folder for the office fixtures";
    return base::FilePath();
  }
  const std::string flat_extension = kind == "text"       ? ".fodt"
                                     : kind == "workbook" ? ".fods"
                                                          : ".fodp";
  const base::FilePath flat = folder->GetPath().Append(kind + flat_extension);
  // One flat file serves every extension of its kind: text.docx and text.pdf would both be made
  // from text.fodt.
  if (!base::PathExists(flat)) {
    const std::string text = kind == "text"       ? TextDocument()
                             : kind == "workbook" ? Workbook()
                                                  : Presentation();
    if (!base::WriteFile(flat, text)) {
      ADD_FAILURE() << "cannot write " << flat.value();
      return base::FilePath();
    }
  }
  // The flat format is ready as it is, so it works without an installed converter.
  if (extension == flat_extension) {
    (*made)[key] = flat;
    return flat;
  }
  Zt_OleDispatchDriver driver;
  const std::string prog_id = kind == "text"       ? "Word.Application"
                              : kind == "workbook" ? "Excel.Application"
                                                   : "Powerpoint.Application";
  if (!driver.CreateDispatch(prog_id)) {
    ADD_FAILURE() << "LibreOffice is not installed";
    return base::FilePath();
  }
  driver.set_work_folder(folder->GetPath());
  base::FilePath converted;
  try {
    converted = driver.Convert(flat, extension.substr(1), extension.substr(1));
  } catch (OleError* error) {
    ADD_FAILURE() << "cannot convert " << key << ": " << error->message << " "
                  << driver.output();
    delete error;
    return base::FilePath();
  }
  // The converted file lies in a folder of its own. It is moved out first, because DeleteConverted
  // removes that folder with what is left in it.
  const base::FilePath kept = folder->GetPath().Append(kind + extension);
  base::Move(converted, kept);
  Zt_OleDispatchDriver::DeleteConverted(converted);
  (*made)[key] = kept;
  return kept;
}

// Returns the middle pixel as 0xRRGGBB without its alpha. An undecodable picture gives 0xFFFFFFFF,
// which no pixel can equal as the top byte is otherwise 0, and leaves |width| and |height| unset.
// Both may be null.
uint32_t PngCentre(const std::vector<uint8_t>& png, int* width, int* height) {
  std::vector<uint8_t> pixels;
  int w = 0;
  int h = 0;
  if (!base::PngCodec::Decode(png.data(), png.size(),
                              base::PngCodec::FORMAT_RGBA, &pixels, &w, &h) ||
      w <= 0 || h <= 0) {
    return 0xFFFFFFFF;
  }
  if (width)
    *width = w;
  if (height)
    *height = h;
  // Four bytes a pixel, row by row: for 31 x 17 the middle is row 8, column 15, so the offset is
  // (8 * 31 + 15) * 4 = 1052.
  const size_t at = (static_cast<size_t>(h / 2) * w + w / 2) * 4;
  return (uint32_t{pixels[at]} << 16) | (uint32_t{pixels[at + 1]} << 8) |
         pixels[at + 2];
}

// Compares each channel on its own and allows a difference of up to 24, for small changes in
// rendering. 0xE70000 is near 0xFF0000 (255 - 231 = 24), 0xE60000 is not. The top byte is ignored,
// so PngCentre's failure value counts as white.
bool NearColour(uint32_t colour, uint32_t expected) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (colour >> shift) & 0xFF;
    const int b = (expected >> shift) & 0xFF;
    if (a - b > 24 || b - a > 24)
      return false;
  }
  return true;
}

// Adds the interpreter line itself, so |body| holds commands only. The mode is set because a newly
// written file is not executable.
bool WriteScript(const base::FilePath& path, const std::string& body) {
  if (!base::CreateDirectory(path.DirName()) ||
      !base::WriteFile(path, "#!/bin/sh\n" + body))
    return false;
  return chmod(path.value().c_str(), 0755) == 0;
}

// Lays out program/soffice and one share/registry file for each module under |root|. An empty
// |script| leaves the program out. Nothing is deleted, so modules from an earlier call on the same
// root remain.
bool MakeFakeInstallation(const base::FilePath& root,
                          const std::string& script,
                          const std::vector<std::string>& modules) {
  const base::FilePath registry = root.Append("share").Append("registry");
  if (!base::CreateDirectory(registry))
    return false;
  if (!script.empty() &&
      !WriteScript(root.Append("program").Append("soffice"), script))
    return false;
  for (const std::string& module : modules) {
    if (!base::WriteFile(registry.Append(module + ".xcd"), "<oor:data/>"))
      return false;
  }
  return true;
}

// Whether a live (not yet dead) process of |group| remains: members killed
// with the group may linger as zombies until their new parent reaps them.
bool ProcessGroupAlive(int group) {
  base::FileEnumerator processes(base::FilePath("/proc"), false,
                                 base::FileEnumerator::DIRECTORIES);
  for (base::FilePath entry = processes.Next(); !entry.empty();
       entry = processes.Next()) {
    std::string stat;
    // Directories in /proc that are no process have no such file, and a process may end between
    // the listing and the read; both are skipped.
    if (!base::ReadFileToString(entry.Append("stat"), &stat))
      continue;
    // pid (name) state ppid pgrp ...
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
      continue;
    const std::vector<std::string> fields =
        base::SplitString(stat.substr(close + 2), " ", base::KEEP_WHITESPACE,
                          base::SPLIT_WANT_NONEMPTY);
    int pgrp = 0;
    if (fields.size() > 2 && base::StringToInt(fields[2], &pgrp) &&
        pgrp == group && fields[0] != "Z" && fields[0] != "X") {
      return true;
    }
  }
  return false;
}

}  // namespace test
}  // namespace wb
