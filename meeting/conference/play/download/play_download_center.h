// A download centre: the player's only way to read a record file. A channel
// is one transfer of one file: CreateChannel, StartDownload, after
// OnStartDownload any number of DownloadRegion / CancelDownloadRegion,
// StopDownload, DeleteChannel. Answers and data come back as events.
//
// For each chunk, every data observer's OnDownloadData runs first,
// synchronously on the centre's event thread (the bytes are valid only
// during the call); then OnDownloadProgress is posted to every observer.
// Observers get their events posted to the thread that added them; data
// observers are added before the first channel and removed after the last.
#ifndef MEETING_CONFERENCE_PLAY_DOWNLOAD_PLAY_DOWNLOAD_CENTER_H_
#define MEETING_CONFERENCE_PLAY_DOWNLOAD_PLAY_DOWNLOAD_CENTER_H_

#include <cstdint>
#include <string>

#include "core/kit/base/observer_list.h"
#include "core/kit/base/observer_list_threadsafe.h"
#include "meeting/download/download_types.h"

namespace play {

class IPlayDownloadCenter {
 public:
  class Observer {
   public:
    virtual void OnStartDownload(int /*id*/,
                                 int64_t /*length*/,
                                 int64_t /*second_length*/,
                                 int /*result*/) {}
    virtual void OnStopDownload(int /*id*/, int /*result*/) {}
    virtual void OnDownloadRegion(int /*id*/,
                                  download::Region /*region*/,
                                  int /*result*/) {}
    virtual void OnCancelDownloadRegion(int /*id*/,
                                        download::Region /*region*/,
                                        int /*result*/) {}
    // A chunk arrived: |offset| is its place in the file, and the region's
    // sent count includes it.
    virtual void OnDownloadProgress(int /*id*/,
                                    download::Region /*region*/,
                                    int64_t /*offset*/,
                                    int /*size*/) {}
    virtual void OnDownloadError(int /*id*/, int /*error*/) {}
    // Remote centres only.
    virtual void OnDownloadConnect(int /*id*/, int /*result*/) {}
    virtual void OnDownloadDisconnect(int /*id*/, int /*error*/) {}

   protected:
    ~Observer() = default;
  };

  class DataObserver {
   public:
    virtual void OnDownloadData(int id,
                                const download::Region& region,
                                int64_t offset,
                                const uint8_t* data,
                                int size) = 0;

   protected:
    ~DataObserver() = default;
  };

  IPlayDownloadCenter();
  IPlayDownloadCenter(const IPlayDownloadCenter&) = delete;
  IPlayDownloadCenter& operator=(const IPlayDownloadCenter&) = delete;
  virtual ~IPlayDownloadCenter();

  virtual int CreateChannel(int* id) = 0;
  virtual int DeleteChannel(int id) = 0;
  virtual int StartDownload(int id, const std::string& name) = 0;
  virtual int StopDownload(int id) = 0;
  virtual int DownloadRegion(int id, const download::Region* region) = 0;
  virtual int CancelDownloadRegion(int id, const download::Region* region) = 0;

  // Users add and remove themselves here. Adding a data observer that is
  // already there does nothing.
  void AddDataObserver(DataObserver* observer);
  void RemoveDataObserver(DataObserver* observer);
  base::ObserverListThreadSafe<Observer>* observers() {
    return observers_.get();
  }

 protected:
  // Calls every data observer (one removing itself is skipped from then on).
  void CallDataObservers(int id,
                         const download::Region& region,
                         int64_t offset,
                         const uint8_t* data,
                         int size);

 private:
  base::ObserverList<DataObserver> data_observers_;
  const scoped_refptr<base::ObserverListThreadSafe<Observer>> observers_;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_DOWNLOAD_PLAY_DOWNLOAD_CENTER_H_
