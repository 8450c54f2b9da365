// The writing side of the whiteboard document file: the header assembled
// from a document's description (written by the analysers' header writer,
// beside its reader), and the page records. The page data goes
// out chunk by chunk straight from the item records, so a page is never
// assembled in one buffer. Every write throws the byte stream's exception
// when it fails.
#ifndef MEETING_WHITEBOARD_CLIENT_WB_DOC_FILE_H_
#define MEETING_WHITEBOARD_CLIENT_WB_DOC_FILE_H_

#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"
#include "meeting/whiteboard/analyser/ewb_file_header.h"
#include "meeting/whiteboard/common/page_data_builder.h"
#include "meeting/whiteboard/common/wb_records.h"

namespace wb {

// The header of a file of `info` with `page_count` pages.
EWBFileHeader MakeEWBFileHeader(const WBDocInfo& info, int32_t page_count);

// L and the page data of a page whose item records `page` holds (its count
// block is put in front here). Throws as well when the data does not fit an
// int32 length.
void WriteEWBPageData(base::ByteStream& out, WBPageDataBuilder& page);

// True when the extension of the file name (from its last dot) is the
// whiteboard file's, in any case.
bool HasEWBExtension(const std::string& path);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_CLIENT_WB_DOC_FILE_H_
