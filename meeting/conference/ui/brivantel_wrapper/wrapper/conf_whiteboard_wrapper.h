// Connects the conference whiteboard window to the conference client. The
// constructor starts the whiteboard UI over the engine's whiteboard
// interface with the user's whiteboard settings, the start-up language and
// theme, and hands the wrapper over as the whiteboard's launcher; the
// destructor tears the whiteboard UI down. When the whiteboard UI cannot
// start the failure is logged and the conference goes on without a
// whiteboard.
//
// As the launcher it answers the whiteboard's document limits from the
// room's start-up options, stores the settings the user changes, and hands
// the data-operation check, the screenshot's moving of the primary frame
// and the opening of the settings to the conference through its host.
//
// Built, used and destroyed on the UI thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WHITEBOARD_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WHITEBOARD_WRAPPER_H_

#include "base/sequence_checker.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_whiteboard_host.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_launcher_observer.h"

namespace conf {

class Whiteboard;

class ConfWhiteboardWrapper : public wb_launcher::Observer {
 public:
  // `whiteboard` and `host` must outlive the wrapper; neither is owned.
  ConfWhiteboardWrapper(Whiteboard* whiteboard, ConfWhiteboardHost* host);
  ConfWhiteboardWrapper(const ConfWhiteboardWrapper&) = delete;
  ConfWhiteboardWrapper& operator=(const ConfWhiteboardWrapper&) = delete;
  virtual ~ConfWhiteboardWrapper();

  // Whether the whiteboard UI started; its settings page is offered only
  // then.
  bool started() const { return started_; }

  // wb_launcher::Observer: the room's limits (start-up options 36 and 37),
  // 0 (no limit) while there is no engine or the room set none.
  void QueryDataOperation(bool& allowed) override;
  void QueryMaxDocumentCount(int& count) override;
  void QueryMaxDocumentSize(int& size_mb) override;
  void OnScreenShot(bool starting) override;
  void OnOpenSetting() override;
  void OnSettingChanged(const wb_launcher::WhiteboardSetting& setting) override;

 private:
  ConfWhiteboardHost* const host_;
  bool started_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WHITEBOARD_WRAPPER_H_
