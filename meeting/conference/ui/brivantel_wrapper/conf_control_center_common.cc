/*
 * Finds the primary main frame, places dialogs and toasts relative to it, and builds prompt, error
 * and file-size texts. Window placement starts from PrimaryFrame, which asks a registered lookup
 * or else the data center; ScreenOf then turns a widget into the screen a toast appears on. The
 * lookup pointer is the one piece of state held here, while the data center is fetched anew on
 * each call and may be null.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "meeting/common/error_text.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "widgets/message_prompt_widget.h"
#include "widgets/toast_widget.h"

namespace conf {

namespace {

// The settings font of toast texts (10 point).
constexpr int kToastFontIndex = 1;

PrimaryFrameLookup g_primary_frame_lookup = nullptr;

QString Translate(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

// Tries the screen under the widget's centre, then the screen of its native window, which exists
// only once that window has been created, then the primary screen. The result can still be null
// when there is no screen at all.
QScreen* ScreenOf(QWidget* widget) {
  QScreen* screen = widget ? QGuiApplication::screenAt(
                                 widget->mapToGlobal(widget->rect().center()))
                           : nullptr;
  if (!screen && widget && widget->window()->windowHandle())
    screen = widget->window()->windowHandle()->screen();
  return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

void SetPrimaryFrameLookup(PrimaryFrameLookup lookup) {
  g_primary_frame_lookup = lookup;
}

QWidget* PrimaryFrame() {
  // A registered lookup decides alone: if it returns null, the data center is not asked.
  if (g_primary_frame_lookup)
    return g_primary_frame_lookup();
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfMainframeHost* frame = center ? center->FindPrimaryMainframe() : nullptr;
  return frame ? frame->window() : nullptr;
}

QRect PrimaryFrameBarsRect() {
  QWidget* frame = PrimaryFrame();
  if (!frame || !frame->isVisible())
    return QRect();
  QRect bars;
  for (const char* name : {kMainframeTitleBarName, kMainframeToolBarName}) {
    auto* bar = frame->findChild<QWidget*>(QLatin1String(name));
    // Uniting with a null rectangle yields the other one, so the first visible bar sets the result
    // and the second extends it.
    if (bar && bar->isVisible())
      bars |= QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
  }
  return bars;
}

void ShowOverPrimaryFrame(QWidget* window) {
  QWidget* frame = PrimaryFrame();
  // A hidden frame (while the own screen is shared) would take its
  // transient windows out of sight with it.
  if (frame && !frame->isHidden() && window != frame &&
      !window->parentWidget()) {
    // A parent keeps the window's flags only when they are given again.
    window->setParent(frame, window->windowFlags());
  }
  // Must follow setParent, which hides the widget it moves.
  if (window->isMinimized())
    window->showNormal();
  else
    window->show();
  window->raise();
  window->activateWindow();
}

bool IsSelfGroupManager() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center &&
         (center->IsSelfRoleType4() || center->IsSelfSpeechUnrestricted());
}

void ShowToast(const QString& text, QWidget* parent, int duration_ms) {
  QWidget* placement = parent;
  QWidget* toast_parent = parent;
  if (!parent) {
    QWidget* frame = PrimaryFrame();
    placement = frame;
    if (frame)
      toast_parent = frame->isHidden() ? QApplication::desktop() : frame;
  }
  QScreen* screen = ScreenOf(placement);
  if (!screen)
    return;
  auto* toast = new ToastWidget(toast_parent);
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfSettingData* settings = center->settings())
      toast->SetMessageFont(settings->fonts[kToastFontIndex]);
  }
  toast->SetMessage(text);
  toast->SetDuration(duration_ms);
  toast->ShowAt(screen->geometry());
}

void ShowTimedPrompt(const char* title, const QString& text) {
  MessagePromptWidget::Prompt(Translate(title), text, kPromptMilliseconds,
                              QString(), QString(), nullptr);
}

QString ErrorCodeText(const char* format, int32_t code) {
  // The first arg() fills the lowest-numbered marker, the second the next one.
  return Translate(format).arg(GetErrorText(code)).arg(code);
}

QString FormatFileSize(int64_t bytes) {
  constexpr int64_t kKilo = 1024;
  constexpr int64_t kMega = kKilo * 1024;
  constexpr int64_t kGiga = kMega * 1024;
  QString text;
  if (bytes <= kKilo) {
    text = Translate("1 KB");
  } else {
    const char* format = "%1 GB";
    int64_t unit = kGiga;
    if (bytes < kMega) {
      format = "%1 KB";
      unit = kKilo;
    } else if (bytes < kGiga) {
      format = "%1 MB";
      unit = kMega;
    }
    // 1536 bytes divided by 1024 give 1.5, so the untranslated text is "1.50 KB", padded to " 1.50
    // KB".
    const float value = static_cast<float>(bytes) / static_cast<float>(unit);
    text = Translate(format).arg(static_cast<double>(value), 0, 'f', 2);
  }
  return text.rightJustified(8, QLatin1Char(' '));
}

int GetTaskbarEdge() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return 5;
  const QRect full = screen->geometry();
  const QRect available = screen->availableGeometry();
  // The first differing edge wins: with panels at both bottom and top the answer is 1.
  if (full.bottom() != available.bottom())
    return 1;
  if (full.top() != available.top())
    return 2;
  if (full.left() != available.left())
    return 3;
  if (full.right() != available.right())
    return 4;
  return 5;
}

}  // namespace conf
