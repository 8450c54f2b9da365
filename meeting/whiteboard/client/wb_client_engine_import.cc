// The engine's imports: opening a file, image data or a blank document
// through the document analysers, and the analysers' reports, which fill
// the import task's document until it is announced to the room.
#include <algorithm>
#include <utility>

#include "base/file_path.h"
#include "core/jbase/logging_time.h"
#include "meeting/whiteboard/analyser/wb_analyser_engine.h"
#include "meeting/whiteboard/client/wb_client_engine.h"

namespace wb {

namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int WBClientEngine::CheckCanImport() const {
  if (!IsConnected())
    return kWBNotConnected;
  if (IsAnalysing())
    return kWBImportRunning;
  if (!HasAuthority())
    return kWBNoAuthority;
  if (IsLocked())
    return kWBLocked;
  if (!analyser_)
    return kWBAnalyserNotReady;
  return kWBOk;
}

WBID WBClientEngine::NewDocId() const {
  WBID id;
  do {
    id = WBID(context_.DrawIdNumber(), context_.user_id());
  } while (FindClientDoc(id) || FindImportTask(id));
  return id;
}

WBDocInfo WBClientEngine::NewDocInfo(const std::string& name,
                                     const std::string& source) const {
  WBDocInfo info;
  info.doc = NewDocId();
  info.renamer = context_.user_id();
  info.name = name;
  info.text = source;
  return info;
}

int WBClientEngine::StartImport(IWBAnalyser* analyser,
                                int task_id,
                                const WBDocInfo& info,
                                const std::string& text,
                                uint8_t flag,
                                WBID* id) {
  if (task_id == -1 && info.kind != 1) {
    analyser->Release();
    return kWBRefused;
  }
  auto task =
      std::make_unique<WBDocImportTask>(&context_, analyser, task_id, info);
  task->set_option_text(text);
  task->set_flag2(flag);
  tasks_.push_back(std::move(task));
  context_.SetFlag(kEngineAnalysing | kEngineImportPending, true);
  if (id)
    *id = info.doc;
  return kWBOk;
}

int WBClientEngine::OpenDocument(const std::string& path,
                                 const std::string& text,
                                 bool* is_virtual_printer,
                                 uint8_t flag,
                                 WBID* id) {
  if (path.empty())
    return kWBBadInput;
  if (const int check = CheckCanImport(); check != kWBOk)
    return check;
  int error = kWBRefused;
  IWBAnalyser* analyser = analyser_->SelectAnalyser(
      analyser_, base::FilePath(path), &error, 0, true);
  if (!analyser)
    return error;
  if (is_virtual_printer)
    *is_virtual_printer = analyser->GetKind() == 2;
  const WBDocInfo info = NewDocInfo(BaseName(path), path);
  const int task_id =
      analyser->Analyse(this, base::FilePath(path), text, -1, -1, 0);
  return StartImport(analyser, task_id, info, text, flag, id);
}

int WBClientEngine::OpenDocumentData(const void* data,
                                     size_t size,
                                     const std::string& name,
                                     int32_t data_kind,
                                     int32_t value1,
                                     int32_t value2,
                                     WBID* id) {
  if (const int check = CheckCanImport(); check != kWBOk)
    return check;
  if (data_kind == 4 || data_kind == 7 || data_kind == 9 || data_kind == -1)
    return kWBBadInput;
  int error = kWBRefused;
  IWBAnalyser* analyser = analyser_->SelectAnalyserWithData(
      analyser_, data, size, data_kind, value1, value2, &error);
  if (!analyser)
    return error;
  const WBDocInfo info = NewDocInfo(name, name);
  const int task_id = analyser->Analyse(this, base::FilePath(), std::string(),
                                        data_kind, value1, value2);
  return StartImport(analyser, task_id, info, std::string(), 1, id);
}

int WBClientEngine::NewDocument(const std::string& name,
                                const std::string& default_name,
                                int32_t width,
                                int32_t height,
                                int32_t pages,
                                WBID* id) {
  if (const int check = CheckCanImport(); check != kWBOk)
    return check;
  int error = kWBRefused;
  IWBAnalyser* analyser =
      analyser_->SelectAnalyser(analyser_, base::FilePath(), &error, 0, true);
  if (!analyser)
    return error;
  WBDocInfo info = NewDocInfo(name, name != default_name ? name : "");
  info.value2 = width;
  info.value3 = height;
  info.kind = 1;
  const int task_id = analyser->Analyse(this, base::FilePath(), std::string(),
                                        width, height, pages);
  // A blank document's task is kept even when the analysis did not start:
  // closing the coming document drops it.
  return StartImport(analyser, task_id, info, std::string(), 1, id);
}

WBDocImportTask* WBClientEngine::FindImportTask(const WBID& id) const {
  for (const auto& task : tasks_) {
    if (task->info().doc == id)
      return task.get();
  }
  return nullptr;
}

WBDocImportTask* WBClientEngine::FindTaskById(int task_id) const {
  if (task_id == -1)
    return nullptr;
  for (const auto& task : tasks_) {
    if (task->analyser_task_id() == task_id)
      return task.get();
  }
  return nullptr;
}

void WBClientEngine::RemoveTask(const WBDocImportTask* task) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(),
                         [&](const auto& t) { return t.get() == task; });
  if (it != tasks_.end())
    tasks_.erase(it);
}

void WBClientEngine::DropAllTasks() {
  tasks_.clear();
  context_.SetFlag(kEngineAnalysing | kEngineImportPending, false);
}

std::string WBClientEngine::GetImportName(const WBID& id) const {
  WBDocImportTask* task = FindImportTask(id);
  return task ? task->info().name : std::string();
}

std::string WBClientEngine::GetImportSourcePath(const WBID& id) const {
  WBDocImportTask* task = FindImportTask(id);
  return task ? task->info().text : std::string();
}

int32_t WBClientEngine::GetImportPageCount(const WBID& id) const {
  WBDocImportTask* task = FindImportTask(id);
  if (!task)
    return -1;
  int32_t count = 0;
  for (const auto& entry : task->entries())
    count += entry.page ? 1 : 0;
  return count;
}

int32_t WBClientEngine::GetImportPageTotal(const WBID& id) const {
  WBDocImportTask* task = FindImportTask(id);
  return task ? static_cast<int32_t>(task->entries().size()) : -1;
}

int32_t WBClientEngine::GetImportLastPageIndex(const WBID& id) const {
  const int32_t count = GetImportPageCount(id);
  return count < 0 ? -1 : count - 1;
}

void WBClientEngine::OnTaskBegin(const AnalyseTaskBegin& begin) {
  WBDocImportTask* task = FindTaskById(begin.taskId);
  if (!task)
    return;
  task->OnTaskBegin(begin);
  const WBID id = task->info().doc;
  Notify([&](IWBClientObserver* o) { o->OnImportBegin(begin.result, id); });
  if (begin.result == 0)
    return;
  // An analysis that could not begin sends nothing more: the import ends
  // here, with its error, so that the next one can start at once.
  LOGGING_TIME(logging::LOG_WARNING, loggingtime::ROTATION_DAILY, "wb")
      << "import refused: the file could not be read (" << begin.result << ")";
  if (WBDocImportTask* still = FindTaskById(begin.taskId))
    RemoveTask(still);
  context_.SetFlag(kEngineAnalysing | kEngineImportPending, false);
  Notify([&](IWBClientObserver* o) { o->OnImportEnd(begin.result, id); });
}

void WBClientEngine::OnPageNums(const AnalysePageNums& nums) {
  WBDocImportTask* task = FindTaskById(nums.taskId);
  if (!task || task->SetPageCount(nums.pageCount))
    return;
  // More pages than a document may have: the import ends here.
  LOGGING_TIME(logging::LOG_WARNING, loggingtime::ROTATION_DAILY, "wb")
      << "import refused: " << nums.pageCount << " pages";
  const WBID id = task->info().doc;
  RemoveTask(task);
  context_.SetFlag(kEngineAnalysing | kEngineImportPending, false);
  Notify([&](IWBClientObserver* o) { o->OnImportEnd(kWBRefused, id); });
}

void WBClientEngine::OnTaskProgress(const AnalysedPage& page) {
  WBDocImportTask* task = FindTaskById(page.taskId);
  if (!task)
    return;
  task->AddPage(page);
  const WBID id = task->info().doc;
  const int32_t pages = GetImportPageCount(id);
  Notify([&](IWBClientObserver* o) {
    o->OnImportProgress(id, page.pageIndex, pages);
  });
}

void WBClientEngine::OnTaskEnd(const AnalyseTaskEnd& end) {
  context_.SetFlag(kEngineAnalysing, false);
  WBDocImportTask* task = FindTaskById(end.taskId);
  if (!task)
    return;
  if (task->has_analyser() && task->doc())
    task->ReleaseAnalyser();
  const WBID id = task->info().doc;
  int result = end.result;
  if (result == 0 && GetImportPageCount(id) <= 0)
    result = kWBRefused;
  if (result == 0) {
    if (IsConnected()) {
      task->set_state(WBDocImportTask::kAnalysed);
      SendNewDoc(task);
    } else {
      task->set_state(WBDocImportTask::kAnalysedOffline);
    }
  }
  Notify([&](IWBClientObserver* o) { o->OnImportEnd(result, id); });
}

}  // namespace wb
