#include "meeting/whiteboard/common/wb_records.h"

#include <vector>

#include "base/ref_counted_memory.h"
#include "core/jbase/wrapped_ref_counted_memory.h"

namespace wb {

scoped_refptr<base::WrappedMemory> ReadDataField(base::ByteStream& stream) {
  const int32_t length = stream.ReadInt32();
  if (length <= 0)
    return nullptr;
  CheckRemaining(stream, static_cast<uint32_t>(length));
  std::vector<unsigned char> bytes(static_cast<size_t>(length));
  stream.ReadBytes(bytes.data(), bytes.size());
  return base::WrapRefCountedMemory(base::RefCountedBytes::TakeVector(&bytes));
}

void WriteDataField(base::ByteStream& stream,
                    const scoped_refptr<base::WrappedMemory>& data) {
  const int32_t length = data ? data->size() : 0;
  stream.WriteInt32(length);
  if (length > 0) {
    base::ReleasableMemory bytes = data->data();
    stream.WriteBytes(bytes.data(), static_cast<size_t>(length));
  }
}

size_t DataFieldSize(const scoped_refptr<base::WrappedMemory>& data) {
  return 4 + (data ? static_cast<size_t>(data->size()) : 0);
}

void WBItemRef::Read(base::ByteStream& stream) {
  item.Read(stream);
  doc.Read(stream);
  page.Read(stream);
}

void WBItemRef::Write(base::ByteStream& stream) const {
  item.Write(stream);
  doc.Write(stream);
  page.Write(stream);
}

size_t WBItemRef::WireSize() const {
  return item.WireSize() + doc.WireSize() + page.WireSize();
}

void WBPageInfo::Read(base::ByteStream& stream) {
  page.Read(stream);
  slideStep = stream.ReadInt32();
  slideStepCount = stream.ReadInt32();
  width = stream.ReadInt32();
  height = stream.ReadInt32();
}

void WBPageInfo::Write(base::ByteStream& stream) const {
  page.Write(stream);
  stream.WriteInt32(slideStep);
  stream.WriteInt32(slideStepCount);
  stream.WriteInt32(width);
  stream.WriteInt32(height);
}

void WBDocInfo::Read(base::ByteStream& stream) {
  doc.Read(stream);
  kind = stream.ReadInt32();
  value1 = stream.ReadInt32();
  value2 = stream.ReadInt32();
  value3 = stream.ReadInt32();
  stream.ReadString(renamer);
  renameCounter = stream.ReadUInt32();
  stream.ReadString(name);
  stream.ReadString(text);
  number = stream.ReadInt64();
  stream.ReadBytes(secondBlock.data(), secondBlock.size());
  stream.ReadBytes(thirdBlock.data(), thirdBlock.size());
  stream.ReadBytes(firstBlock.data(), firstBlock.size());
}

void WBDocInfo::Write(base::ByteStream& stream) const {
  doc.Write(stream);
  stream.WriteInt32(kind);
  stream.WriteInt32(value1);
  stream.WriteInt32(value2);
  stream.WriteInt32(value3);
  stream.WriteString(renamer);
  stream.WriteUInt32(renameCounter);
  stream.WriteString(name);
  stream.WriteString(text);
  stream.WriteInt64(number);
  stream.WriteBytes(secondBlock.data(), secondBlock.size());
  stream.WriteBytes(thirdBlock.data(), thirdBlock.size());
  stream.WriteBytes(firstBlock.data(), firstBlock.size());
}

size_t WBDocInfo::WireSize() const {
  return kMinWireSize - 8 + doc.WireSize() + StringWireSize(renamer) +
         StringWireSize(name) + StringWireSize(text);
}

void WBPageData::Read(base::ByteStream& stream) {
  doc.Read(stream);
  page.Read(stream);
  kind = stream.ReadInt32();
  total = stream.ReadInt32();
  endOffset = stream.ReadInt32();
  index = stream.ReadUInt32();
  data = ReadDataField(stream);
}

void WBPageData::Write(base::ByteStream& stream) const {
  doc.Write(stream);
  page.Write(stream);
  stream.WriteInt32(kind);
  stream.WriteInt32(total);
  stream.WriteInt32(endOffset);
  stream.WriteUInt32(index);
  WriteDataField(stream, data);
}

size_t WBPageData::WireSize() const {
  return doc.WireSize() + page.WireSize() + 16 + DataFieldSize(data);
}

void WBDicomStatus::Read(base::ByteStream& stream) {
  value1 = stream.ReadInt32();
  value2 = stream.ReadInt32();
  stream.ReadBytes(bytes.data(), bytes.size());
  value3 = stream.ReadUInt16();
  value5 = stream.ReadUInt16();
  value4 = stream.ReadUInt16();
}

void WBDicomStatus::Write(base::ByteStream& stream) const {
  stream.WriteInt32(value1);
  stream.WriteInt32(value2);
  stream.WriteBytes(bytes.data(), bytes.size());
  stream.WriteUInt16(value3);
  stream.WriteUInt16(value5);
  stream.WriteUInt16(value4);
}

void WBItemMove::Read(base::ByteStream& stream) {
  item.Read(stream);
  left = stream.ReadInt32();
  top = stream.ReadInt32();
  right = stream.ReadInt32();
  bottom = stream.ReadInt32();
}

void WBItemMove::Write(base::ByteStream& stream) const {
  item.Write(stream);
  stream.WriteInt32(left);
  stream.WriteInt32(top);
  stream.WriteInt32(right);
  stream.WriteInt32(bottom);
}

void WBItemSummary::Read(base::ByteStream& stream) {
  item.Read(stream);
  value = stream.ReadInt32();
  flag = stream.ReadBool();
}

void WBItemSummary::Write(base::ByteStream& stream) const {
  item.Write(stream);
  stream.WriteInt32(value);
  stream.WriteBool(flag);
}

void WBPageSummary::Read(base::ByteStream& stream) {
  flag2 = stream.ReadBool();
  page.Read(stream);
  value = stream.ReadInt32();
  flag1 = stream.ReadBool();
  ReadList(stream, items);
}

void WBPageSummary::Write(base::ByteStream& stream) const {
  stream.WriteBool(flag2);
  page.Write(stream);
  stream.WriteInt32(value);
  stream.WriteBool(flag1);
  WriteList(stream, items);
}

void WBSyncDoc::Read(base::ByteStream& stream) {
  info.Read(stream);
  ReadList(stream, pages);
}

void WBSyncDoc::Write(base::ByteStream& stream) const {
  info.Write(stream);
  WriteList(stream, pages);
}

void WBDocScene::Read(base::ByteStream& stream) {
  playParamA = stream.ReadInt32();
  playMode = stream.ReadInt32();
  playStartPage.Read(stream);
  playParamB = stream.ReadInt32();
  currentPage.Read(stream);
  slideStep = stream.ReadInt32();
  slideStepCount = stream.ReadInt32();
  slideValue3 = stream.ReadInt32();
  slideValue4 = stream.ReadInt32();
  dicom.Read(stream);
  zoomMode = stream.ReadInt32();
  zoomScale = stream.ReadInt32();
  doc.Read(stream);
  viewPage.Read(stream);
  viewFlag = stream.ReadBool();
  viewX = stream.ReadInt32();
  viewY = stream.ReadInt32();
  sceneValue = stream.ReadInt32();
  stream.ReadString(sceneText);
}

void WBDocScene::Write(base::ByteStream& stream) const {
  stream.WriteInt32(playParamA);
  stream.WriteInt32(playMode);
  playStartPage.Write(stream);
  stream.WriteInt32(playParamB);
  currentPage.Write(stream);
  stream.WriteInt32(slideStep);
  stream.WriteInt32(slideStepCount);
  stream.WriteInt32(slideValue3);
  stream.WriteInt32(slideValue4);
  dicom.Write(stream);
  stream.WriteInt32(zoomMode);
  stream.WriteInt32(zoomScale);
  doc.Write(stream);
  viewPage.Write(stream);
  stream.WriteBool(viewFlag);
  stream.WriteInt32(viewX);
  stream.WriteInt32(viewY);
  stream.WriteInt32(sceneValue);
  stream.WriteString(sceneText);
}

size_t WBDocScene::WireSize() const {
  return 4 * 13 + 20 + 1 + playStartPage.WireSize() + currentPage.WireSize() +
         doc.WireSize() + viewPage.WireSize() + StringWireSize(sceneText);
}

}  // namespace wb
