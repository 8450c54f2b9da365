// WBItemText (type 8): a text box, a UTF-16 text with one font, a text
// colour and a background, placed by the two corners of the item. The only
// item whose content changes through incremental edits (WBTextEdit), which
// are applied only when the units around the change are the ones the editor
// saw.
#ifndef MEETING_WHITEBOARD_COMMON_WB_ITEM_TEXT_H_
#define MEETING_WHITEBOARD_COMMON_WB_ITEM_TEXT_H_

#include <cstdint>

#include "base/string16.h"
#include "meeting/whiteboard/common/wb_item_impl.h"

namespace wb {

class WBItemText : public WBItemImpl {
 public:
  WBItemText();
  ~WBItemText() override;

  // A set edit that reproduces the whole text (`end` is length - 1).
  WBTextEdit GetTextEdit() const override;
  // Pen colour is the text colour, brush colour and style the background.
  WBItemDrawConfig GetDrawConfig() const override;
  const base::string16& GetText() const override;
  const WBFontDesc& GetFont() const override;
  int32_t GetPenColor() const override;
  int32_t GetBrushColor() const override;
  int32_t GetBrushStyle() const override;
  // 0x40 the whole font, 0x08 background colour, 0x10 background style,
  // 0x01 text colour.
  int SetDrawConfig(uint32_t mask, const WBItemDrawConfig& config) override;
  // 0 when applied, -1 when refused (the text is then unchanged). Range
  // arithmetic is 64-bit, so extreme values are refused, not wrapped.
  int ApplyTextEdit(const WBTextEdit& edit) override;
  // The text travels as UTF-8: an unpaired surrogate goes as U+FFFD, and
  // invalid UTF-8 received becomes U+FFFD.
  WBItemRecordChain Serialize() const override;

 protected:
  void ReadBlocks(RecordReader& reader,
                  const scoped_refptr<base::WrappedMemory>& memory) override;

 private:
  WBFontDesc font_;
  int32_t textColor_ = 0;
  int32_t backgroundColor_ = 0;
  uint32_t backgroundStyle_ = 1;
  base::string16 text_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ITEM_TEXT_H_
