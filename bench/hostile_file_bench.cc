// Small files made to cost memory and time, each beside an honest file of
// its kind, through the paths the program takes: a picture page, an
// enhanced metafile, an XPS package, a multi-frame DICOM file, a TIFF of
// many frames and a record's sessions in play. Each reports the resident peak
// above what the process held before (growth_mib), the process's peak
// (peak_mib) and the time. Goal: every hostile file under 400 MiB, refused or
// cut, and within a few times its honest neighbour's time.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/message_loop.h"
#include "base/ref_counted.h"
#include "core/jbase/component_registry.h"
#include "core/jpdf/pdf_engine.h"
#include "core/jpdf/tests/support/test_pdfs.h"
#include "meeting/conference/play/player/conf_play_control.h"
#include "meeting/whiteboard/analyser/image_pages.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/analyser/wb_analyser_engine.h"
#include "meeting/whiteboard/renderer/dicom_plugin.h"
#include "meeting/whiteboard/renderer/dicom_plugin_holder.h"
#include "meeting/whiteboard/renderer/emf_picture.h"
#include "meeting/whiteboard/renderer/tests/support/resident_growth.h"
#include "meeting/whiteboard/renderer/tests/support/test_pictures.h"
#include "plugins/dcmtk/tests/test_dicom_files.h"

namespace {

// Runs `work` once a round and reports the largest resident growth.
template <typename Work>
void MeasurePeak(benchmark::State& state, const Work& work) {
  int64_t growth = 0;
  int64_t peak = 0;
  for (auto _ : state) {
    // Memory the setup or an earlier round freed goes back first, so that
    // the work's own shows as growth.
    malloc_trim(0);
    growth = std::max(growth, wb::testing::ResidentGrowth(work));
    peak = std::max(peak, wb::testing::ResidentPeak());
  }
  state.counters["growth_mib"] = static_cast<double>(growth) / (1 << 20);
  state.counters["peak_mib"] = static_cast<double>(peak) / (1 << 20);
}

std::string TempPath(const std::string& name) {
  static const std::string folder = [] {
    char pattern[] = "/tmp/hostile_file_bench_XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  return folder + "/" + name;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A JPEG page: an honest 4000 x 3000 picture, and a small file whose frame
// header claims 8192 x 8192 (it took 281 MB).
void BM_JpegPage(benchmark::State& state) {
  const bool hostile = state.range(0) != 0;
  std::vector<uint8_t> bytes = wb::testing::MakeJpeg(
      hostile ? 64 : 4000, hostile ? 64 : 3000, hostile ? 95 : 80);
  if (hostile) {
    for (size_t i = 0; i + 9 < bytes.size(); ++i) {
      if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
        bytes[i + 5] = bytes[i + 7] = 0x20;  // 8192 = 0x2000
        bytes[i + 6] = bytes[i + 8] = 0x00;
        break;
      }
    }
  }
  const std::string path = TempPath(hostile ? "claims.jpg" : "honest.jpg");
  WriteBytes(path, bytes);
  bool made = false;
  MeasurePeak(state, [&] {
    made = wb::LoadImageFile(base::FilePath(path)) != nullptr;
  });
  state.SetLabel(made ? "page made" : "refused");
  state.counters["file_kib"] = static_cast<double>(bytes.size()) / 1024;
}
BENCHMARK(BM_JpegPage)
    ->ArgName("hostile")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// An enhanced metafile: the honest test picture, and one line of four
// million points (16 MB, it took 434 MB before its SVG was refused).
void BM_EmfOpen(benchmark::State& state) {
  const bool hostile = state.range(0) != 0;
  std::vector<uint8_t> bytes =
      wb::testing::MakeEmf(96, 48, 96, gfx::Rect(10, 10, 20, 20));
  if (hostile) {
    // The header, a POLYLINE16 record, then the end-of-file record.
    const uint32_t header_size = [&] {
      uint32_t size = 0;
      std::memcpy(&size, bytes.data() + 4, 4);
      return size;
    }();
    std::vector<uint8_t> eof(bytes.end() - 20, bytes.end());
    constexpr uint32_t kPoints = 4000000;
    std::vector<uint8_t> line(28 + size_t{4} * kPoints, 0);
    const uint32_t fields[] = {
        87, static_cast<uint32_t>(line.size()), 0, 0, 96, 48, kPoints};
    std::memcpy(line.data(), fields, sizeof(fields));
    for (uint32_t i = 0; i < kPoints; ++i) {
      const uint16_t xy[] = {static_cast<uint16_t>(i % 96),
                             static_cast<uint16_t>(i % 48)};
      std::memcpy(line.data() + 28 + 4 * size_t{i}, xy, 4);
    }
    bytes.resize(header_size);
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.insert(bytes.end(), eof.begin(), eof.end());
    const uint32_t total = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data() + 48, &total, 4);
  }
  bool opened = false;
  MeasurePeak(state, [&] {
    opened = jgdi::EmfPicture::Open(bytes.data(), bytes.size()) != nullptr;
  });
  state.SetLabel(opened ? "opened" : "refused");
  state.counters["file_kib"] = static_cast<double>(bytes.size()) / 1024;
}
BENCHMARK(BM_EmfOpen)
    ->ArgName("hostile")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

class VectorLoader : public jpdf::PDFEngine::Loader {
 public:
  explicit VectorLoader(const std::vector<char>& bytes) : bytes_(bytes) {}
  int ReadBlock(unsigned position, void* out, unsigned count) override {
    if (uint64_t{position} + count > bytes_.size())
      return 0;
    std::memcpy(out, bytes_.data() + position, count);
    return 1;
  }
  unsigned GetSize() override { return static_cast<unsigned>(bytes_.size()); }
  const void* GetData() override { return bytes_.data(); }

 private:
  const std::vector<char>& bytes_;
};

// An XPS package: the honest test page, and one whose page part inflates
// to 300 MiB of spaces from about 300 KB (a gigabyte's page held 1.1 GB).
void BM_XpsLoad(benchmark::State& state) {
  const bool hostile = state.range(0) != 0;
  const std::vector<char> package = jpdf::testing::MakeXpsPackage(
      816, 1056, 192, hostile ? size_t{300} << 20 : 0);
  int result = 0;
  MeasurePeak(state, [&] {
    VectorLoader loader(package);
    jpdf::PDFEngine* engine = jpdf::PDFEngine::Create();
    result = engine->Load(&loader, "");
    jpdf::PDFEngine::Delete(engine);
  });
  state.SetLabel(result == jpdf::PDFEngine::kLoadOk ? "opened" : "refused");
  state.counters["file_kib"] = static_cast<double>(package.size()) / 1024;
}
BENCHMARK(BM_XpsLoad)
    ->ArgName("hostile")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// A multi-frame RLE DICOM file opened and every frame read, as the
// analyser does: the honest file has one 1024 x 1024 frame, the other
// sixteen of 2048 x 2048 (whole at open, eight 8192 x 4096 frames held
// 1.37 GB).
void BM_DicomFrames(benchmark::State& state) {
  const bool many = state.range(0) != 0;
  if (!base::RegisterComponent(base::COMPONENT_DCMTK, "dcmtk")) {
    state.SkipWithError("dcmtk.so is not beside the benchmark");
    return;
  }
  const int side = many ? 2048 : 1024;
  const int frames = many ? 16 : 1;
  const std::string plain = TempPath(many ? "many.dcm" : "one.dcm");
  const std::string rle = TempPath(many ? "many_rle.dcm" : "one_rle.dcm");
  {
    wb::testing::DicomImageLayout layout;
    layout.width = layout.height = side;
    layout.frames = std::to_string(frames);
    layout.values.reserve(size_t{1} * side * side * frames);
    for (int f = 0; f < frames; ++f) {
      for (int i = 0; i < side * side; ++i)
        layout.values.push_back(static_cast<uint16_t>((i % side + f) % 256));
    }
    if (!wb::testing::WriteDicom(plain, layout) ||
        !wb::testing::RunDicomTool("dcmcrle", {plain, rle})) {
      state.SkipWithError("the DICOM file could not be made");
      return;
    }
  }
  int read = 0;
  MeasurePeak(state, [&] {
    wb::DicomPluginHolder holder;
    DicomPlugin* plugin = holder.get();
    read = 0;
    if (!plugin || !plugin->Open(rle.c_str()))
      return;
    for (int f = 0; f < plugin->GetFrameCount(); ++f) {
      if (const uint8_t* frame = plugin->GetFrame(f)) {
        ++read;
        plugin->ReleaseFrame(frame, f);
      }
    }
  });
  state.counters["frames"] = read;
  state.counters["file_kib"] =
      static_cast<double>(wb::testing::ReadBytes(rle).size()) / 1024;
}
BENCHMARK(BM_DicomFrames)
    ->ArgName("sixteen")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// A TIFF imported as the whiteboard does, through the analyser engine: four
// honest 2480 x 3508 pages, and 10,000 frames of 8192 x 8192 sharing one
// strip (1.27 MB: 838 frames in ten minutes before), cut at the pixel
// budget.
void BM_TiffImport(benchmark::State& state) {
  const bool hostile = state.range(0) != 0;
  static base::MessageLoop* loop = new base::MessageLoop;
  (void)loop;
  static wb::WBAnalyserEngine* engine = [] {
    auto* made = new wb::WBAnalyserEngine();
    made->AddRef();
    made->StartTask(base::FilePath(TempPath("")));
    return made;
  }();
  const std::vector<uint8_t> bytes =
      hostile ? wb::testing::MakeTiffSharingOneStrip(10000, 8192)
              : wb::testing::MakeTiff(2480, 3508, 4);
  const std::string path = TempPath(hostile ? "shared.tif" : "pages.tif");
  WriteBytes(path, bytes);
  size_t pages = 0;
  int result = 0;
  MeasurePeak(state, [&] {
    wb::test::RecordingObserver observer;
    int error = 0;
    wb::IWBAnalyser* face =
        engine->SelectAnalyser(engine, base::FilePath(path), &error, 0, false);
    if (!face)
      return;
    const int task =
        face->Analyse(&observer, base::FilePath(path), "", -1, -1, 0);
    observer.WaitForTaskOver();
    face->CancelTask(task);
    face->Release();
    pages = observer.pages.size();
    result = observer.ends.empty() ? 1 : observer.ends[0].result;
  });
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["file_kib"] = static_cast<double>(bytes.size()) / 1024;
  state.SetLabel(result == 0 ? "imported" : "ended with an error");
}
BENCHMARK(BM_TiffImport)
    ->ArgName("hostile")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A record's begins reaching the play controller, each with a data object:
// an honest hundred sessions, and 400,000 (12 MB of records took 630 MB).
void BM_PlaySessions(benchmark::State& state) {
  const int32_t begins = static_cast<int32_t>(state.range(0));
  size_t open = 0;
  MeasurePeak(state, [&] {
    auto controller = base::MakeRefCounted<play::PlayController>();
    for (int32_t id = 1; id <= begins; ++id) {
      controller->ProcessSessionLiftObj(id, play::kKindVoice, 0,
                                        3 * play::kKindVoice, "ann", "");
      const uint8_t data[64] = {};
      controller->ProcessSessionDataObj(id, 3 * play::kKindVoice + 1, data,
                                        sizeof(data), 0);
    }
    open = controller->SessionCount();
    controller->PlayComplete();
  });
  state.counters["open_sessions"] = static_cast<double>(open);
}
BENCHMARK(BM_PlaySessions)
    ->ArgName("begins")
    ->Arg(100)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
