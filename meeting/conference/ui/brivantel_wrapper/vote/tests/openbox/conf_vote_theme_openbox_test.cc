// The vote list and the result page in each theme and language, with the
// vote dialog's style sheets, on a real X server under openbox, checked on
// renders of the tables: a selected vote's row is one ground across all
// its columns, each bar's count stands whole on one side of the fill's
// edge, inside the bar, an empty bar is its ground alone, and the options'
// buttons stand out from the table.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/pb/conf_vote.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_translations.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_common.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_list_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_page.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {
namespace {

const XvfbEnvironment* const kDisplay = InstallXvfbEnvironment(
    {.width = 1280, .height = 800, .window_manager = true});

struct Look {
  const char* theme;
  const char* language;
};

class VoteThemeOpenboxTest : public testing::TestWithParam<Look> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kDisplay->window_manager_ready());
    EnsureUiThread();
    ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ASSERT_TRUE(MakeTestProgramFolder(dir_.GetPath()));
    ConfDataCenter* center = ConfDataCenter::GetInstance(true);
    static const bool ready = center->Init(nullptr);
    ASSERT_TRUE(ready);
    translators_.Load(base::FilePath(BRV_RESOURCES_DIR), GetParam().language);
    // A published vote of two options that one voter answered.
    ConfVote vote;
    vote.set_vote_id(41);
    vote.set_state(kVotePublished);
    vote.set_topic("Lunch");
    vote.set_creator("someone");
    vote.add_option_list("9:00");
    vote.add_option_list("10:00");
    vote.add_option_list("11:00");
    for (uint32_t choice : {1u, 2u, 2u}) {
      ConfVote::Result* ballot = vote.add_result_list();
      ballot->add_choice_list(choice);
      ballot->set_account("bob" + std::to_string(vote.result_list_size()));
      ballot->set_name(ballot->account());
    }
    center->vote_group_records().AddOrUpdateVote(QConfVote(vote));
    // A second row, left unselected.
    vote.set_vote_id(42);
    vote.set_sort_key(1);
    vote.set_topic("Dinner");
    center->vote_group_records().AddOrUpdateVote(QConfVote(vote));
    // The pages on the vote dialog's sheets, as the dialog holds them.
    const ConfTheme theme(base::FilePath(BRV_RESOURCES_DIR), GetParam().theme);
    holder_ = std::make_unique<QWidget>();
    holder_->setStyleSheet(
        theme.LoadStyleSheet(QStringLiteral("general.qss")) +
        theme.LoadStyleSheet(QStringLiteral("vote_dialog.qss")));
    auto* layout = new QHBoxLayout(holder_.get());
    list_ = new ConfVoteListPage(holder_.get());
    page_ = new ConfVotePage(holder_.get());
    layout->addWidget(list_);
    layout->addWidget(page_);
    holder_->resize(1100, 520);
    list_->Reload();
    page_->ShowVote(41);
    holder_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(holder_.get(), 10000));
  }

  void TearDown() override {
    holder_.reset();
    translators_.Remove();
  }

  // The table's render of one of its cells.
  static QImage RenderCell(QTableWidget* table, int row, int column) {
    const QRect cell = table->visualRect(table->model()->index(row, column));
    return table->viewport()->grab(cell).toImage();
  }

  base::ScopedTempDir dir_;
  ConfTranslators translators_;
  std::unique_ptr<QWidget> holder_;
  ConfVoteListPage* list_ = nullptr;
  ConfVotePage* page_ = nullptr;
};

bool SameColour(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 8 &&
         std::abs(qGreen(a) - qGreen(b)) <= 8 &&
         std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// The columns of `a` in which some pixel differs from `b` (the same size).
std::vector<int> ColumnsApart(const QImage& a, const QImage& b) {
  std::vector<int> columns;
  for (int x = 0; x < a.width(); ++x) {
    for (int y = 0; y < a.height(); ++y) {
      if (!SameColour(a.pixel(x, y), b.pixel(x, y))) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

// WCAG's contrast ratio of two colours, 1 to 21.
double Contrast(QRgb a, QRgb b) {
  const auto luminance = [](QRgb c) {
    const auto channel = [](int value) {
      const double v = value / 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) +
           0.0722 * channel(qBlue(c));
  };
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

TEST_P(VoteThemeOpenboxTest, AVotesRowIsOneGroundAcrossTheList) {
  QTableWidget* list = list_->table();
  ASSERT_EQ(2, list->rowCount());
  // The user opens the first vote, as from the list.
  list->setFocus();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0, 1)).center());
  ASSERT_TRUE(list->item(0, 1)->isSelected());
  for (int row : {0, 1}) {
    // The topic's cell left of its text is the row's ground; every other
    // cell's edge shows the same colour from the row's top to its bottom.
    const QImage topic = RenderCell(list, row, 1);
    for (int column : {0, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
      const QImage cell = RenderCell(list, row, column);
      if (cell.width() < 3)
        continue;
      ASSERT_EQ(topic.height(), cell.height());
      int apart = 0;
      for (int x : {0, 1, cell.width() - 2, cell.width() - 1}) {
        for (int y = 0; y < cell.height(); ++y)
          apart += SameColour(cell.pixel(x, y), topic.pixel(1, y)) ? 0 : 1;
      }
      EXPECT_EQ(0, apart);
    }
  }
}

TEST_P(VoteThemeOpenboxTest, AnEmptyBarIsItsGroundAloneInsideItsBorder) {
  QTableWidget* table = page_->option_table();
  ASSERT_EQ(3, table->rowCount());
  // The third option has no vote.
  QTableWidgetItem* bar = table->item(2, kOptionBarColumn);
  ASSERT_EQ(0, bar->data(ConfVoteOptionDelegate::kCountRole).toLongLong());
  bar->setText(QString());
  const QImage empty = RenderCell(table, 2, kOptionBarColumn);
  // Across the middle, between the border's pixels at either end.
  const int y = empty.height() / 2;
  const QRgb ground = empty.pixel(empty.width() / 2, y);
  for (int x = 2; x < empty.width() - 2; ++x) {
    EXPECT_TRUE(SameColour(empty.pixel(x, y), ground))
        << "column " << x << " of " << empty.width() << " is "
        << QColor(empty.pixel(x, y)).name().toStdString() << " on "
        << QColor(ground).name().toStdString();
  }
}

TEST_P(VoteThemeOpenboxTest, TheOptionsButtonsStandOutFromTheTable) {
  QTableWidget* table = page_->option_table();
  ConfVoteOptionDelegate* delegate = page_->option_delegate();
  const ConfVoteOptionDelegate::Look shown = delegate->look();
  QTableWidgetItem* button = table->item(0, kOptionButtonColumn);
  ASSERT_NE(nullptr, button);
  const struct {
    bool exclusive;
    bool enabled;
    bool checked;
    // A disabled one may be faded, but stands out clearly all the same.
    double contrast;
  } kCases[] = {
      {true, true, false, 3.0},  {true, true, true, 3.0},
      {false, true, false, 3.0}, {false, true, true, 3.0},
      {true, false, false, 2.0}, {false, false, true, 2.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << (c.exclusive ? "radio button" : "check box")
                 << (c.enabled ? "" : " disabled")
                 << (c.checked ? " checked" : " unchecked"));
    ConfVoteOptionDelegate::Look look = shown;
    look.exclusive = c.exclusive;
    look.enabled = c.enabled;
    delegate->SetLook(look);
    button->setData(ConfVoteOptionDelegate::kCheckedRole, c.checked);
    const QImage cell = RenderCell(table, 0, kOptionButtonColumn);
    // The table's ground at the cell's left edge, away from the button.
    const QRgb ground = cell.pixel(1, cell.height() / 2);
    double best = 1;
    for (int y = 0; y < cell.height(); ++y) {
      for (int x = 0; x < cell.width(); ++x)
        best = std::max(best, Contrast(cell.pixel(x, y), ground));
    }
    EXPECT_GE(best, c.contrast) << "on " << QColor(ground).name().toStdString();
  }
  delegate->SetLook(shown);
}

TEST_P(VoteThemeOpenboxTest, EachCountStandsWholeBesideOrInsideTheFill) {
  QTableWidget* table = page_->option_table();
  ASSERT_EQ(3, table->rowCount());
  ASSERT_EQ(3, table->columnCount());
  // Counts 1, 2 and 0 of 3: a third, two thirds and none of each bar.
  for (int row = 0; row < table->rowCount(); ++row) {
    SCOPED_TRACE(row);
    QTableWidgetItem* bar = table->item(row, kOptionBarColumn);
    ASSERT_NE(nullptr, bar);
    const QString text = bar->text();
    const qlonglong count =
        bar->data(ConfVoteOptionDelegate::kCountRole).toLongLong();
    // The bar as shown, without its count, and empty: the count's ink is
    // what the first two tell apart, the fill what the last two do.
    const QImage shown = RenderCell(table, row, kOptionBarColumn);
    bar->setText(QString());
    const QImage bare = RenderCell(table, row, kOptionBarColumn);
    bar->setData(ConfVoteOptionDelegate::kCountRole, 0);
    const QImage empty = RenderCell(table, row, kOptionBarColumn);
    bar->setData(ConfVoteOptionDelegate::kCountRole, count);
    bar->setText(text);

    const std::vector<int> ink = ColumnsApart(shown, bare);
    ASSERT_FALSE(ink.empty()) << text.toStdString();
    // The whole count inside the bar's border.
    EXPECT_GE(ink.front(), 2);
    EXPECT_LE(ink.back(), shown.width() - 3);
    const std::vector<int> fill = ColumnsApart(bare, empty);
    EXPECT_EQ(count == 0, fill.empty());
    if (fill.empty())
      continue;
    // No letter within 2 pixels of the fill's edge, on either side.
    const int edge = fill.front();
    for (int x : ink) {
      EXPECT_TRUE(x < edge - 2 || x > edge + 2)
          << text.toStdString() << ": column " << x << ", fill from " << edge;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Themes,
                         VoteThemeOpenboxTest,
                         testing::Values(Look{"light", "en"},
                                         Look{"light", "zh-CN"},
                                         Look{"dark", "en"},
                                         Look{"dark", "zh-CN"},
                                         Look{"classic", "en"},
                                         Look{"classic", "zh-CN"}),
                         [](const testing::TestParamInfo<Look>& info) {
                           std::string name = std::string(info.param.theme) +
                                              "_" + info.param.language;
                           for (char& c : name) {
                             if (c == '-')
                               c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace conf
