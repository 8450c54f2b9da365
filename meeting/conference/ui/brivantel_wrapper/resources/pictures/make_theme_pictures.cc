// Renders the pictures of the three themes' bundles into the build tree:
// the icons of the picture table from the breeze icon set, tinted per
// theme, and the layout dialog's pictures from the layout tables the video
// area lays out its cells by, and the emoji from a colour emoji font.
// Writes <out>/<theme>/<name> for every picture and a resource list naming
// each as ":/<theme>/res/<theme>/<name>".
// A table that starts with "bundle PREFIX" is one set of pictures instead,
// with one colour per tint: <out>/<name>, named ":PREFIX/<name>" (the
// whiteboard's bundle).
//
//   brivantel-theme-pictures TABLE ICON_DIR OUT_DIR QRC EMOJI_FONT
//
// A table line it cannot read, or an icon the set does not have, fails the
// run with the line's number, so that the build stops there.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextStream>

#include "core/jviews/widget/widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_layout_buttons.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_screen_layouts.h"

namespace {

// Where a breeze icon may be, by preference: the sizes drawn for small
// pictures first, the larger ones for large pictures.
constexpr std::array<const char*, 11> kCategories = {
    "actions", "status",    "devices",    "places",      "emotes", "apps",
    "emblems", "mimetypes", "categories", "preferences", "applets"};
// The cells a layout whose count follows the videos shows in its picture.
constexpr int kSampleCells = 6;

using Tint = std::vector<QColor>;  // per theme; invalid: own colours

// What the table draws: the themes' bundles, or one bundle under a prefix.
struct Bundle {
  QStringList themes = {QStringLiteral("light"), QStringLiteral("dark"),
                        QStringLiteral("classic")};
  QString prefix;  // empty: a bundle per theme
};

struct Picture {
  int line = 0;
  QString name;
  QString icon;
  QSize size;
  QString tint;
};

[[noreturn]] void Fail(const QString& what) {
  std::fprintf(stderr, "brivantel-theme-pictures: %s\n",
               what.toLocal8Bit().constData());
  std::exit(1);
}

QSize ParseSize(const QString& text) {
  static const QRegularExpression kSize(
      QStringLiteral("^([0-9]{1,3})(?:x([0-9]{1,3}))?$"));
  const QRegularExpressionMatch match = kSize.match(text);
  if (!match.hasMatch())
    return QSize();
  const int width = match.captured(1).toInt();
  const int height =
      match.captured(2).isEmpty() ? width : match.captured(2).toInt();
  if (width <= 0 || height <= 0)
    return QSize();
  return QSize(width, height);
}

// Breeze draws its small icons as flat shapes in one colour, which tint
// well, and its large ones in full colour: a tinted picture is drawn from a
// small icon at any size, a picture in the icon's own colours from the
// nearest size.
QString FindIcon(const QString& icon_dir,
                 const QString& icon,
                 QSize size,
                 bool tinted) {
  const int edge = std::max(size.width(), size.height());
  const std::vector<const char*> sizes =
      edge > 24 && !tinted
          ? std::vector<const char*>{"32", "48", "64", "22", "16"}
          : std::vector<const char*>{"22", "16", "24", "32", "48"};
  for (const char* folder_size : sizes) {
    for (const char* category : kCategories) {
      const QFileInfo file(QStringLiteral("%1/%2/%3/%4.svg")
                               .arg(icon_dir, QLatin1String(category),
                                    QLatin1String(folder_size), icon));
      // Many icons are links to others; a dangling one does not count.
      if (file.exists() && file.canonicalFilePath().size() > 0)
        return file.canonicalFilePath();
    }
  }
  return QString();
}

// The icon drawn into a picture of `size`, centred in it at the largest
// square that fits, filled with `tint` where the icon has paint.
QImage RenderIcon(QSvgRenderer& svg, QSize size, const QColor& tint) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const int edge = std::min(size.width(), size.height());
  const QRect target((size.width() - edge) / 2, (size.height() - edge) / 2,
                     edge, edge);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  svg.render(&painter, target);
  if (tint.isValid()) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
  }
  painter.end();
  return image;
}

const conf::ScreenLayoutRow* FindLayout(int code) {
  for (const conf::ScreenLayoutRow& row : conf::kScreenLayouts) {
    if (row.code == code)
      return &row;
  }
  Fail(QStringLiteral("layout code %1 has no row in the layout table")
           .arg(code));
}

// The widget tree's layout type that arranges the cells by their number.
constexpr int kAdaptiveLayoutType = 13;

bool IsAdaptiveLayout(int code) {
  return FindLayout(code)->type == kAdaptiveLayoutType;
}

// The cells of layout `code` in a frame of `size`, as the video area lays
// them out.
std::vector<QRect> LayoutCells(int code, QSize size) {
  const conf::ScreenLayoutRow* row = FindLayout(code);
  int cells = conf::FixedPlacesOfLayoutType(row->type);
  if (cells == 0)
    cells = row->fixed > 0 ? row->fixed : kSampleCells;
  views::Widget root;
  root.SetLayoutType(row->type);
  root.set_max_children(row->fixed);
  root.set_spacing(2);
  std::vector<std::unique_ptr<views::Widget>> children;
  for (int i = 0; i < cells; ++i) {
    children.push_back(std::make_unique<views::Widget>());
    children.back()->set_owned_by_client();
    children.back()->SetOccupied(true);
    root.AddChildWidget(children.back().get());
  }
  root.SetBounds(0, 0, size.width(), size.height());
  root.Layout();
  std::vector<QRect> rects;
  for (int i = 0; i < root.child_count(); ++i) {
    const gfx::Rect bounds = root.child_at(i)->GetBounds();
    if (bounds.width() > 0 && bounds.height() > 0)
      rects.emplace_back(bounds.x(), bounds.y(), bounds.width(),
                         bounds.height());
  }
  root.RemoveAllChildWidgets(false);
  return rects;
}

// A frame with the layout's cells: each cell a filled box in `tint`, the
// cells that cover others (a picture in picture) drawn last, outlined.
QImage RenderLayout(int code, QSize size, const QColor& tint) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  QColor frame = tint;
  frame.setAlpha(70);
  painter.fillRect(image.rect(), frame);
  const QSize inner = size - QSize(4, 4);
  for (const QRect& cell : LayoutCells(code, inner)) {
    const QRect box = cell.translated(2, 2).adjusted(0, 0, -1, -1);
    painter.fillRect(box, tint);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawRect(box);
  }
  if (IsAdaptiveLayout(code)) {
    // The adaptive layout picks its arrangement by the number of videos, so
    // its sample arrangement is one of the others': a double arrow across it
    // tells it apart.
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QPointF a(size.width() * 0.3, size.height() * 0.7);
    const QPointF b(size.width() * 0.7, size.height() * 0.3);
    painter.drawLine(a, b);
    const qreal head = size.height() * 0.15;
    painter.drawLine(a, a + QPointF(head, 0));
    painter.drawLine(a, a - QPointF(0, head));
    painter.drawLine(b, b - QPointF(head, 0));
    painter.drawLine(b, b + QPointF(0, head));
  }
  painter.end();
  return image;
}

// The characters of "@emoji:1F44D" (code points in hexadecimal, joined by
// "+"); empty when the text is not such a name.
QString EmojiText(const QString& icon) {
  static const QRegularExpression kEmoji(QStringLiteral(
      "^@emoji:([0-9A-Fa-f]{2,6}(?:\\+[0-9A-Fa-f]{2,6}){0,3})$"));
  const QRegularExpressionMatch match = kEmoji.match(icon);
  if (!match.hasMatch())
    return QString();
  QString text;
  for (const QString& hex : match.captured(1).split(QLatin1Char('+'))) {
    const uint code = hex.toUInt(nullptr, 16);
    if (code == 0 || code > 0x10FFFF)
      return QString();
    const char32_t point = code;
    text += QString::fromUcs4(&point, 1);
  }
  return text;
}

// The emoji drawn from the colour font `family`, centred in a picture of
// `size` at the largest square that fits. Fails when the font draws nothing
// (a character it lacks), so that the build stops.
QImage RenderEmoji(const QString& family,
                   const QString& text,
                   QSize size,
                   const QString& where) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // Drawn large and scaled down: the font's bitmaps are of one large size.
  constexpr int kDrawn = 128;
  QImage large(kDrawn, kDrawn, QImage::Format_ARGB32_Premultiplied);
  large.fill(Qt::transparent);
  {
    QPainter painter(&large);
    QFont font(family);
    font.setPixelSize(kDrawn * 3 / 4);
    painter.setFont(font);
    painter.drawText(large.rect(), Qt::AlignCenter, text);
  }
  // The drawn emoji's own box, without the font's margins.
  QRect box;
  for (int y = 0; y < large.height(); ++y) {
    for (int x = 0; x < large.width(); ++x) {
      if (qAlpha(large.pixel(x, y)) > 0)
        box |= QRect(x, y, 1, 1);
    }
  }
  if (box.isEmpty())
    Fail(where + QStringLiteral(": the emoji font draws nothing for ") + text);
  const int edge = std::min(size.width(), size.height());
  const QImage scaled = large.copy(box).scaled(edge, edge, Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation);
  QPainter painter(&image);
  painter.drawImage((size.width() - scaled.width()) / 2,
                    (size.height() - scaled.height()) / 2, scaled);
  painter.end();
  return image;
}

void Save(const QImage& image,
          const QString& out_dir,
          const Bundle& bundle,
          const QString& theme,
          const QString& name,
          QStringList* qrc) {
  const QString path =
      bundle.prefix.isEmpty()
          ? QStringLiteral("%1/%2/%3").arg(out_dir, theme, name)
          : QStringLiteral("%1/%2").arg(out_dir, name);
  QDir().mkpath(QFileInfo(path).path());
  if (!image.save(path, "PNG"))
    Fail(QStringLiteral("cannot write %1").arg(path));
  if (bundle.prefix.isEmpty()) {
    qrc->append(QStringLiteral("  <qresource prefix=\"/%1\"><file "
                               "alias=\"res/%1/%2\">%3</file></qresource>")
                    .arg(theme, name, path));
  } else {
    qrc->append(QStringLiteral("  <qresource prefix=\"%1\"><file "
                               "alias=\"%2\">%3</file></qresource>")
                    .arg(bundle.prefix, name, path));
  }
}

void ReadTable(const QString& table_path,
               Bundle* bundle,
               std::map<QString, Tint>* tints,
               std::vector<Picture>* pictures) {
  QFile table(table_path);
  if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
    Fail(QStringLiteral("cannot read %1").arg(table_path));
  QTextStream in(&table);
  int line_number = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    ++line_number;
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    const QStringList fields =
        line.split(QRegularExpression(QStringLiteral("\\s+")));
    const QString where =
        QStringLiteral("%1:%2").arg(table_path).arg(line_number);
    if (fields.first() == QLatin1String("bundle")) {
      if (fields.size() != 2 || !fields[1].startsWith(QLatin1Char('/')) ||
          !tints->empty() || !pictures->empty())
        Fail(where + QStringLiteral(": \"bundle /PREFIX\" comes first"));
      bundle->themes = QStringList{QString()};
      bundle->prefix = fields[1];
      continue;
    }
    if (fields.first() == QLatin1String("tint")) {
      const int themes = bundle->themes.size();
      if (fields.size() != 2 + themes)
        Fail(
            where +
            QStringLiteral(": a tint has a name and %1 colour(s)").arg(themes));
      Tint tint(static_cast<size_t>(themes));
      for (size_t i = 0; i < tint.size(); ++i) {
        const QString colour = fields[2 + static_cast<int>(i)];
        if (colour != QLatin1String("-")) {
          tint[i] = QColor(colour);
          if (!tint[i].isValid())
            Fail(where + QStringLiteral(": no colour ") + colour);
        }
      }
      (*tints)[fields[1]] = tint;
      continue;
    }
    if (fields.size() != 4)
      Fail(where + QStringLiteral(": a picture has a name, an icon, a size "
                                  "and a tint"));
    Picture picture;
    picture.line = line_number;
    picture.name = fields[0];
    picture.icon = fields[1];
    picture.size = ParseSize(fields[2]);
    picture.tint = fields[3];
    if (!picture.size.isValid())
      Fail(where + QStringLiteral(": no size ") + fields[2]);
    if (!tints->count(picture.tint))
      Fail(where + QStringLiteral(": no tint ") + picture.tint);
    if (picture.name.contains(QLatin1String("..")) ||
        picture.name.startsWith(QLatin1Char('/')))
      Fail(where + QStringLiteral(": a name stays inside the bundle"));
    pictures->push_back(picture);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Only pictures are drawn: no window system is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 5 && args.size() != 6)
    Fail(
        QStringLiteral("usage: brivantel-theme-pictures TABLE ICON_DIR "
                       "OUT_DIR QRC [EMOJI_FONT]"));
  const QString table = args[1];
  const QString icon_dir = args[2];
  const QString out_dir = args[3];
  const QString qrc_path = args[4];
  // Only a table with emoji needs the font.
  QStringList emoji_families;
  if (args.size() == 6) {
    const int emoji_font = QFontDatabase::addApplicationFont(args[5]);
    if (emoji_font >= 0)
      emoji_families = QFontDatabase::applicationFontFamilies(emoji_font);
    if (emoji_families.isEmpty())
      Fail(QStringLiteral("cannot read the emoji font %1").arg(args[5]));
  }

  Bundle bundle;
  std::map<QString, Tint> tints;
  std::vector<Picture> pictures;
  ReadTable(table, &bundle, &tints, &pictures);

  QStringList qrc;
  for (const Picture& picture : pictures) {
    const Tint& tint = tints[picture.tint];
    if (picture.icon == QLatin1String("@layout")) {
      if (!picture.name.startsWith(QLatin1String("layout/*")))
        Fail(QStringLiteral("%1:%2: layout pictures are named layout/*")
                 .arg(table)
                 .arg(picture.line));
      const QString suffix = picture.name.mid(8);
      std::vector<conf::LayoutButton> buttons(
          std::begin(conf::kMainLayoutButtons),
          std::end(conf::kMainLayoutButtons));
      buttons.insert(buttons.end(), std::begin(conf::kScreenLayoutButtons),
                     std::end(conf::kScreenLayoutButtons));
      for (const conf::LayoutButton& button : buttons) {
        const QString name = QLatin1String(button.picture) + suffix;
        for (size_t i = 0; i < tint.size(); ++i) {
          const QColor colour = tint[i].isValid() ? tint[i] : QColor(Qt::gray);
          Save(RenderLayout(button.code, picture.size, colour), out_dir, bundle,
               bundle.themes[static_cast<int>(i)], name, &qrc);
        }
      }
      continue;
    }
    if (picture.icon.startsWith(QLatin1String("@emoji"))) {
      const QString where =
          QStringLiteral("%1:%2").arg(table).arg(picture.line);
      if (emoji_families.isEmpty())
        Fail(where + QStringLiteral(": emoji need the emoji font argument"));
      const QString text = EmojiText(picture.icon);
      if (text.isEmpty())
        Fail(where + QStringLiteral(": no emoji ") + picture.icon);
      // In the font's own colours, alike in every theme.
      const QImage emoji =
          RenderEmoji(emoji_families.first(), text, picture.size, where);
      for (const QString& theme : bundle.themes)
        Save(emoji, out_dir, bundle, theme, picture.name, &qrc);
      continue;
    }
    const QString svg_path =
        FindIcon(icon_dir, picture.icon, picture.size, tint[0].isValid());
    if (svg_path.isEmpty())
      Fail(QStringLiteral("%1:%2: the icon set has no %3")
               .arg(table)
               .arg(picture.line)
               .arg(picture.icon));
    QSvgRenderer svg(svg_path);
    if (!svg.isValid())
      Fail(QStringLiteral("%1:%2: cannot read %3")
               .arg(table)
               .arg(picture.line)
               .arg(svg_path));
    for (size_t i = 0; i < tint.size(); ++i)
      Save(RenderIcon(svg, picture.size, tint[i]), out_dir, bundle,
           bundle.themes[static_cast<int>(i)], picture.name, &qrc);
  }

  QFile out(qrc_path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    Fail(QStringLiteral("cannot write %1").arg(qrc_path));
  out.write("<RCC>\n");
  out.write(qrc.join(QLatin1Char('\n')).toUtf8());
  out.write("\n</RCC>\n");
  return 0;
}
