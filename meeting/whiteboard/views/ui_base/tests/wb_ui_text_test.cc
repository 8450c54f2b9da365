// Text boxes over the kind-1 back end: the layout of their lines, the
// caret's placement, and editing by keys, mouse, input method and the
// clipboard, each edit checked against the engine's text item, plus the
// caret's blinking on an injected clock and the rectangles it repaints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/simple_test_tick_clock.h"
#include "base/utf_string_conversions.h"
#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_clipboard.h"
#include "meeting/whiteboard/views/ui_base/tests/support/recording_native_painter.h"
#include "meeting/whiteboard/views/ui_base/tests/support/skia_backend_scope.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_caret_flash_time.h"
#include "meeting/whiteboard/views/ui_base/wb_clipboard.h"
#include "meeting/whiteboard/views/ui_base/wb_font_metrics.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_text_editor.h"

namespace wb {
namespace uibase {
namespace ui_text_test {

// Default for both the items and the measuring helpers, so expected widths and heights come from
// the same size the text is laid out at.
constexpr int kFontSize = 16;

// Builds the engine's text item through the factory: corners first, then colours and font, then
// the text as a kTextSet edit. The height of 40 is provisional, since the tests expect the
// laid-out box to be as high as its lines.
std::unique_ptr<WBItemImpl> MakeText(const base::string16& text,
                                     int x,
                                     int y,
                                     int width,
                                     float font_size = kFontSize,
                                     uint32_t background = 0,
                                     int32_t background_style = 0) {
  WBItemFactoryClient factory;
  std::unique_ptr<WBItemImpl> item = factory.Create(kItemText);
  // The far corner is added with saturation because a test passes x and y of max - 5: with a width
  // of 10 a plain sum would overflow a signed 32-bit value.
  item->SetCorners({x, y},
                   {gfx::SaturatedAdd(x, width), gfx::SaturatedAdd(y, 40)});
  WBItemDrawConfig config;
  config.penColor = static_cast<int32_t>(0xFF000000u);
  config.brushColor = static_cast<int32_t>(background);
  config.brushStyle = background_style;
  config.font.pixelSize = font_size;
  item->SetDrawConfig(0x7F, config);
  WBTextEdit set;
  set.op = kTextSet;
  // An edit states the length of the whole text after it is applied; for a set that is simply the
  // new text's length.
  set.newLength = static_cast<int32_t>(text.size());
  set.newText = text;
  EXPECT_EQ(item->ApplyTextEdit(set), 0);
  return item;
}

// Measures with the product's own font metrics, so expectations hold for whatever font the machine
// provides. Only the pixel size is set, as in MakeText; a further font attribute would have to be
// set in both places.
int Width(const base::string16& run, float size = kFontSize) {
  WBFontDesc desc;
  desc.pixelSize = size;
  return WbFontMetrics(WbFont(desc)).TextWidth(run);
}

int LineHeight(float size = kFontSize) {
  WBFontDesc desc;
  desc.pixelSize = size;
  return WbFontMetrics(WbFont(desc)).Height();
}

// Reduces the layout to (start, length) pairs in UTF-16 units. A line break belongs to no line's
// length: "a\n\nb" gives {0,1}, {2,0}, {3,1}, so a start can lie one past the previous line's end.
std::vector<std::pair<int, int>> Lines(const WbTextItem& item) {
  std::vector<std::pair<int, int>> lines;
  for (const WbTextLine& line : item.lines())
    lines.push_back({line.start, line.length});
  return lines;
}

// Reads one 4-byte pixel, which the tests compare as 0xAARRGGBB. There is no range check, so x and
// y must lie inside the image; memcpy avoids an unaligned or aliased read.
uint32_t PixelAt(const WbImage& image, int x, int y) {
  uint32_t pixel = 0;
  std::memcpy(&pixel, image.GetConstPixelRow(y) + 4 * x, 4);
  return pixel;
}

// A key event whose four answers are fixed at construction, so a test can vary the key code,
// modifiers, shortcut and text independently of each other.
class FakeKey : public WbKeyEvent {
 public:
  FakeKey(int key, int modifiers, int standard, std::string text)
      : key_(key),
        modifiers_(modifiers),
        standard_(standard),
        text_(std::move(text)) {}
  int GetKey() const override { return key_; }
  int GetModifiers() const override { return modifiers_; }
  // Zero marks a key that is no shortcut. It is tested first so that such a key matches nothing,
  // not even a query for 0.
  bool Matches(int standard_key) const override {
    return standard_ != 0 && standard_key == standard_;
  }
  std::string GetText() const override { return text_; }

 private:
  int key_;
  int modifiers_;
  int standard_;
  std::string text_;
};

// A mouse event for presses and drags alike. Whatever mask of held buttons is given, a non-zero
// one reports the left button as the cause, and modifiers are absent.
class FakeMouse : public WbMouseEvent {
 public:
  FakeMouse(gfx::Point position, int buttons)
      : position_(position), buttons_(buttons) {}
  gfx::Point GetPosition() const override { return position_; }
  int GetButton() const override { return buttons_ ? kMouseButtonLeft : 0; }
  int GetButtons() const override { return buttons_; }
  int GetModifiers() const override { return 0; }

 private:
  gfx::Point position_;
  int buttons_;
};

// Carries only committed text, as UTF-8; an empty string stands for an event that commits nothing.
class FakeInputMethod : public WbInputMethodEvent {
 public:
  explicit FakeInputMethod(std::string commit) : commit_(std::move(commit)) {}
  std::string GetCommitString() const override { return commit_; }

 private:
  std::string commit_;
};

// A key without text, for navigation and deletion: the editor can act on it only through its code
// and modifiers.
FakeKey Key(int key, int modifiers = 0) {
  return FakeKey(key, modifiers, 0, "");
}
// The key code is the same whatever the text, so the inserted characters can come only from
// GetText. The text is UTF-8.
FakeKey Typed(const std::string& text) {
  return FakeKey(0x41, 0, 0, text);
}
// Code and modifiers stay the same for cut, copy, paste and select all, so the editor can tell
// them apart only by asking Matches.
FakeKey Standard(int standard) {
  return FakeKey(0x43, 0x04000000, standard, "");
}

TEST(WbTextLayoutTest, LinesOfTheBoxWidth) {
  testing::SkiaBackendScope backend;
  // Box widths in the table are built from measured text. Three and a half times this width holds
  // three letters but not a fourth, which cuts eight letters into 3, 3 and 2.
  const int a = Width(u"a");
  struct Case {
    std::string name;
    base::string16 text;
    int width;
    std::vector<std::pair<int, int>> lines;
  };
  // Each expected pair is (start, length). For "ab cd" the box is one pixel narrower than "ab "
  // plus "cd", so the second word moves down and the space stays behind, giving {0,3} and {3,2}.
  // In "Wa" the W does not fit 5 pixels: an empty line {0,0} comes first, then W and a each get a
  // line of their own.
  const std::vector<Case> cases = {
      {"empty text: one empty line", u"", 100, {{0, 0}}},
      {"letter LF LF letter", u"a\n\nb", 100, {{0, 1}, {2, 0}, {3, 1}}},
      {"CR breaks too", u"a\rb", 100, {{0, 1}, {2, 1}}},
      {"a word wider than the box is cut between units",
       u"aaaaaaaa",
       3 * a + a / 2,
       {{0, 3}, {3, 3}, {6, 2}}},
      {"two words and a space: the space ends the first line",
       u"ab cd",
       Width(u"ab ") + Width(u"cd") - 1,
       {{0, 3}, {3, 2}}},
      {"both words fit on one line", u"ab cd", 200, {{0, 5}}},
      {"a first unit wider than the box: the first line is empty",
       u"Wa",
       5,
       {{0, 0}, {0, 1}, {1, 1}}},
      {"a trailing LF adds an empty line", u"ab\n", 100, {{0, 2}, {3, 0}}},
  };
  const int lh = LineHeight();
  // A line height of 1 is what the layout falls back to for unusable fonts, so the geometry checks
  // below would prove little with it.
  ASSERT_GT(lh, 1);
  for (const Case& c : cases) {
    auto engine_item = MakeText(c.text, 10, 20, c.width);
    WbTextItem item(engine_item.get());
    EXPECT_EQ(Lines(item), c.lines) << c.name;
    const int count = static_cast<int>(c.lines.size());
    // The box keeps the item's position and width, but its height is the line count times the line
    // height, not the 40 the item was created with.
    EXPECT_EQ(item.GetRect(), gfx::Rect(10, 20, c.width, count * lh)) << c.name;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(item.lines()[i].rect.x(), 10) << c.name;
      EXPECT_EQ(item.lines()[i].rect.y(), 20 + i * lh) << c.name;
      EXPECT_EQ(item.lines()[i].rect.height(), lh) << c.name;
    }
  }
  // The empty text's line is as wide as the box; a trailing line 1 wide.
  auto empty = MakeText(u"", 10, 20, 100);
  EXPECT_EQ(WbTextItem(empty.get()).lines()[0].rect,
            gfx::Rect(10, 20, 100, lh));
  auto trailing = MakeText(u"ab\n", 10, 20, 100);
  EXPECT_EQ(WbTextItem(trailing.get()).lines()[1].rect.width(), 1);
}

TEST(WbTextLayoutTest, HostileFontsAndSizesStayBounded) {
  testing::SkiaBackendScope backend;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Zero, negative and NaN sizes are all expected to end at a line height of 1, which keeps line
  // positions advancing and any division by the height defined.
  for (float size : {0.0f, -12.0f, nan}) {
    auto engine_item = MakeText(u"ab\ncd ef", 0, 0, 50, size);
    WbTextItem item(engine_item.get());
    EXPECT_EQ(item.line_height(), 1) << size;
    EXPECT_FALSE(item.lines().empty()) << size;
    // The editor gets no painter, a default mapping and an empty edit callback, so placing the
    // caret must work without any of them. The point lies far below the last line.
    WbTextEditor editor(nullptr, 0, engine_item.get(), WbPageMapping(), {});
    editor.PlaceCaretAt(gfx::Point(3, 1000));
    EXPECT_GE(editor.caret_index(), 0) << size;
  }
  auto huge = MakeText(u"ab", 0, 0, 100000, 1e9f);
  // A size of 1e9 is expected to lay out exactly like 1024, which shows the upper limit on font
  // sizes.
  EXPECT_EQ(WbTextItem(huge.get()).line_height(), LineHeight(1024));
  // Coordinates at the 32-bit limits and a long text.
  const int32_t max = std::numeric_limits<int32_t>::max();
  // Twenty thousand line feeds make 20001 empty lines starting at y = max - 5. Line tops would
  // soon pass the 32-bit limit, so they have to stop at max instead of wrapping to negative
  // values.
  auto far = MakeText(base::string16(20000, u'\n'), max - 5, max - 5, 10);
  WbTextItem far_item(far.get());
  EXPECT_EQ(far_item.lines().size(), 20001u);
  // The right and bottom edges saturate as well; a wrapped edge would show up here as a negative
  // size.
  EXPECT_GE(far_item.GetRect().width(), 0);
  EXPECT_GE(far_item.GetRect().height(), 0);
  EXPECT_EQ(far_item.lines().back().rect.y(), max);
}

TEST(WbTextLayoutTest, DrawsLinesWithTheirBackground) {
  testing::SkiaBackendScope backend;
  // The background is opaque green with brush style 1, a colour that neither the white canvas nor
  // the black text contains.
  auto engine_item = MakeText(u"H\nH", 10, 10, 60, kFontSize, 0xFF00FF00u, 1);
  WbTextItem item(engine_item.get());
  WbImage image(96, 96);
  image.Fill(3);
  WbCanvas canvas(image);
  item.Draw(canvas, gfx::Point(), WbPaintState());
  const int lh = item.line_height();
  // Each line's own box is filled (as wide as its text), then the text.
  int ink[2] = {0, 0};
  for (int line = 0; line < 2; ++line) {
    const gfx::Rect r = item.lines()[line].rect;
    EXPECT_EQ(r.width(), Width(u"H"));
    for (int y = r.y(); y < r.bottom(); ++y) {
      for (int x = r.x(); x < r.right(); ++x) {
        const uint32_t pixel = PixelAt(image, x, y);
        // The image was filled white, so a white pixel inside a line's rectangle would be a spot
        // the background missed.
        EXPECT_NE(pixel, 0xFFFFFFFFu) << x << "," << y;
        // Adds 1 for each pixel that is not pure green, which counts the letter's strokes together
        // with their blended edges.
        ink[line] += pixel != 0xFF00FF00u;
      }
    }
  }
  EXPECT_GT(ink[0], 0);
  EXPECT_GT(ink[1], 0);
  // Two pixels right of the "H" the canvas is still white although the box is 60 wide: the
  // background follows the text's width, not the box's.
  EXPECT_EQ(PixelAt(image, 10 + Width(u"H") + 2, 10 + lh / 2), 0xFFFFFFFFu);
  // No background without a brush style.
  auto plain = MakeText(u"H", 10, 10, 60, kFontSize, 0xFF00FF00u, 0);
  WbImage plain_image(96, 96);
  plain_image.Fill(3);
  WbCanvas plain_canvas(plain_image);
  // The brush colour is the same green as before and only the style is 0, so a green pixel would
  // mean the style was ignored.
  WbTextItem(plain.get()).Draw(plain_canvas, gfx::Point(), WbPaintState());
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x)
      ASSERT_NE(PixelAt(plain_image, x, y), 0xFF00FF00u);
}

TEST(WbTextLayoutTest, HandleCodesOfATextBox) {
  testing::SkiaBackendScope backend;
  auto engine_item = MakeText(u"abc", 10, 10, 100);
  WbTextItem item(engine_item.get());
  const gfx::Rect v = item.GetRect();
  struct Case {
    gfx::Point point;
    int handle;
  };
  // Corners and the middles of the top and bottom edges give the frame; only the middles of the
  // left and right edges give resize handles. At x + 20 the point is clear of those sides, yet one
  // pixel above the bottom edge it is expected to hit nothing, neither the inside nor the frame.
  const std::vector<Case> cases = {
      {v.origin(), kHandleTextFrame},
      {v.top_right(), kHandleTextFrame},
      {v.bottom_left(), kHandleTextFrame},
      {v.bottom_right(), kHandleTextFrame},
      {gfx::Point(v.x() + v.width() / 2, v.y()), kHandleTextFrame},
      {gfx::Point(v.x() + v.width() / 2, v.bottom()), kHandleTextFrame},
      {gfx::Point(v.x(), v.y() + v.height() / 2), kHandleLeft},
      {gfx::Point(v.right(), v.y() + v.height() / 2), kHandleRight},
      {gfx::Point(v.x() + 20, v.y() + v.height() / 2), kHandleTextInside},
      {gfx::Point(v.x() + 20, v.bottom() - 1), kHandleNone},
      {gfx::Point(v.x() + 20, v.bottom() + 10), kHandleNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(item.HitTestHandle(c.point, WbPageMapping()), c.handle)
        << c.point.ToString();
  }
}

// An editor on a text item, with the owner's part played by the test: each
// edit is checked, applied to the engine item and followed by Update.
class WbTextEditorTest : public ::testing::Test {
 protected:
  // Puts the box at (10, 10) and wires the editor to the fixture's painter, clock and OnEdit. The
  // default width of 400 keeps the short test strings from wrapping.
  void Open(const base::string16& text, int width = 400) {
    item_ = MakeText(text, 10, 10, width);
    // Page and view coordinates agree; the grown view rectangle reaches 10
    // pixels out, as a window's does.
    WbPageMapping mapping;
    mapping.pageRectToViewGrown = base::BindRepeating([](const gfx::Rect& r) {
      gfx::Rect grown = r;
      grown.Inset(-10, -10, -10, -10);
      return grown;
    });
    // Unretained is enough because the fixture owns the editor, so the callback cannot be called
    // after the fixture is gone.
    editor_ = std::make_unique<WbTextEditor>(
        &painter_, 0, item_.get(), mapping,
        base::BindRepeating(&WbTextEditorTest::OnEdit, base::Unretained(this)),
        &clock_);
  }

  // Runs inside the editor's event handler, so when Press returns the item, the layout and the
  // caret already reflect the edit and the tests can check them at once.
  void OnEdit(IWBItem* item, const WBTextEdit& edit) {
    EXPECT_EQ(item, item_.get());
    edits_.push_back(edit);
    EXPECT_EQ(item_->ApplyTextEdit(edit), 0);
    // Must follow ApplyTextEdit, since Update has the editor take over the item's text; before it
    // the editor would still see the old one.
    editor_->Update(0);
  }

  // A click on the left edge of the first line shows the caret at 0.
  void ShowCaret() {
    // The blink timer exists only once the caret has been shown, so the tests take it as the sign
    // of that. A failed ASSERT leaves only this helper, not the calling test.
    editor_->OnMousePress(FakeMouse(gfx::Point(10, 12), kMouseButtonLeft));
    ASSERT_NE(editor_->caret().timer(), nullptr);
  }

  void Press(const WbKeyEvent& key, int times = 1) {
    for (int i = 0; i < times; ++i)
      editor_->OnKeyPress(key);
  }

  // Members are destroyed in reverse order: the editor goes before the item, painter and clock it
  // holds pointers to, and the back end goes last. Keep that order when adding members.
  testing::SkiaBackendScope backend_;
  base::MessageLoop loop_;
  base::SimpleTestTickClock clock_;
  testing::RecordingNativePainter painter_;
  std::unique_ptr<WBItemImpl> item_;
  std::unique_ptr<WbTextEditor> editor_;
  std::vector<WBTextEdit> edits_;
};

TEST_F(WbTextEditorTest, KeysDoNothingBeforeTheCaretWasShown) {
  Open(u"abc");
  // The editor is open but has had no click, so navigation, typing and deletion must all be
  // ignored, without an edit and without moving the index.
  Press(Key(kKeyRight));
  Press(Typed("x"));
  Press(Key(kKeyBackspace));
  EXPECT_TRUE(edits_.empty());
  EXPECT_EQ(editor_->caret_index(), 0);
  EXPECT_EQ(editor_->caret().timer(), nullptr);
  // A press outside the box does not show it either.
  editor_->OnMousePress(FakeMouse(gfx::Point(5, 5), kMouseButtonLeft));
  EXPECT_EQ(editor_->caret().timer(), nullptr);
}

TEST_F(WbTextEditorTest, ClickPlacesTheCaretByTheHalfOfAUnit) {
  Open(u"abcd");
  const int a = Width(u"a");
  const int b = Width(u"b");
  // Integer division decides the odd case: for a "b" 9 pixels wide half is 4, so offsets 0 to 3
  // count as its left half and 4 to 8 as its right.
  const int half = b / 2;
  // Left half of "b": before it; right half: after it.
  editor_->PlaceCaretAt(gfx::Point(10 + a + half - 1, 12));
  EXPECT_EQ(editor_->caret_index(), 1);
  // visual_index names the unit that was hit, and affinity the side: 1 for before it, 2 for after
  // it. Both clicks hit unit 1, but the caret index is 1 in the first case and 2 in the second.
  EXPECT_EQ(editor_->visual_index(), 1);
  EXPECT_EQ(editor_->affinity(), 1);
  editor_->PlaceCaretAt(gfx::Point(10 + a + half, 12));
  EXPECT_EQ(editor_->caret_index(), 2);
  EXPECT_EQ(editor_->visual_index(), 1);
  EXPECT_EQ(editor_->affinity(), 2);
  // Right of the line: its end.
  editor_->PlaceCaretAt(gfx::Point(300, 12));
  EXPECT_EQ(editor_->caret_index(), 4);
  // The caret rectangle stands after the units before it.
  EXPECT_EQ(editor_->GetCaretRect(),
            gfx::Rect(10 + Width(u"abcd"), 10, 1, LineHeight()));
}

TEST_F(WbTextEditorTest, EmptyTextCaretStandsAtTheBoxCorner) {
  Open(u"");
  ShowCaret();
  EXPECT_EQ(editor_->GetCaretRect(), gfx::Rect(10, 10, 1, LineHeight()));
  // With no unit on either side and no selection there is nothing to remove, and an edit that
  // changes nothing must not reach the owner.
  Press(Key(kKeyBackspace));
  Press(Key(kKeyDelete));
  Press(Standard(kStandardKeyCut));
  EXPECT_TRUE(edits_.empty());
}

TEST_F(WbTextEditorTest, KeySequencesAndTheirEdits) {
  Open(u"0123456789");
  ShowCaret();
  // Shift+Right from 3 selects one unit; Right without Shift empties it.
  Press(Key(kKeyRight), 3);
  EXPECT_EQ(editor_->caret_index(), 3);
  Press(Key(kKeyRight, kModifierShift));
  EXPECT_EQ(editor_->anchor_index(), 3);
  EXPECT_EQ(editor_->caret_index(), 4);
  Press(Key(kKeyRight));
  // Only the collapse is checked; at which end of the former selection the caret lands is left
  // open.
  EXPECT_EQ(editor_->anchor_index(), editor_->caret_index());

  // Typing over [2, 5).
  Press(Key(kKeyHome));
  EXPECT_EQ(editor_->caret_index(), 0);
  Press(Key(kKeyRight), 2);
  Press(Key(kKeyRight, kModifierShift), 3);
  Press(Typed("x"));
  // ASSERT rather than EXPECT, because the following lines index into the vector.
  ASSERT_EQ(edits_.size(), 1u);
  EXPECT_EQ(edits_[0].op, kTextReplace);
  EXPECT_EQ(edits_[0].position, 2);
  // The end is exclusive: units 2, 3 and 4 go. The new length is 10 - 3 + 1 = 8, and the
  // neighbours are '1' at index 1 and '5' at index 5 of the text before the edit.
  EXPECT_EQ(edits_[0].end, 5);
  EXPECT_EQ(edits_[0].newLength, 8);
  EXPECT_EQ(edits_[0].charBefore, u'1');
  EXPECT_EQ(edits_[0].charAfter, u'5');
  EXPECT_EQ(item_->GetText(), u"01x56789");
  EXPECT_EQ(editor_->caret_index(), 3);

  // Overwrite before the end replaces one unit, at the end inserts.
  Press(Key(kKeyInsert));
  // In overwrite mode the caret covers the unit it would replace. At index 3 of "01x56789" that is
  // the 5.
  EXPECT_EQ(editor_->GetCaretWidth(), Width(u"5"));
  Press(Typed("y"));
  EXPECT_EQ(edits_.back().op, kTextReplace);
  EXPECT_EQ(edits_.back().end - edits_.back().position, 1);
  EXPECT_EQ(item_->GetText(), u"01xy6789");
  Press(Key(kKeyEnd));
  EXPECT_EQ(editor_->caret_index(), 8);
  // At the end there is no unit to cover, so the caret is one pixel wide again even though
  // overwrite mode is still on.
  EXPECT_EQ(editor_->GetCaretWidth(), 1);
  Press(Typed("z"));
  EXPECT_EQ(edits_.back().op, kTextInsert);
  EXPECT_EQ(item_->GetText(), u"01xy6789z");
  // Back to insert mode; otherwise the Enter further down would replace the leading 0 instead of
  // going in front of it.
  Press(Key(kKeyInsert));

  // Backspace at 4.
  Press(Key(kKeyHome));
  // The caret stands at 4 in "01xy6789z", so Backspace removes [3, 4), the "y".
  Press(Key(kKeyRight), 4);
  const size_t before = edits_.size();
  Press(Key(kKeyBackspace));
  ASSERT_EQ(edits_.size(), before + 1);
  EXPECT_EQ(edits_.back().op, kTextDelete);
  EXPECT_EQ(edits_.back().position, 3);
  EXPECT_EQ(edits_.back().end, 4);
  EXPECT_EQ(editor_->caret_index(), 3);
  EXPECT_EQ(item_->GetText(), u"01x6789z");
  // Delete at the end and Backspace at 0 send nothing.
  Press(Key(kKeyEnd));
  Press(Key(kKeyDelete));
  Press(Key(kKeyHome));
  Press(Key(kKeyBackspace));
  EXPECT_EQ(edits_.size(), before + 1);

  // Enter types LF; select all, then typing replaces everything.
  Press(FakeKey(0x01000004, 0, 0, "\r"));
  // The key delivers a carriage return, but the text stores a line feed.
  EXPECT_EQ(item_->GetText(), u"\n01x6789z");
  Press(Standard(kStandardKeySelectAll));
  EXPECT_EQ(editor_->caret_index(), 0);
  // Select all leaves the caret at 0 and the anchor at the end, here 9 units with the new line
  // feed, so the anchor may lie after the caret.
  EXPECT_EQ(editor_->anchor_index(), 9);
  Press(Typed("q"));
  EXPECT_EQ(item_->GetText(), u"q");
}

TEST_F(WbTextEditorTest, UpDownAndInputMethod) {
  Open(u"ab\ncd\nef");
  ShowCaret();
  // The three lines start at 0, 3 and 6, so from column 0 each Down moves the index by 3: two
  // letters and the line feed.
  Press(Key(kKeyDown));
  EXPECT_EQ(editor_->caret_index(), 3);
  Press(Key(kKeyDown, kModifierShift));
  EXPECT_EQ(editor_->caret_index(), 6);
  EXPECT_EQ(editor_->anchor_index(), 3);
  // Below the last line: nothing.
  Press(Key(kKeyDown));
  EXPECT_EQ(editor_->caret_index(), 6);
  Press(Key(kKeyUp), 2);
  EXPECT_EQ(editor_->caret_index(), 0);
  // Input methods may send events that commit nothing; these must not produce an empty insert.
  editor_->OnInputMethod(FakeInputMethod(""));
  EXPECT_TRUE(edits_.empty());
  // Six UTF-8 bytes form two characters of one UTF-16 unit each, so the caret moves from 0 to 2,
  // not to 6.
  editor_->OnInputMethod(FakeInputMethod("\xE4\xBD\xA0\xE5\xA5\xBD"));
  ASSERT_EQ(edits_.size(), 1u);
  EXPECT_EQ(item_->GetText(), u"\u4F60\u597Dab\ncd\nef");
  EXPECT_EQ(editor_->caret_index(), 2);
}

TEST_F(WbTextEditorTest, ClipboardCopyCutAndPaste) {
  Open(u"a\nb");
  ShowCaret();
  // No clipboard: copy and paste do nothing.
  Press(Standard(kStandardKeySelectAll));
  Press(Standard(kStandardKeyCopy));
  Press(Standard(kStandardKeyPaste));
  EXPECT_TRUE(edits_.empty());

  // Constructing the object registers it as the process's clipboard, and its destructor removes it
  // again; its scope therefore decides which steps have one.
  testing::QtTestClipboard clipboard;
  ASSERT_EQ(GetClipboard(), &clipboard);
  Press(Standard(kStandardKeyCopy));
  // Line feeds leave the editor as CR LF and come back as a single LF on paste, so a round trip
  // does not add units.
  EXPECT_EQ(clipboard.GetText(), "a\r\nb");
  EXPECT_TRUE(edits_.empty());
  // Paste of CR LF inserts LF, over the selection.
  clipboard.SetText("x\r\ny");
  // Copy left everything selected, so the paste replaces the whole text rather than adding to it.
  // The caret ends after "x\ny", at 3.
  Press(Standard(kStandardKeyPaste));
  EXPECT_EQ(item_->GetText(), u"x\ny");
  // Cut: the clipboard gets the selection, the text loses it. Home goes to
  // the start of the caret's line, the second.
  Press(Key(kKeyHome));
  EXPECT_EQ(editor_->caret_index(), 2);
  Press(Key(kKeyRight, kModifierShift));
  Press(Standard(kStandardKeyCut));
  EXPECT_EQ(clipboard.GetText(), "y");
  EXPECT_EQ(item_->GetText(), u"x\n");
  // An empty clipboard text pastes nothing.
  const size_t before = edits_.size();
  clipboard.SetText("");
  Press(Standard(kStandardKeyPaste));
  EXPECT_EQ(edits_.size(), before);
}

TEST_F(WbTextEditorTest, ClipboardRegistryConvertsTextAndClears) {
  EXPECT_EQ(GetClipboard(), nullptr);
  EXPECT_EQ(GetClipboardText(), base::string16());
  // Without a registered clipboard writing reports failure and reading gives an empty string;
  // neither may dereference the null pointer.
  EXPECT_FALSE(SetClipboardText(u"x"));
  {
    testing::QtTestClipboard clipboard;
    // The text mixes one-unit characters with one made of a surrogate pair, which has to become a
    // single four-byte UTF-8 sequence and not two three-byte ones.
    EXPECT_TRUE(SetClipboardText(u"Gr\u00FC\u00DFe \U0001F600"));
    // The literal is split after \x9F because a hex escape takes every hex digit that follows, and
    // the "e" would be read as part of it.
    EXPECT_EQ(clipboard.GetText(),
              "Gr\xC3\xBC\xC3\x9F"
              "e \xF0\x9F\x98\x80");
    EXPECT_EQ(GetClipboardText(), u"Gr\u00FC\u00DFe \U0001F600");
  }
  EXPECT_EQ(GetClipboard(), nullptr);
}

// A plain model of the text that each edit is applied to independently.
void ApplyToModel(base::string16& model, const WBTextEdit& edit) {
  ASSERT_GE(edit.position, 0);
  ASSERT_LE(edit.end, static_cast<int32_t>(model.size()));
  // Gives 0 outside the text, which is what an edit must carry as charBefore at the start and as
  // charAfter at the end.
  const auto at = [&model](int64_t i) -> char16_t {
    return i >= 0 && i < static_cast<int64_t>(model.size()) ? model[i] : 0;
  };
  EXPECT_EQ(edit.charBefore, at(edit.position - 1));
  switch (edit.op) {
    case kTextInsert:
      // An insert removes nothing, so the unit after it is the one at its position; delete and
      // replace look at the end of the removed range instead.
      EXPECT_EQ(edit.charAfter, at(edit.position));
      model.insert(edit.position, edit.newText);
      break;
    case kTextDelete:
      EXPECT_EQ(edit.charAfter, at(edit.end));
      model.erase(edit.position, edit.end - edit.position);
      break;
    case kTextReplace:
      EXPECT_EQ(edit.charAfter, at(edit.end));
      model.replace(edit.position, edit.end - edit.position, edit.newText);
      break;
    default:
      ADD_FAILURE() << "op " << edit.op;
  }
  // Compared after applying, since newLength describes the result. An edit with the right range
  // but a wrong length fails here.
  EXPECT_EQ(static_cast<int32_t>(model.size()), edit.newLength);
}

TEST_F(WbTextEditorTest, SeededRandomEditingMatchesAPlainModel) {
  testing::QtTestClipboard clipboard;
  Open(u"hello world\nsecond line", 90);
  base::string16 model = item_->GetText();
  ShowCaret();
  // A fixed seed makes a failing run repeatable; the step printed by the assertion then leads to
  // the same place again.
  std::mt19937 random(74);
  const std::vector<int> keys = {kKeyLeft,   kKeyRight,  kKeyUp,
                                 kKeyDown,   kKeyHome,   kKeyEnd,
                                 kKeyInsert, kKeyDelete, kKeyBackspace};
  const std::vector<std::string> typed = {"a",        "Z", " ", "\r",
                                          "\xC3\xA9", "7", "\t"};
  for (int step = 0; step < 600; ++step) {
    const size_t edits_before = edits_.size();
    // Ten outcomes set the mix: four for navigation and deletion keys, two for typing, and one
    // each for shortcuts, the mouse, the input method and new clipboard contents.
    const int what = static_cast<int>(random() % 10);
    if (what < 4) {
      const int shift = random() % 3 == 0 ? kModifierShift : 0;
      Press(Key(keys[random() % keys.size()], shift));
    } else if (what < 6) {
      Press(Typed(typed[random() % typed.size()]));
    } else if (what == 6) {
      static const int kStandards[] = {kStandardKeyCut, kStandardKeyCopy,
                                       kStandardKeyPaste,
                                       kStandardKeySelectAll};
      Press(Standard(kStandards[random() % 4]));
    } else if (what == 7) {
      const gfx::Rect box = editor_->GetRect();
      // The + 1 lets points fall on the right and bottom edges too, and keeps the divisor from
      // being 0 for an empty box.
      const gfx::Point at(
          box.x() + static_cast<int>(random() % (box.width() + 1)),
          box.y() + static_cast<int>(random() % (box.height() + 1)));
      // Otherwise a move with the left button held, which can extend the selection as a drag does,
      // even when no press came just before.
      if (random() % 2)
        editor_->OnMousePress(FakeMouse(at, kMouseButtonLeft));
      else
        editor_->OnMouseMove(FakeMouse(at, kMouseButtonLeft));
    } else if (what == 8) {
      editor_->OnInputMethod(
          FakeInputMethod(random() % 2 ? "\xE5\xA5\xBD" : ""));
    } else {
      clipboard.SetText(random() % 2 ? "p\r\nq" : "");
    }
    // A step may send no edit at all, for example an arrow key or a copy; the model then has to
    // equal the unchanged text.
    for (size_t i = edits_before; i < edits_.size(); ++i)
      ApplyToModel(model, edits_[i]);
    // Stops at the first difference, because every later step would only repeat it.
    ASSERT_EQ(item_->GetText(), model) << "step " << step;
    const int32_t length = static_cast<int32_t>(model.size());
    ASSERT_LE(editor_->caret_index(), length);
    ASSERT_LE(editor_->anchor_index(), length);
    ASSERT_GE(editor_->caret_index(), 0);
    ASSERT_GE(editor_->visual_index(), 0);
    ASSERT_LE(editor_->visual_index(), length);
  }
  // Guards the test itself: if the editor ignored its input, text and model would agree without
  // anything having been tested.
  EXPECT_GT(edits_.size(), 100u);
}

TEST_F(WbTextEditorTest, CaretPeriodFromTheFlashTime) {
  Open(u"abc");
  ShowCaret();
  EXPECT_EQ(GetCaretFlashTime(), 300);
  // The flash time covers a full cycle, shown and hidden, so the timer runs at half of it: 300
  // gives 150 and 530 gives 265.
  EXPECT_EQ(editor_->caret().timer()->GetCurrentDelay(),
            base::TimeDelta::FromMilliseconds(150));
  // Set before the editor is opened again and its caret shown, so the new caret's timer starts
  // with the changed value.
  SetCaretFlashTime(530);
  Open(u"abc");
  ShowCaret();
  EXPECT_EQ(editor_->caret().timer()->GetCurrentDelay(),
            base::TimeDelta::FromMilliseconds(265));
  // Values that would make the timer spin are refused.
  SetCaretFlashTime(0);
  SetCaretFlashTime(-5);
  EXPECT_EQ(GetCaretFlashTime(), 530);
  // The flash time outlives the fixture; without the reset later tests would not find the 300 they
  // expect.
  SetCaretFlashTime(kDefaultCaretFlashTimeMs);
}

TEST_F(WbTextEditorTest, CaretBlinksInItsOwnRepaints) {
  Open(u"abc");
  WbImage window(200, 100);
  window.Fill(3);
  // Paints from within the repaint request, so the editor can recognise the caret's own repaint
  // while it is happening.
  painter_.on_repaint = [&](const gfx::Rect& rect) {
    WbCanvas canvas(window);
    editor_->Paint(canvas, rect);
  };
  ShowCaret();
  EXPECT_EQ(editor_->GetCaretRect(), gfx::Rect(10, 10, 1, LineHeight()));
  // Moved after "a", away from the frame's handles: the caret repaints its
  // old and new rectangles grown by 1 at top and bottom, and is drawn
  // (black on this back end).
  painter_.repaints.clear();
  Press(Key(kKeyRight));
  const int x = 10 + Width(u"a");
  const gfx::Rect caret = editor_->GetCaretRect();
  ASSERT_EQ(caret, gfx::Rect(x, 10, 1, LineHeight()));
  ASSERT_EQ(painter_.repaints.size(), 1u);
  // With an "a" 9 pixels wide the caret moves from x = 10 to 19, and the single repaint spans x 10
  // to 20. One union instead of two requests erases the old caret and draws the new one together.
  EXPECT_EQ(painter_.repaints[0],
            gfx::UnionRects(gfx::Rect(10, 9, 1, LineHeight() + 2),
                            gfx::Rect(x, 9, 1, LineHeight() + 2)));
  EXPECT_TRUE(editor_->caret().visible());
  const int y = 13;
  EXPECT_EQ(PixelAt(window, x, y), 0xFF000000u);

  // The next tick hides it: the clock must have moved on by the half period.
  painter_.repaints.clear();
  clock_.Advance(base::TimeDelta::FromMilliseconds(150));
  base::RunLoop run_loop;
  // Replaced only now because it refers to run_loop; the first repaint ends the loop, so exactly
  // one blink is observed.
  painter_.on_repaint = [&](const gfx::Rect& rect) {
    WbCanvas canvas(window);
    editor_->Paint(canvas, rect);
    run_loop.Quit();
  };
  run_loop.Run();
  EXPECT_FALSE(editor_->caret().visible());
  ASSERT_EQ(painter_.repaints.size(), 1u);
  EXPECT_EQ(painter_.repaints[0], gfx::Rect(x, 9, 1, LineHeight() + 2));
  EXPECT_EQ(PixelAt(window, x, y), 0xFFFFFFFFu);

  // A repaint the caret did not ask for draws the text without it, even
  // while it is visible.
  painter_.on_repaint = nullptr;
  // With the callback cleared the caret turns visible without being painted, and the painter,
  // which outlives this test's locals, no longer refers to them.
  editor_->caret_for_testing()->Blink();
  ASSERT_TRUE(editor_->caret().visible());
  WbCanvas canvas(window);
  editor_->Paint(canvas, gfx::Rect(0, 0, 200, 100));
  EXPECT_EQ(PixelAt(window, x, y), 0xFFFFFFFFu);
}

TEST_F(WbTextEditorTest, PaintShowsTheSelectionAndTheFrame) {
  Open(u"abcd");
  ShowCaret();
  // Selects "ab" from index 0, leaving "cd" unselected for comparison.
  Press(Key(kKeyRight, kModifierShift), 2);
  WbImage window(200, 100);
  window.Fill(7);
  WbCanvas canvas(window);
  editor_->Paint(canvas, gfx::Rect(0, 0, 200, 100));
  ASSERT_NE(editor_->text_image(), nullptr);
  const int lh = LineHeight();
  // The selected units are filled black here (the Qt back end inverts).
  const int mid = 10 + Width(u"a");
  EXPECT_EQ(PixelAt(window, mid, 10 + lh / 2), 0xFF000000u);
  EXPECT_EQ(PixelAt(window, 10 + Width(u"ab") - 1, 11), 0xFF000000u);
  // After the selection: the opaque white text box.
  EXPECT_EQ(PixelAt(window, 10 + Width(u"abcd") + 5, 11), 0xFFFFFFFFu);
  // The frame in the selection colour, 3 pixels out.
  EXPECT_EQ(PixelAt(window, 60, 7),
            WbColor::Named(kSelectionColorIndex).argb());
  // A dirty area far away paints nothing.
  WbImage other(200, 100);
  other.Fill(7);
  WbCanvas other_canvas(other);
  // The area starts at y = 90, far below the single line and its frame, so the fill colour must
  // survive where the first image showed frame and selection.
  editor_->Paint(other_canvas, gfx::Rect(190, 90, 10, 10));
  EXPECT_EQ(PixelAt(other, 60, 7), WbColor::Named(7).argb());
  EXPECT_EQ(PixelAt(other, 20, 15), WbColor::Named(7).argb());
}

TEST_F(WbTextEditorTest, UpdateRepaintsBothBoxesAndKeepsTheCaret) {
  Open(u"abcdef");
  ShowCaret();
  Press(Key(kKeyEnd));
  painter_.repaints.clear();
  // The engine's text shrinks under the editor (a peer's edit).
  WBTextEdit edit;
  edit.op = kTextSet;
  edit.newLength = 2;
  edit.newText = u"ab";
  // Applied straight to the item, bypassing OnEdit, so the editor learns of it only through the
  // Update below.
  ASSERT_EQ(item_->ApplyTextEdit(edit), 0);
  // Read before Update, while the editor still has the old layout; afterwards this rectangle could
  // no longer be asked for.
  const gfx::Rect old_box = editor_->GetRect();
  editor_->Update(0);
  // Caret and anchor stood at 6, past the end of the new two-unit text, so both are pulled back to
  // 2. Left alone they would index beyond the text.
  EXPECT_EQ(editor_->caret_index(), 2);
  EXPECT_EQ(editor_->anchor_index(), 2);
  ASSERT_FALSE(painter_.repaints.empty());
  gfx::Rect grown = old_box;
  grown.Inset(-6, -6, -6, -6);
  // The old box must be repainted with a margin of 6, which takes in the frame 3 pixels outside
  // it; a tighter area would leave traces of the frame.
  EXPECT_EQ(painter_.repaints.front(), grown);
  EXPECT_EQ(editor_->text_image(), nullptr);
}

TEST_F(WbTextEditorTest, ZeroWidthBoxStillPaintsWithoutAPicture) {
  Open(u"ab", 0);
  WbImage window(100, 100);
  window.Fill(3);
  WbCanvas canvas(window);
  editor_->Paint(canvas, gfx::Rect(0, 0, 100, 100));
  // A box of width 0 allows no intermediate picture, so the lines have to be drawn directly on the
  // canvas; the black pixels counted below show that they are.
  EXPECT_EQ(editor_->text_image(), nullptr);
  int ink = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      ink += PixelAt(window, x, y) == 0xFF000000u;
  EXPECT_GT(ink, 0);
}

TEST_F(WbTextEditorTest, WithoutAPictureOnlyLinesInTheRepaintedAreaDraw) {
  Open(u"H\nH\nH\nH", 0);
  // Lines with text: every other one (a unit wider than the box opens an
  // empty line first).
  std::vector<gfx::Rect> inked;
  // Each "H" is wider than the box, so it is preceded by an empty line: eight lines in all, of
  // which the four with a length are kept.
  for (const WbTextLine& line : editor_->lines()) {
    if (line.length > 0)
      inked.push_back(line.rect);
  }
  ASSERT_EQ(inked.size(), 4u);
  // Grey or black: the text's ink, not the frame's green or the white.
  const auto ink_in = [](const WbImage& image, const gfx::Rect& r) {
    int ink = 0;
    for (int y = r.y(); y < r.bottom(); ++y) {
      for (int x = r.x(); x < r.right(); ++x) {
        const WbColor c(PixelAt(image, x, y));
        // Equal channels mean grey, and below 255 excludes white, so blended edges of the letters
        // count as ink as well.
        ink += c.red() == c.green() && c.green() == c.blue() && c.red() < 255;
      }
    }
    return ink;
  };
  WbImage window(100, 200);
  window.Fill(3);
  WbCanvas canvas(window);
  // Only the second letter's rectangle is repainted. The last letter is compared because it lies
  // well below that area, where any ink would mean the line was drawn regardless.
  editor_->Paint(canvas, inked[1]);
  EXPECT_GT(ink_in(window, inked[1]), 0);
  EXPECT_EQ(ink_in(window, inked[3]), 0);
}

}  // namespace ui_text_test
}  // namespace uibase
}  // namespace wb
