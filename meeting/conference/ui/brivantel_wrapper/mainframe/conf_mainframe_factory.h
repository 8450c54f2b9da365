// The factory through which the data center makes main frames. The
// program (and the tests) install it once, before the first frame is
// made; InstallMainframeFactory(false) takes it away again.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_FACTORY_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_FACTORY_H_

namespace conf {

// Registers (true) or removes (false) the main-frame factory with the
// data center, which is made when missing.
void InstallMainframeFactory(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_FACTORY_H_
