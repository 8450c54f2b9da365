#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_file_share_wrapper.h"

#include "base/logging.h"
#include "meeting/conference/common/engine/file_share_callbacks.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_callback_entry.h"

namespace conf {

ConfFileShareWrapper::ConfFileShareWrapper(FileShare* file_share)
    : file_share_(file_share) {
  DCHECK(file_share_);
  // The module keeps its own copy of the table.
  file_share_->SetCallbacks(MakeCallbacks());
}

ConfFileShareWrapper::~ConfFileShareWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  file_share_->SetCallbacks(FileShareCallbacks());
}

int ConfFileShareWrapper::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(observer);
  return 0;
}

int ConfFileShareWrapper::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Remove(observer);
  return 0;
}

FileShareCallbacks ConfFileShareWrapper::MakeCallbacks() {
  const auto entry = [this](auto method) {
    return WrapperCallbackEntry(weak_factory_.GetWeakPtr(), &observers_,
                                method);
  };
  FileShareCallbacks callbacks;
  callbacks.on_upload_verify = entry(&Observer::OnUploadVerifyProgress);
  callbacks.on_upload_task_added = entry(&Observer::OnAddUploadTask);
  callbacks.on_upload_progress = entry(&Observer::OnUploadProgress);
  callbacks.on_upload_completed = entry(&Observer::OnUploadCompleted);
  callbacks.on_download_progress = entry(&Observer::OnDownloadProgress);
  callbacks.on_download_verify = entry(&Observer::OnDownloadVerifyProgress);
  callbacks.on_download_completed = entry(&Observer::OnDownloadCompleted);
  return callbacks;
}

}  // namespace conf
