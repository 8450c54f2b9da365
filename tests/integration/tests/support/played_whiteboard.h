// The engine's whiteboard interface without a whiteboard module: the engine
// of a whiteboard player into which one blank document was played, so that
// the client's whiteboard steps run on real pages without a room. The
// document is {"number": 1, "owner": "fuzz"} with three 800 x 600 pages
// whose data (no items) was played too, so it is ready and can be saved;
// what the steps change there goes nowhere.
#ifndef TESTS_INTEGRATION_TESTS_SUPPORT_PLAYED_WHITEBOARD_H_
#define TESTS_INTEGRATION_TESTS_SUPPORT_PLAYED_WHITEBOARD_H_

#include <cstdint>
#include <vector>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/whiteboard/client/wb_player.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "meeting/whiteboard/common/wb_command.h"

namespace integration {

class PlayedWhiteboard : public conf::Whiteboard {
 public:
  static constexpr char kOwner[] = "fuzz";
  static constexpr int32_t kDocNumber = 1;

  PlayedWhiteboard();
  PlayedWhiteboard(const PlayedWhiteboard&) = delete;
  PlayedWhiteboard& operator=(const PlayedWhiteboard&) = delete;
  ~PlayedWhiteboard() override;

  // Plays the document again when a step closed it.
  void RestoreDocument();

  int32_t Release() override;
  wb::IWBClientEngine* GetEngine() override;

 private:
  // Stamps `command` and keeps it to play.
  void Keep(const wb::WBCommand& command);

  wb::WBPlayerImpl player_;
  // The NewDoc of the document and its pages' data, as played.
  std::vector<std::vector<uint8_t>> played_;
};

}  // namespace integration

#endif  // TESTS_INTEGRATION_TESTS_SUPPORT_PLAYED_WHITEBOARD_H_
