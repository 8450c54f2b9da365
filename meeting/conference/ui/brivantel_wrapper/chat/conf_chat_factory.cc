// The chat library's entry in the window registry: the text-message side
// window, made at the conference's start unless the room switches texts
// off.
#include <QString>

#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"

namespace conf {
namespace {

bool MakeTextMessageWindow() {
  ConfTextMessageWindow* window = ConfTextMessageWindow::GetInstance(true);
  if (!window)
    return false;
  window->setObjectName(QStringLiteral("text_message_window"));
  return true;
}

}  // namespace

void InstallTextMessageWindowMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kTextMessageWindow>(
      install ? &MakeTextMessageWindow : nullptr);
}

}  // namespace conf
