// The item options bar: its sizes and buttons by the attributes it offers,
// what it paints, and what its menus, sliders and dialogs report.
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/tests/support/options_menu_choice.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_views_options_toolbar.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace wb {
namespace {

// Stands in the `tops` table for a button that is not there. Real tops are 30 or more, so -1
// cannot collide with one.
constexpr int kNoButton = -1;
// The sum of the seven attribute bits the tests below use: pen colour 1, pen width 2, pen style 4,
// brush colour 8, brush style 16, arrow 32 and font 64. Change reports use the same bits as their
// mask.
constexpr int32_t kEveryAttribute = 127;

// What the bar reported, in order.
struct OptionsReport {
  std::string what;  // "config", "order" or "shrink"
  int32_t value;     // the mask, the order or the shrink flag
  // A copy taken when the signal came, so later changes to the bar do not alter it. Order and
  // shrink reports leave it at its defaults.
  WBItemDrawConfig config;
};

// Takes colours as 0xAARRGGBB. The config stores them signed, and a value with a high alpha, such
// as 0xFF00FF00, exceeds the int32_t maximum, hence the casts here and the casts back wherever a
// test compares.
WBItemDrawConfig Colours(uint32_t brush, uint32_t pen) {
  WBItemDrawConfig config;
  config.brushColor = static_cast<int32_t>(brush);
  config.penColor = static_cast<int32_t>(pen);
  return config;
}

class WbViewsOptionsToolbarTest : public ::testing::Test {
 protected:
  // A bar as the pop-up makes it: under a window, sized as it prefers.
  WBViewsOptionsToolbar* MakeBar(int32_t flags,
                                 const WBItemDrawConfig& config = {},
                                 bool shrink = false) {
    // Replaces the previous bar, which makes any pointer to it from an earlier call invalid.
    // reports_ is not cleared, so a test that makes several bars has to do that itself.
    bar_ = std::make_unique<WBViewsOptionsToolbar>(&window_, flags, shrink,
                                                   config);
    bar_->resize(bar_->GetPreferredSize());
    // Connected after construction and the first resize, so reports_ holds only what happens once
    // the bar is set up.
    QObject::connect(bar_.get(), &WBViewsOptionsToolbar::itemDrawConfigChanged,
                     [this](int32_t mask, const WBItemDrawConfig& c) {
                       reports_.push_back({"config", mask, c});
                     });
    QObject::connect(bar_.get(), &WBViewsOptionsToolbar::itemOrderChanged,
                     [this](int32_t order) {
                       reports_.push_back({"order", order, {}});
                     });
    QObject::connect(bar_.get(), &WBViewsOptionsToolbar::shrinkStateChanged,
                     [this](bool shrink) {
                       reports_.push_back({"shrink", shrink ? 1 : 0, {}});
                     });
    return bar_.get();
  }

  // Presses the button; once its menu runs, `act` gets it, and the menu is
  // closed. Answers whether a menu ran.
  bool WithMenu(WBViewsOptionsToolbar::Button button,
                const std::function<void(QMenu*)>& act) {
    return qttest::WithOptionsMenu(bar_.get(), button, act);
  }

  // The entry named `path` (top-level entry, then submenu entries).
  static QAction* Entry(QMenu* menu, const std::vector<QString>& path) {
    // Holds the match of the level just searched. For {"Style", "CrossPattern"} the first round
    // finds Style in the menu, and the second steps into Style's submenu and searches there. An
    // empty path gives null.
    QAction* found = nullptr;
    for (const QString& name : path) {
      if (found) {
        menu = found->menu();
        found = nullptr;
        // The path goes on, but the entry found so far opens no submenu.
        if (!menu)
          return nullptr;
      }
      // The loop runs to the end, so if two entries had the same text the later one would be
      // returned.
      for (QAction* action : menu->actions()) {
        if (action->text() == name)
          found = action;
      }
      if (!found)
        return nullptr;
    }
    return found;
  }

  // Makes the next modal dialog of type D do `act` once it is shown.
  template <typename D>
  void OnNextDialog(const std::function<void(D*)>& act, bool* seen) {
    // Queued rather than called, so it runs when an event loop next turns, which is the dialog's
    // own loop while it blocks its opener. It must therefore be queued before the dialog is
    // opened. `act` is copied into the closure, but `seen` is a bare pointer that has to outlive
    // the call.
    QMetaObject::invokeMethod(
        qApp,
        [act, seen] {
          auto* dialog =
              widgets_testing::QtDialogOf<D>(QApplication::activeModalWidget());
          if (!dialog)
            return;
          *seen = true;
          // Runs after *seen is set. With no dialog of type D active at that moment, neither
          // happens and *seen stays as it was, which callers check for.
          act(dialog);
        },
        Qt::QueuedConnection);
  }

  // First: the widgets need the application.
  const bool application_ = (qttest::EnsureApplication(), true);
  // Parent of the bars. It is declared before bar_ and so destroyed after it: the bar leaves its
  // parent first, where the reverse order would have the window delete a child that bar_ deletes
  // again.
  QWidget window_;
  std::unique_ptr<WBViewsOptionsToolbar> bar_;
  std::vector<OptionsReport> reports_;
};

TEST_F(WbViewsOptionsToolbarTest, SizeAndButtonsFollowTheOfferedAttributes) {
  struct Case {
    const char* name;
    int32_t flags;
    bool shrink;
    // The expected height is the order button's top plus 20 when open, as in 30 to 50 and 120 to
    // 140, and a flat 20 when shrunk.
    QSize size;
    // Buttons stack from 30 in steps of 30, and one with no offered attribute leaves no gap. 0x1F
    // has the pen bits 1, 2, 4 and the brush bits 8, 16 but no font, so brush is at 30, pen at 60
    // and order moves up to 90. The order button is there even with no flags.
    int tops[4];  // brush, pen, font, order
  } kCases[] = {
      {"nothing offered",
       0,
       false,
       {20, 50},
       {kNoButton, kNoButton, kNoButton, 30}},
      {"everything", kEveryAttribute, false, {20, 140}, {30, 60, 90, 120}},
      {"shrunk", kEveryAttribute, true, {20, 20}, {30, 60, 90, 120}},
      {"shapes", 0x1F, false, {20, 110}, {30, 60, kNoButton, 90}},
      {"strokes", 0x03, false, {20, 80}, {kNoButton, 30, kNoButton, 60}},
      {"a brush style alone",
       0x10,
       false,
       {20, 80},
       {30, kNoButton, kNoButton, 60}},
      {"an arrow alone", 0x20, false, {20, 80}, {kNoButton, 30, kNoButton, 60}},
      {"texts", 0x59, false, {20, 140}, {30, 60, 90, 120}},
      {"a font alone", 0x40, false, {20, 80}, {kNoButton, kNoButton, 30, 60}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Built directly instead of through MakeBar, since no signals are of interest. It is destroyed
    // at the end of the row, while its parent still exists.
    WBViewsOptionsToolbar bar(&window_, c.flags, c.shrink, {});
    EXPECT_EQ(bar.GetPreferredSize(), c.size);
    EXPECT_EQ(bar.ShrinkButtonRect(), QRect(4, 4, 16, 16));
    // Casts the index to Button, so the enum's values must run 0 to 3 in the order of `tops`:
    // brush, pen, font, order. Shrinking does not empty the rectangles; the shrunk row expects the
    // same ones as the open row.
    for (int b = 0; b < 4; ++b) {
      const QRect rect =
          bar.ButtonRect(static_cast<WBViewsOptionsToolbar::Button>(b));
      if (c.tops[b] == kNoButton)
        EXPECT_TRUE(rect.isEmpty()) << "button " << b;
      else
        EXPECT_EQ(rect, QRect(1, c.tops[b], 18, 18)) << "button " << b;
    }
  }
}

TEST_F(WbViewsOptionsToolbarTest,
       PaintsItsButtonsAndOnlyTheShrinkButtonShrunk) {
  WbImageResourceCache cache;
  const QRgb blue = qRgb(101, 156, 224);
  const QRgb gray = QColor(Qt::gray).rgb();
  for (bool shrink : {false, true}) {
    SCOPED_TRACE(shrink ? "shrunk" : "open");
    WBViewsOptionsToolbar bar(&window_, 0x1F, shrink, {});
    // The open bar's full size in both rounds, so that the places of the hidden buttons are still
    // in the image and can be seen to be empty.
    bar.resize(20, 110);
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the window background out, so a pixel the
    // bar does not paint stays transparent from the fill above.
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The round button's blue beside its sign's picture, and the sign's
    // white.
    EXPECT_EQ(image.pixel(12, 5), blue);
    EXPECT_EQ(image.pixel(5, 12), blue);
    // Counts pixels with red above 180. The button's blue has a red of 101, so it never counts,
    // and one light pixel is enough to show that the sign was drawn.
    int white_in_sign = 0;
    for (int y = 8; y <= 15; ++y) {
      for (int x = 7; x <= 16; ++x)
        // Far lighter than the blue.
        white_in_sign += qRed(image.pixel(x, y)) > 180 ? 1 : 0;
    }
    EXPECT_GT(white_in_sign, 0);
    // The brush, pen and order buttons' outlines and their white insides
    // beside the pictures; nothing between the buttons.
    for (int top : {30, 60, 90}) {
      SCOPED_TRACE(top);
      if (shrink) {
        // The outline's top left corner would be gray on a painted button, so alpha 0 there shows
        // that none was drawn.
        EXPECT_EQ(qAlpha(image.pixel(1, top)), 0);
        continue;
      }
      // The button covers x 1 to 18 and y top to top + 17, so these two pixels are opposite
      // corners of its outline.
      EXPECT_EQ(image.pixel(1, top), gray);
      EXPECT_EQ(image.pixel(18, top + 17), gray);
      EXPECT_EQ(image.pixel(2, top + 1), qRgb(255, 255, 255));
      EXPECT_EQ(qAlpha(image.pixel(10, top - 5)), 0);
      // The picture's ink in the middle of the button.
      bool ink = false;
      // Stays inside the outline, where the white ground is far above 160, so only the picture can
      // supply a darker pixel.
      for (int y = top + 2; y < top + 16; ++y) {
        for (int x = 3; x < 17; ++x)
          ink |= qGray(image.pixel(x, y)) < 160;
      }
      EXPECT_TRUE(ink);
    }
  }
}

TEST_F(WbViewsOptionsToolbarTest,
       ShrinkButtonTogglesAndShrunkPressesDoNothing) {
  MakeBar(kEveryAttribute);
  // The shrink button has the same rectangle open and shrunk, so one point serves to fold the bar
  // and to unfold it.
  const QPoint shrink = bar_->ShrinkButtonRect().center();
  QTest::mousePress(bar_.get(), Qt::LeftButton, Qt::NoModifier, shrink);
  // Checked right after the press with no release sent, so the toggle happens on the press.
  EXPECT_TRUE(bar_->shrink());
  EXPECT_EQ(bar_->GetPreferredSize(), QSize(20, 20));
  // Shrunk, the order button's place opens nothing.
  EXPECT_FALSE(WithMenu(WBViewsOptionsToolbar::kOrderButton, [](QMenu*) {}));
  QTest::mousePress(bar_.get(), Qt::LeftButton, Qt::NoModifier, shrink);
  EXPECT_FALSE(bar_->shrink());
  // Two toggles give exactly two reports, which also shows that the press on the order button's
  // place reported nothing.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].what, "shrink");
  EXPECT_EQ(reports_[0].value, 1);
  EXPECT_EQ(reports_[1].what, "shrink");
  EXPECT_EQ(reports_[1].value, 0);
  // Beside the buttons nothing happens.
  QTest::mousePress(bar_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 25));
  // The point (1, 25) lies below the shrink button, which ends at y 19, and above the first button
  // at 30.
  EXPECT_EQ(reports_.size(), 2u);
}

TEST_F(WbViewsOptionsToolbarTest, MenuChoicesReportOnlyChanges) {
  struct Case {
    const char* name;
    WBViewsOptionsToolbar::Button button;
    std::vector<QString> path;
    // The pen width the bar starts with. At 2.5 the entry "3" is not yet checked and choosing it
    // is a change; at 2.0 the entry "2" is already checked and choosing it is none.
    float width;
    std::vector<int32_t> masks;  // of the first of two equal choices
    std::function<bool(const WBItemDrawConfig&)> holds;
  } kCases[] = {
      {"the checked pattern again",
       WBViewsOptionsToolbar::kBrushButton,
       {"Style", "SolidPattern"},
       2.5f,
       {},
       [](const WBItemDrawConfig& c) { return c.brushStyle == 1; }},
      {"another pattern",
       WBViewsOptionsToolbar::kBrushButton,
       {"Style", "CrossPattern"},
       2.5f,
       {16},
       [](const WBItemDrawConfig& c) { return c.brushStyle == 11; }},
      {"width 3 at 2.5",
       WBViewsOptionsToolbar::kPenButton,
       {"Width", "3"},
       2.5f,
       {2},
       [](const WBItemDrawConfig& c) { return c.penWidth == 3.0f; }},
      {"the checked width again",
       WBViewsOptionsToolbar::kPenButton,
       {"Width", "2"},
       2.0f,
       {},
       [](const WBItemDrawConfig& c) { return c.penWidth == 2.0f; }},
      {"a pen style",
       WBViewsOptionsToolbar::kPenButton,
       {"Style", "DashDotLine"},
       2.5f,
       {4},
       [](const WBItemDrawConfig& c) { return c.penStyle == 4; }},
      {"arrows at both ends",
       WBViewsOptionsToolbar::kPenButton,
       {"Arrow", "DoubleArrow"},
       2.5f,
       {32},
       [](const WBItemDrawConfig& c) { return c.arrowType == 2; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WBItemDrawConfig config;
    // Style 1 is what the menu shows as SolidPattern, so the first row picks the entry that is
    // already checked.
    config.brushStyle = 1;
    config.penStyle = 1;
    config.penWidth = c.width;
    // Alpha 0x80 is neither empty nor full, so a choice that dropped or reset the alpha would show
    // in the last check of the row.
    config.brushColor = static_cast<int32_t>(0x80102030u);
    MakeBar(kEveryAttribute, config);
    // MakeBar keeps old reports, so those of the previous row go here.
    reports_.clear();
    // The same choice twice: the second finds it stored.
    for (int round = 0; round < 2; ++round) {
      // A failing ASSERT inside the lambda leaves the lambda only, and the loop around it goes on.
      ASSERT_TRUE(WithMenu(c.button, [&](QMenu* menu) {
        QAction* entry = Entry(menu, c.path);
        ASSERT_NE(entry, nullptr);
        // In the first round the entry is checked only where the row expects no report. In the
        // second it is checked in all rows, because the first choice has been stored.
        EXPECT_TRUE(entry->isChecked() == (round == 1 || c.masks.empty()));
        entry->trigger();
      }));
    }
    // Two triggers give one report for a new value and none for the stored one, so a report on the
    // second round would make the count too high.
    ASSERT_EQ(reports_.size(), c.masks.size());
    for (size_t i = 0; i < c.masks.size(); ++i) {
      EXPECT_EQ(reports_[i].what, "config");
      EXPECT_EQ(reports_[i].value, c.masks[i]);
      EXPECT_TRUE(c.holds(reports_[i].config));
    }
    // Holds for rows without a report too, where the starting value must have survived both
    // triggers.
    EXPECT_TRUE(c.holds(bar_->config()));
    // The colour is untouched by the choices.
    EXPECT_EQ(static_cast<uint32_t>(bar_->config().brushColor), 0x80102030u);
  }
}

TEST_F(WbViewsOptionsToolbarTest, EveryOrderChoiceIsReported) {
  // No attribute is offered, and the order button still works.
  MakeBar(0);
  // Top comes twice in a row because an order is a command and not a stored setting: the repeat
  // must be reported as well, unlike a repeated style or width.
  const std::vector<QString> choices = {"Top", "Top", "Bottom", "Up", "Down"};
  for (const QString& choice : choices) {
    ASSERT_TRUE(WithMenu(WBViewsOptionsToolbar::kOrderButton, [&](QMenu* m) {
      QAction* entry = Entry(m, {choice});
      ASSERT_NE(entry, nullptr);
      EXPECT_FALSE(entry->isCheckable());
      entry->trigger();
    }));
  }
  ASSERT_EQ(reports_.size(), 5u);
  // The value reported for each choice above: Top 0, Bottom 1, Up 2, Down 3.
  const int32_t orders[] = {0, 0, 1, 2, 3};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(reports_[i].what, "order");
    EXPECT_EQ(reports_[i].value, orders[i]);
  }
}

TEST_F(WbViewsOptionsToolbarTest, EntriesOfAttributesNotOfferedAreDisabled) {
  struct Case {
    WBViewsOptionsToolbar::Button button;
    int32_t flags;
    // Entries that are not offered stay in the menu, disabled, so a lookup that finds nothing is a
    // failure and not a pass.
    std::vector<std::pair<QString, bool>> entries;  // name, enabled
    // The slider follows the colour bit of its own button, 8 for the brush and 1 for the pen. With
    // 0x24, pen style and arrow, it is there but disabled.
    bool slider;
  } kCases[] = {
      {WBViewsOptionsToolbar::kBrushButton,
       0x10,
       {{"Color", false}, {"Style", true}},
       false},
      {WBViewsOptionsToolbar::kBrushButton,
       0x08,
       {{"Color", true}, {"Style", false}},
       true},
      {WBViewsOptionsToolbar::kPenButton,
       0x03,
       {{"Color", true}, {"Width", true}, {"Style", false}, {"Arrow", false}},
       true},
      {WBViewsOptionsToolbar::kPenButton,
       0x24,
       {{"Color", false}, {"Width", false}, {"Style", true}, {"Arrow", true}},
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.flags);
    MakeBar(c.flags);
    ASSERT_TRUE(WithMenu(c.button, [&](QMenu* menu) {
      for (const auto& [name, enabled] : c.entries) {
        QAction* entry = Entry(menu, {name});
        ASSERT_NE(entry, nullptr) << name.toStdString();
        EXPECT_EQ(entry->isEnabled(), enabled) << name.toStdString();
      }
      // findChild searches all descendants, so the slider is found by its object name at whatever
      // depth it sits below the menu.
      auto* slider = menu->findChild<QSlider*>("alphaSlider");
      ASSERT_NE(slider, nullptr);
      EXPECT_EQ(slider->isEnabled(), c.slider);
    }));
  }
}

TEST_F(WbViewsOptionsToolbarTest, AlphaSlidersReportEveryChange) {
  struct Case {
    WBViewsOptionsToolbar::Button button;
    int32_t mask;
  } kCases[] = {{WBViewsOptionsToolbar::kBrushButton, 8},
                {WBViewsOptionsToolbar::kPenButton, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mask);
    // Both alphas start at 0x40, which is 64, so the first slider value of 65 is already a change.
    // The brush and pen have different RGB parts, so a mix-up of the two would show.
    MakeBar(kEveryAttribute, Colours(0x40112233u, 0x40445566u));
    const uint32_t rgb = c.mask == 8 ? 0x112233u : 0x445566u;
    ASSERT_TRUE(WithMenu(c.button, [&](QMenu* menu) {
      auto* slider = menu->findChild<QSlider*>("alphaSlider");
      ASSERT_NE(slider, nullptr);
      EXPECT_EQ(slider->value(), 0x40);
      EXPECT_EQ(slider->maximum(), 255);
      for (int value : {65, 66, 255, 0})
        slider->setValue(value);
    }));
    // The values 65, 66, 255 and 0 each differ from the one before, so each setValue gives one
    // report, with none merged or held back until the menu closes.
    ASSERT_EQ(reports_.size(), 4u);
    const uint32_t alphas[] = {65, 66, 255, 0};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(reports_[i].value, c.mask);
      const WBItemDrawConfig& got = reports_[i].config;
      const auto argb =
          static_cast<uint32_t>(c.mask == 8 ? got.brushColor : got.penColor);
      // Only the top byte may change: 65 over the brush's 0x112233 gives 0x41112233.
      EXPECT_EQ(argb, (alphas[i] << 24) | rgb);
    }
    reports_.clear();
  }
}

TEST_F(WbViewsOptionsToolbarTest, ColourDialogReportsOnlyAnotherColour) {
  struct Case {
    const char* name;
    WBViewsOptionsToolbar::Button button;
    bool accept;
    // The cancelled rows choose a colour other than the bar's, so a report would appear if
    // cancelling were treated as accepting.
    uint32_t chosen;
    // Empty where nothing may be reported, otherwise the one bit of the changed colour: 8 for the
    // brush, 1 for the pen.
    std::vector<int32_t> masks;
  } kCases[] = {
      {"brush cancelled",
       WBViewsOptionsToolbar::kBrushButton,
       false,
       0xFFFF0000u,
       {}},
      {"pen cancelled",
       WBViewsOptionsToolbar::kPenButton,
       false,
       0xFFFF0000u,
       {}},
      {"brush accepted",
       WBViewsOptionsToolbar::kBrushButton,
       true,
       0xFFFF0000u,
       {8}},
      {"pen accepted",
       WBViewsOptionsToolbar::kPenButton,
       true,
       0xFF0000FFu,
       {1}},
      {"the same colour",
       WBViewsOptionsToolbar::kPenButton,
       true,
       0xFF00FF00u,
       {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MakeBar(kEveryAttribute, Colours(0xFF00FF00u, 0xFF00FF00u));
    bool seen = false;
    ASSERT_TRUE(WithMenu(c.button, [&](QMenu* menu) {
      // Queued before the entry is triggered, since the trigger may not return until the dialog
      // has closed.
      OnNextDialog<QColorDialog>(
          [&c](QColorDialog* dialog) {
            // The dialog must open on the bar's present colour, alpha included.
            EXPECT_EQ(dialog->currentColor().rgba(), 0xFF00FF00u);
            dialog->setCurrentColor(QColor::fromRgba(c.chosen));
            if (c.accept)
              dialog->accept();
            else
              dialog->reject();
          },
          &seen);
      QAction* color = Entry(menu, {"Color"});
      ASSERT_NE(color, nullptr);
      color->trigger();
    }));
    // Rows that expect no report would also pass if no dialog had opened, and this rules that out.
    EXPECT_TRUE(seen);
    ASSERT_EQ(reports_.size(), c.masks.size());
    if (!c.masks.empty()) {
      EXPECT_EQ(reports_[0].value, c.masks[0]);
      // Reads the bar's stored config rather than the report, so the accepted colour must have
      // been kept as well as announced.
      const WBItemDrawConfig& got = bar_->config();
      EXPECT_EQ(static_cast<uint32_t>(c.masks[0] == 8 ? got.brushColor
                                                      : got.penColor),
                c.chosen);
    }
    reports_.clear();
  }
}

TEST_F(WbViewsOptionsToolbarTest, FontDialogReportsOnlyAnAcceptedOtherFont) {
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "cancelled");
    WBItemDrawConfig config;
    config.font.family = "DejaVu Sans";
    config.font.pixelSize = 16;
    MakeBar(0x40, config);
    bool seen = false;
    // Queued before the press, because the font button opens its dialog directly, without a menu,
    // and the press may not return until the dialog is closed.
    OnNextDialog<QFontDialog>(
        [accept](QFontDialog* dialog) {
          // The dialog opens on the bar's font.
          EXPECT_EQ(dialog->currentFont().family(),
                    QStringLiteral("DejaVu Sans"));
          // Starts from the dialog's own font and changes size and slant, so the family stays and
          // the result still differs from the bar's font.
          QFont other = dialog->currentFont();
          other.setPointSize(22);
          other.setItalic(true);
          dialog->setCurrentFont(other);
          if (accept)
            dialog->accept();
          else
            dialog->reject();
        },
        &seen);
    QTest::mousePress(
        bar_.get(), Qt::LeftButton, Qt::NoModifier,
        bar_->ButtonRect(WBViewsOptionsToolbar::kFontButton).center());
    EXPECT_TRUE(seen);
    if (!accept) {
      EXPECT_TRUE(reports_.empty());
      // The dialog's font was changed before the cancel, and none of that may reach the bar.
      EXPECT_EQ(bar_->config().font, config.font);
      continue;
    }
    ASSERT_EQ(reports_.size(), 1u);
    // 64 is the font bit, the same as the flag 0x40 the bar was made with.
    EXPECT_EQ(reports_[0].value, 64);
    EXPECT_NE(reports_[0].config.font, config.font);
    // The signal and the stored config must carry the same font, so a listener that uses either
    // one sees the same state.
    EXPECT_EQ(bar_->config().font, reports_[0].config.font);
    reports_.clear();
  }
}

}  // namespace
}  // namespace wb
