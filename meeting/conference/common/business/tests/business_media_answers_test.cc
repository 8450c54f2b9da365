// Media play, playback, the sign-in period and server recording through
// the loopback access server: the answers and pushes change the acting
// attendee's flag word and the room's run state in every client's shared
// data, and the callbacks and observers hear of it. Bodies that do not
// parse change nothing.
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/business/tests/support/room_steps.h"

namespace conf {
namespace {

// What a client heard of the answers and pushes, without the room-state
// callbacks (8 to 10) that some of them also cause.
std::vector<std::string> MediaCalls(const BusinessTestClient& client) {
  std::vector<std::string> heard;
  for (const std::string& call : client.calls) {
    if (call != "8" && call != "9" && call != "10")
      heard.push_back(call);
  }
  return heard;
}

using BusinessMediaAnswersTest = ThreeClientRoomTest;

TEST_F(BusinessMediaAnswersTest, MediaPlayRunsPausesAndIsReleased) {
  const RoomStep kSteps[] = {
      {"play", 1,
       [](BusinessHandler* h) { return h->ApplyMediaPlay("movie.mp4", 3); },
       kCmdMediaPlayAnswer, "play-start 0 movie.mp4 3 0 512", kCmdMediaPlayPush,
       "play-start-push guest movie.mp4 3 0 512"},
      {"a second play", 0,
       [](BusinessHandler* h) { return h->ApplyMediaPlay("other.mp4", 1); },
       kCmdMediaPlayAnswer, "play-start -2406 other.mp4 1 0 0", 0, nullptr},
      {"pause", 1,
       [](BusinessHandler* h) { return h->SetMediaPlayPaused(false); },
       kCmdMediaPlayStateAnswer, "play-state 0 0 512 512",
       kCmdMediaPlayStatePush, "play-state-push guest 0 512 512"},
  };
  Run(kSteps, std::size(kSteps));
  for (BusinessTestClient* client : {&host_, &guest_, &third_}) {
    const QConfRunState run_state = client->store.GetRunState();
    EXPECT_TRUE(run_state.IsMediaPlaying());
    EXPECT_TRUE(run_state.IsMediaPlaying2());
    EXPECT_EQ(run_state.Get().mediaplay_oper(), "guest");
  }
  EXPECT_NE(host_.Find("guest")->flags() & kAttendeePlayingMedia, 0u);
  EXPECT_NE(guest_.own().flags() & kAttendeePlayingMedia, 0u);
  EXPECT_EQ(host_.observer.events.back(), "play state guest 0");

  // The release ends the own play at once, then asks the server.
  const int run_state_changes = guest_.run_state_changes;
  EXPECT_EQ(guest_.handler.ReleaseMediaPlay(), 0);
  EXPECT_EQ(guest_.own().flags() & kAttendeePlayingMedia, 0u);
  EXPECT_FALSE(guest_.store.GetRunState().IsMediaPlaying());
  EXPECT_TRUE(guest_.store.GetRunState().Get().mediaplay_oper().empty());
  const RoomStep kStop[] = {
      {"stop", 1, [](BusinessHandler*) { return 0; }, kCmdMediaPlayAnswer,
       "play-stop 0 0 0", kCmdMediaPlayPush, "play-stop-push guest 512 0"},
  };
  Run(kStop, std::size(kStop));
  EXPECT_EQ(guest_.run_state_changes, run_state_changes + 1);
  EXPECT_FALSE(host_.store.GetRunState().IsMediaPlaying());
  EXPECT_EQ(host_.Find("guest")->flags() & kAttendeePlayingMedia, 0u);
}

TEST_F(BusinessMediaAnswersTest, PlaybackAndSignInReachEverybody) {
  const RoomStep kSteps[] = {
      {"playback", 0,
       [](BusinessHandler* h) { return h->SetPlayback("rec.bin", true); },
       kCmdPlaybackAnswer, "playback-start 0 rec.bin 0 0", kCmdPlaybackPush,
       "playback-start-push host 0 0"},
      {"playback taken", 1,
       [](BusinessHandler* h) { return h->SetPlayback("mine.bin", true); },
       kCmdPlaybackAnswer, "playback-start -2406 mine.bin 0 0", 0, nullptr},
      {"playback stop", 0,
       [](BusinessHandler* h) { return h->SetPlayback("ignored", false); },
       kCmdPlaybackAnswer, "playback-stop 0 0 0", kCmdPlaybackPush,
       "playback-stop-push host 0 0"},
      {"sign-in period", 0,
       [](BusinessHandler* h) { return h->SetSignIn(true); },
       kCmdSetSignInAnswer, "signin-set 0 1 t", kCmdSetSignInPush,
       "signin-set-push host 1 t"},
      {"sign in", 1, [](BusinessHandler* h) { return h->SignIn(); },
       kCmdSignInAnswer, "signin 0", kCmdSignInPush, "signin-push guest t"},
      {"sign in twice", 1, [](BusinessHandler* h) { return h->SignIn(); },
       kCmdSignInAnswer, "signin -2403", 0, nullptr},
      {"third signs in", 2, [](BusinessHandler* h) { return h->SignIn(); },
       kCmdSignInAnswer, "signin 0", kCmdSignInPush, "signin-push third t"},
      {"records", 0, [](BusinessHandler* h) { return h->QuerySignInRecords(); },
       kCmdSignInListAnswer, "signin-list 0 host [guest,third]", 0, nullptr},
      {"period ends", 0, [](BusinessHandler* h) { return h->SetSignIn(false); },
       kCmdSetSignInAnswer, "signin-set 0 0 t", kCmdSetSignInPush,
       "signin-set-push host 0 t"},
      {"sign in after the end", 2,
       [](BusinessHandler* h) { return h->SignIn(); }, kCmdSignInAnswer,
       "signin -2403", 0, nullptr},
  };
  Run(kSteps, std::size(kSteps));
  for (BusinessTestClient* client : {&host_, &guest_, &third_}) {
    const ConfRunState& run_state = client->store.GetRunState().Get();
    EXPECT_TRUE(run_state.playback_oper().empty());
    EXPECT_EQ(run_state.signin_launcher(), "host");
    EXPECT_GT(run_state.start_time(), 0u);
    EXPECT_GE(run_state.stop_time(), run_state.start_time());
  }
}

TEST_F(BusinessMediaAnswersTest, ServerRecordingTellsTheObservers) {
  const int guest_changes = guest_.run_state_changes;
  const RoomStep kSteps[] = {
      {"start", 0,
       [](BusinessHandler* h) { return h->SetServerRecording(true, true, ""); },
       kCmdServerRecordingAnswer, "rec-start 0 1", kCmdServerRecordingPush,
       "rec-start-push host 1"},
      {"start again", 0,
       [](BusinessHandler* h) { return h->SetServerRecording(true, true, ""); },
       kCmdServerRecordingAnswer, "rec-start -2400 1", 0, nullptr},
  };
  Run(kSteps, std::size(kSteps));
  EXPECT_TRUE(guest_.store.GetRunState().IsServerRecording());
  EXPECT_EQ(guest_.store.GetRunState().Get().server_record_oper(), "host");
  EXPECT_EQ(guest_.run_state_changes, guest_changes + 1);
  EXPECT_EQ(guest_.observer.events.back(), "server record 0 [] host 1");
  // A failed start is reported with its code.
  EXPECT_EQ(host_.observer.events.back(), "server record -2400 [host] host 1");

  // Stopping tells the own observers before anything is sent.
  EXPECT_EQ(host_.handler.SetServerRecording(true, false, "x"), 0);
  EXPECT_EQ(host_.observer.events.back(), "server record 0 [host] host 0");
  const RoomStep kStop[] = {
      {"stop", 0, [](BusinessHandler*) { return 0; }, kCmdServerRecordingAnswer,
       "rec-stop 0 1", kCmdServerRecordingPush, "rec-stop-push host 1"},
  };
  Run(kStop, std::size(kStop));
  EXPECT_FALSE(third_.store.GetRunState().IsServerRecording());
  EXPECT_EQ(third_.observer.events.back(), "server record 0 [host] host 0");

  // An own-record change carries no run state: no room callback, no
  // observer.
  const size_t host_events = host_.observer.events.size();
  const size_t guest_events = guest_.observer.events.size();
  const int changes = guest_.run_state_changes;
  const RoomStep kOwn[] = {
      {"own", 0,
       [](BusinessHandler* h) {
         return h->SetServerRecording(false, true, "t");
       },
       kCmdServerRecordingAnswer, "rec-start 0 0", kCmdServerRecordingPush,
       "rec-start-push host 0"},
      {"705", 1,
       [](BusinessHandler* h) { return h->SetServerRecording705(false, true); },
       kCmdCommand705Answer, "705 0 0 1", kCmdCommand705Push,
       "705-push guest 0 1"},
  };
  Run(kOwn, std::size(kOwn));
  EXPECT_EQ(host_.observer.events.size(), host_events);
  EXPECT_EQ(guest_.observer.events.size(), guest_events);
  EXPECT_EQ(guest_.run_state_changes, changes);
}

// Bodies written by the test: what a server might send.
std::string Body(const BusinessBodyWriter& writer) {
  return writer.packet().substr(8);
}

TEST_F(BusinessMediaAnswersTest, AnswersAndPushesOfOddFormsKeepTheRoom) {
  ConfAttendeeBase stranger;
  stranger.set_account("stranger");
  ConfRunState playing;
  playing.set_mode_flags(kRunStateMediaPlay);
  playing.set_mediaplay_oper("guest");
  ConfVote vote;
  vote.set_vote_id(9);
  FileStore file;
  file.set_filename("f");
  file.set_sharer("guest");
  struct Case {
    const char* name;
    uint16_t command;
    std::string body;
    // The callback line, or empty when nothing is called.
    const char* line;
    // Whether the run state is replaced.
    bool run_state;
  } kCases[] = {
      // 662 without the trailing identity: the room changes, the own
      // flags do not.
      {"662 short form", kCmdMediaPlayStateAnswer,
       Body(BusinessBodyWriter().I32(0).Bool(true).I32(0).Record(playing)),
       "play-state 0 1 0 0", true},
      {"660 from a stranger", kCmdMediaPlayPush,
       Body(BusinessBodyWriter()
                .Record(stranger)
                .U32(512)
                .Str("p")
                .I32(1)
                .Bool(true)
                .Record(playing)),
       "", true},
      {"669 from a stranger", kCmdSignInPush,
       Body(BusinessBodyWriter().Str("stranger").U64(5)), "", false},
      {"666 from a stranger", kCmdSetSignInPush,
       Body(BusinessBodyWriter().Str("stranger")), "", false},
      {"720 from a stranger", 720,
       Body(BusinessBodyWriter().Record(stranger).Record(vote)), "", false},
      {"794 failed still lists", 794,
       Body(BusinessBodyWriter().I32(-2000).I32(1).Record(file)),
       "file-list -2000 [file:f/guest]", false},
      {"797 of the own file", 797,
       Body(BusinessBodyWriter().Record(stranger).Record(file)),
       "file-download-push file:f/guest", false},
      {"711", kCmdRecordServerState,
       Body(BusinessBodyWriter().U32(4).Bool(true).I32(7)), "rec-server 4 1",
       false},
      {"704 own flags of a stranger", kCmdServerRecordingPush,
       Body(BusinessBodyWriter()
                .Record(stranger)
                .Bool(false)
                .Bool(true)
                .Str("")
                .U32(1)),
       "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    guest_.store.SetRunState(QConfRunState());
    const size_t calls = MediaCalls(guest_).size();
    const std::string own = guest_.own().SerializeAsString();
    guest_.handler.OnPdu(c.command,
                         reinterpret_cast<const uint8_t*>(c.body.data()),
                         c.body.size());
    if (*c.line) {
      ASSERT_EQ(MediaCalls(guest_).size(), calls + 1);
      EXPECT_EQ(MediaCalls(guest_).back(), c.line);
    } else {
      EXPECT_EQ(MediaCalls(guest_).size(), calls);
    }
    EXPECT_EQ(guest_.own().SerializeAsString(), own);
    EXPECT_EQ(guest_.store.GetRunState().IsMediaPlaying(), c.run_state);
  }
  EXPECT_EQ(guest_.observer.events.back(), "download applied f");
}

TEST_F(BusinessMediaAnswersTest, BodiesCutShortChangeNothing) {
  ConfAttendeeBase guest = guest_.own().base();
  guest.set_sequence(guest.sequence() + 5);
  ConfRunState playing;
  playing.set_mode_flags(kRunStateMediaPlay);
  playing.set_mediaplay_oper("guest");
  ConfVote vote;
  vote.set_vote_id(3);
  vote.set_topic("t");
  FileStore file;
  file.set_filename("f");
  SigninInfo signin;
  signin.set_account("host");
  const struct {
    uint16_t command;
    std::string body;
  } kCases[] = {
      {kCmdMediaPlayAnswer, Body(BusinessBodyWriter()
                                     .I32(0)
                                     .Str("p")
                                     .I32(1)
                                     .Bool(true)
                                     .Record(guest)
                                     .U32(512)
                                     .Record(playing))},
      {kCmdMediaPlayPush, Body(BusinessBodyWriter()
                                   .Record(guest)
                                   .U32(512)
                                   .Str("p")
                                   .I32(1)
                                   .Bool(true)
                                   .Record(playing))},
      {kCmdMediaPlayStatePush, Body(BusinessBodyWriter()
                                        .Record(guest)
                                        .Bool(true)
                                        .I32(0)
                                        .Record(playing)
                                        .U32(512))},
      {kCmdPlaybackAnswer, Body(BusinessBodyWriter()
                                    .I32(0)
                                    .Str("p")
                                    .Bool(true)
                                    .Record(guest)
                                    .U32(512)
                                    .Record(playing))},
      {kCmdCommand699Answer, Body(BusinessBodyWriter()
                                      .I32(0)
                                      .Bool(true)
                                      .I32(0)
                                      .Record(playing)
                                      .Record(guest)
                                      .U32(512))},
      {kCmdSetSignInAnswer,
       Body(BusinessBodyWriter().I32(0).I32(1).Record(playing))},
      {kCmdSetSignInPush,
       Body(BusinessBodyWriter().Str("host").I32(1).Record(playing))},
      {kCmdSignInListAnswer,
       Body(BusinessBodyWriter().I32(0).I32(1).Record(signin))},
      {kCmdServerRecordingAnswer,
       Body(BusinessBodyWriter().I32(0).Bool(true).Bool(true).Str("x").Record(
           playing))},
      {kCmdServerRecordingPush, Body(BusinessBodyWriter()
                                         .Record(guest)
                                         .Bool(true)
                                         .Bool(true)
                                         .Str("x")
                                         .Record(playing))},
      {720, Body(BusinessBodyWriter().Record(guest).Record(vote))},
      {740, Body(BusinessBodyWriter().I32(0).U64(1).I32(1).Record(vote))},
      {785, Body(BusinessBodyWriter().I32(0).Record(file).StrList({"a"}))},
      {800, Body(BusinessBodyWriter().Record(guest).Record(file).StrList(
                {"a", "b"}))},
      {804, Body(BusinessBodyWriter()
                     .I32(0)
                     .Record(file)
                     .Bool(true)
                     .Bool(true)
                     .I32(1)
                     .Record(FileDownloadState()))},
      {748, Body(BusinessBodyWriter().I32(0).Record(ConfGroup()))},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    // Every proper prefix of the body.
    for (size_t n = 0; n < c.body.size(); ++n) {
      guest_.store.SetRunState(QConfRunState());
      const size_t calls = MediaCalls(guest_).size();
      const int changes = guest_.run_state_changes;
      const std::string own = guest_.own().SerializeAsString();
      guest_.handler.OnPdu(c.command,
                           reinterpret_cast<const uint8_t*>(c.body.data()), n);
      EXPECT_EQ(MediaCalls(guest_).size(), calls) << n;
      EXPECT_EQ(guest_.run_state_changes, changes) << n;
      EXPECT_EQ(guest_.own().SerializeAsString(), own) << n;
      EXPECT_FALSE(guest_.store.GetRunState().IsMediaPlaying()) << n;
    }
    // The whole body is taken.
    const size_t calls = MediaCalls(guest_).size();
    guest_.handler.OnPdu(c.command,
                         reinterpret_cast<const uint8_t*>(c.body.data()),
                         c.body.size());
    EXPECT_EQ(MediaCalls(guest_).size(), calls + 1);
  }
}

}  // namespace
}  // namespace conf
