#include "widgets/custom_combo_box.h"

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <memory>

#include "gtest/gtest.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_spin_box.h"
#include "widgets/tests/support/test_app.h"

namespace {

// One notch of the wheel, turned towards the user (down) or away (up), as
// the window system sends it: only such a wheel goes on to the widgets
// beneath when the one under the cursor leaves it.
void TurnWheel(QWidget* to, bool down) {
  const QPointF at(to->width() / 2, to->height() / 2);
  QWheelEvent wheel(at, to->mapToGlobal(at.toPoint()), QPoint(),
                    QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  // Straight to the application: sendEvent() would make it a sent one.
  qApp->notify(to, &wheel);
}

class CustomComboBoxTest : public ::testing::Test {
 protected:
  QApplication* app_ = widgets_testing::TestApp();
};

TEST_F(CustomComboBoxTest, WheelChangesNoChoice) {
  // Each control next to its plain Qt counterpart, which the same wheel
  // does change.
  struct Case {
    const char* what;
    std::function<std::unique_ptr<QWidget>(bool custom)> make;
    std::function<int(QWidget*)> value;
  } kCases[] = {
      {"combo box",
       [](bool custom) -> std::unique_ptr<QWidget> {
         std::unique_ptr<QComboBox> box(custom ? new CustomComboBox(nullptr)
                                               : new QComboBox(nullptr));
         box->addItems({"low", "medium", "high"});
         box->setCurrentIndex(1);
         return box;
       },
       [](QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); }},
      {"font combo box",
       [](bool custom) -> std::unique_ptr<QWidget> {
         std::unique_ptr<QFontComboBox> box(
             custom ? new CustomFontComboBox(nullptr)
                    : new QFontComboBox(nullptr));
         box->setCurrentIndex(0);
         return box;
       },
       [](QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); }},
      {"spin box",
       [](bool custom) -> std::unique_ptr<QWidget> {
         std::unique_ptr<QSpinBox> box(custom ? new CustomSpinBox(nullptr)
                                              : new QSpinBox(nullptr));
         box->setRange(0, 10);
         box->setValue(5);
         return box;
       },
       [](QWidget* w) { return static_cast<QSpinBox*>(w)->value(); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    for (bool custom : {false, true}) {
      SCOPED_TRACE(custom ? "custom" : "plain");
      std::unique_ptr<QWidget> control = c.make(custom);
      control->show();
      const int before = c.value(control.get());
      TurnWheel(control.get(), true);
      TurnWheel(control.get(), true);
      if (custom)
        EXPECT_EQ(c.value(control.get()), before);
      else
        EXPECT_NE(c.value(control.get()), before);
    }
  }
}

// On a page that scrolls, the wheel over a box, a spin box or a slider
// scrolls the page; none takes the focus by the wheel.
TEST_F(CustomComboBoxTest, TheWheelGoesOnToThePage) {
  struct Case {
    const char* what;
    std::function<QWidget*(QWidget* parent)> make;
  } const kCases[] = {
      {"combo box",
       [](QWidget* parent) -> QWidget* {
         auto* box = new CustomComboBox(parent);
         box->addItems({"low", "medium", "high"});
         return box;
       }},
      {"font box",
       [](QWidget* parent) -> QWidget* {
         return new CustomFontComboBox(parent);
       }},
      {"spin box",
       [](QWidget* parent) -> QWidget* { return new CustomSpinBox(parent); }},
      {"slider",
       [](QWidget* parent) -> QWidget* {
         return new ClickedSlider(Qt::Horizontal, parent);
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    QScrollArea area;
    area.resize(200, 100);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    QWidget* control = c.make(content);
    column->addWidget(control);
    column->addSpacing(600);
    area.setWidget(content);
    area.show();
    EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus);
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    TurnWheel(control, true);
    EXPECT_GT(bar->value(), 0);
    EXPECT_FALSE(control->hasFocus());
  }
}

TEST_F(CustomComboBoxTest, ReturnAndEnterAreReportedNotHandled) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    CustomComboBox box(nullptr);
    box.setEditable(true);
    box.addItem("first");
    box.show();
    QSignalSpy returned(&box, &CustomComboBox::sig_ReturnPressed);
    box.lineEdit()->setText("typed");
    QTest::keyClick(&box, key);
    EXPECT_EQ(returned.count(), 1);
    // A plain editable box would have added the typed text as an item.
    EXPECT_EQ(box.count(), 1);

    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(returned.count(), 1);
    EXPECT_EQ(box.currentText(), "typedx");
  }
  // The counterpart: Return reaches a plain box, which adds the text.
  QComboBox plain;
  plain.setEditable(true);
  plain.addItem("first");
  plain.show();
  plain.lineEdit()->setText("typed");
  QTest::keyClick(&plain, Qt::Key_Return);
  EXPECT_EQ(plain.count(), 2);
}

// The popup window QComboBox builds, a child window of the box; null while
// it is not built.
QWidget* BuiltPopup(const QComboBox* box) {
  for (QObject* child : box->children()) {
    if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow())
      return static_cast<QWidget*>(child);
  }
  return nullptr;
}

TEST_F(CustomComboBoxTest, DeferredPopupIsBuiltWhenItOpensAsAnEagerOneWas) {
  // Each deferred box beside a twin that builds its popup at once (by
  // setting the delegate or asking for the view), in a group box whose
  // bold font the boxes inherit: under a style sheet that sets the font and
  // the popup's items, and under none.
  constexpr char kSheet[] =
      "QWidget { font-size: 17px; }"
      "QGroupBox { font-weight: bold; }"
      "QComboBox QAbstractItemView::item { padding: 6px; }";
  struct Case {
    const char* what;
    const char* sheet;
    bool styled_items;
    bool by_mouse;
  } kCases[] = {
      {"style sheet, styled items, showPopup", kSheet, true, false},
      {"style sheet, styled items, mouse press", kSheet, true, true},
      {"style sheet, plain items, showPopup", kSheet, false, false},
      {"no style sheet, styled items, showPopup", "", true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    window.setStyleSheet(QString::fromLatin1(c.sheet));
    auto* column = new QVBoxLayout(&window);
    auto* group = new QGroupBox(QStringLiteral("Group"), &window);
    auto* rows = new QVBoxLayout(group);
    column->addWidget(group);
    auto* deferred = new CustomComboBox(group);
    deferred->DeferPopup(c.styled_items);
    auto* eager = new CustomComboBox(group);
    if (c.styled_items)
      eager->setItemDelegate(new QStyledItemDelegate(eager));
    else
      eager->view();
    for (QComboBox* box :
         {static_cast<QComboBox*>(deferred), static_cast<QComboBox*>(eager)}) {
      box->addItems({"A first choice", "A much longer second choice"});
      rows->addWidget(box);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Polished and laid out without its popup, and measured as the twin.
    EXPECT_EQ(BuiltPopup(deferred), nullptr);
    ASSERT_NE(BuiltPopup(eager), nullptr);
    EXPECT_EQ(deferred->font(), eager->font());
    EXPECT_EQ(deferred->sizeHint(), eager->sizeHint());
    EXPECT_EQ(deferred->size(), eager->size());

    if (c.by_mouse)
      QTest::mouseClick(deferred, Qt::LeftButton);
    else
      deferred->showPopup();
    QWidget* popup = BuiltPopup(deferred);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_EQ(qobject_cast<QStyledItemDelegate*>(
                  deferred->view()->itemDelegate()) != nullptr,
              c.styled_items);
    EXPECT_EQ(popup->font(), BuiltPopup(eager)->font());
    EXPECT_EQ(deferred->view()->sizeHintForRow(1),
              eager->view()->sizeHintForRow(1));
    deferred->hidePopup();

    // Once built, the popup follows the box's font as QComboBox's does (a
    // style sheet's font size still wins over the one set).
    for (QComboBox* box :
         {static_cast<QComboBox*>(deferred), static_cast<QComboBox*>(eager)}) {
      QFont larger = box->font();
      larger.setPixelSize(23);
      larger.setItalic(true);
      box->setFont(larger);
    }
    EXPECT_TRUE(BuiltPopup(deferred)->font().italic());
    EXPECT_EQ(BuiltPopup(deferred)->font(), deferred->font());
    EXPECT_EQ(BuiltPopup(deferred)->font(), BuiltPopup(eager)->font());
  }
}

TEST_F(CustomComboBoxTest, EditableOrBuiltBoxKeepsItsPopup) {
  CustomComboBox editable(nullptr);
  editable.setEditable(true);
  editable.DeferPopup(true);
  editable.addItem("first");
  editable.show();
  editable.showPopup();
  EXPECT_EQ(qobject_cast<QStyledItemDelegate*>(editable.itemDelegate()),
            nullptr);
  editable.hidePopup();

  // A popup built before keeps the delegate it has.
  CustomComboBox built(nullptr);
  built.view();
  built.DeferPopup(true);
  built.addItem("first");
  built.show();
  built.showPopup();
  EXPECT_EQ(qobject_cast<QStyledItemDelegate*>(built.itemDelegate()), nullptr);
  built.hidePopup();
}

}  // namespace
