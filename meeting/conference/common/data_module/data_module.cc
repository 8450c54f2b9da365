#include "meeting/conference/common/data_module/data_module.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/data_module/data_server_commands.h"

namespace conf {

namespace {

// A task named after the operation that posted it.
base::Location TaskNamed(const char* name) {
  return base::Location(name, __FILE__, __LINE__);
}

void AddAtomically(std::atomic<double>* total, double bytes) {
  double seen = total->load();
  while (!total->compare_exchange_weak(seen, seen + bytes)) {
  }
}

}  // namespace

DataModule::DataModule(ConfSharedDataInterface* shared_data)
    : creation_runner_(base::ThreadTaskRunnerHandle::Get()),
      shared_data_(shared_data),
      weak_self_(weak_factory_.GetWeakPtr()) {
  DCHECK(creation_runner_);
}

DataModule::~DataModule() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  base::AutoLock lock(lock_);
  weak_handler_.reset();
  service_runner_ = nullptr;
  // A handler still present was never uninitialised; it is destroyed here
  // on the module's thread, its service being gone.
  handler_.reset();
}

template <typename Direct, typename Post>
bool DataModule::RunOrPost(const char* name,
                           bool unlock_first,
                           Direct direct,
                           Post post) {
  lock_.Acquire();
  if (!handler_ || !service_runner_) {
    lock_.Release();
    return false;
  }
  const scoped_refptr<base::SingleThreadTaskRunner> runner = service_runner_;
  if (runner->BelongsToCurrentThread()) {
    DataModuleAioHandler* handler = handler_.get();
    if (unlock_first) {
      // The handler lives on this thread: nobody deletes it meanwhile.
      lock_.Release();
      direct(handler);
    } else {
      direct(handler);
      lock_.Release();
    }
    return true;
  }
  const bool posted = runner->PostTask(TaskNamed(name), post(weak_handler_));
  lock_.Release();
  return posted;
}

bool DataModule::HasAioHandler() {
  base::AutoLock lock(lock_);
  return handler_ != nullptr;
}

DataModuleAioHandler* DataModule::GetAioHandlerForTesting() {
  base::AutoLock lock(lock_);
  return handler_.get();
}

void DataModule::OnInitialize(aio::IoEService* service,
                              aio::ServiceCallbacks* callbacks) {
  std::unique_ptr<DataModuleAioHandler> handler = CreateAioHandler();
  if (!handler)
    return;
  // The module outlives its handler: the callbacks hold it unguarded.
  handler->Initialize(
      service, callbacks,
      base::BindRepeating(&DataModule::OnSelectServer, base::Unretained(this)),
      base::BindRepeating(&DataModule::OnHandlerTimer, base::Unretained(this)));
  scoped_refptr<base::SingleThreadTaskRunner> runner = handler->GetTaskRunner();
  base::AutoLock lock(lock_);
  handler_ = std::move(handler);
  weak_handler_ = handler_->GetWeakPtr();
  service_runner_ = std::move(runner);
}

void DataModule::OnUninitialize() {
  DataModuleAioHandler* handler;
  {
    base::AutoLock lock(lock_);
    handler = handler_.get();
    // From here on hand-overs find no service.
    service_runner_ = nullptr;
  }
  if (!handler)
    return;
  handler->Shutdown();
  std::unique_ptr<DataModuleAioHandler> doomed;
  {
    base::AutoLock lock(lock_);
    weak_handler_.reset();
    doomed = std::move(handler_);
  }
}

// ---- Business events ----

void DataModule::NotifyStateChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  for (DataServerObserver& observer : observers_)
    observer.OnDataServerStateChanged();
}

void DataModule::OnStartwork(const DataModuleStartInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  sent_total_ = 0;
  received_total_ = 0;
  OnModuleStartwork();
  RunOrPost(
      "OnStartwork", false,
      [&](DataModuleAioHandler* handler) {
        handler->OnStartwork(std::make_unique<DataModuleStartInfo>(info));
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(&DataModuleAioHandler::OnStartwork, weak,
                              std::make_unique<DataModuleStartInfo>(info));
      });
}

void DataModule::OnStopwork() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  OnModuleStopping();
  const bool present = RunOrPost(
      "OnStopwork", false,
      [](DataModuleAioHandler* handler) { handler->OnStopwork(); },
      [](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(&DataModuleAioHandler::OnStopwork, weak);
      });
  if (present)
    OnModuleStopwork();
}

void DataModule::OnStartOptionsChanged(const DataModuleStartInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  NotifyStateChanged();
  RunOrPost(
      "OnStartOptionsChanged", false,
      [&](DataModuleAioHandler* handler) {
        handler->OnStartOptionsChanged(
            std::make_unique<DataModuleStartInfo>(info));
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(&DataModuleAioHandler::OnStartOptionsChanged,
                              weak,
                              std::make_unique<DataModuleStartInfo>(info));
      });
}

void DataModule::OnClusterGroupChanged(const QAccessServerRunState& state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  NotifyStateChanged();
  RunOrPost(
      "OnClusterGroupChanged", false,
      [&](DataModuleAioHandler* handler) {
        handler->OnClusterGroupChanged(
            std::make_unique<QAccessServerRunState>(state));
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(&DataModuleAioHandler::OnClusterGroupChanged,
                              weak,
                              std::make_unique<QAccessServerRunState>(state));
      });
}

void DataModule::OnDataServerOnline(const QDataServerRunState& server) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  NotifyStateChanged();
  RunOrPost(
      "OnDataServerOnline", false,
      [&](DataModuleAioHandler* handler) {
        handler->OnDataServerOnline(
            std::make_unique<QDataServerRunState>(server));
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(&DataModuleAioHandler::OnDataServerOnline, weak,
                              std::make_unique<QDataServerRunState>(server));
      });
}

void DataModule::OnDataServerOffline(const QDataServerRunState& server) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  NotifyStateChanged();
  RunOrPost(
      "OnDataServerOffline", false,
      [&](DataModuleAioHandler* handler) {
        handler->OnDataServerOffline(
            std::make_unique<QDataServerRunState>(server));
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(&DataModuleAioHandler::OnDataServerOffline, weak,
                              std::make_unique<QDataServerRunState>(server));
      });
}

void DataModule::OnDateServerAttendeeChanged(int32_t id,
                                             int32_t kind,
                                             int32_t count) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  for (DataServerObserver& observer : observers_)
    observer.OnDataServerAttendeeChanged(id, kind, count);
  RunOrPost(
      "OnDateServerAttendeeChanged", false,
      [&](DataModuleAioHandler* handler) {
        handler->UpdateServerAttendeeCount(id, kind, count);
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(&DataModuleAioHandler::UpdateServerAttendeeCount,
                              weak, id, kind, count);
      });
}

void DataModule::AddDataServerObserver(DataServerObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void DataModule::RemoveDataServerObserver(DataServerObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  observers_.RemoveObserver(observer);
}

// ---- Any thread ----

void DataModule::LimitingSendRate(bool enable, int32_t rate) {
  RunOrPost(
      "LimitingSendRate", false,
      [&](DataModuleAioHandler* handler) {
        handler->SetSendBandwidthControl(enable, rate);
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(&DataModuleAioHandler::SetSendBandwidthControl,
                              weak, enable, rate);
      });
}

void DataModule::LimitingRecvRate(bool enable, int32_t rate) {
  RunOrPost(
      "LimitingRecvRate", false,
      [&](DataModuleAioHandler* handler) {
        handler->SetRecvBandwidthControl(enable, rate);
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(&DataModuleAioHandler::SetRecvBandwidthControl,
                              weak, enable, rate);
      });
}

void DataModule::SwitchServer(
    std::unique_ptr<DataServerDescription> description) {
  RunOrPost(
      "SwitchServer", false,
      [&](DataModuleAioHandler* handler) {
        handler->SwitchServer(std::move(description));
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(&DataModuleAioHandler::SwitchServer, weak,
                              std::move(description));
      });
}

bool DataModule::SendData(int32_t index,
                          uint16_t id,
                          scoped_refptr<aio::PacketBuffer> packet) {
  bool sent = false;
  const bool present = RunOrPost(
      "SendData", true,
      [&](DataModuleAioHandler* handler) {
        sent = handler->SendData(index, id, std::move(packet));
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        sent = true;
        return base::BindOnce(
            [](DataModule* module, base::WeakPtr<DataModuleAioHandler> handler,
               int32_t index, uint16_t id,
               scoped_refptr<aio::PacketBuffer> packet) {
              if (handler && !handler->SendData(index, id, std::move(packet)))
                module->OnSendDropped(index, id);
            },
            base::Unretained(this), weak, index, id, std::move(packet));
      });
  return present && sent;
}

bool DataModule::SendDataTo(scoped_refptr<aio::PacketBuffer> packet) {
  bool sent = false;
  const bool present = RunOrPost(
      "SendDataTo", true,
      [&](DataModuleAioHandler* handler) {
        sent = handler->SendDataTo(0, kVoiceMediaCommand, std::move(packet));
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        sent = true;
        return base::BindOnce(
            [](DataModule* module, base::WeakPtr<DataModuleAioHandler> handler,
               scoped_refptr<aio::PacketBuffer> packet) {
              if (handler && !handler->SendDataTo(0, kVoiceMediaCommand,
                                                  std::move(packet)))
                module->OnSendDropped(0, kVoiceMediaCommand);
            },
            base::Unretained(this), weak, std::move(packet));
      });
  return present && sent;
}

void DataModule::EnableConnectServer(bool enable) {
  RunOrPost(
      "EnableConnectServer", true,
      [&](DataModuleAioHandler* handler) {
        handler->EnableConnectServer(enable);
      },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(&DataModuleAioHandler::EnableConnectServer, weak,
                              enable);
      });
}

bool DataModule::PostTaskToAioThread(base::OnceClosure task) {
  return RunOrPost(
      "PostTaskToAioThread", true,
      [&](DataModuleAioHandler*) { std::move(task).Run(); },
      [&](base::WeakPtr<DataModuleAioHandler> weak) {
        return base::BindOnce(
            [](base::WeakPtr<DataModuleAioHandler> handler,
               base::OnceClosure task) {
              if (handler)
                std::move(task).Run();
            },
            weak, std::move(task));
      });
}

// ---- Commands ----

bool DataModule::SendCommand(
    int32_t index,
    uint16_t id,
    const std::function<void(base::ByteStream&)>& write) {
  scoped_refptr<aio::PacketBuffer> packet =
      aio::AdoptPacketBuffer(aio::CreatePacketBuffer(kDataPacketSize));
  try {
    base::ByteStream* stream = packet->GetStream();
    stream->Skip(kDataPacketHeaderSize);
    write(*stream);
  } catch (base::ByteStream::Exception* e) {
    LOG(WARNING) << "data command " << id << " does not fit: " << e->ToString();
    delete e;
    return false;
  }
  return SendData(index, id, std::move(packet));
}

uint32_t DataModule::ConferenceIdForCommands() const {
  return shared_data_ ? shared_data_->GetAttribute().Get().conf_id() : 0;
}

std::unique_ptr<ConfAttendeeBase> DataModule::OwnIdentityForCommands() const {
  if (!shared_data_)
    return nullptr;
  const QConfAttendee own = shared_data_->GetOwnAttendee();
  if (!own.Get().has_base())
    return nullptr;
  return std::make_unique<ConfAttendeeBase>(own.Get().base());
}

bool DataModule::SendScreenShareCommand1094(const QConfScreenSharer& sharer) {
  return SendCommand(0, kRegisterLocalSharer, [&](base::ByteStream& stream) {
    WriteSharerCommand(stream, ConferenceIdForCommands(), sharer.Get());
  });
}

bool DataModule::SendScreenShareCommand1096(const QConfScreenSharer& sharer) {
  return SendCommand(0, kUnregisterLocalSharer, [&](base::ByteStream& stream) {
    WriteSharerCommand(stream, ConferenceIdForCommands(), sharer.Get());
  });
}

bool DataModule::SendScreenShareCommand1098(const QConfScreenSharer& sharer) {
  return SendCommand(0, kAddViewedSharer, [&](base::ByteStream& stream) {
    WriteSharerCommand(stream, ConferenceIdForCommands(), sharer.Get());
  });
}

bool DataModule::SendScreenShareCommand1100(const QConfScreenSharer& sharer) {
  return SendCommand(0, kRemoveViewedSharer, [&](base::ByteStream& stream) {
    WriteSharerCommand(stream, ConferenceIdForCommands(), sharer.Get());
  });
}

// ---- Selected server ----

void DataModule::OnSelectServer(int32_t kind,
                                const SelectedDataServer& server) {
  creation_runner_->PostTask(TaskNamed("OnSelectServer"),
                             base::BindOnce(&DataModule::StoreSelectedServer,
                                            weak_self_, kind, server));
}

void DataModule::StoreSelectedServer(int32_t kind,
                                     const SelectedDataServer& server) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(creation_sequence_);
  selected_ = server;
  for (DataServerObserver& observer : observers_) {
    observer.OnDataServerSelected(static_cast<int32_t>(selected_.id()), kind,
                                  selected_.address, selected_.port);
  }
}

void DataModule::AddSentBytes(double bytes) {
  AddAtomically(&sent_total_, bytes);
}

void DataModule::AddReceivedBytes(double bytes) {
  AddAtomically(&received_total_, bytes);
}

}  // namespace conf
