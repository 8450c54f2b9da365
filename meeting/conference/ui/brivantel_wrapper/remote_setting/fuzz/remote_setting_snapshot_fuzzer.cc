// Arbitrary bytes as another participant's settings snapshot into the
// remote setting pages (offscreen, over an initialised data center without
// a room): no crash, and after every fill each list holds the snapshot's
// entries once. Filling sends nothing: a send would fail outside a room
// and show its modal box, which the run's time-out reports.
#include <QComboBox>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/pb/conf_remote_setting.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_audio_remote_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_video_remote_setting_page.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

constexpr char kPeer[] = "peer";

void EnsureDataCenter() {
  static const bool ready = [] {
    conf::EnsureUiThread();
    static base::ScopedTempDir dir;
    if (!dir.CreateUniqueTempDir() ||
        !conf::MakeTestProgramFolder(dir.GetPath())) {
      abort();
    }
    return conf::ConfDataCenter::GetInstance(true)->Init(nullptr);
  }();
  if (!ready)
    abort();
}

// One pair of pages for the whole run, so that snapshots pile onto them.
conf::ConfAudioRemoteSettingPage* AudioPage() {
  static auto* page = new conf::ConfAudioRemoteSettingPage(kPeer, nullptr);
  return page;
}

conf::ConfVideoRemoteSettingPage* VideoPage() {
  static auto* page = new conf::ConfVideoRemoteSettingPage(kPeer, nullptr);
  return page;
}

int CountOf(QWidget* page, const char* name) {
  auto* combo = page->findChild<QComboBox*>(name);
  if (!combo)
    abort();
  return combo->count();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureDataCenter();
  conf::ConfRemoteSetting setting;
  if (!setting.ParseFromArray(data, static_cast<int>(size)))
    return 0;
  const conf::ConfRemoteSetting::Audio& audio = setting.audio();
  const conf::ConfRemoteSetting::Video& video = setting.video();
  AudioPage()->SetAudioSetting(audio);
  VideoPage()->SetVideoSetting(video);

  int codecs = 0;
  for (uint32_t codec : audio.codec_modes())
    codecs += codec <= 4 ? 1 : 0;
  if (CountOf(AudioPage(), "audio_output_combo") !=
          audio.output_device_map_size() ||
      CountOf(AudioPage(), "audio_input_combo") !=
          audio.input_device_map_size() ||
      CountOf(AudioPage(), "codec_mode_combo") != codecs ||
      CountOf(AudioPage(), "io_mode_combo") != 3 ||
      CountOf(AudioPage(), "delay_mode_combo") > 3) {
    abort();
  }
  if (CountOf(VideoPage(), "video_device_combo") != video.devices_size() ||
      CountOf(VideoPage(), "ptz_com_port") != video.serial_com_list_size() ||
      CountOf(VideoPage(), "text_type_combo") != 2 ||
      CountOf(VideoPage(), "text_position_combo") != 9 ||
      CountOf(VideoPage(), "video_fill_mode_combo") != 3) {
    abort();
  }
  // The shown device's formats and send sizes are its own.
  if (const conf::ConfRemoteSetting::VideoDevice* device =
          VideoPage()->CurrentDevice()) {
    if (CountOf(VideoPage(), "local_resolution_combo") !=
        device->formats_size()) {
      abort();
    }
  }
  return 0;
}
