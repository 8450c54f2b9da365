// The check boxes' and round buttons' indicators of each theme, drawn with
// the theme's shared style sheet in a dialog: chosen and not chosen, each
// stands apart from the dialog's ground by a contrast of at least 3:1, and
// a chosen one differs from one that is not.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/file_path.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"

namespace conf {
namespace {

double Luminance(QRgb colour) {
  auto channel = [](int value) {
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
         0.0722 * channel(qBlue(colour));
}

double Contrast(QRgb a, QRgb b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb)
    std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// The strongest contrast any pixel of `rect` has against `ground`.
double StrongestContrast(const QImage& image, const QRect& rect, QRgb ground) {
  double best = 1;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x)
      best = std::max(best, Contrast(image.pixel(x, y), ground));
  }
  return best;
}

class ConfThemeIndicatorsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "indicators";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
      new QApplication(argc, argv);
  }
};

TEST_F(ConfThemeIndicatorsTest, BoxesAndRoundButtonsShowTheirStateInEachTheme) {
  for (const char* folder : {"light", "dark", "classic"}) {
    // No sheet on disk: the embedded ones.
    const ConfTheme theme(base::FilePath("/nonexistent"), folder);
    QDialog dialog;
    dialog.setStyleSheet(theme.LoadStyleSheet(QStringLiteral("general.qss")));
    dialog.resize(200, 120);
    QCheckBox box(QStringLiteral("Anonymous vote"), &dialog);
    box.move(20, 20);
    QRadioButton radio(QStringLiteral("Multiple choice"), &dialog);
    radio.move(20, 60);
    dialog.ensurePolished();
    box.adjustSize();
    radio.adjustSize();
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(&box),
                                    static_cast<QAbstractButton*>(&radio)}) {
      const bool is_box = button == &box;
      QImage pictures[2];
      QRect indicator;
      for (bool checked : {false, true}) {
        SCOPED_TRACE(std::string(folder) + (is_box ? " box " : " radio ") +
                     (checked ? "checked" : "unchecked"));
        button->setChecked(checked);
        const QImage image =
            dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QStyleOptionButton option;
        option.initFrom(button);
        indicator =
            button->style()
                ->subElementRect(is_box ? QStyle::SE_CheckBoxIndicator
                                        : QStyle::SE_RadioButtonIndicator,
                                 &option, button)
                .translated(button->pos());
        ASSERT_FALSE(indicator.isEmpty());
        // The dialog's ground, clear of every widget.
        const QRgb ground = image.pixel(5, 5);
        EXPECT_GE(StrongestContrast(image, indicator, ground), 3.0)
            << "ground " << QColor(ground).name().toStdString();
        pictures[checked] = image.copy(indicator);
      }
      EXPECT_NE(pictures[0], pictures[1])
          << folder << (is_box ? " box" : " radio") << " shows no state";
    }
  }
}

}  // namespace
}  // namespace conf
