// The file store of the file-share server over a real loopback socket, with
// the test in the sharer's place: it answers the store's download requests
// itself, so that the chunks of a cancelled region and of the region asked
// on the resume arrive in the order and the bounds that a sharer's server
// gives them when the pause meets the pull on its way.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/file_util.h"
#include "meeting/conference/client/fileshare/file_share_messages.h"
#include "meeting/download/download_protocol.h"
#include "tests/server/data_server.h"
#include "tests/server/room_file_store.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/wire_client.h"

namespace testserver {
namespace {

constexpr int64_t kFileSize = 40000;

class RoomFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    room_.password = "pass";
    server_ = std::make_unique<TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(ServerOptions(), &error)) << error;
    std::map<std::string, conf::ConfAttendeeBase> identities;
    ASSERT_TRUE(EnterAccounts(server_->access_port(), room_, {"ann"},
                              &business_, &identities));
    while (room_.data_servers[index_].kind != kFileShareServer)
      ++index_;
    ASSERT_TRUE(sharer_.Connect(server_->data_port(kFileShareServer)));
    const uint16_t login = LoginCommandOf(kFileShareServer);
    ASSERT_TRUE(sharer_.Send(
        login,
        DataLogin(identities["ann"], room_.data_servers[index_].id, 0,
                  ComputeProof(room_.token, PasswordDigest(room_.password)))));
    ASSERT_TRUE(sharer_.Expect(static_cast<uint16_t>(login + 1)));

    for (int64_t i = 0; i < kFileSize; ++i)
      content_.push_back(static_cast<char>((i * 7 + i / 251) & 0xff));
    record_.set_sharer("ann");
    record_.set_filename("/home/ann/doc.bin");
    record_.set_file_size(static_cast<uint64_t>(kFileSize));
    record_.set_md5_value("0123456789abcdef0123456789abcdef");
    record_.set_upload_state(2);
  }

  void SendCommand(uint16_t command, uint32_t state) {
    record_.set_upload_state(state);
    EXPECT_TRUE(sharer_.Send(
        command, BodyWriter().Streamed([&](base::ByteStream& stream) {
          conf::WriteFileShareTaskCommand(stream, room_.conference_id, record_);
        })));
  }

  // One download-protocol packet of the sharer's server, in 1162.
  void SendPacket(const std::vector<uint8_t>& packet) {
    EXPECT_TRUE(sharer_.Send(
        conf::kUploadTaskData,
        BodyWriter().Streamed([&](base::ByteStream& stream) {
          conf::WriteFileShareTaskData(stream, room_.conference_id, record_,
                                       packet.data(), packet.size());
        })));
  }

  // The chunk [`from`, `to`) of the file as data of `region`.
  void SendChunk(const download::Region& region, int64_t from, int64_t to) {
    std::vector<uint8_t> packet(download::kDataHeaderSize);
    download::Region before = region;
    before.sent = from - region.offset;
    download::WriteDataHeader(packet.data(), before, to - from);
    packet.insert(packet.end(), content_.begin() + from, content_.begin() + to);
    SendPacket(packet);
  }

  // The store's next request to the sharer's server.
  download::Packet NextRequest() {
    download::Packet request;
    const std::optional<WireMessage> message =
        sharer_.Expect(conf::kUploadTaskData);
    EXPECT_TRUE(message);
    if (!message)
      return request;
    conf::FileStore record;
    conf::TaskDataPacket packet;
    const auto* body = reinterpret_cast<const uint8_t*>(message->body.data());
    EXPECT_TRUE(conf::ParseServerTaskData(body, message->body.size(), &record,
                                          &packet));
    EXPECT_TRUE(download::ReadPacket(packet.bytes, packet.length, &request));
    return request;
  }

  std::optional<StoredFileState> Stored() {
    std::optional<StoredFileState> state;
    server_->WithFileStore(
        index_, [&](RoomFileStore* store) { state = store->Stored(record_); });
    return state;
  }

  RoomDescription room_;
  std::unique_ptr<TestServer> server_;
  std::vector<std::unique_ptr<WireClient>> business_;
  size_t index_ = 0;
  WireClient sharer_;
  std::string content_;
  conf::FileStore record_;
};

TEST_F(RoomFileStoreTest, PauseMetOnThePullCancelsTheRegionAskedAndResumes) {
  SendCommand(conf::kRegUploadTask, 2);
  ASSERT_TRUE(sharer_.Expect(conf::kRegUploadTaskRespond));
  const download::Packet start = NextRequest();
  ASSERT_EQ(start.command, download::kStartDownload);
  EXPECT_EQ(start.name, record_.filename());
  SendPacket(download::WriteStartRespond(start.name, 0, kFileSize));
  const download::Packet first = NextRequest();
  ASSERT_EQ(first.command, download::kDownloadRegion);
  const download::Region asked = first.region;
  EXPECT_EQ(asked.offset, 0);
  EXPECT_EQ(asked.length, kFileSize);

  // The pause arrives after the first chunk: the store cancels the region
  // as it asked it, or the sharer's server, which knows no other, would
  // serve it all through the pause.
  SendChunk(asked, 0, 5000);
  SendCommand(conf::kUpdateUploadTaskState, 3);
  const download::Packet cancel = NextRequest();
  ASSERT_EQ(cancel.command, download::kCancelDownloadRegion);
  EXPECT_EQ(cancel.region.offset, asked.offset);
  EXPECT_EQ(cancel.region.length, asked.length);

  // Resumed before the sharer's server read the cancel: the rest is asked
  // from the 5000 bytes held, while two more chunks of the cancelled region
  // are on their way; the resumed region's chunks then overlap them in
  // other bounds.
  SendCommand(conf::kUpdateUploadTaskState, 2);
  const download::Packet rest = NextRequest();
  ASSERT_EQ(rest.command, download::kDownloadRegion);
  EXPECT_EQ(rest.region.offset, 5000);
  EXPECT_EQ(rest.region.length, kFileSize - 5000);
  SendChunk(asked, 5000, 12000);
  SendChunk(asked, 12000, 19000);
  SendPacket(download::WriteRegionRespond(
      download::kCancelDownloadRegionRespond, start.name, 0, asked));
  SendChunk(rest.region, 5000, 15000);
  SendChunk(rest.region, 15000, 25000);
  SendChunk(rest.region, 25000, kFileSize);

  const std::optional<WireMessage> done =
      sharer_.Expect(conf::kCompleteUploadNotify);
  ASSERT_TRUE(done) << "the store never held the whole file";
  conf::FileStore completed;
  EXPECT_TRUE(conf::ParseCompleteUploadNotify(
      reinterpret_cast<const uint8_t*>(done->body.data()), done->body.size(),
      &completed));
  EXPECT_TRUE(conf::IsSameSharedFile(completed, record_));
  const std::optional<StoredFileState> stored = Stored();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->complete);
  EXPECT_EQ(stored->held_bytes, static_cast<uint64_t>(kFileSize));
  std::string kept;
  ASSERT_TRUE(base::ReadFileToString(stored->path, &kept));
  EXPECT_EQ(kept, content_);
}

}  // namespace
}  // namespace testserver
