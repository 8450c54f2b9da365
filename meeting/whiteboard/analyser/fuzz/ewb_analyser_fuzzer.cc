// Arbitrary bytes as a whiteboard file, opened by the whiteboard-file
// analyser: every notification must be consistent and every page window
// must lie inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/analyser/wb_analyser.h"
#include "meeting/whiteboard/analyser/wb_analyser_engine.h"

namespace {

// Built once and kept for all inputs, so each run reuses the started engine and overwrites the
// same input file.
struct Env {
  Env() {
    wb::WBAnalyser::SetPagePauseForTesting(base::TimeDelta());
    if (!dir.CreateUniqueTempDir()) {
      abort();
    }
    file = dir.GetPath().Append("input.ewb");
    engine = new wb::WBAnalyserEngine();
    // This reference is never released, which keeps the engine alive between inputs.
    engine->AddRef();
    if (!engine->StartTask(dir.GetPath())) {
      abort();
    }
  }

  base::MessageLoop loop;
  base::ScopedTempDir dir;
  base::FilePath file;
  wb::WBAnalyserEngine* engine = nullptr;
};

// Aborts so that the fuzzer records the input as a crash.
void Check(bool condition) {
  if (!condition) {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Env* env = new Env();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Check(base::WriteFile(env->file, bytes));
  int error = 1;
  wb::IWBAnalyser* face =
      env->engine->SelectAnalyser(env->engine, env->file, &error, 0, false);
  // An empty file gets no analyser, so there is nothing to release.
  if (size == 0) {
    Check(face == nullptr && error == -8);
    return 0;
  }
  // Any other content is accepted at selection; bad bytes show up later, as a failed begin.
  Check(face != nullptr && face->GetKind() == 7);

  wb::test::RecordingObserver observer;
  const int task = face->Analyse(&observer, env->file, "", -1, -1, 0);
  Check(task >= 0);
  // The observer lives on this stack frame, and its records are complete only once the task is
  // over.
  observer.WaitForTaskOver();

  Check(!observer.wrong_thread);
  Check(observer.begins.size() == 1 && observer.order.front() == "begin");
  // After a failed begin nothing else may follow.
  if (observer.begins[0].result != 0) {
    Check(observer.order.size() == 1);
  } else {
    Check(observer.begins[0].attributes.source_size() ==
          static_cast<int64_t>(size));
    Check(observer.counts.size() == 1 && observer.order[1] == "count");
    // A file may announce at most one page per 8 bytes: 100 bytes allow 12 pages, 7 bytes none.
    Check(observer.counts[0].pageCount >= 0 &&
          static_cast<size_t>(observer.counts[0].pageCount) <= size / 8);
    Check(observer.ends.size() == 1 && observer.order.back() == "end");
    // The 3 are begin, count and end, so 4 pages make 7 notifications.
    Check(observer.order.size() == observer.pages.size() + 3);
    // A task that ends with an error may deliver fewer pages than announced, but those must still
    // be numbered from 0 without gaps.
    if (observer.ends[0].result == 0) {
      Check(observer.pages.size() ==
            static_cast<size_t>(observer.counts[0].pageCount));
    }
    for (size_t i = 0; i < observer.pages.size(); ++i) {
      const wb::AnalysedPage& page = observer.pages[i];
      Check(page.pageIndex == static_cast<int>(i) && page.taskId == task);
      Check(page.primaryData != nullptr);
      // One past the window's last byte, so it may equal the file size.
      const int64_t end =
          page.primaryData->base_offset() + page.primaryData->size();
      Check(page.primaryData->base_offset() >= 0 &&
            end <= static_cast<int64_t>(size));
    }
  }
  // Cancelling a finished task must still answer 0.
  Check(face->CancelTask(task) == 0);
  face->Release();
  return 0;
}
