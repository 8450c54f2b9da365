// The user interface's end of the file-share module. The wrapper hands the
// module one callback table whose entries are its handlers, and each
// handler passes its event on to every registered observer (the file-share
// windows and the control center) by one call of ConfFileShareWrapper::
// Observer, with the arguments unchanged.
//
// Task requests do not pass through the wrapper: callers use the interface
// file_share() returns.
//
// Lives on the UI thread, where the module runs its callbacks. The
// destructor gives the module an empty table first, and every entry checks
// that the wrapper is still alive, so no event reaches a destroyed wrapper.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_FILE_SHARE_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_FILE_SHARE_WRAPPER_H_

#include <cstdint>

#include "base/sequence_checker.h"
#include "base/weak_ptr.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

namespace conf {

struct FileShareCallbacks;

class ConfFileShareWrapper {
 public:
  // Every operation has an empty body; observers override what they need.
  // A task is named by its id together with the direction the operation
  // says.
  class Observer {
   public:
    // The MD5 check of a new upload hashed `done` of `total` bytes.
    virtual void OnUploadVerifyProgress(FileShare::TaskId /*task_id*/,
                                        int64_t /*done*/,
                                        int64_t /*total*/) {}
    // After the last verify progress: the task's complete file record.
    virtual void OnAddUploadTask(FileShare::TaskId /*task_id*/,
                                 const QFileStore& /*file_store*/,
                                 int32_t /*error*/) {}
    virtual void OnUploadProgress(FileShare::TaskId /*task_id*/,
                                  int64_t /*sent*/,
                                  int64_t /*total*/) {}
    virtual void OnUploadCompleted(FileShare::TaskId /*task_id*/) {}
    virtual void OnDownloadProgress(FileShare::TaskId /*task_id*/,
                                    int64_t /*received*/,
                                    int64_t /*total*/) {}
    // The low 32 bits of the module's counters.
    virtual void OnDownloadVerifyProgress(FileShare::TaskId /*task_id*/,
                                          uint32_t /*done*/,
                                          uint32_t /*total*/) {}
    // 0 when the MD5 sum matches, -2000 when not, else the module's code.
    virtual void OnDownloadCompleted(FileShare::TaskId /*task_id*/,
                                     int32_t /*error*/) {}

   protected:
    ~Observer() = default;
  };

  // `file_share` must outlive the wrapper; it is not owned.
  explicit ConfFileShareWrapper(FileShare* file_share);
  ConfFileShareWrapper(const ConfFileShareWrapper&) = delete;
  ConfFileShareWrapper& operator=(const ConfFileShareWrapper&) = delete;
  virtual ~ConfFileShareWrapper();

  // 0 in every case; a second add of the same observer changes nothing.
  int AddObserver(Observer* observer);
  // 0 in every case; an observer that is not listed is ignored.
  int RemoveObserver(Observer* observer);

  FileShare* file_share() const { return file_share_; }

 private:
  FileShareCallbacks MakeCallbacks();

  FileShare* const file_share_;
  WrapperObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ConfFileShareWrapper> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_FILE_SHARE_WRAPPER_H_
