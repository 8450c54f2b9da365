/*
 * Writes a vote's result as an .xlsx file through libxlsxwriter. WriteVoteWorkbook reserves a
 * temporary name, lets FillSheet lay out the cells through a Sheet, and renames the file over the
 * target once Sheet::Close reports success. Sheet remembers the first failure, so FillSheet needs
 * no error checks and Close gives the verdict on the whole run. Cell texts pass through
 * WorkbookCellText on their way to the library.
 */
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_workbook.h"

#include <stdio.h>

#include <xlsxwriter.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace conf {
namespace {

constexpr double kColumnWidth = 20;

// One workbook being written; the first failing call is kept and every
// later call is skipped.
class Sheet {
 public:
  explicit Sheet(const std::string& file)
      : workbook_(workbook_new(file.c_str())) {
    if (!workbook_) {
      failed_ = true;
      return;
    }
    worksheet_ = workbook_add_worksheet(workbook_, nullptr);
    right_ = workbook_add_format(workbook_);
    centre_ = workbook_add_format(workbook_);
    if (!worksheet_ || !right_ || !centre_) {
      failed_ = true;
      return;
    }
    format_set_align(right_, LXW_ALIGN_RIGHT);
    format_set_align(right_, LXW_ALIGN_VERTICAL_CENTER);
    format_set_align(centre_, LXW_ALIGN_CENTER);
    format_set_align(centre_, LXW_ALIGN_VERTICAL_CENTER);
  }
  // A copy would close the same workbook a second time.
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;
  // Frees the workbook when Close was not called; Close clears the pointer, so it is not closed
  // twice.
  ~Sheet() {
    if (workbook_)
      workbook_close(workbook_);
  }

  lxw_format* right() const { return right_; }
  lxw_format* centre() const { return centre_; }

  // Rows and columns count from 0.
  void Write(size_t row,
             size_t column,
             const QString& text,
             lxw_format* format = nullptr) {
    if (failed_)
      return;
    // The limits are counts, so the last valid index is one less. The check must come before the
    // casts: lxw_col_t has 16 bits, and column 65536 would wrap to column 0.
    if (row > LXW_ROW_MAX - 1 || column > LXW_COL_MAX - 1) {
      failed_ = true;
      return;
    }
    const std::string utf8 = WorkbookCellText(text);
    Check(worksheet_write_string(worksheet_, static_cast<lxw_row_t>(row),
                                 static_cast<lxw_col_t>(column), utf8.c_str(),
                                 format));
  }

  // Merges cells of one row, both ends included. `first` must be less than `last`, because the
  // library refuses a range of a single cell.
  void Merge(size_t row,
             size_t first,
             size_t last,
             const QString& text,
             lxw_format* format) {
    if (failed_)
      return;
    if (row > LXW_ROW_MAX - 1 || last > LXW_COL_MAX - 1) {
      failed_ = true;
      return;
    }
    const std::string utf8 = WorkbookCellText(text);
    Check(worksheet_merge_range(
        worksheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(first),
        static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(last), utf8.c_str(),
        format));
  }

  void SetColumns(size_t count) {
    // With no columns, count - 1 would wrap to a huge index.
    if (failed_ || count == 0)
      return;
    if (count > LXW_COL_MAX) {
      failed_ = true;
      return;
    }
    Check(worksheet_set_column(worksheet_, 0, static_cast<lxw_col_t>(count - 1),
                               kColumnWidth, nullptr));
  }

  // Closes the workbook; true when everything was written.
  bool Close() {
    if (!workbook_)
      return false;
    // The library writes the file only in this call and frees the workbook even when it fails, so
    // the call is made after an earlier failure too and the pointer is dropped at once.
    const lxw_error error = workbook_close(workbook_);
    workbook_ = nullptr;
    return !failed_ && error == LXW_NO_ERROR;
  }

 private:
  void Check(lxw_error error) {
    if (error != LXW_NO_ERROR)
      failed_ = true;
  }

  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* worksheet_ = nullptr;
  lxw_format* right_ = nullptr;
  lxw_format* centre_ = nullptr;
  bool failed_ = false;
};

// The number of option texts decides the layout; shorter name or count lists give empty cells.
// With two options, rows 3 and 4 hold the summary, row 5 is empty, row 6 has the merged option
// names, row 7 the column headers, and voters start at row 8, which a spreadsheet shows as row 9.
// Two columns per option means that more than 8,192 options exceed the column limit and fail the
// export.
void FillSheet(Sheet& sheet, const ConfVoteWorkbook& book) {
  const size_t n = book.option_texts.size();
  sheet.Write(0, 0, book.topic);
  sheet.Write(1, 0, book.description);
  sheet.Write(2, 0, book.type_text);
  sheet.Write(2, 2, book.result_text);
  for (size_t k = 0; k < n; ++k) {
    const size_t row = 3 + k;
    sheet.Write(
        row, 0,
        k < book.option_names.size() ? book.option_names[k] : QString());
    sheet.Write(row, 1, book.option_texts[k]);
    sheet.Write(row, 2,
                k < book.count_texts.size() ? book.count_texts[k] : QString(),
                sheet.right());
  }
  if (book.voter_block) {
    // Row n + 3 stays empty as the separator.
    for (size_t k = 0; k < n; ++k) {
      sheet.Merge(
          n + 4, 2 * k, 2 * k + 1,
          k < book.option_names.size() ? book.option_names[k] : QString(),
          sheet.centre());
      sheet.Write(n + 5, 2 * k, book.voter_header, sheet.centre());
      sheet.Write(n + 5, 2 * k + 1, book.time_header, sheet.centre());
      if (k >= book.voters.size())
        continue;
      // Each option's list starts again at the same row, so lists of different length stand side
      // by side.
      size_t row = n + 6;
      for (const ConfVoteWorkbook::Voter& voter : book.voters[k]) {
        sheet.Write(row, 2 * k, voter.name);
        sheet.Write(row, 2 * k + 1, voter.time, sheet.centre());
        ++row;
      }
    }
  }
  sheet.SetColumns(2 * n);
}

}  // namespace

std::string WorkbookCellText(const QString& text) {
  // Cut after whole code points: a surrogate pair counts as one.
  int units = 0;
  int points = 0;
  // Counts code points but advances in UTF-16 units: 32,767 emoji outside the basic plane take
  // 65,534 units and are all kept. The library refuses a longer string, which would fail the whole
  // export.
  while (units < text.size() && points < kWorkbookCellMaxChars) {
    if (text.at(units).isHighSurrogate() && units + 1 < text.size() &&
        text.at(units + 1).isLowSurrogate()) {
      units += 2;
    } else {
      units += 1;
    }
    ++points;
  }
  // XML has no place for the other control characters: the library would
  // write them as "_xHHHH_" escapes, which not every reader turns back.
  QString cell = text.left(units);
  // One unit replaces one unit, so the cut made above still holds.
  for (QChar& c : cell) {
    if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
      c = QChar::ReplacementCharacter;
  }
  return cell.toStdString();
}

bool WriteVoteWorkbook(const QString& path, const ConfVoteWorkbook& book) {
  // Being in the target's folder keeps the temporary file on the same file system, which rename
  // needs.
  const QFileInfo target(path);
  // The temporary file reserves a name beside the target; the library
  // writes the workbook under that name, which then replaces the target.
  QTemporaryFile temporary(target.absoluteDir().filePath(
      QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
  if (!temporary.open())
    return false;
  // A workbook is an ordinary document, readable like any other file the
  // user saves.
  temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
  const std::string temporary_name =
      QFile::encodeName(temporary.fileName()).toStdString();
  // Closing keeps the file and its name on disk; the library opens it again by that name.
  temporary.close();
  bool written = false;
  {
    Sheet sheet(temporary_name);
    FillSheet(sheet, book);
    written = sheet.Close();
  }
  if (!written)
    return false;
  const std::string target_name =
      QFile::encodeName(target.absoluteFilePath()).toStdString();
  // POSIX rename replaces an existing target in one step, whereas QFile::rename would refuse one.
  if (::rename(temporary_name.c_str(), target_name.c_str()) != 0)
    return false;
  // Auto-removal stays on until here, so on every earlier return the destructor deletes the
  // temporary file.
  temporary.setAutoRemove(false);
  return true;
}

}  // namespace conf
