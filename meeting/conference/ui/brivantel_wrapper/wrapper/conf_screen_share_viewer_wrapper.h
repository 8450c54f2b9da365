// The user interface's end of the screen-share viewer, through which the
// screens other attendees share are watched. Callers reach the viewer
// through the interface viewer() returns; the wrapper has no observers.
//
// The share windows need a Qt application: when the wrappers are built
// before one exists, the viewer wrapper makes one (without arguments) and
// owns it. An application the wrapper did not make is never touched, also
// when another viewer wrapper made it.
//
// Built and destroyed on the UI thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_SCREEN_SHARE_VIEWER_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_SCREEN_SHARE_VIEWER_WRAPPER_H_

#include "base/sequence_checker.h"

namespace conf {

class SSViewer;

class ConfScreenShareViewerWrapper {
 public:
  // `viewer` must outlive the wrapper; it is not owned.
  explicit ConfScreenShareViewerWrapper(SSViewer* viewer);
  ConfScreenShareViewerWrapper(const ConfScreenShareViewerWrapper&) = delete;
  ConfScreenShareViewerWrapper& operator=(const ConfScreenShareViewerWrapper&) =
      delete;
  // Ends the event loops of an application the wrapper made with 0 and
  // deletes it: at once when no loop runs, otherwise once the running
  // loops have returned, so no loop runs over a deleted application.
  virtual ~ConfScreenShareViewerWrapper();

  SSViewer* viewer() const { return viewer_; }

  // Whether the Qt application of the process is one a viewer wrapper made.
  static bool OwnsApplication();

 private:
  SSViewer* const viewer_;
  // This wrapper made the application, and only it deletes it.
  bool made_application_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_SCREEN_SHARE_VIEWER_WRAPPER_H_
