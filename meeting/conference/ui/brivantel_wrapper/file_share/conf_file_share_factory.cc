// The file share library's entry in the window registry: the module
// panel's file share, which the data center makes at the conference's
// start.
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_window.h"

namespace conf {
namespace {

QWidget* MakeFileShareWindow() {
  return new ConfFileShareWindow();
}

}  // namespace

void InstallFileShareWindowMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kFileShare>(install ? &MakeFileShareWindow
                                                          : nullptr);
}

}  // namespace conf
