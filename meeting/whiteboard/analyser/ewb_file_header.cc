/*
 * Reads and writes the header fields in the same fixed order, so the two functions must change
 * together: a field moved in one shifts what the other sees. The attributes go field by field
 * because the file stores the source size first and the data version last.
 */
#include "meeting/whiteboard/analyser/ewb_file_header.h"

#include "meeting/whiteboard/common/ewb_file_format.h"

namespace wb {

bool ReadEWBFileHeader(base::ByteStream& in, EWBFileHeader* header) {
  in.ReadString(header->magic);
  in.ReadString(header->version);
  // Checked before the integers, so a foreign file is refused without its later bytes being taken
  // as sizes. Magic and version in the caller's header are already overwritten by then.
  if (header->magic != ewb::kMagic ||
      !ewb::IsReadableVersion(header->version)) {
    return false;
  }
  header->kind = in.ReadInt32();
  header->kindExtra = in.ReadInt32();
  header->width = in.ReadInt32();
  header->height = in.ReadInt32();
  header->pageCount = in.ReadInt32();
  header->attributes.set_source_size(in.ReadInt64());
  uint8_t* bytes = header->attributes.bytes;
  in.ReadBytes(bytes + WBDocAttributes::kExtensionOffset,
               WBDocAttributes::kExtensionSize);
  in.ReadBytes(bytes + WBDocAttributes::kPasswordOffset,
               WBDocAttributes::kPasswordSize);
  in.ReadBytes(bytes + WBDocAttributes::kVersionOffset,
               WBDocAttributes::kVersionSize);
  return true;
}

// Magic and version are written as given, unchecked; the reader refuses a file whose values it
// does not accept.
void WriteEWBFileHeader(base::ByteStream& out, const EWBFileHeader& header) {
  out.WriteString(header.magic);
  out.WriteString(header.version);
  out.WriteInt32(header.kind);
  out.WriteInt32(header.kindExtra);
  out.WriteInt32(header.width);
  out.WriteInt32(header.height);
  out.WriteInt32(header.pageCount);
  out.WriteInt64(header.attributes.source_size());
  const uint8_t* bytes = header.attributes.bytes;
  out.WriteBytes(bytes + WBDocAttributes::kExtensionOffset,
                 WBDocAttributes::kExtensionSize);
  out.WriteBytes(bytes + WBDocAttributes::kPasswordOffset,
                 WBDocAttributes::kPasswordSize);
  out.WriteBytes(bytes + WBDocAttributes::kVersionOffset,
                 WBDocAttributes::kVersionSize);
}

}  // namespace wb
