// What every window, dialog, menu and pop-up of the program is held to, read
// from the framebuffer of the screen it shows on (its frame) and from
// renders of the window itself (a check box in its other state): visible
// buttons show a caption or a picture that is not one flat colour; captions
// and labels fit their widget or are elided with the whole text in the tool
// tip; check box and radio button indicators, checked and unchecked, stand
// 3:1 apart from what is behind them (2:1 when disabled) and texts 4.5:1;
// the window lies in its screen's available area and its widgets inside
// it; in a Chinese run no visible text is one of the program's English
// texts and no Chinese text holds an English word, but the names of an
// allow-list. Each failure is a test failure naming the window and widget.
#ifndef TESTS_LOOK_LOOK_CHECKS_H_
#define TESTS_LOOK_LOOK_CHECKS_H_

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSet>
#include <QString>

#include <functional>
#include <string>
#include <utility>

class QAbstractButton;
class QMenu;
class QPushButton;
class QScreen;
class QWidget;

namespace look {

constexpr double kTextContrast = 4.5;
constexpr double kIndicatorContrast = 3.0;
// A disabled check box or radio button may be faded, as WCAG leaves
// inactive controls out, but its box and tick still stand out clearly
// from what is behind them.
constexpr double kDisabledIndicatorContrast = 2.0;

// WCAG's contrast ratio of two colours, 1 to 21.
double Contrast(QRgb a, QRgb b);
// The colour most of the picture has.
QRgb Dominant(const QImage& image);
// The pixel that stands out most from the dominant colour: a text's ink.
QRgb Ink(const QImage& image);
// How many pixels differ from the dominant colour by more than a trace.
int PixelsApart(const QImage& image);

// The width a push button's caption and picture need inside its content
// rectangle, and that rectangle's width.
std::pair<int, int> CaptionNeedAndRoom(const QPushButton* button);

// The program's English texts (the sources and English captions of the
// translation file at `ts_path`), which a Chinese run must not show.
QSet<QString> LoadEnglishTexts(const QString& ts_path);

struct Options {
  // A window with no button of its own (a toast, a video).
  bool with_buttons = true;
  // A pop-up (a menu) is looked at as it is: activating it closes it.
  bool popup = false;
  // The English texts a Chinese run must not show; empty in English.
  const QSet<QString>* english = nullptr;
  // Names and numbers that read the same in every language.
  const QSet<QString>* allowed = nullptr;
  // A menu whose checkable entries are devices, named by the system (a
  // sound server's "brv_null" is no key).
  bool devices = false;
  // Whether a button shows its caption (a bar button folded for want of
  // room shows its picture only); null: every caption shows.
  std::function<bool(const QAbstractButton*)> shows_caption;
};

// Waits for `window` to show, then checks it and every visible widget of
// it; returns the picture of the window's frame on the framebuffer, for
// the gallery.
QImage CheckWindow(QWidget* window,
                   const std::string& what,
                   const Options& options);

// A window that wears the program's own dialog frame (widgets/
// custom_dialog.h), looked at by CheckWindow before: it is frameless and
// the window manager puts no frame around it, and a title bar it shows
// stands on the framebuffer as the window paints it, with its close button.
void CheckOwnFrame(QWidget* window, const std::string& what);

// A menu popped up at `at`, its entries' texts and state tool tips as well
// as its widget rows.
QImage CheckMenu(QMenu* menu,
                 const QPoint& at,
                 const std::string& what,
                 const Options& options);

}  // namespace look

#endif  // TESTS_LOOK_LOOK_CHECKS_H_
