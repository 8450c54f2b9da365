// The control center's stored screen-share choices that several windows
// change: the shared computer sound and the program's own windows.
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

void ConfControlCenter::EnableShareAudio(bool on) {
  ConfSettingData* settings = DataCenter()->settings();
  if (SSProvider* provider = EngineSSProvider();
      provider && provider->IsCaptureAudioShared() != on) {
    provider->ShareCaptureAudio(on);
  }
  if (settings && settings->screen_share.share_audio != on) {
    settings->screen_share.share_audio = on;
    settings->Save();
  }
}

void ConfControlCenter::ShareOwnerUIWhenScreenShare(bool share) {
  ConfSettingData* settings = DataCenter()->settings();
  if (!settings || settings->screen_share.share_owner_ui == share)
    return;
  settings->screen_share.share_owner_ui = share;
  settings->Save();
  emit sig_ShareOwnerUIWhenScreenShare(share);
}

}  // namespace conf
