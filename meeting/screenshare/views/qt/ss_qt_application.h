// A Qt application for hosts of the viewer that may run without one.
// UI thread only.
#ifndef MEETING_SCREENSHARE_VIEWS_QT_SS_QT_APPLICATION_H_
#define MEETING_SCREENSHARE_VIEWS_QT_SS_QT_APPLICATION_H_

namespace ss {

// Makes a QApplication without arguments when the process has none and
// keeps it; otherwise does nothing.
void EnsureQtApplication();
// Ends the event loops of the application EnsureQtApplication made with 0
// and deletes it; nothing for an application made by anyone else.
void ReleaseQtApplication();

}  // namespace ss

#endif  // MEETING_SCREENSHARE_VIEWS_QT_SS_QT_APPLICATION_H_
