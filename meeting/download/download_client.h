// The requesting side of the download protocol: a passive object on which
// its owner opens channels (one file each), starts and stops downloads, asks
// for regions and feeds the packets that arrive for a channel. Requests go
// out through the Transport; answers and data come back as calls on the
// observers. The client keeps no record of regions or bytes: what arrives is
// handed on at once and the observer stores it.
//
// The client has no thread, timer or lock of its own: its owner's calls never
// overlap (they may come from more than one thread when the owner's lock
// keeps them apart), the transport is called from inside the requests and
// the observers from inside OnReceive. An observer may add or remove
// observers while it is called but must not delete the channel it is told
// about; the owner defers such a deletion until the call has returned.
//
// Channel states: 0 stopped, 1 starting (StartDownload sent), 2 started
// (its answer arrived, whatever its result).
#ifndef MEETING_DOWNLOAD_DOWNLOAD_CLIENT_H_
#define MEETING_DOWNLOAD_DOWNLOAD_CLIENT_H_

#include <cstdint>
#include <memory>
#include <string>

#include "meeting/download/download_types.h"

namespace download {

class DownloadClient {
 public:
  class Transport {
   public:
    // Carries one packet of channel |id| to the server; the bytes are valid
    // only during the call. 0 when the packet was taken.
    virtual int SendPackage(int id,
                            const void* bytes,
                            int length,
                            int64_t context) = 0;
    virtual ~Transport() = default;
  };

  // The names, regions and bytes passed are valid only during the call.
  class Observer {
   public:
    virtual void OnStartDownload(int id,
                                 const std::string& name,
                                 int64_t file_length,
                                 int64_t reserved,
                                 int result,
                                 int64_t context) = 0;
    virtual void OnStopDownload(int id,
                                const std::string& name,
                                int result,
                                int64_t context) = 0;
    virtual void OnDownloadRegion(int id,
                                  const std::string& name,
                                  const Region& region,
                                  int result,
                                  int64_t context) = 0;
    virtual void OnCancelDownloadRegion(int id,
                                        const std::string& name,
                                        const Region& region,
                                        int result,
                                        int64_t context) = 0;
    // |region|'s sent counts the bytes after this chunk; |position| is the
    // chunk's place in the file.
    virtual void OnDownloadData(int id,
                                const std::string& name,
                                const Region& region,
                                int64_t position,
                                const void* bytes,
                                int length,
                                int64_t context) = 0;
    // Never called by the client itself; for the users that report their
    // own failures through the same face.
    virtual void OnDownloadError(int id,
                                 const std::string& name,
                                 int error,
                                 int64_t context) = 0;
    virtual ~Observer() = default;
  };

  virtual ~DownloadClient() = default;

  // An observer already added is not added again.
  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;
  // A new channel in state 0 with an empty file name; its id comes from one
  // counter shared by every client of the process. Always 0.
  virtual int CreateChannel(int* id, int64_t context) = 0;
  // Sends nothing: a download running on the server is not stopped. 0, or
  // kNoSuchChannel.
  virtual int DeleteChannel(int id) = 0;
  // The operations below answer kGeneralFailure without a transport, then
  // kNoSuchChannel, then kWrongState; a refused send gives kGeneralFailure
  // and the state change made before it stays.
  // State 0 only.
  virtual int SetFileName(int id, const std::string& name) = 0;
  // State 0 only; moves to state 1.
  virtual int StartDownload(int id) = 0;
  // States 1 and 2; moves to state 0.
  virtual int StopDownload(int id) = 0;
  // State 2 only.
  virtual int DownloadRegion(int id, const Region& region) = 0;
  virtual int CancelDownloadRegion(int id, const Region& region) = 0;
  // One packet from the server for channel |id|: 0 when it was used,
  // kUnusablePacket when not (nothing then changes).
  virtual int OnReceive(int id, const void* bytes, int length) = 0;
  // 0 for an id that does not exist.
  virtual int64_t GetContext(int id) = 0;
  virtual int GetState(int id) = 0;
};

// A client that calls |transport|, which must outlive it.
std::unique_ptr<DownloadClient> CreateDownloadClient(
    DownloadClient::Transport* transport);

}  // namespace download

#endif  // MEETING_DOWNLOAD_DOWNLOAD_CLIENT_H_
