// The shared records of the whiteboard commands, each encoded field after
// field in the order its members are listed here unless a comment says
// otherwise. Lists travel as an i32 count (0 or below: none) and the
// elements; a count that cannot fit into the remaining bytes is refused
// before anything is reserved.
#ifndef MEETING_WHITEBOARD_COMMON_WB_RECORDS_H_
#define MEETING_WHITEBOARD_COMMON_WB_RECORDS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_key.h"
#include "meeting/whiteboard/common/wire_reading.h"

namespace wb {

// The "bytes" field: an i32 length, then that many bytes (none for 0 or
// below). The reader checks the length against the remaining bytes before
// it allocates; an empty field reads as null.
scoped_refptr<base::WrappedMemory> ReadDataField(base::ByteStream& stream);
void WriteDataField(base::ByteStream& stream,
                    const scoped_refptr<base::WrappedMemory>& data);
size_t DataFieldSize(const scoped_refptr<base::WrappedMemory>& data);

// A list of records with Read and Write.
template <typename T>
void ReadList(base::ByteStream& stream, std::vector<T>& list) {
  const int32_t count = ReadListCount(stream, T::kMinWireSize);
  list.clear();
  list.resize(static_cast<size_t>(count));
  for (T& element : list)
    element.Read(stream);
}

template <typename T>
void WriteList(base::ByteStream& stream, const std::vector<T>& list) {
  stream.WriteInt32(static_cast<int32_t>(list.size()));
  for (const T& element : list)
    element.Write(stream);
}

// An item with its place: item key, then document, then page.
struct WBItemRef {
  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;
  size_t WireSize() const;

  WBItemKey item;
  WBID doc;
  WBID page;
};

// One page of a document.
struct WBPageInfo {
  static constexpr size_t kMinWireSize = WBID::kMinWireSize + 16;

  // Wire: page, current step, step count, width, height.
  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;

  friend bool operator==(const WBPageInfo&, const WBPageInfo&) = default;

  WBID page;
  // The slide position {step count, current step}.
  int32_t slideStepCount = 0;
  int32_t slideStep = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The description of a document.
struct WBDocInfo {
  static constexpr size_t kMinWireSize =
      WBID::kMinWireSize + 16 + 1 + 4 + 1 + 1 + 8 + 16 + 64 + 16;

  // The three blocks go second, third, first after the document number.
  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;
  size_t WireSize() const;

  friend bool operator==(const WBDocInfo&, const WBDocInfo&) = default;

  WBID doc;
  // 1 empty, 2 image, 3 PDF, 4 presentation, 5 DICOM.
  int32_t kind = -1;
  // The second value of the document file header.
  int32_t value1 = -1;
  // The document's page width and height, as the views read them.
  int32_t value2 = 0;
  int32_t value3 = 0;
  std::string renamer;
  uint32_t renameCounter = 0;
  std::string name;
  std::string text;
  int64_t number = 0;
  // Opaque; carried unchanged. Read as bytes, never as terminated text.
  std::array<uint8_t, 16> firstBlock{};
  std::array<uint8_t, 16> secondBlock{};
  std::array<uint8_t, 64> thirdBlock{};
};

// One chunk of a page's data.
struct WBPageData {
  // Wire: document, page, kind, total, end offset, index, bytes.
  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;
  size_t WireSize() const;
  // The chunk's length (0 without bytes).
  int32_t length() const { return data ? data->size() : 0; }

  WBID doc;
  WBID page;
  // 1: the chunk ends inside an annotation record; 2: a content record or
  // the count header.
  int32_t kind = 1;
  uint32_t index = 0;
  int32_t total = 0;
  int32_t endOffset = 0;
  scoped_refptr<base::WrappedMemory> data;
};

// A DICOM view status, 20 bytes.
struct WBDicomStatus {
  // Wire: value1, value2, the six bytes, value3, value5, value4.
  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;

  friend bool operator==(const WBDicomStatus&, const WBDicomStatus&) = default;

  int32_t value1 = 0;
  int32_t value2 = 0;
  std::array<uint8_t, 6> bytes{};
  uint16_t value3 = 0;
  uint16_t value4 = 0;
  uint16_t value5 = 0;
};

// One element of MoveItem: the item and its new corners.
struct WBItemMove {
  static constexpr size_t kMinWireSize = WBItemKey::kMinWireSize + 16;

  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;

  WBItemKey item;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct WBItemSummary {
  static constexpr size_t kMinWireSize = WBItemKey::kMinWireSize + 4 + 1;

  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;

  WBItemKey item;
  int32_t value = 0;
  bool flag = false;
};

// One page inside SyncWB.
struct WBPageSummary {
  static constexpr size_t kMinWireSize = 1 + WBID::kMinWireSize + 4 + 1 + 4;

  // Wire: flag 2, page, value, flag 1, items.
  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;

  bool flag2 = false;
  WBID page;
  int32_t value = 0;
  bool flag1 = false;
  std::vector<WBItemSummary> items;
};

// One document inside SyncWB.
struct WBSyncDoc {
  static constexpr size_t kMinWireSize = WBDocInfo::kMinWireSize + 4;

  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;

  WBDocInfo info;
  std::vector<WBPageSummary> pages;
};

// The whole view and play state of one document.
struct WBDocScene {
  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;
  size_t WireSize() const;

  int32_t playParamA = 0;
  int32_t playMode = 0;
  WBID playStartPage;
  int32_t playParamB = 1;
  WBID currentPage;
  // Wire: current step, then step count.
  int32_t slideStep = -1;
  int32_t slideStepCount = 0;
  int32_t slideValue3 = 0;
  int32_t slideValue4 = 0;
  WBDicomStatus dicom;
  int32_t zoomMode = 0;
  int32_t zoomScale = 1000;
  WBID doc;
  WBID viewPage;
  bool viewFlag = true;
  int32_t viewX = 0;
  int32_t viewY = 0;
  int32_t sceneValue = 0;
  std::string sceneText;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_RECORDS_H_
