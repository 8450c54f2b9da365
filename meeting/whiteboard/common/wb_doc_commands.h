// The whiteboard commands about documents, pages and views (every type but
// the item commands and the whole-whiteboard syncs). Each lists its fields
// in wire order after the header.
#ifndef MEETING_WHITEBOARD_COMMON_WB_DOC_COMMANDS_H_
#define MEETING_WHITEBOARD_COMMON_WB_DOC_COMMANDS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_records.h"

namespace wb {

// A command whose first field is its document.
class WBDocCommand : public WBCommand {
 public:
  using WBCommand::WBCommand;

  // Subclasses put their own fields after the document, so Read and Write must keep one order;
  // swapping two fields in just one of them would misread what follows.
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  void GetDocId(WBID* id) const override;
  // Classes that add fields override this together with Read and Write; CloseDocCommand,
  // SwitchDocCommand and DeletePageCommand add none and inherit all three.
  size_t EstimatedSize() const override;

  WBID doc;
};

// A document command whose second field is a page.
class WBDocPageCommand : public WBDocCommand {
 public:
  using WBDocCommand::WBDocCommand;

  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  // Commands that carry a list of pages, such as InsertPageCommand and DocReadyCommand, derive
  // from WBDocCommand instead and do not override this.
  void GetPageId(WBID* id) const override;
  size_t EstimatedSize() const override;

  WBID page;
};

// Derives from WBCommand directly because the document id sits inside `info`, so GetDocId is
// overridden here as well. WBHandler casts to this class on the type alone, so no other class may
// carry kNewDoc.
class NewDocCommand : public WBCommand {
 public:
  NewDocCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  void GetDocId(WBID* id) const override;
  size_t EstimatedSize() const override;

  WBDocInfo info;
  // Bit 0: set by the creator; bit 1: written by a recording snapshot.
  uint32_t flags = 0;
  // In a recording snapshot this order is also the order in which the pages' data chunks follow
  // the command.
  std::vector<WBPageInfo> pages;
};

// Needs no field but the document. WBHandler forces its recording, because closing the last
// document leaves a count of 0, at which an unforced command is skipped.
class CloseDocCommand : public WBDocCommand {
 public:
  CloseDocCommand();
};

// `doc` is the document that became active (none: no document).
class SwitchDocCommand : public WBDocCommand {
 public:
  SwitchDocCommand();
};

// When one is received the engine runs first; OnInsertPage and the recording follow only if it
// returned 0.
class InsertPageCommand : public WBDocCommand {
 public:
  InsertPageCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  // Carried, not used here.
  WBID secondPage;
  // The new pages go in front of this one.
  WBID referencePage;
  // The same page records as in NewDocCommand, so inserted pages are described just like the pages
  // a document opens with.
  std::vector<WBPageInfo> pages;
};

class DeletePageCommand : public WBDocPageCommand {
 public:
  DeletePageCommand();
};

// IWBDoc can switch by index, but the command names the page by id, so pages inserted or deleted
// in front of it do not shift the target.
class SwitchPageCommand : public WBDocPageCommand {
 public:
  SwitchPageCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  WBID viewPage;
  bool viewFlag = true;
  int32_t viewX = 0;
  int32_t viewY = 0;
};

class SwitchSlideCommand : public WBDocPageCommand {
 public:
  SwitchSlideCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  // Wire: current step, then step count.
  int32_t slideStep = -1;
  int32_t slideStepCount = 0;
  int32_t slideValue3 = 0;
  int32_t slideValue4 = 0;
};

// A newly built command has mode 0 and therefore means stop; a sender that starts playing has to
// set the mode.
class PlaySlideCommand : public WBDocCommand {
 public:
  PlaySlideCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  int32_t playParamA = 0;
  // 0 when playing stops.
  int32_t playMode = 0;
  WBID playStartPage;
  int32_t playParamB = 1;
};

class ShowThumbViewCommand : public WBDocCommand {
 public:
  ShowThumbViewCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  bool shown = false;
};

class UpdateDocNameCommand : public WBDocCommand {
 public:
  UpdateDocNameCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  bool renameFlag = false;
  std::string renamer;
  uint32_t renameCounter = 0;
  std::string name;
  std::string text;
};

// With mode 0 a scale of 1500 means 1.5 times and the default 1000 means actual scale; with
// another mode the scale is carried but has no effect.
class ZoomDocViewCommand : public WBDocCommand {
 public:
  ZoomDocViewCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  int32_t zoomMode = 0;
  // Thousandths; counts only while the mode is 0.
  int32_t zoomScale = 1000;
};

// Has no separate document field, hence its own GetDocId. A recording snapshot writes one after
// the NewDoc of each document for which the engine returned a scene.
class SyncDocSceneCommand : public WBCommand {
 public:
  SyncDocSceneCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  void GetDocId(WBID* id) const override;
  size_t EstimatedSize() const override;

  WBDocScene scene;
};

// A received request goes to the OnGetPageData hook only: the engine does not execute it and
// WBHandler does not record it.
class GetPageDataCommand : public WBDocCommand {
 public:
  GetPageDataCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  bool flag = true;
  std::vector<WBID> pages;
};

class SyncDocViewCommand : public WBDocPageCommand {
 public:
  SyncDocViewCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  // Starts false, while the field of the same name in SwitchPageCommand starts true, so code that
  // fills both commands should not rely on the default.
  bool viewFlag = false;
  int32_t viewX = 0;
  int32_t viewY = 0;
  int32_t zoomMode = 0;
  int32_t zoomScale = 1000;
  int32_t viewValue3 = 0;
};

// Like a page data request, a received one ends in its hook, with 0 returned even when no engine
// is set.
class StopDownloadCommand : public WBDocCommand {
 public:
  StopDownloadCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  uint32_t value = 0;
};

// Handled by the OnDocReady hook alone, so it leaves no trace in a recording and does not reach
// OnCommandHandled.
class DocReadyCommand : public WBDocCommand {
 public:
  DocReadyCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  std::vector<WBID> pages;
};

// The reverse of DocReadyCommand: the engine executes it and its result is returned, but no hook
// is called and nothing is recorded.
class CommitDocPageCommand : public WBDocCommand {
 public:
  CommitDocPageCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  int32_t value = 0;
};

class DicomSyncStatusCommand : public WBDocCommand {
 public:
  DicomSyncStatusCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  int32_t value = 0;
  WBDicomStatus status;
};

class CustomDocCommand : public WBDocCommand {
 public:
  CustomDocCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  std::string content;
};

// Has no hook of its own. WBHandler takes its default path: engine first, then recording and
// OnCommandHandled if the result was 0.
class RotationDocViewCommand : public WBDocCommand {
 public:
  RotationDocViewCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  int32_t rotation = 0;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_DOC_COMMANDS_H_
