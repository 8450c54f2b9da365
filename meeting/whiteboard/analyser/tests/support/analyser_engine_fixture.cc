#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"

#include "base/bind.h"
#include "base/file_util.h"
#include "base/location.h"
#include "base/waitable_event.h"
#include "meeting/whiteboard/analyser/wb_analyser_shared.h"

namespace wb::test {

void AnalyserEngineFixture::SetUp() {
  ASSERT_TRUE(dir_.CreateUniqueTempDir());
  engine_ = new WBAnalyserEngine();
  engine_->AddRef();
  ASSERT_TRUE(engine_->StartTask(dir_.GetPath()));
}

void AnalyserEngineFixture::TearDown() {
  if (engine_) {
    engine_->CancelAllTasks();
    engine_->Release();
  }
}

base::FilePath AnalyserEngineFixture::WriteFile(const std::string& name,
                                                const std::string& bytes) {
  const base::FilePath path = dir_.GetPath().Append(name);
  EXPECT_TRUE(base::WriteFile(path, bytes));
  return path;
}

IWBAnalyser* AnalyserEngineFixture::Select(const base::FilePath& file,
                                           int* error,
                                           bool presentation) {
  return engine_->SelectAnalyser(engine_, file, error, 0, presentation);
}

void AnalyserEngineFixture::WaitForAnalyserThread() {
  base::WaitableEvent done;
  ASSERT_TRUE(WBSharedData::Get()->task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done))));
  done.Wait();
}

}  // namespace wb::test
