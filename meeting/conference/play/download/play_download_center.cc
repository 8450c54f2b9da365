/*
 * Keeps the two observer lists of a centre: data observers are called directly on the thread that
 * delivers a chunk, the others through the shared thread-safe list.
 */
#include "meeting/conference/play/download/play_download_center.h"

namespace play {

IPlayDownloadCenter::IPlayDownloadCenter()
    : observers_(
          base::MakeRefCounted<base::ObserverListThreadSafe<Observer>>()) {}

IPlayDownloadCenter::~IPlayDownloadCenter() = default;

void IPlayDownloadCenter::AddDataObserver(DataObserver* observer) {
  // Null and an observer already listed are dropped, so adding twice still gives one call per
  // chunk and one removal undoes it.
  if (observer && !data_observers_.HasObserver(observer))
    data_observers_.AddObserver(observer);
}

void IPlayDownloadCenter::RemoveDataObserver(DataObserver* observer) {
  data_observers_.RemoveObserver(observer);
}

void IPlayDownloadCenter::CallDataObservers(int id,
                                            const download::Region& region,
                                            int64_t offset,
                                            const uint8_t* data,
                                            int size) {
  for (DataObserver& observer : data_observers_)
    observer.OnDownloadData(id, region, offset, data, size);
}

}  // namespace play
