// PDF files for tests, drawn with Qt's PDF writer at 72 dots per inch (one
// pixel a point), and changed with the qpdf tool (rotated, encrypted).
#ifndef CORE_JPDF_TESTS_SUPPORT_TEST_PDFS_H_
#define CORE_JPDF_TESTS_SUPPORT_TEST_PDFS_H_

#include <QColor>
#include <QSizeF>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace jpdf {
namespace testing {

struct TestPage {
  // In points, as shown (width above height for a landscape page).
  QSizeF size;
  QColor colour;
  // A black 20-point square at the page's top left corner.
  bool corner_square = false;
};

// One page per entry, each filled with its colour.
std::vector<char> MakePdf(const std::vector<TestPage>& pages);

// Pages filled red, green and blue: A4 portrait (595 x 842 points), A4
// landscape (842 x 595) and 300 x 200 with the black corner square.
std::vector<char> MakeThreePagePdf();

// Runs qpdf with `arguments`, in which "@IN@" is replaced by a file holding
// `input` and "@OUT@" by the output file; answers the output's bytes, or
// nothing when qpdf failed (a test failure is recorded).
std::vector<char> RunQpdf(const std::vector<char>& input,
                          const QStringList& arguments);

// `input` encrypted (AES-256) with the user and owner passwords.
std::vector<char> EncryptPdf(const std::vector<char>& input,
                             const char* user_password,
                             const char* owner_password);

// A one-page XPS package: a white page of `width` x `height` XPS units
// (1/96 inch) with a red square of `square` units at (`square`, `square`),
// written as XML parts and packed with the zip tool. `padding` spaces
// stand in the page part after the square (they deflate to almost
// nothing).
std::vector<char> MakeXpsPackage(int width,
                                 int height,
                                 int square,
                                 size_t padding = 0);

// A ZIP archive of one text part, which is no XPS package.
std::vector<char> MakeZipOfText();

}  // namespace testing
}  // namespace jpdf

#endif  // CORE_JPDF_TESTS_SUPPORT_TEST_PDFS_H_
