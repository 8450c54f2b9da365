// WBCommand: the unit in which every whiteboard change travels between
// participants and into recordings, a stream object with a 16-bit type
// from 256 to 287. Every command starts with the same header: type, sender,
// sequence, a 128-bit user mask (two u64, low half first) and origin; each
// class reads and writes the header and then its own fields. The type
// tables (names for logs, whiteboard / document / page level) live here too.
#ifndef MEETING_WHITEBOARD_COMMON_WB_COMMAND_H_
#define MEETING_WHITEBOARD_COMMON_WB_COMMAND_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"
#include "core/jbase/stream_object.h"
#include "meeting/whiteboard/common/wb_id.h"

namespace wb {

using UInt128 = unsigned __int128;

enum WBCommandType : uint16_t {
  kNewDoc = 256,
  kCloseDoc = 257,
  kSwitchDoc = 258,
  kInsertPage = 259,
  kDeletePage = 260,
  kSwitchPage = 261,
  kSwitchSlide = 262,
  kPlaySlide = 263,
  kAddItem = 264,
  kMoveItem = 265,
  kDeleteItem = 266,
  kUpdateItem = 267,
  kEditText = 268,
  kShowThumbView = 269,
  kUpdateDocName = 270,
  kZoomDocView = 271,
  kOrderItem = 272,
  kSyncWB = 273,
  kSyncWBScene = 274,
  kSyncDocScene = 275,
  kGetPageData = 276,
  kPostPageData = 277,
  kUserSync = 278,
  kRejectUserSync = 279,
  kSyncDocView = 280,
  kStopDownload = 281,
  kDocReady = 282,
  kCommitDocPage = 283,
  kDicomSyncStatus = 284,
  kCustomDoc = 285,
  kCustomWB = 286,
  kRotationDocView = 287,
  kFirstCommandType = kNewDoc,
  kLastCommandType = kRotationDocView,
  kInvalidCommandType = 0xFFFF,
};

class WBCommand : public base::StreamObject {
 public:
  explicit WBCommand(uint16_t type);
  WBCommand(const WBCommand&) = default;
  WBCommand& operator=(const WBCommand&) = default;
  ~WBCommand() override;

  // Reads and writes the header; each class adds its fields after it. A
  // field the bytes cannot hold is the stream's read failure, which passes
  // to the caller; bytes left after the last field are ignored.
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  // Leave `id` unchanged (none) unless the class names a document or page.
  virtual void GetDocId(WBID* id) const;
  virtual void GetPageId(WBID* id) const;
  // Sizes the output buffer only.
  virtual size_t EstimatedSize() const;

  uint16_t type = kInvalidCommandType;
  std::string sender;
  uint32_t sequence = 0;
  // Bit n is user slot n; carried, never interpreted.
  UInt128 userMask = 0;
  std::string origin;
};

void ReadUInt128(base::ByteStream& stream, UInt128* value);
void WriteUInt128(base::ByteStream& stream, UInt128 value);

// The name used in logs; "InvalidCommand" for 0xFFFF, empty for other
// values outside 256..287.
std::string GetCommandTypeName(uint16_t type);
bool IsWhiteboardLevelCommand(uint16_t type);
bool IsDocLevelCommand(uint16_t type);
// NewDoc, CloseDoc and SyncWB: what the meeting side logs on receipt.
bool IsLifecycleCommand(uint16_t type);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_COMMAND_H_
