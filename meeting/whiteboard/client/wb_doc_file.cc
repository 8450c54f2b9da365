#include "meeting/whiteboard/client/wb_doc_file.h"

#include <cstring>
#include <limits>

#include "base/ref_counted.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/releasable_memory.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/ewb_file_format.h"

namespace wb {

EWBFileHeader MakeEWBFileHeader(const WBDocInfo& info, int32_t page_count) {
  EWBFileHeader header;
  header.magic = ewb::kMagic;
  header.version = ewb::kVersion;
  header.kind = info.kind;
  header.kindExtra = info.value1;
  header.width = info.value2;
  header.height = info.value3;
  header.pageCount = page_count;
  header.attributes = MakeWBDocAttributes(info);
  return header;
}

void WriteEWBPageData(base::ByteStream& out, WBPageDataBuilder& page) {
  page.PrependCount();
  const int64_t total = page.TotalSize();
  if (total > std::numeric_limits<int32_t>::max())
    throw new base::ByteStream::Exception("WriteEWBPageData", "page too large");
  out.WriteInt32(static_cast<int32_t>(total));
  int64_t offset = 0;
  while (offset < total) {
    int kind = 0;
    scoped_refptr<base::WrappedMemory> chunk = page.NextChunk(offset, &kind);
    const int32_t size = chunk ? chunk->size() : 0;
    if (size <= 0)
      throw new base::ByteStream::Exception("WriteEWBPageData", "short page");
    const base::ReleasableMemory bytes = chunk->data();
    out.WriteBytes(bytes.data(), static_cast<size_t>(size));
    offset += size;
  }
}

bool HasEWBExtension(const std::string& path) {
  const size_t name = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (name != std::string::npos && dot < name))
    return false;
  std::string extension = path.substr(dot);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return extension == ewb::kExtension;
}

}  // namespace wb
