/*
 * Defines RoomCollaboration's constructor and destructor out of line, both defaulted.
 */
#include "tests/server/room_collaboration.h"

namespace testserver {

RoomCollaboration::RoomCollaboration() = default;
RoomCollaboration::~RoomCollaboration() = default;

}  // namespace testserver
