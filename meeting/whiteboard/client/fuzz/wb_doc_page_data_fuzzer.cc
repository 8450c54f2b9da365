// Fuzzer-made page data and item commands from the room for a three-page
// document whose first page has its content: nothing may crash, the first
// page's region of the storage never changes, and after every
// command each page has unique item ids, a state from 0 to 4, no received
// chunks once loaded, and the document's regions stay within their bound.
//
// Input: a sequence of commands, each a kind byte and a page byte, then
//   0 PostPageData: u32 index, i32 total, i32 end offset, u16 length, bytes;
//   1 AddItem chunk: u16 id, i32 index, i32 total, i32 end offset, u16
//     length, bytes;
//   2 DeleteItem, 3 MoveItem (u16 id, i32 version), 4 OrderItem (u16 id,
//     u16 anchor), 5 a page-data request and the digest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_engine_context.h"
#include "meeting/whiteboard/common/page_data_builder.h"
#include "meeting/whiteboard/common/page_side_tables.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"

namespace {

void Check(bool condition) {
  if (!condition)
    abort();
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Has(size_t n) const { return at_ + n <= size_; }
  uint8_t U8() { return Has(1) ? data_[at_++] : 0; }
  uint16_t U16() {
    if (!Has(2))
      return static_cast<uint16_t>(at_ = size_);
    const uint16_t v = base::ByteStream::ReadUInt16At(data_, at_);
    at_ += 2;
    return v;
  }
  int32_t I32() {
    if (!Has(4))
      return static_cast<int32_t>(at_ = size_);
    const int32_t v = base::ByteStream::ReadInt32At(data_, at_);
    at_ += 4;
    return v;
  }
  scoped_refptr<base::WrappedMemory> Bytes() {
    size_t n = U16();
    n = std::min(n, size_ - at_);
    auto block =
        wb::MakeBlock(std::vector<uint8_t>(data_ + at_, data_ + at_ + n));
    at_ += n;
    return block;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

wb::WBItemKey Key(uint16_t id, int32_t version = 1) {
  wb::WBItemKey key;
  key.id = wb::WBID(id, "bob");
  key.modifier = "bob";
  key.version = version;
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wb::WBEngineContext context;
  context.set_user_id("alice");
  wb::WBClientLimits limits;
  limits.maxDocumentData = 1 << 20;
  limits.maxQueuedBytes = 1 << 20;
  context.set_limits(limits);
  wb::NewDocCommand new_doc;
  new_doc.info.doc = wb::WBID(1, "bob");
  for (int32_t i = 0; i < 3; ++i) {
    wb::WBPageInfo page;
    page.page = wb::WBID(10 + i, "bob");
    new_doc.pages.push_back(page);
  }
  auto doc = std::make_unique<wb::WBClientDoc>(&context, new_doc.info);
  Check(doc->Load(new_doc, false, true));

  // The first page's content, from a page of sample items.
  {
    wb::WBClientDoc scratch(&context, new_doc.info);
    Check(scratch.Load(new_doc, false, true));
    auto* source = static_cast<wb::WBClientPage*>(scratch.GetPage(0));
    for (uint32_t type = 0; type < 14; type += 4)
      source->mutable_items().push_back(wb::test::MakeSampleItem(type, type));
    wb::WBPageDataBuilder builder(source->SerializeItems());
    builder.PrependCount();
    for (wb::WBPageData& chunk :
         builder.CutAll(new_doc.info.doc, new_doc.pages[0].page)) {
      wb::PostPageDataCommand command;
      command.chunk = std::move(chunk);
      Check(doc->ApplyPostPageData(command) == 0);
    }
  }
  auto* first = static_cast<wb::WBClientPage*>(doc->GetPage(0));
  Check(first->IsLoaded());
  const int64_t first_size = doc->next_data_offset();
  const std::vector<uint8_t> first_bytes(doc->storage()->Data(),
                                         doc->storage()->Data() + first_size);

  Input in(data, size);
  while (in.Has(2)) {
    const uint8_t kind = in.U8() % 6;
    const int32_t page_index = in.U8() % 3;
    const wb::WBID page_id =
        new_doc.pages[static_cast<size_t>(page_index)].page;
    switch (kind) {
      case 0: {
        wb::PostPageDataCommand command;
        command.chunk.doc = new_doc.info.doc;
        command.chunk.page = page_id;
        command.chunk.index = static_cast<uint32_t>(in.I32());
        command.chunk.total = in.I32();
        command.chunk.endOffset = in.I32();
        command.chunk.data = in.Bytes();
        doc->ApplyPostPageData(command);
        break;
      }
      case 1: {
        wb::AddItemCommand command;
        command.item.item = Key(in.U16());
        command.item.page = page_id;
        command.index = in.I32();
        command.total = in.I32();
        command.endOffset = in.I32();
        command.data = in.Bytes();
        doc->HandleItemCommand(command);
        break;
      }
      case 2: {
        wb::DeleteItemCommand command;
        command.page = page_id;
        command.items.push_back(Key(in.U16()));
        doc->HandleItemCommand(command);
        break;
      }
      case 3: {
        wb::MoveItemCommand command;
        command.page = page_id;
        const uint16_t id = in.U16();
        command.moves.push_back({Key(id, in.I32()), 1, 2, 3, 4});
        doc->HandleItemCommand(command);
        break;
      }
      case 4: {
        wb::OrderItemCommand command;
        command.page = page_id;
        command.item = Key(in.U16());
        command.neighbour = Key(in.U16());
        doc->HandleItemCommand(command);
        break;
      }
      default: {
        bool found = false;
        std::vector<wb::WBPageData> chunks;
        doc->GetPageChunks(page_id, &found, &chunks);
        Check(found);
        wb::WBPageSummary digest;
        static_cast<wb::WBClientPage*>(doc->GetPage(page_index))
            ->FillDigest(&digest, false);
        break;
      }
    }
    Check(doc->next_data_offset() <= limits.maxDocumentData);
    for (int32_t i = 0; i < 3; ++i) {
      auto* page = static_cast<wb::WBClientPage*>(doc->GetPage(i));
      Check(page->GetState() >= 0 && page->GetState() <= 4);
      if (page->IsLoaded())
        Check(
            !wb::PageSideTables::GetReceivedPageData(page->side_key(), false));
      std::set<std::pair<int32_t, std::string>> ids;
      for (const auto& item : page->items())
        Check(ids.insert({item->GetKey().id.number, item->GetKey().id.owner})
                  .second);
    }
  }
  Check(std::equal(first_bytes.begin(), first_bytes.end(),
                   doc->storage()->Data()));
  return 0;
}
