/*
 * Keeps two maps, one mask per stream and one level per connection and stream, and picks from them
 * the layer that a subscriber gets. Registrations and updates write the maps; the filter only
 * reads them, so a change takes effect with the next packet.
 */
#include "tests/server/video_data_relay.h"

#include <algorithm>

#include "tests/server/data_server_commands.h"

namespace testserver {

bool VideoDataRelay::OnShower(Connection* connection,
                              uint16_t command,
                              uint32_t stream_id,
                              int32_t value) {
  switch (command) {
    case kRegisterShower:
      masks_[stream_id] = value;
      return true;
    case kUnregisterShower:
      masks_.erase(stream_id);
      return true;
    case kRegisterPreviewer:
      // Stored before the hold check, so a held-back request already filters; its repeat
      // overwrites the same entry.
      levels_[{connection, stream_id}] = value;
      if (held_answers_ > 0) {
        --held_answers_;
        return false;
      }
      return true;
    case kUnregisterPreviewer:
      levels_.erase({connection, stream_id});
      return true;
  }
  return true;
}

void VideoDataRelay::OnUpdate(Connection* connection,
                              uint16_t command,
                              uint32_t stream_id,
                              int32_t value) {
  if (command == kUpdateShower) {
    // An update without a registration is ignored; inserting here would start filtering for that
    // stream.
    auto mask = masks_.find(stream_id);
    if (mask != masks_.end())
      mask->second = value;
  } else if (command == kUpdatePreviewer) {
    auto level = levels_.find({connection, stream_id});
    if (level != levels_.end())
      level->second = value;
  }
}

bool VideoDataRelay::Passes(Connection* subscriber,
                            uint32_t stream_id,
                            int32_t layer) const {
  auto level = levels_.find({subscriber, stream_id});
  auto mask = masks_.find(stream_id);
  // Until both sides have registered, every layer passes.
  if (level == levels_.end() || mask == masks_.end())
    return true;
  const int32_t sent = mask->second;
  // A peer may ask for any level; only the three layers exist.
  const int32_t wanted = std::clamp(level->second, 0, kLayerCount - 1);
  int32_t chosen = -1;
  // Lower numbers are tried first: mask 0b101 with level 1 gives layer 0, not 2.
  for (int32_t i = wanted; i >= 0 && chosen < 0; --i) {
    if (sent & (1 << i))
      chosen = i;
  }
  for (int32_t i = wanted + 1; i < kLayerCount && chosen < 0; ++i) {
    if (sent & (1 << i))
      chosen = i;
  }
  // A mask with none of the three bits filters nothing.
  return chosen < 0 || chosen == layer;
}

void VideoDataRelay::OnClosed(Connection* connection) {
  // Keys hold raw pointers, so a later connection at the same address must not find old levels.
  for (auto it = levels_.begin(); it != levels_.end();) {
    if (it->first.first == connection)
      it = levels_.erase(it);
    else
      ++it;
  }
}

int32_t VideoDataRelay::LevelOf(Connection* subscriber,
                                uint32_t stream_id) const {
  auto level = levels_.find({subscriber, stream_id});
  // Returns the level unclamped, as stored.
  return level == levels_.end() ? -1 : level->second;
}

}  // namespace testserver
