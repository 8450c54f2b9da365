// A program with no "dcmtk" plug-in beside it: DICOM files cannot be
// imported.
#include <string>

#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/analyser/wb_dicom_analyser.h"
#include "plugins/dcmtk/tests/test_dicom_files.h"

namespace wb::test {
namespace {

class DicomWithoutPluginTest : public AnalyserEngineFixture {};

TEST_F(DicomWithoutPluginTest, InitialisationFailsAndTasksFail) {
  WBDicomAnalyser* analyser = WBDicomAnalyser::Get();
  ASSERT_NE(nullptr, analyser);
  EXPECT_FALSE(analyser->Initialize());
  const std::string path = dir_.GetPath().Append("three.dcm").value();
  ASSERT_TRUE(testing::WriteDicom(path, testing::ThreeFrameLayout()));
  int error = 0;
  IWBAnalyser* face = Select(base::FilePath(path), &error);
  ASSERT_NE(nullptr, face);
  RecordingObserver observer;
  const int task =
      face->Analyse(&observer, base::FilePath(path), "", -1, -1, 0);
  ASSERT_GE(task, 0);
  observer.WaitForTaskOver();
  face->CancelTask(task);
  face->Release();
  EXPECT_EQ((std::vector<std::string>{"begin"}), observer.order);
  ASSERT_EQ(1u, observer.begins.size());
  EXPECT_EQ(-1, observer.begins[0].result);
  EXPECT_EQ(5, observer.begins[0].docKind);
  EXPECT_EQ(2, observer.begins[0].docKindExtra);
}

}  // namespace
}  // namespace wb::test
