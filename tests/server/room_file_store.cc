/*
 * Relays shared files through a temporary folder: it pulls a registered file from its sharer with
 * a download client, then serves the finished copy to downloaders with a download server.
 * OnMessage feeds packets from connections into those two engines, and their outgoing packets come
 * back through the two SendPackage overloads, the int one for pulls and the string one for
 * serving. A file grows strictly from its start, so its held byte count is all that a resumed
 * upload needs. Engine and connection work that could re-enter a caller is posted with weak
 * pointers, which Shutdown invalidates before it destroys the engines. Counters and per-account
 * rules let a test withhold, refuse, corrupt, pause or cut the traffic.
 */
#include "tests/server/room_file_store.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/client/fileshare/file_share_messages.h"
#include "meeting/download/download_protocol.h"
#include "tests/server/room_description.h"

namespace testserver {

namespace {

// The store's answers when it cannot serve a download.
constexpr int32_t kNotStored = -2501;
// The data packets asked of a sharer, in KiB.
constexpr uint32_t kPacketKib = 128;
// Data packets a downloader's connection may hold unsent before the pump
// waits for it.
constexpr int kMaxPendingSends = 8;
// The pump polls: while more than kMaxPendingSends packets are unsent, so from the ninth on, it
// looks again after this delay.
constexpr base::TimeDelta kPumpRetry = base::TimeDelta::FromMilliseconds(1);

// A body from one of the message writers of the file-share library.
BodyWriter Written(const std::function<void(base::ByteStream&)>& write) {
  BodyWriter body;
  body.Streamed(write);
  return body;
}

// The bodies to the store; a malformed one throws what the byte stream
// throws, so that the server records a malformed message.
void ThrowMalformed(uint16_t command) {
  // Thrown as a pointer, so a handler has to catch a pointer type; one that catches the exception
  // by reference would not match.
  throw new base::ByteStream::Exception("file store", "malformed body of %u",
                                        static_cast<unsigned>(command));
}

// The conference id is parsed and dropped: the files of this store are told apart by the record
// alone.
conf::FileStore ReadCommand(uint16_t command, const uint8_t* body, size_t n) {
  uint32_t conference_id = 0;
  conf::FileStore record;
  if (!conf::ParseFileShareTaskCommand(body, n, &conference_id, &record))
    ThrowMalformed(command);
  return record;
}

conf::FileStore ReadData(uint16_t command,
                         const uint8_t* body,
                         size_t n,
                         conf::TaskDataPacket* packet) {
  uint32_t conference_id = 0;
  conf::FileStore record;
  if (!conf::ParseFileShareTaskData(body, n, &conference_id, &record, packet))
    ThrowMalformed(command);
  return record;
}

}  // namespace

RoomFileStore::RoomFileStore(ConnectionHost* host) : host_(host) {
  if (!folder_.CreateUniqueTempDir())
    LOG(ERROR) << "file store: no folder for the room's files";
}

RoomFileStore::~RoomFileStore() = default;

// Creates both engines on the first file-share message and answers false once Shutdown has run.
// They are made and reset together, which is why a test of client_ also answers for server_ in
// OnClosed.
bool RoomFileStore::Ready() {
  if (shut_down_)
    return false;
  if (!client_) {
    client_ = download::CreateDownloadClient(this);
    client_->AddObserver(this);
    server_ = download::CreateDownloadServer(this);
    // The root is the folder the uploads are written to, so a served name such as 0.bin leads the
    // server straight to the stored copy.
    server_->SetRootDir(folder_.GetPath().AsUTF8Unsafe());
    server_->SetPacketSize(kPacketKib);
  }
  return true;
}

// Stored still answers afterwards, because the file entries stay and lose just their sharer and
// channel.
void RoomFileStore::Shutdown() {
  shut_down_ = true;
  // Must come before the engines are reset: the task posted by Completed uses client_ without
  // testing it and relies on a dead weak pointer to stop it.
  weak_factory_.InvalidateWeakPtrs();
  downloads_.clear();
  for (auto& file : files_) {
    file->sharer = nullptr;
    file->channel = -1;
  }
  if (client_)
    client_->RemoveObserver(this);
  server_.reset();
  client_.reset();
}

// Counting starts at zero from this call, and the rule fires once. With bytes at 100000 and
// packets of 60000, the second packet brings the count to 120000 and the account's connection is
// closed. Uploaded packets count in full, served ones without their data header.
void RoomFileStore::DropConnectionAfter(const std::string& account,
                                        uint64_t bytes) {
  drops_.push_back({account, bytes, 0, false});
}

// The count is tested after a data packet has been sent, so even a limit of 0 lets one data packet
// through before the channel is held.
void RoomFileStore::HoldServingAfter(const std::string& account,
                                     uint64_t bytes) {
  HoldRule rule;
  rule.account = account;
  rule.after = bytes;
  holds_.push_back(std::move(rule));
}

// True from the packet that reached the limit until ResumeServing, whether or not a channel has
// been parked yet.
bool RoomFileStore::ServingHeld(const std::string& account) const {
  for (const HoldRule& rule : holds_) {
    if (rule.account == account && rule.held && !rule.released)
      return true;
  }
  return false;
}

void RoomFileStore::ResumeServing(const std::string& account) {
  for (HoldRule& rule : holds_) {
    if (rule.account != account || rule.released)
      continue;
    // A rule that has not reached its limit is released as well, and will then never hold the
    // account. Pumping is posted, so all rules of the account are released before a channel is
    // tried again.
    rule.released = true;
    // A channel that went meanwhile is skipped by the pump.
    for (const std::string& channel : rule.channels)
      PumpLater(channel);
    rule.channels.clear();
  }
}

// No value means the file was never registered here; a partly uploaded file gives its held bytes
// with complete still false.
std::optional<StoredFileState> RoomFileStore::Stored(
    const conf::FileStore& record) const {
  const File* file = FindFile(record);
  if (!file)
    return std::nullopt;
  return StoredFileState{file->held, file->complete, file->path};
}

// The entries are held by unique_ptr and are not erased, so the returned pointer stays good when
// later registrations add files.
RoomFileStore::File* RoomFileStore::FindFile(const conf::FileStore& record) {
  for (auto& file : files_) {
    if (conf::IsSameSharedFile(file->record, record))
      return file.get();
  }
  return nullptr;
}

const RoomFileStore::File* RoomFileStore::FindFile(
    const conf::FileStore& record) const {
  return const_cast<RoomFileStore*>(this)->FindFile(record);
}

// Files without a pull all carry channel -1, so the argument must be an id the client gave out; -1
// would match an unrelated idle file.
RoomFileStore::File* RoomFileStore::FindFileByChannel(int channel) {
  for (auto& file : files_) {
    if (file->channel == channel)
      return file.get();
  }
  return nullptr;
}

// The connection is part of the key, so two connections downloading the same file have separate
// channels. An empty result means none, as real names begin with "download-".
std::string RoomFileStore::FindDownloadChannel(
    const Connection* connection,
    const conf::FileStore& record) const {
  for (const auto& [name, download] : downloads_) {
    if (download.connection == connection &&
        conf::IsSameSharedFile(download.record, record)) {
      return name;
    }
  }
  return std::string();
}

bool RoomFileStore::OnMessage(Connection* connection,
                              uint16_t command,
                              const uint8_t* body,
                              size_t length) {
  // False leaves the message to the caller. The test relies on the task commands being numbered
  // between these two constants.
  if (command < conf::kRegUploadTask || command > conf::kDownloadTaskData)
    return false;
  // After Shutdown the file-share commands are still claimed, but dropped without an answer.
  if (!Ready())
    return true;
  switch (command) {
    case conf::kRegUploadTask:
      OnRegisterUpload(connection, body, length);
      return true;
    case conf::kUnregUploadTask:
      OnUnregisterUpload(connection, body, length);
      return true;
    case conf::kUpdateUploadTaskState:
      OnUploadState(connection, body, length);
      return true;
    case conf::kUploadTaskData:
      OnUploadData(connection, body, length);
      return true;
    case conf::kRegDownloadTask:
      OnRegisterDownload(connection, body, length);
      return true;
    case conf::kUnregDownloadTask:
      OnUnregisterDownload(connection, body, length);
      return true;
    case conf::kDownloadTaskData:
      OnDownloadPacket(connection, body, length);
      return true;
    default:
      return false;
  }
}

void RoomFileStore::OnClosed(Connection* connection) {
  // Without a client there is no server either, and no channel to delete.
  if (!client_)
    return;
  for (auto& file : files_) {
    if (file->sharer == connection) {
      // The held bytes stay on disk, so the next sharer who registers the file continues from
      // there.
      StopPulling(file.get());
      file->sharer = nullptr;
    }
  }
  for (auto it = downloads_.begin(); it != downloads_.end();) {
    if (it->second.connection == connection) {
      // The channel has to go with the connection, since its entry holds the raw pointer that
      // SendPackage and the pump would use.
      server_->DeleteChannel(it->first);
      it = downloads_.erase(it);
    } else {
      ++it;
    }
  }
}

// Uploads and downloads share these counters, and silence goes before refusal. With one held
// answer and one refusal set, the first registration gets no answer, the second gets the refusal
// code and the third passes.
bool RoomFileStore::PassesHooks(Connection* connection,
                                uint16_t answer,
                                const conf::FileStore& record) {
  if (held_answers_ > 0) {
    --held_answers_;
    return false;
  }
  if (refusals_ > 0) {
    --refusals_;
    host_->Send(connection, answer, Written([&](base::ByteStream& stream) {
                  if (answer == conf::kRegUploadTaskRespond)
                    conf::WriteRegUploadTaskRespond(stream, refusal_code_,
                                                    record, 0);
                  else
                    conf::WriteRegDownloadTaskRespond(stream, refusal_code_,
                                                      record, std::string());
                }));
    return false;
  }
  return true;
}

// ---- uploads ----

void RoomFileStore::OnRegisterUpload(Connection* connection,
                                     const uint8_t* body,
                                     size_t n) {
  const conf::FileStore record = ReadCommand(conf::kRegUploadTask, body, n);
  // Tested before anything is stored, so a withheld or refused registration leaves no file entry
  // and does not displace the current sharer.
  if (!PassesHooks(connection, conf::kRegUploadTaskRespond, record))
    return;
  File* file = FindFile(record);
  if (!file) {
    auto made = std::make_unique<File>();
    made->record = record;
    // The number of entries serves as a unique name because entries are not removed. Two files
    // with the same filename get 0.bin and 1.bin, and the sharer's filename stays out of the path.
    made->served_name = std::to_string(files_.size()) + ".bin";
    made->path = folder_.GetPath().AppendASCII(made->served_name);
    file = made.get();
    files_.push_back(std::move(made));
  }
  // The pull ran over the former sharer's connection and cannot be continued on the new one. When
  // the same connection registers again, its pull is left running and StartPulling returns early.
  if (file->sharer && file->sharer != connection)
    StopPulling(file);
  file->sharer = connection;
  file->paused = record.upload_state() == 3;
  // The answer tells the sharer how much is already here: with 300 of 1000 bytes held it carries
  // 300. It goes out before the pull begins, so it precedes the first request for data.
  host_->Send(connection, conf::kRegUploadTaskRespond,
              Written([&](base::ByteStream& stream) {
                conf::WriteRegUploadTaskRespond(
                    stream, 0, file->record, static_cast<int64_t>(file->held));
              }));
  if (file->complete)
    return;
  // The sharer has been answered as usual, but nothing is asked of it until ReleasePulls.
  if (held_pulls_ > 0) {
    --held_pulls_;
    file->pull_held = true;
    return;
  }
  StartPulling(file);
}

void RoomFileStore::ReleasePulls() {
  for (auto& file : files_) {
    if (!file->pull_held)
      continue;
    file->pull_held = false;
    // The sharer may have left or the file been completed since the pull was held back; the mark
    // is cleared in either case.
    if (file->sharer && !file->complete)
      StartPulling(file.get());
  }
}

void RoomFileStore::OnUnregisterUpload(Connection* connection,
                                       const uint8_t* body,
                                       size_t n) {
  const conf::FileStore record = ReadCommand(conf::kUnregUploadTask, body, n);
  File* file = FindFile(record);
  // A sharer that another connection has replaced cannot stop the pull that now runs over its
  // successor.
  if (!file || file->sharer != connection)
    return;
  StopPulling(file);
  file->sharer = nullptr;
}

void RoomFileStore::OnUploadState(Connection* connection,
                                  const uint8_t* body,
                                  size_t n) {
  const conf::FileStore record =
      ReadCommand(conf::kUpdateUploadTaskState, body, n);
  File* file = FindFile(record);
  if (!file || file->sharer != connection || file->complete)
    return;
  const bool pause = record.upload_state() == 3;
  if (pause == file->paused)
    return;
  file->paused = pause;
  // With no pull open the new state is just remembered; OnStartDownload reads it before it asks
  // for data.
  if (file->channel == -1)
    return;
  if (pause) {
    // Named as it was asked: a region cut to the held bytes is none the
    // sharer serves, and the pull would go on through the pause.
    if (file->asked)
      client_->CancelDownloadRegion(file->channel, *file->asked);
    file->asked.reset();
  } else {
    // Resuming asks for a new region from the held position, as the one asked before the pause was
    // cancelled.
    AskForRest(file);
  }
}

void RoomFileStore::OnUploadData(Connection* connection,
                                 const uint8_t* body,
                                 size_t n) {
  conf::TaskDataPacket packet;
  const conf::FileStore record =
      ReadData(conf::kUploadTaskData, body, n, &packet);
  File* file = FindFile(record);
  // Late packets end here: Completed and StopPulling set the channel to -1, and a replaced sharer
  // no longer matches.
  if (!file || file->sharer != connection || file->channel == -1)
    return;
  // This call can lead through OnDownloadData to Completed, which clears file->channel, so the
  // channel must not be relied on after it.
  client_->OnReceive(file->channel, packet.bytes,
                     static_cast<int>(packet.length));
  Count(connection, packet.length);
}

void RoomFileStore::StartPulling(File* file) {
  if (file->channel != -1)
    return;
  int channel = -1;
  // On failure the channel stays -1, so a later registration tries again.
  if (client_->CreateChannel(&channel, 0) != 0)
    return;
  // Stored before the download starts, because SendPackage and the observer calls find their file
  // by this number.
  file->channel = channel;
  // The sharer serves the file by the name its record gives.
  client_->SetFileName(channel, file->record.filename());
  client_->StartDownload(channel);
}

// Asks for one region from the held bytes to the end: with 300 of 1000 held it is offset 300 and
// length 700. It is remembered only if the client accepts it, since a pause must cancel exactly
// what was asked.
void RoomFileStore::AskForRest(File* file) {
  const auto size = static_cast<int64_t>(file->record.file_size());
  const auto held = static_cast<int64_t>(file->held);
  if (held >= size)
    return;
  const download::Region rest{held, size - held, 0};
  if (client_->DownloadRegion(file->channel, rest) == 0)
    file->asked = rest;
}

// Does nothing without a channel, so callers need not check. The remembered region belongs to the
// deleted channel and goes with it, while the held bytes stay.
void RoomFileStore::StopPulling(File* file) {
  if (file->channel == -1)
    return;
  client_->DeleteChannel(file->channel);
  file->channel = -1;
  file->asked.reset();
}

void RoomFileStore::Completed(File* file) {
  file->complete = true;
  if (file->sharer) {
    host_->Send(file->sharer, conf::kCompleteUploadNotify,
                Written([&](base::ByteStream& stream) {
                  conf::WriteCompleteUploadNotify(stream, file->record);
                }));
  }
  // The client must not lose the channel inside its own call.
  const int channel = file->channel;
  // Detached at once, though the channel is deleted later: calls the client still makes for it
  // find no file and are ignored.
  file->channel = -1;
  file->asked.reset();
  if (host_->task_runner()) {
    host_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](base::WeakPtr<RoomFileStore> store, int channel) {
                         if (store)
                           store->client_->DeleteChannel(channel);
                       },
                       weak_factory_.GetWeakPtr(), channel));
  }
}

// The client's requests travel to the sharer inside upload data messages. Without a sharer the
// failure code tells the client that the packet did not leave.
int RoomFileStore::SendPackage(int id,
                               const void* bytes,
                               int length,
                               int64_t /*context*/) {
  File* file = FindFileByChannel(id);
  if (!file || !file->sharer)
    return download::kGeneralFailure;
  host_->Send(file->sharer, conf::kUploadTaskData,
              Written([&](base::ByteStream& stream) {
                conf::WriteServerTaskData(stream, file->record, bytes,
                                          static_cast<size_t>(length));
              }));
  return 0;
}

void RoomFileStore::OnStartDownload(int id,
                                    const std::string& /*name*/,
                                    int64_t file_length,
                                    int64_t /*reserved*/,
                                    int result,
                                    int64_t /*context*/) {
  File* file = FindFileByChannel(id);
  if (!file)
    return;
  // A length other than the registered one would make the completion test meaningless, so no data
  // is asked for and the file stays incomplete.
  if (result != 0 ||
      file_length != static_cast<int64_t>(file->record.file_size())) {
    LOG(WARNING) << "file store: the sharer does not serve "
                 << file->record.filename() << " (" << result << ")";
    return;
  }
  // A paused file keeps its open channel and asks for nothing; OnUploadState asks when the sharer
  // resumes.
  if (!file->paused)
    AskForRest(file);
}

// Accepts data that touches or overlaps the held end and writes just the new part. With 300 bytes
// held, 250 bytes at position 200 skip 100 and add 150, giving 450. Data at 400 would leave a gap,
// and 200 bytes at 100 bring nothing new, so both are dropped.
void RoomFileStore::OnDownloadData(int id,
                                   const std::string& /*name*/,
                                   const download::Region& /*region*/,
                                   int64_t position,
                                   const void* bytes,
                                   int length,
                                   int64_t /*context*/) {
  File* file = FindFileByChannel(id);
  if (!file || length < 0 || position < 0)
    return;
  const auto held = static_cast<int64_t>(file->held);
  const auto size = static_cast<int64_t>(file->record.file_size());
  // Subtracting, so that a huge position cannot overflow a sum.
  if (position > held || length > size - position ||
      length <= held - position) {
    return;
  }
  const int64_t skipped = held - position;
  // The cast cannot lose anything: the test above ensures that skipped is smaller than length,
  // which is an int.
  const int fresh = length - static_cast<int>(skipped);
  // Opened for each packet; this flag creates the file the first time and keeps its contents
  // afterwards.
  base::File out(file->path,
                 base::File::FLAG_OPEN_ALWAYS | base::File::FLAG_WRITE);
  if (!out.IsValid() ||
      out.Write(held, static_cast<const char*>(bytes) + skipped, fresh) !=
          fresh) {
    LOG(ERROR) << "file store: cannot write " << file->path.value();
    return;
  }
  // Advanced after a full write only, so a failed or short write is not counted as held and the
  // next accepted data overwrites it.
  file->held += static_cast<uint64_t>(fresh);
  if (file->held == file->record.file_size())
    Completed(file);
}

// ---- downloads ----

void RoomFileStore::OnRegisterDownload(Connection* connection,
                                       const uint8_t* body,
                                       size_t n) {
  const conf::FileStore record = ReadCommand(conf::kRegDownloadTask, body, n);
  if (!PassesHooks(connection, conf::kRegDownloadTaskRespond, record))
    return;
  File* file = FindFile(record);
  // A file still being uploaded is refused just like an unknown one, with the requester's own
  // record sent back.
  if (!file || !file->complete) {
    host_->Send(connection, conf::kRegDownloadTaskRespond,
                Written([&](base::ByteStream& stream) {
                  conf::WriteRegDownloadTaskRespond(stream, kNotStored, record,
                                                    std::string());
                }));
    return;
  }
  // Registering again on the same connection reuses the open channel and repeats the answer.
  std::string channel = FindDownloadChannel(connection, record);
  if (channel.empty()) {
    // The number keeps rising, so a pump task left over from a deleted channel cannot reach a
    // newer one.
    channel = "download-" + std::to_string(next_download_++);
    server_->CreateChannel(channel);
    downloads_[channel] = {connection, file->record};
  }
  host_->Send(connection, conf::kRegDownloadTaskRespond,
              Written([&](base::ByteStream& stream) {
                // The answer names the stored copy, such as 0.bin, as that is the name the server
                // finds under its root.
                conf::WriteRegDownloadTaskRespond(stream, 0, file->record,
                                                  file->served_name);
              }));
}

void RoomFileStore::OnUnregisterDownload(Connection* connection,
                                         const uint8_t* body,
                                         size_t n) {
  const conf::FileStore record = ReadCommand(conf::kUnregDownloadTask, body, n);
  const std::string channel = FindDownloadChannel(connection, record);
  if (channel.empty())
    return;
  server_->DeleteChannel(channel);
  downloads_.erase(channel);
}

void RoomFileStore::OnDownloadPacket(Connection* connection,
                                     const uint8_t* body,
                                     size_t n) {
  conf::TaskDataPacket packet;
  const conf::FileStore record =
      ReadData(conf::kDownloadTaskData, body, n, &packet);
  const std::string channel = FindDownloadChannel(connection, record);
  if (channel.empty())
    return;
  // The server's replies to this packet come back through the SendPackage overload that takes a
  // channel name.
  server_->OnReceive(channel, packet.bytes, static_cast<int>(packet.length));
}

// Sends the server's packets to the downloader. A channel that is gone counts as sent, so its
// packet is dropped without an error.
int RoomFileStore::SendPackage(const std::string& channel,
                               const void* bytes,
                               int length) {
  auto found = downloads_.find(channel);
  if (found == downloads_.end())
    return 0;
  Download& download = found->second;
  std::string packet(static_cast<const char*>(bytes),
                     static_cast<size_t>(length));
  // A packet needs bytes beyond the data header to count as data. Other replies are passed on
  // without being counted, corrupted or followed by a pump.
  const bool data = packet.size() > download::kDataHeaderSize &&
                    static_cast<uint8_t>(packet[0]) == 0 &&
                    static_cast<uint8_t>(packet[1]) == download::kDownloadData;
  if (data && corrupt_next_) {
    corrupt_next_ = false;
    // XOR with a non-zero mask is sure to change the byte, 0x00 becoming 0x5A for instance, while
    // the packet keeps its length.
    packet.back() = static_cast<char>(packet.back() ^ 0x5A);
  }
  host_->Send(download.connection, conf::kDownloadTaskData,
              Written([&](base::ByteStream& stream) {
                conf::WriteServerTaskData(stream, download.record,
                                          packet.data(), packet.size());
              }));
  if (data) {
    const uint64_t served = packet.size() - download::kDataHeaderSize;
    for (HoldRule& rule : holds_) {
      if (rule.held || rule.account != download.connection->account)
        continue;
      rule.counted += served;
      // With a limit of 300000 and 131072 bytes served per packet, the third packet makes 393216
      // and sets the hold. That packet has already gone; the pump stops the next one.
      rule.held = rule.counted >= rule.after;
    }
    Count(download.connection, served);
    PumpLater(channel);
  }
  return 0;
}

// Posted because SendPackage runs inside the server's own call, and telling the server there that
// it may send again would nest one packet's sending in another's.
void RoomFileStore::PumpLater(const std::string& channel) {
  if (!host_->task_runner())
    return;
  host_->task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<RoomFileStore> store, std::string channel) {
            if (!store)
              return;
            // The download may have been unregistered or its connection closed since the task was
            // posted, so the channel is looked up anew and no pointer is carried along.
            auto found = store->downloads_.find(channel);
            if (found == store->downloads_.end())
              return;
            Connection* connection = found->second.connection;
            // The connection takes what it can; the pump waits for it
            // rather than queueing the whole file in memory.
            if (connection->session &&
                connection->session->GetPendingCount(0) > kMaxPendingSends) {
              store->host_->task_runner()->PostDelayedTask(
                  FROM_HERE,
                  base::BindOnce(
                      [](base::WeakPtr<RoomFileStore> store,
                         std::string channel) {
                        // Retrying through PumpLater repeats the channel lookup and the queue test
                        // after the wait.
                        if (store)
                          store->PumpLater(channel);
                      },
                      store, channel),
                  kPumpRetry);
              return;
            }
            store->Pump(channel);
          },
          weak_factory_.GetWeakPtr(), channel));
}

void RoomFileStore::Pump(const std::string& channel) {
  // The channel must exist, since at() throws for a missing one; PumpLater has looked it up just
  // before the call.
  const Connection* connection = downloads_.at(channel).connection;
  for (HoldRule& rule : holds_) {
    if (rule.account == connection->account && rule.held && !rule.released) {
      // Kept until the release; the server sends nothing on the channel
      // before it is told that the channel is ready again.
      rule.channels.push_back(channel);
      return;
    }
  }
  server_->OnSendReady(channel);
}

// Adds to each unfinished rule of the account, whichever direction the bytes went, so uploads and
// downloads use up the same limit.
void RoomFileStore::Count(Connection* connection, uint64_t bytes) {
  for (DropRule& rule : drops_) {
    if (rule.done || rule.account != connection->account)
      continue;
    rule.counted += bytes;
    if (rule.counted >= rule.after) {
      rule.done = true;
      CloseLater(rule.account);
    }
  }
}

// Posted because the callers are still handling a packet of this connection. The account is passed
// rather than the pointer, which could be stale by then, and all entered file-share connections of
// that account are closed.
void RoomFileStore::CloseLater(const std::string& account) {
  if (!host_->task_runner())
    return;
  host_->task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<RoomFileStore> store, std::string account) {
            if (!store)
              return;
            for (Connection* connection : store->host_->ConnectionsOf(
                     kFileShareServer, Connection::kEntered)) {
              if (connection->account == account)
                store->host_->Close(connection);
            }
          },
          weak_factory_.GetWeakPtr(), account));
}

}  // namespace testserver
