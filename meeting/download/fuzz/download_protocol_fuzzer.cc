// Arbitrary packets of every code against the protocol reader, a download
// server with a root folder and a download client, with each side's output
// fed to the other. Nothing may crash, read outside a packet or produce a
// packet that does not read back.
//
// Input: records of one selector byte (bit 0: to the server, else to the
// client; bit 1: a ready signal afterwards), a 16-bit big-endian length and
// that many packet bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "meeting/download/download_client.h"
#include "meeting/download/download_protocol.h"
#include "meeting/download/download_server.h"

namespace {

using Queue = std::deque<std::vector<uint8_t>>;

void CheckReadsBack(const void* bytes, int length) {
  download::Packet packet;
  if (length < 0 ||
      !download::ReadPacket(bytes, static_cast<size_t>(length), &packet))
    __builtin_trap();
}

class ServerSide : public download::DownloadServer::Transport {
 public:
  explicit ServerSide(Queue* to_client) : to_client_(to_client) {}
  int SendPackage(const std::string&, const void* bytes, int length) override {
    CheckReadsBack(bytes, length);
    if (to_client_->size() < 64) {
      const auto* data = static_cast<const uint8_t*>(bytes);
      to_client_->emplace_back(data, data + length);
    }
    return 0;
  }
  int OnProgress(const std::string&, int64_t sent, int64_t total) override {
    if (sent < 0 || total < 0)
      __builtin_trap();
    return 0;
  }

 private:
  Queue* to_client_;
};

class ClientSide : public download::DownloadClient::Transport,
                   public download::DownloadClient::Observer {
 public:
  explicit ClientSide(Queue* to_server) : to_server_(to_server) {}
  int SendPackage(int, const void* bytes, int length, int64_t) override {
    CheckReadsBack(bytes, length);
    if (to_server_->size() < 64) {
      const auto* data = static_cast<const uint8_t*>(bytes);
      to_server_->emplace_back(data, data + length);
    }
    return 0;
  }
  void OnStartDownload(int, const std::string&, int64_t, int64_t, int, int64_t)
      override {}
  void OnStopDownload(int, const std::string&, int, int64_t) override {}
  void OnDownloadRegion(int id,
                        const std::string&,
                        const download::Region& region,
                        int result,
                        int64_t) override {
    // Follow the server's answers with requests of our own.
    if (result == 0 && client)
      client->CancelDownloadRegion(id, region);
  }
  void OnCancelDownloadRegion(int,
                              const std::string&,
                              const download::Region&,
                              int,
                              int64_t) override {}
  void OnDownloadData(int,
                      const std::string&,
                      const download::Region&,
                      int64_t,
                      const void* bytes,
                      int length,
                      int64_t) override {
    // Touch every byte that the client claims to hand on.
    const auto* data = static_cast<const volatile uint8_t*>(bytes);
    uint8_t sum = 0;
    for (int i = 0; i < length; ++i)
      sum = static_cast<uint8_t>(sum + data[i]);
    (void)sum;
  }
  void OnDownloadError(int, const std::string&, int, int64_t) override {}

  download::DownloadClient* client = nullptr;

 private:
  Queue* to_server_;
};

const base::FilePath& Root() {
  static base::ScopedTempDir* dir = [] {
    auto* temp = new base::ScopedTempDir;
    if (!temp->CreateUniqueTempDir())
      abort();
    base::WriteFile(temp->GetPath().AppendASCII("f"), std::string(20000, 'x'));
    return temp;
  }();
  return dir->GetPath();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  download::Packet packet;
  if (download::ReadPacket(data, size, &packet) &&
      packet.command == download::kDownloadData &&
      (packet.chunk < data || packet.chunk_length < 0 ||
       packet.chunk + packet.chunk_length > data + size)) {
    __builtin_trap();
  }

  Queue to_client, to_server;
  ServerSide server_side(&to_client);
  ClientSide client_side(&to_server);
  auto server = download::CreateDownloadServer(&server_side);
  auto client = download::CreateDownloadClient(&client_side);
  client_side.client = client.get();
  client->AddObserver(&client_side);
  server->SetRootDir(Root().value());
  server->CreateChannel("c");
  int id = -1;
  client->CreateChannel(&id, 1);
  client->SetFileName(id, "f");
  client->StartDownload(id);

  size_t at = 0;
  int steps = 0;
  while (at + 3 <= size && steps++ < 256) {
    const uint8_t selector = data[at];
    const size_t length = (size_t{data[at + 1]} << 8) | data[at + 2];
    at += 3;
    const size_t take = length < size - at ? length : size - at;
    // A copy of exactly the packet's bytes, so that a read beyond it shows.
    const std::vector<uint8_t> bytes(data + at, data + at + take);
    at += take;
    if (selector & 1)
      server->OnReceive("c", bytes.data(), static_cast<int>(bytes.size()));
    else
      client->OnReceive(id, bytes.data(), static_cast<int>(bytes.size()));
    if (selector & 2)
      server->OnSendReady("");
    // The two sides talk until they fall quiet (bounded).
    for (int round = 0;
         round < 16 && (!to_client.empty() || !to_server.empty()); ++round) {
      while (!to_server.empty()) {
        const auto next = std::move(to_server.front());
        to_server.pop_front();
        server->OnReceive("c", next.data(), static_cast<int>(next.size()));
      }
      while (!to_client.empty()) {
        const auto next = std::move(to_client.front());
        to_client.pop_front();
        client->OnReceive(id, next.data(), static_cast<int>(next.size()));
      }
      server->OnSendReady("c");
    }
  }
  client->RemoveObserver(&client_side);
  return 0;
}
