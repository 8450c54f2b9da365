// The file store behind a file-share data server (messages 1156 to 1167):
// it keeps the room's shared files in a folder of its own, pulls an
// uploaded file from its sharer with the project's download client (the
// packets tunnelled in 1162) and serves stored files to downloaders with
// the project's download server (tunnelled in 1167).
//
// Where the clients' protocol leaves the store's side open, it does this:
// - 1156 registers an upload of the sender's file: 1157 answers 0, the
//   record and the bytes held so far; while the store holds less than the
//   whole file it asks the sharer for the rest (from the held bytes), and
//   when it holds every byte it sends 1161. A second registration of the
//   same file (after a reconnection) takes up where the bytes end.
// - 1160 with state 3 stops asking: the region asked is cancelled as it
//   was asked, however much of it has arrived since (the sharer's server
//   knows a region by its start and length). With state 2 it asks again
//   from the held bytes. 1158 forgets the sharer (the bytes stay).
// - 1163 registers a download: 1164 answers 0, the record and the name the
//   file is served by, when the store holds the whole file, else -2501.
//   1167 carries the downloader's requests to the download server; 1165
//   ends the download's channel.
// - A file is named by its sharer, file name, size and MD5 (the record's
//   state and time take no part). A chunk is stored from the held bytes'
//   end on: what it carries below that is dropped, and a chunk that starts
//   past it is dropped whole. A region asked again on a resume overlaps
//   what the cancelled one still delivered on its way, in other chunk
//   bounds, so only the held end tells which bytes are new.
// Test hooks hold back or refuse registration answers, hold an upload's
// pull until released, drop a client's connection once it has been sent a
// number of data bytes, stop serving a client there until told to go on,
// and corrupt one chunk of the data served.
//
// Lives on the servers' thread, like the data server that owns it.
#ifndef TESTS_SERVER_ROOM_FILE_STORE_H_
#define TESTS_SERVER_ROOM_FILE_STORE_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/file_path.h"
#include "base/scoped_temp_dir.h"
#include "base/weak_ptr.h"
#include "meeting/conference/common/pb/file_store.pb.h"
#include "meeting/download/download_client.h"
#include "meeting/download/download_server.h"
#include "tests/server/connection.h"

namespace testserver {

// What the store holds of one shared file.
struct StoredFileState {
  uint64_t held_bytes = 0;
  bool complete = false;
  // Where the store keeps it.
  base::FilePath path;
};

class RoomFileStore : public download::DownloadClient::Transport,
                      public download::DownloadClient::Observer,
                      public download::DownloadServer::Transport {
 public:
  // Made on any thread; used on the servers' thread.
  explicit RoomFileStore(ConnectionHost* host);
  RoomFileStore(const RoomFileStore&) = delete;
  RoomFileStore& operator=(const RoomFileStore&) = delete;
  ~RoomFileStore() override;

  // One message of a logged-in connection; throws the byte stream's
  // exception on a malformed body. False for a command that is not the
  // store's.
  bool OnMessage(Connection* connection,
                 uint16_t command,
                 const uint8_t* body,
                 size_t length);
  void OnClosed(Connection* connection);
  // On the servers' thread as it ends: the download engines, which live on
  // it, go; later messages find none.
  void Shutdown();

  // Hooks. The next `count` registrations (1156 and 1163) get no answer.
  void HoldRegistrationAnswers(int32_t count) { held_answers_ = count; }
  // The next `count` upload registrations are answered but pull nothing
  // until ReleasePulls; a pause or resume meanwhile is taken as it comes,
  // so that a test can have both of a client's requests reach the store
  // before the pull starts.
  void HoldPulls(int32_t count) { held_pulls_ = count; }
  // Starts the pulls held for sharers still connected.
  void ReleasePulls();
  // The next `count` registrations are answered `code`.
  void RefuseRegistrations(int32_t count, int32_t code) {
    refusals_ = count;
    refusal_code_ = code;
  }
  // Closes `account`'s connection once the data it was sent (downloads)
  // or the data it sent (uploads) reaches `bytes`; once.
  void DropConnectionAfter(const std::string& account, uint64_t bytes);
  // Stops serving `account`'s downloads once the data it was sent reaches
  // `bytes` (the chunk that reaches it included), until ResumeServing; the
  // client's requests are still taken meanwhile. Once.
  void HoldServingAfter(const std::string& account, uint64_t bytes);
  // Whether serving `account` stands held now.
  bool ServingHeld(const std::string& account) const;
  // Serves `account` again from where the hold stopped.
  void ResumeServing(const std::string& account);
  // Flips a byte of the next chunk served to a downloader.
  void CorruptNextChunk() { corrupt_next_ = true; }

  // What the store holds of the file `record` names.
  std::optional<StoredFileState> Stored(const conf::FileStore& record) const;

 private:
  struct File {
    conf::FileStore record;
    base::FilePath path;
    // The name the download server serves it by (below the store folder).
    std::string served_name;
    uint64_t held = 0;
    bool complete = false;
    Connection* sharer = nullptr;
    bool paused = false;
    // The pulling channel of the download client, -1 when none.
    int channel = -1;
    // Registered while HoldPulls held the pull.
    bool pull_held = false;
    // The region last asked on the channel and not cancelled since.
    std::optional<download::Region> asked;
  };
  // A downloader's channel of the download server.
  struct Download {
    Connection* connection = nullptr;
    conf::FileStore record;
  };
  struct DropRule {
    std::string account;
    uint64_t after = 0;
    uint64_t counted = 0;
    bool done = false;
  };
  struct HoldRule {
    std::string account;
    uint64_t after = 0;
    uint64_t counted = 0;
    bool held = false;
    bool released = false;
    // The download channels whose next chunk waits for the release.
    std::vector<std::string> channels;
  };

  // Makes the download engines on the servers' thread at first use; false
  // once shut down.
  bool Ready();
  File* FindFile(const conf::FileStore& record);
  const File* FindFile(const conf::FileStore& record) const;
  File* FindFileByChannel(int channel);
  // The server channel of `connection`'s download of `record`, or empty.
  std::string FindDownloadChannel(const Connection* connection,
                                  const conf::FileStore& record) const;
  // Answers a registration unless a hook holds or refuses it; false when
  // the answer is held or refused (a refusal is sent).
  bool PassesHooks(Connection* connection,
                   uint16_t answer,
                   const conf::FileStore& record);

  void OnRegisterUpload(Connection* connection, const uint8_t* body, size_t n);
  void OnUnregisterUpload(Connection* connection,
                          const uint8_t* body,
                          size_t n);
  void OnUploadState(Connection* connection, const uint8_t* body, size_t n);
  void OnUploadData(Connection* connection, const uint8_t* body, size_t n);
  void OnRegisterDownload(Connection* connection,
                          const uint8_t* body,
                          size_t n);
  void OnUnregisterDownload(Connection* connection,
                            const uint8_t* body,
                            size_t n);
  void OnDownloadPacket(Connection* connection, const uint8_t* body, size_t n);

  // Pulling.
  void StartPulling(File* file);
  void AskForRest(File* file);
  void StopPulling(File* file);
  void Completed(File* file);
  // Counts bytes for the drop rules and closes a connection whose rule is
  // met; on a posted task, outside the caller's handling.
  void Count(Connection* connection, uint64_t bytes);
  void CloseLater(const std::string& account);
  // The server's data pump, one step after each packet it sent.
  void PumpLater(const std::string& channel);
  // The step of the pump, unless a hold of the channel's client keeps it.
  void Pump(const std::string& channel);

  // download::DownloadClient::Transport:
  int SendPackage(int id,
                  const void* bytes,
                  int length,
                  int64_t context) override;
  // download::DownloadClient::Observer:
  void OnStartDownload(int id,
                       const std::string& name,
                       int64_t file_length,
                       int64_t reserved,
                       int result,
                       int64_t context) override;
  void OnStopDownload(int, const std::string&, int, int64_t) override {}
  void OnDownloadRegion(int,
                        const std::string&,
                        const download::Region&,
                        int,
                        int64_t) override {}
  void OnCancelDownloadRegion(int,
                              const std::string&,
                              const download::Region&,
                              int,
                              int64_t) override {}
  void OnDownloadData(int id,
                      const std::string& name,
                      const download::Region& region,
                      int64_t position,
                      const void* bytes,
                      int length,
                      int64_t context) override;
  void OnDownloadError(int, const std::string&, int, int64_t) override {}
  // download::DownloadServer::Transport:
  int SendPackage(const std::string& channel,
                  const void* bytes,
                  int length) override;
  int OnProgress(const std::string&, int64_t, int64_t) override { return 0; }

  ConnectionHost* const host_;
  base::ScopedTempDir folder_;
  std::unique_ptr<download::DownloadClient> client_;
  std::unique_ptr<download::DownloadServer> server_;
  bool shut_down_ = false;
  std::vector<std::unique_ptr<File>> files_;
  std::map<std::string, Download> downloads_;
  uint64_t next_download_ = 0;
  int32_t held_answers_ = 0;
  int32_t held_pulls_ = 0;
  int32_t refusals_ = 0;
  int32_t refusal_code_ = 0;
  bool corrupt_next_ = false;
  std::vector<DropRule> drops_;
  std::vector<HoldRule> holds_;
  base::WeakPtrFactory<RoomFileStore> weak_factory_{this};
};

}  // namespace testserver

#endif  // TESTS_SERVER_ROOM_FILE_STORE_H_
