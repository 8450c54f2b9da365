/*
 * Supplies defaults for the optional hooks: install and child notifications do nothing, and the
 * height query ignores the width, so a subclass must define only Layout and GetPreferredSize.
 */
#include "core/jviews/layout_manager.h"

namespace views {

LayoutManager::~LayoutManager() = default;

void LayoutManager::Installed(View* /*host*/) {}

int LayoutManager::GetPreferredHeightForWidth(const View* host,
                                              int /*width*/) const {
  return GetPreferredSize(host).height();
}

void LayoutManager::ViewAdded(View* /*host*/, View* /*view*/) {}

void LayoutManager::ViewRemoved(View* /*host*/, View* /*view*/) {}

}  // namespace views
