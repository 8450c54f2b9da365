// The voting page's result export: the workbook of the shown vote, the
// file chosen by the user, the folder remembered for the next export.
#include <optional>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>
#include <QUrl>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_common.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_workbook.h"
#include "widgets/custom_file_dialog.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

// Finds the label by its object name among the page's descendants. A missing label gives an empty
// text, so the workbook loses that one text instead of a null pointer being read.
QString LabelText(const QWidget* page, const char* name) {
  const auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

}  // namespace

// Joins two sources: the record and the tally are asked from the session again, while the type,
// the totals and the bar texts are taken from the page's widgets, so those read as the page last
// showed them.
std::optional<ConfVoteWorkbook> ConfVotePage::ResultWorkbook() {
  const std::optional<QConfVote> stored = session_->FindVote(vote_id_);
  if (!stored)
    return std::nullopt;
  const ConfVote& vote = stored->Get();
  const ConfVoteTally tally = session_->Tally(vote_id_);
  if (!tally.results_visible)
    return std::nullopt;
  ConfVoteWorkbook book;
  book.topic = VoteText(vote.topic());
  book.description = VoteText(vote.description());
  book.type_text = LabelText(this, "type_label");
  book.result_text = LabelText(this, "result_label");
  const size_t options = static_cast<size_t>(vote.option_list_size());
  for (size_t k = 0; k < options; ++k) {
    book.option_names.push_back(QObject::tr("Option %1").arg(k + 1));
    book.option_texts.push_back(
        VoteText(vote.option_list(static_cast<int>(k))));
    // The bar's own text when the page shows this vote's bar, else the
    // count the bar would show.
    const QTableWidgetItem* bar =
        option_table_->item(static_cast<int>(k), kOptionBarColumn);
    // The number goes in after translation, so a translated text may place it anywhere: a count of
    // 2 turns "%v votes" into "2 votes".
    book.count_texts.push_back(
        bar ? bar->text()
            : QObject::tr("%v votes")
                  .replace(QStringLiteral("%v"),
                           QString::number(tally.counts[k])));
  }
  book.voter_block = tally.voters_visible;
  if (book.voter_block) {
    book.voter_header = QObject::tr("Voter");
    book.time_header = QObject::tr("Voting time");
    book.voters.resize(options);
    for (const ConfVote::Result& result : vote.result_list()) {
      for (uint32_t choice : result.choice_list()) {
        // Choices are option numbers counted from 1 and come from a peer's record, so one outside
        // the options must not become an index. With two options, a ballot of 2, 9 and 0 adds one
        // voter, to voters[1]; a ballot naming an option twice is listed twice there.
        if (choice < 1 || choice > options)
          continue;
        book.voters[choice - 1].push_back(
            {VoteText(result.name()), VoteTimeText(result.vote_time())});
      }
    }
  }
  return book;
}

bool ConfVotePage::WriteResultWorkbook(const QString& path) {
  const std::optional<ConfVoteWorkbook> book = ResultWorkbook();
  return book && WriteVoteWorkbook(path, *book);
}

// Cancelling the file dialog ends the export before anything is written or remembered. After a
// choice, the folder is remembered whether or not the writing succeeded.
void ConfVotePage::ExportResult() {
  ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings();
  const QString folder = settings ? settings->vote.save_path : QString();
  const QString name = QObject::tr("Voting result") + QStringLiteral(".xlsx");
  const QString default_file =
      folder.isEmpty() ? name : QDir(folder).filePath(name);
  QString path = CustomFileDialog::GetSaveFileName(
      this, QObject::tr("Export file"), default_file,
      QObject::tr("Excel file(*.xlsx)"));
  if (path.isEmpty())
    return;
  path = QDir::toNativeSeparators(path);
  // "plain" becomes "plain.xlsx", while "other.txt" keeps its own extension.
  if (QFileInfo(path).suffix().isEmpty())
    path += QStringLiteral(".xlsx");
  if (WriteResultWorkbook(path)) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  } else {
    MessageBoxWidget::Critical(this, QObject::tr("Error"),
                               QObject::tr("Export voting result failed!"));
  }
  const QString chosen_folder = QFileInfo(path).absolutePath();
  // Settings are saved only when the folder changed. Without settings the export still runs, but
  // starts from a bare file name and remembers nothing.
  if (settings && chosen_folder != settings->vote.save_path) {
    settings->vote.save_path = chosen_folder;
    settings->Save();
  }
}

}  // namespace conf
