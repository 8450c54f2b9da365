/*
 * Maps a command's type number to a new object of its class and decodes serialised commands
 * through that map. Decoding looks at the type first to choose the class, then lets the chosen
 * object read everything from the beginning. Adding a command type means adding a case here as
 * well as its number and log name.
 */
#include "meeting/whiteboard/common/wb_command_factory.h"

#include "core/jbase/byte_stream.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"

namespace wb {

// The caller owns the result. Each object starts with the type its constructor passes to the base,
// and its fields hold defaults until Read or the caller fills them.
std::unique_ptr<WBCommand> CreateCommand(uint16_t type) {
  switch (type) {
    case kNewDoc:
      return std::make_unique<NewDocCommand>();
    case kCloseDoc:
      return std::make_unique<CloseDocCommand>();
    case kSwitchDoc:
      return std::make_unique<SwitchDocCommand>();
    case kInsertPage:
      return std::make_unique<InsertPageCommand>();
    case kDeletePage:
      return std::make_unique<DeletePageCommand>();
    case kSwitchPage:
      return std::make_unique<SwitchPageCommand>();
    case kSwitchSlide:
      return std::make_unique<SwitchSlideCommand>();
    case kPlaySlide:
      return std::make_unique<PlaySlideCommand>();
    case kAddItem:
      return std::make_unique<AddItemCommand>();
    case kMoveItem:
      return std::make_unique<MoveItemCommand>();
    case kDeleteItem:
      return std::make_unique<DeleteItemCommand>();
    case kUpdateItem:
      return std::make_unique<UpdateItemCommand>();
    case kEditText:
      return std::make_unique<EditTextCommand>();
    case kShowThumbView:
      return std::make_unique<ShowThumbViewCommand>();
    case kUpdateDocName:
      return std::make_unique<UpdateDocNameCommand>();
    case kZoomDocView:
      return std::make_unique<ZoomDocViewCommand>();
    case kOrderItem:
      return std::make_unique<OrderItemCommand>();
    case kSyncWB:
      return std::make_unique<SyncWBCommand>();
    case kSyncWBScene:
      return std::make_unique<SyncWBSceneCommand>();
    case kSyncDocScene:
      return std::make_unique<SyncDocSceneCommand>();
    case kGetPageData:
      return std::make_unique<GetPageDataCommand>();
    case kPostPageData:
      return std::make_unique<PostPageDataCommand>();
    case kUserSync:
      return std::make_unique<UserSyncCommand>();
    case kRejectUserSync:
      return std::make_unique<RejectUserSyncCommand>();
    case kSyncDocView:
      return std::make_unique<SyncDocViewCommand>();
    case kStopDownload:
      return std::make_unique<StopDownloadCommand>();
    case kDocReady:
      return std::make_unique<DocReadyCommand>();
    case kCommitDocPage:
      return std::make_unique<CommitDocPageCommand>();
    case kDicomSyncStatus:
      return std::make_unique<DicomSyncStatusCommand>();
    case kCustomDoc:
      return std::make_unique<CustomDocCommand>();
    case kCustomWB:
      return std::make_unique<CustomWBCommand>();
    case kRotationDocView:
      return std::make_unique<RotationDocViewCommand>();
    // Also reached by a type that has a number but no case above, and the compile-time check on
    // the name table does not notice such a gap. A peer's command of that type would then be
    // dropped as unknown.
    default:
      return nullptr;
  }
}

std::unique_ptr<WBCommand> ReadCommand(const void* data, size_t size) {
  base::ByteStream stream(data, size);
  // Only the type is consumed here. A type of 300, for instance, matches no case, so the function
  // answers null without looking at the remaining bytes.
  std::unique_ptr<WBCommand> command = CreateCommand(stream.ReadUInt16());
  if (!command)
    return nullptr;
  // The header's Read expects the type as its first field. Without going back, it would take the
  // first bytes of the sender for the type and every later field would be shifted by two bytes.
  stream.Seek(0);
  // A virtual call: the class reads the common header first and its own fields after it.
  command->Read(stream);
  return command;
}

}  // namespace wb
