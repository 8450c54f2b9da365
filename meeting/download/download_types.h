// The records and result codes shared by the download server and client: a
// byte region of a file and the codes that the protocol's answers carry and
// the engine's operations return.
#ifndef MEETING_DOWNLOAD_DOWNLOAD_TYPES_H_
#define MEETING_DOWNLOAD_DOWNLOAD_TYPES_H_

#include <cstdint>

namespace download {

// A byte region of a file. |sent| counts the bytes of the region already
// delivered: a fresh region has 0, a resumed one more, and the server starts
// at offset + sent.
struct Region {
  int64_t offset = 0;
  int64_t length = 0;
  int64_t sent = 0;

  bool operator==(const Region& other) const = default;
};

// Results of the engine's operations and of the protocol's answers.
enum Result : int32_t {
  kOk = 0,
  // The receiver cannot use the packet (unknown command, no such client
  // channel, an answer that does not fit, a malformed packet).
  kUnusablePacket = -1,
  // Server: no channel of that name, or no queued region to cancel. Client:
  // no transport, or the transport refused the packet.
  kGeneralFailure = -2000,
  // Server: the file cannot be opened for reading.
  kCannotOpenFile = -2500,
  // Server: no download of that file is started on the channel.
  kNoSuchDownload = -2501,
  // Server: a download of that file is already started on the channel.
  kDownloadExists = -2502,
  // Server: the region lies at or beyond the end of the file.
  kOffsetPastEnd = -2503,
  // Client: no channel of that id.
  kNoSuchChannel = -2504,
  // Client: the channel is not in the state the operation needs.
  kWrongState = -2505,
};

}  // namespace download

#endif  // MEETING_DOWNLOAD_DOWNLOAD_TYPES_H_
