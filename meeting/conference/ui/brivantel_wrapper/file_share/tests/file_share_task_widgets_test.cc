// The size and progress cell and the operation buttons of a file-share task
// row, in plain widgets over the program's data center: the bar's range
// for small and very large byte counts through both setters, and for each
// task state the buttons shown and the control center's signal a click
// sends with the task's id and direction.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/file_progress_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/task_operation_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"

namespace conf {
namespace {

constexpr int64_t kGiB = int64_t{1} << 30;

using FileShareTaskWidgetsTest = AvRoomTest;
using TaskSignal = void (ConfControlCenter::*)(FileShare::TaskId, bool);

// The four task signals the control center sends while it lives.
class Sent {
 public:
  using Line = std::tuple<TaskSignal, FileShare::TaskId, bool>;

  explicit Sent(ConfControlCenter* control) {
    for (TaskSignal signal : {&ConfControlCenter::sig_StartFileShareTask,
                              &ConfControlCenter::sig_PauseFileShareTask,
                              &ConfControlCenter::sig_RemoveFileShareTask,
                              &ConfControlCenter::sig_OpenFileShareTask}) {
      connections_.push_back(QObject::connect(
          control, signal, [this, signal](FileShare::TaskId id, bool upload) {
            lines.emplace_back(signal, id, upload);
          }));
    }
  }
  ~Sent() {
    for (const QMetaObject::Connection& connection : connections_)
      QObject::disconnect(connection);
  }

  std::vector<Line> lines;

 private:
  std::vector<QMetaObject::Connection> connections_;
};

TEST_F(FileShareTaskWidgetsTest,
       ProgressShowsWhileDataMovesAndScalesLargeCounts) {
  FileProgressWidget cell;
  EXPECT_EQ(cell.objectName(), "file_list_widget");
  EXPECT_EQ(cell.progress_bar()->objectName(), "progress_bar");
  EXPECT_EQ(cell.size_label()->objectName(), "file_size_label");
  EXPECT_EQ(cell.size_label()->alignment(), Qt::AlignCenter);
  EXPECT_TRUE(cell.progress_bar()->isHidden());
  EXPECT_EQ(cell.progress_bar()->maximum(), 100);

  struct Case {
    int64_t current;
    int64_t total;
    bool shown;
    int maximum;
    int value;
  } const kCases[] = {
      {5, 10, true, 10, 5},
      {0, 0, false, 0, 0},
      {10, 10, false, 0, 0},
      {kGiB * 3 / 2, kGiB * 3, true, 3145728, 1572864},
      {kGiB * 3 / 2, kGiB * 3 / 2, false, 0, 0},
      // The largest total that fits is taken as it is; one more is scaled.
      {7, 2147483646, true, 2147483646, 7},
      {2048, 2147483647, true, 2097151, 2},
  };
  for (bool wide : {false, true}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message()
                   << (wide ? "SetProgress64 " : "SetProgress ") << c.current
                   << " of " << c.total);
      // Start from a shown bar with another range.
      cell.SetProgress(1, 3);
      ASSERT_FALSE(cell.progress_bar()->isHidden());
      if (wide)
        cell.SetProgress64(c.current, c.total);
      else
        cell.SetProgress(c.current, c.total);
      EXPECT_EQ(!cell.progress_bar()->isHidden(), c.shown);
      if (c.shown) {
        EXPECT_EQ(cell.progress_bar()->maximum(), c.maximum);
        EXPECT_EQ(cell.progress_bar()->value(), c.value);
      }
    }
  }
}

TEST_F(FileShareTaskWidgetsTest, StatesShowTheirButtonsAndClicksSendTheTask) {
  TaskOperationWidget operations(42, true);
  operations.show();
  const char* const kNames[] = {"start_button", "pause_button", "remove_button",
                                "open_button"};
  const auto shown = [&] {
    std::string which;
    for (const char* name : kNames) {
      auto* button = operations.findChild<QAbstractButton*>(name);
      which += button && !button->isHidden() ? "1" : "0";
    }
    return which;
  };
  // Until a state is set only "remove" shows.
  EXPECT_EQ(shown(), "0010");
  EXPECT_EQ(operations.findChild<QAbstractButton*>("start_button")->text(),
            "Start_task");

  using CC = ConfControlCenter;
  struct Case {
    int state;
    const char* buttons;
    // The button clicked and the signal it sends.
    int clicked;
    TaskSignal signal;
  } const kCases[] = {
      {TaskOperationWidget::kVerifying, "0010", TaskOperationWidget::kRemove,
       &CC::sig_RemoveFileShareTask},
      {TaskOperationWidget::kStopped, "1010", TaskOperationWidget::kStart,
       &CC::sig_StartFileShareTask},
      {TaskOperationWidget::kRunning, "0110", TaskOperationWidget::kPause,
       &CC::sig_PauseFileShareTask},
      {TaskOperationWidget::kCompleted, "0001", TaskOperationWidget::kOpen,
       &CC::sig_OpenFileShareTask},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.state);
    operations.SetState(c.state);
    EXPECT_EQ(shown(), c.buttons);
    Sent sent(control());
    QTest::mouseClick(operations.buttons()->button(c.clicked), Qt::LeftButton);
    // That signal alone, with the task's id and direction.
    ASSERT_EQ(sent.lines.size(), 1u);
    EXPECT_EQ(sent.lines[0], Sent::Line(c.signal, 42, true));
  }
  // A state outside the table changes nothing.
  operations.SetState(7);
  EXPECT_EQ(shown(), "0001");

  // A download's clicks carry its direction.
  TaskOperationWidget download(7, false);
  Sent sent(control());
  QTest::mouseClick(download.buttons()->button(TaskOperationWidget::kRemove),
                    Qt::LeftButton);
  ASSERT_EQ(sent.lines.size(), 1u);
  EXPECT_EQ(sent.lines[0], Sent::Line(&CC::sig_RemoveFileShareTask, 7, false));
}

}  // namespace
}  // namespace conf
