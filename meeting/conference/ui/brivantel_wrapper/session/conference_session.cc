#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"

#include <utility>

namespace conf {

ConferenceSession::ConferenceSession(RecordingSession::Modules modules,
                                     RecordingSession::FileNamer namer,
                                     VoteParts votes)
    : recording_(modules, std::move(namer)),
      votes_(votes.business, votes.wrapper, votes.room) {}

ConferenceSession::ConferenceSession(RecordingSession::Modules modules,
                                     RecordingSession::FileNamer namer)
    : ConferenceSession(modules, std::move(namer), VoteParts()) {}

ConferenceSession::~ConferenceSession() = default;

}  // namespace conf
