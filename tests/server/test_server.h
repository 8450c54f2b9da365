// The loopback conference servers of the tests: an access server and the
// room's data servers, each on a port of its own, run by one engine service
// on a thread of its own. Tests start it with a room description, point
// their clients at access_address_list(), and trigger what a room does on
// its own (an attendee arriving, a right changing, the room ending)
// through the operations below, each of which runs on the servers' thread
// and has finished when it returns. What the servers saw and answered is
// recorded in events().
//
// Server connections log in on any port with the keep-alive login
// protocol (commands 0 to 63); every login is accepted. The servers accept
// framed TCP sessions only, unless the options ask the voice servers to
// take reliable UDP as well (ServerOptions::voice_reliable_udp); a client
// that tries reliable UDP first (the business handler and the voice
// channels do) falls back to TCP after its probes go unanswered. The behaviour
// the clients' protocol leaves to the server is listed in access_server.h and
// data_server.h. Records of remote playback are served apart from the room,
// by record_server.h's RecordServer.
#ifndef TESTS_SERVER_TEST_SERVER_H_
#define TESTS_SERVER_TEST_SERVER_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "meeting/conference/common/pb/conf_attendee.pb.h"
#include "meeting/conference/common/pb/conf_group.pb.h"
#include "meeting/conference/common/pb/video_device_state.pb.h"
#include "tests/server/conference_server.h"
#include "tests/server/room_description.h"
#include "tests/server/server_events.h"
#include "tests/server/wire.h"

class IoESharedData;

namespace aio {
class ServiceFactory;
}

namespace testserver {

class TestServer {
 public:
  explicit TestServer(const RoomDescription& room);
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;
  // Stops the servers.
  ~TestServer();

  // Starts the engine and listens; false with the reason in `error`.
  bool Start(const ServerOptions& options, std::string* error);
  void Stop();
  bool running() const { return server_ != nullptr; }

  uint16_t access_port() const;
  // "[address]:port" of the access server, as clients take server lists.
  std::string access_address_list() const;
  // The port of the first data server of `kind`, 0 when there is none.
  uint16_t data_port(int32_t kind) const;
  // The port of the data server at `index` of the description.
  uint16_t data_port_at(size_t index) const;

  ServerEvents& events() { return events_; }

  // Triggers. Each returns false when the server is not running or the
  // account is not where the operation needs it.
  bool Admit(const std::string& account);
  bool Refuse(const std::string& account, int32_t code);
  // An administrator's message to the waiting room: to the waiting
  // `account`, or to everybody waiting for an empty account.
  bool SendWaitingRoomText(const std::string& account, const std::string& text);
  bool AddAttendee(const conf::ConfAttendee& attendee);
  bool RemoveAttendee(const std::string& account);
  bool SetAttendeeFlags(const std::string& account, uint32_t flags);
  // The role of an attendee, told to everybody as a temporary
  // administrator's grant (role 2) or withdrawal (0) is.
  bool SetAttendeeRole(const std::string& account, uint32_t role);
  // The attendee's video devices and main device, or its main device
  // alone, as if it had changed them itself: the others hear of it, and
  // the attendee too when `tell_owner`.
  bool SetAttendeeVideoDevices(
      const std::string& account,
      const std::vector<conf::VideoDeviceState>& devices,
      uint32_t main_device,
      bool tell_owner = false);
  bool SetAttendeeMainVideo(const std::string& account,
                            uint32_t device,
                            bool tell_owner = false);
  // A room attribute (kind 0 to 9, as the business module numbers them)
  // changed as if an administrator had asked; false for another kind.
  bool SetRoomAttribute(int32_t kind, int32_t value);
  // The next entry request is answered -2048 with `address_list`.
  bool RelocateNextEntry(const std::string& address_list);
  // The next accepted entry is answered with the last `bytes` bytes of
  // its answer cut off (the server has entered the attendee all the same).
  bool CutNextEntryAnswer(size_t bytes);
  // The next entry request that the refusal list lets pass is answered
  // with `code` (not 0), whichever room it names: a failed switch into a
  // discussion group or back to the main venue.
  bool FailNextEntry(int32_t code);
  // The same for the next entry into a discussion group's room, or for the
  // next entry into the main venue of an attendee coming from a group.
  bool FailNextGroupEntry(int32_t code);
  bool FailNextReturn(int32_t code);
  // Moves the servers' clock on (a group discussion's automatic end falls
  // due on it).
  bool AdvanceClock(base::TimeDelta delta);
  // The next request `command` of a vote (718 to 736), a sign-in (664,
  // 667), the subtitles (696), a media play (658), a playback (681) or a
  // shared file's receivers (798) is
  // answered with `code` and changes nothing; `code` must not be 0.
  bool FailNextRequest(uint16_t command, int32_t code);
  bool EndRoom();
  // Data servers, by their index in the room description: offline (push
  // 588, channels closed, logins refused) or online again (push 587); the
  // attendee count they report (push 589); and the whole access-server run
  // state (push 584).
  bool SetDataServerOnline(size_t index, bool online);
  bool SetDataServerAttendeeCount(size_t index, uint32_t count);
  // The next `count` good logins at the data server at `index` are
  // answered -2005.
  bool SetDataServerLoginWaits(size_t index, int32_t count);
  // The next `count` answers 969 of the video server at `index` are held
  // back (the subscriptions are made).
  bool HoldVideoPreviewerAnswers(size_t index, int32_t count);
  bool PushAccessServerState();
  // Hands what the data server at `index` receives to `tap` (on the
  // servers' thread: the tap guards what it keeps); null stops it.
  bool SetDataServerTap(size_t index, DataServer::MessageTap tap);
  // The data server at `index` sends `command` with `body` to the
  // logged-in channels of `account` (see DataServer::SendTo); how many it
  // went to.
  size_t SendFromDataServer(size_t index,
                            const std::string& account,
                            uint16_t command,
                            const std::string& body,
                            bool datagram = false);
  // The share of 904 units the voice server at `index` drops on purpose
  // (0 to 1), and what it relayed, dropped and was told with 905.
  bool SetVoiceDropShare(size_t index, double share);
  std::optional<VoiceRelayStats> VoiceStats(size_t index);
  // Starts a screen share of the entered `account` as its request would
  // (without the pushes); the share's record, none for an unknown account.
  std::optional<conf::ConfScreenSharer> StartScreenShare(
      const std::string& account);
  // Stops (or resumes) reading the connections of `account` to the data
  // servers of `kind`, so that what the client sends backs up.
  bool SetDataReadingPaused(int32_t kind,
                            const std::string& account,
                            bool paused);
  // What the screen-share server at `index` relayed of a stream, and the
  // no-frame notices it was sent.
  std::optional<ScreenRelayCount> ScreenRelay(size_t index, uint32_t stream_id);
  std::vector<NoFrameNotice> NoFrameNotices(size_t index);
  // Runs `task` on the file store of the file-share server at `index`, on
  // the servers' thread (its hooks and what it holds); false when there is
  // no such store.
  bool WithFileStore(size_t index, std::function<void(RoomFileStore*)> task);
  // Runs `task` on the whiteboard store of the whiteboard server at
  // `index`, on the servers' thread (its hooks and what it holds); false
  // when there is no such store.
  bool WithWhiteboardStore(size_t index,
                           std::function<void(WhiteboardStore*)> task);
  // The share the room names for `account`, if any.
  std::optional<conf::ConfScreenSharer> ScreenSharer(
      const std::string& account);
  // A push with any command and body, to one attendee or (empty account)
  // to every entered attendee.
  bool Push(const std::string& account,
            uint16_t command,
            const BodyWriter& body);

  // Queries.
  std::vector<std::string> Accounts();
  std::optional<conf::ConfAttendee> FindAttendee(const std::string& account);
  std::vector<std::string> WaitingAccounts();
  // The room an entered account sits in (the main venue's conference id or
  // a discussion group's id).
  std::optional<uint32_t> RoomOf(const std::string& account);
  // The running group discussion's record.
  std::optional<conf::ConfGroup> GroupRecord();
  // Puts a record into the room's list of shared files, as if its sharer
  // (who must be in the room) had shared it, and tells every attendee.
  bool PutSharedFile(const conf::FileStore& file,
                     const std::vector<std::string>& receivers);
  // The receivers the room keeps for its shared file `filename` (empty:
  // everyone), none when it shares no such file.
  std::optional<std::vector<std::string>> SharedFileReceivers(
      const std::string& filename);
  // The main venue's run state.
  conf::ConfRunState RunState();
  // Logged-in channels of the data server at `index` of the description.
  size_t DataChannelCount(size_t index);
  // The views the data server at `index` sends `publisher`'s streams to.
  size_t SubscriberCount(size_t index, const std::string& publisher);

 private:
  // Runs `task` on the servers' thread and waits for it; false when not
  // running.
  bool RunOnServer(std::function<void(ConferenceServer*)> task);

  const RoomDescription room_;
  ServerEvents events_;
  std::unique_ptr<IoESharedData> engine_;
  std::unique_ptr<aio::ServiceFactory> services_;
  std::unique_ptr<ConferenceServer> server_;
  ServerOptions options_;
};

}  // namespace testserver

#endif  // TESTS_SERVER_TEST_SERVER_H_
