// The readiness drive of slot 1, also the stand-by for slot 0 when the
// completion-port drive cannot start. One thread "IoESelectDrive" owns three
// lists of registered sockets (readable, writable, failed connect), polls at
// most 64 sockets of each list per pass and hands every ready socket to the
// event-drive handlers. Other threads queue their requests under one lock and
// wake the thread with one byte through a loopback socket pair whose read end
// is polled in every pass.
#ifndef CORE_AIO_DRIVE_NATIVE_DRIVE_SELECT_H_
#define CORE_AIO_DRIVE_NATIVE_DRIVE_SELECT_H_

#include <poll.h>

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "base/simple_thread.h"
#include "core/aio/drive/native/drive_event.h"
#include "core/aio/drive/native/select_event_list.h"

class IoESelectDrive : public IoEEventDrive,
                       public base::DelegateSimpleThread::Delegate {
 public:
  explicit IoESelectDrive(IoESharedData* shared_data);
  ~IoESelectDrive() override;

  // IoEDrive:
  bool Start() override;
  // Asks the thread to quit, joins it, closes the wake-up pair and closes
  // the handles whose close requests the thread did not get to.
  void Terminate() override;
  int GetDriveIndex() override;
  int RegEvent(scoped_refptr<aio::IoEContext> context) override;

  // base::DelegateSimpleThread::Delegate: the poll loop.
  void Run() override;

  // Number of sockets polled in the last pass, for tests; drive thread.
  size_t last_pass_size_for_testing() const { return last_pass_size_; }

 private:
  using Records = std::vector<aio::SelectEventRecord*>;

  // Under `lock_`.
  bool CreateWakeupPair();
  void CloseWakeupPair();

  // Handlers of one pass, each over the ready sockets of its list.
  void SocketReadCallback(const std::vector<pollfd>& fds);
  void SocketWriteCallback(const std::vector<pollfd>& fds);
  void SocketExceptCallback(const std::vector<pollfd>& fds);
  // Files the requests the other threads queued.
  void HandleRequests();
  void HandleRequest(scoped_refptr<aio::IoEContext> context);
  // Drops every record of `socket` and closes it.
  void CloseOnThread(aio::SocketHandle socket);
  // Drops a record whose socket is no longer open (the poll says POLLNVAL).
  void Recycle(aio::SelectEventRecord* record);
  void Add(aio::SelectEventList* list,
           scoped_refptr<aio::IoEContext> context,
           int32_t front);

  std::atomic<bool> running_{false};
  std::unique_ptr<base::DelegateSimpleThread> thread_;

  // Drive thread only.
  aio::SelectEventList readfds_;
  aio::SelectEventList writefds_;
  aio::SelectEventList exceptfds_;
  aio::SelectRecordPool pool_;
  size_t last_pass_size_ = 0;

  // Guarded by `lock_`.
  base::Lock lock_;
  aio::SelectEventRecord* wakeup_record_ = nullptr;
  aio::SocketHandle wakeup_write_ = aio::kInvalidSocket;
  aio::SocketHandle wakeup_read_ = aio::kInvalidSocket;
  std::deque<scoped_refptr<aio::IoEContext>> requests_;
  // False once the loop no longer serves requests: closes run at once.
  bool serving_ = false;
};

#endif  // CORE_AIO_DRIVE_NATIVE_DRIVE_SELECT_H_
