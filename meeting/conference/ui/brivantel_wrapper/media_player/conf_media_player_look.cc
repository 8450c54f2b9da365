/*
 * Gives the media player windows one place to reach the data center and to handle drops. Each
 * helper asks for the data center anew and falls back to null or an empty string when there is
 * none, so callers must test pointers before use.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"

#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_file_drops.h"

namespace conf {

ConfControlCenter* MediaControl() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->control_center() : nullptr;
}

ConfSettingData* MediaSettings() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->settings() : nullptr;
}

// The sheets are joined in the order given. In Qt style sheets the later of two equally specific
// rules wins, so a special sheet belongs after a general one.
QString MediaStyleSheet(std::initializer_list<const char*> names) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return QString();
  const ConfTheme theme = center->theme();
  QString text;
  for (const char* name : names)
    text += theme.LoadStyleSheet(QString::fromLatin1(name));
  return text;
}

void ApplyMediaStyleSheet(QWidget* widget,
                          std::initializer_list<const char*> names) {
  // Setting an empty text would wipe a style the widget already has, so it is left alone.
  const QString text = MediaStyleSheet(names);
  if (!text.isEmpty())
    widget->setStyleSheet(text);
}

QString MediaImagePath(const char* name) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return QString();
  return center->theme().GetThemeImagePath(QString::fromLatin1(name));
}

void AddDroppedMedia(const QMimeData* mime) {
  ConfControlCenter* control = MediaControl();
  if (!control || !mime)
    return;
  QStringList paths;
  for (const QUrl& url : mime->urls()) {
    // Links to network media are skipped here; only paths on this machine reach CollectMediaFiles.
    if (url.isLocalFile())
      paths << url.toLocalFile();
  }
  const QStringList media = CollectMediaFiles(paths);
  if (!media.isEmpty())
    control->AddMediaPlaylistInfo(media, 1);
}

}  // namespace conf
