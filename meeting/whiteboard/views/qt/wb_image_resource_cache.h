// The whiteboard's pictures (tab pieces, file-type icons, document and
// tool-bar buttons) from the bundle skin/wb_resource.rcc beside the
// program. Each picture is loaded on its first request and kept, also when
// it is missing (then a null image or pixmap, an empty icon), so a missing
// one is not looked for again.
// One cache per process; UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_IMAGE_RESOURCE_CACHE_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_IMAGE_RESOURCE_CACHE_H_

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <map>
#include <memory>

namespace wb {

class WbImageResourceCache {
 public:
  // Registers the bundle (the result is not needed: without it every
  // picture is null) and becomes the process-wide cache.
  WbImageResourceCache();
  WbImageResourceCache(const WbImageResourceCache&) = delete;
  WbImageResourceCache& operator=(const WbImageResourceCache&) = delete;
  // Drops every picture, stops being the process-wide cache and unregisters
  // the bundle.
  ~WbImageResourceCache();

  // Null when none exists.
  static WbImageResourceCache* Instance();
  // The process-wide cache's picture, a null one while there is no cache
  // (before the views' set-up and after their tear-down) or no picture.
  static QImage ImageOf(const QString& name);
  static QPixmap PixmapOf(const QString& name);
  // The program's folder followed by "/skin/wb_resource.rcc".
  static QString BundlePath();

  // Owned by the cache; the same object for the same name.
  const QImage* GetImage(const QString& name);
  const QPixmap* GetPixmap(const QString& name);
  const QIcon* GetIcon(const QString& name);

 private:
  std::map<QString, std::unique_ptr<QImage>> images_;
  std::map<QString, std::unique_ptr<QPixmap>> pixmaps_;
  std::map<QString, std::unique_ptr<QIcon>> icons_;
  QString bundle_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_IMAGE_RESOURCE_CACHE_H_
