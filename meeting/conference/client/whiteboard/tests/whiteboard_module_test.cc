// The whiteboard module without network: the bytes of its two messages, and
// how the channel's events, ticks and record events reach the meeting.
#include "meeting/conference/client/whiteboard/whiteboard_module_impl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/client/common/tests/support/test_recorder.h"
#include "meeting/conference/client/whiteboard/whiteboard_messages.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/conference/common/protobuf_stream.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"

namespace conf {
namespace {

// The bytes of a packet: its own block, then every attached chunk.
std::vector<uint8_t> PacketBytes(aio::PacketBuffer* packet) {
  std::vector<uint8_t> bytes(packet->data(), packet->data() + packet->length());
  for (const auto& chunk : packet->chunks()) {
    base::ReleasableMemory data = chunk->data();
    const auto* raw = static_cast<const uint8_t*>(data.data());
    bytes.insert(bytes.end(), raw, raw + chunk->size());
  }
  return bytes;
}

std::vector<uint8_t> Be32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

scoped_refptr<base::WrappedMemory> CommandOf(const std::string& user) {
  wb::ShowThumbViewCommand command;
  wb::InitCommandHeader(user, &command);
  return wb::SerializeCommand(command)->data;
}

std::vector<uint8_t> BytesOf(const scoped_refptr<base::WrappedMemory>& block) {
  base::ReleasableMemory data = block->data();
  const auto* raw = static_cast<const uint8_t*>(data.data());
  return std::vector<uint8_t>(raw, raw + block->size());
}

testserver::EntryAnswer AnswerFor(const std::string& account) {
  testserver::EntryAnswer answer;
  answer.own.mutable_base()->set_account(account);
  answer.own.mutable_base()->set_conf_id(1001);
  answer.attribute.set_conf_id(1001);
  return answer;
}

TEST(WhiteboardMessagesTest, AClientsDataMessageIsAccountRoomAndCommand) {
  const scoped_refptr<base::WrappedMemory> command = CommandOf("ann");
  scoped_refptr<aio::PacketBuffer> packet =
      MakeWhiteboardDataPacket("ann", 0x01020304u, command);
  std::vector<uint8_t> expected(8, 0);
  expected.push_back(3);  // the string's one-byte length prefix
  expected.insert(expected.end(), {'a', 'n', 'n'});
  const std::vector<uint8_t> id = Be32(0x01020304u);
  expected.insert(expected.end(), id.begin(), id.end());
  const std::vector<uint8_t> body = BytesOf(command);
  expected.insert(expected.end(), body.begin(), body.end());
  EXPECT_EQ(expected, PacketBytes(packet.get()));
  // The command is attached, not copied.
  ASSERT_EQ(1u, packet->chunks().size());
  EXPECT_EQ(command.get(), packet->chunks()[0].get());
}

TEST(WhiteboardMessagesTest, LeavingCarriesTheOwnAttendeeRecord) {
  ConfAttendeeBase own;
  own.set_account("ann");
  own.set_conf_id(1001);
  base::MemoryStream stream;
  WriteLeaveWhiteboard(stream, own);
  std::string record;
  ASSERT_TRUE(own.SerializeToString(&record));
  std::vector<uint8_t> expected = Be32(static_cast<uint32_t>(record.size()));
  expected.insert(expected.end(), record.begin(), record.end());
  EXPECT_EQ(expected, std::vector<uint8_t>(stream.buffer(),
                                           stream.buffer() + stream.Tell()));
}

class WhiteboardModuleTest : public ::testing::Test {
 protected:
  base::MessageLoop loop_;
  RoomSharedData data_{AnswerFor("ann")};
  std::unique_ptr<WhiteboardModuleImpl> module_ =
      std::make_unique<WhiteboardModuleImpl>(&data_, 0);
};

TEST_F(WhiteboardModuleTest, NothingLeavesWhileTheChannelIsDown) {
  EXPECT_FALSE(module_->connected());
  EXPECT_EQ(-1, module_->SendWBData(CommandOf("ann")));
  EXPECT_EQ(0u, module_->sent_last_second());
}

TEST_F(WhiteboardModuleTest,
       TheChannelTickReachesTheMeetingOnlyWhileConnected) {
  module_->OnHandlerTimer(base::TimeDelta::FromSeconds(1), 1);
  EXPECT_EQ(0u, module_->meeting()->tick_count());
  // Logged in: no handler here, so what the meeting sends is refused and
  // kept.
  module_->OnChannelAuthCompleted(0, true);
  EXPECT_TRUE(module_->connected());
  EXPECT_TRUE(module_->over_udp());
  EXPECT_TRUE(module_->meeting()->started());
  EXPECT_EQ("ann", module_->meeting()->user_id());
  module_->OnHandlerTimer(base::TimeDelta::FromSeconds(1), 2);
  EXPECT_EQ(1u, module_->meeting()->tick_count());
  module_->OnChannelClosed(0);
  EXPECT_FALSE(module_->connected());
  EXPECT_FALSE(module_->meeting()->started());
  for (uint32_t tick = 3; tick < 9; ++tick)
    module_->OnHandlerTimer(base::TimeDelta::FromSeconds(1), tick);
  EXPECT_EQ(1u, module_->meeting()->tick_count());
}

TEST_F(WhiteboardModuleTest, OnlyARecordOfSharedContentStartsTheSnapshot) {
  auto recorder = base::MakeRefCounted<TestRecorder>();
  module_->OnConfRecordStart(recorder, 0, {}, 0x1 | 0x2 | 0x8);
  EXPECT_FALSE(module_->meeting()->snapshot_running());
  EXPECT_EQ(-1, module_->meeting()->record_session());
  EXPECT_TRUE(recorder->sessions().empty());
  module_->OnConfRecordStart(recorder, 0, {},
                             RecordModule::kRecordSharedContent);
  EXPECT_TRUE(module_->meeting()->snapshot_running());
  EXPECT_EQ(rec::kWhiteboard, recorder->sessions()[0].kind);
  module_->OnConfRecordStop();
  EXPECT_FALSE(module_->meeting()->snapshot_running());
  EXPECT_EQ(-1, module_->meeting()->record_session());
}

TEST_F(WhiteboardModuleTest, TheFacadeGivesTheMeetingsEngine) {
  EXPECT_EQ(0, module_->Release());
  ASSERT_TRUE(module_->GetEngine());
  EXPECT_EQ(module_->meeting()->GetEngine(), module_->GetEngine());
  EXPECT_EQ(wb::WBClientEngine::GetInstance(), module_->GetEngine());
  module_.reset();
  EXPECT_EQ(nullptr, wb::WBClientEngine::GetInstance());
}

}  // namespace
}  // namespace conf
