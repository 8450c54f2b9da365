// Whiteboard document files: the bytes a save writes at their offsets, the
// extension rule, what a cancelled, abandoned or failed save leaves behind
// (never a damaged earlier file), and files opened again in a room holding
// the items and sizes they were saved with.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/callback.h"
#include "base/file_path.h"
#include "base/file_util.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_client_page.h"
#include "meeting/whiteboard/common/page_data_builder.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_client_observer.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
using test::ClientContext;
using test::RoomClient;

using Progress = std::pair<int, int>;

// Keeps every save progress and import end (a failed begin ends the
// import as well), and quits a waiting loop on a
// progress.
class SaveEvents : public IWBClientObserver {
 public:
  // A successful begin adds nothing to `importEnds` but still calls `then` with (0, 0), so a hook
  // must tell these zeros from a save's progress. The cancel hook below does, because it acts on
  // `saved == 1` alone.
  void OnImportBegin(int result, const WBID&) override {
    if (result != 0)
      importEnds.push_back(result);
    if (then)
      then(0, 0);
  }
  void OnImportEnd(int result, const WBID&) override {
    importEnds.push_back(result);
    if (then)
      then(0, 0);
  }
  // The event is stored first, then the hook runs, and the loop is told to quit last. A hook may
  // therefore cancel the save before the waiting test goes on. `quit_` is null while nobody waits
  // in `WaitFor`, hence the test before running it.
  void OnDocSaveProgress(IWBDoc*, int saved, int count) override {
    progress.push_back({saved, count});
    if (then)
      then(saved, count);
    if (quit_)
      quit_.Run();
  }

  // Runs the thread's tasks until `count` progress events came in (false
  // after 30 s without them).
  bool WaitFor(size_t count) {
    // `count` is the total held in `progress`, not the number of new events. A test therefore
    // clears the vector first or asks for a running total. Each event quits the loop, and a
    // `RunLoop` runs once, so a wait for three events may build three loops. If enough events are
    // already there, it returns without running any task.
    while (progress.size() < count) {
      base::RunLoop loop;
      quit_ = loop.QuitClosure();
      bool timed_out = false;
      base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
          FROM_HERE,
          base::BindOnce(
              [](bool* flag, base::RepeatingClosure quit) {
                *flag = true;
                quit.Run();
              },
              &timed_out, quit_),
          base::TimeDelta::FromSeconds(30));
      loop.Run();
      // Once the loop is done its closure is dropped, so that an event arriving outside a wait
      // does not run it.
      quit_.Reset();
      // The flag alone is no failure: if the last awaited event came in together with the timeout,
      // the wait still succeeds.
      if (timed_out && progress.size() < count)
        return false;
    }
    return true;
  }

  std::vector<Progress> progress;
  std::vector<int> importEnds;
  std::function<void(int, int)> then;

 private:
  base::RepeatingClosure quit_;
};

// An unreadable file gives an empty vector, the same as an empty file. The readers below index
// without a range check, so the size decides whether an offset may be read.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::string text;
  if (!base::ReadFileToString(base::FilePath(path), &text))
    return {};
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Reads big-endian: the bytes 00 00 04 D2 give 4 * 256 + 210 = 1234. Each of the upper three bytes
// is widened to `uint32_t` before its shift, because shifting a promoted `int` by 24 could run
// into the sign bit. `at + 3` must lie inside `bytes`.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int32_t>((uint32_t{bytes[at]} << 24) |
                              (uint32_t{bytes[at + 1]} << 16) |
                              (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3]);
}

// Both halves pass through `uint32_t`. Without that, a low half of 80 00 00 00 would be
// sign-extended and its ones would overwrite the high half in the OR.
int64_t Int64At(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int64_t>(
      (static_cast<uint64_t>(static_cast<uint32_t>(Int32At(bytes, at))) << 32) |
      static_cast<uint32_t>(Int32At(bytes, at + 4)));
}

// Takes exactly `n` bytes, zeros included, so a comparison with `Field` checks the padding as well
// as the text. The range must lie inside `bytes`.
std::string TextAt(const std::vector<uint8_t>& bytes, size_t at, size_t n) {
  return std::string(bytes.begin() + static_cast<ptrdiff_t>(at),
                     bytes.begin() + static_cast<ptrdiff_t>(at + n));
}

// A fixed-width field holding `text`, zero-filled.
std::string Field(const std::string& text, size_t width) {
  std::string field = text;
  // Growing adds the zeros; a text longer than `width` would be cut to it.
  field.resize(width, '\0');
  return field;
}

// `text` must be no longer than `N`, as the copy has no bound of its own. Filling first clears the
// tail: "2.0" in a block of 16 is followed by 13 zeros.
template <size_t N>
void SetText(std::array<uint8_t, N>& block, const std::string& text) {
  block.fill(0);
  std::memcpy(block.data(), text.data(), text.size());
}

// The page data of `items`: count, then their records.
std::vector<uint8_t> PageDataOf(
    const std::vector<std::unique_ptr<WBItemImpl>>& items) {
  // The count takes four big-endian bytes of which only the last is set, so this holds for up to
  // 255 items. An empty list gives just 00 00 00 00, the four bytes a page without items has in
  // the file.
  std::vector<uint8_t> data(4, 0);
  data[3] = static_cast<uint8_t>(items.size());
  for (const auto& item : items) {
    const std::vector<uint8_t> record = test::RecordOf(*item);
    data.insert(data.end(), record.begin(), record.end());
  }
  return data;
}

// Names of the files in `dir`.
std::vector<std::string> FilesIn(const base::FilePath& dir) {
  std::vector<std::string> names;
  // The iterator gives no fixed order. The tests therefore compare names only where one file is
  // expected, and otherwise just the number of files.
  for (const auto& entry : fs::directory_iterator(dir.value()))
    names.push_back(entry.path().filename().string());
  return names;
}

// A document of the room whose pages received their data: page i holds
// `items[i]`.
std::unique_ptr<WBClientDoc> ReadyDoc(
    ClientContext& client,
    const NewDocCommand& new_doc,
    const std::vector<std::vector<std::unique_ptr<WBItemImpl>>>& items) {
  auto doc = client.LoadDoc(new_doc);
  if (!doc)
    return nullptr;
  // `items` needs an entry for each page, even an empty one, since it is indexed by the page
  // number.
  for (size_t i = 0; i < new_doc.pages.size(); ++i) {
    std::vector<WBItemRecordChain> chains;
    for (const auto& item : items[i])
      chains.push_back(item->Serialize());
    WBPageDataBuilder builder(std::move(chains));
    // The count is put in front before the data is cut, so it travels inside the chunks and the
    // joined data has the layout that `PageDataOf` builds.
    builder.PrependCount();
    for (WBPageData& chunk :
         builder.CutAll(new_doc.info.doc, new_doc.pages[i].page)) {
      PostPageDataCommand command;
      command.sender = new_doc.info.doc.owner;
      command.chunk = std::move(chunk);
      // One refused chunk gives up the whole document, so a caller gets either a document with all
      // its data or null.
      if (doc->ApplyPostPageData(command) != 0)
        return nullptr;
    }
  }
  // The move is needed because `doc` is an operand of the conditional here, not the returned name
  // itself; a `unique_ptr` cannot be copied out of it.
  return doc->IsReady() ? std::move(doc) : nullptr;
}

std::vector<std::vector<std::unique_ptr<WBItemImpl>>> SampleItemsPerPage(
    const std::vector<std::vector<uint32_t>>& types,
    uint32_t payload = 37) {
  std::vector<std::vector<std::unique_ptr<WBItemImpl>>> pages(types.size());
  // The seed runs on across the pages, so no two items share one: types {{10}, {10, 0}} get seeds
  // 1, 2 and 3. A page written in another's place would then show even where the types are equal.
  uint32_t seed = 1;
  for (size_t i = 0; i < types.size(); ++i) {
    for (uint32_t type : types[i])
      pages[i].push_back(test::MakeSampleItem(type, seed++, true, payload));
  }
  return pages;
}

class DocFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    client_.context.observers().Add(&events_);
  }
  // `events_` is declared after `client_` and so destroyed before it; the observer has to be taken
  // out while both still exist.
  void TearDown() override { client_.context.observers().Remove(&events_); }

  std::string PathOf(const std::string& name) const {
    return dir_.GetPath().Append(name).value();
  }

  // Declared first, so the loop exists before the client and the events, and outlives them both.
  base::MessageLoop loop_;
  base::ScopedTempDir dir_;
  ClientContext client_;
  SaveEvents events_;
};

TEST_F(DocFileTest, AOnePageFileHoldsItsHeaderAndPageAtTheirOffsets) {
  struct Case {
    const char* name;
    std::vector<uint32_t> types;
  } const kCases[] = {
      {"items", {0, 3, 10}},
      {"no items", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    NewDocCommand new_doc = ClientContext::MakeNewDoc(1);
    WBDocInfo& info = new_doc.info;
    info.kind = 5;
    info.value1 = 2;
    info.value2 = 1234;
    info.value3 = 567;
    // Each byte has a different value, so a swapped half or a wrong byte order cannot pass the
    // check at offset 41.
    info.number = 0x0102030405060708;
    SetText(info.firstBlock, "2.0");
    SetText(info.secondBlock, ".dcm");
    SetText(info.thirdBlock, "open sesame");
    new_doc.pages[0].slideStepCount = 3;
    const auto items = SampleItemsPerPage({c.types});
    auto doc = ReadyDoc(client_, new_doc, items);
    ASSERT_TRUE(doc);
    // `events_` lives through both cases; without the clearing, the second `WaitFor(1)` would
    // return at once on the first case's event.
    events_.progress.clear();

    // Both cases use the same name, so the second save has to replace the file of the first.
    const std::string path = PathOf("one.ewb");
    ASSERT_EQ(0, doc->Save(path));
    ASSERT_TRUE(events_.WaitFor(1));
    EXPECT_EQ((std::vector<Progress>{{1, 1}}), events_.progress);
    EXPECT_FALSE(doc->saving());

    const std::vector<uint8_t> bytes = ReadBytes(path);
    const std::vector<uint8_t> page = PageDataOf(items[0]);
    // The header is 1 + 16 bytes of magic, 1 + 3 of version, five 4-byte numbers, one 8-byte
    // number and blocks of 16, 64 and 16 bytes: 17 + 4 + 20 + 8 + 96 = 145. The page adds a step
    // count and a length of 4 bytes each, then its data. A page without items makes a file of 145
    // + 8 + 4 = 157 bytes.
    ASSERT_EQ(145u + 8 + page.size(), bytes.size());
    EXPECT_EQ(16, bytes[0]);
    EXPECT_EQ("Another way V6.0", TextAt(bytes, 1, 16));
    EXPECT_EQ(3, bytes[17]);
    EXPECT_EQ("2.0", TextAt(bytes, 18, 3));
    EXPECT_EQ(5, Int32At(bytes, 21));
    EXPECT_EQ(2, Int32At(bytes, 25));
    EXPECT_EQ(1234, Int32At(bytes, 29));
    EXPECT_EQ(567, Int32At(bytes, 33));
    EXPECT_EQ(1, Int32At(bytes, 37));
    EXPECT_EQ(0x0102030405060708, Int64At(bytes, 41));
    // The blocks stand in the file as second, third, first, at 49, 65 and 129. Each takes its full
    // width whatever the text length, which keeps the offsets after them fixed.
    EXPECT_EQ(Field(".dcm", 16), TextAt(bytes, 49, 16));
    EXPECT_EQ(Field("open sesame", 64), TextAt(bytes, 65, 64));
    EXPECT_EQ(Field("2.0", 16), TextAt(bytes, 129, 16));
    EXPECT_EQ(3, Int32At(bytes, 145));
    EXPECT_EQ(static_cast<int32_t>(page.size()), Int32At(bytes, 149));
    EXPECT_EQ(page, std::vector<uint8_t>(bytes.begin() + 153, bytes.end()));
    if (c.types.empty()) {
      EXPECT_EQ(4, Int32At(bytes, 149));
    }

    // The finished file replaced the target whole and is the owner's alone;
    // nothing else is left in the folder.
    struct stat info_of_file;
    ASSERT_EQ(0, stat(path.c_str(), &info_of_file));
    EXPECT_EQ(0600u, info_of_file.st_mode & 0777);
    EXPECT_EQ(std::vector<std::string>{"one.ewb"}, FilesIn(dir_.GetPath()));
    EXPECT_EQ(path, doc->save_path());
  }
}

TEST_F(DocFileTest, TextFieldsKeepTheirTerminator) {
  NewDocCommand new_doc = ClientContext::MakeNewDoc(1);
  // No block has a zero in it, so the save itself must end the text: a 16-byte field keeps 15
  // letters and the 64-byte one keeps 63, each followed by a zero.
  new_doc.info.firstBlock.fill('v');
  new_doc.info.secondBlock.fill('e');
  new_doc.info.thirdBlock.fill('p');
  auto doc = ReadyDoc(client_, new_doc, SampleItemsPerPage({{}}));
  ASSERT_TRUE(doc);
  ASSERT_EQ(0, doc->Save(PathOf("full.ewb")));
  ASSERT_TRUE(events_.WaitFor(1));
  const std::vector<uint8_t> bytes = ReadBytes(PathOf("full.ewb"));
  ASSERT_GE(bytes.size(), 145u);
  EXPECT_EQ(std::string(15, 'e') + '\0', TextAt(bytes, 49, 16));
  EXPECT_EQ(std::string(63, 'p') + '\0', TextAt(bytes, 65, 64));
  EXPECT_EQ(std::string(15, 'v') + '\0', TextAt(bytes, 129, 16));
}

TEST_F(DocFileTest, SavesThatCannotStartWriteNothing) {
  auto doc = ReadyDoc(client_, ClientContext::MakeNewDoc(1),
                      SampleItemsPerPage({{0}}));
  ASSERT_TRUE(doc);
  // This document is loaded but never given page data, so its save is refused for that reason and
  // not for its path, which is a good one.
  auto missing_data = client_.LoadDoc(ClientContext::MakeNewDoc(1, 300));
  ASSERT_TRUE(missing_data);
  // The extension is matched without regard to case, and the last one in the file name decides:
  // "plan.ewb.bak" is refused, and a ".ewb" in a folder's name does not count. A refusal comes
  // back from `Save` itself, with no progress event.
  struct Case {
    const char* name;
    WBClientDoc* doc;
    std::string path;
    int result;
  } const kCases[] = {
      {"upper-case extension", doc.get(), PathOf("UPPER.EWB"), 0},
      {"mixed-case extension", doc.get(), PathOf("mixed.eWb"), 0},
      {"backup extension", doc.get(), PathOf("plan.ewb.bak"), -1},
      {"no extension", doc.get(), PathOf("plan"), -1},
      {"dot in the folder only", doc.get(), PathOf("a.ewb/plan"), -1},
      {"missing folder", doc.get(), PathOf("none/plan.ewb"), -1},
      {"pages without data", missing_data.get(), PathOf("early.ewb"), -1},
  };
  // Counts the saves that should have succeeded. `progress` is not cleared between the cases, so
  // the second accepted save waits for a total of two.
  size_t ends = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, c.doc->Save(c.path));
    if (c.result == 0) {
      ASSERT_TRUE(events_.WaitFor(++ends));
      EXPECT_EQ(Progress(1, 1), events_.progress.back());
      EXPECT_TRUE(fs::exists(c.path));
    } else {
      EXPECT_FALSE(fs::exists(c.path));
    }
  }
  // Two accepted saves, two files: the refused ones left no partly written file under another name
  // either.
  EXPECT_EQ(2u, FilesIn(dir_.GetPath()).size());
  EXPECT_EQ(2u, events_.progress.size());
}

// A save cancelled while page 2 of 3 is written: no further progress, its
// file stays only until the document goes, and what was at the path before
// is untouched throughout.
TEST_F(DocFileTest, ACancelledSaveLeavesTheEarlierFile) {
  struct Case {
    const char* name;
    bool earlier;
  } const kCases[] = {{"no earlier file", false}, {"earlier file", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf("cancel.ewb");
    // Removes what an earlier round left at the path; it is no error if nothing is there.
    fs::remove(path);
    if (c.earlier) {
      ASSERT_TRUE(base::WriteFile(base::FilePath(path), "earlier"));
    }
    auto doc = ReadyDoc(client_, ClientContext::MakeNewDoc(3),
                        SampleItemsPerPage({{0}, {10}, {3}}, 50000));
    ASSERT_TRUE(doc);
    events_.progress.clear();
    // On the first page's progress the second page's task is posted: the
    // cancel waits for it.
    events_.then = [&](int saved, int) {
      if (saved == 1)
        doc->CancelSave();
    };
    ASSERT_EQ(0, doc->Save(path));
    ASSERT_TRUE(events_.WaitFor(1));
    // The hook refers to this round's `doc`, which is reset below, so it must not stay in place
    // for the next round.
    events_.then = nullptr;
    // The second page's reply is in the queue by now; it does nothing.
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ((std::vector<Progress>{{1, 3}}), events_.progress);
    EXPECT_FALSE(doc->saving());
    // The unfinished file lies in the folder under a name other than `path`. That makes one file
    // without an earlier one and two with it; once the document is gone, the counts fall to 0 and
    // 1.
    EXPECT_EQ(c.earlier ? 2u : 1u, FilesIn(dir_.GetPath()).size());
    EXPECT_EQ(c.earlier, fs::exists(path));
    if (c.earlier) {
      EXPECT_EQ("earlier", TextAt(ReadBytes(path), 0, 7));
    }

    doc.reset();
    EXPECT_EQ(c.earlier ? 1u : 0u, FilesIn(dir_.GetPath()).size());
    EXPECT_EQ(c.earlier, fs::exists(path));
    if (c.earlier) {
      EXPECT_EQ(std::vector<uint8_t>({'e', 'a', 'r', 'l', 'i', 'e', 'r'}),
                ReadBytes(path));
    }
  }
}

TEST_F(DocFileTest, ANewSaveAbandonsTheRunningOneAndCompletesAlone) {
  auto doc = ReadyDoc(client_, ClientContext::MakeNewDoc(3),
                      SampleItemsPerPage({{10}, {10}, {10}}, 30000));
  ASSERT_TRUE(doc);
  events_.progress.clear();
  ASSERT_EQ(0, doc->Save(PathOf("first.ewb")));
  // Starting again while a save runs is allowed and returns 0. The first save then ends without an
  // event of its own, not even a failure.
  ASSERT_EQ(0, doc->Save(PathOf("second.ewb")));
  ASSERT_TRUE(events_.WaitFor(3));
  // Late replies of the abandoned save would be handled here and would show as extra entries in
  // `progress`.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<Progress>{{1, 3}, {2, 3}, {3, 3}}), events_.progress);
  EXPECT_EQ(std::vector<std::string>{"second.ewb"}, FilesIn(dir_.GetPath()));
  EXPECT_EQ(3, Int32At(ReadBytes(PathOf("second.ewb")), 37));
}

TEST_F(DocFileTest, ADocumentGoneDuringItsSaveLeavesNothing) {
  auto doc = ReadyDoc(client_, ClientContext::MakeNewDoc(2),
                      SampleItemsPerPage({{10}, {10}}, 50000));
  ASSERT_TRUE(doc);
  ASSERT_EQ(0, doc->Save(PathOf("gone.ewb")));
  // The save has been started but no task of this thread has run since, so any reply to it finds
  // the document already gone.
  doc.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(events_.progress.empty());
  EXPECT_TRUE(FilesIn(dir_.GetPath()).empty());
}

// Saves under a file-size limit that the first page's picture passes, so a
// write on the save thread fails as on a full disk; then saves again without
// the limit. Returns a bit per broken expectation.
int SaveUnderFileSizeLimit(const base::FilePath& dir) {
  base::MessageLoop loop;
  ClientContext client;
  SaveEvents events;
  client.context.observers().Add(&events);
  auto doc = ReadyDoc(client, ClientContext::MakeNewDoc(2),
                      SampleItemsPerPage({{10}, {0}}, 20000));
  int code = doc ? 0 : 1;
  const std::string path = dir.Append("limited.ewb").value();
  if (!base::WriteFile(base::FilePath(path), "earlier"))
    code |= 2;
  // By default the signal for passing the limit would kill the process. Ignored, it lets the write
  // fail with an error that the save can report.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlim_t hard = limit.rlim_max;
  // Only the soft limit is lowered, since a process without privileges can raise it again up to
  // the hard one. At 8192 bytes it is passed within the first page, whose picture is made with a
  // payload of 20000.
  limit.rlim_cur = 8192;
  setrlimit(RLIMIT_FSIZE, &limit);
  if (code == 0) {
    if (doc->Save(path) != 0)
      code |= 4;
    if (!events.WaitFor(1))
      code |= 8;
    base::RunLoop().RunUntilIdle();
    // The failure is reported once, as -1 with the page count of 2, and the idle run before this
    // gives a second report the chance to appear.
    if (events.progress != std::vector<Progress>{{-1, 2}})
      code |= 16;
    if (ReadBytes(path) !=
            std::vector<uint8_t>({'e', 'a', 'r', 'l', 'i', 'e', 'r'}) ||
        FilesIn(dir).size() != 1) {
      code |= 32;
    }
    limit.rlim_cur = hard;
    setrlimit(RLIMIT_FSIZE, &limit);
    if (doc->Save(path) != 0)
      code |= 64;
    // The total still includes the failure: one event for it and one for each of the two pages.
    if (!events.WaitFor(3))
      code |= 128;
    if (events.progress != std::vector<Progress>{{-1, 2}, {1, 2}, {2, 2}})
      code |= 256;
    const std::vector<uint8_t> bytes = ReadBytes(path);
    // The size is tested first, because an unreadable file gives an empty vector and offset 37
    // could not be read.
    if (bytes.size() < 145 || Int32At(bytes, 37) != 2 ||
        FilesIn(dir).size() != 1) {
      code |= 512;
    }
  }
  client.context.observers().Remove(&events);
  return code;
}

// In a child process, so that the limit stays there; one started afresh
// (the save starts a thread, which a forked copy of a threaded process may
// not), outside the fixture, whose message loop it would otherwise hold.
TEST(DocFileWriteFailureTest, AWriteFailureEndsTheSaveOnceAndASecondSaves) {
  // In this style the child runs the test binary again and reaches the `EXPECT_EXIT` through the
  // lines above it, so it works in a temporary folder that it created itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  const base::FilePath dir = temp.GetPath();
  EXPECT_EXIT(_exit(SaveUnderFileSizeLimit(dir)), testing::ExitedWithCode(0),
              "");
}

// Files opened again in a room of three.
class DocFileRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    alice_ = room_.Join("alice");
    bob_ = room_.Join("bob");
    carol_ = room_.Join("carol");
    room_.Pump();
    // One `events_` serves all three clients, so its vectors mix what each of them reports. It is
    // added after the pump, when the joining is over.
    for (const auto& client : room_.clients())
      client->engine.AddObserver(&events_);
    // The tests here wait with `RunUntil` instead of `WaitFor`, as their conditions look at the
    // whole room; the hook wakes the room on each event.
    events_.then = [this](int, int) { room_.Wake(); };
  }
  void TearDown() override {
    for (const auto& client : room_.clients())
      client->engine.RemoveObserver(&events_);
  }

  // Counts from the events already there: with 2 kept and a document of 2 pages it waits for 4.
  // The last event must then be {2, 2}, so a failure's -1 cannot pass as the end of a save.
  bool SaveAndWait(IWBDoc* doc, const std::string& path) {
    const size_t before = events_.progress.size();
    if (doc->Save(path) != 0)
      return false;
    const size_t want = before + static_cast<size_t>(doc->GetPageCount());
    return room_.RunUntil([&] { return events_.progress.size() >= want; }) &&
           events_.progress.back() ==
               Progress(doc->GetPageCount(), doc->GetPageCount());
  }
  base::MessageLoop loop_;
  base::ScopedTempDir dir_;
  test::Room room_;
  RoomClient* alice_ = nullptr;
  RoomClient* bob_ = nullptr;
  RoomClient* carol_ = nullptr;
  SaveEvents events_;
};

// The digests stand in page order, so two equal results mean the same pages in the same order. The
// cast requires each page to be a `WBClientPage`.
std::vector<std::string> PageDigests(const IWBDoc& doc) {
  std::vector<std::string> digests;
  for (IWBPage* page : doc.GetPages())
    digests.push_back(test::ItemDigest(*static_cast<WBClientPage*>(page)));
  return digests;
}

TEST_F(DocFileRoomTest, ASavedDocumentOpensWithEqualItemsAndSavesTheSame) {
  WBID id;
  ASSERT_EQ(0, alice_->engine.NewDocument("plan", "plan", 800, 600, 2, &id));
  ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
  WBClientDoc* original = alice_->FirstDoc();
  // Types 0 to 13 alternate between the two pages, even ones on page 0 and odd ones on page 1, so
  // each page holds seven items. The seeds 40 to 53 keep the items different.
  for (uint32_t type = 0; type < 14; ++type) {
    IWBPage* page = original->GetPage(static_cast<int32_t>(type % 2));
    ASSERT_EQ(0, page->AddItem(
                     test::MakeSampleItem(type, 40 + type, false).release()));
  }
  room_.Pump();
  const std::string first = dir_.GetPath().Append("first.ewb").value();
  ASSERT_TRUE(SaveAndWait(original, first));

  ASSERT_EQ(0, bob_->engine.OpenDocument(first, "", nullptr, 0, &id));
  // `id` now names the opened document, while `original` still points to the first; each client
  // must have loaded both before the digests are compared.
  ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(2); }));
  for (const auto& client : room_.clients()) {
    IWBDoc* opened = client->engine.FindDocument(id);
    ASSERT_TRUE(opened) << client->user;
    EXPECT_EQ(PageDigests(*original), PageDigests(*opened)) << client->user;
    EXPECT_EQ(original->GetKind(), opened->GetKind());
  }

  const std::string second = dir_.GetPath().Append("second.ewb").value();
  ASSERT_TRUE(SaveAndWait(bob_->engine.FindDocument(id), second));
  std::vector<uint8_t> a = ReadBytes(first);
  std::vector<uint8_t> b = ReadBytes(second);
  ASSERT_EQ(a.size(), b.size());
  // On opening, the source size takes the size of the file read.
  EXPECT_EQ(static_cast<int64_t>(a.size()), Int64At(b, 41));
  // Bytes 41 to 48 are the one field that may differ between the files. With it zeroed on both
  // sides, everything else has to match byte for byte.
  std::fill(a.begin() + 41, a.begin() + 49, 0);
  std::fill(b.begin() + 41, b.begin() + 49, 0);
  EXPECT_EQ(a, b);
}

// The reverse of `Int32At`: the highest byte goes first, so 0x7FFFFFFF becomes 7F FF FF FF. Taking
// the value unsigned allows 0x80000000, which reads back as a negative number.
void PutInt32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<size_t>(i)] =
        static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Damaged and hostile forms of a saved file: each import ends with a
// failure, and no document reaches the room.
TEST_F(DocFileRoomTest, DamagedFilesEndTheirImportWithAFailure) {
  WBID id;
  ASSERT_EQ(0, alice_->engine.NewDocument("plan", "plan", 800, 600, 2, &id));
  ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
  for (int32_t i = 0; i < 2; ++i) {
    ASSERT_EQ(0, alice_->FirstDoc()->GetPage(i)->AddItem(
                     test::MakeSampleItem(10, 7 + i, false, 3000).release()));
  }
  room_.Pump();
  const std::string saved = dir_.GetPath().Append("saved.ewb").value();
  ASSERT_TRUE(SaveAndWait(alice_->FirstDoc(), saved));
  const std::vector<uint8_t> good = ReadBytes(saved);
  // The first page's length stands at 149 and its data starts at 153, so the second page's record
  // begins right after that data, with its own length 4 bytes in. A first length of 4 would put
  // that record at 157 and its length at 161.
  const size_t first_length = static_cast<size_t>(Int32At(good, 149));
  const size_t second_record = 153 + first_length;
  ASSERT_GT(good.size(), second_record + 8);

  // Each function spoils one thing in a good file. Offsets 1 and 18 are the first letters of the
  // magic and the version, 37 is the page count and 149 the first page's length. A size of 60 ends
  // inside the 145-byte header.
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  } const kCases[] = {
      {"cut in the header", [](auto& b) { b.resize(60); }},
      {"version 1.0", [](auto& b) { b[18] = '1'; }},
      {"other magic", [](auto& b) { b[1] = 'a'; }},
      {"cut in the second page", [](auto& b) { b.resize(b.size() - 10); }},
      {"second length past the end",
       [&](auto& b) { PutInt32(b, second_record + 4, 0x7FFFFFFF); }},
      {"negative first length", [](auto& b) { PutInt32(b, 149, 0x80000000); }},
      {"huge page count", [](auto& b) { PutInt32(b, 37, 0x7FFFFFFF); }},
  };
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy, so the damage does not add up.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    const std::string path =
        dir_.GetPath().Append("damaged" + std::to_string(n++) + ".ewb").value();
    // The length is passed along because the bytes contain zeros, at which a plain C string would
    // end.
    ASSERT_TRUE(
        base::WriteFile(base::FilePath(path),
                        std::string(reinterpret_cast<const char*>(bytes.data()),
                                    bytes.size())));
    events_.importEnds.clear();
    WBID opened;
    // Opening still returns 0 for a damaged file; the failure arrives later through the observer,
    // from the begin or the end of the import.
    ASSERT_EQ(0, bob_->engine.OpenDocument(path, "", nullptr, 0, &opened));
    ASSERT_TRUE(room_.RunUntil([&] { return !events_.importEnds.empty(); }));
    EXPECT_NE(0, events_.importEnds.back());
    // The views close a failed import; that frees the engine for the next.
    bob_->engine.CloseDocument(opened, nullptr);
    room_.Pump();
    // Only the original document may be left with each client.
    EXPECT_TRUE(room_.EveryoneLoaded(1));
    EXPECT_TRUE(bob_->engine.IsIdle());
  }
}

TEST_F(DocFileRoomTest, AnImageDocumentReadsBackAtTheDocumentsSize) {
  ClientContext saver("dora");
  saver.context.observers().Add(&events_);
  NewDocCommand new_doc = ClientContext::MakeNewDoc(3, 500, "dora");
  new_doc.info.kind = 2;
  new_doc.info.value1 = 2;
  new_doc.info.value2 = 1024;
  new_doc.info.value3 = 768;
  // No page has the document's 1024 x 768: the first shares only its width, the second only its
  // height and the third neither. A page that kept its own size would therefore show in the checks
  // below.
  const int32_t sizes[][2] = {{1024, 500}, {300, 768}, {640, 480}};
  for (size_t i = 0; i < 3; ++i) {
    new_doc.pages[i].width = sizes[i][0];
    new_doc.pages[i].height = sizes[i][1];
  }
  auto doc =
      ReadyDoc(saver, new_doc, SampleItemsPerPage({{10}, {10, 0}, {10}}));
  ASSERT_TRUE(doc);
  EXPECT_EQ(300, doc->GetPage(1)->GetWidth());
  const std::string path = dir_.GetPath().Append("images.ewb").value();
  ASSERT_EQ(0, doc->Save(path));
  ASSERT_TRUE(room_.RunUntil([&] {
    return !events_.progress.empty() && events_.progress.back().first == 3;
  }));
  // The saver's events are no longer needed once the third page is reported, and its observer list
  // must not keep the pointer.
  saver.context.observers().Remove(&events_);

  WBID id;
  ASSERT_EQ(0, carol_->engine.OpenDocument(path, "", nullptr, 0, &id));
  ASSERT_TRUE(room_.RunUntil([&] { return room_.EveryoneLoaded(1); }));
  for (const auto& client : room_.clients()) {
    IWBDoc* opened = client->engine.FindDocument(id);
    ASSERT_TRUE(opened) << client->user;
    EXPECT_EQ(2, opened->GetKind());
    EXPECT_EQ(1024, opened->GetWidth());
    EXPECT_EQ(768, opened->GetHeight());
    ASSERT_EQ(3, opened->GetPageCount());
    for (IWBPage* page : opened->GetPages()) {
      // A page's record in the file has a step count and a length before its data but no size, so
      // the pages come back with the document's.
      EXPECT_EQ(1024, page->GetWidth()) << client->user;
      EXPECT_EQ(768, page->GetHeight()) << client->user;
    }
    // The items themselves must be unchanged, although the pages that hold them now have another
    // size.
    EXPECT_EQ(PageDigests(*doc), PageDigests(*opened)) << client->user;
  }
}

}  // namespace
}  // namespace wb
