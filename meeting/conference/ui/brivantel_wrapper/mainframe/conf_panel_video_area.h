// The frames' video area as the program has it: the panel of video cells,
// seen through what a main frame needs of it. InstallPanelVideoArea
// registers the factory that makes one panel per frame; the view object
// belongs to its panel and goes with it.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_PANEL_VIDEO_AREA_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_PANEL_VIDEO_AREA_H_

namespace conf {

// Registers the panel as every frame's video area; false takes it away.
void InstallPanelVideoArea(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_PANEL_VIDEO_AREA_H_
