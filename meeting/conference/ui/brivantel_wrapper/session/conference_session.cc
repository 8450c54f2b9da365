#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"

#include <utility>

namespace conf {

ConferenceSession::ConferenceSession(Record* record,
                                     RecordingSession::FileNamer namer)
    : recording_(record, std::move(namer)) {}

ConferenceSession::~ConferenceSession() = default;

}  // namespace conf
