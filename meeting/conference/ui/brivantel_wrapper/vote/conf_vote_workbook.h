// The vote result workbook (.xlsx, one worksheet): the summary block of the
// vote and, where voters may be seen, one pair of columns per option with
// its voters and their times.
//
// Every cell is written as a string, so a text of a peer that looks like a
// formula or a number stays text; texts are cut to the format's 32,767
// characters and keep no control characters that XML cannot hold. The workbook
// goes to a temporary file beside the target and replaces the target only when
// it is complete, so a failed export leaves an earlier file as it was. Any
// thread; touches only the files.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_WORKBOOK_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_WORKBOOK_H_

#include <string>
#include <vector>

#include <QString>

namespace conf {

struct ConfVoteWorkbook {
  struct Voter {
    QString name;
    QString time;
  };
  QString topic;
  QString description;
  QString type_text;
  QString result_text;
  // Per option, in option order.
  std::vector<QString> option_names;  // "Option 1", ...
  std::vector<QString> option_texts;
  std::vector<QString> count_texts;
  bool voter_block = false;
  QString voter_header;
  QString time_header;
  // Per option: its voters from top to bottom.
  std::vector<std::vector<Voter>> voters;
};

// The most characters (code points) a cell holds.
inline constexpr int kWorkbookCellMaxChars = 32767;

// The cell's UTF-8: cut after kWorkbookCellMaxChars code points, control
// characters other than tab, line feed and carriage return replaced by
// U+FFFD.
std::string WorkbookCellText(const QString& text);

// Writes the workbook to `path`; false when any step of the library or of
// the file system fails (the target is then untouched).
bool WriteVoteWorkbook(const QString& path, const ConfVoteWorkbook& book);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_WORKBOOK_H_
