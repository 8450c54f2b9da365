// A loopback room for the video area: this process's data center (the
// program's engine, whose one camera is a pattern camera in the own tint)
// enters as "chair", and brivantel-test-client processes ("bob" and "carl"
// unless asked for none, one or a third, "dave") enter with fake cameras
// of their own tints and send them. Waits pump the Qt loop; the peers are
// driven through their step lines.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_VIDEO_AREA_ROOM_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_VIDEO_AREA_ROOM_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/file_path.h"
#include "base/scoped_temp_dir.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/server/test_server.h"

namespace conf {

class ConfDataCenter;

struct CameraTint {
  const char* account;
  int u;
  int v;
};

class VideoAreaRoom {
 public:
  static constexpr CameraTint kChair = {"chair", 64, 192};
  static constexpr CameraTint kBob = {"bob", 192, 64};
  static constexpr CameraTint kCarl = {"carl", 64, 64};
  static constexpr CameraTint kDave = {"dave", 192, 192};

  // `peers` of bob, carl and dave, in that order; `ignore_layout_sync` is
  // the room's start-up option that keeps the host's cells and windows
  // from the participants.
  explicit VideoAreaRoom(int peers = 2, bool ignore_layout_sync = false);
  ~VideoAreaRoom();

  // Before Start: chair's role (2, an administrator, unless set) and
  // whether the room starts in free speech.
  void set_chair_role(uint32_t role) { chair_role_ = role; }
  void set_free_speech(bool free_speech) { free_speech_ = free_speech; }
  // Before Start: the program's theme and language, with the resources
  // folder (translations and style sheets) the program folder gets.
  void set_look(const std::string& theme,
                const std::string& language,
                const base::FilePath& resources) {
    theme_ = theme;
    language_ = language;
    resources_ = resources;
  }
  // Before Start: the role the room gives a peer at its entry.
  void set_peer_role(const std::string& account, uint32_t role) {
    peer_roles_[account] = role;
  }

  // Everything up: the servers, the data center in the room with its camera
  // shared, and both peers in the room sending theirs.
  bool Start(std::string* error);
  // A further peer (or one that left) enters with its camera shared, named
  // `nickname` when one is given (an empty one too), else by its account;
  // true once chair lists its camera.
  bool AddPeer(const CameraTint& tint,
               const std::optional<std::string>& nickname,
               std::string* error);
  // A peer that asks to enter while the room holds entries back (it is
  // locked): true once the peer's entry is answered -2043, that is, once
  // it waits. An admission later makes it enter without a shared camera.
  bool AddWaitingPeer(const std::string& account,
                      const std::string& nickname,
                      std::string* error);
  // The peer's process ends without leaving the room first.
  void KillPeer(const std::string& account);
  // The peer leaves the room and its process ends; true once chair no
  // longer lists it.
  bool RemovePeer(const std::string& account, std::string* error);
  void Stop();

  // The room before Start: a test may set its switches and roles (chair
  // enters as an administrator unless its role is set).
  testserver::RoomDescription& description() { return room_; }
  ConfDataCenter* center() const { return center_; }
  // The camera each account's record lists.
  uint32_t CameraOf(const std::string& account) const;
  // How many views the video data server sends `publisher`'s camera to.
  size_t Subscribers(const std::string& publisher);
  bool WaitSubscribers(const std::string& publisher, size_t count);
  // A peer's process, or null.
  integration::ClientProcess* peer(const std::string& account);
  testserver::TestServer* server() const { return server_.get(); }
  const base::FilePath& dir() const { return dir_.GetPath(); }
  // Waits until the peer's own record has every bit of `flags` (its own
  // client hears of a granted right after the others may have).
  bool WaitPeerFlags(const std::string& account, uint32_t flags);
  // The peer's step answer, or null (an error describes why).
  std::optional<nlohmann::json> PeerStep(const std::string& account,
                                         const nlohmann::json& step,
                                         std::string* error);

 private:
  bool StartPeer(const CameraTint& tint,
                 std::string* error,
                 const std::optional<std::string>& nickname = std::nullopt);

  const int peer_count_;
  const bool ignore_layout_sync_;
  uint32_t chair_role_ = 2;
  bool free_speech_ = false;
  std::map<std::string, uint32_t> peer_roles_;
  std::string theme_;
  std::string language_;
  base::FilePath resources_;
  base::ScopedTempDir dir_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  ConfDataCenter* center_ = nullptr;
  std::map<std::string, std::unique_ptr<integration::ClientProcess>> peers_;
  std::map<std::string, uint32_t> cameras_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_VIDEO_AREA_ROOM_H_
