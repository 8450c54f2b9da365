// One data server of a kind: the login family of the data channels (login
// request, answer and keep-alive at 896/960/1024/1088/1152 and the two ids
// after), the registrations of the media modules and the relay of their
// media messages to the clients that subscribed to them.
//
// Where the clients' protocol leaves the server's side open, this server
// does the following:
// - Login checks, in order: the server id (-2007), the identity's room id
//   (-2013), the account must have entered the room on the access server
//   (-2020), the channel index must be one of the kind's channels (voice,
//   whiteboard, screen share and file share 1, video 4; -2000), the proof
//   as the access server checks it (-2004). The answer's second value is 0.
//   A login on a logged-in channel is answered again and changes nothing.
//   While set_login_waits(n) has logins to wait, a login that passes the
//   checks is answered -2005 instead (the client repeats it later).
// - Every keep-alive is answered with a keep-alive.
// - Rooms: "the room" of a channel is the one its account sits in on the
//   access server (the main venue or a discussion group's room, whose id
//   the login's identity and the media messages carry); media go only to
//   channels of the same room.
// - Voice: 900 registers the speaker's stream for the sender's account
//   (901 0; -2020 for another account's stream, -2000 for another room);
//   904 of a registered stream goes unchanged to every other logged-in
//   voice channel of the room, but for the share a test has dropped on
//   purpose (voice_data_relay.h); 902 unregisters (903); 905 is recorded,
//   906 and 907 are taken; none is answered. Over reliable UDP (when the
//   server options ask for it) 904 also comes as a datagram, audio and
//   parity units alike; a 904 goes to a reliable-UDP channel as a datagram
//   and to a TCP channel on its stream. Other datagrams are dropped.
// - Video: 964 registers a shower of the sender's account (965), 968
//   subscribes the channel to a shower (969), 966 and 970 undo them (967,
//   971); each answer carries the result, 0 and the shower record. A new
//   subscriber of a published shower is told to its publisher by 965
//   again (result 0 and the record), which has the publisher start its
//   layers over with a key frame as at its registration, so the new
//   subscriber's first picture does not wait for the encoder's periodic
//   one. 972 of
//   a registered shower goes unchanged to its subscribers, each in the
//   layer it asked for (video_data_relay.h: the mask of 964 and 973, the
//   level of 968 and 974); 973 to 975 are not answered.
// - Screen share: 1094 registers a sharer (1095) only for the share the
//   room names (the account's share with that stream id; -2032 otherwise),
//   1098 subscribes (1099; a new viewer of a registered share is told to
//   its sharer by 1095 again, result 0 and the record, which has the
//   sharer send a complete frame: a screen that does not change sends
//   nothing else), 1096 and 1100 undo them (1097, 1101); 1092
//   goes to the subscribers of its stream, counted per stream
//   (ScreenRelayCount); 1093 from a viewer goes to the sharer without the
//   room id; 1102 is kept for the tests (no-frame notices) without an
//   answer, and a subscriber's 1102 has the sharer told by 1095 again, as
//   for a new viewer, so that it sends a complete frame. The server sends as
//   fast as each viewer's connection takes it; a test that stops reading a
//   sharer (ConferenceServer:: SetReadingPaused) makes the sharer's own sends
//   back up.
// - Whiteboard: 1030 goes to the room's whiteboard store, which checks it,
//   relays its command and keeps the board (whiteboard_store.h); 1028 is
//   taken without an answer.
// - A server keeps at most 4096 streams; registering another one is
//   -2000. A stream nobody sends or receives any more is forgotten.
// - File share: 1156 to 1167 go to the server's file store
//   (room_file_store.h).
// - Every other id of a kind is logged and dropped; a stream that its
//   sender did not register is dropped.
#ifndef TESTS_SERVER_DATA_SERVER_H_
#define TESTS_SERVER_DATA_SERVER_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "tests/server/connection.h"
#include "tests/server/room.h"
#include "tests/server/room_file_store.h"
#include "tests/server/video_data_relay.h"
#include "tests/server/voice_data_relay.h"
#include "tests/server/whiteboard_store.h"

namespace testserver {

// The first id of a kind's login family (request; answer and keep-alive
// follow), or 0 for an unknown kind.
uint16_t LoginCommandOf(int32_t kind);
// Channels a client of the kind opens.
int32_t ChannelCountOf(int32_t kind);

// What a screen-share server relayed of one stream: 1092 messages and
// their body bytes, counted once per viewer they went to.
struct ScreenRelayCount {
  uint64_t messages = 0;
  uint64_t bytes = 0;
};

// A no-frame notice (1102) as a viewer sent it.
struct NoFrameNotice {
  std::string viewer;
  std::string sharer;
  uint32_t stream_id = 0;
};

class DataServer {
 public:
  // Sees every message (and datagram) of a logged-in connection, with the
  // sender's account, before the server handles it; on the servers'
  // thread.
  using MessageTap = std::function<void(const std::string& account,
                                        uint16_t command,
                                        const uint8_t* body,
                                        size_t length)>;

  // `index` is the server's place in the room description; its
  // connections carry it.
  DataServer(ConnectionHost* host,
             Room* room,
             size_t index,
             const DataServerDescription& description);
  DataServer(const DataServer&) = delete;
  DataServer& operator=(const DataServer&) = delete;
  ~DataServer();

  // One received message; throws the byte stream's exception on a short
  // or malformed body.
  void OnMessage(Connection* connection,
                 uint16_t command,
                 const uint8_t* body,
                 size_t length);
  // One received datagram of a reliable-UDP connection; throws as
  // OnMessage.
  void OnDatagram(Connection* connection,
                  uint16_t command,
                  const uint8_t* body,
                  size_t length);
  void OnClosed(Connection* connection);
  // The servers' thread ends: what lives on it goes.
  void Shutdown();

  const DataServerDescription& description() const { return description_; }
  // An offline server refuses logins (-2000).
  bool online() const { return online_; }
  void set_online(bool online) { online_ = online; }
  // The next `count` logins that pass the checks are answered -2005.
  void set_login_waits(int32_t count) { login_waits_ = count; }
  // The attendee count the run state names.
  uint32_t reported_attendees() const { return reported_attendees_; }
  void set_reported_attendees(uint32_t n) { reported_attendees_ = n; }
  size_t logged_in_count() const;
  // The 904 relay and the 905 reports of a voice server.
  VoiceDataRelay* voice_relay() { return &voice_relay_; }
  // Video layers and held answers (video servers).
  VideoDataRelay* video_relay() { return &video_relay_; }
  // Null stops the tap.
  void set_message_tap(MessageTap tap) { tap_ = std::move(tap); }
  // Sends `command` with `body` to the logged-in connections of `account`,
  // as datagrams where the connection has them when `datagram`; how many
  // it went to.
  size_t SendTo(const std::string& account,
                uint16_t command,
                const std::string& body,
                bool datagram);
  // The subscribers of the streams that `publisher` sends.
  size_t SubscriberCount(const std::string& publisher) const;
  // Screen-share servers.
  ScreenRelayCount screen_relay_count(uint32_t stream_id) const;
  const std::vector<NoFrameNotice>& no_frame_notices() const {
    return notices_;
  }
  // File-share servers: the room's file store; null for other kinds.
  RoomFileStore* file_store() { return file_store_.get(); }
  // Whiteboard servers: the room's whiteboard; null for other kinds.
  WhiteboardStore* whiteboard_store() { return whiteboard_store_.get(); }

 private:
  // Who sends a stream and who receives it.
  struct Stream {
    Connection* publisher = nullptr;
    std::set<Connection*> subscribers;
  };
  using MessageHandler = void (DataServer::*)(Connection*,
                                              uint16_t,
                                              BodyReader&);
  struct Message {
    int32_t kind;
    uint16_t command;
    MessageHandler handler;
  };
  static const Message kMessages[];

  void OnLogin(Connection* connection, BodyReader& reader);
  void OnRegisterSpeaker(Connection* connection, uint16_t, BodyReader& reader);
  void OnVoiceMedia(Connection* connection, uint16_t, BodyReader& reader);
  void OnTaken(Connection* connection, uint16_t, BodyReader& reader);
  void OnVoiceQuality(Connection* connection, uint16_t, BodyReader& reader);
  void OnShower(Connection* connection, uint16_t command, BodyReader& reader);
  void OnVideoStream(Connection* connection, uint16_t, BodyReader& reader);
  // 965 to the shower's publisher, when it has one.
  void TellPublisherOfNewSubscriber(const conf::ConfVideoShower& shower);
  void OnVideoUpdate(Connection* connection, uint16_t command, BodyReader&);
  void OnSharer(Connection* connection, uint16_t command, BodyReader& reader);
  void OnScreenStream(Connection* connection, uint16_t, BodyReader& reader);
  void OnRemoteInput(Connection* connection, uint16_t, BodyReader& reader);
  void OnNoFrameNotice(Connection* connection, uint16_t, BodyReader& reader);
  // 1095 again to the share's sharer, when it has one.
  void TellSharerOfNewViewer(const conf::ConfScreenSharer& sharer);
  void OnWhiteboardData(Connection* connection, uint16_t, BodyReader& reader);

  // Applies a registration message (publish, unpublish, subscribe or
  // unsubscribe, by its command) to the stream; the answer's result.
  int32_t Register(Connection* connection,
                   uint16_t command,
                   uint32_t conference_id,
                   const std::string& account,
                   uint32_t stream_id);
  // Sends the answer to `request` (its id + 1), whose first field is the
  // result.
  void Answer(Connection* connection,
              uint16_t request,
              const BodyWriter& answer);
  void Relay(Connection* to, uint16_t command, const uint8_t* body, size_t n);
  void Answered(Connection* connection, uint16_t command, int32_t result);
  std::vector<Connection*> LoggedIn() const;

  ConnectionHost* const host_;
  Room* const room_;
  const size_t index_;
  const DataServerDescription description_;
  bool online_ = true;
  uint32_t reported_attendees_ = 0;
  int32_t login_waits_ = 0;
  // Streams by stream id.
  std::map<uint32_t, Stream> streams_;
  VoiceDataRelay voice_relay_;
  VideoDataRelay video_relay_;
  MessageTap tap_;
  std::map<uint32_t, ScreenRelayCount> screen_relayed_;
  std::vector<NoFrameNotice> notices_;
  std::unique_ptr<RoomFileStore> file_store_;
  std::unique_ptr<WhiteboardStore> whiteboard_store_;
  // The body of the message being handled, for relays.
  const uint8_t* current_body_ = nullptr;
  size_t current_length_ = 0;
};

}  // namespace testserver

#endif  // TESTS_SERVER_DATA_SERVER_H_
