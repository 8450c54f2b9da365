/*
 * Hands each group of parts to the session it belongs to; the members are built in the order the
 * class declares them and destroyed in reverse.
 */
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"

#include <utility>

namespace conf {

// The chat and layout sessions get no QObject parent: they are members, and a parent would delete
// them too.
ConferenceSession::ConferenceSession(RecordingSession::Modules modules,
                                     RecordingSession::FileNamer namer,
                                     VoteParts votes,
                                     ChatParts chat,
                                     RosterModel::Parts roster,
                                     LayoutSyncSession::Parts layout_sync)
    : recording_(modules, std::move(namer)),
      roster_(roster.wrapper, roster.engine),
      votes_(votes.business, votes.wrapper, votes.room),
      chat_(chat.business, chat.wrapper, chat.room),
      layout_sync_(layout_sync.business,
                   layout_sync.wrapper,
                   layout_sync.room) {}

// The chat and layout sessions get null pointers here and fall back on their empty rooms.
ConferenceSession::ConferenceSession(RecordingSession::Modules modules,
                                     RecordingSession::FileNamer namer)
    : ConferenceSession(modules, std::move(namer), VoteParts(), ChatParts()) {}

ConferenceSession::~ConferenceSession() = default;

}  // namespace conf
