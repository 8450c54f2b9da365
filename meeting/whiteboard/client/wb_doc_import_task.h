// WBDocImportTask: one document being made from an analysis (a file, image
// data or a new empty document). It collects what the analyser reports
// (the document's kind and description, then its pages one by one), owns
// the new document until the engine adopts it on the room's echo of its
// NewDoc, and then uploads every page's data to the room as PostPageData
// chunks, one chunk per call: the engine sends the next chunk only when the
// previous one has come back, so at most one is in flight.
//
// The engine decides when each step happens; UI thread only.
#ifndef MEETING_WHITEBOARD_CLIENT_WB_DOC_IMPORT_TASK_H_
#define MEETING_WHITEBOARD_CLIENT_WB_DOC_IMPORT_TASK_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/analyser/analyse_observer.h"
#include "meeting/whiteboard/analyser/wb_analyser_interfaces.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_client_page.h"
#include "meeting/whiteboard/common/page_data_builder.h"
#include "meeting/whiteboard/common/wb_records.h"

namespace wb {

class WBEngineContext;

class WBDocImportTask {
 public:
  enum State : int32_t {
    kAnalysing = 1,
    // Analysed; NewDoc sent.
    kAnalysed = 2,
    kUploading = 3,
    // The engine stopped during the upload.
    kInterrupted = 4,
    // Analysed while not connected: NewDoc waits for the next SyncWB.
    kAnalysedOffline = 5,
  };

  // One analysed page and, while its upload runs, its page data.
  struct PageUploadEntry {
    std::unique_ptr<WBClientPage> page;
    // None until the page's upload starts.
    std::unique_ptr<WBPageDataBuilder> pending;
    // 0 when nothing is pending.
    int64_t total = 0;
  };

  // Takes over the caller's reference on `analyser_task` (given back on the
  // analysis's end or the task's destruction); `context` outlives the task.
  // The entries' pages stay on the document after the engine adopts it: the
  // engine ends the task before it deletes the document.
  WBDocImportTask(WBEngineContext* context,
                  IWBAnalyser* analyser_task,
                  int analyser_task_id,
                  const WBDocInfo& info);
  WBDocImportTask(const WBDocImportTask&) = delete;
  WBDocImportTask& operator=(const WBDocImportTask&) = delete;
  // Deletes a document not yet adopted and cancels a running analysis.
  ~WBDocImportTask();

  // The analyser's first report: on success the document is made from the
  // description; otherwise the analysis is cancelled and no document made.
  void OnTaskBegin(const AnalyseTaskBegin& begin);
  // Sizes the entries; false (nothing sized) for more pages than the
  // engine's bound.
  bool SetPageCount(int32_t count);
  // One analysed page; records for a filled or unknown slot, or after the
  // document or the analysis is gone, are ignored.
  void AddPage(const AnalysedPage& record);
  // Starts (or resumes) the upload at the page with `page_id` (the first
  // when none or unknown) with chunk `chunk_index`; nothing while uploading.
  void StartUpload(const WBID& page_id, int32_t chunk_index);
  // Sends one chunk of page `page_index`: with `offset` -1 the chunk of
  // that index from the start, else the chunk that starts at `offset`.
  // False when nothing could be cut there.
  bool SendChunk(int32_t page_index, int64_t offset, int32_t chunk_index);
  void SendPostPageData(const WBID& page_id,
                        int32_t chunk_index,
                        int32_t total,
                        int32_t end_offset,
                        scoped_refptr<base::WrappedMemory> data,
                        int32_t kind);
  // The pages as a NewDoc lists them.
  std::vector<WBPageInfo> GetPageDescs() const;
  // The index of the page with id number `number`, or -1.
  int32_t FindPageIndex(int32_t number) const;

  // Hands the document to the engine.
  std::unique_ptr<WBClientDoc> TakeDoc() { return std::move(doc_); }
  WBClientDoc* doc() const { return doc_.get(); }
  const WBDocInfo& info() const { return info_; }
  int32_t state() const { return state_; }
  void set_state(int32_t state) { state_ = state; }
  int analyser_task_id() const { return analyserTaskId_; }
  bool has_analyser() const { return analyser_ != nullptr; }
  // Cancels the analysis (when still held) and gives the handle back.
  void ReleaseAnalyser();
  const std::vector<PageUploadEntry>& entries() const { return entries_; }
  const std::string& option_text() const { return optionText_; }
  void set_option_text(const std::string& text) { optionText_ = text; }
  uint8_t flag1() const { return flag1_; }
  uint8_t flag2() const { return flag2_; }
  void set_flag2(uint8_t flag) { flag2_ = flag; }

 private:
  WBEngineContext* const context_;
  uint8_t flag1_ = 1;
  uint8_t flag2_ = 1;
  std::string optionText_;
  int32_t state_ = kAnalysing;
  WBDocInfo info_;
  std::unique_ptr<WBClientDoc> doc_;
  std::vector<PageUploadEntry> entries_;
  std::unordered_map<int32_t, int32_t> pageIndex_;
  const int analyserTaskId_;
  IWBAnalyser* analyser_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_CLIENT_WB_DOC_IMPORT_TASK_H_
