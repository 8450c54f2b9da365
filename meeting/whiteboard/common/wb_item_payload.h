// The items that carry payloads: WBItemImage (type 10, a picture and an
// optional second form) and WBItemData (types 9, 11 to 13, opaque objects
// of the document content). Payloads are shared, never copied: a serialised
// record references them and a parsed item keeps windows onto the memory it
// was parsed from.
#ifndef MEETING_WHITEBOARD_COMMON_WB_ITEM_PAYLOAD_H_
#define MEETING_WHITEBOARD_COMMON_WB_ITEM_PAYLOAD_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/wb_item_impl.h"

namespace wb {

class WBItemImage : public WBItemImpl {
 public:
  explicit WBItemImage(bool is_content);
  ~WBItemImage() override;

  // Stride is width x 4, saturated at the 32-bit limit.
  WBItemPayloadInfo GetPayloadInfo() const override;
  int32_t GetFormat() const override;
  WBImageSize GetImageSize() const override;
  int SetPayload(const AnalysedPage& page, bool with_secondary) override;
  WBItemRecordChain Serialize() const override;

  int32_t secondary_format() const { return secondaryFormat_; }
  uint32_t image_reserved() const { return imageReserved_; }
  const scoped_refptr<base::WrappedMemory>& primary_data() const {
    return primaryData_;
  }
  const scoped_refptr<base::WrappedMemory>& secondary_data() const {
    return secondaryData_;
  }

 protected:
  void ReadBlocks(RecordReader& reader,
                  const scoped_refptr<base::WrappedMemory>& memory) override;

 private:
  int32_t primaryFormat_ = -1;
  int32_t secondaryFormat_ = -1;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint32_t imageReserved_ = 0;
  scoped_refptr<base::WrappedMemory> primaryData_;
  scoped_refptr<base::WrappedMemory> secondaryData_;
};

class WBItemData : public WBItemImpl {
 public:
  // `type` 9, 11, 12 or 13.
  WBItemData(uint32_t type, bool is_content);
  ~WBItemData() override;

  WBItemPayloadInfo GetPayloadInfo() const override;
  int32_t GetFormat() const override;
  int SetPayload(const AnalysedPage& page, bool with_secondary) override;
  WBItemRecordChain Serialize() const override;

  uint32_t data_reserved() const { return dataReserved_; }
  const scoped_refptr<base::WrappedMemory>& primary_data() const {
    return primaryData_;
  }
  const scoped_refptr<base::WrappedMemory>& secondary_data() const {
    return secondaryData_;
  }

 protected:
  void ReadBlocks(RecordReader& reader,
                  const scoped_refptr<base::WrappedMemory>& memory) override;

 private:
  int32_t secondaryFormat_ = -1;
  uint32_t dataReserved_ = 0;
  scoped_refptr<base::WrappedMemory> primaryData_;
  scoped_refptr<base::WrappedMemory> secondaryData_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ITEM_PAYLOAD_H_
