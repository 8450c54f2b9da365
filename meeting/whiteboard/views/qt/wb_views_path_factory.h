// The Qt path factory. Kind-1 paths, and copies of them, come from its inner
// kind-1 factory; kind 2 paths are Qt paths. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_PATH_FACTORY_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_PATH_FACTORY_H_

#include <memory>

#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"

namespace wb {

class WBViewsPathFactory : public uibase::WbPathPumpFactory {
 public:
  WBViewsPathFactory();
  ~WBViewsPathFactory() override;

  // Kind 1: the inner factory's; kind 2: a Qt path; other kinds: null.
  std::unique_ptr<uibase::WbPathPump> CreatePathAt(
      int kind,
      const gfx::PointF& start) override;
  // Kind 1: the inner factory's; any other kind: an empty Qt path.
  std::unique_ptr<uibase::WbPathPump> CreatePath(int kind) override;
  // By the source's kind; other kinds: null.
  std::unique_ptr<uibase::WbPathPump> CopyPath(
      const uibase::WbPathPump& path) override;

  uibase::SkiaWbPathPumpFactory* inner() const { return inner_.get(); }

 private:
  std::unique_ptr<uibase::SkiaWbPathPumpFactory> inner_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_PATH_FACTORY_H_
