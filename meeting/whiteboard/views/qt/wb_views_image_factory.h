// The Qt image factory: Qt images, or with an inner kind-1 factory what that
// one makes. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_IMAGE_FACTORY_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_IMAGE_FACTORY_H_

#include <memory>

#include "meeting/whiteboard/views/ui_base/skia_pump_factories.h"

namespace wb {

class WBViewsImageFactory : public uibase::WbImagePumpFactory {
 public:
  explicit WBViewsImageFactory(bool skia_fallback);
  ~WBViewsImageFactory() override;

  std::unique_ptr<uibase::WbImagePump> CreateImage(
      const gfx::Size& size) override;

  uibase::SkiaWbImagePumpFactory* inner() const { return inner_.get(); }

 private:
  std::unique_ptr<uibase::SkiaWbImagePumpFactory> inner_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_IMAGE_FACTORY_H_
