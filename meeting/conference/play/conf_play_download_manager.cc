#include "meeting/conference/play/conf_play_download_manager.h"

namespace play {

PlayDownloadManager::PlayDownloadManager() {
  channels_.reserve(8);
}

PlayDownloadManager::~PlayDownloadManager() {
  Unbind();
}

void PlayDownloadManager::Bind(IPlayDownloadCenter* centre) {
  centre_ = centre;
  if (centre_)
    centre_->observers()->AddObserver(this);
}

void PlayDownloadManager::Unbind() {
  if (centre_)
    centre_->observers()->RemoveObserver(this);
  centre_ = nullptr;
}

int PlayDownloadManager::AddObserver(IPlayDownload::Observer* observer) {
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
  return 1;
}

int PlayDownloadManager::RemoveObserver(IPlayDownload::Observer* observer) {
  if (!observer)
    return -1;
  observers_.RemoveObserver(observer);
  return 0;
}

int PlayDownloadManager::CreateChannel(int* id) {
  if (!centre_ || !id)
    return -1;
  int made = -1;
  if (centre_->CreateChannel(&made) != 0)
    return -1;
  auto channel = std::make_unique<Channel>();
  channel->id = made;
  channels_[made] = std::move(channel);
  *id = made;
  return 0;
}

int PlayDownloadManager::DeleteChannel(int id) {
  auto it = channels_.find(id);
  if (!centre_ || it == channels_.end())
    return -1;
  const int result = centre_->DeleteChannel(id);
  channels_.erase(it);
  return result;
}

int PlayDownloadManager::StartDownload(int id,
                                       const std::string& name,
                                       const base::FilePath& local_path) {
  auto it = channels_.find(id);
  if (!centre_ || it == channels_.end() || it->second->started)
    return -1;
  it->second->name = name;
  it->second->local_path = local_path;
  if (centre_->StartDownload(id, name) != 0)
    return -1;
  it->second->started = true;
  return 0;
}

int PlayDownloadManager::StopDownload(int id) {
  auto it = channels_.find(id);
  if (!centre_ || it == channels_.end() || !it->second->started)
    return -1;
  it->second->started = false;
  return centre_->StopDownload(id);
}

PlayDownloadManager::Channel* PlayDownloadManager::Started(int id) {
  auto it = channels_.find(id);
  return it != channels_.end() && it->second->started ? it->second.get()
                                                      : nullptr;
}

void PlayDownloadManager::OnStartDownload(int id,
                                          int64_t length,
                                          int64_t /*second_length*/,
                                          int result) {
  if (!Started(id))
    return;
  if (centre_) {
    // The whole file at once; an error start is refused by the client.
    download::Region region{0, length, 0};
    centre_->DownloadRegion(id, &region);
  }
  for (IPlayDownload::Observer& observer : observers_)
    observer.OnStartDownload(id, length, result);
}

void PlayDownloadManager::OnStopDownload(int id, int /*result*/) {
  auto it = channels_.find(id);
  if (it == channels_.end() || it->second->started)
    return;
  for (IPlayDownload::Observer& observer : observers_)
    observer.OnStopDownload(id);
}

void PlayDownloadManager::OnDownloadProgress(int id,
                                             download::Region /*region*/,
                                             int64_t /*offset*/,
                                             int size) {
  if (!Started(id))
    return;
  for (IPlayDownload::Observer& observer : observers_)
    observer.OnDownloadProgress(id, size);
}

void PlayDownloadManager::OnDownloadError(int id, int error) {
  if (!Started(id))
    return;
  for (IPlayDownload::Observer& observer : observers_)
    observer.OnDownloadError(id, error);
}

void PlayDownloadManager::OnDownloadConnect(int id, int result) {
  if (!Started(id))
    return;
  for (IPlayDownload::Observer& observer : observers_)
    observer.OnDownloadConnect(id, result);
}

void PlayDownloadManager::OnDownloadDisconnect(int id, int error) {
  if (!Started(id))
    return;
  for (IPlayDownload::Observer& observer : observers_)
    observer.OnDownloadDisconnect(id, error);
}

}  // namespace play
