/*
 * Encodes .ewb files in memory, writes them to the fixture's folder and runs them through the
 * analyser that the engine selects for them. Most tests use Open, which does the whole round from
 * selection to release and hands back the recorded notifications. Errors show at two points: a bad
 * header gives a begin with -1 and nothing after it, while a bad page record lets the begin, the
 * count and the earlier pages through and puts -1 in the end. The last two tests cover the pause
 * between pages and a cancel in the middle of a task.
 */
#include "meeting/whiteboard/analyser/wb_ewb_analyser.h"

#include <cstring>
#include <memory>
#include <string>

#include "base/bind.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"
#include "meeting/whiteboard/analyser/tests/support/ewb_test_file.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"

namespace wb {
namespace {

using test::EncodeEwbFile;
using test::EwbFile;
using test::RecordingObserver;
using test::ThreePageEwbFile;

// A missing block gives a text of its own, so a comparison can tell it from a block of no bytes.
std::string Bytes(const scoped_refptr<base::WrappedMemory>& block) {
  if (!block) {
    return "(none)";
  }
  const base::ReleasableMemory data = block->data();
  return std::string(reinterpret_cast<const char*>(data.data()), block->size());
}

// Keeps the zero bytes of the field, so a comparison with Padded also covers the filling behind
// the text.
std::string Field(const WBDocAttributes& attributes,
                  size_t offset,
                  size_t size) {
  return std::string(reinterpret_cast<const char*>(attributes.bytes + offset),
                     size);
}

// Fills with zero bytes up to the field's size: "2.0" at 16 becomes three characters and 13 zeros.
// A text longer than the size would be cut.
std::string Padded(const std::string& text, size_t size) {
  std::string out = text;
  out.resize(size, '\0');
  return out;
}

class EwbAnalyserTest : public test::AnalyserEngineFixture {
 protected:
  // Opens |bytes| as "board.ewb" through the selected face and waits for the
  // task to be over.
  std::unique_ptr<RecordingObserver> Open(const std::string& bytes) {
    auto observer = std::make_unique<RecordingObserver>();
    const base::FilePath path = WriteFile("board.ewb", bytes);
    // Starts as an error, so the check for 0 proves that Select set it.
    int error = 1;
    IWBAnalyser* face = Select(path, &error);
    EXPECT_EQ(0, error);
    // The observer goes back empty; the callers compare its order or counts and fail there instead
    // of using a null face.
    if (!face) {
      return observer;
    }
    EXPECT_EQ(7, face->GetKind());
    const int task = face->Analyse(observer.get(), path, "", -1, -1, 0);
    EXPECT_GE(task, 0);
    observer->WaitForTaskOver();
    EXPECT_FALSE(observer->wrong_thread);
    // A task that has ended still counts as the current one until it is cancelled, so this returns
    // 0 here and leaves the analyser free for the next file.
    EXPECT_EQ(0, face->CancelTask(task));
    face->Release();
    return observer;
  }

  // A refused file gives a lone begin whose document kind, extra kind and source size are all 0.
  // The first check returns from this helper before begins[0] is read if no begin came.
  static void ExpectRefused(const RecordingObserver& observer) {
    ASSERT_EQ((std::vector<std::string>{"begin"}), observer.order);
    EXPECT_EQ(-1, observer.begins[0].result);
    EXPECT_EQ(0, observer.begins[0].docKind);
    EXPECT_EQ(0, observer.begins[0].docKindExtra);
    EXPECT_EQ(0, observer.begins[0].attributes.source_size());
  }
};

TEST_F(EwbAnalyserTest, ValidFileGivesItsStoredDocumentAndPageWindows) {
  const EwbFile file = ThreePageEwbFile();
  const std::string bytes = EncodeEwbFile(file);
  auto observer = Open(bytes);

  ASSERT_EQ((std::vector<std::string>{"begin", "count", "page", "page", "page",
                                      "end"}),
            observer->order);
  const AnalyseTaskBegin& begin = observer->begins[0];
  EXPECT_EQ(0, begin.result);
  EXPECT_EQ(3, begin.docKind);
  EXPECT_EQ(-1, begin.docKindExtra);
  // The file's real size, not the stored one.
  EXPECT_EQ(static_cast<int64_t>(bytes.size()), begin.attributes.source_size());
  // The three texts lie one after another: version at 0, extension at 16 and password at 32, the
  // last with 64 bytes.
  EXPECT_EQ(Padded("2.0", 16), Field(begin.attributes, 0, 16));
  EXPECT_EQ(Padded(".pdf", 16), Field(begin.attributes, 16, 16));
  EXPECT_EQ(Padded("secret", 64), Field(begin.attributes, 32, 64));
  EXPECT_EQ(3, observer->counts[0].pageCount);

  // Follows the file's layout by hand. With a header of H bytes and a first page of n bytes, the
  // first data starts at H + 8 and the second at H + 8 + n + 8.
  size_t offset = test::EwbHeaderSize(file);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const AnalysedPage& page = observer->pages[i];
    // Steps over the 8 bytes that precede the data in a page record.
    offset += 8;
    EXPECT_EQ(static_cast<int>(i), page.pageIndex);
    EXPECT_EQ(begin.taskId, page.taskId);
    EXPECT_EQ(1024, page.width);
    EXPECT_EQ(768, page.height);
    EXPECT_EQ(0, page.pixelWidth);
    EXPECT_EQ(file.pages[i].stepCount, page.stepCount);
    ASSERT_NE(nullptr, page.primaryData);
    EXPECT_EQ(file.pages[i].data, Bytes(page.primaryData));
    // A window onto the one mapping, not a copy.
    EXPECT_EQ(static_cast<int64_t>(offset), page.primaryData->base_offset());
    offset += file.pages[i].data.size();
  }
  EXPECT_EQ(0, observer->ends[0].result);
}

TEST_F(EwbAnalyserTest, VersionsCompareAsBytes) {
  // The text is compared byte by byte with "2.0", not as numbers. "10.0" is refused because '1'
  // sorts before '2', "2" because it is a mere beginning of "2.0", and "3" passes on its first
  // byte.
  struct Case {
    const char* version;
    bool accepted;
  } const kCases[] = {{"2.0", true}, {"2.1", true},  {"2.0.1", true},
                      {"3", true},   {"1.9", false}, {"1.0", false},
                      {"2", false},  {"10.0", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.version);
    EwbFile file = ThreePageEwbFile();
    // One page is enough to see that the file is accepted.
    file.pages.resize(1);
    file.version = c.version;
    auto observer = Open(EncodeEwbFile(file));
    if (c.accepted) {
      EXPECT_EQ((std::vector<std::string>{"begin", "count", "page", "end"}),
                observer->order);
    } else {
      ExpectRefused(*observer);
    }
  }
}

TEST_F(EwbAnalyserTest, BrokenHeadersAreRefused) {
  EwbFile wrong_magic = ThreePageEwbFile();
  wrong_magic.magic = "Another way V5.0";
  EwbFile long_magic = ThreePageEwbFile();
  long_magic.magic = "Another way V6.0 and more";
  // Two cases cut this file short, one after 40 bytes and one a single byte before the end of the
  // header, so a header that is almost whole is refused too.
  const std::string valid = EncodeEwbFile(ThreePageEwbFile());
  const std::string kCases[] = {
      EncodeEwbFile(wrong_magic),
      EncodeEwbFile(long_magic),
      valid.substr(0, 40),
      valid.substr(0, test::EwbHeaderSize(ThreePageEwbFile()) - 1),
      std::string("\x7f", 1),
  };
  for (const std::string& bytes : kCases) {
    SCOPED_TRACE(bytes.size());
    // The observer that Open returns lives until the end of this statement, long enough for the
    // check.
    ExpectRefused(*Open(bytes));
  }
}

TEST_F(EwbAnalyserTest, MissingFileIsRefusedAtBegin) {
  RecordingObserver observer;
  int error = 1;
  // Selection gets a file that exists; the task is then given another path that does not, so the
  // failure comes from the analyser and not from Select.
  IWBAnalyser* face = Select(WriteFile("board.ewb", "x"), &error);
  ASSERT_NE(nullptr, face);
  const int task = face->Analyse(&observer, dir_.GetPath().Append("gone.ewb"),
                                 "", -1, -1, 0);
  observer.WaitForTaskOver();
  ExpectRefused(observer);
  EXPECT_EQ(0, face->CancelTask(task));
  face->Release();
}

// Pages already sent stay sent; the task then ends with -1.
TEST_F(EwbAnalyserTest, BrokenPagesEndTheTaskWithAnError) {
  const EwbFile three = ThreePageEwbFile();
  const std::string valid = EncodeEwbFile(three);
  EwbFile huge_count = three;
  huge_count.statedPageCount = 2000000000;
  EwbFile negative_length = three;
  negative_length.overrideLengthOfPage = 1;
  negative_length.overriddenLength = -5;
  EwbFile long_length = three;
  long_length.overrideLengthOfPage = 2;
  // The largest signed 32-bit value: added to the page's offset it no longer fits 32 bits, so the
  // bounds check has to work without such a sum.
  long_length.overriddenLength = 0x7fffffff;

  // The third page has 27 bytes of data. Taking 3 bytes off the file cuts into that data, and
  // taking off 27 + 2 cuts into the length before it, so two pages arrive in both cases. The
  // stated count of 2,000,000,000 lets all three real pages through before the task fails.
  struct Case {
    const char* name;
    std::string bytes;
    size_t pages;
  } const kCases[] = {
      {"cut inside the third page", valid.substr(0, valid.size() - 3), 2},
      {"cut inside the third page's length",
       valid.substr(0, valid.size() - 27 - 2), 2},
      {"count far beyond the file", EncodeEwbFile(huge_count), 3},
      {"negative page length", EncodeEwbFile(negative_length), 1},
      {"length beyond the file", EncodeEwbFile(long_length), 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto observer = Open(c.bytes);
    ASSERT_EQ(1u, observer->begins.size());
    EXPECT_EQ(0, observer->begins[0].result);
    ASSERT_EQ(1u, observer->counts.size());
    // Never more than the rest of the file can hold.
    const int64_t room = (static_cast<int64_t>(c.bytes.size()) -
                          static_cast<int64_t>(test::EwbHeaderSize(three))) /
                         8;
    // A record takes at least 8 bytes even without data, so 80 bytes after the header would allow
    // a count of 10 at most.
    EXPECT_LE(observer->counts[0].pageCount, room);
    ASSERT_EQ(c.pages, observer->pages.size());
    for (size_t i = 0; i < c.pages; ++i) {
      // The pages before the broken one arrive with their full data.
      EXPECT_EQ(three.pages[i].data, Bytes(observer->pages[i].primaryData));
    }
    ASSERT_EQ(1u, observer->ends.size());
    EXPECT_EQ(-1, observer->ends[0].result);
  }
}

TEST_F(EwbAnalyserTest, NoPagesEndAtOnce) {
  struct Case {
    int32_t stated;
  } const kCases[] = {{0}, {-7}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stated);
    EwbFile file = ThreePageEwbFile();
    // The three page records are still in the file, but the stated count decides: 0 and negative
    // counts both give a count of 0 and an end without error.
    file.statedPageCount = c.stated;
    auto observer = Open(EncodeEwbFile(file));
    ASSERT_EQ((std::vector<std::string>{"begin", "count", "end"}),
              observer->order);
    EXPECT_EQ(0, observer->counts[0].pageCount);
    EXPECT_EQ(0, observer->ends[0].result);
  }
}

// Pages without items do not wait the pause that spaces the pages: a file of
// 10,000 empty page records (80 KB) is read at once, not in 500 s. A page
// with items among them still arrives in its place.
TEST_F(EwbAnalyserTest, EmptyPagesDoNotWaitThePause) {
  EwbFile file = ThreePageEwbFile();
  const std::string items = file.pages[1].data;
  file.pages.assign(10000, test::EwbPage{1, ""});
  // This page has data but no items in it, so it must not cost a pause either.
  file.pages[5000].data = std::string(4, '\0');  // a count of 0
  // Placed just before the last page, so the loop below still waits for it before it sees page
  // 9999.
  file.pages[9998].data = items;
  const base::FilePath path = WriteFile("empty.ewb", EncodeEwbFile(file));
  int error = 1;
  IWBAnalyser* face = Select(path, &error);
  ASSERT_NE(nullptr, face);
  RecordingObserver observer;
  const int task = face->Analyse(&observer, path, "", -1, -1, 0);
  ASSERT_GE(task, 0);
  // Far more than reading the file takes on a busy machine, far less than
  // a pause per page.
  base::RunLoop run_loop;
  observer.on_page = [&](const AnalysedPage& page) {
    if (page.pageIndex == 9999)
      run_loop.Quit();
  };
  // Quits the loop even if the last page never comes. At 50 ms a page, which is 500 s over 10,000
  // pages, about 400 pages would have arrived in 20 s and the check of the page count fails
  // instead of the test waiting on.
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      FROM_HERE, run_loop.QuitClosure(), base::TimeDelta::FromSeconds(20));
  run_loop.Run();
  // The fixture's end cancels a task still running.
  ASSERT_EQ(10000u, observer.pages.size());
  observer.WaitForTaskOver();
  EXPECT_EQ(items, Bytes(observer.pages[9998].primaryData));
  ASSERT_EQ(1u, observer.ends.size());
  EXPECT_EQ(0, observer.ends[0].result);
  EXPECT_EQ(0, face->CancelTask(task));
  face->Release();
}

// A task cancelled at its first page sends nothing more; the analyser takes
// its next task, which runs only once the cancelled one has returned.
TEST_F(EwbAnalyserTest, CancelledBetweenPagesStops) {
  const base::FilePath path =
      WriteFile("board.ewb", EncodeEwbFile(ThreePageEwbFile()));
  int error = 1;
  IWBAnalyser* face = Select(path, &error);
  ASSERT_NE(nullptr, face);
  RecordingObserver first;
  const int task = face->Analyse(&first, path, "", -1, -1, 0);
  base::RunLoop run_loop;
  // Cancels from inside the notification, while the analyser still has two pages to send.
  first.on_page = [&](const AnalysedPage&) {
    EXPECT_EQ(0, face->CancelTask(task));
    run_loop.Quit();
  };
  run_loop.Run();

  EwbFile empty = ThreePageEwbFile();
  // A file of a header and no pages makes the second task short and its order easy to tell from
  // the first.
  empty.pages.clear();
  const base::FilePath other = WriteFile("other.ewb", EncodeEwbFile(empty));
  RecordingObserver second;
  const int next = face->Analyse(&second, other, "", -1, -1, 0);
  ASSERT_GE(next, 0);
  second.WaitForTaskOver();
  EXPECT_EQ((std::vector<std::string>{"begin", "count", "end"}), second.order);
  // Checked after the second task is over, so a late notification of the first task would have
  // arrived by now.
  EXPECT_EQ((std::vector<std::string>{"begin", "count", "page"}), first.order);
  EXPECT_EQ(0, face->CancelTask(next));
  face->Release();
}

}  // namespace
}  // namespace wb
