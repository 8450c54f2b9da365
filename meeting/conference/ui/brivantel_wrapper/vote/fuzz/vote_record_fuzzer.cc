// Arbitrary bytes as a vote record from the room, shown by the voting page
// and the voter pop-up and written as a workbook to a temporary file
// (offscreen, over an initialised data center without a room): no crash,
// the page holds one row per option, and a written workbook is a whole
// zip file.
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/pb/conf_vote.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_detail_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_page.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

#include <QTableWidget>

namespace {

// Bounds the work per input: the workbook library holds every cell.
constexpr int kMostOptions = 64;
constexpr int kMostBallots = 256;

struct Fixture {
  base::ScopedTempDir dir;
  conf::ConfVotePage* page = nullptr;
  QString file;
};

Fixture* Get() {
  static Fixture* fixture = [] {
    conf::EnsureUiThread();
    auto* made = new Fixture;
    if (!made->dir.CreateUniqueTempDir() ||
        !conf::MakeTestProgramFolder(made->dir.GetPath())) {
      abort();
    }
    conf::ConfDataCenter* center = conf::ConfDataCenter::GetInstance(true);
    if (!center->Init(nullptr))
      abort();
    made->page = new conf::ConfVotePage(nullptr);
    made->file = QString::fromStdString(made->dir.GetPath().value()) +
                 QStringLiteral("/vote.xlsx");
    return made;
  }();
  return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixture* fixture = Get();
  conf::ConfVote vote;
  if (!vote.ParseFromArray(data, static_cast<int>(size)))
    return 0;
  if (vote.option_list_size() > kMostOptions ||
      vote.result_list_size() > kMostBallots) {
    return 0;
  }
  conf::ConfVoteGroupRecords& records =
      conf::ConfDataCenter::GetInstance(true)->vote_group_records();
  records.AddOrUpdateVote(conf::QConfVote(vote));
  fixture->page->ShowVote(vote.vote_id());
  if (fixture->page->option_table()->rowCount() != vote.option_list_size())
    abort();
  for (uint32_t option = 0; option <= 2; ++option)
    conf::ConfVoteOptionDetailDialog detail(vote.vote_id(), option, nullptr);
  QFile::remove(fixture->file);
  if (fixture->page->WriteResultWorkbook(fixture->file)) {
    QFile written(fixture->file);
    if (!written.open(QIODevice::ReadOnly) || written.read(2) != "PK")
      abort();
  }
  records.RemoveVote(vote.vote_id());
  return 0;
}
