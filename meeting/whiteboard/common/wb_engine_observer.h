// IWhiteboardEngine: the whiteboard engine's face towards the meeting side
// and the record player: its lifecycle, the user id, rights, lock and sync
// mode, the snapshot reads of a recording, and the execution of received
// commands. Its Observer is the sink through which every command the
// engine, its documents and its pages make leaves them. UI thread only.
#ifndef MEETING_WHITEBOARD_COMMON_WB_ENGINE_OBSERVER_H_
#define MEETING_WHITEBOARD_COMMON_WB_ENGINE_OBSERVER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "meeting/whiteboard/common/wb_view_state.h"

namespace wb {

// One open document as a NewDoc announces it: its description, the flags
// its NewDoc carried and every page's id, slide steps and size.
struct WBSnapshotDoc {
  WBDocInfo info;
  uint32_t flags = 0;
  std::vector<WBPageInfo> pages;
};

class IWhiteboardEngine {
 public:
  class Observer {
   public:
    // Called synchronously on the UI thread with a command that lives on
    // the caller's stack until the call returns. `send` true: send it to
    // the room and record it; false: record it only.
    virtual void SendCommand(const WBCommand& command, bool send) = 0;
    virtual ~Observer() = default;
  };

  // -1 when already initialised.
  virtual int Initialize(Observer* observer) = 0;
  // -1 when not initialised.
  virtual int Uninitialize() = 0;
  // The whiteboard channel is up: this client announces its documents.
  virtual int Start() = 0;
  virtual int Stop() = 0;
  virtual int GetDocumentCount() const = 0;
  // Closes the documents a recording snapshot made.
  virtual int CloseRecordedDocuments() = 0;
  virtual int SetPlaybackAttached(bool attached) = 0;
  virtual int SetUserSlot(int32_t slot) = 0;
  virtual int SetUserId(const std::string& user_id) = 0;
  virtual int CopyUserId(const std::string& unused) = 0;
  virtual int SetAuthority(bool authority) = 0;
  virtual int Lock() = 0;
  virtual int Unlock() = 0;
  virtual int SetSyncMode(int32_t mode) = 0;
  // Every open document with its NewDoc flags and its full page list.
  virtual std::vector<WBSnapshotDoc> GetDocumentInfos() const = 0;
  // The page's data as chunks from offset 0; empty when no such document
  // is open. `complete` (may be null) tells whether the page had its data.
  virtual std::vector<WBPageData> GetPageData(const WBID& doc,
                                              const WBID& page,
                                              bool* complete) const = 0;
  virtual std::optional<WBDocScene> GetDocScene(const WBID& doc) const = 0;
  virtual WBScene GetScene() const = 0;
  virtual WBSyncUser GetSyncUser() const = 0;
  // 0 when the command was applied, -1 (or another negative code) when not.
  virtual int HandleCommand(const WBCommand& command) = 0;
  // The meeting's local dispatch of a command this client sent itself (its
  // own PostPageData once the data channel has taken it): paces uploads.
  virtual int HandleOwnCommand(const WBCommand& command) {
    return HandleCommand(command);
  }

  virtual ~IWhiteboardEngine() = default;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ENGINE_OBSERVER_H_
