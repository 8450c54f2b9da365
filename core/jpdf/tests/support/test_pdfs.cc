/*
 * Builds PDF, XPS and ZIP inputs for tests and returns them as byte vectors. MakePdf draws with Qt
 * straight into memory, while the qpdf and zip routes write their input to a temporary directory,
 * run the external tool and read its result back before the directory is removed. Tool failures
 * are recorded with EXPECT, which does not stop the helper, so a caller can still receive an empty
 * vector.
 */
#include "core/jpdf/tests/support/test_pdfs.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <string>

#include "gtest/gtest.h"

namespace jpdf {
namespace testing {

namespace {

// QPageSize is given upright and the orientation turns it: 842 x 595 is passed as 595 x 842 with
// Landscape and lays out as 842 x 595 again. ExactMatch keeps a size close to a standard one from
// being snapped to it, and zero margins put the painter's origin at the page corner.
QPageLayout LayoutFor(const TestPage& page) {
  const bool landscape = page.size.width() > page.size.height();
  const QSizeF portrait = landscape ? page.size.transposed() : page.size;
  return QPageLayout(
      QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(0, 0, 0, 0));
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const QString& path, const std::vector<char>& bytes) {
  std::ofstream out(path.toStdString(), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const QString& path, const std::string& text) {
  WriteFile(path, std::vector<char>(text.begin(), text.end()));
}

// Packs the files `parts` (paths inside `dir`) into one archive.
std::vector<char> Zip(const QTemporaryDir& dir, const QStringList& parts) {
  QProcess zip;
  // zip records the names as given, so running inside `dir` keeps them relative to the package
  // root.
  zip.setWorkingDirectory(dir.path());
  zip.start(JPDF_ZIP_PATH, QStringList{"-q", "-X", "package.zip"} + parts);
  EXPECT_TRUE(zip.waitForFinished(20000)) << "zip did not run";
  EXPECT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
  return ReadFile(dir.filePath("package.zip"));
}

}  // namespace

std::vector<char> MakePdf(const std::vector<TestPage>& pages) {
  QByteArray bytes;
  if (pages.empty())
    return {};
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    // The painter opens the first page as soon as it begins, so this layout must be set before it.
    writer.setPageLayout(LayoutFor(pages[0]));
    QPainter painter(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
      if (i > 0) {
        // A changed layout applies from the next page on, hence before newPage().
        writer.setPageLayout(LayoutFor(pages[i]));
        writer.newPage();
      }
      const QRect full = writer.pageLayout().fullRectPixels(72);
      // Two extra pixels on each side cover the rounding of fractional page sizes: 595 x 842 is
      // filled as 599 x 846.
      painter.fillRect(full.adjusted(-2, -2, 2, 2), pages[i].colour);
      if (pages[i].corner_square)
        painter.fillRect(QRect(0, 0, 20, 20), Qt::black);
    }
    // Ending the painter completes the PDF, so `bytes` may be copied only after this.
    painter.end();
  }
  return std::vector<char>(bytes.begin(), bytes.end());
}

std::vector<char> MakeThreePagePdf() {
  const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
  return MakePdf({{a4, Qt::red},
                  {a4.transposed(), Qt::green},
                  {QSizeF(300, 200), Qt::blue, true}});
}

std::vector<char> RunQpdf(const std::vector<char>& input,
                          const QStringList& arguments) {
  QTemporaryDir dir;
  EXPECT_TRUE(dir.isValid());
  const QString in = dir.filePath("in.pdf");
  const QString out = dir.filePath("out.pdf");
  WriteFile(in, input);
  QStringList all = arguments;
  all.replaceInStrings("@IN@", in);
  all.replaceInStrings("@OUT@", out);
  QProcess qpdf;
  qpdf.start(JPDF_QPDF_PATH, all);
  EXPECT_TRUE(qpdf.waitForFinished(20000)) << "qpdf did not run";
  // An exit code means something only after a normal exit, so a crash is checked separately.
  EXPECT_EQ(qpdf.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardError().toStdString();
  return ReadFile(out);
}

std::vector<char> MakeXpsPackage(int width,
                                 int height,
                                 int square,
                                 size_t padding) {
  QTemporaryDir dir;
  EXPECT_TRUE(dir.isValid());
  // std::ofstream creates no directories, so they must exist before the parts are written.
  QDir(dir.path()).mkpath("_rels");
  QDir(dir.path()).mkpath("Documents/1/Pages");
  const std::string ns = "http://schemas.microsoft.com/xps/2005/06";
  // Part types are looked up here by extension. Readers then follow the links from _rels/.rels to
  // the sequence, the document and the page, so a renamed part must change in the part that points
  // to it and in the list passed to Zip.
  WriteText(dir.filePath("[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
            "content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/"
            "vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"fdseq\" ContentType=\"application/"
            "vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
            "<Default Extension=\"fdoc\" ContentType=\"application/"
            "vnd.ms-package.xps-fixeddocument+xml\"/>"
            "<Default Extension=\"fpage\" ContentType=\"application/"
            "vnd.ms-package.xps-fixedpage+xml\"/>"
            "</Types>");
  WriteText(dir.filePath("_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
            "2006/relationships\">"
            "<Relationship Id=\"R0\" Type=\"http://schemas.microsoft.com/"
            "xps/2005/06/fixedrepresentation\" "
            "Target=\"/FixedDocumentSequence.fdseq\"/>"
            "</Relationships>");
  WriteText(dir.filePath("FixedDocumentSequence.fdseq"),
            "<FixedDocumentSequence xmlns=\"" + ns +
                "\"><DocumentReference "
                "Source=\"/Documents/1/FixedDocument.fdoc\"/>"
                "</FixedDocumentSequence>");
  WriteText(dir.filePath("Documents/1/FixedDocument.fdoc"),
            "<FixedDocument xmlns=\"" + ns +
                "\"><PageContent Source=\"/Documents/1/Pages/1.fpage\"/>"
                "</FixedDocument>");
  // The outline joins corners at `square` and twice `square`: 100 gives M 100,100 L 200,100
  // 200,200 100,200 Z.
  const std::string a = std::to_string(square);
  const std::string b = std::to_string(2 * square);
  WriteText(dir.filePath("Documents/1/Pages/1.fpage"),
            "<FixedPage xmlns=\"" + ns + "\" Width=\"" + std::to_string(width) +
                "\" Height=\"" + std::to_string(height) +
                "\" xml:lang=\"en-US\"><Path Fill=\"#FFFF0000\" Data=\"M " + a +
                "," + a + " L " + b + "," + a + " " + b + "," + b + " " + a +
                "," + b + " Z\"/>" + std::string(padding, ' ') +
                "</FixedPage>");
  return Zip(
      dir, {"[Content_Types].xml", "_rels/.rels", "FixedDocumentSequence.fdseq",
            "Documents/1/FixedDocument.fdoc", "Documents/1/Pages/1.fpage"});
}

std::vector<char> MakeZipOfText() {
  QTemporaryDir dir;
  EXPECT_TRUE(dir.isValid());
  // The archive is a real one, so LooksLikeZipArchive accepts it and ConvertXpsToPdf has to refuse
  // it at a later step.
  WriteText(dir.filePath("notes.txt"), "no fixed documents here\n");
  return Zip(dir, {"notes.txt"});
}

std::vector<char> EncryptPdf(const std::vector<char>& input,
                             const char* user_password,
                             const char* owner_password) {
  // qpdf expects user password, owner password and key length in this order; the bare -- ends the
  // encryption options.
  return RunQpdf(input, {"--encrypt", user_password, owner_password, "256",
                         "--", "@IN@", "@OUT@"});
}

}  // namespace testing
}  // namespace jpdf
