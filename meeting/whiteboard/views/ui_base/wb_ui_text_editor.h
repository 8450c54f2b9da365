// A text box while the user edits it: the text item with a caret, a
// selection shown inverted, a frame with handles, and the mouse, key and
// input-method handling of editing. It never changes the text itself:
// every edit is handed to its owner as one WBTextEdit through the commit
// callback; the owner has the engine apply it, and the editor sees the new
// text at its next Update, which keeps the caret (clamped to the new
// length) and empties the selection. Keys do nothing until the caret has
// been shown once (the first click in the text shows it).
//
// Positions are UTF-16 units. The caret stands at `caretIndex` (where the
// next insertion goes) and is drawn next to unit `visualIndex`: before it
// (affinity 1) or after it (affinity 2), so that a position at a soft line
// end can be drawn at the end of one line or at the start of the next. The
// selection runs from min(anchor, caret) up to max(anchor, caret).
// UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_TEXT_EDITOR_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_TEXT_EDITOR_H_

#include <cstdint>
#include <memory>

#include "base/callback.h"
#include "meeting/whiteboard/common/wb_text_edit.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_input_events.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_caret.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_text_item.h"

namespace base {
class TickClock;
}

namespace wb {
namespace uibase {

class WbNativePainter;

// Qt key codes the editor handles.
inline constexpr int kKeyBackspace = 0x01000003;
inline constexpr int kKeyInsert = 0x01000006;
inline constexpr int kKeyDelete = 0x01000007;
inline constexpr int kKeyHome = 0x01000010;
inline constexpr int kKeyEnd = 0x01000011;
inline constexpr int kKeyLeft = 0x01000012;
inline constexpr int kKeyUp = 0x01000013;
inline constexpr int kKeyRight = 0x01000014;
inline constexpr int kKeyDown = 0x01000015;

// DeleteText's modes.
enum WbDeleteMode : int {
  kDeleteBackspace = 0,
  kDeleteForward = 1,
  kDeleteCut = 2,
};

class WbTextEditor : public WbTextItem {
 public:
  using CommitCallback =
      base::RepeatingCallback<void(IWBItem*, const WBTextEdit&)>;

  // `host` (may be null) repaints the window at once; it and `tick_clock`
  // (null: the real clock; tests inject one) must outlive the editor.
  WbTextEditor(WbNativePainter* host,
               int page_index,
               IWBItem* engine_item,
               const WbPageMapping& mapping,
               CommitCallback commit,
               const base::TickClock* tick_clock = nullptr);
  ~WbTextEditor() override;

  void Update(int flags) override;
  // Text (from a picture at view size, opaque white), selection, frame,
  // handles and, inside the caret's own repaints, the caret. `dirty` is in
  // view coordinates.
  void Paint(WbCanvas& canvas, const gfx::Rect& dirty);

  void OnKeyPress(const WbKeyEvent& event);
  void OnMousePress(const WbMouseEvent& event);
  void OnMouseMove(const WbMouseEvent& event);
  void OnInputMethod(const WbInputMethodEvent& event);

  // Replaces the selection, or in overwrite mode the unit at the caret, or
  // inserts at the caret.
  void InsertText(const base::string16& text);
  // The selection, LF as CR LF, onto the registered clipboard.
  void CopySelection();
  void DeleteText(int mode);
  // `point` in page coordinates.
  void PlaceCaretAt(const gfx::Point& point);
  // Page coordinates.
  gfx::Rect GetCaretRect() const;
  // 1, or in overwrite mode without a selection the width of the unit the
  // next typed one replaces.
  int GetCaretWidth() const;
  void RepaintText();

  int page_index() const { return pageIndex_; }
  bool overwrite() const { return overwrite_; }
  int32_t caret_index() const { return caretIndex_; }
  int32_t anchor_index() const { return anchorIndex_; }
  int32_t visual_index() const { return visualIndex_; }
  int32_t affinity() const { return affinity_; }
  const WbCaret& caret() const { return *caret_; }
  WbCaret* caret_for_testing() { return caret_.get(); }
  // Null until painted, and after every Update.
  const WbImage* text_image() const { return textImage_.get(); }

 private:
  int32_t TextLength() const;
  // The unit at `index`, 0 outside the text.
  char16_t UnitAt(int64_t index) const;
  bool HasSelection() const { return caretIndex_ != anchorIndex_; }
  // The line the caret is drawn on; -1 without lines.
  int CaretLine() const;
  void KeepCaretOnLine();
  // Up, Down, Home and End: the caret to a page point.
  void MoveCaretTo(const gfx::Point& target, bool extend);
  void MoveCaretSideways(bool right, bool extend);
  void SelectAll();
  void Paste();
  void Commit(const WBTextEdit& edit);
  // Remakes the text picture when the view size changed; false when it
  // cannot be made (an empty or oversized box).
  bool EnsureTextImage(const gfx::Rect& view_rect);
  void PaintCaret(WbCanvas& canvas, const gfx::Rect& dirty);

  WbNativePainter* const host_;
  const int pageIndex_;
  const WbPageMapping mapping_;
  const CommitCallback commitCallback_;
  bool overwrite_ = false;
  int32_t caretIndex_ = 0;
  int32_t anchorIndex_ = 0;
  int32_t visualIndex_ = 0;
  int32_t affinity_ = 0;
  std::unique_ptr<WbCaret> caret_;
  std::unique_ptr<WbImage> textImage_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_TEXT_EDITOR_H_
