/*
 * Checks how log lines are named, prefixed, queued and written to files that change with the hour,
 * day, month or year. The first two tests feed fixed times to the path and prefix functions and
 * touch no disk. The fixture tests then drive a LogTimeHelper of their own: they set a simulated
 * clock, log through the helper, make it write by a flush, a full queue, a shutdown or its
 * destruction, and read the files back. The last test goes through the process-wide instance and
 * its real clock, so it finds its lines by a tag of its own.
 */
#include "core/jbase/logging_time.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/simple_test_clock.h"
#include "base/time.h"

#include <gtest/gtest.h>

namespace internal {
namespace {

namespace fs = std::filesystem;
using base::Time;

Time::Exploded At(int year,
                  int month,
                  int day,
                  int hour,
                  int minute,
                  int second,
                  int millisecond = 0) {
  Time::Exploded e;
  e.year = year;
  e.month = month;
  e.day_of_month = day;
  e.hour = hour;
  e.minute = minute;
  e.second = second;
  e.millisecond = millisecond;
  return e;
}

// The fields are read in the machine's time zone. The tests expect hour 9 set here to come back as
// "_09" in a file name, so the helper has to turn the clock's time back into local time.
Time LocalTime(const Time::Exploded& e) {
  Time time;
  EXPECT_TRUE(Time::FromLocalExploded(e, &time));
  return time;
}

// A file that does not exist gives an empty list and no failure, which lets tests use a size of 0
// to show that nothing has been written yet.
std::vector<std::string> Lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Whether `text` has the shape of `pattern`, where '#' stands for a digit and
// every other character for itself.
bool HasShape(const std::string& text, const std::string& pattern) {
  // Equal lengths are settled first, so the loop can index both strings with one counter.
  if (text.size() != pattern.size())
    return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
    if (pattern[i] == '#' ? !std::isdigit(static_cast<unsigned char>(text[i]))
                          : text[i] != pattern[i]) {
      return false;
    }
  }
  return true;
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  // The search resumes one character after the last hit, so overlapping hits count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Rotation 1 names a file by hour and 2 by day, both in a folder per month; 3 names it by month in
// a folder per year; 4 puts the year in the name and uses no folder. Other values, here 0, 7 and
// -1, give an undated name. With those and with 4, a tag follows "log_", while an empty tag leaves
// plain "log", as in log_kcp2018.log against log2018.log.
TEST(LoggingTimeTest, FileNamesByRotation) {
  const struct {
    int rotation;
    const char* tag;
    Time::Exploded when;
    const char* path;
  } cases[] = {
      {1, "record", At(2018, 5, 14, 9, 59, 59),
       "log_2018_05/record2018_05_14_09.log"},
      {1, "record", At(2018, 5, 14, 10, 0, 1),
       "log_2018_05/record2018_05_14_10.log"},
      {1, "video_remote", At(2018, 5, 14, 9, 30, 0),
       "log_2018_05/video_remote2018_05_14_09.log"},
      {2, "tryCatch", At(2018, 5, 14, 9, 0, 0),
       "log_2018_05/tryCatch2018_05_14.log"},
      {3, "brivantel_", At(2018, 5, 1, 0, 0, 0),
       "log_2018/brivantel_2018_05.log"},
      {3, "brivantel_", At(2019, 1, 1, 0, 0, 0),
       "log_2019/brivantel_2019_01.log"},
      {4, "kcp", At(2018, 5, 1, 0, 0, 0), "log_kcp2018.log"},
      {4, "", At(2018, 5, 1, 0, 0, 0), "log2018.log"},
      {0, "", At(2018, 5, 1, 0, 0, 0), "log.log"},
      {0, "upgrade_info_", At(2018, 5, 1, 0, 0, 0), "log_upgrade_info_.log"},
      {7, "business_mgr", At(2018, 5, 1, 0, 0, 0), "log_business_mgr.log"},
      {-1, "", At(2018, 5, 1, 0, 0, 0), "log.log"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.path,
              LogTimeHelper::RelativeLogPath(c.rotation, c.tag, c.when).value())
        << c.rotation << " " << c.tag;
  }
}

// The prefix holds month and day, time to the millisecond, severity, file and line, but no year.
// Numbers are padded with zeros, so 45 ms prints as .045. Severities 0, 1 and 2 print as INFO,
// WARNING and ERROR, and the folder part is cut at either kind of slash.
TEST(LoggingTimeTest, LinePrefix) {
  EXPECT_EQ("[0514/093012.045:INFO:x.cc(700)] ",
            loggingtime::LogMessageProxy::MakePrefix(
                At(2018, 5, 14, 9, 30, 12, 45), 0, "/src/core/x.cc", 700));
  EXPECT_EQ("[1231/235959.999:ERROR:y.cc(1)] ",
            loggingtime::LogMessageProxy::MakePrefix(
                At(2018, 12, 31, 23, 59, 59, 999), 2, "c:\\src\\y.cc", 1));
  EXPECT_EQ("[0101/000000.000:WARNING:z.cc(3)] ",
            loggingtime::LogMessageProxy::MakePrefix(At(2019, 1, 1, 0, 0, 0), 1,
                                                     "z.cc", 3));
}

class LogTimeHelperTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/brv_log_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    // The log root sits one level below the temporary folder, which is why TearDown removes the
    // parent path.
    root_ = fs::path(pattern) / "log";
    // Writes come only when a test asks or 100 lines wait.
    helper_ = std::make_unique<LogTimeHelper>(
        base::FilePath(root_.string()), &clock_, base::TimeDelta::FromHours(1));
  }

  void TearDown() override {
    // The helper writes its queued lines when it is destroyed, so it has to go before the folder
    // is removed.
    helper_.reset();
    fs::remove_all(root_.parent_path());
  }

  // The file is opened before each line so that a moved clock can lead to a new file. The newline
  // is added here; without it, Lines() would see several texts as one.
  void Log(int rotation, const std::string& tag, const std::string& text) {
    helper_->OpenLogFile(rotation, tag);
    helper_->Output(rotation, tag, text + "\n");
  }

  void SetNow(const Time::Exploded& when) { clock_.SetNow(LocalTime(when)); }

  // Declared before helper_, which is given its address: members are destroyed in reverse order,
  // so the clock outlives the helper.
  base::SimpleTestClock clock_;
  fs::path root_;
  std::unique_ptr<LogTimeHelper> helper_;
};

// Both lines are still queued when the single flush comes, with the clock already past ten.
// "before" must nevertheless land in the 09 file, so the target is settled when a line is logged
// and not when it is written.
TEST_F(LogTimeHelperTest, HourlyLinesAcrossAnHourGoToTwoFiles) {
  SetNow(At(2018, 5, 14, 9, 59, 59));
  Log(1, "record", "before");
  SetNow(At(2018, 5, 14, 10, 0, 1));
  Log(1, "record", "after");
  helper_->FlushForTesting();
  EXPECT_EQ(std::vector<std::string>{"before"},
            Lines(root_ / "log_2018_05" / "record2018_05_14_09.log"));
  EXPECT_EQ(std::vector<std::string>{"after"},
            Lines(root_ / "log_2018_05" / "record2018_05_14_10.log"));
}

// Here the first line is already on disk when the period changes, so the helper must leave a file
// it has used and open one in another folder.
TEST_F(LogTimeHelperTest, MonthlyTagAcrossTheYearChangesFolderAndFile) {
  SetNow(At(2018, 12, 31, 23, 0, 0));
  Log(3, "brivantel_", "old year");
  helper_->FlushForTesting();
  SetNow(At(2019, 1, 1, 0, 30, 0));
  Log(3, "brivantel_", "new year");
  helper_->FlushForTesting();
  EXPECT_EQ(std::vector<std::string>{"old year"},
            Lines(root_ / "log_2018" / "brivantel_2018_12.log"));
  EXPECT_EQ(std::vector<std::string>{"new year"},
            Lines(root_ / "log_2019" / "brivantel_2019_01.log"));
}

TEST_F(LogTimeHelperTest, UnrotatedFilesStayOpenAcrossPeriods) {
  SetNow(At(2018, 5, 14, 9, 0, 0));
  Log(0, "", "one");
  Log(4, "", "two");
  Log(7, "odd", "three");
  SetNow(At(2020, 1, 1, 0, 0, 0));
  Log(0, "", "four");
  Log(7, "odd", "five");
  helper_->FlushForTesting();
  // The empty tag was opened by the rotation-0 line first and stays open.
  EXPECT_EQ((std::vector<std::string>{"one", "two", "four"}),
            Lines(root_ / "log.log"));
  EXPECT_EQ((std::vector<std::string>{"three", "five"}),
            Lines(root_ / "log_odd.log"));
  // This file would exist if the rotation-4 line had opened a file of its own instead of using the
  // one already open for its tag.
  EXPECT_FALSE(fs::exists(root_ / "log2018.log"));
}

// With no earlier line for the empty tag, rotation 4 does choose the file name, in contrast to the
// test above.
TEST_F(LogTimeHelperTest, YearlyFileForTheEmptyTag) {
  SetNow(At(2018, 3, 1, 12, 0, 0));
  Log(4, "", "yearly");
  helper_.reset();  // The end writes what is queued.
  EXPECT_EQ(std::vector<std::string>{"yearly"}, Lines(root_ / "log2018.log"));
}

TEST_F(LogTimeHelperTest, AHundredLinesAreWrittenAtOnce) {
  SetNow(At(2018, 5, 14, 9, 0, 0));
  const fs::path file = root_ / "log_2018_05" / "kcp2018_05_14.log";
  for (int i = 0; i < 99; ++i)
    Log(2, "kcp", "line " + std::to_string(i));
  // 99 lines wait for the periodic write, an hour away here.
  EXPECT_EQ(99u, helper_->queued_lines());
  EXPECT_EQ(0u, Lines(file).size());
  Log(2, "kcp", "line 99");
  // The hundredth line triggers the write, but the file need not be complete when Log returns, so
  // it is polled. The deadline uses real time, because clock_ stands still; the 60 seconds are
  // only a limit for a failing run.
  const base::TimeTicks give_up =
      base::TimeTicks::Now() + base::TimeDelta::FromSeconds(60);
  while (Lines(file).size() < 100 && base::TimeTicks::Now() < give_up)
    usleep(2000);
  const std::vector<std::string> lines = Lines(file);
  // A fatal check, since front() and back() below are undefined on an empty list.
  ASSERT_EQ(100u, lines.size());
  EXPECT_EQ("line 0", lines.front());
  EXPECT_EQ("line 99", lines.back());
}

TEST_F(LogTimeHelperTest, QueuedLinesAreWrittenAtTheEnd) {
  SetNow(At(2018, 5, 14, 9, 0, 0));
  for (int i = 0; i < 5; ++i)
    Log(0, "exit", "queued " + std::to_string(i));
  EXPECT_EQ(0u, Lines(root_ / "log_exit.log").size());
  // Shutdown has to finish the writing before it returns: the next line reads the file without
  // waiting.
  helper_->Shutdown();
  EXPECT_EQ(5u, Lines(root_ / "log_exit.log").size());
  // After the end, lines are written at once.
  Log(0, "exit", "late");
  EXPECT_EQ(6u, Lines(root_ / "log_exit.log").size());
}

TEST_F(LogTimeHelperTest, UnopenableFileDropsOnlyUntilItOpens) {
  SetNow(At(2018, 5, 14, 9, 0, 0));
  // A folder where the tag's file should be.
  fs::create_directories(root_ / "log_blocked.log");
  Log(0, "blocked", "lost");
  helper_->FlushForTesting();
  // The line is counted as dropped at the flush and is not kept for a retry, so after the folder
  // is gone the file holds "kept" alone.
  EXPECT_EQ(1, helper_->dropped_lines());
  fs::remove(root_ / "log_blocked.log");
  Log(0, "blocked", "kept");
  helper_->FlushForTesting();
  EXPECT_EQ(std::vector<std::string>{"kept"}, Lines(root_ / "log_blocked.log"));
}

// Unlike the blocked folder above, /dev/full can be opened and fails only on writing, so these
// lines count as write errors. Three lines in two flushes give three errors but one message on
// stderr. Removing the link frees the path, and the next line must reach a new regular file, not
// the old open one.
TEST_F(LogTimeHelperTest, WriteErrorsAreCountedReportedOnceAndRecovered) {
  SetNow(At(2018, 5, 14, 9, 0, 0));
  // Every write to /dev/full fails.
  fs::create_symlink("/dev/full", root_ / "log_full.log");
  testing::internal::CaptureStderr();
  Log(0, "full", "first");
  Log(0, "full", "second");
  helper_->FlushForTesting();
  Log(0, "full", "third");
  helper_->FlushForTesting();
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(3, helper_->write_errors());
  EXPECT_EQ(1, CountOf(printed, "Write log file fail=")) << printed;
  // Once the file can be written again, the tag's lines arrive.
  fs::remove(root_ / "log_full.log");
  Log(0, "full", "fourth");
  helper_->FlushForTesting();
  EXPECT_EQ(std::vector<std::string>{"fourth"}, Lines(root_ / "log_full.log"));
  EXPECT_EQ(3, helper_->write_errors());
}

TEST_F(LogTimeHelperTest, ManyThreadsLogWholeLines) {
  SetNow(At(2018, 5, 14, 9, 0, 0));
  constexpr int kThreads = 8;
  constexpr int kLines = 400;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing t while the threads
    // run.
    threads.emplace_back([this, t] {
      const std::string tag = t % 2 ? "odd" : "even";
      for (int i = 0; i < kLines; ++i)
        Log(1, tag,
            "thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  helper_.reset();
  for (const char* tag : {"odd", "even"}) {
    const std::vector<std::string> lines =
        Lines(root_ / "log_2018_05" / (std::string(tag) + "2018_05_14_09.log"));
    // Four of the eight threads share each tag, so each file must hold 4 * 400 = 1600 lines.
    ASSERT_EQ(static_cast<size_t>(kThreads / 2 * kLines), lines.size()) << tag;
    for (const std::string& line : lines)
      ASSERT_EQ(0u, line.find("thread ")) << line;
  }
}

// The process-wide writer, as the program's call sites use it.
TEST(LoggingTimeProcessTest, CallFormWritesPrefixedLines) {
  LogTimeHelper* helper = LogTimeHelper::GetInstance();
  ASSERT_NE(nullptr, helper);
  // The process id keeps runs apart in the shared log folder, so the line count below is not upset
  // by another run's file.
  const std::string tag = "brv_test_" + std::to_string(getpid()) + "_";
  const fs::path file =
      fs::path(helper->log_root().value()) / ("log_" + tag + ".log");
  LOGGING_TIME(logging::LOG_WARNING, 0, tag.c_str()) << "speak " << 42;
  {
    loggingtime::FunctionTimer timer(__FILE__, __LINE__, "Measured", 0,
                                     tag.c_str());
  }
  {
    // This timer stands on a different source line but must still report run 2, so the line number
    // does not separate the counts.
    loggingtime::FunctionTimer timer(__FILE__, __LINE__, "Measured", 0,
                                     tag.c_str());
  }
  {
    // A rotation outside 0..4 writes nothing.
    loggingtime::FunctionTimer timer(__FILE__, __LINE__, "Silent", 9,
                                     tag.c_str());
  }
  helper->FlushForTesting();
  const std::vector<std::string> lines = Lines(file);
  // The file is removed before the first fatal check, so a failure does not leave it in the real
  // log folder.
  fs::remove(file);
  // One line comes from the macro and two from each of the two timers with rotation 0, a begin and
  // an end.
  ASSERT_EQ(5u, lines.size());
  const std::string prefix_shape =
      "[####/######.###:WARNING:logging_time_test.cc(";
  EXPECT_TRUE(HasShape(lines[0].substr(0, prefix_shape.size()), prefix_shape))
      << lines[0];
  // The searched text is 11 characters long, so finding it at size - 11 means that the line ends
  // with it.
  EXPECT_EQ(lines[0].size() - 11, lines[0].find(")] speak 42")) << lines[0];
  // Timer lines carry the timed scope's position in prefix and text.
  EXPECT_EQ(0u, lines[1].find("[")) << lines[1];
  EXPECT_NE(std::string::npos, lines[1].find(":INFO:logging_time_test.cc("))
      << lines[1];
  EXPECT_NE(std::string::npos, lines[1].find(")] logging_time_test.cc("));
  EXPECT_NE(std::string::npos,
            lines[1].find("Measured Function Begin, Run Times=1."));
  EXPECT_NE(std::string::npos,
            lines[2].find("Measured Function End, Run Time(us)="));
  EXPECT_NE(std::string::npos,
            lines[2].find(" Run Times=1 Average Run Time(us)="));
  EXPECT_NE(std::string::npos,
            lines[3].find("Measured Function Begin, Run Times=2."));
  EXPECT_NE(std::string::npos, lines[4].find(" Run Times=2 Average"));
}

}  // namespace
}  // namespace internal
