// The event-select drive, slot 0 when the engine options ask for it instead
// of completion ports. All socket work of its sockets runs on its own
// thread "IoEWSAEvnetDrive". Each attached socket has a record with one or
// two event objects on which its network events are selected; a one-shot
// watch per event, armed only while a request waits for readiness, brings
// the signal back to the drive thread as a task. There is no central wait
// over all sockets and no time-out: a socket with nothing pending is not
// watched at all. The non-blocking calls themselves and the events raised
// to the services come from the event-drive base.
#ifndef CORE_AIO_DRIVE_NATIVE_DRIVE_WSAEVENT_SELECT_H_
#define CORE_AIO_DRIVE_NATIVE_DRIVE_WSAEVENT_SELECT_H_

#include <memory>
#include <unordered_map>

#include "base/lock.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "core/aio/drive/native/drive_event.h"
#include "core/aio/drive/native/object_wait_pool.h"
#include "core/aio/drive/native/wsaevent_socket_info.h"

class IoEWSAEvnetDrive : public IoEEventDrive, public aio::NetworkEventSink {
 public:
  explicit IoEWSAEvnetDrive(IoESharedData* shared_data);
  ~IoEWSAEvnetDrive() override;

  // IoEDrive:
  bool Start() override;
  // Closes every socket record on the drive thread and ends the thread.
  void Terminate() override;
  int GetDriveIndex() override;
  // Any thread. A send is tried at once on the calling thread; everything
  // else happens on the drive thread.
  int RegEvent(scoped_refptr<aio::IoEContext> context) override;

  // aio::NetworkEventSink, drive thread.
  void OnNetworkEvent(int result,
                      aio::IoEContext* context,
                      bool* rearm) override;

  // Threads waiting on the sockets' event objects; any thread.
  size_t wait_thread_count() const;

 private:
  void OnRegEvent(scoped_refptr<aio::IoEContext> context);
  void OnTerminate();
  aio::WSAEventSocketInfo* Find(aio::SocketHandle socket);
  void ReportError(int error, aio::IoEContext* context);
  void ReportConnect(int result, aio::IoEContext* context);
  // The drive's thread, while it takes requests.
  scoped_refptr<base::SingleThreadTaskRunner> runner() const;

  std::unique_ptr<base::Thread> thread_;
  std::unique_ptr<aio::ObjectWaitPool> wait_pool_;
  mutable base::Lock runner_lock_;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;

  // Drive thread only.
  std::unordered_map<aio::SocketHandle,
                     std::unique_ptr<aio::WSAEventSocketInfo>>
      sockets_;
  bool terminated_ = false;
};

#endif  // CORE_AIO_DRIVE_NATIVE_DRIVE_WSAEVENT_SELECT_H_
