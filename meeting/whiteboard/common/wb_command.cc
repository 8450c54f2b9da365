/*
 * Reads and writes the header that starts every serialised command, and classifies commands by
 * their type number. Derived classes call the header's Read and Write before handling their own
 * fields, so the field order here fixes the start of every command. The classification functions
 * look at the number alone and need no command object.
 */
#include "meeting/whiteboard/common/wb_command.h"

namespace wb {

WBCommand::WBCommand(uint16_t type) : type(type) {}

WBCommand::~WBCommand() = default;

// Must mirror Write field for field, since nothing in the bytes marks where a field begins. The
// type is overwritten too, so after a read it is what the bytes say, not what the constructor set.
void WBCommand::Read(base::ByteStream& stream) {
  type = stream.ReadUInt16();
  stream.ReadString(sender);
  sequence = stream.ReadUInt32();
  ReadUInt128(stream, &userMask);
  stream.ReadString(origin);
}

void WBCommand::Write(base::ByteStream& stream) const {
  stream.WriteUInt16(type);
  stream.WriteString(sender);
  stream.WriteUInt32(sequence);
  WriteUInt128(stream, userMask);
  stream.WriteString(origin);
}

void WBCommand::GetDocId(WBID*) const {}

void WBCommand::GetPageId(WBID*) const {}

size_t WBCommand::EstimatedSize() const {
  // Type, sequence and mask take 2 + 4 + 16 = 22 bytes; the other 8 allow for what the two strings
  // need besides their characters.
  return 30 + sender.size() + origin.size();
}

// The halves are read in separate statements because the operands of one expression could be
// evaluated in either order, which could swap them.
void ReadUInt128(base::ByteStream& stream, UInt128* value) {
  const uint64_t low = stream.ReadUInt64();
  const uint64_t high = stream.ReadUInt64();
  *value = UInt128{high} << 64 | low;
}

void WriteUInt128(base::ByteStream& stream, UInt128 value) {
  stream.WriteUInt64(static_cast<uint64_t>(value));
  stream.WriteUInt64(static_cast<uint64_t>(value >> 64));
}

std::string GetCommandTypeName(uint16_t type) {
  // The names as every peer logs them, spellings included.
  static const char* const kNames[] = {
      "NewDoc",          "CloseDoc",         "SwitchDoc",
      "InsertPage",      "DeletePage",       "SwitchPage",
      "SwitchSlide",     "PlaySlide",        "AddItem",
      "MoveItem",        "DeleteItem",       "UpdateItem",
      "EditText",        "ShowThumbView",    "UpdataDocName",
      "ZoomDocView",     "OrderItem",        "SyncWB",
      "SyncWBScene",     "SyncDocScene",     "GetPageData",
      "PostPageData",    "UserSync",         "RejectUserSync",
      "SyncDocView",     "StopDownload",     "DocReady",
      "CommitNotify",    "kDicomSyncStatus", "CustomDocCommand",
      "CustomWBCommand", "RotationDocView",
  };
  // Names are found by position, so a new type needs its name at the matching place. This check
  // catches a wrong count (287 - 256 + 1 = 32) but not a wrong order.
  static_assert(std::size(kNames) == kLastCommandType - kFirstCommandType + 1);
  // Tested before the range, which would otherwise give 0xFFFF the empty name.
  if (type == kInvalidCommandType)
    return "InvalidCommand";
  if (type < kFirstCommandType || type > kLastCommandType)
    return std::string();
  // For example, 272 gives index 16, "OrderItem".
  return kNames[type - kFirstCommandType];
}

// The level does not follow the base class: ShowThumbView and CommitDocPage carry a document id
// yet count as whiteboard level.
bool IsWhiteboardLevelCommand(uint16_t type) {
  switch (type) {
    case kNewDoc:
    case kCloseDoc:
    case kSwitchDoc:
    case kShowThumbView:
    case kSyncWB:
    case kSyncWBScene:
    case kUserSync:
    case kRejectUserSync:
    case kCommitDocPage:
    case kCustomWB:
      return true;
    default:
      return false;
  }
}

// The six item commands and PostPageData belong to neither this level nor the whiteboard level, so
// false from both functions is a normal answer for them.
bool IsDocLevelCommand(uint16_t type) {
  switch (type) {
    case kInsertPage:
    case kDeletePage:
    case kSwitchPage:
    case kSwitchSlide:
    case kPlaySlide:
    case kUpdateDocName:
    case kZoomDocView:
    case kSyncDocScene:
    case kGetPageData:
    case kSyncDocView:
    case kStopDownload:
    case kDocReady:
    case kDicomSyncStatus:
    case kCustomDoc:
    case kRotationDocView:
      return true;
    default:
      return false;
  }
}

bool IsLifecycleCommand(uint16_t type) {
  return type == kNewDoc || type == kCloseDoc || type == kSyncWB;
}

}  // namespace wb
