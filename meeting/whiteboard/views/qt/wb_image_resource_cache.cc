/*
 * Loads named pictures out of a registered Qt resource bundle and hands out copies or cache-owned
 * pointers. The constructor registers the bundle and publishes the object through g_instance,
 * which the static lookups read; the destructor undoes both. The getters share one scheme: a map
 * slot per name, filled on the first request.
 */
#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"

#include <QCoreApplication>
#include <QResource>

namespace wb {

namespace {

WbImageResourceCache* g_instance = nullptr;

QString PicturePath(const QString& name) {
  return QStringLiteral(":/wb/Resources/images/default_100_percent/") + name;
}

}  // namespace

WbImageResourceCache::WbImageResourceCache() : bundle_(BundlePath()) {
  QResource::registerResource(bundle_, QString());
  g_instance = this;
}

WbImageResourceCache::~WbImageResourceCache() {
  // The pictures go before the bundle does, since an icon made from a file name reads its file
  // only on demand.
  images_.clear();
  pixmaps_.clear();
  icons_.clear();
  // A cache made later may have taken the pointer over, and then it must stay set.
  if (g_instance == this)
    g_instance = nullptr;
  QResource::unregisterResource(bundle_, QString());
}

WbImageResourceCache* WbImageResourceCache::Instance() {
  return g_instance;
}

QImage WbImageResourceCache::ImageOf(const QString& name) {
  return g_instance ? *g_instance->GetImage(name) : QImage();
}

QPixmap WbImageResourceCache::PixmapOf(const QString& name) {
  return g_instance ? *g_instance->GetPixmap(name) : QPixmap();
}

QString WbImageResourceCache::BundlePath() {
  // Qt needs the application object to tell this folder, so the application must exist before the
  // cache.
  return QCoreApplication::applicationDirPath() +
         QStringLiteral("/skin/wb_resource.rcc");
}

const QImage* WbImageResourceCache::GetImage(const QString& name) {
  // A new name gets an empty slot here. The picture itself sits on the heap, so the returned
  // pointer stays valid while the map grows.
  std::unique_ptr<QImage>& slot = images_[name];
  if (!slot)
    slot = std::make_unique<QImage>(PicturePath(name));
  return slot.get();
}

const QPixmap* WbImageResourceCache::GetPixmap(const QString& name) {
  std::unique_ptr<QPixmap>& slot = pixmaps_[name];
  if (!slot)
    slot = std::make_unique<QPixmap>(PicturePath(name));
  return slot.get();
}

const QIcon* WbImageResourceCache::GetIcon(const QString& name) {
  std::unique_ptr<QIcon>& slot = icons_[name];
  if (!slot)
    slot = std::make_unique<QIcon>(PicturePath(name));
  return slot.get();
}

}  // namespace wb
