/*
 * Checks the value types that say how a shape is painted (colour, brush, pen, font) and the paint
 * state that holds them. Most tests walk a table of cases and print the case's name or index on
 * failure. Two rules of equality meet here: a pen or brush reads a missing field as its default
 * before comparing, while a paint state tells a missing part from one that is present. On top of
 * these the file pins when a state fills, outlines or needs a separate stroke, and that copies of
 * a state share their parts until a setter replaces one.
 */
#include "meeting/whiteboard/views/ui_base/wb_paint_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace wb {
namespace uibase {
namespace {

// One number must give the same colour by three routes: WbColor::Named, the kNamedColors array and
// the brush made by WbBrush::Named.
TEST(WbColorTest, NamedColorsFollowQtGlobalNumbering) {
  // The mapping cannot be reversed: 0 and 3 are both opaque white, 1 and 2 both opaque black.
  // Index 19 gives the same value as an index outside the table, so the result alone does not
  // reveal a bad index.
  const struct {
    int index;
    uint32_t argb;
  } kCases[] = {
      {0, 0xFFFFFFFF},
      {1, 0xFF000000},
      {2, 0xFF000000},
      {3, 0xFFFFFFFF},
      {4, 0xFF808080},
      {5, 0xFFA0A0A4},
      {6, 0xFFC0C0C0},
      {7, 0xFFFF0000},
      {8, 0xFF00FF00},
      {9, 0xFF0000FF},
      {10, 0xFF00FFFF},
      {11, 0xFFFF00FF},
      {12, 0xFFFFFF00},
      {13, 0xFF800000},
      {14, 0xFF008000},
      {15, 0xFF000080},
      {16, 0xFF008080},
      {17, 0xFF800080},
      {18, 0xFF808000},
      {19, 0x00000000},
      // Outside the table: transparent black, never a read past it.
      {-1, 0x00000000},
      {20, 0x00000000},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(WbColor::Named(c.index).argb(), c.argb) << c.index;
    // Only 0 to 19 may index the array directly; -1 and 20 go through WbColor::Named alone.
    if (c.index >= 0 && c.index < 20) {
      EXPECT_EQ(kNamedColors[c.index], c.argb) << c.index;
      EXPECT_EQ(WbBrush::Named(c.index).ColorOrDefault().argb(), c.argb);
      // A named brush has to carry style 1 to fill, since a brush without a style reads as 0 and
      // fills nothing.
      EXPECT_EQ(WbBrush::Named(c.index).StyleOrDefault(), 1);
    }
  }
}

TEST(WbColorTest, ComponentsAreTakenModulo256) {
  // Without a fourth argument alpha is 0xFF, so three components give an opaque colour.
  const WbColor opaque(0x12, 0x34, 0x56);
  EXPECT_EQ(opaque.argb(), 0xFF123456u);
  // Each component keeps its low byte: 257 becomes 0x01, -1 becomes 0xFF, 0x280 becomes 0x80 and
  // 0x17F becomes 0x7F. Alpha is the last argument but the top byte of the packed word.
  const WbColor wrapped(256 + 1, -1, 512 + 0x80, 0x17F);
  EXPECT_EQ(wrapped.argb(), 0x7F01FF80u);

  WbColor c(0x11223344u);
  // 0x1AB is cut to 0xAB and -2 to 0xFE. Without the cut, the extra bits would spill into the
  // neighbouring components; green 0x33 and alpha 0x11 must stay as they were.
  c.set_red(0x1AB);
  c.set_blue(-2);
  EXPECT_EQ(c.argb(), 0x11AB33FEu);
  int r = 0, g = 0, b = 0, a = 0;
  c.GetComponents(&r, &g, &b, &a);
  EXPECT_EQ(r, 0xAB);
  EXPECT_EQ(g, 0x33);
  EXPECT_EQ(b, 0xFE);
  EXPECT_EQ(a, 0x11);
  // Null out-parameters are skipped.
  int only_green = 0;
  c.GetComponents(nullptr, &only_green, nullptr, nullptr);
  EXPECT_EQ(only_green, 0x33);
}

TEST(WbPenTest, ConstructorsAndDefaults) {
  const WbPen black;
  EXPECT_EQ(black.StyleOrDefault(), 1);
  EXPECT_EQ(black.CapOrDefault(), 16);
  EXPECT_EQ(black.JoinOrDefault(), 64);
  // The 1, 16 and 64 above come from the accessors, not from stored values: the optional fields
  // are empty in a default pen.
  EXPECT_FALSE(black.style || black.cap || black.join || black.brush);
  // The colour, unlike the style, is stored by the default constructor. Once it is reset, a pen
  // with no brush colour draws as 0 instead of black.
  EXPECT_EQ(black.DrawingColor(), WbColor::Named(2));
  EXPECT_EQ(black.width, 1.0f);

  // NoPen has to store style 0 outright, because an absent style reads as 1 and would draw.
  const WbPen none = WbPen::NoPen();
  // ASSERT rather than EXPECT, since reading an empty optional on the next line would be
  // undefined.
  ASSERT_TRUE(none.style);
  EXPECT_EQ(*none.style, 0);
  EXPECT_FALSE(none.color || none.cap || none.join || none.brush);
  EXPECT_EQ(none.DrawingColor().argb(), 0u);

  // Colour from the brush when the pen has none of its own.
  const WbPen from_brush(WbBrush(WbColor(0xFF00FF00u), 1), 2.5f, 2, 32, 128);
  // Proves that the colour below is looked up in the brush when asked for, not copied into the pen
  // on construction.
  EXPECT_FALSE(from_brush.color);
  EXPECT_EQ(from_brush.DrawingColor().argb(), 0xFF00FF00u);
  EXPECT_EQ(from_brush.StyleOrDefault(), 2);
  EXPECT_EQ(from_brush.CapOrDefault(), 32);
  EXPECT_EQ(from_brush.JoinOrDefault(), 128);
  EXPECT_EQ(from_brush.width, 2.5f);

  // With red of its own and blue in its brush, the pen draws red: the brush is only a fallback.
  WbPen both(WbColor(0xFFFF0000u));
  both.brush = WbBrush(WbColor(0xFF0000FFu), 1);
  EXPECT_EQ(both.DrawingColor().argb(), 0xFFFF0000u);
}

TEST(WbPenTest, EqualityReadsAbsentFieldsWithDefaults) {
  // Builds each row's pen from the same start as the base pen and applies one change, so a failing
  // row points at one field.
  const auto with = [](const std::function<void(WbPen&)>& change) {
    WbPen pen(WbColor(0xFF102030u));
    change(pen);
    return pen;
  };
  const WbPen base(WbColor(0xFF102030u));
  // Writing out a default changes nothing, but 0 is a value and not an absence: cap 0 differs from
  // an absent cap, which reads as 16. The brush counts even when the pen's own colour decides what
  // is drawn, so a brush of style 1 makes the pens differ.
  const struct {
    std::string name;
    WbPen pen;
    bool equal;
  } kCases[] = {
      {"same", with([](WbPen&) {}), true},
      {"style 1 given", with([](WbPen& p) { p.style = 1; }), true},
      {"cap 16 given", with([](WbPen& p) { p.cap = 16; }), true},
      {"join 64 given", with([](WbPen& p) { p.join = 64; }), true},
      {"empty brush given", with([](WbPen& p) { p.brush = WbBrush(); }), true},
      {"style 2", with([](WbPen& p) { p.style = 2; }), false},
      {"cap 0", with([](WbPen& p) { p.cap = 0; }), false},
      {"join 0", with([](WbPen& p) { p.join = 0; }), false},
      {"width", with([](WbPen& p) { p.width = 1.5f; }), false},
      {"colour", with([](WbPen& p) { p.color = WbColor(0xFF102031u); }), false},
      {"colour absent", with([](WbPen& p) { p.color.reset(); }), false},
      {"brush", with([](WbPen& p) { p.brush = WbBrush(1); }), false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.pen == base, c.equal) << c.name;
    // Compared both ways round, because the absent field may be on either side and both sides must
    // get the defaults.
    EXPECT_EQ(base == c.pen, c.equal) << c.name;
  }
  // A colour absent reads as 0, so it equals a colour present and 0.
  WbPen absent = WbPen::NoPen();
  WbPen zero = WbPen::NoPen();
  zero.color = WbColor(0u);
  EXPECT_EQ(absent, zero);
}

// For a brush both missing fields read as 0, unlike a pen, whose missing style reads as 1.
TEST(WbBrushTest, EqualityReadsAbsentFieldsWithDefaults) {
  EXPECT_EQ(WbBrush(), WbBrush(WbColor(0u), 0));
  EXPECT_EQ(WbBrush(1), WbBrush(WbColor(0u), 1));
  EXPECT_NE(WbBrush(1), WbBrush(2));
  // An absent colour is transparent 0, not opaque black.
  EXPECT_NE(WbBrush(WbColor(0xFF000000u), 1), WbBrush(1));
  EXPECT_EQ(WbBrush::Named(7), WbBrush(WbColor(0xFFFF0000u), 1));
}

// Every call builds a new font from its own description, so two calls with one size show that
// fonts are compared by content. The family is fixed, which leaves the size as the only
// difference.
WbFont FontOfSize(float size) {
  WBFontDesc desc;
  desc.pixelSize = size;
  desc.family = "DejaVu Sans";
  return WbFont(desc);
}

TEST(WbPaintStateTest, PaintStatesEqualTable) {
  using Change = std::function<void(WbPaintState&)>;
  // Presence counts here: composition mode 0 against no mode is unequal, and so is a default pen
  // against no pen. When both states have the part, its value decides, by the rules of the pen and
  // brush tests above.
  const struct {
    std::string name;
    Change a;
    Change b;
    bool equal;
  } kCases[] = {
      {"both default", [](WbPaintState&) {}, [](WbPaintState&) {}, true},
      {"mode 0 present against absent",
       [](WbPaintState& s) { s.set_composition_mode(0); }, [](WbPaintState&) {},
       false},
      {"hint 1 present against absent",
       [](WbPaintState& s) { s.set_render_hint(1); }, [](WbPaintState&) {},
       false},
      {"same modes", [](WbPaintState& s) { s.set_composition_mode(37); },
       [](WbPaintState& s) { s.set_composition_mode(37); }, true},
      {"different modes", [](WbPaintState& s) { s.set_composition_mode(2); },
       [](WbPaintState& s) { s.set_composition_mode(3); }, false},
      {"different hints", [](WbPaintState& s) { s.set_render_hint(1); },
       [](WbPaintState& s) { s.set_render_hint(2); }, false},
      {"pen against none", [](WbPaintState& s) { s.SetPen(WbPen()); },
       [](WbPaintState&) {}, false},
      {"equal pens, separate holders",
       [](WbPaintState& s) { s.SetPen(WbPen()); },
       [](WbPaintState& s) {
         WbPen pen;
         // 16 is what an absent cap reads as, so this pen equals the default one held by the other
         // state.
         pen.cap = 16;
         s.SetPen(pen);
       },
       true},
      {"pens of other widths", [](WbPaintState& s) { s.SetPen(WbPen()); },
       [](WbPaintState& s) {
         WbPen pen;
         pen.width = 2;
         s.SetPen(pen);
       },
       false},
      {"equal brushes", [](WbPaintState& s) { s.SetBrush(WbBrush::Named(3)); },
       [](WbPaintState& s) { s.SetBrush(WbBrush(WbColor(0xFFFFFFFFu), 1)); },
       true},
      {"brush against none", [](WbPaintState& s) { s.SetBrush(WbBrush()); },
       [](WbPaintState&) {}, false},
      {"fonts by description",
       [](WbPaintState& s) { s.SetFont(FontOfSize(12)); },
       [](WbPaintState& s) { s.SetFont(FontOfSize(12)); }, true},
      {"fonts of other sizes",
       [](WbPaintState& s) { s.SetFont(FontOfSize(12)); },
       [](WbPaintState& s) { s.SetFont(FontOfSize(13)); }, false},
      {"font against none", [](WbPaintState& s) { s.SetFont(FontOfSize(12)); },
       [](WbPaintState&) {}, false},
  };
  for (const auto& c : kCases) {
    // Fresh states for each row, so that a part set by one row cannot leak into the next.
    WbPaintState a, b;
    c.a(a);
    c.b(b);
    EXPECT_EQ(PaintStatesEqual(a, b), c.equal) << c.name;
    EXPECT_EQ(PaintStatesEqual(b, a), c.equal) << c.name;
    // A state must also equal itself, whichever parts it lacks.
    EXPECT_TRUE(PaintStatesEqual(a, a)) << c.name;
  }
}

// NeedsStroke is not the same question as HasOutline: a pen in the brush's colour has an outline
// yet needs no stroke of its own.
TEST(WbPaintStateTest, NeedsStrokeAndFillTable) {
  const WbColor red(0xFFFF0000u);
  const WbColor blue(0xFF0000FFu);
  // This pen has no colour of its own; the red must be found through its brush.
  WbPen red_from_brush(WbBrush(red, 1), 5, 1, 16, 64);
  WbPen styled_none(red);
  // Style 0 has to win over the colour: red on the blue brush would otherwise need a stroke.
  styled_none.style = 0;
  WbPen colourless;
  // A default pen stores black, so the colour must be taken out by hand to get a pen without one.
  colourless.color.reset();
  // NeedsStroke compares colours and leaves the brush's style aside: a red pen with a red brush of
  // style 0 gives false, although nothing is filled. A missing colour takes part as 0, so a blue
  // pen over an empty brush gives true.
  const struct {
    std::string name;
    std::optional<WbPen> pen;
    std::optional<WbBrush> brush;
    bool needs_stroke;
    bool fill;
    bool outline;
  } kCases[] = {
      {"nothing", std::nullopt, std::nullopt, false, false, false},
      {"brush only", std::nullopt, WbBrush(red, 1), false, true, false},
      {"pen only", WbPen(red), std::nullopt, true, false, true},
      {"pen of style 0", styled_none, WbBrush(blue, 1), false, true, false},
      {"no-pen", WbPen::NoPen(), std::nullopt, false, false, false},
      {"same colour", WbPen(red), WbBrush(red, 1), false, true, true},
      {"other colour", WbPen(blue), WbBrush(red, 1), true, true, true},
      {"pen colour from its brush", red_from_brush, WbBrush(red, 1), false,
       true, true},
      {"pen colour from its brush, other", red_from_brush, WbBrush(blue, 1),
       true, true, true},
      {"brush style 0 draws no fill", WbPen(red), WbBrush(red, 0), false, false,
       true},
      {"brush style absent draws no fill", WbPen(blue), WbBrush(), true, false,
       true},
      // Both colours absent read as 0.
      {"colourless pen, colourless brush", colourless, WbBrush(1), false, true,
       true},
  };
  for (const auto& c : kCases) {
    WbPaintState state;
    // A part the row leaves out stays absent in the state, which is not the same as setting a
    // default pen or brush.
    if (c.pen)
      state.SetPen(*c.pen);
    if (c.brush)
      state.SetBrush(*c.brush);
    EXPECT_EQ(NeedsStroke(state), c.needs_stroke) << c.name;
    EXPECT_EQ(HasFill(state), c.fill) << c.name;
    EXPECT_EQ(HasOutline(state), c.outline) << c.name;
  }
}

TEST(WbPaintStateTest, CopiesShareHoldersAndSettersReplaceThem) {
  WbPaintState a;
  a.SetPen(WbPen(WbColor(0xFF112233u)));
  a.SetBrush(WbBrush::Named(7));
  a.SetFont(FontOfSize(20));
  const WbPaintState copy = a;
  // These compare pointers, not values: the copy refers to the very same pen, brush and font.
  EXPECT_EQ(copy.pen(), a.pen());
  EXPECT_EQ(copy.brush(), a.brush());
  EXPECT_EQ(copy.font(), a.font());

  // Setting a new pen on the original leaves the copy's pen as it was.
  a.SetPen(WbPen(WbColor(0xFF445566u)));
  // SetPen gives the original a new holder. Writing through the shared one would have changed the
  // copy as well.
  EXPECT_NE(copy.pen(), a.pen());
  EXPECT_EQ(copy.pen()->DrawingColor().argb(), 0xFF112233u);
  EXPECT_FALSE(PaintStatesEqual(a, copy));
  a.ClearPen();
  a.ClearBrush();
  a.ClearFont();
  EXPECT_EQ(a.pen(), nullptr);
  EXPECT_EQ(a.brush(), nullptr);
  EXPECT_EQ(a.font(), nullptr);
  // Clearing dropped only the original's hold on the font; the copy still keeps it alive.
  EXPECT_EQ(copy.font()->desc().pixelSize, 20.0f);
}

}  // namespace
}  // namespace uibase
}  // namespace wb
