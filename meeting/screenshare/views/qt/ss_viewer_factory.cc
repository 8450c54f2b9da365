#include <memory>
#include <string>

#include "meeting/screenshare/views/qt/ss_viewer.h"
#include "meeting/screenshare/views/qt/ss_viewer_interface.h"

namespace ss {

std::unique_ptr<ISSViewer> CreateSSViewer(const std::string& account) {
  return std::make_unique<SSViewer>(account);
}

}  // namespace ss
