#include "meeting/whiteboard/analyser/wb_analyser_engine.h"

#include "base/file_path.h"
#include "base/run_loop.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/analyser/wb_analyser_shared.h"

namespace wb {
namespace {

using test::AnalyserEngineFixture;
using test::RecordingObserver;

class AnalyserEngineTest : public AnalyserEngineFixture {
 protected:
  IWBAnalyser* EmptyFace() {
    int error = 1;
    IWBAnalyser* face = Select(base::FilePath(), &error);
    EXPECT_EQ(0, error);
    return face;
  }
};

TEST_F(AnalyserEngineTest,
       FacesShareTheEngineReferenceAndTheLastReleaseStopsIt) {
  IWBAnalyser* first = EmptyFace();
  IWBAnalyser* second = EmptyFace();
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(0, first->GetKind());
  EXPECT_EQ(2, first->Release());
  EXPECT_EQ(1, second->Release());
  // The engine still works on the creator's reference.
  RecordingObserver observer;
  IWBAnalyser* face = EmptyFace();
  ASSERT_NE(-1, face->Analyse(&observer, base::FilePath(), "", 10, 10, 1));
  observer.WaitForTaskOver();
  EXPECT_EQ(1u, observer.pages.size());
  face->Release();
  // The last reference stops the analysers before the engine goes.
  EXPECT_EQ(0, engine_->Release());
  engine_ = nullptr;
  EXPECT_EQ(nullptr, WBSharedData::Get());
}

TEST_F(AnalyserEngineTest, StartAndStopAreRefusedWhenRepeated) {
  EXPECT_FALSE(engine_->StartTask(dir_.GetPath()));
  EXPECT_EQ(0, engine_->CancelAllTasks());
  EXPECT_EQ(-1, engine_->CancelAllTasks());
  int error = 0;
  EXPECT_EQ(nullptr, Select(base::FilePath(), &error));
  EXPECT_EQ(-11, error);
  error = 0;
  const char bytes[] = "\xff\xd8";
  EXPECT_EQ(nullptr, engine_->SelectAnalyserWithData(engine_, bytes, 2, 1, 1, 1,
                                                     &error));
  EXPECT_EQ(-11, error);
  // Started again, with fresh analysers and a new analyser thread.
  ASSERT_TRUE(engine_->StartTask(dir_.GetPath()));
  IWBAnalyser* face = EmptyFace();
  ASSERT_NE(nullptr, face);
  RecordingObserver observer;
  ASSERT_GE(face->Analyse(&observer, base::FilePath(), "", 5, 5, 1), 0);
  observer.WaitForTaskOver();
  EXPECT_EQ((std::vector<std::string>{"begin", "count", "page", "end"}),
            observer.order);
  face->Release();
}

TEST_F(AnalyserEngineTest, BusyAnalyserRefusesUntilTheTaskIsCancelled) {
  IWBAnalyser* face = EmptyFace();
  RecordingObserver observer;
  const int task = face->Analyse(&observer, base::FilePath(), "", 100, 50, 1);
  ASSERT_GE(task, 0);
  EXPECT_EQ(-1, face->Analyse(&observer, base::FilePath(), "", 100, 50, 1));
  observer.WaitForTaskOver();
  // Ended, but still current until its owner cancels it.
  EXPECT_EQ(-1, face->Analyse(&observer, base::FilePath(), "", 100, 50, 1));
  EXPECT_EQ(-1, face->CancelTask(task + 1000));
  EXPECT_EQ(0, face->CancelTask(task));
  EXPECT_EQ(-1, face->CancelTask(task));
  RecordingObserver next;
  const int next_task = face->Analyse(&next, base::FilePath(), "", 100, 50, 1);
  EXPECT_GT(next_task, task);
  // An old id leaves the new task alone.
  EXPECT_EQ(-1, face->CancelTask(task));
  next.WaitForTaskOver();
  EXPECT_EQ(1u, next.ends.size());
  face->Release();
}

TEST_F(AnalyserEngineTest, TaskIdsContinueAcrossEngines) {
  IWBAnalyser* face = EmptyFace();
  RecordingObserver observer;
  const int task = face->Analyse(&observer, base::FilePath(), "", 1, 1, 0);
  observer.WaitForTaskOver();
  face->Release();
  // With the analyser thread running and the task still current.
  engine_->Release();

  engine_ = new WBAnalyserEngine();
  engine_->AddRef();
  int error = 0;
  EXPECT_EQ(nullptr, Select(base::FilePath(), &error));
  EXPECT_EQ(-11, error);
  ASSERT_TRUE(engine_->StartTask(dir_.GetPath()));
  face = EmptyFace();
  RecordingObserver later;
  EXPECT_EQ(task + 1, face->Analyse(&later, base::FilePath(), "", 1, 1, 0));
  later.WaitForTaskOver();
  face->Release();
}

TEST_F(AnalyserEngineTest, ThePdfFaceReachesThePdfAnalyser) {
  int error = 1;
  IWBAnalyser* pdf = Select(WriteFile("p.pdf", "%PDF-1.4"), &error);
  ASSERT_NE(nullptr, pdf);
  EXPECT_EQ(0, error);
  EXPECT_EQ(5, pdf->GetKind());
  RecordingObserver observer;
  const int task =
      pdf->Analyse(&observer, dir_.GetPath().Append("p.pdf"), "", -1, -1, 0);
  ASSERT_GE(task, 0);
  observer.WaitForTaskOver();
  // A header alone is no document.
  EXPECT_EQ((std::vector<std::string>{"begin"}), observer.order);
  ASSERT_EQ(1u, observer.begins.size());
  EXPECT_EQ(-1, observer.begins[0].result);
  EXPECT_EQ(3, observer.begins[0].docKind);
  EXPECT_EQ(0, pdf->CancelTask(task));
  EXPECT_EQ(-1, pdf->CancelTask(task));
  pdf->Release();
}

TEST_F(AnalyserEngineTest, ImageFacesReachTheImageAnalysers) {
  int error = 1;
  IWBAnalyser* image = Select(WriteFile("p.gif", "GIF89a"), &error);
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(3, image->GetKind());
  RecordingObserver observer;
  EXPECT_GE(
      image->Analyse(&observer, dir_.GetPath().Append("p.gif"), "", -1, -1, 0),
      0);
  observer.WaitForTaskOver();
  ASSERT_EQ(1u, observer.begins.size());
  EXPECT_EQ(-1, observer.begins[0].result);
  EXPECT_TRUE(observer.pages.empty());
  image->Release();

  const char bytes[] = "\x89PNG";
  EXPECT_EQ(nullptr, engine_->SelectAnalyserWithData(engine_, bytes, 4, -1, 1,
                                                     1, &error));
  IWBAnalyser* in_memory =
      engine_->SelectAnalyserWithData(engine_, bytes, 4, 2, 1, 1, &error);
  ASSERT_NE(nullptr, in_memory);
  EXPECT_EQ(0, error);
  EXPECT_EQ(3, in_memory->GetKind());
  RecordingObserver data;
  EXPECT_GE(in_memory->Analyse(&data, base::FilePath(), "", -1, -1, 0), 0);
  data.WaitForTaskOver();
  ASSERT_EQ(1u, data.pages.size());
  EXPECT_EQ(2, data.pages[0].primaryFormat);
  EXPECT_EQ(4, data.pages[0].primaryData->size());
  in_memory->Release();
}

// Empty documents: begin (kind 1, 1, zero attributes), the count, the pages
// and the end, in that order.
TEST_F(AnalyserEngineTest, EmptyDocumentsReportTheirPages) {
  struct Case {
    int width, height, count;
    size_t pages;
  } const kCases[] = {{1024, 768, 3, 3}, {800, 600, 0, 0}, {800, 600, -2, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.count);
    IWBAnalyser* face = EmptyFace();
    RecordingObserver observer;
    const int task = face->Analyse(&observer, base::FilePath(), "", c.width,
                                   c.height, c.count);
    ASSERT_GE(task, 0);
    observer.WaitForTaskOver();
    EXPECT_FALSE(observer.wrong_thread);
    ASSERT_EQ(1u, observer.begins.size());
    EXPECT_EQ(0, observer.begins[0].result);
    EXPECT_EQ(1, observer.begins[0].docKind);
    EXPECT_EQ(1, observer.begins[0].docKindExtra);
    EXPECT_EQ(task, observer.begins[0].taskId);
    EXPECT_EQ(WBDocAttributes().source_size(),
              observer.begins[0].attributes.source_size());
    for (uint8_t byte : observer.begins[0].attributes.bytes) {
      ASSERT_EQ(0, byte);
    }
    ASSERT_EQ(1u, observer.counts.size());
    EXPECT_EQ(c.count, observer.counts[0].pageCount);
    ASSERT_EQ(c.pages, observer.pages.size());
    for (size_t i = 0; i < c.pages; ++i) {
      const AnalysedPage& page = observer.pages[i];
      EXPECT_EQ(static_cast<int>(i), page.pageIndex);
      EXPECT_EQ(task, page.taskId);
      EXPECT_EQ(c.width, page.width);
      EXPECT_EQ(c.height, page.height);
      EXPECT_EQ(1, page.stepCount);
      EXPECT_EQ(0, page.pixelWidth);
      EXPECT_EQ(nullptr, page.primaryData);
    }
    ASSERT_EQ(1u, observer.ends.size());
    EXPECT_EQ(0, observer.ends[0].result);
    EXPECT_EQ(task, observer.ends[0].taskId);
    EXPECT_EQ("end", observer.order.back());
    EXPECT_EQ(0, face->CancelTask(task));
    face->Release();
  }
}

TEST_F(AnalyserEngineTest, CancelledTaskDeliversNothingMore) {
  IWBAnalyser* face = EmptyFace();
  RecordingObserver observer;
  const int task = face->Analyse(&observer, base::FilePath(), "", 10, 10, 3);
  // All five notifications wait in this thread's queue.
  WaitForAnalyserThread();
  observer.on_page = [&](const AnalysedPage&) {
    EXPECT_EQ(0, face->CancelTask(task));
  };
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"begin", "count", "page"}),
            observer.order);
  face->Release();
}

TEST_F(AnalyserEngineTest, StoppingDropsQueuedNotifications) {
  IWBAnalyser* face = EmptyFace();
  RecordingObserver observer;
  ASSERT_GE(face->Analyse(&observer, base::FilePath(), "", 10, 10, 2), 0);
  WaitForAnalyserThread();
  EXPECT_EQ(0, engine_->CancelAllTasks());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(observer.order.empty());
  // The face outlives the stop and refuses tasks.
  EXPECT_EQ(-1, face->Analyse(&observer, base::FilePath(), "", 10, 10, 2));
  face->Release();
}

TEST_F(AnalyserEngineTest, StoppingDropsTasksNotYetRun) {
  IWBAnalyser* face = EmptyFace();
  RecordingObserver observer;
  ASSERT_GE(face->Analyse(&observer, base::FilePath(), "", 10, 10, 2), 0);
  EXPECT_EQ(0, engine_->CancelAllTasks());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(observer.order.empty());
  face->Release();
}

}  // namespace
}  // namespace wb
