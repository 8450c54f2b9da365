#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"

#include <utility>

namespace conf {

ConferenceSession::ConferenceSession(RecordingSession::Modules modules,
                                     RecordingSession::FileNamer namer)
    : recording_(modules, std::move(namer)) {}

ConferenceSession::~ConferenceSession() = default;

}  // namespace conf
