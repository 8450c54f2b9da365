// The conference's concern objects, owned together for one conference
// client: made by the data center with the engine's interfaces once they
// exist, handed to the frames and windows that show them, and destroyed
// before those interfaces go. So far the local recordings, the room's
// attendees, the votes, the text chat and the layout synchronisation.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_CONFERENCE_SESSION_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_CONFERENCE_SESSION_H_

#include "meeting/conference/ui/brivantel_wrapper/session/chat_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/recording_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/roster_model.h"
#include "meeting/conference/ui/brivantel_wrapper/session/vote_session.h"

namespace conf {

class ConferenceSession {
 public:
  // What the vote session follows and asks; each may be null.
  struct VoteParts {
    Business* business = nullptr;
    ConfBusinessWrapper* wrapper = nullptr;
    VoteSession::Room* room = nullptr;
  };
  // What the chat session follows and asks; each may be null.
  struct ChatParts {
    Business* business = nullptr;
    ConfBusinessWrapper* wrapper = nullptr;
    ChatSession::Room* room = nullptr;
  };

  // Each of the modules may be null; `namer` names the record files.
  ConferenceSession(
      RecordingSession::Modules modules,
      RecordingSession::FileNamer namer,
      VoteParts votes,
      ChatParts chat,
      RosterModel::Parts roster = RosterModel::Parts(),
      LayoutSyncSession::Parts layout_sync = LayoutSyncSession::Parts());
  // Without votes, chat, attendees and synchronisation.
  ConferenceSession(RecordingSession::Modules modules,
                    RecordingSession::FileNamer namer);
  ConferenceSession(const ConferenceSession&) = delete;
  ConferenceSession& operator=(const ConferenceSession&) = delete;
  ~ConferenceSession();

  RecordingSession* recording() { return &recording_; }
  RosterModel* roster() { return &roster_; }
  VoteSession* votes() { return &votes_; }
  ChatSession* chat() { return &chat_; }
  LayoutSyncSession* layout_sync() { return &layout_sync_; }

 private:
  RecordingSession recording_;
  // Before the sessions that follow the same wrapper, so that it hears of
  // an attendee change first.
  RosterModel roster_;
  VoteSession votes_;
  ChatSession chat_;
  LayoutSyncSession layout_sync_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_CONFERENCE_SESSION_H_
