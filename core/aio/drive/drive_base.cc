#include "core/aio/drive/drive_base.h"

#include <utility>

#include "base/logging.h"

namespace {

bool HasSlot(uint8_t client_id) {
  return client_id < aio::kClientSlots;
}

}  // namespace

IoEDrive::IoEDrive(IoESharedData* shared_data) : shared_data_(shared_data) {}

IoEDrive::~IoEDrive() {
  {
    base::AutoLock hold(lock_);
    pending_clients_.clear();
  }
  for (auto& slot : clients_)
    slot.reset();
}

IoESocket* IoEDrive::CreateProxiedSocket(IoEDrive*,
                                         aio::SocketHandle,
                                         int,
                                         int) {
  return nullptr;
}

IoESocket* IoEDrive::CreateProxiedSocket(IoEDrive*, int) {
  return nullptr;
}

intptr_t IoEDrive::GetCompletionPort() {
  return 0;
}

int IoEDrive::Bind(IoESocket*, const net::IPEndPoint&) {
  return -2;  // ERR_FAILED
}

int IoEDrive::Listen(IoESocket*, scoped_refptr<aio::IoEContext>) {
  return -2;
}

int IoEDrive::Connect(IoESocket*,
                      const net::IPEndPoint&,
                      scoped_refptr<aio::IoEContext>) {
  return -2;
}

void IoEDrive::RegClient(const IoEDriveClient& record) {
  if (!HasSlot(record.client_id)) {
    LOG(ERROR) << "IoEDrive::RegClient bad client=" << int{record.client_id};
    return;
  }
  bool was_empty;
  {
    base::AutoLock hold(lock_);
    was_empty = pending_clients_.empty();
    pending_clients_.push_back(std::make_unique<IoEDriveClient>(record));
  }
  // A registration behind a non-empty queue rides on the wake-up already on
  // its way, which files the whole queue.
  if (was_empty) {
    auto context = base::MakeRefCounted<aio::IoEContext>();
    context->operation = aio::kOperRegClient;
    RegEvent(std::move(context));
  }
}

void IoEDrive::UnregClient(uint8_t client_id) {
  if (!HasSlot(client_id)) {
    LOG(ERROR) << "IoEDrive::UnregClient bad client=" << int{client_id};
    return;
  }
  {
    base::AutoLock hold(lock_);
    for (auto it = pending_clients_.begin(); it != pending_clients_.end();
         ++it) {
      if ((*it)->client_id == client_id) {
        // It never reached the table.
        pending_clients_.erase(it);
        return;
      }
    }
  }
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->operation = aio::kOperUnregClient;
  context->service_id = client_id;
  RegEvent(std::move(context));
}

void IoEDrive::OnRegClient(bool success) {
  if (!success) {
    LOG(ERROR) << "IoEDrive::OnRegClient Fail";
    return;
  }
  std::deque<std::unique_ptr<IoEDriveClient>> records;
  {
    base::AutoLock hold(lock_);
    records.swap(pending_clients_);
  }
  for (auto& record : records) {
    LOG(INFO) << "IoEDrive::OnRegClient Success client="
              << int{record->client_id};
    // The first registration of an id holds until it is removed.
    auto& slot = clients_[record->client_id];
    if (!slot)
      slot = std::move(record);
  }
}

void IoEDrive::OnUnregClient(bool success,
                             scoped_refptr<aio::IoEContext> context) {
  const uint8_t client_id = context ? context->service_id : aio::kNoClientId;
  if (!success) {
    LOG(ERROR) << "IoEDrive::OnUnregClient Fail client=" << int{client_id};
    return;
  }
  LOG(INFO) << "IoEDrive::OnUnregClient Success client=" << int{client_id};
  if (HasSlot(client_id))
    clients_[client_id].reset();
}

const IoEDriveClient* IoEDrive::GetClient(uint8_t client_id) const {
  return HasSlot(client_id) ? clients_[client_id].get() : nullptr;
}

void IoEDrive::PostControl(aio::SocketHandle handle, bool abort) {
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->socket = handle;
  context->operation = aio::kOperClose;
  context->result = abort ? -3 : 0;  // ERR_ABORTED
  RegEvent(std::move(context));
}

void IoEDrive::ClearClients() {
  for (auto& slot : clients_)
    slot.reset();
}
