#include "meeting/conference/play/download/conf_play_local_download_center.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/kit/base/bind.h"
#include "core/kit/base/location.h"
#include "core/kit/base/waitable_event.h"

namespace play {
namespace {

constexpr uint32_t kPacketKib = 128;
constexpr int kTickMilliseconds = 5;

std::string ChannelName(int id) {
  return std::to_string(id);
}

// Only the names this centre gives: a decimal channel id, nothing more.
bool ChannelId(const std::string& name, int* id) {
  if (name.empty() || name.size() > 11)
    return false;
  size_t at = name[0] == '-' ? 1 : 0;
  if (at == name.size())
    return false;
  for (size_t i = at; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9')
      return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(name.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
    return false;
  *id = static_cast<int>(value);
  return true;
}

scoped_refptr<base::RefCountedBytes> Copy(const void* bytes, int length) {
  const auto* begin = static_cast<const unsigned char*>(bytes);
  return base::MakeRefCounted<base::RefCountedBytes>(
      std::vector<unsigned char>(begin, begin + (length > 0 ? length : 0)));
}

}  // namespace

LocalDownloadCenter::LocalDownloadCenter()
    : client_(download::CreateDownloadClient(this)),
      server_(download::CreateDownloadServer(this)) {
  client_->AddObserver(this);
  server_->SetPacketSize(kPacketKib);
}

LocalDownloadCenter::~LocalDownloadCenter() {
  Stop();
  client_->RemoveObserver(this);
  server_.reset();
  client_.reset();
}

bool LocalDownloadCenter::Start() {
  if (thread_.IsRunning())
    return true;
  if (!thread_.Start())
    return false;
  base::AutoLock lock(lock_);
  // Channels that outlived a stop get their timer back.
  if (!names_.empty()) {
    thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&LocalDownloadCenter::StartTimer,
                                  base::Unretained(this)));
  }
  return true;
}

void LocalDownloadCenter::Stop() {
  if (!thread_.IsRunning())
    return;
  // The timer belongs to the worker thread.
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&LocalDownloadCenter::StopTimer, base::Unretained(this)));
  thread_.Stop();
}

void LocalDownloadCenter::HoldSendingForTesting(bool held) {
  base::AutoLock lock(lock_);
  sending_held_ = held;
  if (held)
    return;
  for (auto& [id, bytes] : held_packages_) {
    thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&LocalDownloadCenter::ServerReceive,
                                  base::Unretained(this), id, bytes));
  }
  held_packages_.clear();
}

bool LocalDownloadCenter::HasSendTimerForTesting() {
  base::WaitableEvent done;
  bool has = false;
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](LocalDownloadCenter* self, bool* has, base::WaitableEvent* done) {
            *has = self->timer_ != nullptr;
            done->Signal();
          },
          base::Unretained(this), &has, &done));
  done.Wait();
  return has;
}

int LocalDownloadCenter::CreateChannel(int* id) {
  base::AutoLock lock(lock_);
  const int created = client_->CreateChannel(id, 0);
  if (created != 0)
    return created;
  const std::string name = ChannelName(*id);
  if (server_->CreateChannel(name) != 0) {
    client_->DeleteChannel(*id);
    return kServerChannelRefused;
  }
  names_.insert(name);
  if (names_.size() == 1) {
    thread_.task_runner()->PostTask(
        base::Location("CreateChannel", __FILE__, __LINE__),
        base::BindOnce(&LocalDownloadCenter::StartTimer,
                       base::Unretained(this)));
  }
  return 0;
}

int LocalDownloadCenter::DeleteChannel(int id) {
  base::AutoLock lock(lock_);
  const std::string name = ChannelName(id);
  server_->DeleteChannel(name);
  if (names_.erase(name) > 0 && names_.empty()) {
    thread_.task_runner()->PostTask(
        base::Location("DeleteChannel", __FILE__, __LINE__),
        base::BindOnce(&LocalDownloadCenter::StopTimer,
                       base::Unretained(this)));
  }
  client_->DeleteChannel(id);
  return 0;
}

int LocalDownloadCenter::StartDownload(int id, const std::string& name) {
  base::AutoLock lock(lock_);
  const int named = client_->SetFileName(id, name);
  if (named != 0)
    return named;
  // No root folder: the server opens exactly the paths the player names,
  // and only those.
  if (!name.empty())
    server_->AddServedFile(name);
  return client_->StartDownload(id);
}

int LocalDownloadCenter::StopDownload(int id) {
  base::AutoLock lock(lock_);
  return client_->StopDownload(id);
}

int LocalDownloadCenter::DownloadRegion(int id,
                                        const download::Region* region) {
  base::AutoLock lock(lock_);
  return client_->DownloadRegion(id, *region);
}

int LocalDownloadCenter::CancelDownloadRegion(int id,
                                              const download::Region* region) {
  base::AutoLock lock(lock_);
  return client_->CancelDownloadRegion(id, *region);
}

int LocalDownloadCenter::SendPackage(int id,
                                     const void* bytes,
                                     int length,
                                     int64_t /*context*/) {
  thread_.task_runner()->PostTask(
      base::Location("SendPackage", __FILE__, __LINE__),
      base::BindOnce(&LocalDownloadCenter::ServerReceive,
                     base::Unretained(this), id, Copy(bytes, length)));
  return 0;
}

void LocalDownloadCenter::ServerReceive(
    int id,
    scoped_refptr<base::RefCountedBytes> bytes) {
  base::AutoLock lock(lock_);
  if (sending_held_) {
    held_packages_.emplace_back(id, std::move(bytes));
    return;
  }
  server_->OnReceive(ChannelName(id), bytes->front(),
                     static_cast<int>(bytes->size()));
}

int LocalDownloadCenter::SendPackage(const std::string& channel,
                                     const void* bytes,
                                     int length) {
  int id = 0;
  if (!ChannelId(channel, &id))
    return -1;
  // Already under the lock: the server is only called with it held.
  return client_->OnReceive(id, bytes, length);
}

int LocalDownloadCenter::OnProgress(const std::string& /*channel*/,
                                    int64_t /*sent*/,
                                    int64_t /*total*/) {
  return 0;
}

void LocalDownloadCenter::StartTimer() {
  timer_ = std::make_unique<base::RepeatingTimer>();
  timer_->Start(base::Location("StartTimer", __FILE__, __LINE__),
                base::TimeDelta::FromMilliseconds(kTickMilliseconds), this,
                &LocalDownloadCenter::Tick);
}

void LocalDownloadCenter::StopTimer() {
  timer_.reset();
}

void LocalDownloadCenter::Tick() {
  base::AutoLock lock(lock_);
  if (sending_held_)
    return;
  for (const std::string& name : names_)
    server_->OnSendReady(name);
}

void LocalDownloadCenter::OnStartDownload(int id,
                                          const std::string& /*name*/,
                                          int64_t file_length,
                                          int64_t reserved,
                                          int result,
                                          int64_t /*context*/) {
  observers()->Notify(
      base::Location("ThreadOnStartDownload", __FILE__, __LINE__),
      &IPlayDownloadCenter::Observer::OnStartDownload, id, file_length,
      reserved, result);
}

void LocalDownloadCenter::OnStopDownload(int id,
                                         const std::string& /*name*/,
                                         int result,
                                         int64_t /*context*/) {
  observers()->Notify(
      base::Location("ThreadOnStopDownload", __FILE__, __LINE__),
      &IPlayDownloadCenter::Observer::OnStopDownload, id, result);
}

void LocalDownloadCenter::OnDownloadRegion(int id,
                                           const std::string& /*name*/,
                                           const download::Region& region,
                                           int result,
                                           int64_t /*context*/) {
  observers()->Notify(
      base::Location("ThreadOnDownloadRegion", __FILE__, __LINE__),
      &IPlayDownloadCenter::Observer::OnDownloadRegion, id, region, result);
}

void LocalDownloadCenter::OnCancelDownloadRegion(int id,
                                                 const std::string& /*name*/,
                                                 const download::Region& region,
                                                 int result,
                                                 int64_t /*context*/) {
  observers()->Notify(
      base::Location("ThreadOnCancelDownloadRegion", __FILE__, __LINE__),
      &IPlayDownloadCenter::Observer::OnCancelDownloadRegion, id, region,
      result);
}

void LocalDownloadCenter::OnDownloadData(int id,
                                         const std::string& /*name*/,
                                         const download::Region& region,
                                         int64_t position,
                                         const void* bytes,
                                         int length,
                                         int64_t /*context*/) {
  thread_.task_runner()->PostTask(
      base::Location("ThreadOnDownloadData", __FILE__, __LINE__),
      base::BindOnce(&LocalDownloadCenter::DeliverData, base::Unretained(this),
                     id, region, position, Copy(bytes, length)));
}

void LocalDownloadCenter::DeliverData(
    int id,
    download::Region region,
    int64_t position,
    scoped_refptr<base::RefCountedBytes> bytes) {
  const int size = static_cast<int>(bytes->size());
  CallDataObservers(id, region, position, bytes->front(), size);
  observers()->Notify(FROM_HERE,
                      &IPlayDownloadCenter::Observer::OnDownloadProgress, id,
                      region, position, size);
}

void LocalDownloadCenter::OnDownloadError(int id,
                                          const std::string& /*name*/,
                                          int error,
                                          int64_t /*context*/) {
  observers()->Notify(
      base::Location("ThreadOnDownloadError", __FILE__, __LINE__),
      &IPlayDownloadCenter::Observer::OnDownloadError, id, error);
}

}  // namespace play
