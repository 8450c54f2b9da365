// The pictures of the themes' bundles against what asks for them: every
// picture name in the program's sources and every picture a style sheet
// points at is in the bundle of each theme, decodes and shows something; a
// style sheet only points at its own theme's pictures; and the layout
// dialog's pictures show their layouts; the emoji are colour pictures.
#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_layout_buttons.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_resources.h"

namespace conf {
namespace {

const char* const kThemes[] = {"light", "dark", "classic"};

QString SourceDir() {
  return QStringLiteral(BRV_SOURCE_DIR);
}

QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(file.readAll());
}

// Picture names of the conference bundle's groups written in the program's
// sources ("participants/head.png", ":/dark/res/dark/emoji/%1.png"), with
// the file each was found in. A number put in with %1 or %d is taken as 0.
std::map<QString, QString> PictureNamesInSources() {
  static const QRegularExpression kName(QStringLiteral(
      "\"(?::/[a-z]+/res/[a-z]+/)?((?:mainframe|layout|public|mediaplayer|"
      "screenshare|video|participants|emoji|textmessage|messagebox|"
      "messageprompt|fileshare)/[A-Za-z0-9_%]+\\.(?:png|gif))\""));
  std::map<QString, QString> names;
  for (const char* folder : {"meeting/conference/ui", "widgets"}) {
    QDirIterator files(SourceDir() + QLatin1Char('/') + QLatin1String(folder),
                       {QStringLiteral("*.cc"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      if (path.contains(QLatin1String("/tests/")))
        continue;
      QRegularExpressionMatchIterator matches =
          kName.globalMatch(ReadText(path));
      while (matches.hasNext()) {
        QString name = matches.next().captured(1);
        name.replace(QLatin1String("%1"), QLatin1String("0"));
        name.replace(QLatin1String("%d"), QLatin1String("0"));
        names.emplace(name, path.mid(SourceDir().size() + 1));
      }
    }
  }
  for (const LayoutButton& button : kMainLayoutButtons) {
    names.emplace(QLatin1String(button.picture) + QLatin1String(".png"),
                  QStringLiteral("conf_layout_buttons.h"));
    names.emplace(QLatin1String(button.picture) + QLatin1String("_checked.png"),
                  QStringLiteral("conf_layout_buttons.h"));
  }
  for (const LayoutButton& button : kScreenLayoutButtons) {
    names.emplace(QLatin1String(button.picture) + QLatin1String(".png"),
                  QStringLiteral("conf_layout_buttons.h"));
    names.emplace(QLatin1String(button.picture) + QLatin1String("_checked.png"),
                  QStringLiteral("conf_layout_buttons.h"));
  }
  return names;
}

// Whether the picture decodes and has pixels that are not transparent.
bool ShowsSomething(const QString& path, std::string* why) {
  const QImage image(path);
  if (image.isNull()) {
    *why = "does not decode";
    return false;
  }
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(argb.pixel(x, y)) > 0)
        return true;
    }
  }
  *why = "is blank";
  return false;
}

TEST(ConfThemePicturesTest, EveryPictureTheSourcesNameIsInEachTheme) {
  InitConfResources();
  const std::map<QString, QString> names = PictureNamesInSources();
  // The table finds the pictures of the bars, the rows and the dialogs.
  ASSERT_GT(names.size(), 40u);
  for (const char* theme : kThemes) {
    for (const auto& [name, where] : names) {
      const QString path =
          QStringLiteral(":/%1/res/%1/%2").arg(QLatin1String(theme), name);
      std::string why;
      EXPECT_TRUE(ShowsSomething(path, &why))
          << path.toStdString() << " (named in " << where.toStdString() << ") "
          << why;
    }
  }
}

TEST(ConfThemePicturesTest, EveryPictureOfAStyleSheetIsInItsOwnTheme) {
  InitConfResources();
  static const QRegularExpression kUrl(QStringLiteral(
      "url\\(\\s*\"?(:/([a-z]+)/res/([a-z]+)/[^)\"]+)\"?\\s*\\)"));
  int pictures = 0;
  for (const char* theme : kThemes) {
    // The sheets as the program loads them: the build writes each theme's
    // from the templates and embeds them.
    QDirIterator sheets(
        QStringLiteral(":/%1/res/%1/qss").arg(QLatin1String(theme)),
        {QStringLiteral("*.qss")}, QDir::Files);
    while (sheets.hasNext()) {
      const QString sheet = sheets.next();
      QRegularExpressionMatchIterator urls = kUrl.globalMatch(ReadText(sheet));
      while (urls.hasNext()) {
        const QRegularExpressionMatch url = urls.next();
        ++pictures;
        const std::string where =
            sheet.section(QLatin1Char('/'), -2).toStdString();
        EXPECT_EQ(url.captured(2), QLatin1String(theme))
            << where << " points at " << url.captured(1).toStdString();
        EXPECT_EQ(url.captured(3), QLatin1String(theme))
            << where << " points at " << url.captured(1).toStdString();
        std::string why;
        EXPECT_TRUE(ShowsSomething(url.captured(1), &why))
            << where << ": " << url.captured(1).toStdString() << " " << why;
      }
    }
  }
  // The bars' buttons and the dialogs' close buttons have pictures.
  EXPECT_GT(pictures, 60);
}

TEST(ConfThemePicturesTest, EachLayoutPictureShowsItsOwnLayout) {
  InitConfResources();
  for (const char* theme : kThemes) {
    SCOPED_TRACE(theme);
    std::map<QByteArray, QString> seen;
    for (const LayoutButton& button : kScreenLayoutButtons) {
      const QString base =
          QStringLiteral(":/%1/res/%1/%2")
              .arg(QLatin1String(theme), QLatin1String(button.picture));
      const QImage normal(base + QLatin1String(".png"));
      const QImage checked(base + QLatin1String("_checked.png"));
      ASSERT_FALSE(normal.isNull()) << button.picture;
      ASSERT_FALSE(checked.isNull()) << button.picture;
      EXPECT_EQ(normal.size(), checked.size()) << button.picture;
      // The checked twin stands out from the picture itself.
      EXPECT_NE(normal, checked) << button.picture;
      // No two layouts share a picture.
      const QByteArray bits(reinterpret_cast<const char*>(normal.constBits()),
                            static_cast<int>(normal.sizeInBytes()));
      const auto [it, added] =
          seen.emplace(bits, QLatin1String(button.picture));
      EXPECT_TRUE(added) << button.picture << " looks like "
                         << it->second.toStdString();
    }
  }
}

// The chat's emoji come from the colour emoji font: each picture is in
// colour (not a one-colour icon), and no two emoji look alike.
TEST(ConfThemePicturesTest, TheEmojiAreColourPicturesOfTheirOwn) {
  InitConfResources();
  for (const char* theme : kThemes) {
    SCOPED_TRACE(theme);
    std::map<QByteArray, int> seen;
    for (int id = 0; id < 5; ++id) {
      const QImage emoji = QImage(QStringLiteral(":/%1/res/%1/emoji/%2.png")
                                      .arg(QLatin1String(theme))
                                      .arg(id))
                               .convertToFormat(QImage::Format_ARGB32);
      ASSERT_FALSE(emoji.isNull()) << id;
      EXPECT_EQ(emoji.size(), QSize(24, 24)) << id;
      std::set<QRgb> colours;
      int opaque = 0;
      int saturated = 0;
      for (int y = 0; y < emoji.height(); ++y) {
        for (int x = 0; x < emoji.width(); ++x) {
          const QColor c = QColor::fromRgba(emoji.pixel(x, y));
          if (c.alpha() < 200)
            continue;
          ++opaque;
          colours.insert(c.rgb());
          if (c.hsvSaturation() > 80)
            ++saturated;
        }
      }
      // Much of its square drawn, shaded in many colours, mostly vivid (a
      // tinted icon has one colour, a grey one no saturation).
      EXPECT_GT(opaque, 24 * 24 / 4) << id;
      EXPECT_GT(colours.size(), 8u) << id;
      EXPECT_GT(saturated, opaque / 2) << id;
      const QByteArray bits(reinterpret_cast<const char*>(emoji.constBits()),
                            static_cast<int>(emoji.sizeInBytes()));
      const auto [it, added] = seen.emplace(bits, id);
      EXPECT_TRUE(added) << id << " looks like " << it->second;
    }
  }
}

// The README's picture of the main window, written by the run command's
// unattended mode: there, a whole screen, and a window rather than one
// flat colour.
TEST(ConfThemePicturesTest, TheReadmePictureShowsTheWindow) {
  const QImage picture(SourceDir() +
                       QStringLiteral("/docs/images/main-window.png"));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), 1280);
  EXPECT_EQ(picture.height(), 800);
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 4) {
    for (int x = 0; x < picture.width(); x += 4)
      colours.insert(picture.pixel(x, y));
  }
  // Bars, buttons with their pictures, captions and two cameras.
  EXPECT_GT(colours.size(), 50u);
}

}  // namespace
}  // namespace conf
