#include "tests/look/look_checks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>
#include <QWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "tests/xvfb/screen_grab.h"

namespace look {
namespace {

QRect GlobalRect(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

std::string Hex(QRgb colour) {
  return QColor(colour).name().toStdString();
}

double Luminance(QRgb colour) {
  auto channel = [](int value) {
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
         0.0722 * channel(qBlue(colour));
}

// False for a widget a scroll area has scrolled (partly) out of its view,
// or that a parent clips: the framebuffer does not show it whole.
bool ShownWhole(const QWidget* widget) {
  return widget->visibleRegion().boundingRect() == widget->rect();
}

bool InsideScrollArea(const QWidget* widget) {
  for (const QWidget* up = widget->parentWidget(); up && !up->isWindow();
       up = up->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(up))
      return true;
  }
  return false;
}

std::string Describe(const QWidget* widget, const QString& text) {
  return widget->metaObject()->className() + std::string(" ") +
         widget->objectName().toStdString() + " \"" + text.toStdString() + "\"";
}

// The text as drawn: a mnemonic's "&" is not shown ("&&" shows one).
QString Drawn(const QString& text) {
  QString drawn;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size())
      ++i;
    drawn += text[i];
  }
  return drawn;
}

bool IsKey(const QString& text) {
  static const QRegularExpression kKey(
      QStringLiteral("\\b[A-Za-z0-9]+_[A-Za-z0-9_]+\\b"));
  return kKey.match(text).hasMatch();
}

QString Plain(const QString& text) {
  if (!Qt::mightBeRichText(text))
    return text;
  QTextDocument document;
  document.setHtml(text);
  return document.toPlainText();
}

// A text the Chinese run shows in English: one of the program's English
// texts (without the "&" of a mnemonic), not a name of the allow-list.
bool ShowsEnglish(const QString& text, const Options& options) {
  if (!options.english || text.trimmed().isEmpty())
    return false;
  QString bare = Plain(text).trimmed();
  bare.remove(QLatin1Char('&'));
  if (options.allowed && options.allowed->contains(bare))
    return false;
  return options.english->contains(bare);
}

// The English words (two letters or more) of a Chinese text that the
// allow-list does not name: an untranslated program word inside a
// translated sentence. A text without Chinese is left to ShowsEnglish.
QStringList EnglishWords(const QString& text, const Options& options) {
  static const QRegularExpression kChinese(
      QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
  static const QRegularExpression kWord(
      QStringLiteral("[A-Za-z][A-Za-z0-9_.+-]*[A-Za-z0-9]"));
  QStringList words;
  if (!options.english)
    return words;
  QString plain = Plain(text);
  if (!plain.contains(kChinese))
    return words;
  // Names of more than one word (a room's) go whole.
  if (options.allowed) {
    for (const QString& name : *options.allowed) {
      if (name.contains(QLatin1Char(' ')))
        plain.remove(name);
    }
  }
  for (auto match = kWord.globalMatch(plain); match.hasNext();) {
    const QString word = match.next().captured(0);
    if (!options.allowed || !options.allowed->contains(word))
      words << word;
  }
  return words;
}

void ExpectChinese(const QString& text,
                   const Options& options,
                   const std::string& name) {
  const QStringList words = EnglishWords(text, options);
  EXPECT_TRUE(words.isEmpty())
      << name << " \"" << text.toStdString()
      << "\" holds English: " << words.join(QLatin1Char(' ')).toStdString();
}

// The ink of `picture` against its dominant colour.
void ExpectReadable(const QImage& picture, const std::string& name) {
  const QRgb ground = Dominant(picture);
  const QRgb ink = Ink(picture);
  EXPECT_GE(Contrast(ink, ground), kTextContrast)
      << name << ": " << Hex(ink) << " on " << Hex(ground);
}

// The strongest contrast of the indicator's pixels with the colour around
// the control (its widget's dominant colour, what the box stands on).
double IndicatorContrast(const QImage& indicator, QRgb ground) {
  double best = 1;
  for (int y = 0; y < indicator.height(); ++y) {
    for (int x = 0; x < indicator.width(); ++x)
      best = std::max(best, Contrast(indicator.pixel(x, y), ground));
  }
  return best;
}

// A check box or radio button's indicator in both states, rendered from
// the window (the framebuffer shows one state only); the state is put
// back without telling anyone.
void CheckIndicator(QAbstractButton* button,
                    double bound,
                    const std::string& name) {
  QStyleOptionButton option;
  option.initFrom(button);
  const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
  const QRect indicator = button->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
      &option, button);
  QWidget* window = button->window();
  const QRect in_window(button->mapTo(window, QPoint(0, 0)), button->size());
  const bool was = button->isChecked();
  for (const bool state : {was, !was}) {
    const bool blocked = button->blockSignals(true);
    button->setChecked(state);
    button->blockSignals(blocked);
    const QImage whole =
        window->grab(in_window).toImage().convertToFormat(QImage::Format_RGB32);
    // Around the indicator: the widget's own ground, its caption left out.
    const QImage around = whole.copy(indicator.adjusted(-3, -3, 3, 3));
    EXPECT_GE(IndicatorContrast(whole.copy(indicator), Dominant(around)), bound)
        << name << (button->isEnabled() ? "" : " disabled")
        << (state ? " checked" : " unchecked") << " shows no indicator against "
        << Hex(Dominant(around));
  }
  const bool blocked = button->blockSignals(true);
  button->setChecked(was);
  button->blockSignals(blocked);
}

// The same for a check box or radio button's caption beside its indicator.
std::pair<int, int> BoxCaptionNeedAndRoom(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
  const QRect contents = button->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
      &option, button);
  return {button->fontMetrics().horizontalAdvance(Drawn(button->text())),
          contents.width()};
}

bool Elided(const QString& text) {
  return text.contains(QChar(0x2026)) || text.endsWith(QLatin1String("..."));
}

void CheckButtons(QWidget* window,
                  const QImage& screen,
                  const std::string& what,
                  const Options& options) {
  int buttons = 0;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || button->window() != window ||
        !ShownWhole(button))
      continue;
    ++buttons;
    const bool caption =
        !options.shows_caption || options.shows_caption(button);
    if (!caption) {
      EXPECT_FALSE(button->toolTip().isEmpty())
          << what << ": " << Describe(button, button->text())
          << " is folded without a name";
    }
    const QString text = caption ? button->text() : QString();
    const std::string name = Describe(button, text);
    EXPECT_FALSE(IsKey(text)) << what << ": " << name << " shows a key";
    EXPECT_FALSE(ShowsEnglish(text, options))
        << what << ": " << name << " is English";
    EXPECT_FALSE(ShowsEnglish(button->toolTip(), options))
        << what << ": " << name << "'s tool tip is English";
    ExpectChinese(text, options, what + ": " + name);
    ExpectChinese(button->toolTip(), options,
                  what + ": " + name + "'s tool tip");
    const QImage picture = screen.copy(GlobalRect(button));
    const bool box =
        qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    if (!text.isEmpty()) {
      const auto [need, room] =
          box ? BoxCaptionNeedAndRoom(button)
          : qobject_cast<QPushButton*>(button)
              ? CaptionNeedAndRoom(static_cast<QPushButton*>(button))
              : std::pair<int, int>{0, 0};
      if (Elided(text))
        EXPECT_FALSE(button->toolTip().isEmpty())
            << what << ": " << name << " is cut";
      else
        EXPECT_LE(need, room)
            << what << ": " << name << " needs " << need << " of " << room;
      ExpectReadable(picture, what + ": " + name);
    } else if (!box) {
      EXPECT_GE(PixelsApart(picture), 12)
          << what << ": " << name << " shows no picture";
    }
    if (box) {
      CheckIndicator(
          button,
          button->isEnabled() ? kIndicatorContrast : kDisabledIndicatorContrast,
          what + ": " + name);
    }
  }
  if (options.with_buttons) {
    EXPECT_GT(buttons, 0) << what << " shows no button";
  }
}

void CheckLabels(QWidget* window,
                 const QImage& screen,
                 const std::map<const QLabel*, QString>& texts,
                 const std::string& what,
                 const Options& options) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    // A label of white space alone has no ink to read: Qt's colour dialog
    // keeps one for what its screen picker reports.
    if (!label->isVisible() || label->text().trimmed().isEmpty() ||
        label->window() != window ||
        !label->pixmap(Qt::ReturnByValue).isNull() || !ShownWhole(label))
      continue;
    const QString text = label->text();
    const std::string name = Describe(label, text);
    EXPECT_FALSE(IsKey(text)) << what << ": " << name;
    EXPECT_FALSE(ShowsEnglish(text, options))
        << what << ": " << name << " is English";
    ExpectChinese(text, options, what + ": " + name);
    const auto shown = texts.find(label);
    // A label whose text changed since the picture (a clock) is not judged
    // by the picture.
    if (shown == texts.end() || shown->second != text)
      continue;
    if (!label->wordWrap() && !Qt::mightBeRichText(text) &&
        !text.contains(QLatin1Char('\n'))) {
      const int need = label->fontMetrics().horizontalAdvance(
          label->buddy() ? Drawn(text) : text);
      const int room = label->contentsRect().width() - 2 * label->margin() -
                       std::max(0, label->indent());
      if (Elided(text))
        EXPECT_FALSE(label->toolTip().isEmpty())
            << what << ": " << name << " is cut";
      else
        EXPECT_LE(need, room)
            << what << ": " << name << " needs " << need << " of " << room;
    }
    ExpectReadable(screen.copy(GlobalRect(label)), what + ": " + name);
  }
}

// Every named section of a visible header (a list's column titles) reads
// against its ground. The section's edges are left out: a divider line is
// no text.
void CheckHeaders(QWidget* window,
                  const QImage& screen,
                  const std::string& what) {
  constexpr int kEdge = 3;
  for (QHeaderView* header : window->findChildren<QHeaderView*>()) {
    if (!header->isVisible() || header->window() != window || !header->model())
      continue;
    // What of the header its parents leave on the screen.
    const QRect visible = header->visibleRegion().boundingRect();
    const QRect shown =
        QRect(header->mapToGlobal(visible.topLeft()), visible.size())
            .intersected(GlobalRect(header->viewport()));
    for (int section = 0; section < header->count(); ++section) {
      const QString text =
          header->model()
              ->headerData(section, header->orientation(), Qt::DisplayRole)
              .toString();
      if (header->isSectionHidden(section) || text.isEmpty())
        continue;
      const int from = header->sectionViewportPosition(section);
      const int size = header->sectionSize(section);
      const QRect local =
          header->orientation() == Qt::Horizontal
              ? QRect(from, 0, size, header->viewport()->height())
              : QRect(0, from, header->viewport()->width(), size);
      const QRect inner =
          QRect(header->viewport()->mapToGlobal(local.topLeft()), local.size())
              .adjusted(kEdge, kEdge, -kEdge, -kEdge)
              .intersected(shown);
      if (inner.width() < 2 * kEdge || inner.height() < 2 * kEdge)
        continue;
      ExpectReadable(screen.copy(inner),
                     what + ": header \"" + text.toStdString() + "\"");
    }
  }
}

// Every visible widget lies inside its window, but what a scroll area
// scrolls.
void CheckInside(QWidget* window, const std::string& what) {
  const QRect bounds = GlobalRect(window);
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (!child->isVisible() || child->window() != window ||
        InsideScrollArea(child))
      continue;
    EXPECT_TRUE(bounds.contains(GlobalRect(child)))
        << what << ": " << Describe(child, QString()) << " reaches past it";
  }
}

}  // namespace

double Contrast(QRgb a, QRgb b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb)
    std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

QRgb Dominant(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      ++counts[image.pixel(x, y) & 0xFFFFFF];
  }
  QRgb best = 0;
  int most = -1;
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      most = count;
      best = colour;
    }
  }
  return best;
}

QRgb Ink(const QImage& image) {
  const QRgb ground = Dominant(image);
  QRgb ink = ground;
  double best = 1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const double contrast = Contrast(image.pixel(x, y), ground);
      if (contrast > best) {
        best = contrast;
        ink = image.pixel(x, y);
      }
    }
  }
  return ink;
}

int PixelsApart(const QImage& image) {
  if (image.isNull())
    return 0;
  const QRgb background = Dominant(image);
  int apart = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (std::abs(qRed(pixel) - qRed(background)) +
              std::abs(qGreen(pixel) - qGreen(background)) +
              std::abs(qBlue(pixel) - qBlue(background)) >
          60)
        ++apart;
    }
  }
  return apart;
}

std::pair<int, int> CaptionNeedAndRoom(const QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  const QRect contents = button->style()->subElementRect(
      QStyle::SE_PushButtonContents, &option, button);
  int need = button->fontMetrics().horizontalAdvance(Drawn(button->text()));
  if (!button->icon().isNull())
    need += button->iconSize().width() + 4;
  return {need, contents.width()};
}

QSet<QString> LoadEnglishTexts(const QString& ts_path) {
  QSet<QString> texts;
  QFile file(ts_path);
  if (!file.open(QIODevice::ReadOnly))
    return texts;
  QXmlStreamReader reader(&file);
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement)
      continue;
    if (reader.name() == QLatin1String("source") ||
        reader.name() == QLatin1String("translation")) {
      QString text = reader.readElementText().trimmed();
      text.remove(QLatin1Char('&'));
      // A text of letters: a number or a sign reads the same everywhere.
      if (text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
        texts.insert(text);
    }
  }
  return texts;
}

QImage CheckWindow(QWidget* window,
                   const std::string& what,
                   const Options& options) {
  SCOPED_TRACE(what);
  // A window that closes by itself while it is waited for (a pop-up that
  // lost the activation) fails, and is not looked at.
  const QPointer<QWidget> watch = window;
  if (!QTest::qWaitFor([&] { return !watch || watch->isVisible(); }, 10000) ||
      !watch) {
    ADD_FAILURE() << what << (watch ? " does not show" : " closed by itself");
    return QImage();
  }
  if (!options.popup) {
    window->raise();
    window->activateWindow();
  }
  if (!QTest::qWaitForWindowExposed(window, 10000)) {
    ADD_FAILURE() << what << " is not exposed";
    return QImage();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTest::qWait(200);
  if (!watch) {
    ADD_FAILURE() << what << " closed by itself";
    return QImage();
  }
  std::map<const QLabel*, QString> texts;
  for (const QLabel* label : window->findChildren<QLabel*>())
    texts[label] = label->text();
  QScreen* const on = window->screen();
  // The whole screen in global coordinates, so that a widget's global
  // rectangle cuts its picture out.
  const QRect screen_rect = on->geometry();
  QImage screen(screen_rect.right() + 1, screen_rect.bottom() + 1,
                QImage::Format_RGB32);
  screen.fill(Qt::black);
  {
    const QImage grabbed =
        on->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grabbed.height(); ++y) {
      std::copy_n(
          reinterpret_cast<const QRgb*>(grabbed.constScanLine(y)),
          grabbed.width(),
          reinterpret_cast<QRgb*>(screen.scanLine(screen_rect.y() + y)) +
              screen_rect.x());
    }
  }
  EXPECT_TRUE(on->availableGeometry().contains(window->frameGeometry()))
      << what << " at " << window->frameGeometry().x() << ","
      << window->frameGeometry().y() << " " << window->frameGeometry().width()
      << "x" << window->frameGeometry().height()
      << " reaches past the screen's " << on->availableGeometry().width() << "x"
      << on->availableGeometry().height();
  EXPECT_FALSE(IsKey(window->windowTitle())) << what << " title";
  EXPECT_FALSE(ShowsEnglish(window->windowTitle(), options))
      << what << " title \"" << window->windowTitle().toStdString()
      << "\" is English";
  ExpectChinese(window->windowTitle(), options, what + " title");
  CheckButtons(window, screen, what, options);
  CheckLabels(window, screen, texts, what, options);
  CheckHeaders(window, screen, what);
  CheckInside(window, what);
  // The frame as the window manager drew it, and the window at least
  // should its frame's extents not be known yet.
  return screen.copy(window->frameGeometry()
                         .united(GlobalRect(window))
                         .intersected(screen_rect));
}

void CheckOwnFrame(QWidget* window, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint)
      << what << " leaves its frame to the window manager";
  // Moved by a pixel and back first: until a window first moves, Qt may
  // still hold frame margins it worked out while the window manager was
  // taking the window in.
  const QPoint at = window->pos();
  for (const QPoint& to : {at + QPoint(0, 1), at}) {
    window->move(to);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return window->pos() == to &&
                 window->frameGeometry() == window->geometry();
        },
        5000))
        << what << " has a frame of the window manager: "
        << window->frameGeometry().width() << "x"
        << window->frameGeometry().height() << " around " << window->width()
        << "x" << window->height();
  }
  auto* bar = window->findChild<QWidget*>(QStringLiteral("title_bar"));
  if (!bar || !bar->isVisible())
    return;
  auto* close = bar->findChild<QPushButton*>(QStringLiteral("close_btn"));
  EXPECT_TRUE(close && close->isVisible()) << what << " has no close button";
  // The bar as it paints itself and as the framebuffer shows it.
  const QImage own = bar->grab().toImage();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return conf::ScreenShowsPicture(own, GlobalRect(bar).topLeft()); },
      5000))
      << what << ": the screen does not show its title bar as it paints it";
}

QImage CheckMenu(QMenu* menu,
                 const QPoint& at,
                 const std::string& what,
                 const Options& options) {
  menu->popup(at);
  Options popup = options;
  popup.popup = true;
  popup.with_buttons = false;
  const QImage picture = CheckWindow(menu, what, popup);
  int entries = 0;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible())
      continue;
    ++entries;
    const std::string name =
        what + ": \"" + action->text().toStdString() + "\"";
    if (!options.devices || !action->isCheckable()) {
      EXPECT_FALSE(IsKey(action->text())) << name;
    }
    EXPECT_FALSE(ShowsEnglish(action->text(), options))
        << name << " is English";
    if (!options.devices || !action->isCheckable()) {
      ExpectChinese(action->text(), options, name);
    }
    if (!action->isEnabled()) {
      EXPECT_FALSE(action->toolTip().isEmpty() ||
                   action->toolTip() == action->text())
          << name << " says nothing";
    }
  }
  EXPECT_GT(entries, 0) << what << " is empty";
  if (!picture.isNull())
    ExpectReadable(picture, what);
  return picture;
}

}  // namespace look
