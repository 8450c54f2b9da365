// How fast the main frame's bars slide and how often the full-screen
// auto-hide looks at the pointer: the 500 ms slides, the 500 ms pointer
// check and the 1000 ms wait before the bars slide out. Tests run them on
// short intervals of their own. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_BAR_TIMINGS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_BAR_TIMINGS_H_

namespace conf {

struct ConfBarTimings {
  int slide_ms = 500;
  int mouse_check_ms = 500;
  int hide_delay_ms = 1000;
};

const ConfBarTimings& GetBarTimings();
// Taken by animations and timers made or started afterwards.
void SetBarTimingsForTesting(const ConfBarTimings& timings);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_BAR_TIMINGS_H_
