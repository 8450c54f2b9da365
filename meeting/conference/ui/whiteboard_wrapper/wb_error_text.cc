#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <iterator>

#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "widgets/toast_widget.h"

namespace {

constexpr int kToastMilliseconds = 3000;

struct ErrorText {
  int code;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {-1, QT_TRANSLATE_NOOP("QObject", "Whiteboard false")},
    {-2,
     QT_TRANSLATE_NOOP("QObject", "No whiteboard data operation authority")},
    {-3, QT_TRANSLATE_NOOP("QObject", "Whiteboard network error")},
    {-5, QT_TRANSLATE_NOOP("QObject", "Whiteboard locked")},
    {-6, QT_TRANSLATE_NOOP("QObject", "Whiteboard conflict")},
    {-7, QT_TRANSLATE_NOOP("QObject", "Whiteboard file does not exist")},
    {-8, QT_TRANSLATE_NOOP("QObject", "Invalid whiteboard file")},
    {-9, QT_TRANSLATE_NOOP("QObject", "Whiteboard file already exists")},
    {-10, QT_TRANSLATE_NOOP("QObject", "Error in whiteboard analysis")},
    {-11, QT_TRANSLATE_NOOP("QObject", "Whiteboard analysis not initialized")},
    {-12, QT_TRANSLATE_NOOP("QObject", "Whiteboard analysis timeout")},
    {-13, QT_TRANSLATE_NOOP("QObject", "Whiteboard analysis failed")},
    {-14, QT_TRANSLATE_NOOP("QObject", "Office not detected")},
    {-15, QT_TRANSLATE_NOOP("QObject", "Office version too low")},
    {-17, QT_TRANSLATE_NOOP("QObject", "The document requires a password")},
    {-18, QT_TRANSLATE_NOOP("QObject", "Wrong document password")},
    {-19, QT_TRANSLATE_NOOP("QObject", "Error loading virtual printer")},
};

}  // namespace

QString WbTr(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

QString GetWhiteboardErrorText(int code) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.code == code)
      return QCoreApplication::translate("QObject", entry.text);
  }
  return QString();
}

QString WhiteboardErrorMessage(const char* format, int code) {
  return QCoreApplication::translate("QObject", format)
      .arg(GetWhiteboardErrorText(code))
      .arg(code);
}

void ShowWhiteboardToast(const QString& text, QWidget* anchor) {
  QScreen* screen = anchor ? anchor->screen() : nullptr;
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  auto* toast = new ToastWidget(anchor);
  if (WbSettingData* setting = WbDataCenter::GetInstance(true)->setting())
    toast->SetMessageFont(setting->fonts[kWbToastFont]);
  toast->SetMessage(text);
  toast->SetDuration(kToastMilliseconds);
  toast->ShowAt(screen->geometry());
}
