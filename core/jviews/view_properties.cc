#include "core/jviews/view_properties.h"

namespace views {

DEFINE_OWNED_UI_CLASS_PROPERTY_KEY(gfx::Insets, kMarginsKey, nullptr)

}  // namespace views
