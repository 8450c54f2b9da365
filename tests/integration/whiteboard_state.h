// What the whiteboard steps keep between steps: the engine's facade and
// the client's whiteboard module, the printer of the engine's events, the
// test recorder and the player. Internal to the step runner.
#ifndef TESTS_INTEGRATION_WHITEBOARD_STATE_H_
#define TESTS_INTEGRATION_WHITEBOARD_STATE_H_

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "base/ref_counted.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/whiteboard/client/wb_player.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "tests/integration/callback_lines.h"
#include "tests/integration/whiteboard_event_lines.h"
#include "tests/integration/whiteboard_record_file.h"

namespace conf {
class WhiteboardModuleImpl;
}  // namespace conf

namespace integration {

struct WhiteboardState {
  explicit WhiteboardState(LineSink sink);
  WhiteboardState(const WhiteboardState&) = delete;
  WhiteboardState& operator=(const WhiteboardState&) = delete;
  // Leaves the engine's observers when the engine is still there (the
  // program shuts its engine down first, and then the engine is gone).
  ~WhiteboardState();

  // The engine behind the facade, with the event printer among its
  // observers; null without one.
  wb::IWBClientEngine* Engine();

  // Null unless the program gave the runner its whiteboard.
  conf::Whiteboard* whiteboard = nullptr;
  // Null unless the program gave the runner its whiteboard module (the
  // recorder's steps need it).
  conf::WhiteboardModuleImpl* module = nullptr;
  WhiteboardEventLines events;
  // The engine the printer observes.
  wb::IWBClientEngine* observed = nullptr;
  scoped_refptr<WhiteboardRecordFile> recorder;
  // The player of the last wb_play; its engine holds the played board.
  std::unique_ptr<wb::WBPlayerImpl> player;
  // The slide plays of wb_play_slide, by document id (number, owner).
  struct SlidePlay;
  std::map<std::pair<int32_t, std::string>, std::unique_ptr<SlidePlay>>
      slidePlays;
};

}  // namespace integration

#endif  // TESTS_INTEGRATION_WHITEBOARD_STATE_H_
