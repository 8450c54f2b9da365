// Property keys views carry for their layout managers.
#ifndef CORE_JVIEWS_VIEW_PROPERTIES_H_
#define CORE_JVIEWS_VIEW_PROPERTIES_H_

#include "core/jviews/class_property.h"
#include "gfx/insets.h"

namespace views {

// Margins a child keeps around itself in a box layout; owned by the view.
extern const ui::ClassProperty<gfx::Insets*>* const kMarginsKey;

}  // namespace views

#endif  // CORE_JVIEWS_VIEW_PROPERTIES_H_
