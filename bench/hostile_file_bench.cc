// Small files made to cost memory and time, each beside an honest file of
// its kind, through the paths the program takes: a picture page, an
// enhanced metafile, an XPS package, a multi-frame DICOM file, a TIFF and a
// PDF of many pages, a Motion-JPEG camera file and a record's sessions in
// play. Each reports the resident peak
// above what the process held before (growth_mib), the process's peak
// (peak_mib) and the time. Goal: every hostile file under 400 MiB, refused or
// cut, and within a few times its honest neighbour's time.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/message_loop.h"
#include "base/ref_counted.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "core/jbase/component_registry.h"
#include "core/jpdf/pdf_engine.h"
#include "core/jpdf/tests/support/test_pdfs.h"
#include "core/jrtc/api/tests/support/test_media_library.h"
#include "core/vv/include/media_play_interface.h"
#include "core/vv/media_player/ffmpeg_player.h"
#include "core/vv/media_player/ffplay/ffplay_host.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/video/video_frame.h"
#include "media/video/mjpeg_file_reader.h"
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

// The files are made in a folder of the run's own, which goes at exit.
std::string TempPath(const std::string& name) {
  struct Folder {
    Folder() {
      char pattern[] = "/tmp/hostile_file_bench_XXXXXX";
      if (mkdtemp(pattern))
        path = pattern;
    }
    ~Folder() {
      if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
      }
    }
    std::string path;
  };
  static const Folder folder;
  return (folder.path.empty() ? std::string("/tmp") : folder.path) + "/" + name;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Makes a JPEG's frame header claim `side` x `side` pixels; its data stays
// that of the small picture it was.
void ClaimSide(std::vector<uint8_t>* jpeg, int side) {
  std::vector<uint8_t>& bytes = *jpeg;
  for (size_t i = 0; i + 9 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = bytes[i + 7] = static_cast<uint8_t>(side >> 8);
      bytes[i + 6] = bytes[i + 8] = static_cast<uint8_t>(side & 0xFF);
      return;
    }
  }
}

// A JPEG page: an honest 4000 x 3000 picture, and a small file whose frame
// header claims 8192 x 8192 (it took 281 MB).
void BM_JpegPage(benchmark::State& state) {
  const bool hostile = state.range(0) != 0;
  std::vector<uint8_t> bytes = wb::testing::MakeJpeg(
      hostile ? 64 : 4000, hostile ? 64 : 3000, hostile ? 95 : 80);
  if (hostile)
    ClaimSide(&bytes, 8192);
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

// The main thread's loop, which the analyser engine and the player post to;
// made once, as a thread has one.
void EnsureMessageLoop() {
  static base::MessageLoop* loop = new base::MessageLoop;
  (void)loop;
}

// Imports `path` as the whiteboard does, through the analyser engine: the
// pages it made and the task's result (0 when it ended well).
void ImportThroughAnalyser(const std::string& path,
                           size_t* pages,
                           int* result) {
  EnsureMessageLoop();
  static wb::WBAnalyserEngine* engine = [] {
    auto* made = new wb::WBAnalyserEngine();
    made->AddRef();
    made->StartTask(base::FilePath(TempPath("")));
    return made;
  }();
  wb::test::RecordingObserver observer;
  int error = 0;
  wb::IWBAnalyser* face =
      engine->SelectAnalyser(engine, base::FilePath(path), &error, 0, false);
  if (!face) {
    *pages = 0;
    *result = error ? error : 1;
    return;
  }
  const int task =
      face->Analyse(&observer, base::FilePath(path), "", -1, -1, 0);
  observer.WaitForTaskOver();
  face->CancelTask(task);
  face->Release();
  *pages = observer.pages.size();
  *result = observer.ends.empty() ? 1 : observer.ends[0].result;
}

// Imports the file at `path` of `size` bytes a round, with the pages made
// and the end.
void MeasureImport(benchmark::State& state,
                   const std::string& path,
                   size_t size) {
  size_t pages = 0;
  int result = 0;
  MeasurePeak(state, [&] { ImportThroughAnalyser(path, &pages, &result); });
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["file_kib"] = static_cast<double>(size) / 1024;
  state.SetLabel(result == 0 ? "imported" : "ended with an error");
}

// A TIFF imported as the whiteboard does: four honest 2480 x 3508 pages,
// and 10,000 frames of 8192 x 8192 sharing one strip (1.27 MB: 838 frames
// in ten minutes before), cut at the pixel budget.
void BM_TiffImport(benchmark::State& state) {
  const bool hostile = state.range(0) != 0;
  const std::vector<uint8_t> bytes =
      hostile ? wb::testing::MakeTiffSharingOneStrip(10000, 8192)
              : wb::testing::MakeTiff(2480, 3508, 4);
  const std::string path = TempPath(hostile ? "shared.tif" : "pages.tif");
  WriteBytes(path, bytes);
  MeasureImport(state, path, bytes.size());
}
BENCHMARK(BM_TiffImport)
    ->ArgName("hostile")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A PDF imported the same way: three honest pages, and 10,000 (a pause a
// page kept the importer 502 s).
void BM_PdfImport(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<jpdf::testing::TestPage> layout(
      static_cast<size_t>(count),
      jpdf::testing::TestPage{QSizeF(595, 842), QColor(Qt::white), false});
  const std::vector<char> bytes = jpdf::testing::MakePdf(layout);
  const std::string path = TempPath("pages_" + std::to_string(count) + ".pdf");
  WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  MeasureImport(state, path, bytes.size());
}
BENCHMARK(BM_PdfImport)
    ->ArgName("pages")
    ->Arg(3)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A Motion-JPEG camera file opened and thirty pictures read, as the file
// camera does: twenty honest 640 x 480 pictures, and 20,000 small pictures
// whose frame headers claim 8192 x 8192 (the camera's add did not return in
// four minutes) or 16000 x 16000 (9 MB held 1.2 GB).
void BM_MjpegCamera(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool hostile = side != 0;
  std::vector<uint8_t> picture =
      wb::testing::MakeJpeg(hostile ? 16 : 640, hostile ? 16 : 480, 80);
  if (hostile)
    ClaimSide(&picture, side);
  const int count = hostile ? 20000 : 20;
  std::vector<uint8_t> bytes;
  bytes.reserve(picture.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    bytes.insert(bytes.end(), picture.begin(), picture.end());
  const std::string path =
      TempPath("camera_" + std::to_string(side) + ".mjpeg");
  WriteBytes(path, bytes);
  bool opened = false;
  int read = 0;
  MeasurePeak(state, [&] {
    media::MjpegFileReader reader;
    opened = reader.Open(base::FilePath(path));
    read = 0;
    std::vector<uint8_t> i420;
    while (opened && read < 30 && reader.ReadNext(&i420))
      ++read;
  });
  state.counters["pictures"] = read;
  state.counters["file_kib"] = static_cast<double>(bytes.size()) / 1024;
  state.SetLabel(opened ? "opened" : "refused");
}
BENCHMARK(BM_MjpegCamera)
    ->ArgName("claimed_side")
    ->Arg(0)
    ->Arg(8192)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

// What a player told of one file: its open's answer, whether it played
// video and sound, and the pictures that reached the sink.
class PlayerWatch : public vv::MediaPlayInterface::Observer,
                    public vv::VideoSinkInterface {
 public:
  void OnOpened(uint16_t, int32_t result) override {
    opened = result;
    answered = true;
  }
  void OnError(uint16_t, int32_t) override { ended = true; }
  void OnVideoAvailable(uint16_t) override { video = true; }
  void OnAudioAvailable(uint16_t) override { audio = true; }
  void OnDurationChanged(uint16_t, int64_t) override {}
  void OnPositionChanged(uint16_t, int64_t) override {}
  void OnEnded(uint16_t) override { ended = true; }
  void OnFrame(const vv::VideoFrame&) override { ++pictures; }
  void OnDiscardedFrame() override {}

  bool Over() const { return answered && (opened != 0 || ended); }

  bool answered = false;
  int32_t opened = 0;
  bool video = false;
  bool audio = false;
  bool ended = false;
  std::atomic<int> pictures{0};
};

// An H.264 file of ten pictures with sound played to its end through the
// FFmpeg player: honest pictures of 1280 x 720, and of 8192 x 4320 (105 KB
// held 1.76 GB), which the player leaves out and plays the sound alone.
void BM_FFmpegPlayerHuge(benchmark::State& state) {
  const bool hostile = state.range(0) != 0;
  EnsureMessageLoop();
  static const bool initialised = [] {
    vv::InitFFmpegPlayer();
    return true;
  }();
  (void)initialised;
  jrtc::TestMediaLibrary library;
  vv::test::MediaSpec spec{
      "mp4", "libx264", -1, hostile ? 8192 : 1280, hostile ? 4320 : 720, "aac"};
  spec.seconds = 0.4;  // 10 pictures
  const std::string path = TempPath(hostile ? "huge.mp4" : "honest.mp4");
  const std::string made = vv::test::MakeMediaFile(path, spec);
  if (!made.empty()) {
    state.SkipWithError(made.c_str());
    return;
  }
  PlayerWatch watch;
  bool over = false;
  MeasurePeak(state, [&] {
    watch.answered = watch.video = watch.audio = watch.ended = false;
    watch.pictures = 0;
    vv::FFMpegPlayer player(false);
    player.AddOrUpdateVideoSink(&watch, vv::VideoSinkWants());
    over = player.OpenFile(path, &watch, base::TimeDelta()) == 0;
    const base::TimeTicks deadline =
        base::TimeTicks::Now() + base::TimeDelta::FromSeconds(60);
    while (over && !watch.Over()) {
      if (base::TimeTicks::Now() >= deadline) {
        over = false;
        break;
      }
      // The player's events come through the loop; look again soon.
      base::RunLoop loop;
      base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
          FROM_HERE, loop.QuitClosure(), base::TimeDelta::FromMilliseconds(5));
      loop.Run();
    }
    player.RemoveVideoSink(&watch);
  });
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  state.counters["file_kib"] = static_cast<double>(file.tellg()) / 1024;
  state.counters["pictures"] = watch.pictures.load();
  state.SetLabel(!over               ? "no end in 60 s"
                 : watch.opened != 0 ? "refused"
                 : watch.video       ? "played"
                 : watch.audio       ? "video left out, sound played"
                                     : "nothing played");
}
BENCHMARK(BM_FFmpegPlayerHuge)
    ->ArgName("hostile")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// A record's begins reaching the play controller, each with a data object:
// a hundred honest sessions of sound and sixteen of video, 400,000 of sound (12
// MB of records took 630 MB), and 20,000 of video (49 s of CPU, a 20 s close).
void BM_PlaySessions(benchmark::State& state) {
  const int32_t begins = static_cast<int32_t>(state.range(0));
  const int32_t kind = static_cast<int32_t>(state.range(1));
  size_t open = 0;
  MeasurePeak(state, [&] {
    auto controller = base::MakeRefCounted<play::PlayController>();
    for (int32_t id = 1; id <= begins; ++id) {
      controller->ProcessSessionLiftObj(id, kind, 0, 3 * kind, "ann", "");
      const uint8_t data[64] = {};
      controller->ProcessSessionDataObj(id, 3 * kind + 1, data, sizeof(data),
                                        0);
    }
    open = controller->SessionCount();
    controller->PlayComplete();
  });
  state.counters["open_sessions"] = static_cast<double>(open);
}
BENCHMARK(BM_PlaySessions)
    ->ArgNames({"begins", "kind"})
    ->Args({100, play::kKindVoice})
    ->Args({400000, play::kKindVoice})
    ->Args({16, play::kKindVideo})
    ->Args({20000, play::kKindVideo})
    ->Unit(benchmark::kMillisecond);

}  // namespace
