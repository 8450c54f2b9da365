// The voting page of a published vote on a real X server under openbox,
// checked on the framebuffer: each option's bar is filled in proportion
// to its count, and shows the count.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/pb/conf_vote.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {
namespace {

const XvfbEnvironment* const kDisplay = InstallXvfbEnvironment(
    {.width = 1280, .height = 720, .window_manager = true});

bool SameColour(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 8 &&
         std::abs(qGreen(a) - qGreen(b)) <= 8 &&
         std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// The longest run of `chunk` pixels along any row of `image`: the filled
// part of a bar, its text leaving some rows whole.
int FilledLength(const QImage& image, QRgb chunk) {
  int longest = 0;
  for (int y = 0; y < image.height(); ++y) {
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
      run = SameColour(image.pixel(x, y), chunk) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

TEST(VotePageOpenboxTest, TheBarsAreFilledInProportionToTheCounts) {
  ASSERT_TRUE(kDisplay->window_manager_ready());
  EnsureUiThread();
  ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  ASSERT_TRUE(MakeTestProgramFolder(dir.GetPath()));
  ASSERT_TRUE(ConfDataCenter::GetInstance(true)->Init(nullptr));

  // Eight ballots, one choice each: 4, 2 and 2 of them, then none.
  const std::vector<int> counts = {4, 2, 2, 0};
  ConfVote vote;
  vote.set_vote_id(41);
  vote.set_state(kVotePublished);
  vote.set_topic("Lunch");
  vote.set_creator("someone");
  for (size_t k = 0; k < counts.size(); ++k) {
    vote.add_option_list("Place " + std::to_string(k + 1));
    for (int n = 0; n < counts[k]; ++n) {
      ConfVote::Result* ballot = vote.add_result_list();
      ballot->add_choice_list(static_cast<uint32_t>(k + 1));
      ballot->set_account("voter" + std::to_string(vote.result_list_size()));
      ballot->set_name(ballot->account());
    }
  }
  ConfDataCenter::GetInstance(true)->vote_group_records().AddOrUpdateVote(
      QConfVote(vote));

  auto page = std::make_unique<ConfVotePage>(nullptr);
  page->resize(900, 500);
  page->ShowVote(41);
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), 10000));
  QTableWidget* table = page->option_table();
  ASSERT_EQ(4, table->rowCount());
  ASSERT_EQ(3, table->columnCount());
  // The bars are drawn into their cells: their places on the screen.
  std::vector<QRect> bars;
  for (int r = 0; r < table->rowCount(); ++r) {
    const QRect cell = table->visualItemRect(table->item(r, 2));
    ASSERT_FALSE(cell.isEmpty()) << r;
    bars.emplace_back(table->viewport()->mapToGlobal(cell.topLeft()),
                      cell.size());
  }
  const auto grab = [](const QRect& bar) { return GrabScreenRect(bar); };
  // The fullest bar's fill shows at its right end (the bars fill from
  // the right), a few pixels inside its border, once painted.
  QRgb chunk = 0;
  std::vector<int> lengths;
  ASSERT_TRUE(PumpUntil(
      [&] {
        const QImage full = grab(bars[0]);
        if (full.isNull())
          return false;
        chunk = full.pixel(full.width() - 4, full.height() - 4);
        lengths.clear();
        for (const QRect& bar : bars)
          lengths.push_back(FilledLength(grab(bar), chunk));
        return lengths[0] > 20;
      },
      base::TimeDelta::FromSeconds(10)));
  // Every bar shows its count in the text colour where it is empty: dark
  // pixels in its empty part.
  for (size_t k = 0; k < bars.size(); ++k) {
    SCOPED_TRACE(k);
    const QImage bar = grab(bars[k]);
    int dark = 0;
    for (int y = 0; y < bar.height(); ++y) {
      for (int x = 0; x < bar.width() / 2; ++x)
        dark += qGray(bar.pixel(x, y)) < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 10);
  }
  // The empty bar has no fill, the others half the fullest one's.
  const QImage empty = grab(bars[3]);
  EXPECT_FALSE(
      SameColour(chunk, empty.pixel(empty.width() - 4, empty.height() - 4)));
  EXPECT_LT(lengths[3], lengths[0] / 10);
  for (int k : {1, 2}) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(lengths[0] / 2.0, lengths[static_cast<size_t>(k)], 3);
  }
  // The fullest bar holds half of all ballots: about half its width.
  EXPECT_NEAR(bars[0].width() / 2.0, lengths[0], bars[0].width() / 10.0);
}

}  // namespace
}  // namespace conf
