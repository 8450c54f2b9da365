// The widget kit's process-wide defaults in the program's theme and
// language: the dialogs' close tool tip, and the sheets and texts of the
// prompts, message boxes and toasts (each the general sheet followed by
// its own). The conference start sets them; UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WIDGET_DEFAULTS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WIDGET_DEFAULTS_H_

namespace conf {

class ConfTheme;

void SetWidgetKitDefaults(const ConfTheme& theme);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WIDGET_DEFAULTS_H_
