#include "meeting/whiteboard/views/ui_base/wb_ui_text_editor.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/bind.h"
#include "base/utf_string_conversions.h"
#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_clipboard.h"
#include "meeting/whiteboard/views/ui_base/wb_native_painter.h"
#include "meeting/whiteboard/views/ui_base/wb_shape_drawing.h"

namespace wb {
namespace uibase {
namespace {

// The text picture is made up to this size on each side (64 MB); a larger
// box draws its text straight onto the window's canvas.
constexpr int kMaxTextImageSide = 4096;
// Update repaints the old and the new box grown by this much.
constexpr int kUpdateRepaintMargin = 6;

gfx::Rect Grown(const gfx::Rect& r, int by) {
  gfx::Rect grown = r;
  grown.Inset(-by, -by, -by, -by);
  return grown;
}

WbPaintState InvertingLineState() {
  WbPaintState state;
  WbPen pen(WbColor::Named(2));
  pen.width = 1.0f;
  pen.style = 1;
  pen.cap = 16;
  pen.join = 64;
  state.SetPen(pen);
  state.set_composition_mode(kCompositionInvertDestination);
  return state;
}

}  // namespace

WbTextEditor::WbTextEditor(WbNativePainter* host,
                           int page_index,
                           IWBItem* engine_item,
                           const WbPageMapping& mapping,
                           CommitCallback commit,
                           const base::TickClock* tick_clock)
    : WbTextItem(engine_item),
      host_(host),
      pageIndex_(page_index),
      mapping_(mapping),
      commitCallback_(std::move(commit)),
      caret_(std::make_unique<WbCaret>(host, mapping, tick_clock)) {}

WbTextEditor::~WbTextEditor() = default;

int32_t WbTextEditor::TextLength() const {
  return static_cast<int32_t>(std::min<size_t>(text().size(), INT32_MAX));
}

char16_t WbTextEditor::UnitAt(int64_t index) const {
  if (index < 0 || index >= TextLength())
    return 0;
  return text()[static_cast<size_t>(index)];
}

void WbTextEditor::Update(int flags) {
  const gfx::Rect old_rect = layout_rect();
  WbTextItem::Update(flags);
  caretIndex_ = std::min(caretIndex_, TextLength());
  anchorIndex_ = visualIndex_ = caretIndex_;
  affinity_ = 1;
  KeepCaretOnLine();
  textImage_.reset();
  if (host_) {
    host_->RepaintRect(gfx::UnionRects(
        Grown(mapping_.PageRectToView(old_rect), kUpdateRepaintMargin),
        Grown(mapping_.PageRectToView(layout_rect()), kUpdateRepaintMargin)));
  }
  if (caret_->timer())
    caret_->Show(GetCaretRect());
}

int WbTextEditor::CaretLine() const {
  const std::vector<WbTextLine>& all = lines();
  if (all.empty())
    return -1;
  const int64_t v = visualIndex_;
  for (size_t i = 0; i < all.size(); ++i) {
    const WbTextLine& line = all[i];
    if (line.start <= v && v < static_cast<int64_t>(line.start) + line.length)
      return static_cast<int>(i);
    if (line.start == v + 1)
      return static_cast<int>(i == 0 ? 0 : i - 1);
  }
  return static_cast<int>(all.size() - 1);
}

void WbTextEditor::KeepCaretOnLine() {
  const std::vector<WbTextLine>& all = lines();
  if (all.empty()) {
    visualIndex_ = 0;
    affinity_ = 1;
    return;
  }
  const int n = layout_rect().height() / line_height();
  if (CaretLine() <= n - 1)
    return;
  const WbTextLine& line = all[static_cast<size_t>(std::max(0, n - 1))];
  const int32_t end = line.start + line.length;
  if (line.length > 0 && !IsLineBreak(UnitAt(end))) {
    visualIndex_ = end - 1;
    affinity_ = 2;
  } else {
    visualIndex_ = end;
    affinity_ = 1;
  }
}

void WbTextEditor::PlaceCaretAt(const gfx::Point& point) {
  if (TextLength() == 0) {
    caretIndex_ = visualIndex_ = 0;
    affinity_ = 1;
    return;
  }
  const std::vector<WbTextLine>& all = lines();
  if (all.empty())
    return;
  const gfx::Rect& box = layout_rect();
  const int64_t row =
      (static_cast<int64_t>(point.y()) - box.y()) / line_height();
  const WbTextLine& line = all[static_cast<size_t>(
      std::clamp<int64_t>(row, 0, static_cast<int64_t>(all.size()) - 1))];
  if (static_cast<int64_t>(point.x()) <=
      static_cast<int64_t>(line.rect.x()) + line.rect.width()) {
    if (line.length == 0) {
      visualIndex_ = caretIndex_ = line.start;
      affinity_ = 1;
      return;
    }
    const int64_t target = static_cast<int64_t>(point.x()) - box.x();
    int64_t sum = 0;
    for (int32_t j = 0; j < line.length; ++j) {
      const int64_t before = sum;
      sum += UnitWidth(UnitAt(static_cast<int64_t>(line.start) + j));
      if (sum < target)
        continue;
      const int64_t half = (sum - before) / 2;
      visualIndex_ = line.start + j;
      if (target - before < half) {
        affinity_ = 1;
        caretIndex_ = line.start + j;
      } else {
        affinity_ = 2;
        caretIndex_ = line.start + j + 1;
      }
      return;
    }
    return;
  }
  const int32_t end = line.start + line.length;
  caretIndex_ = end;
  if (line.length > 0 && !IsLineBreak(UnitAt(end))) {
    visualIndex_ = end - 1;
    affinity_ = 2;
  } else {
    visualIndex_ = end;
    affinity_ = 1;
  }
}

int WbTextEditor::GetCaretWidth() const {
  if (overwrite_ && !HasSelection() && caretIndex_ < TextLength())
    return UnitWidth(UnitAt(caretIndex_));
  return 1;
}

gfx::Rect WbTextEditor::GetCaretRect() const {
  const int index = CaretLine();
  const gfx::Rect& box = layout_rect();
  if (index < 0)
    return gfx::Rect(box.x(), box.y(), GetCaretWidth(), line_height());
  const WbTextLine& line = lines()[static_cast<size_t>(index)];
  int64_t units = static_cast<int64_t>(visualIndex_) - line.start;
  if (affinity_ == 2)
    ++units;
  units = std::clamp<int64_t>(units, 0, TextLength() - line.start);
  const int width =
      RunWidth(text().data() + line.start, static_cast<int>(units));
  return gfx::Rect(gfx::SaturatedAdd(box.x(), width), line.rect.y(),
                   GetCaretWidth(), line_height());
}

void WbTextEditor::RepaintText() {
  if (host_)
    host_->RepaintRect(mapping_.PageRectToView(layout_rect()));
}

void WbTextEditor::MoveCaretTo(const gfx::Point& target, bool extend) {
  if (target == GetCaretRect().origin())
    return;
  const bool had_selection = HasSelection();
  const int32_t old_visual = visualIndex_;
  const int32_t old_affinity = affinity_;
  PlaceCaretAt(target);
  if (visualIndex_ == old_visual && affinity_ == old_affinity)
    return;
  if (!extend)
    anchorIndex_ = caretIndex_;
  if (had_selection || HasSelection())
    RepaintText();
  caret_->Show(GetCaretRect());
}

void WbTextEditor::MoveCaretSideways(bool right, bool extend) {
  const bool had_selection = HasSelection();
  const int32_t old_visual = visualIndex_;
  const int32_t old_affinity = affinity_;
  if (right) {
    if (affinity_ == 2) {
      ++visualIndex_;
      affinity_ = 1;
    }
    if (visualIndex_ < TextLength())
      ++visualIndex_;
    if (caretIndex_ < TextLength())
      ++caretIndex_;
  } else {
    if (affinity_ == 2)
      affinity_ = 1;
    else if (visualIndex_ > 0)
      --visualIndex_;
    if (caretIndex_ > 0)
      --caretIndex_;
  }
  KeepCaretOnLine();
  if (visualIndex_ == old_visual && affinity_ == old_affinity)
    return;
  if (!extend)
    anchorIndex_ = caretIndex_;
  if (had_selection || HasSelection())
    RepaintText();
  caret_->Show(GetCaretRect());
}

void WbTextEditor::SelectAll() {
  const int32_t length = TextLength();
  if (length == 0 || (caretIndex_ == 0 && anchorIndex_ == length))
    return;
  caretIndex_ = 0;
  anchorIndex_ = length;
  visualIndex_ = 0;
  affinity_ = 1;
  KeepCaretOnLine();
  RepaintText();
  caret_->Show(GetCaretRect());
}

void WbTextEditor::Paste() {
  base::string16 pasted = GetClipboardText();
  pasted.erase(std::remove(pasted.begin(), pasted.end(), u'\r'), pasted.end());
  if (!pasted.empty())
    InsertText(pasted);
}

void WbTextEditor::OnKeyPress(const WbKeyEvent& event) {
  if (!caret_->timer())
    return;
  const bool extend = (event.GetModifiers() & kModifierShift) != 0;
  const int key = event.GetKey();
  switch (key) {
    case kKeyUp:
    case kKeyDown: {
      gfx::Rect moved = GetCaretRect();
      moved.Offset(0, key == kKeyUp ? -moved.height() : moved.height());
      // A caret of width 0 still stands on its line.
      moved.set_width(std::max(1, moved.width()));
      if (!moved.Intersects(layout_rect()))
        return;
      MoveCaretTo(moved.origin(), extend);
      return;
    }
    case kKeyHome:
      MoveCaretTo(gfx::Point(layout_rect().x(), GetCaretRect().y()), extend);
      return;
    case kKeyEnd:
      MoveCaretTo(gfx::Point(gfx::SaturatedSub(layout_rect().right(), 1),
                             GetCaretRect().y()),
                  extend);
      return;
    case kKeyLeft:
      MoveCaretSideways(false, extend);
      return;
    case kKeyRight:
      MoveCaretSideways(true, extend);
      return;
    case kKeyInsert:
      overwrite_ = !overwrite_;
      caret_->Show(GetCaretRect());
      return;
    case kKeyDelete:
      DeleteText(kDeleteForward);
      return;
    case kKeyBackspace:
      DeleteText(kDeleteBackspace);
      return;
    default:
      break;
  }
  if (event.Matches(kStandardKeyCopy)) {
    CopySelection();
    return;
  }
  if (event.Matches(kStandardKeyPaste)) {
    Paste();
    return;
  }
  if (event.Matches(kStandardKeyCut)) {
    CopySelection();
    DeleteText(kDeleteCut);
    return;
  }
  if (event.Matches(kStandardKeySelectAll)) {
    SelectAll();
    return;
  }
  base::string16 typed = base::UTF8ToUTF16(event.GetText());
  if (typed.empty())
    return;
  // Enter types a line feed.
  if (typed[0] == u'\r')
    typed[0] = u'\n';
  InsertText(typed);
}

void WbTextEditor::OnMousePress(const WbMouseEvent& event) {
  const gfx::Point point = mapping_.ViewToPage(event.GetPosition());
  if (!layout_rect().Contains(point))
    return;
  const bool had_selection = HasSelection();
  const int32_t old_visual = visualIndex_;
  const int32_t old_affinity = affinity_;
  PlaceCaretAt(point);
  anchorIndex_ = caretIndex_;
  if (had_selection)
    RepaintText();
  if (visualIndex_ != old_visual || affinity_ != old_affinity)
    caret_->Show(GetCaretRect());
}

void WbTextEditor::OnMouseMove(const WbMouseEvent& event) {
  if (!(event.GetButtons() & kMouseButtonLeft))
    return;
  const gfx::Point point = mapping_.ViewToPage(event.GetPosition());
  if (!layout_rect().Contains(point))
    return;
  const int32_t old_visual = visualIndex_;
  const int32_t old_affinity = affinity_;
  PlaceCaretAt(point);
  if (visualIndex_ == old_visual && affinity_ == old_affinity)
    return;
  RepaintText();
  caret_->Show(GetCaretRect());
}

void WbTextEditor::OnInputMethod(const WbInputMethodEvent& event) {
  const base::string16 committed = base::UTF8ToUTF16(event.GetCommitString());
  if (!committed.empty())
    InsertText(committed);
}

void WbTextEditor::InsertText(const base::string16& inserted) {
  const int64_t length = TextLength();
  const int64_t n = static_cast<int64_t>(inserted.size());
  int64_t replaced_span = std::llabs(static_cast<int64_t>(caretIndex_) -
                                     static_cast<int64_t>(anchorIndex_));
  if (replaced_span == 0)
    replaced_span = overwrite_ ? 1 : 0;
  const int64_t s = std::min(anchorIndex_, caretIndex_);
  const int64_t replaced = std::min(length - s, replaced_span);
  WBTextEdit edit;
  edit.newText = inserted;
  if (replaced < 1) {
    if (n == 0)
      return;
    const int64_t c = caretIndex_;
    caretIndex_ = anchorIndex_ = visualIndex_ = gfx::ClampToInt(c + n);
    affinity_ = 1;
    edit.op = kTextInsert;
    edit.position = gfx::ClampToInt(c);
    edit.end = edit.position;
    edit.newLength = gfx::ClampToInt(length + n);
    edit.charBefore = UnitAt(c - 1);
    edit.charAfter = UnitAt(c);
  } else {
    caretIndex_ = anchorIndex_ = visualIndex_ = gfx::ClampToInt(s + n);
    affinity_ = 1;
    edit.op = kTextReplace;
    edit.position = gfx::ClampToInt(s);
    edit.end = gfx::ClampToInt(s + replaced);
    edit.newLength = gfx::ClampToInt(length + n - replaced);
    edit.charBefore = UnitAt(s - 1);
    edit.charAfter = UnitAt(s + replaced);
  }
  Commit(edit);
}

void WbTextEditor::DeleteText(int mode) {
  const int64_t length = TextLength();
  if (length == 0)
    return;
  int64_t s = 0;
  int64_t count = 0;
  if (!HasSelection()) {
    const int64_t c = caretIndex_;
    if (mode == kDeleteForward && c < length) {
      s = c;
    } else if (mode == kDeleteBackspace && c > 0) {
      s = c - 1;
      caretIndex_ = static_cast<int32_t>(s);
    } else {
      return;
    }
    count = 1;
    anchorIndex_ = visualIndex_ = caretIndex_;
    affinity_ = 1;
  } else {
    s = std::min(anchorIndex_, caretIndex_);
    if (s >= length)
      return;
    const int64_t selected = std::llabs(static_cast<int64_t>(caretIndex_) -
                                        static_cast<int64_t>(anchorIndex_));
    caretIndex_ = anchorIndex_ = visualIndex_ = static_cast<int32_t>(s);
    affinity_ = 1;
    count = std::min(length - s, selected);
  }
  WBTextEdit edit;
  edit.op = kTextDelete;
  edit.position = static_cast<int32_t>(s);
  edit.end = static_cast<int32_t>(s + count);
  edit.newLength = static_cast<int32_t>(length - count);
  edit.charBefore = UnitAt(s - 1);
  edit.charAfter = UnitAt(s + count);
  Commit(edit);
}

void WbTextEditor::CopySelection() {
  const int64_t length = TextLength();
  if (!GetClipboard() || length == 0 || !HasSelection())
    return;
  const int64_t s = std::min(anchorIndex_, caretIndex_);
  const int64_t e =
      std::min<int64_t>(std::max(anchorIndex_, caretIndex_), length);
  if (s >= e)
    return;
  base::string16 copied;
  copied.reserve(static_cast<size_t>(e - s));
  for (int64_t i = s; i < e; ++i) {
    const char16_t unit = UnitAt(i);
    if (unit == u'\n')
      copied.push_back(u'\r');
    copied.push_back(unit);
  }
  SetClipboardText(copied);
}

void WbTextEditor::Commit(const WBTextEdit& edit) {
  if (commitCallback_)
    commitCallback_.Run(engineItem, edit);
}

bool WbTextEditor::EnsureTextImage(const gfx::Rect& view_rect) {
  const gfx::Rect& box = layout_rect();
  if (box.width() <= 0 || box.height() <= 0 || view_rect.width() <= 0 ||
      view_rect.height() <= 0 || view_rect.width() > kMaxTextImageSide ||
      view_rect.height() > kMaxTextImageSide) {
    textImage_.reset();
    return false;
  }
  if (textImage_ && textImage_->GetSize() == view_rect.size())
    return true;
  textImage_ = std::make_unique<WbImage>(view_rect.size());
  textImage_->Fill(3);
  WbCanvas canvas(*textImage_);
  canvas.Scale(static_cast<float>(view_rect.width()) / box.width(),
               static_cast<float>(view_rect.height()) / box.height());
  WbPaintState state;
  state.set_render_hint(kRenderHintAntialiasing);
  Draw(canvas,
       gfx::Point(gfx::SaturatedSub(0, box.x()), gfx::SaturatedSub(0, box.y())),
       state);
  return true;
}

void WbTextEditor::Paint(WbCanvas& canvas, const gfx::Rect& dirty) {
  const gfx::Rect& box = layout_rect();
  if (!mapping_.PageRectToViewGrown(box).Intersects(dirty))
    return;
  const gfx::Rect view_rect = mapping_.PageRectToView(box);
  if (EnsureTextImage(view_rect)) {
    const gfx::Size size = textImage_->GetSize();
    canvas.DrawImage(view_rect, *textImage_,
                     gfx::Rect(0, 0, size.width(), size.height()));
  } else {
    // No picture for an empty or oversized box: the text is drawn straight
    // onto the canvas, scaled where the box has a size, and only the lines
    // that meet the repainted area (such a box may hold a line per unit).
    canvas.Save();
    canvas.Translate(static_cast<float>(view_rect.x()),
                     static_cast<float>(view_rect.y()));
    canvas.Scale(
        box.width() > 0 ? static_cast<float>(view_rect.width()) / box.width()
                        : 1.0f,
        box.height() > 0 ? static_cast<float>(view_rect.height()) / box.height()
                         : 1.0f);
    WbPaintState state;
    state.set_render_hint(kRenderHintAntialiasing);
    DrawLines(canvas,
              gfx::Point(gfx::SaturatedSub(0, box.x()),
                         gfx::SaturatedSub(0, box.y())),
              state,
              base::BindRepeating(
                  [](const WbPageMapping* mapping, const gfx::Rect* area,
                     const gfx::Rect& line) {
                    return mapping->PageRectToView(line).Intersects(*area);
                  },
                  &mapping_, &dirty));
    canvas.Restore();
  }
  if (HasSelection()) {
    const int64_t sel_start = std::min(anchorIndex_, caretIndex_);
    const int64_t sel_end = std::max(anchorIndex_, caretIndex_);
    canvas.Save();
    for (const WbTextLine& line : lines()) {
      const int64_t from = std::max<int64_t>(line.start, sel_start);
      const int64_t to = std::min<int64_t>(
          static_cast<int64_t>(line.start) + line.length, sel_end);
      if (from >= to)
        continue;
      const char16_t* units = text().data();
      const int before =
          RunWidth(units + line.start, static_cast<int>(from - line.start));
      const int width = RunWidth(units + from, static_cast<int>(to - from));
      const gfx::Rect part(gfx::SaturatedAdd(line.rect.x(), before),
                           line.rect.y(), width, line.rect.height());
      const gfx::Rect view_part = mapping_.PageRectToView(part);
      if (view_part.Intersects(dirty))
        canvas.FillRect(view_part, 2, kCompositionInvertDestination);
    }
    canvas.Restore();
  }
  DrawTextFrame(canvas, view_rect, dirty);
  PaintCaret(canvas, dirty);
}

void WbTextEditor::PaintCaret(WbCanvas& canvas, const gfx::Rect& dirty) {
  if (!caret_->timer() || !caret_->painting() || !caret_->visible())
    return;
  const gfx::Rect k = mapping_.PageRectToView(caret_->rect());
  if (!k.Intersects(dirty))
    return;
  // Only the columns inside the repainted area.
  const int first = std::max(k.x(), dirty.x());
  const int last = std::min(k.right(), dirty.right());
  const WbPaintState state = InvertingLineState();
  canvas.Save();
  for (int x = first; x < last; ++x)
    canvas.DrawLine(x, k.y(), x, k.bottom(), state);
  canvas.Restore();
}

}  // namespace uibase
}  // namespace wb
