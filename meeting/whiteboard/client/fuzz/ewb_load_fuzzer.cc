// Arbitrary bytes as a whiteboard file, analysed by the real analysers and
// taken into a new document by an import task, whose pages read their
// items from the file's page windows; then the pages' data is cut as for an
// upload. Nothing may crash, and every page's items must come from inside
// its own window (their records, written again, fit into it, but for the
// replacement of invalid UTF-8 in texts).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/analyser/wb_analyser.h"
#include "meeting/whiteboard/analyser/wb_analyser_engine.h"
#include "meeting/whiteboard/client/wb_doc_import_task.h"
#include "meeting/whiteboard/client/wb_engine_context.h"
#include "meeting/whiteboard/common/wb_item.h"

namespace {

// Keeps where the last sent chunk ended.
class LastChunk : public wb::IWhiteboardEngine::Observer {
 public:
  void SendCommand(const wb::WBCommand& command, bool) override {
    const auto& post = static_cast<const wb::PostPageDataCommand&>(command);
    end = post.chunk.endOffset;
    total = post.chunk.total;
  }
  int32_t end = 0;
  int32_t total = 0;
};

struct Env {
  Env() {
    wb::WBAnalyser::SetPagePauseForTesting(base::TimeDelta());
    if (!dir.CreateUniqueTempDir())
      abort();
    file = dir.GetPath().Append("input.ewb");
    engine = new wb::WBAnalyserEngine();
    engine->AddRef();
    if (!engine->StartTask(dir.GetPath()))
      abort();
    context.set_user_id("alice");
    context.set_command_observer(&sink);
  }

  base::MessageLoop loop;
  base::ScopedTempDir dir;
  base::FilePath file;
  wb::WBAnalyserEngine* engine = nullptr;
  LastChunk sink;
  wb::WBEngineContext context;
};

void Check(bool condition, int line = __builtin_LINE()) {
  if (!condition) {
    fprintf(stderr, "check failed at line %d\n", line);
    abort();
  }
}

class Feeder : public wb::test::RecordingObserver {
 public:
  explicit Feeder(wb::WBDocImportTask** task) : task_(task) {}
  void OnTaskBegin(const wb::AnalyseTaskBegin& begin) override {
    (*task_)->OnTaskBegin(begin);
    RecordingObserver::OnTaskBegin(begin);
  }
  void OnPageNums(const wb::AnalysePageNums& nums) override {
    (*task_)->SetPageCount(nums.pageCount);
    RecordingObserver::OnPageNums(nums);
  }
  void OnTaskProgress(const wb::AnalysedPage& page) override {
    (*task_)->AddPage(page);
    RecordingObserver::OnTaskProgress(page);
  }
  void OnTaskEnd(const wb::AnalyseTaskEnd& end) override {
    (*task_)->ReleaseAnalyser();
    RecordingObserver::OnTaskEnd(end);
  }

 private:
  wb::WBDocImportTask** task_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Env* env = new Env();
  if (size == 0)
    return 0;
  Check(base::WriteFile(
      env->file, std::string(reinterpret_cast<const char*>(data), size)));
  int error = 1;
  wb::IWBAnalyser* face =
      env->engine->SelectAnalyser(env->engine, env->file, &error, 0, false);
  Check(face != nullptr);
  wb::WBDocImportTask* raw = nullptr;
  Feeder feeder(&raw);
  const int task_id = face->Analyse(&feeder, env->file, "", -1, -1, 0);
  Check(task_id >= 0);
  auto task = std::make_unique<wb::WBDocImportTask>(&env->context, face,
                                                    task_id, wb::WBDocInfo());
  raw = task.get();
  feeder.WaitForTaskOver();
  task->ReleaseAnalyser();
  for (size_t i = 0; i < task->entries().size(); ++i) {
    const auto& entry = task->entries()[i];
    if (!entry.page)
      continue;
    int64_t records = 4;
    // A text's invalid UTF-8 is read as U+FFFD, which is written back as
    // three bytes: each replacement may have come from a single byte.
    int64_t replaced = 0;
    for (const auto& item : entry.page->items()) {
      records += item->Serialize().TotalSize();
      if (item->GetType() == wb::kItemText) {
        for (base::char16 unit : item->GetText())
          replaced += unit == 0xFFFD ? 2 : 0;
      }
    }
    Check(i < feeder.pages.size() || entry.page->items().empty());
    int64_t window = 0;
    for (const wb::AnalysedPage& page : feeder.pages) {
      if (page.pageIndex == static_cast<int32_t>(i) && page.primaryData)
        window = page.primaryData->size();
    }
    Check(entry.page->items().empty() || records - replaced <= window);
    // Cut the page as an upload would, chunk after chunk: the chunks tile
    // the page data.
    int64_t offset = 0;
    for (int32_t chunk = 0;; ++chunk) {
      if (!task->SendChunk(static_cast<int32_t>(i), offset, chunk))
        break;
      Check(env->sink.end > offset && env->sink.total == records);
      offset = env->sink.end;
      if (offset >= env->sink.total)
        break;
    }
    Check(offset == records);
  }
  return 0;
}
