#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_file_drops.h"

#include <QDir>
#include <QFileInfo>

namespace conf {

namespace {

QStringList MediaPatterns() {
  return QString::fromLatin1(kMediaFileFilter).split(';', Qt::SkipEmptyParts);
}

bool HasMediaExtension(const QFileInfo& file) {
  for (const QString& pattern : MediaPatterns()) {
    // "*.mp3" → "mp3"; the whole last suffix must match, so "clip.m" and
    // "clip" are no media files.
    if (file.suffix().compare(pattern.mid(2), Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

}  // namespace

QStringList CollectMediaFiles(const QStringList& paths) {
  QStringList media;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    if (info.isFile()) {
      if (HasMediaExtension(info))
        media.append(info.absoluteFilePath());
    } else if (info.isDir()) {
      QDir dir(info.absoluteFilePath());
      const QFileInfoList entries = dir.entryInfoList(
          MediaPatterns(), QDir::Files | QDir::NoSymLinks | QDir::Hidden,
          QDir::Name | QDir::IgnoreCase);
      for (const QFileInfo& entry : entries)
        media.append(entry.absoluteFilePath());
    }
  }
  return media;
}

}  // namespace conf
