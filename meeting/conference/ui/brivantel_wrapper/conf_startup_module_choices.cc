#include "meeting/conference/ui/brivantel_wrapper/conf_startup_module_choices.h"

#include <cstddef>

namespace conf {
namespace {

constexpr int32_t kStandardLayout = 1;
constexpr int32_t kTrainingLayout = 2;
constexpr int32_t kWhiteboardModule = 1;
constexpr int32_t kMediaPlayModule = 2;
constexpr int32_t kFileShareModule = 3;

void Replace(FrameValues* values, int32_t from, int32_t to) {
  for (int32_t& value : *values) {
    if (value == from)
      value = to;
  }
}

}  // namespace

void CorrectStartupModuleChoices(const DisabledDataModules& disabled,
                                 ConfSettingData::General* general) {
  if (disabled.all()) {
    FrameValues& layouts = general->frame_layout.value;
    for (size_t frame = 0; frame < layouts.size(); ++frame) {
      if (layouts[frame] == kStandardLayout ||
          layouts[frame] == kTrainingLayout) {
        layouts[frame] = general->video_layout.value[frame];
      }
    }
    return;
  }
  FrameValues& modules = general->data_module.value;
  if (disabled.whiteboard)
    Replace(&modules, kWhiteboardModule, kMediaPlayModule);
  if (disabled.media_play) {
    if (disabled.whiteboard)
      Replace(&modules, kMediaPlayModule, kFileShareModule);
    else if (disabled.file_share)
      Replace(&modules, kMediaPlayModule, kWhiteboardModule);
  }
  if (disabled.file_share) {
    if (disabled.whiteboard)
      Replace(&modules, kFileShareModule, kMediaPlayModule);
    else if (disabled.media_play)
      Replace(&modules, kFileShareModule, kWhiteboardModule);
  }
}

}  // namespace conf
