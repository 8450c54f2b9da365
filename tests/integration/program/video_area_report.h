// Where the program's video areas are, printed for a test that looks at
// the X server's framebuffer: the windows draw their widgets without child
// X windows, so the server alone cannot tell the video area from the bars
// around it. Whenever a widget moves, is resized, shown or hidden, the
// launcher looks again at each main frame's video area (the widget named
// "video_container") and, when its place changed, prints one line
//
//   video_area window=<X window id> x=<x> y=<y> width=<w> height=<h>
//
// in the X server's pixels from the window's corner (0 x 0 when the area
// is not shown). The same looks report the whiteboard's controls (see
// whiteboard_area_report.h).
// Lines go to standard output, flushed at once. UI thread only.
#ifndef TESTS_INTEGRATION_PROGRAM_VIDEO_AREA_REPORT_H_
#define TESTS_INTEGRATION_PROGRAM_VIDEO_AREA_REPORT_H_

namespace integration {

// Arranges the report for the application object the program makes
// later; call before the program starts.
void ReportVideoAreas();

}  // namespace integration

#endif  // TESTS_INTEGRATION_PROGRAM_VIDEO_AREA_REPORT_H_
