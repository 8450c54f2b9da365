// The media player library's entry in the window registry: the module
// panel's player, which the data center makes at the conference's start.
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_window.h"

namespace conf {
namespace {

QWidget* MakeMediaPlayerWindow() {
  return new ConfMediaPlayerWindow();
}

}  // namespace

void InstallMediaPlayerWindowMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kMediaPlayer>(
      install ? &MakeMediaPlayerWindow : nullptr);
}

}  // namespace conf
