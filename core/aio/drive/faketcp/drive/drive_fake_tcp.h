// The reliable-UDP drive (slot 4): the drive of sessions whose connections
// are conversations of the reliable-UDP multiplexer. It does no socket I/O of
// its own: its socket objects hand their I/O contexts straight to the socket
// API over the multiplexer, which completes them into an emulated completion
// port. The drive owns that port and one thread "IoEFakeTcpDrive", which
// takes the completions out and raises them as the drive events every other
// drive raises; the services' callback proxies carry them on.
#ifndef CORE_AIO_DRIVE_FAKETCP_DRIVE_DRIVE_FAKE_TCP_H_
#define CORE_AIO_DRIVE_FAKETCP_DRIVE_DRIVE_FAKE_TCP_H_

#include <atomic>
#include <memory>

#include "base/simple_thread.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/drive/faketcp/drive/fake_tcp_api.h"

class IoEFakeTcpDrive : public IoEDrive,
                        public base::DelegateSimpleThread::Delegate {
 public:
  // Only index 4 gets a socket API; a drive without one cannot start.
  IoEFakeTcpDrive(int drive_index, IoESharedData* shared_data);
  ~IoEFakeTcpDrive() override;

  // IoEDrive:
  bool Start() override;
  // Posts the exit marker, joins the thread, closes the port and stops the
  // socket API. Nothing before Start.
  void Terminate() override;
  int GetDriveIndex() override;
  // Platform sockets do not exist here: always -1, `error` untouched.
  aio::SocketHandle CreatePlatformSocket(int family,
                                         int type,
                                         int protocol,
                                         int* error) override;
  // Client registrations hop through the port; closes go to the socket API
  // at once; attach is accepted; everything else fails with -2.
  int RegEvent(scoped_refptr<aio::IoEContext> context) override;
  // Kinds 6 and 7 give a labelled socket, every other kind a plain one.
  IoESocket* CreateSocket(aio::SocketHandle handle,
                          int socket_type,
                          int family) override;
  // Null when the socket API makes no handle of that type.
  IoESocket* CreateSocket(int socket_type) override;
  // The port handle; 0 while stopped.
  intptr_t GetCompletionPort() override;

  // base::DelegateSimpleThread::Delegate: the completion loop.
  void Run() override;

  aio::FakeTcpApi* provider() const { return provider_.get(); }

 private:
  // One taken-out completion (the loop's body).
  void Dispatch(bool status,
                uint32_t bytes,
                aio::SocketHandle key,
                aio::IoEContext* context);
  void OnAcceptCompletion(aio::IoEContext* context);

  const int drive_index_;
  const std::unique_ptr<aio::FakeTcpApi> provider_;
  // Written by Start and Terminate, read by the socket objects.
  std::atomic<intptr_t> port_{aio::FakeTcpApi::kNoPort};
  std::unique_ptr<base::DelegateSimpleThread> thread_;
};

// A new, not yet started drive for slot 4 or 5.
IoEDrive* CreateFakeTcpDrive(int drive_index, IoESharedData* shared_data);

#endif  // CORE_AIO_DRIVE_FAKETCP_DRIVE_DRIVE_FAKE_TCP_H_
