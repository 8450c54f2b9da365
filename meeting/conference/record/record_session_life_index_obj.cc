/*
 * Converts one session-life record to and from its stream form and compares two records by value.
 * Read and Write handle the fields in one order, so a change to either needs the same change in
 * the other.
 */
#include "meeting/conference/record/record_session_life_index_obj.h"

#include "core/jbase/byte_stream.h"

namespace rec {

void RecordSessionLifeIndexObj::Read(base::ByteStream& stream) {
  // Everything is parsed into locals first: if a read throws on short input, the object keeps its
  // old values.
  const uint32_t id = stream.ReadUInt32();
  const int32_t kind_word = stream.ReadInt32();
  const int32_t type = stream.ReadInt32();
  const int64_t at = stream.ReadInt64();
  std::string first;
  std::string second;
  std::string spare;
  stream.ReadString(first);
  stream.ReadString(second);
  stream.ReadString(spare);
  session_id = id;
  // Undoes Write's packing: kind 2 with subflag 1 is stored as 258 and splits into 2 and 1 again.
  kind = static_cast<uint8_t>(kind_word & 0xFF);
  subflag = static_cast<uint8_t>((kind_word >> 8) & 0xFF);
  object_type = static_cast<uint32_t>(type);
  time = at;
  first_name = std::move(first);
  second_name = std::move(second);
  reserved = std::move(spare);
}

void RecordSessionLifeIndexObj::Write(base::ByteStream& stream) const {
  stream.WriteUInt32(session_id);
  stream.WriteInt32(static_cast<int32_t>(kind | (subflag << 8)));
  stream.WriteInt32(static_cast<int32_t>(object_type));
  stream.WriteInt64(time);
  stream.WriteString(first_name);
  stream.WriteString(second_name);
  stream.WriteString(reserved);
}

bool RecordSessionLifeIndexObj::operator==(
    const RecordSessionLifeIndexObj& other) const {
  return time == other.time && session_id == other.session_id &&
         kind == other.kind && subflag == other.subflag &&
         object_type == other.object_type && first_name == other.first_name &&
         second_name == other.second_name && reserved == other.reserved;
}

}  // namespace rec
