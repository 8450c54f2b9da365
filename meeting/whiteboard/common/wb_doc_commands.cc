/*
 * Gives the document and page commands their serialised form. Each Read and Write first runs its
 * base class, so the bytes run from the common header through the document id and page id, where
 * the class has them, to the class's own fields. Both directions must list the fields in the same
 * order and width, as the format has no field tags. The id getters supply what a command entry
 * records about its target, and the size estimates only choose the first buffer size.
 */
#include "meeting/whiteboard/common/wb_doc_commands.h"

namespace wb {

// The header has to be consumed first; the document id begins right where it ends.
void WBDocCommand::Read(base::ByteStream& stream) {
  WBCommand::Read(stream);
  doc.Read(stream);
}

void WBDocCommand::Write(base::ByteStream& stream) const {
  WBCommand::Write(stream);
  doc.Write(stream);
}

// Overrides the base version, which leaves the id alone, so entries made from these commands name
// their document.
void WBDocCommand::GetDocId(WBID* id) const {
  *id = doc;
}

size_t WBDocCommand::EstimatedSize() const {
  return WBCommand::EstimatedSize() + doc.WireSize();
}

// Adds the page after the document id. Classes that derive from this one append their fields
// behind both ids.
void WBDocPageCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  page.Read(stream);
}

void WBDocPageCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  page.Write(stream);
}

void WBDocPageCommand::GetPageId(WBID* id) const {
  *id = page;
}

size_t WBDocPageCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + page.WireSize();
}

NewDocCommand::NewDocCommand() : WBCommand(kNewDoc) {}

// This class derives from the plain command, not the document one: the document's id is inside
// `info`, and a separate id in front would change the layout.
void NewDocCommand::Read(base::ByteStream& stream) {
  WBCommand::Read(stream);
  info.Read(stream);
  flags = stream.ReadUInt32();
  ReadList(stream, pages);
}

void NewDocCommand::Write(base::ByteStream& stream) const {
  WBCommand::Write(stream);
  info.Write(stream);
  stream.WriteUInt32(flags);
  WriteList(stream, pages);
}

// Needed because the plain base would leave the entry without a document.
void NewDocCommand::GetDocId(WBID* id) const {
  *id = info.doc;
}

// The 8 covers the flags and the list count, 4 bytes each. Each page is taken as its minimum plus
// 16 bytes for variable content, so three pages allow 48 bytes beyond their minimum. Pages are not
// measured one by one, so the true size may differ.
size_t NewDocCommand::EstimatedSize() const {
  return WBCommand::EstimatedSize() + info.WireSize() + 8 +
         pages.size() * (WBPageInfo::kMinWireSize + 16);
}

// Adds no fields: header and document id are the whole command, and the type alone sets it apart
// from SwitchDoc.
CloseDocCommand::CloseDocCommand() : WBDocCommand(kCloseDoc) {}

SwitchDocCommand::SwitchDocCommand() : WBDocCommand(kSwitchDoc) {}

InsertPageCommand::InsertPageCommand() : WBDocCommand(kInsertPage) {}

// The two page ids come before the list. They are not reported through GetPageId, so an entry for
// this command has a document but no page.
void InsertPageCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  secondPage.Read(stream);
  referencePage.Read(stream);
  ReadList(stream, pages);
}

void InsertPageCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  secondPage.Write(stream);
  referencePage.Write(stream);
  WriteList(stream, pages);
}

// The two ids are measured exactly; 4 bytes stand for the list count, and the pages are estimated
// as in NewDoc.
size_t InsertPageCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + secondPage.WireSize() +
         referencePage.WireSize() + 4 +
         pages.size() * (WBPageInfo::kMinWireSize + 16);
}

// The inherited document and page ids are all it carries.
DeletePageCommand::DeletePageCommand() : WBDocPageCommand(kDeletePage) {}

SwitchPageCommand::SwitchPageCommand() : WBDocPageCommand(kSwitchPage) {}

// `viewPage` is a second id, separate from the inherited `page`; GetPageId reports only the
// inherited one.
void SwitchPageCommand::Read(base::ByteStream& stream) {
  WBDocPageCommand::Read(stream);
  viewPage.Read(stream);
  viewFlag = stream.ReadBool();
  viewX = stream.ReadInt32();
  viewY = stream.ReadInt32();
}

void SwitchPageCommand::Write(base::ByteStream& stream) const {
  WBDocPageCommand::Write(stream);
  viewPage.Write(stream);
  stream.WriteBool(viewFlag);
  stream.WriteInt32(viewX);
  stream.WriteInt32(viewY);
}

// The 9 is one byte for the flag and 4 for each coordinate.
size_t SwitchPageCommand::EstimatedSize() const {
  return WBDocPageCommand::EstimatedSize() + viewPage.WireSize() + 9;
}

SwitchSlideCommand::SwitchSlideCommand() : WBDocPageCommand(kSwitchSlide) {}

// Four signed 32-bit values follow the ids, which gives the 16 in the estimate. They are taken as
// they come, with no range check, so a user of the step and its count must allow for any value.
void SwitchSlideCommand::Read(base::ByteStream& stream) {
  WBDocPageCommand::Read(stream);
  slideStep = stream.ReadInt32();
  slideStepCount = stream.ReadInt32();
  slideValue3 = stream.ReadInt32();
  slideValue4 = stream.ReadInt32();
}

void SwitchSlideCommand::Write(base::ByteStream& stream) const {
  WBDocPageCommand::Write(stream);
  stream.WriteInt32(slideStep);
  stream.WriteInt32(slideStepCount);
  stream.WriteInt32(slideValue3);
  stream.WriteInt32(slideValue4);
}

size_t SwitchSlideCommand::EstimatedSize() const {
  return WBDocPageCommand::EstimatedSize() + 16;
}

PlaySlideCommand::PlaySlideCommand() : WBDocCommand(kPlaySlide) {}

// The start page lies between the second and third numbers, so the numbers cannot be read as one
// run. It is not reported as the command's page.
void PlaySlideCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  playParamA = stream.ReadInt32();
  playMode = stream.ReadInt32();
  playStartPage.Read(stream);
  playParamB = stream.ReadInt32();
}

void PlaySlideCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  stream.WriteInt32(playParamA);
  stream.WriteInt32(playMode);
  playStartPage.Write(stream);
  stream.WriteInt32(playParamB);
}

// The 12 is the three 32-bit numbers around the start page.
size_t PlaySlideCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + 12 + playStartPage.WireSize();
}

ShowThumbViewCommand::ShowThumbViewCommand() : WBDocCommand(kShowThumbView) {}

void ShowThumbViewCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  shown = stream.ReadBool();
}

void ShowThumbViewCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  stream.WriteBool(shown);
}

size_t ShowThumbViewCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + 1;
}

UpdateDocNameCommand::UpdateDocNameCommand() : WBDocCommand(kUpdateDocName) {}

// The three strings have variable length, so one misplaced read would shift everything behind it.
void UpdateDocNameCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  renameFlag = stream.ReadBool();
  stream.ReadString(renamer);
  renameCounter = stream.ReadUInt32();
  stream.ReadString(name);
  stream.ReadString(text);
}

void UpdateDocNameCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  stream.WriteBool(renameFlag);
  stream.WriteString(renamer);
  stream.WriteUInt32(renameCounter);
  stream.WriteString(name);
  stream.WriteString(text);
}

// The 5 is the flag's byte and the counter's 4. Each string is measured with its own wire size, so
// long names are counted in full.
size_t UpdateDocNameCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + 5 + StringWireSize(renamer) +
         StringWireSize(name) + StringWireSize(text);
}

ZoomDocViewCommand::ZoomDocViewCommand() : WBDocCommand(kZoomDocView) {}

// Mode comes before scale, the same order in which SyncDocView carries the pair.
void ZoomDocViewCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  zoomMode = stream.ReadInt32();
  zoomScale = stream.ReadInt32();
}

void ZoomDocViewCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  stream.WriteInt32(zoomMode);
  stream.WriteInt32(zoomScale);
}

size_t ZoomDocViewCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + 8;
}

SyncDocSceneCommand::SyncDocSceneCommand() : WBCommand(kSyncDocScene) {}

// As in NewDoc, the document id is part of the nested record, so this class reads only the header
// before it.
void SyncDocSceneCommand::Read(base::ByteStream& stream) {
  WBCommand::Read(stream);
  scene.Read(stream);
}

void SyncDocSceneCommand::Write(base::ByteStream& stream) const {
  WBCommand::Write(stream);
  scene.Write(stream);
}

void SyncDocSceneCommand::GetDocId(WBID* id) const {
  *id = scene.doc;
}

size_t SyncDocSceneCommand::EstimatedSize() const {
  return WBCommand::EstimatedSize() + scene.WireSize();
}

GetPageDataCommand::GetPageDataCommand() : WBDocCommand(kGetPageData) {}

// The wanted pages are a list, so no single page is reported for the entry. An empty list still
// writes its count.
void GetPageDataCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  flag = stream.ReadBool();
  ReadList(stream, pages);
}

void GetPageDataCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  stream.WriteBool(flag);
  WriteList(stream, pages);
}

// One byte for the flag and 4 for the count make 5; each id is allowed 16 bytes over its minimum.
size_t GetPageDataCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + 5 +
         pages.size() * (WBID::kMinWireSize + 16);
}

SyncDocViewCommand::SyncDocViewCommand() : WBDocPageCommand(kSyncDocView) {}

// Joins the flag and coordinates of SwitchPage with the mode and scale of ZoomDocView, but without
// a second page id. A change to the order here must be made in Write as well.
void SyncDocViewCommand::Read(base::ByteStream& stream) {
  WBDocPageCommand::Read(stream);
  viewFlag = stream.ReadBool();
  viewX = stream.ReadInt32();
  viewY = stream.ReadInt32();
  zoomMode = stream.ReadInt32();
  zoomScale = stream.ReadInt32();
  viewValue3 = stream.ReadInt32();
}

void SyncDocViewCommand::Write(base::ByteStream& stream) const {
  WBDocPageCommand::Write(stream);
  stream.WriteBool(viewFlag);
  stream.WriteInt32(viewX);
  stream.WriteInt32(viewY);
  stream.WriteInt32(zoomMode);
  stream.WriteInt32(zoomScale);
  stream.WriteInt32(viewValue3);
}

// One flag byte and five 32-bit values: 1 + 5 * 4 = 21.
size_t SyncDocViewCommand::EstimatedSize() const {
  return WBDocPageCommand::EstimatedSize() + 21;
}

StopDownloadCommand::StopDownloadCommand() : WBDocCommand(kStopDownload) {}

// The value is unsigned here and signed in CommitDocPage, though both take 4 bytes: all bits set
// reads as 4294967295 here and as -1 there.
void StopDownloadCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  value = stream.ReadUInt32();
}

void StopDownloadCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  stream.WriteUInt32(value);
}

size_t StopDownloadCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + 4;
}

DocReadyCommand::DocReadyCommand() : WBDocCommand(kDocReady) {}

// Carries page ids only, not the page records that NewDoc and InsertPage send.
void DocReadyCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  ReadList(stream, pages);
}

void DocReadyCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  WriteList(stream, pages);
}

size_t DocReadyCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + 4 +
         pages.size() * (WBID::kMinWireSize + 16);
}

CommitDocPageCommand::CommitDocPageCommand() : WBDocCommand(kCommitDocPage) {}

// Keeps the document id in its layout although its type is classed as whiteboard level.
void CommitDocPageCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  value = stream.ReadInt32();
}

void CommitDocPageCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  stream.WriteInt32(value);
}

size_t CommitDocPageCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + 4;
}

DicomSyncStatusCommand::DicomSyncStatusCommand()
    : WBDocCommand(kDicomSyncStatus) {}

// The number precedes the status record, which reads its own fields.
void DicomSyncStatusCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  value = stream.ReadInt32();
  status.Read(stream);
}

void DicomSyncStatusCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  stream.WriteInt32(value);
  status.Write(stream);
}

// 4 bytes for the number leave 20 for the status.
size_t DicomSyncStatusCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + 24;
}

CustomDocCommand::CustomDocCommand() : WBDocCommand(kCustomDoc) {}

// The content is passed on as one string and not interpreted at this level.
void CustomDocCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  stream.ReadString(content);
}

void CustomDocCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  stream.WriteString(content);
}

size_t CustomDocCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + StringWireSize(content);
}

RotationDocViewCommand::RotationDocViewCommand()
    : WBDocCommand(kRotationDocView) {}

// The angle is stored as received; nothing here limits or normalises it.
void RotationDocViewCommand::Read(base::ByteStream& stream) {
  WBDocCommand::Read(stream);
  rotation = stream.ReadInt32();
}

void RotationDocViewCommand::Write(base::ByteStream& stream) const {
  WBDocCommand::Write(stream);
  stream.WriteInt32(rotation);
}

size_t RotationDocViewCommand::EstimatedSize() const {
  return WBDocCommand::EstimatedSize() + 4;
}

}  // namespace wb
