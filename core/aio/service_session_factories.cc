// The six session factories of a service and their free getters.
#include "core/aio/asyncsocket/async_socket.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/handler.h"
#include "core/aio/service_impl.h"

namespace aio {
namespace {

int StreamOrDatagram(int type) {
  return type == kSocketUdp ? kSocketUdp : kSocketTcp;
}

template <typename Interface>
class FactoryBase : public Interface {
 public:
  explicit FactoryBase(ServiceImpl* service) : service_(service) {}
  void Release() override { service_->ReleaseFactory(); }

 protected:
  bool HasDrive(int index) {
    return service_->shared_data()->GetDrive(index) != nullptr;
  }
  // Flags that keep a "direct" session away from a configured proxy.
  int DirectFlags() {
    return service_->IsProxyConfigured() ? kSocketWithoutProxy : 0;
  }
  ServiceImpl* const service_;
};

// The native, select, IPC and extra native factories.
template <typename Interface>
class NativeFactory : public FactoryBase<Interface> {
 public:
  NativeFactory(ServiceImpl* service,
                int available_drive,
                int drive,
                bool on_ipc)
      : FactoryBase<Interface>(service),
        available_drive_(available_drive),
        drive_(drive),
        on_ipc_(on_ipc) {}

  bool IsAvailable() override { return this->HasDrive(available_drive_); }
  scoped_refptr<Session> CreateSession(int type, bool framed) override {
    return this->service_->CreateSession(drive_, framed, StreamOrDatagram(type),
                                         on_ipc_ ? kSocketWithoutProxy : 0);
  }
  scoped_refptr<Session> CreateDirectSession(int type, bool framed) override {
    return this->service_->CreateSession(
        drive_, framed, StreamOrDatagram(type),
        on_ipc_ ? kSocketWithoutProxy : this->DirectFlags());
  }

 private:
  const int available_drive_;
  const int drive_;
  const bool on_ipc_;
};

class ReliableUdpFactory : public FactoryBase<ReliableUdpSessionFactory> {
 public:
  using FactoryBase::FactoryBase;
  bool IsAvailable() override { return true; }
  scoped_refptr<Session> CreateSession(bool framed, int kind) override {
    const int drive = (kind == 3 || kind == 4) ? kDriveRudp : kDriveRudp2;
    return service_->CreateSession(drive, framed, drive + 2, 0);
  }
};

class ReliableUdpStreamFactoryImpl
    : public FactoryBase<ReliableUdpStreamFactory> {
 public:
  using FactoryBase::FactoryBase;
  bool IsAvailable() override { return HasDrive(kDriveRudp); }
  scoped_refptr<Session> CreateSession(int /*kind*/, bool framed) override {
    return service_->CreateSession(kDriveRudp, framed, 2, 0);
  }
  scoped_refptr<Session> CreateFlaggedSession(int /*kind*/,
                                              bool framed) override {
    return service_->CreateSession(kDriveRudp, framed, 2, kSocketOnIpcDrive);
  }
  scoped_refptr<Session> CreateSessionOfKind(bool flag, bool framed) override {
    return service_->CreateSession(kDriveRudp, framed, flag ? 5 : 4, 0);
  }
  scoped_refptr<Session> CreateDirectSession(int /*kind*/,
                                             bool framed) override {
    return service_->CreateSession(kDriveRudp, framed, 2, DirectFlags());
  }
};

template <typename Factory>
Factory* Acquire(IoEService* service, ServiceImpl::FactoryKind kind) {
  if (!service)
    return nullptr;
  return static_cast<Factory*>(service->GetServiceImpl()->AcquireFactory(kind));
}

}  // namespace

SessionFactory* ServiceImpl::AcquireFactory(FactoryKind kind) {
  std::unique_ptr<SessionFactory>& slot = factories_[kind];
  if (!slot) {
    switch (kind) {
      case kNativeFactory:
        slot = std::make_unique<NativeFactory<NativeSessionFactory>>(
            this, kDriveNative, kDriveNative, false);
        break;
      case kSelectFactory:
        slot = std::make_unique<NativeFactory<SelectSessionFactory>>(
            this, kDriveSelect, kDriveSelect, false);
        break;
      case kIpcFactory:
        // Offered wherever the native drive runs; the sessions live on the
        // IPC drive and never go through a proxy.
        slot = std::make_unique<NativeFactory<IpcSessionFactory>>(
            this, kDriveNative, kDriveIpc, true);
        break;
      case kExtraNativeFactory:
        slot = std::make_unique<NativeFactory<ExtraNativeSessionFactory>>(
            this, kDriveNative, kDriveNative, false);
        break;
      case kReliableUdpFactory:
        slot = std::make_unique<ReliableUdpFactory>(this);
        break;
      case kReliableUdpStreamFactory:
        slot = std::make_unique<ReliableUdpStreamFactoryImpl>(this);
        break;
      case kFactoryKinds:
        return nullptr;
    }
  }
  ++factory_references_;
  return slot.get();
}

NativeSessionFactory* GetNativeSessionFactory(IoEService* service) {
  return Acquire<NativeSessionFactory>(service, ServiceImpl::kNativeFactory);
}

SelectSessionFactory* GetSelectSessionFactory(IoEService* service) {
  return Acquire<SelectSessionFactory>(service, ServiceImpl::kSelectFactory);
}

IpcSessionFactory* GetIpcSessionFactory(IoEService* service) {
  return Acquire<IpcSessionFactory>(service, ServiceImpl::kIpcFactory);
}

ReliableUdpStreamFactory* GetReliableUdpStreamFactory(IoEService* service) {
  return Acquire<ReliableUdpStreamFactory>(
      service, ServiceImpl::kReliableUdpStreamFactory);
}

ReliableUdpSessionFactory* GetReliableUdpSessionFactory(IoEService* service) {
  return Acquire<ReliableUdpSessionFactory>(service,
                                            ServiceImpl::kReliableUdpFactory);
}

ExtraNativeSessionFactory* GetExtraNativeSessionFactory(IoEService* service) {
  return Acquire<ExtraNativeSessionFactory>(service,
                                            ServiceImpl::kExtraNativeFactory);
}

}  // namespace aio
