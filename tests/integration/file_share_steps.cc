// The file-share steps of the headless client, on the engine's file-share
// interface:
//   share_file     path, [start (true)]: an upload of the local file; once
//                  its MD5 is known (the "upload_added" report) a started
//                  one registers with the room's file store
//   download_file  record ({sharer, filename, size, md5}, as
//                  "upload_added" prints it), save_path: a download of that
//                  shared file into the save file, resumed from what it
//                  holds
//   pause, resume  kind ("upload" or "download"), id
// Every callback of the interface is printed as
//   {"event":"file_share","report":...,"id":...}
// with "done" and "total" for the progress reports ("upload_verify",
// "upload_progress", "download_progress", "download_verify"), the record
// for "upload_added", nothing more for "upload_completed" and "error" for
// "download_completed".
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/weak_ptr.h"
#include "meeting/conference/common/engine/file_share_callbacks.h"
#include "tests/integration/step_ops.h"

namespace integration {

namespace {

using nlohmann::json;

conf::FileShare* FileShareOf(const StepContext& c) {
  if (!c.media->file_share)
    throw StepError("this client has no file-share interface");
  return c.media->file_share;
}

json RecordFields(const conf::QFileStore& record) {
  return {{"sharer", record->sharer()},
          {"filename", record->filename()},
          {"size", record->file_size()},
          {"md5", record->md5_value()},
          {"state", record->upload_state()}};
}

void Print(const base::WeakPtr<MediaState>& media,
           const char* report,
           int32_t id,
           json fields = json::object()) {
  if (!media)
    return;
  fields["event"] = "file_share";
  fields["report"] = report;
  fields["id"] = id;
  media->sink(fields.dump(-1, ' ', false, json::error_handler_t::replace));
}

StepAnswer ShareFile(const StepContext& c, const json& args) {
  conf::FileShare* file_share = FileShareOf(c);
  conf::QFileStore record;
  record.Mutable()->set_filename(Text(args, "path"));
  const int32_t id = file_share->AddUploadTask(record);
  if (id != -1 && args.value("start", true))
    c.media->uploads_to_start.insert(id);
  StepAnswer answer = Result(id == -1 ? -1 : 0);
  answer.fields["id"] = id;
  return answer;
}

StepAnswer DownloadFile(const StepContext& c, const json& args) {
  conf::FileShare* file_share = FileShareOf(c);
  const json& fields = args.at("record");
  conf::QFileStore record;
  conf::FileStore* file = record.Mutable();
  file->set_sharer(fields.at("sharer").get<std::string>());
  file->set_filename(fields.at("filename").get<std::string>());
  file->set_file_size(WholeNumber<uint64_t>(fields.at("size"), "size"));
  file->set_md5_value(fields.at("md5").get<std::string>());
  const int32_t id =
      file_share->AddDownloadTask(record, 0, Text(args, "save_path"));
  StepAnswer answer = Result(id == -1 ? -1 : 0);
  answer.fields["id"] = id;
  return answer;
}

StepAnswer PauseOrResume(const StepContext& c, const json& args, bool pause) {
  conf::FileShare* file_share = FileShareOf(c);
  const std::string kind = Text(args, "kind");
  const int32_t id = Number(args, "id");
  if (kind == "upload") {
    return Result(pause ? file_share->PauseUploadTask(id)
                        : file_share->ContinueUploadTask(id));
  }
  if (kind == "download") {
    return Result(pause ? file_share->PauseDownloadTask(id)
                        : file_share->ContinueDownloadTask(id));
  }
  throw StepError("kind is upload or download");
}

StepAnswer Pause(const StepContext& c, const json& args) {
  return PauseOrResume(c, args, true);
}

StepAnswer Resume(const StepContext& c, const json& args) {
  return PauseOrResume(c, args, false);
}

const StepOp kFileShareOps[] = {
    {"share_file", &ShareFile},
    {"download_file", &DownloadFile},
    {"pause", &Pause},
    {"resume", &Resume},
};

}  // namespace

conf::FileShareCallbacks PrintingFileShareCallbacks(MediaState* media) {
  const base::WeakPtr<MediaState> weak = media->weak_factory.GetWeakPtr();
  auto progress = [weak](const char* report) {
    return [weak, report](int32_t id, int64_t done, int64_t total) {
      Print(weak, report, id, {{"done", done}, {"total", total}});
    };
  };
  conf::FileShareCallbacks table;
  table.on_upload_verify = progress("upload_verify");
  table.on_upload_task_added =
      [weak](int32_t id, const conf::QFileStore& record, int32_t error) {
        Print(weak, "upload_added", id,
              {{"record", RecordFields(record)}, {"error", error}});
        // A started share registers once its MD5 is known.
        if (weak && weak->uploads_to_start.erase(id) && weak->file_share)
          weak->file_share->StartUploadTask(id);
      };
  table.on_upload_progress = progress("upload_progress");
  table.on_upload_completed = [weak](int32_t id) {
    Print(weak, "upload_completed", id);
  };
  table.on_download_progress = progress("download_progress");
  table.on_download_verify = [weak](int32_t id, uint32_t done, uint32_t total) {
    Print(weak, "download_verify", id, {{"done", done}, {"total", total}});
  };
  table.on_download_completed = [weak](int32_t id, int32_t error) {
    Print(weak, "download_completed", id, {{"error", error}});
  };
  return table;
}

const StepOp* FindFileShareOp(std::string_view name) {
  return FindStepOp(kFileShareOps, name);
}

}  // namespace integration
