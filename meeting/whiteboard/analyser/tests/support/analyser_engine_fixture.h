// A started analyser engine on a test's own UI loop, with a temporary folder
// for the files the test writes.
#ifndef MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_ANALYSER_ENGINE_FIXTURE_H_
#define MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_ANALYSER_ENGINE_FIXTURE_H_

#include <string>

#include "base/file_path.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/wb_analyser_engine.h"

namespace wb::test {

class AnalyserEngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes |bytes| to |name| in the temporary folder.
  base::FilePath WriteFile(const std::string& name, const std::string& bytes);
  // The face for |file| (null with *error on refusal).
  IWBAnalyser* Select(const base::FilePath& file,
                      int* error,
                      bool presentation = false);
  // Returns once every task queued so far on "wb_doc_analyze" has run, so
  // their notifications wait in this thread's queue.
  void WaitForAnalyserThread();

  base::MessageLoop loop_;
  base::ScopedTempDir dir_;
  WBAnalyserEngine* engine_ = nullptr;
};

}  // namespace wb::test

#endif  // MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_ANALYSER_ENGINE_FIXTURE_H_
