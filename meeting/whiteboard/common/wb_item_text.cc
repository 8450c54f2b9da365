/*
 * Keeps a text item as UTF-16 in memory and as UTF-8 in its record. Changes arrive as edits, which
 * ApplyTextEdit carries out only when their positions, resulting length and neighbouring units fit
 * the current text, so an edit that fails these tests is refused instead of garbling it.
 * GetTextEdit describes the whole text as a set edit, which is applied without those tests.
 * Colours share the pen and brush fields of the common draw settings.
 */
#include "meeting/whiteboard/common/wb_item_text.h"

#include <memory>
#include <string>

#include "base/utf_string_conversions.h"
#include "core/jbase/memory_stream.h"
#include "meeting/whiteboard/common/record_io.h"

namespace wb {

namespace {

// The unit at `index` of `text`, 0 outside it.
uint16_t UnitAt(const base::string16& text, int64_t index) {
  // The index is signed so that callers can ask for position - 1 at the start of the text.
  if (index < 0 || index >= static_cast<int64_t>(text.size()))
    return 0;
  return static_cast<uint16_t>(text[static_cast<size_t>(index)]);
}

}  // namespace

WBItemText::WBItemText() : WBItemImpl(kItemText, false) {}

WBItemText::~WBItemText() = default;

// A text of five units gives end 4 and new length 5, and an empty text gives end -1. ApplyTextEdit
// uses only the new text of such an edit.
WBTextEdit WBItemText::GetTextEdit() const {
  WBTextEdit edit;
  const int64_t length = static_cast<int64_t>(text_.size());
  edit.op = kTextSet;
  edit.position = 0;
  edit.end = SaturateToInt32(length - 1);
  edit.newLength = SaturateToInt32(length);
  edit.newText = text_;
  return edit;
}

// The text colour travels as the pen colour and the background as the brush; SetDrawConfig maps
// them back the same way.
WBItemDrawConfig WBItemText::GetDrawConfig() const {
  WBItemDrawConfig config;
  config.penColor = textColor_;
  config.brushColor = backgroundColor_;
  config.brushStyle = static_cast<int32_t>(backgroundStyle_);
  config.font = font_;
  return config;
}

const base::string16& WBItemText::GetText() const {
  return text_;
}

const WBFontDesc& WBItemText::GetFont() const {
  return font_;
}

int32_t WBItemText::GetPenColor() const {
  return textColor_;
}

int32_t WBItemText::GetBrushColor() const {
  return backgroundColor_;
}

int32_t WBItemText::GetBrushStyle() const {
  return static_cast<int32_t>(backgroundStyle_);
}

// Applies each selected attribute and returns 0 if the mask holds at least one of the four bits;
// pen width, pen style and arrow bits have no effect.
int WBItemText::SetDrawConfig(uint32_t mask, const WBItemDrawConfig& config) {
  if (mask & kDrawFont)
    font_ = config.font;
  if (mask & kDrawBrushColor)
    backgroundColor_ = config.brushColor;
  if (mask & kDrawBrushStyle)
    backgroundStyle_ = static_cast<uint32_t>(config.brushStyle);
  if (mask & kDrawPenColor)
    textColor_ = config.penColor;
  return (mask &
          (kDrawFont | kDrawBrushColor | kDrawBrushStyle | kDrawPenColor))
             ? 0
             : -1;
}

// Each case finishes its tests before touching the text, so a refused edit leaves it unchanged.
// The values are widened to 64 bits so that the sums cannot overflow.
int WBItemText::ApplyTextEdit(const WBTextEdit& edit) {
  const int64_t length = static_cast<int64_t>(text_.size());
  const int64_t position = edit.position;
  const int64_t end = edit.end;
  const int64_t inserted = static_cast<int64_t>(edit.newText.size());
  const int64_t new_length = edit.newLength;
  switch (edit.op) {
    case kTextInsert:
      // The position may equal the length, which appends and expects 0 as the unit after.
      // Inserting "c" at 2 in "abd" needs new length 4, 'b' before and 'd' after.
      if (inserted == 0 || position < 0 || position > length ||
          length + inserted != new_length ||
          UnitAt(text_, position - 1) != edit.charBefore ||
          UnitAt(text_, position) != edit.charAfter) {
        return -1;
      }
      text_.insert(static_cast<size_t>(position), edit.newText);
      return 0;
    case kTextDelete: {
      // The end is exclusive. Deleting 1 to 3 from "abcd" removes "bc" and needs new length 2, 'a'
      // before and 'd' after.
      const int64_t count = end - position;
      if (count <= 0 || position < 0 || position >= length || end > length ||
          length - count != new_length ||
          UnitAt(text_, position - 1) != edit.charBefore ||
          UnitAt(text_, end) != edit.charAfter) {
        return -1;
      }
      text_.erase(static_cast<size_t>(position), static_cast<size_t>(count));
      return 0;
    }
    case kTextReplace:
      // The new length is the part before, the new text and the part after: replacing 1 to 3 of
      // "abcd" with "xyz" gives 1 + 3 + 4 - 3 = 5. An empty replacement is refused.
      if (inserted == 0 || position < 0 || position >= length ||
          end <= position || end > length ||
          position + inserted + length - end != new_length ||
          UnitAt(text_, position - 1) != edit.charBefore ||
          UnitAt(text_, end) != edit.charAfter) {
        return -1;
      }
      text_.replace(static_cast<size_t>(position),
                    static_cast<size_t>(end - position), edit.newText);
      return 0;
    // Needs no agreement with the current text, so it works whatever the item holds.
    case kTextSet:
      text_ = edit.newText;
      return 0;
    default:
      return -1;
  }
}

WBItemRecordChain WBItemText::Serialize() const {
  WBItemRecordChain chain = WBItemImpl::Serialize();
  const std::string text = base::UTF16ToUTF8(text_);
  // One UTF-16 unit takes at most three bytes in UTF-8, and a surrogate pair takes four for its
  // two units, so three bytes a unit are enough for the text.
  auto stream = std::make_unique<base::MemoryStream>(font_.family.size() +
                                                     3 * text_.size() + 56);
  base::ByteStream& out = *stream;
  out.WriteInt32(textColor_);
  out.WriteInt32(backgroundColor_);
  out.WriteUInt32(backgroundStyle_);
  font_.Write(out);
  out.WriteString(text);
  chain.blocks.push_back(TakeStreamBytes(std::move(stream)));
  return chain;
}

void WBItemText::ReadBlocks(RecordReader& reader,
                            const scoped_refptr<base::WrappedMemory>& memory) {
  WBItemImpl::ReadBlocks(reader, memory);
  base::ByteStream& in = reader.stream();
  textColor_ = in.ReadInt32();
  backgroundColor_ = in.ReadInt32();
  backgroundStyle_ = in.ReadUInt32();
  font_.Read(in);
  std::string text;
  in.ReadString(text);
  // Converted back to UTF-16 because edit positions and lengths count UTF-16 units, not bytes.
  text_ = base::UTF8ToUTF16(text);
}

}  // namespace wb
