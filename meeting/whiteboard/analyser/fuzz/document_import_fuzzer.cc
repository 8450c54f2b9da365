// Arbitrary bytes as a document the user imports into the whiteboard, as a
// picture (PNG, JPEG, BMP, GIF, TIFF), a PDF, a DICOM file or an office
// document whose office program exported them as its PDF (the first byte
// picks the kind, the rest is the file), analysed into pages by the
// analyser the engine selects for the file: the notifications are
// consistent (one begin; after a good begin one count, the pages in order
// with the task's id, pictures of at most 8192 pixels a side and places of
// no negative size, one end), a picture is one page at most, and no more
// pages come than the file has bytes for; an exported PDF is deleted with
// the last holder of its pages. Then the same engine imports an honest
// 12 x 8 PNG as one page of 12 x 8.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/bind.h"
#include "base/file_path.h"
#include "base/file_util.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/waitable_event.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/com/tests/support/office_fixtures.h"
#include "meeting/whiteboard/analyser/export_to_pdf.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/analyser/wb_analyser.h"
#include "meeting/whiteboard/analyser/wb_analyser_engine.h"
#include "meeting/whiteboard/analyser/wb_analyser_shared.h"

// The PDF engine's fontconfig keeps its configuration for the life of the
// process; that is not this code's memory.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace {

constexpr const char* kExtensions[] = {".png",  ".jpg", ".bmp", ".gif",
                                       ".tif",  ".pdf", ".dcm", ".docx",
                                       ".xlsx", ".pptx"};
constexpr size_t kPictureKinds = 5;
constexpr size_t kFirstOfficeKind = 7;

const uint8_t kHonestPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x08,
    0x08, 0x02, 0x00, 0x00, 0x00, 0x42, 0x86, 0x89, 0xA6, 0x00, 0x00, 0x00,
    0xB3, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x0D, 0xCA, 0x21, 0x0E, 0x00,
    0x21, 0x0C, 0x00, 0xC1, 0xBA, 0x06, 0x83, 0x20, 0xA9, 0xA2, 0x0E, 0x14,
    0x09, 0x02, 0x83, 0xC5, 0x62, 0xB1, 0x58, 0xF6, 0xFF, 0x6F, 0xB8, 0x1B,
    0x3D, 0x22, 0x42, 0x10, 0x92, 0x90, 0x85, 0x2A, 0x74, 0x61, 0x0A, 0x4B,
    0xD8, 0xC2, 0x11, 0xAE, 0xF0, 0x04, 0x11, 0x25, 0x28, 0x49, 0xC9, 0x4A,
    0x55, 0xBA, 0x32, 0x95, 0xA5, 0x6C, 0xE5, 0x28, 0x57, 0x79, 0xFA, 0xA7,
    0x48, 0x88, 0xA4, 0x48, 0x8E, 0xD4, 0x48, 0x8F, 0xCC, 0xC8, 0x8A, 0xEC,
    0xC8, 0x89, 0xDC, 0xC8, 0x8B, 0x7F, 0x32, 0x82, 0x91, 0x8C, 0x6C, 0x54,
    0xA3, 0x1B, 0xD3, 0x58, 0xC6, 0x36, 0x8E, 0x71, 0x8D, 0x67, 0x7F, 0x72,
    0x82, 0x93, 0x9C, 0xEC, 0x54, 0xA7, 0x3B, 0xD3, 0x59, 0xCE, 0x76, 0x8E,
    0x73, 0x9D, 0xE7, 0x7F, 0x2A, 0x84, 0x42, 0x2A, 0xE4, 0x42, 0x2D, 0xF4,
    0xC2, 0x2C, 0xAC, 0xC2, 0x2E, 0x9C, 0xC2, 0x2D, 0xBC, 0xF2, 0xA7, 0x46,
    0x68, 0xA4, 0x46, 0x6E, 0xD4, 0x46, 0x6F, 0xCC, 0xC6, 0x6A, 0xEC, 0xC6,
    0x69, 0xDC, 0xC6, 0x6B, 0x7F, 0x1A, 0x84, 0x41, 0x1A, 0xE4, 0x41, 0x1D,
    0xF4, 0xC1, 0x1C, 0xAC, 0xC1, 0x1E, 0x9C, 0xC1, 0x1D, 0xBC, 0xC1, 0x07,
    0x32, 0xB5, 0x41, 0x41, 0x79, 0x07, 0x23, 0x3D, 0x00, 0x00, 0x00, 0x00,
    0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

struct Env {
  Env() {
    wb::WBAnalyser::SetPagePauseForTesting(base::TimeDelta());
    if (!dir.CreateUniqueTempDir())
      abort();
    // An office installation that is there, whose export is the stand-in:
    // the office program's PDF is the document's own bytes.
    const base::FilePath office = dir.GetPath().Append("office");
    if (!wb::test::MakeFakeInstallation(office, "exit 1\n",
                                        {"writer", "impress", "calc"})) {
      abort();
    }
    wb::SetOfficeInstallationRootForTesting(office);
    wb::SetPdfExportForTesting([this](const base::FilePath& document) {
      std::string bytes;
      if (!base::ReadFileToString(document, &bytes))
        return base::FilePath();
      exported = dir.GetPath().Append("exported.pdf");
      return base::WriteFile(exported, bytes) ? exported : base::FilePath();
    });
    engine = new wb::WBAnalyserEngine();
    engine->AddRef();
    if (!engine->StartTask(dir.GetPath()))
      abort();
  }

  base::MessageLoop loop;
  base::ScopedTempDir dir;
  wb::WBAnalyserEngine* engine = nullptr;
  // The last export's PDF.
  base::FilePath exported;
};

// Names the line of a broken invariant.
void Check(bool condition, int line = __builtin_LINE()) {
  if (!condition) {
    std::fprintf(stderr, "invariant of line %d broken\n", line);
    abort();
  }
}

// Returns once every task queued so far on "wb_doc_analyze" has run.
void WaitForAnalyserThread() {
  base::WaitableEvent done;
  Check(wb::WBSharedData::Get()->task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done))));
  done.Wait();
}

// Analyses `bytes` as a file named `name`; the observer's record, or
// nothing when the engine refused the file.
bool Analyse(Env* env,
             const std::string& name,
             const std::string& bytes,
             wb::test::RecordingObserver* observer,
             int* task) {
  const base::FilePath file = env->dir.GetPath().Append(name);
  Check(base::WriteFile(file, bytes));
  int error = 1;
  wb::IWBAnalyser* face =
      env->engine->SelectAnalyser(env->engine, file, &error, 0, false);
  if (!face)
    return false;
  *task = face->Analyse(observer, file, "", -1, -1, 0);
  Check(*task >= 0);
  observer->WaitForTaskOver();
  Check(face->CancelTask(*task) == 0);
  face->Release();
  base::DeleteFile(file, false);
  return true;
}

void CheckConsistent(const wb::test::RecordingObserver& observer,
                     int task,
                     size_t most_pages) {
  Check(!observer.wrong_thread);
  Check(observer.begins.size() == 1 && observer.order.front() == "begin");
  if (observer.begins[0].result != 0) {
    Check(observer.order.size() == 1);
    return;
  }
  Check(observer.counts.size() == 1 && observer.order[1] == "count");
  Check(observer.counts[0].pageCount >= 0 &&
        static_cast<size_t>(observer.counts[0].pageCount) <= most_pages);
  Check(observer.ends.size() == 1 && observer.order.back() == "end");
  Check(observer.order.size() == observer.pages.size() + 3);
  Check(observer.pages.size() <=
        static_cast<size_t>(observer.counts[0].pageCount));
  for (size_t i = 0; i < observer.pages.size(); ++i) {
    const wb::AnalysedPage& page = observer.pages[i];
    Check(page.pageIndex == static_cast<int>(i) && page.taskId == task);
    // A PDF page's pixels are made when it is drawn (0 until then).
    Check(page.pixelWidth >= 0 && page.pixelWidth <= 8192 &&
          page.pixelHeight >= 0 && page.pixelHeight <= 8192);
    // The PDF engine's sizes are taken as they come: a page without a
    // usable box is of size 0, never less.
    Check(page.width >= 0 && page.height >= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Env* env = new Env();
  if (size == 0)
    return 0;
  const size_t kind = data[0] % std::size(kExtensions);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  env->exported.clear();
  {
    wb::test::RecordingObserver observer;
    int task = -1;
    if (Analyse(env, std::string("input") + kExtensions[kind], bytes, &observer,
                &task)) {
      CheckConsistent(observer, task, kind < kPictureKinds ? 1 : size / 8);
      // An office document goes through its exported PDF.
      Check(kind < kFirstOfficeKind || !env->exported.empty());
    }
  }
  // The exported copy goes with the last holder of its pages, once the
  // analyser thread has let go of its own hold.
  if (!env->exported.empty()) {
    WaitForAnalyserThread();
    Check(!base::PathExists(env->exported));
  }

  wb::test::RecordingObserver honest;
  int task = -1;
  Check(Analyse(env, "honest.png",
                std::string(std::begin(kHonestPng), std::end(kHonestPng)),
                &honest, &task));
  CheckConsistent(honest, task, 1);
  Check(honest.begins[0].result == 0 && honest.ends[0].result == 0 &&
        honest.pages.size() == 1);
  Check(honest.pages[0].pixelWidth == 12 && honest.pages[0].pixelHeight == 8);
  return 0;
}
