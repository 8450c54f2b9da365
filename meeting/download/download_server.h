// The serving side of the download protocol: a passive object that serves
// byte regions of local files to download clients. Its owner creates
// channels, feeds it the request packets that arrive for a channel, tells it
// when a channel may send again, and carries the packets it produces through
// the Transport.
//
// The server has no thread, timer or lock of its own: its owner's calls never
// overlap (they may come from more than one thread when the owner's lock
// keeps them apart), and the transport is called from inside those calls.
// A transport must not call back into the server from inside SendPackage or
// OnProgress.
//
// What a request may open: with a root directory, only names relative to it
// without ".." components whose file, links followed, lies inside it; with
// served files named, only those names (opened as given when there is no
// root); with neither, nothing.
#ifndef MEETING_DOWNLOAD_DOWNLOAD_SERVER_H_
#define MEETING_DOWNLOAD_DOWNLOAD_SERVER_H_

#include <cstdint>
#include <memory>
#include <string>

namespace download {

class DownloadServer {
 public:
  class Transport {
   public:
    // Carries one packet to the client of |channel|; the bytes are valid
    // only during the call. The result is not looked at.
    virtual int SendPackage(const std::string& channel,
                            const void* bytes,
                            int length) = 0;
    // Progress after each data packet: the region's sent count and the
    // file's length. The result is not looked at.
    virtual int OnProgress(const std::string& channel,
                           int64_t sent,
                           int64_t total) = 0;
    virtual ~Transport() = default;
  };

  virtual ~DownloadServer() = default;

  // Requested names resolve below |directory| (UTF-8); empty clears it.
  // Always 0.
  virtual int SetRootDir(const std::string& directory) = 0;
  // The data packets' size in KiB: below 8 gives 8 KiB, 128 and above give
  // 128 KiB. Applies from the next data packet. Always 0.
  virtual int SetPacketSize(uint32_t kib) = 0;
  // 0, or kGeneralFailure when a channel of that name exists.
  virtual int CreateChannel(const std::string& name) = 0;
  // Removes the channel with its downloads; sends nothing. 0, or
  // kGeneralFailure when there is none.
  virtual int DeleteChannel(const std::string& name) = 0;
  // One request packet of |channel|: kGeneralFailure for no such channel,
  // kUnusablePacket for an unknown code or a malformed packet, else 0
  // whatever the answer carries.
  virtual int OnReceive(const std::string& channel,
                        const void* bytes,
                        int length) = 0;
  // The channel may send again (every channel when |channel| is empty); runs
  // the data pump. 0, or kGeneralFailure when there is no such channel.
  virtual int OnSendReady(const std::string& channel) = 0;
  // Limits what requests may open to exactly |name|, in addition to any
  // names given before; an empty name lifts the limit. A start request for
  // another name is answered kCannotOpenFile. Always 0.
  virtual int AddServedFile(const std::string& name) = 0;
};

// A server that calls |transport|, which must outlive it.
std::unique_ptr<DownloadServer> CreateDownloadServer(
    DownloadServer::Transport* transport);

}  // namespace download

#endif  // MEETING_DOWNLOAD_DOWNLOAD_SERVER_H_
