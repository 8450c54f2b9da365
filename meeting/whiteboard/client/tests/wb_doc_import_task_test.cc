// The import task: what it keeps of the analyser's reports, how it cuts and
// sends page data, and a whiteboard file taken from the disk through the
// real analysers into a document that a second client rebuilds from the
// uploaded chunks.
#include "meeting/whiteboard/client/wb_doc_import_task.h"

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"
#include "meeting/whiteboard/analyser/tests/support/ewb_test_file.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"

namespace wb {
namespace {

using test::ClientContext;

// An analyser that counts what the task asks of it.
class CountingAnalyser : public IWBAnalyser {
 public:
  explicit CountingAnalyser(int kind) : kind_(kind) {}
  // Counts down without freeing anything, as the fixture's unique_ptr owns the object, so a test
  // can still read the counter after the task has let go. It starts at 1: 0 means exactly one
  // release, and a second one would show as -1.
  int Release() override { return --references; }
  int GetKind() override { return kind_; }
  int Analyse(AnalyseObserver*,
              const base::FilePath&,
              const std::string&,
              int,
              int,
              int) override {
    // The tests on this fake do not call Analyse; they give the task the id 9 directly, so a 9 in
    // `cancelled` is the id from the task's constructor.
    return 1;
  }
  int CancelTask(int task_id) override {
    cancelled.push_back(task_id);
    return 0;
  }

  int references = 1;
  std::vector<int> cancelled;

 private:
  const int kind_;
};

// A whiteboard file page of the given items.
AnalysedPage FilePage(int32_t index,
                      std::vector<std::unique_ptr<WBItemImpl>> items) {
  // Four bytes are kept in front for the item count, so a page without items still has four bytes
  // of data.
  std::vector<uint8_t> bytes(4);
  base::ByteStream::WriteUInt32At(bytes.data(), 0,
                                  static_cast<uint32_t>(items.size()));
  for (const auto& item : items) {
    const std::vector<uint8_t> record = test::RecordOf(*item);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  AnalysedPage page;
  page.pageIndex = index;
  // Size and step count depend on the index so that a test can tell which page a value came from:
  // page 2 is 642 wide and has 3 steps.
  page.width = 640 + index;
  page.height = 480;
  page.stepCount = 1 + index;
  page.primaryData = MakeBlock(bytes);
  return page;
}

std::vector<std::unique_ptr<WBItemImpl>> Items(
    std::vector<std::unique_ptr<WBItemImpl>> list) {
  // Returning the parameter moves it, which is needed because a vector of unique_ptr cannot be
  // copied.
  return list;
}

class ImportTaskTest : public ::testing::Test {
 protected:
  // Returns a task whose document is made and which has `pages` unfilled slots. The task keeps a
  // plain pointer to analyser_, which this call replaces, so a task from an earlier call must be
  // gone first; the loops below ensure that by holding the task inside the loop body.
  std::unique_ptr<WBDocImportTask> MakeTask(int kind, int pages) {
    analyser_ = std::make_unique<CountingAnalyser>(kind);
    WBDocInfo info;
    info.doc = WBID(77, "alice");
    auto task = std::make_unique<WBDocImportTask>(&client_.context,
                                                  analyser_.get(), 9, info);
    AnalyseTaskBegin begin;
    begin.docKind = 1;
    begin.docKindExtra = 1;
    task->OnTaskBegin(begin);
    EXPECT_TRUE(task->SetPageCount(pages));
    return task;
  }

  // Reads every log entry as page data, so the log must hold no other command; the looping tests
  // clear it before each case.
  std::vector<PostPageDataCommand> Sent() const {
    std::vector<PostPageDataCommand> sent;
    for (size_t i = 0; i < client_.log.entries.size(); ++i)
      sent.push_back(client_.log.At<PostPageDataCommand>(i));
    return sent;
  }

  ClientContext client_;
  std::unique_ptr<CountingAnalyser> analyser_;
};

TEST_F(ImportTaskTest, AFailedBeginCancelsTheAnalysisAndMakesNoDocument) {
  analyser_ = std::make_unique<CountingAnalyser>(7);
  WBDocImportTask task(&client_.context, analyser_.get(), 9, WBDocInfo());
  AnalyseTaskBegin begin;
  begin.result = -1;
  task.OnTaskBegin(begin);
  EXPECT_EQ(nullptr, task.doc());
  EXPECT_FALSE(task.has_analyser());
  // The failed begin both cancels id 9 and gives up the reference; one entry here and a count of 0
  // show that neither happens twice.
  EXPECT_EQ((std::vector<int>{9}), analyser_->cancelled);
  EXPECT_EQ(0, analyser_->references);
  task.AddPage(FilePage(0, {}));
  EXPECT_TRUE(task.entries().empty());
}

TEST_F(ImportTaskTest, TheBeginFillsTheDescription) {
  analyser_ = std::make_unique<CountingAnalyser>(5);
  WBDocImportTask task(&client_.context, analyser_.get(), 9, WBDocInfo());
  AnalyseTaskBegin begin;
  // Kind 3 differs from the analyser's own 5, so the check below shows that the document's kind
  // comes from the report.
  begin.docKind = 3;
  begin.docKindExtra = -1;
  std::memcpy(begin.attributes.bytes, "2.0", 3);
  std::memcpy(begin.attributes.bytes + WBDocAttributes::kPasswordOffset,
              "secret", 6);
  begin.attributes.set_source_size(123456);
  task.OnTaskBegin(begin);
  ASSERT_NE(nullptr, task.doc());
  EXPECT_EQ(3, task.doc()->GetKind());
  EXPECT_EQ(-1, task.info().value1);
  EXPECT_EQ(123456, task.info().number);
  EXPECT_EQ('2', task.info().firstBlock[0]);
  EXPECT_EQ('s', task.info().thirdBlock[0]);
  EXPECT_EQ(0, task.doc()->GetPageCount());
  EXPECT_FALSE(task.doc()->IsReady());
}

TEST_F(ImportTaskTest, PageCountsAreBounded) {
  auto task = MakeTask(7, 0);
  WBClientLimits limits;
  limits.maxPagesPerDoc = 2;
  // The limit is lowered after the task was made, so it has to be looked up when the count
  // arrives. 3 is refused, -4 is accepted as no pages, and 2, equal to the limit, is allowed.
  client_.context.set_limits(limits);
  EXPECT_FALSE(task->SetPageCount(3));
  EXPECT_TRUE(task->entries().empty());
  EXPECT_TRUE(task->SetPageCount(-4));
  EXPECT_TRUE(task->entries().empty());
  EXPECT_TRUE(task->SetPageCount(2));
  EXPECT_EQ(2u, task->entries().size());
}

TEST_F(ImportTaskTest, PagesTakeTheirRecordsSlotAndAFreeId) {
  auto task = MakeTask(7, 3);
  // Ids are drawn from this list until one is free. Page 1 takes 5; page 0 draws 5, which is
  // taken, then 6; page 2 draws 6 and 5, both taken, then 7. The two ignored records must draw
  // nothing, or page 2 would not end with 7.
  client_.ids = {5, 5, 6, 6, 5, 7};
  task->AddPage(FilePage(1, {}));
  task->AddPage(FilePage(0, {}));
  // A second record for a filled slot and one past the count are ignored.
  task->AddPage(FilePage(1, {}));
  task->AddPage(FilePage(3, {}));
  task->AddPage(FilePage(2, {}));
  ASSERT_TRUE(task->entries()[0].page && task->entries()[1].page &&
              task->entries()[2].page);
  EXPECT_EQ(6, task->entries()[0].page->id().number);
  EXPECT_EQ(5, task->entries()[1].page->id().number);
  EXPECT_EQ(7, task->entries()[2].page->id().number);
  EXPECT_EQ(1, task->FindPageIndex(5));
  EXPECT_EQ(-1, task->FindPageIndex(8));
  const std::vector<WBPageInfo> descs = task->GetPageDescs();
  ASSERT_EQ(3u, descs.size());
  EXPECT_EQ(WBID(6, "alice"), descs[0].page);
  EXPECT_EQ(1, descs[0].slideStepCount);
  EXPECT_EQ(0, descs[0].slideStep);
  EXPECT_EQ(642, descs[2].width);
  // 642 is the width of page 2, which is both the widest page and the last one added.
  EXPECT_EQ(642, task->doc()->GetWidth());
  EXPECT_EQ(480, task->doc()->GetHeight());
}

TEST_F(ImportTaskTest, ChunkWalks) {
  // The bytes a record needs besides its data. With 10000 - overhead data bytes the record is
  // exactly 10000 long, and the page data with its count is 10004: one chunk up to 8192 and a
  // second with the remaining 1812.
  const size_t overhead =
      test::RecordOf(*test::MakeSampleItem(9, 1, true, 100)).size() - 100;
  struct Case {
    const char* name;
    // A function builds the items when the case runs, since a move-only list could not be moved
    // out of the const table.
    std::vector<std::unique_ptr<WBItemImpl>> (*items)(size_t overhead);
    std::vector<int32_t> ends;
    std::vector<int32_t> kinds;
  } const kCases[] = {
      {"no items", [](size_t) { return Items({}); }, {4}, {2}},
      {"a 10000-byte data record",
       [](size_t overhead) {
         std::vector<std::unique_ptr<WBItemImpl>> list;
         list.push_back(test::MakeSampleItem(
             9, 1, true, static_cast<uint32_t>(10000 - overhead)));
         return list;
       },
       {8192, 10004},
       {2, 2}},
  };
  for (const Case& c : kCases) {
    client_.log.Clear();
    auto task = MakeTask(7, 1);
    task->AddPage(FilePage(0, c.items(overhead)));
    // WBID() names no page, so the upload starts at the first one and sends chunk 0 itself; the
    // loop below asks for the later chunks.
    task->StartUpload(WBID(), 0);
    EXPECT_EQ(WBDocImportTask::kUploading, task->state());
    // The engine answers each echo with the next chunk at its end offset.
    for (size_t i = 1; i < c.ends.size(); ++i)
      ASSERT_TRUE(task->SendChunk(0, c.ends[i - 1], static_cast<int32_t>(i)));
    const std::vector<PostPageDataCommand> sent = Sent();
    ASSERT_EQ(c.ends.size(), sent.size()) << c.name;
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(i, sent[i].chunk.index) << c.name;
      EXPECT_EQ(c.ends[i], sent[i].chunk.endOffset) << c.name;
      EXPECT_EQ(c.ends.back(), sent[i].chunk.total) << c.name;
      EXPECT_EQ(c.kinds[i], sent[i].chunk.kind) << c.name;
      EXPECT_EQ(WBID(77, "alice"), sent[i].chunk.doc);
      EXPECT_TRUE(client_.log.entries[i].send);
    }
    // The last chunk dropped the pending parts.
    EXPECT_EQ(nullptr, task->entries()[0].pending) << c.name;
    // With the total back at 0, both offsets tried next lie outside the pending data.
    EXPECT_EQ(0, task->entries()[0].total) << c.name;
    // Past the end nothing is sent.
    EXPECT_FALSE(task->SendChunk(0, -1, 5)) << c.name;
    EXPECT_FALSE(task->SendChunk(0, 1 << 20, 5)) << c.name;
  }
}

TEST_F(ImportTaskTest, StartUploadRules) {
  struct Case {
    const char* name;
    int32_t state;
    bool known_page;
    size_t sent;
    // -1 stands where no chunk is sent and must not be used as an index.
    int32_t first_page;  // index of the page the chunk names
  } const kCases[] = {
      {"already uploading", WBDocImportTask::kUploading, false, 0, -1},
      {"unknown page starts at the first", WBDocImportTask::kInterrupted, false,
       1, 0},
      {"a named page", WBDocImportTask::kAnalysed, true, 1, 1},
  };
  for (const Case& c : kCases) {
    client_.log.Clear();
    auto task = MakeTask(7, 2);
    task->AddPage(FilePage(0, {}));
    task->AddPage(FilePage(1, {}));
    task->set_state(c.state);
    task->StartUpload(
        c.known_page ? task->entries()[1].page->id() : WBID(12345, "alice"), 0);
    ASSERT_EQ(c.sent, client_.log.entries.size()) << c.name;
    EXPECT_EQ(WBDocImportTask::kUploading, task->state()) << c.name;
    // Guards both lookups: without a sent chunk Sent() is empty and first_page is -1, which the
    // cast would turn into a huge index.
    if (c.sent) {
      EXPECT_EQ(task->entries()[static_cast<size_t>(c.first_page)].page->id(),
                Sent()[0].chunk.page)
          << c.name;
    }
  }
}

TEST_F(ImportTaskTest, DestructionCancelsARunningAnalysis) {
  {
    auto task = MakeTask(7, 1);
    task->AddPage(FilePage(0, {}));
  }
  // No end was reported, so the task still held the analyser when it died. The fixture owns the
  // fake, which is why it can be read after the inner scope.
  EXPECT_EQ((std::vector<int>{9}), analyser_->cancelled);
  EXPECT_EQ(0, analyser_->references);
}

// Hands the analyser's reports to an import task, as the engine does.
class TaskFeeder : public test::RecordingObserver {
 public:
  // Takes the address of the test's pointer because the observer has to exist before the task:
  // Analyse needs the observer, and the task needs the id Analyse returns. The pointer must be
  // filled in before the first report is dispatched, as the handlers do not check it.
  explicit TaskFeeder(WBDocImportTask** task) : task_(task) {}
  void OnTaskBegin(const AnalyseTaskBegin& begin) override {
    (*task_)->OnTaskBegin(begin);
    RecordingObserver::OnTaskBegin(begin);
  }
  void OnPageNums(const AnalysePageNums& nums) override {
    (*task_)->SetPageCount(nums.pageCount);
    RecordingObserver::OnPageNums(nums);
  }
  void OnTaskProgress(const AnalysedPage& page) override {
    (*task_)->AddPage(page);
    RecordingObserver::OnTaskProgress(page);
  }
  void OnTaskEnd(const AnalyseTaskEnd& end) override {
    (*task_)->ReleaseAnalyser();
    // The recorder is told after the task, so once "end" is noted the task has already released
    // its analyser.
    RecordingObserver::OnTaskEnd(end);
  }

 private:
  WBDocImportTask** task_;
};

class ImportFromFileTest : public test::AnalyserEngineFixture {};

TEST_F(ImportFromFileTest, AWhiteboardFileReachesASecondClientChunkByChunk) {
  // Three pages: a 20000-byte picture with a line above it, nothing, text.
  std::vector<std::vector<std::unique_ptr<WBItemImpl>>> pages(3);
  pages[0].push_back(test::MakeSampleItem(10, 1, true, 20000));
  pages[0].push_back(test::MakeSampleItem(0, 2, false));
  pages[2].push_back(test::MakeSampleItem(8, 3, false));
  test::EwbFile file;
  file.kind = 2;
  file.kindExtra = 2;
  for (const auto& items : pages) {
    std::string data(4, '\0');
    // The item count is four bytes with the lowest one last, so setting that byte is enough for
    // the 2, 0 and 1 items used here.
    data[3] = static_cast<char>(items.size());
    for (const auto& item : items) {
      const std::vector<uint8_t> record = test::RecordOf(*item);
      data.append(record.begin(), record.end());
    }
    file.pages.push_back({2, data});
  }
  const base::FilePath path = WriteFile("plan.ewb", test::EncodeEwbFile(file));

  ClientContext alice("alice");
  int error = 1;
  IWBAnalyser* face = Select(path, &error);
  ASSERT_NE(nullptr, face);
  WBDocInfo info;
  info.doc = WBID(500, "alice");
  info.name = "plan";
  WBDocImportTask* raw = nullptr;
  TaskFeeder feeder(&raw);
  const int task_id = face->Analyse(&feeder, path, "", -1, -1, 0);
  ASSERT_GE(task_id, 0);
  auto task =
      std::make_unique<WBDocImportTask>(&alice.context, face, task_id, info);
  raw = task.get();
  feeder.WaitForTaskOver();
  ASSERT_EQ((std::vector<std::string>{"begin", "count", "page", "page", "page",
                                      "end"}),
            feeder.order);
  EXPECT_FALSE(task->has_analyser());
  ASSERT_NE(nullptr, task->doc());
  EXPECT_EQ(2, task->doc()->GetKind());
  EXPECT_EQ(static_cast<int64_t>(test::EncodeEwbFile(file).size()),
            task->info().number);
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(task->entries()[i].page);
    EXPECT_EQ(static_cast<int32_t>(pages[i].size()),
              task->entries()[i].page->GetItemCount());
  }

  // The NewDoc the engine sends; bob loads it as a remote document and
  // alice as her own.
  NewDocCommand new_doc;
  new_doc.info = task->info();
  new_doc.flags = 1;
  new_doc.pages = task->GetPageDescs();
  ClientContext bob("bob");
  auto remote = bob.LoadDoc(new_doc, false);
  // The document now belongs to the test, while the task keeps its entries, which supply the
  // chunks and the pages compared at the end.
  std::unique_ptr<WBClientDoc> own = task->TakeDoc();
  ASSERT_TRUE(own->Load(new_doc, true, true));
  // The loop below reads every entry as a chunk, so anything logged earlier has to go.
  alice.log.Clear();

  // One chunk in flight: each echo is answered with the next chunk.
  task->StartUpload(WBID(), 0);
  size_t delivered = 0;
  // The log serves as the queue: SendChunk appends to it inside the loop, and the loop ends when a
  // delivered chunk is answered with nothing, after the last page.
  while (delivered < alice.log.entries.size()) {
    PostPageDataCommand chunk = alice.log.At<PostPageDataCommand>(delivered++);
    chunk.sender = "alice";
    // `delivered` has already moved past this chunk, so equality means that no further one was
    // sent before its echo.
    EXPECT_EQ(delivered, alice.log.entries.size());
    ASSERT_GE(own->ApplyPostPageData(chunk), 0);
    ASSERT_EQ(0, remote->ApplyPostPageData(chunk));
    const int32_t page = task->FindPageIndex(chunk.chunk.page.number);
    if (chunk.chunk.endOffset < chunk.chunk.total) {
      EXPECT_EQ(kPageReceivingOwn, own->GetPage(page)->GetState());
      // The next chunk starts where this one ended. On page 0 the ends are 8192, 16384, the end of
      // the picture's record and the total.
      task->SendChunk(page, chunk.chunk.endOffset,
                      static_cast<int32_t>(chunk.chunk.index) + 1);
    } else if (page + 1 < 3) {
      // A finished page leads to the next one at offset 0 with chunk index 0. Page 1 has no items
      // but still sends its four count bytes, without which it would never load.
      task->SendChunk(page + 1, 0, 0);
    }
  }
  // Page 0: three chunks of the picture (it ends a chunk), then the line;
  // one chunk for each other page.
  EXPECT_EQ(6u, delivered);
  EXPECT_TRUE(own->IsReady());
  EXPECT_TRUE(remote->IsReady());
  for (int32_t i = 0; i < 3; ++i) {
    const auto& sent = *task->entries()[static_cast<size_t>(i)].page;
    EXPECT_EQ(test::ItemDigest(sent),
              test::ItemDigest(*static_cast<WBClientPage*>(remote->GetPage(i))))
        << i;
    EXPECT_EQ(test::ItemDigest(sent),
              test::ItemDigest(*static_cast<WBClientPage*>(own->GetPage(i))))
        << i;
  }
  // At the end of the scope `own`, declared later, would be destroyed before the task; the
  // explicit resets end the task while the document it gave away still exists.
  task.reset();
  own.reset();
}

}  // namespace
}  // namespace wb
