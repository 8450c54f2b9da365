// The whiteboard engine's flag word and the result codes of its operations.
#ifndef MEETING_WHITEBOARD_CLIENT_WB_ENGINE_FLAGS_H_
#define MEETING_WHITEBOARD_CLIENT_WB_ENGINE_FLAGS_H_

#include <cstdint>

namespace wb {

enum WBEngineFlag : uint32_t {
  // Start ran (and Stop did not yet).
  kEngineStarted = 0x01,
  // The room's SyncWB arrived: documents can be opened.
  kEngineConnected = 0x02,
  // A document import is analysing; a second one is refused.
  kEngineAnalysing = 0x04,
  // An import's NewDoc has not come back yet: the engine is not idle.
  kEngineImportPending = 0x08,
  // The right to operate the whiteboard; set initially.
  kEngineAuthority = 0x10,
  kEngineIgnoreRemoteView = 0x20,
  // Local edits, imports, new documents and closing are refused.
  kEngineLocked = 0x40,
  // Received zooms are not applied.
  kEngineIgnoreRemoteZoom = 0x80,
};

enum WBEngineResult : int {
  kWBOk = 0,
  // Not found, not initialised or refused.
  kWBRefused = -1,
  kWBNoAuthority = -2,
  kWBNotConnected = -3,
  kWBLocked = -5,
  // An empty file name or an unusable data kind.
  kWBBadInput = -8,
  kWBImportRunning = -10,
  kWBAnalyserNotReady = -11,
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_CLIENT_WB_ENGINE_FLAGS_H_
