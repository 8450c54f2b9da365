// WBItemImpl: the behaviour every item class shares, and the head of the
// item record (type, content flag, key, corners, a reserved word). Each
// class serialises by letting its base write first and appending its own
// block, and parses the same way, so a record is the head followed by one
// block per class level.
#ifndef MEETING_WHITEBOARD_COMMON_WB_ITEM_IMPL_H_
#define MEETING_WHITEBOARD_COMMON_WB_ITEM_IMPL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/analysed_page.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_item_record_chain.h"

namespace wb {

class RecordReader;

class WBItemImpl : public IWBItem {
 public:
  WBItemImpl(uint32_t type, bool is_content);
  ~WBItemImpl() override;

  WBItemPayloadInfo GetPayloadInfo() const override;
  uint32_t GetType() const override;
  int32_t GetFormat() const override;
  WBImageSize GetImageSize() const override;
  bool IsContent() const override;
  const WBItemKey& GetKey() const override;
  WBPoint GetStartPoint() const override;
  WBPoint GetEndPoint() const override;
  WBRect GetBounds() const override;
  WBTextEdit GetTextEdit() const override;
  WBItemDrawConfig GetDrawConfig() const override;
  const base::string16& GetText() const override;
  const WBFontDesc& GetFont() const override;
  int32_t GetPenColor() const override;
  float GetPenWidth() const override;
  int32_t GetBrushColor() const override;
  int32_t GetPenStyle() const override;
  int32_t GetBrushStyle() const override;
  int32_t GetArrowType() const override;
  int SetKey(const WBItemKey& key) override;
  int SetContent(bool content) override;
  int SetCorners(const WBPoint& start, const WBPoint& end) override;
  int FitInto(int32_t width, int32_t height) override;
  int SetDrawConfig(uint32_t mask, const WBItemDrawConfig& config) override;
  int SetStamp(const std::string& user_id,
               int32_t version,
               bool previous) override;
  int ApplyTextEdit(const WBTextEdit& edit) override;
  void SetPoints(std::vector<WBPoint> points) override;
  const std::vector<WBPoint>& GetPoints() const override;

  // Fills an image or data item from an analysed page; -1 elsewhere.
  virtual int SetPayload(const AnalysedPage& page, bool with_secondary);
  // The item record as shared blocks; payloads are referenced, not copied.
  virtual WBItemRecordChain Serialize() const;
  // Reads the record that starts at `offset` of `memory` and answers its
  // full length (payloads included). A short or inconsistent record is the
  // byte stream's read failure, which this does not catch; the item then
  // holds what was read and the caller discards it. Payload windows keep
  // `memory` alive. One reader runs over the whole record, through every
  // class's ReadBlocks.
  virtual uint32_t Parse(scoped_refptr<base::WrappedMemory> memory,
                         int64_t offset);

  uint32_t reserved() const { return reserved_; }

 protected:
  // Reads this class's part of the record at the reader's position: each
  // class lets its base read first, then reads its own block. `memory` is
  // the reader's, for payload windows.
  virtual void ReadBlocks(RecordReader& reader,
                          const scoped_refptr<base::WrappedMemory>& memory);

  // Both corners as stored.
  int32_t left_ = 0;
  int32_t top_ = 0;
  int32_t right_ = 0;
  int32_t bottom_ = 0;

 private:
  uint32_t type_;
  bool isContent_;
  WBItemKey key_;
  // Carried unchanged; new items write 0.
  uint32_t reserved_ = 0;
};

// A 64-bit value clamped into the i32 range.
int32_t SaturateToInt32(int64_t value);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ITEM_IMPL_H_
