// EWBFileHeader: the header of a whiteboard document file as its reader (the
// file analyser) and its writer (a document's save) see it, with the one
// reading and the one writing of its fields in file order (layout:
// meeting/whiteboard/common/ewb_file_format.h).
#ifndef MEETING_WHITEBOARD_ANALYSER_EWB_FILE_HEADER_H_
#define MEETING_WHITEBOARD_ANALYSER_EWB_FILE_HEADER_H_

#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"
#include "meeting/whiteboard/common/wb_doc_attributes.h"

namespace wb {

struct EWBFileHeader {
  std::string magic;
  std::string version;
  int32_t kind = 0;
  int32_t kindExtra = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pageCount = 0;
  // Data version, source extension, open password and source size, in the
  // order a document keeps them.
  WBDocAttributes attributes;
};

// Throws the stream's exception on a read past the end. False (and the
// fields after the version unread) for a file that is not a whiteboard
// file: another magic, or a version below the lowest readable one.
bool ReadEWBFileHeader(base::ByteStream& in, EWBFileHeader* header);

// In file order: magic, version, the five integers, source size, source
// extension, open password, data version. Throws when a write fails.
void WriteEWBFileHeader(base::ByteStream& out, const EWBFileHeader& header);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_EWB_FILE_HEADER_H_
