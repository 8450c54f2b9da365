#include "meeting/whiteboard/analyser/wb_ewb_analyser.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/ref_counted.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/wrapped_memory_adapter.h"
#include "core/jbase/wrapped_memory_mapped_file.h"
#include "meeting/whiteboard/analyser/ewb_file_header.h"
#include "meeting/whiteboard/common/ewb_file_format.h"

namespace wb {

namespace {

// A page's item records hold no item: too short for the count, or a count
// of 0.
bool IsEmptyPage(const uint8_t* records, int32_t length) {
  return length < 4 || base::ByteStream::ReadUInt32At(records, 0) == 0;
}

}  // namespace

WBEWBAnalyser::WBEWBAnalyser() : ProcessWideInstance(this) {}

WBEWBAnalyser::~WBEWBAnalyser() = default;

void WBEWBAnalyser::StartAnalyse(int task_id,
                                 const base::FilePath& file,
                                 const std::string&,
                                 int,
                                 int,
                                 int) {
  const WBDocAttributes no_attributes;
  auto mapping = base::MakeRefCounted<base::WrappedMemoryMappedFile>(file);
  if (!mapping->IsValid()) {
    NotifyTaskBegin(task_id, -1, 0, 0, &no_attributes);
    return;
  }
  const int64_t file_size = mapping->size();
  // Held while the stream reads; the page windows keep the mapping itself.
  const base::ReleasableMemory bytes = mapping->data();
  base::ByteStream in(bytes.data(), static_cast<size_t>(file_size));

  EWBFileHeader header;
  bool valid = false;
  try {
    valid = ReadEWBFileHeader(in, &header);
  } catch (base::ByteStream::Exception* e) {
    delete e;
  }
  if (!valid) {
    NotifyTaskBegin(task_id, -1, 0, 0, &no_attributes);
    return;
  }
  // The stored source size is not trusted: the file's real size replaces it.
  header.attributes.set_source_size(file_size);
  if (!NotifyTaskBegin(task_id, 0, header.kind, header.kindExtra,
                       &header.attributes)) {
    return;
  }
  // The header's count is outside input: report no more pages than the rest
  // of the file can hold. A larger claim still fails below, at the first
  // page that is not there.
  const int64_t room =
      (file_size - static_cast<int64_t>(in.Tell())) / ewb::kPageRecordHead;
  const int declared = std::max(header.pageCount, 0);
  NotifyPageNums(task_id, static_cast<int>(std::min<int64_t>(declared, room)));

  for (int i = 0; i < declared; ++i) {
    int32_t step_count = 0;
    int32_t length = 0;
    int64_t offset = 0;
    try {
      step_count = in.ReadInt32();
      length = in.ReadInt32();
      offset = static_cast<int64_t>(in.Tell());
      // A window outside the mapping is never made.
      if (length < 0 || length > file_size - offset) {
        NotifyTaskEnd(task_id, -1);
        return;
      }
      in.SetPosition(static_cast<size_t>(offset + length));
    } catch (base::ByteStream::Exception* e) {
      delete e;
      NotifyTaskEnd(task_id, -1);
      return;
    }

    auto page = std::make_unique<AnalysedPage>();
    page->pageIndex = i;
    page->taskId = task_id;
    page->width = header.width;
    page->height = header.height;
    page->stepCount = step_count;
    page->primaryData = base::MakeRefCounted<base::WrappedMemoryAdapter>(
        mapping, offset, length);
    if (!NotifyTaskProgress(std::move(page))) {
      return;
    }
    // The pause spaces the pages that carry items; a page without any
    // costs nothing to show, so a file of many empty pages is not slowed
    // to a crawl by it.
    if (i + 1 < declared && !IsEmptyPage(bytes.data() + offset, length)) {
      PauseBetweenPages();
    }
  }
  NotifyTaskEnd(task_id, 0);
}

}  // namespace wb
