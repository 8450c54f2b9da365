// brivantel-test-launcher: the real conference client, started as the
// program starts it, with one fake camera in place of the machine's.
//
//   brivantel-test-launcher --fake-camera=U,V [the program's switches]
//
// The machine running the tests has no camera, and the tests must not
// depend on one: the launcher hands the media library the pattern camera
// painted in the chroma U,V before anything else runs, then everything
// (start-up, data center, engine, modules, windows) is the program's own
// code. The switch is taken out before the program reads its command line.
// The launcher also prints where the program's video areas and whiteboard
// controls are (see video_area_report.h and whiteboard_area_report.h), so
// that a test can look at them on the screen and click them.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/video/tests/support/pattern_camera_maker.h"
#include "meeting/conference/ui/brivantel/brivantel_main.h"
#include "tests/integration/program/video_area_report.h"

int main(int argc, char* argv[]) {
  constexpr std::string_view kFakeCamera = "--fake-camera=";
  std::optional<vv::pipeline_testing::PictureTint> tint;
  std::vector<char*> program_argv;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i > 0 && arg.starts_with(kFakeCamera)) {
      tint = vv::pipeline_testing::ParsePictureTint(
          arg.substr(kFakeCamera.size()));
      if (!tint) {
        std::fprintf(stderr,
                     "brivantel-test-launcher: --fake-camera takes U,V, two "
                     "whole numbers from 0 to 255\n");
        return 2;
      }
      continue;
    }
    program_argv.push_back(argv[i]);
  }
  if (!tint) {
    std::fprintf(stderr,
                 "usage: brivantel-test-launcher --fake-camera=U,V "
                 "[switches]\n");
    return 2;
  }
  jrtc::SetCameraFactoryMaker(vv::pipeline_testing::PatternCameraMaker(*tint));
  integration::ReportVideoAreas();
  program_argv.push_back(nullptr);
  return RunBrivantel(static_cast<int>(program_argv.size()) - 1,
                      program_argv.data());
}
