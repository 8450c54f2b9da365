// The engine's file-share interface: each operation goes to the module in
// the hub's file-share slot; without one, the answers of a module that is
// not there (no task exists).
#include <memory>
#include <string>

#include "meeting/common/error_codes.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {
namespace {

constexpr int32_t kNoFileShareModule = -1;

}  // namespace

// static
FileShare* FileShareImpl::FileShareModule() {
  SharedData* hub = SharedData::Instance();
  HubModule* slot = hub ? hub->module(HubModuleKind::kFileShare) : nullptr;
  return slot ? slot->file_share_interface() : nullptr;
}

int32_t FileShareImpl::SetCallbacks(const FileShareCallbacks& callbacks) {
  FileShare* module = FileShareModule();
  return module ? module->SetCallbacks(callbacks) : kNoFileShareModule;
}

int32_t FileShareImpl::AddUploadTask(const QFileStore& task) {
  FileShare* module = FileShareModule();
  return module ? module->AddUploadTask(task) : kNoFileShareModule;
}

int32_t FileShareImpl::RemoveUploadTask(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->RemoveUploadTask(task_id) : common::FAILED;
}

int32_t FileShareImpl::StartUploadTask(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->StartUploadTask(task_id)
                : common::NO_EXIST_UPLOAD_TASK;
}

int32_t FileShareImpl::PauseUploadTask(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->PauseUploadTask(task_id)
                : common::NO_EXIST_UPLOAD_TASK;
}

int32_t FileShareImpl::ContinueUploadTask(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->ContinueUploadTask(task_id)
                : common::NO_EXIST_UPLOAD_TASK;
}

int32_t FileShareImpl::ResetUploadTask(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->ResetUploadTask(task_id) : common::FAILED;
}

int32_t FileShareImpl::AddDownloadTask(const QFileStore& task,
                                       int32_t value,
                                       const std::string& save_path) {
  FileShare* module = FileShareModule();
  return module ? module->AddDownloadTask(task, value, save_path)
                : kNoFileShareModule;
}

int32_t FileShareImpl::PauseDownloadTask(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->PauseDownloadTask(task_id)
                : common::NO_EXIST_DOWNLOAD_TASK;
}

int32_t FileShareImpl::ContinueDownloadTask(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->ContinueDownloadTask(task_id)
                : common::NO_EXIST_DOWNLOAD_TASK;
}

int32_t FileShareImpl::RemoveDownloadTask(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->RemoveDownloadTask(task_id)
                : common::NO_EXIST_DOWNLOAD_TASK;
}

std::unique_ptr<QFileStore> FileShareImpl::GetUploadTask(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->GetUploadTask(task_id) : nullptr;
}

int32_t FileShareImpl::GetUploadTaskState(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->GetUploadTaskState(task_id) : -1;
}

std::unique_ptr<QFileStore> FileShareImpl::GetDownloadTask(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->GetDownloadTask(task_id) : nullptr;
}

int32_t FileShareImpl::GetDownloadTaskState(int32_t task_id) {
  FileShare* module = FileShareModule();
  return module ? module->GetDownloadTaskState(task_id) : -1;
}

int32_t FileShareImpl::FindUploadTask(const QFileStore& file) {
  FileShare* module = FileShareModule();
  return module ? module->FindUploadTask(file) : -1;
}

int32_t FileShareImpl::FindDownloadTask(const QFileStore& file) {
  FileShare* module = FileShareModule();
  return module ? module->FindDownloadTask(file) : -1;
}

int32_t FileShareImpl::AddPartialDownloadTask(const QFileStore& task,
                                              const std::string& save_path) {
  FileShare* module = FileShareModule();
  return module ? module->AddPartialDownloadTask(task, save_path)
                : kNoFileShareModule;
}

}  // namespace conf
