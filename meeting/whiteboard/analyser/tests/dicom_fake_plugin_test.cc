// The DICOM analyser over the renderers' recording stand-in plug-in beside
// this program: a frame the plug-in cannot give.
#include <cstring>
#include <fstream>
#include <string>

#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/analyser/wb_dicom_analyser.h"

namespace wb::test {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DicomAnalyserFakePluginTest : public AnalyserEngineFixture {};

TEST_F(DicomAnalyserFakePluginTest, AFrameWithoutPixelsStillMakesItsPage) {
  WBDicomAnalyser* analyser = WBDicomAnalyser::Get();
  ASSERT_NE(nullptr, analyser);
  ASSERT_TRUE(analyser->Initialize());
  // Three 2 x 1 frames; the middle one cannot be given.
  const base::FilePath file = WriteFile("three.dcm", "FAKE 3 2 1 0080 1");
  RecordingObserver observer;
  const int task = analyser->Analyse(&observer, file, "", -1, -1, 0);
  ASSERT_GE(task, 0);
  // The observer is filled while the task runs, so the test waits for the task and then the
  // analyser's thread before reading it.
  observer.WaitForTaskOver();
  WaitForAnalyserThread();
  analyser->CancelTask(task);
  // One page call per frame is expected, the failed one included, so page numbers keep matching
  // frames.
  EXPECT_EQ((std::vector<std::string>{"begin", "count", "page", "page", "page",
                                      "end"}),
            observer.order);
  // Stops the test here on a wrong count, since the loop indexes three pages.
  ASSERT_EQ(3u, observer.pages.size());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const AnalysedPage& page = observer.pages[i];
    EXPECT_EQ(2, page.width);
    EXPECT_EQ(1, page.height);
    // Frame 1 keeps its 2 x 1 page size but has a pixel size of 0 x 0, no data and format -1.
    const bool pictured = i != 1;
    EXPECT_EQ(pictured ? 2 : 0, page.pixelWidth);
    EXPECT_EQ(pictured ? 1 : 0, page.pixelHeight);
    EXPECT_EQ(pictured, page.secondaryData != nullptr);
    EXPECT_EQ(pictured ? 1 : -1, page.secondaryFormat);
  }
  // A lost frame doesn't fail the task.
  EXPECT_EQ(0, observer.ends.at(0).result);
}

}  // namespace
}  // namespace wb::test
