#include "tests/look/look_gallery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

namespace look {

bool SavePicture(const QString& dir,
                 const QString& theme,
                 const QString& language,
                 const QString& size,
                 const QString& window,
                 const QImage& picture) {
  if (picture.isNull() || !QDir().mkpath(dir))
    return false;
  return picture.save(QDir(dir).filePath(theme + '_' + language + '_' + size +
                                         '_' + window + ".png"));
}

bool WriteGalleryPage(const QString& dir) {
  // "<theme>_<language>_<size>_<window>.png": a row per window, a column
  // per theme, language and size.
  QMap<QString, QMap<QString, QString>> rows;
  QStringList columns;
  for (const QString& file :
       QDir(dir).entryList({"*.png"}, QDir::Files, QDir::Name)) {
    const QStringList parts = file.chopped(4).split('_');
    if (parts.size() < 4)
      continue;
    const QString column = parts.mid(0, 3).join(' ');
    const QString window = parts.mid(3).join('_');
    rows[window][column] = file;
    if (!columns.contains(column))
      columns.append(column);
  }
  columns.sort();
  QSaveFile page(QDir(dir).filePath("index.html"));
  if (!page.open(QIODevice::WriteOnly))
    return false;
  QTextStream out(&page);
  out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
         "<title>Every window</title><style>"
         "body{font-family:sans-serif;background:#777}"
         "td{vertical-align:top;padding:4px}"
         "img{max-width:320px;max-height:240px;border:1px solid #333}"
         "th{position:sticky;top:0;background:#ddd}</style></head><body>\n"
         "<table><tr><th>window</th>";
  for (const QString& column : columns)
    out << "<th>" << column << "</th>";
  out << "</tr>\n";
  for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
    out << "<tr><th>" << row.key() << "</th>";
    for (const QString& column : columns) {
      const QString file = row.value().value(column);
      out << "<td>";
      if (!file.isEmpty())
        out << "<a href=\"" << file << "\"><img src=\"" << file << "\"></a>";
      out << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table></body></html>\n";
  out.flush();
  return page.commit();
}

}  // namespace look
