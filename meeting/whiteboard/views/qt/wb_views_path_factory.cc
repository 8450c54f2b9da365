#include "meeting/whiteboard/views/qt/wb_views_path_factory.h"

#include "meeting/whiteboard/views/qt/qpainter_path_wrapper.h"

namespace wb {

WBViewsPathFactory::WBViewsPathFactory()
    : inner_(std::make_unique<uibase::SkiaWbPathPumpFactory>()) {}

WBViewsPathFactory::~WBViewsPathFactory() = default;

std::unique_ptr<uibase::WbPathPump> WBViewsPathFactory::CreatePathAt(
    int kind,
    const gfx::PointF& start) {
  if (kind == uibase::kPumpKindSkia)
    return inner_->CreatePathAt(kind, start);
  if (kind == uibase::kPumpKindQt)
    return std::make_unique<QPainterPathWrapper>(QPointF(start.x(), start.y()));
  return nullptr;
}

std::unique_ptr<uibase::WbPathPump> WBViewsPathFactory::CreatePath(int kind) {
  // A kind-1 canvas never draws a Qt path, so a kind-1 caller gets its own.
  if (kind == uibase::kPumpKindSkia)
    return inner_->CreatePath(kind);
  return std::make_unique<QPainterPathWrapper>();
}

std::unique_ptr<uibase::WbPathPump> WBViewsPathFactory::CopyPath(
    const uibase::WbPathPump& path) {
  if (path.GetKind() == uibase::kPumpKindSkia)
    return inner_->CopyPath(path);
  const auto* qt_path = dynamic_cast<const QPainterPathWrapper*>(&path);
  if (qt_path && path.GetKind() == uibase::kPumpKindQt)
    return std::make_unique<QPainterPathWrapper>(qt_path->path());
  return nullptr;
}

}  // namespace wb
