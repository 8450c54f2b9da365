// The whole-whiteboard commands: SyncWB (the inventory of every document),
// SyncWBScene, UserSync, RejectUserSync and CustomWB. Each lists its fields
// in wire order after the header.
#ifndef MEETING_WHITEBOARD_COMMON_WB_SYNC_COMMANDS_H_
#define MEETING_WHITEBOARD_COMMON_WB_SYNC_COMMANDS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_records.h"

namespace wb {

class SyncWBCommand : public WBCommand {
 public:
  SyncWBCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  int32_t value1 = 0;
  int32_t value2 = 0;
  bool flag1 = false;
  bool flag2 = false;
  std::vector<WBSyncDoc> docs;
};

class SyncWBSceneCommand : public WBCommand {
 public:
  SyncWBSceneCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  int32_t sceneValue1 = 0;
  WBID activeDoc;
  bool thumbViewShown = false;
  int32_t sceneValue2 = 0;
  std::string sceneText;
};

class UserSyncCommand : public WBCommand {
 public:
  UserSyncCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  // Filled in by the meeting side when it sends the command.
  uint32_t meetingValue = 0xFFFFFFFF;
  int32_t syncMode = 0;
  std::string userId;
};

class RejectUserSyncCommand : public WBCommand {
 public:
  RejectUserSyncCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  bool reject = true;
};

class CustomWBCommand : public WBCommand {
 public:
  CustomWBCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  std::string content;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_SYNC_COMMANDS_H_
