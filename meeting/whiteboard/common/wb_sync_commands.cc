/*
 * Turns five whiteboard-wide commands into wire bytes and back. The constructors hand their type
 * code to WBCommand; Read and Write let the base take the header first and then go through the
 * fields in one fixed order, so the two must change together. EstimatedSize adds the same fields
 * to the base's figure, so a new field needs an edit there as well.
 */
#include "meeting/whiteboard/common/wb_sync_commands.h"

namespace wb {

SyncWBCommand::SyncWBCommand() : WBCommand(kSyncWB) {}

void SyncWBCommand::Read(base::ByteStream& stream) {
  WBCommand::Read(stream);
  // The two integers have the same width, as have the two flags: an order that differs from Write
  // would swap their values without a read failure.
  value1 = stream.ReadInt32();
  value2 = stream.ReadInt32();
  flag1 = stream.ReadBool();
  flag2 = stream.ReadBool();
  ReadList(stream, docs);
}

void SyncWBCommand::Write(base::ByteStream& stream) const {
  WBCommand::Write(stream);
  stream.WriteInt32(value1);
  stream.WriteInt32(value2);
  stream.WriteBool(flag1);
  stream.WriteBool(flag2);
  WriteList(stream, docs);
}

size_t SyncWBCommand::EstimatedSize() const {
  // The two integers and two flags take 10 of the 14 bytes and the list's count the other 4.
  size_t size = WBCommand::EstimatedSize() + 14;
  for (const WBSyncDoc& doc : docs) {
    size += doc.info.WireSize() + 4;
    for (const WBPageSummary& page : doc.pages) {
      // Items are not measured one by one: each counts as its minimum plus a flat 16 bytes, so 10
      // items add 160 above their minimum whatever they hold.
      size += WBPageSummary::kMinWireSize + page.page.WireSize() +
              page.items.size() * (WBItemSummary::kMinWireSize + 16);
    }
  }
  return size;
}

SyncWBSceneCommand::SyncWBSceneCommand() : WBCommand(kSyncWBScene) {}

void SyncWBSceneCommand::Read(base::ByteStream& stream) {
  WBCommand::Read(stream);
  sceneValue1 = stream.ReadInt32();
  activeDoc.Read(stream);
  thumbViewShown = stream.ReadBool();
  sceneValue2 = stream.ReadInt32();
  stream.ReadString(sceneText);
}

void SyncWBSceneCommand::Write(base::ByteStream& stream) const {
  WBCommand::Write(stream);
  stream.WriteInt32(sceneValue1);
  activeDoc.Write(stream);
  stream.WriteBool(thumbViewShown);
  stream.WriteInt32(sceneValue2);
  stream.WriteString(sceneText);
}

size_t SyncWBSceneCommand::EstimatedSize() const {
  // Two integers and a flag make 4 + 4 + 1 = 9; the id and the text vary in length and are
  // measured.
  return WBCommand::EstimatedSize() + 9 + activeDoc.WireSize() +
         StringWireSize(sceneText);
}

UserSyncCommand::UserSyncCommand() : WBCommand(kUserSync) {}

void UserSyncCommand::Read(base::ByteStream& stream) {
  WBCommand::Read(stream);
  meetingValue = stream.ReadUInt32();
  syncMode = stream.ReadInt32();
  stream.ReadString(userId);
}

void UserSyncCommand::Write(base::ByteStream& stream) const {
  WBCommand::Write(stream);
  stream.WriteUInt32(meetingValue);
  stream.WriteInt32(syncMode);
  stream.WriteString(userId);
}

size_t UserSyncCommand::EstimatedSize() const {
  return WBCommand::EstimatedSize() + 8 + StringWireSize(userId);
}

RejectUserSyncCommand::RejectUserSyncCommand() : WBCommand(kRejectUserSync) {}

void RejectUserSyncCommand::Read(base::ByteStream& stream) {
  WBCommand::Read(stream);
  reject = stream.ReadBool();
}

void RejectUserSyncCommand::Write(base::ByteStream& stream) const {
  WBCommand::Write(stream);
  stream.WriteBool(reject);
}

size_t RejectUserSyncCommand::EstimatedSize() const {
  return WBCommand::EstimatedSize() + 1;
}

CustomWBCommand::CustomWBCommand() : WBCommand(kCustomWB) {}

void CustomWBCommand::Read(base::ByteStream& stream) {
  WBCommand::Read(stream);
  stream.ReadString(content);
}

void CustomWBCommand::Write(base::ByteStream& stream) const {
  WBCommand::Write(stream);
  stream.WriteString(content);
}

size_t CustomWBCommand::EstimatedSize() const {
  return WBCommand::EstimatedSize() + StringWireSize(content);
}

}  // namespace wb
