// brivantel-test-client: one headless conference client. It starts an
// engine, prints {"event":"ready"}, then runs the steps it reads from
// standard input (one JSON object a line, tests/integration/step_runner.h)
// and prints the answer to each step and every business callback as lines
// of JSON on standard output, which carries nothing else: logs and any other
// message go to standard error. Standard input must be a pipe or a terminal.
// It ends with status 0 after the step "quit" or the end of its input,
// shutting the engine down; with status 2 for an argument it does not take.
//
//   brivantel-test-client [--no-reconnect] [--fake-camera[=U,V]]
//                         [--loss-evaluation-period=TICKS]
//
// --no-reconnect: a lost connection ends the room instead of entering it
// again.
// --fake-camera: the media engine's only camera is a fake one, "Fake
// Camera" (640x480 at 30 pictures a second, each numbered in black and
// white blocks), whose pictures are painted in the chroma U,V (each 0 to
// 255; grey, 128,128, when not given), so that the others can tell its
// pictures from another client's.
// --loss-evaluation-period: the voice module weighs its receive loss for
// the quality report every TICKS seconds (a whole number from 1; 5 when
// not given), so that a test need not wait for the reports.
//
// The client's engine is the program's (conf::EngineImpl(), the assembled
// one): its hub starts the media engine, so the video and voice modules run
// as services 13 and 12 beside the business module, and the voice engine
// uses the sound server's devices. The fake camera is the only thing the
// client adds; its cameras start with remote preview allowed.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/at_exit.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/video/tests/support/pattern_camera_maker.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/client/engine_assembly/engine_assembly.h"
#include "meeting/conference/client/voice/client_voice_module_impl.h"
#include "meeting/conference/client/whiteboard/whiteboard_hub_module.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/shared_data.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "tests/integration/callback_lines.h"
#include "tests/integration/line_output.h"
#include "tests/integration/step_runner.h"

namespace {

using integration::PrintLine;

// Reads standard input as it comes and runs each complete line; the end of
// the input or "quit" ends the run.
class StepReader : public base::MessageLoopForIO::FdWatcher {
 public:
  StepReader(integration::StepRunner* runner, base::OnceClosure done)
      : runner_(runner), done_(std::move(done)) {}

  void OnFileCanReadWithoutBlocking(int fd) override {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
      return;
    if (n <= 0) {
      Finish();
      return;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    size_t end;
    while (!done_.is_null() &&
           (end = pending_.find('\n')) != std::string::npos) {
      const std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (discarding_) {
        // The rest of a line that was refused as too long.
        discarding_ = false;
        continue;
      }
      if (!line.empty() && !runner_->Run(line))
        Finish();
    }
    // A line that never ends is not kept beyond the step limit: it is
    // refused once and the rest of it dropped.
    if (pending_.size() > integration::kMaxStepLine) {
      if (!discarding_)
        runner_->Run(pending_);
      discarding_ = true;
      pending_.clear();
    }
  }
  void OnFileCanWriteWithoutBlocking(int) override {}

 private:
  void Finish() {
    if (!done_.is_null())
      std::move(done_).Run();
  }

  integration::StepRunner* const runner_;
  base::OnceClosure done_;
  std::string pending_;
  bool discarding_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // Only the lines go to standard output; everything else, to standard
  // error.
  if (!integration::ReserveStandardOutputForLines()) {
    std::fprintf(stderr, "brivantel-test-client: standard output unusable\n");
    return 1;
  }
  bool reconnect = true;
  std::optional<vv::pipeline_testing::PictureTint> camera_tint;
  std::optional<int32_t> loss_evaluation_period;
  constexpr std::string_view kFakeCamera = "--fake-camera";
  constexpr std::string_view kLossPeriod = "--loss-evaluation-period=";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-reconnect") {
      reconnect = false;
    } else if (arg == kFakeCamera) {
      camera_tint = vv::pipeline_testing::PictureTint();
    } else if (arg.starts_with(std::string(kFakeCamera) + "=")) {
      camera_tint = vv::pipeline_testing::ParsePictureTint(
          std::string_view(arg).substr(kFakeCamera.size() + 1));
      if (!camera_tint) {
        std::fprintf(stderr,
                     "brivantel-test-client: --fake-camera takes U,V, two "
                     "whole numbers from 0 to 255: %s\n",
                     arg.c_str());
        return 2;
      }
    } else if (arg.starts_with(kLossPeriod)) {
      const std::string_view text =
          std::string_view(arg).substr(kLossPeriod.size());
      int32_t ticks = 0;
      const auto [end, error] =
          std::from_chars(text.data(), text.data() + text.size(), ticks);
      if (error != std::errc() || end != text.data() + text.size() ||
          ticks < 1) {
        std::fprintf(stderr,
                     "brivantel-test-client: --loss-evaluation-period takes "
                     "a whole number from 1: %s\n",
                     arg.c_str());
        return 2;
      }
      loss_evaluation_period = ticks;
    } else {
      std::fprintf(stderr, "brivantel-test-client: unknown argument %s\n",
                   arg.c_str());
      return 2;
    }
  }
  // A reader that went away must not kill the client mid-shutdown.
  signal(SIGPIPE, SIG_IGN);

  base::AtExitManager at_exit;
  base::MessageLoopForIO loop;
  // The whiteboard's page renderers, without an inner engine: no toolkit
  // draws here, so blank pages show no number.
  wb::InitWhiteboardRenderer(nullptr);
  common::ClientNetGateway gateway;
  if (!gateway.Start()) {
    std::fprintf(stderr, "brivantel-test-client: no network engine\n");
    return 1;
  }
  if (camera_tint) {
    // Every engine object of the media library lists this one camera in
    // place of the machine's.
    jrtc::SetCameraFactoryMaker(
        vv::pipeline_testing::PatternCameraMaker(*camera_tint));
  }
  auto* engine = new conf::EngineImpl();
  engine->AddRef();
  conf::Base* base = engine;
  conf::Business* business = engine;
  conf::EngineStartOptions options = conf::MakeDefaultEngineStartOptions();
  options.auto_reconnect = reconnect ? 1 : 0;
  int status = 0;
  if (!base->InitWithOptions(&gateway, options)) {
    std::fprintf(stderr, "brivantel-test-client: the engine did not start\n");
    status = 1;
  } else {
    business->SetCallbacks(integration::PrintingCallbacks(&PrintLine));
    // The others may see its cameras, as the program lets them see every
    // camera its user did not bar; the step "remote_preview" bars one.
    for (const conf::QVideoDeviceState& device :
         base->GetOwnAttendee().ListVideoDevices()) {
      business->SetRemotePreviewProhibited(device->device_id(), false);
    }
    conf::Video* video = engine;
    conf::Voice* voice = engine;
    integration::StepRunner runner(base, business, video, voice, &PrintLine);
    runner.SetScreenShare(engine, engine);
    runner.SetFileShare(engine);
    runner.SetRecord(engine);
    runner.SetPlayback(engine);
    runner.SetMediaPlayer(engine);
    runner.SetIPStream(engine);
    runner.SetIPCamera(engine, engine);
    // The whiteboard module of the hub's slot, for the recording steps.
    conf::SharedData* hub = conf::SharedData::Instance();
    auto* whiteboard_slot = dynamic_cast<conf::WhiteboardHubModule*>(
        hub ? hub->module(conf::HubModuleKind::kWhiteboard) : nullptr);
    runner.SetWhiteboard(
        engine, whiteboard_slot ? whiteboard_slot->whiteboard() : nullptr);
    // The steps run before the engine shuts down, which deletes the module.
    conf::VoiceModuleImpl* voice_module =
        conf::AssembledVoiceModule(conf::SharedData::Instance());
    if (!voice_module)
      std::fprintf(stderr, "brivantel-test-client: no voice module\n");
    if (voice_module && loss_evaluation_period)
      voice_module->SetLossEvaluationPeriod(*loss_evaluation_period);
    if (voice_module) {
      runner.SetVoiceReceiveSource(
          [voice_module] { return voice_module->GetRemoteVoiceReceiveStats(); },
          [voice_module] {
            const conf::VoiceModuleImpl::Counters counters =
                voice_module->GetCounters();
            return integration::VoiceSentCounts{counters.units_sent,
                                                counters.parity_units_sent,
                                                counters.parity_units_skipped};
          });
    }
    base::RunLoop run_loop;
    StepReader reader(&runner, run_loop.QuitClosure());
    base::MessageLoopForIO::FileDescriptorWatcher watch(FROM_HERE);
    if (!loop.WatchFileDescriptor(STDIN_FILENO, true,
                                  base::MessageLoopForIO::WATCH_READ, &watch,
                                  &reader)) {
      std::fprintf(stderr,
                   "brivantel-test-client: standard input is neither a pipe "
                   "nor a terminal\n");
      status = 2;
    } else {
      PrintLine("{\"event\":\"ready\"}");
      run_loop.Run();
    }
    base->Shutdown();
  }
  conf::Engine* holder = engine;
  conf::ReleaseEngine(&holder);
  // The media engine stopped with the engine's hub.
  jrtc::SetCameraFactoryMaker(jrtc::CameraFactoryMaker());
  gateway.Stop();
  wb::UninitWhiteboardRenderer();
  return status;
}
