#include "meeting/conference/ui/brivantel_wrapper/conf_screen_tables.h"

#include <QGuiApplication>
#include <QScreen>

namespace conf {

ConfScreenTables::ConfScreenTables() {
  main_.fill(1);
  module_.fill(1);
  video_.fill(kDefaultVideoLayout);
  screen_.fill(1);
  data_module_.fill(1);
}

void ConfScreenTables::Set(Table* table, int key, int32_t value) {
  if (key >= 0 && key < kMaxScreenKeys)
    (*table)[key] = value;
}

int32_t ConfScreenTables::Get(const Table& table, int key) {
  return key >= 0 && key < kMaxScreenKeys ? table[key] : 0;
}

void ConfScreenTables::SetFrameMainLayout(int key, int32_t value) {
  Set(&main_, key, value);
}
int32_t ConfScreenTables::GetFrameMainLayout(int key) const {
  return Get(main_, key);
}
void ConfScreenTables::SetFrameModuleLayout(int key, int32_t value) {
  Set(&module_, key, value);
}
int32_t ConfScreenTables::GetFrameModuleLayout(int key) const {
  return Get(module_, key);
}
void ConfScreenTables::SetFrameVideoLayout(int key, int32_t value) {
  Set(&video_, key, value);
}
int32_t ConfScreenTables::GetFrameVideoLayout(int key) const {
  return Get(video_, key);
}
void ConfScreenTables::SetFrameScreenLayout(int key, int32_t value) {
  Set(&screen_, key, value);
}
int32_t ConfScreenTables::GetFrameScreenLayout(int key) const {
  return Get(screen_, key);
}

void ConfScreenTables::SetFrameDataModule(int key, int32_t value) {
  Set(&data_module_, key, value);
}
int32_t ConfScreenTables::GetFrameDataModule(int key) const {
  return Get(data_module_, key);
}

int32_t ConfScreenTables::GetFirstFrameLayoutCode() const {
  return TranslateFirstFrameLayoutCode(video_[0]);
}

int32_t TranslateFirstFrameLayoutCode(int32_t video_layout) {
  switch (video_layout) {
    case 3:
      return 4;
    case 4:
      return 5;
    case 5:
      return 6;
    case 6:
      return 9;
    case 7:
      return 8;
    case 8:
      return 3;
    case 9:
      return 10;
    case 10:
      return 11;
    case 11:
      return 12;
    case 12:
      return 13;
    case 14:
      return 15;
    case 15:
      return 16;
    case 16:
      return 17;
    case 17:
      return 18;
    case 18:
      return 19;
    case 19:
      return 7;
    case 20:
      return 14;
    default:
      return 20;
  }
}

QScreen* FindScreenByIndex(int n) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QString name = QStringLiteral("DISPLAY%1").arg(n + 1);
  for (QScreen* screen : screens) {
    if (screen->name().contains(name))
      return screen;
  }
  for (QScreen* screen : screens) {
    if (screen->name().contains(QLatin1String("DISPLAY")))
      return nullptr;  // named the Windows way, and none is screen n
  }
  return n >= 0 && n < screens.size() ? screens[n] : nullptr;
}

}  // namespace conf
