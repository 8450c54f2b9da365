#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_data_module_offers.h"

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"

namespace conf {

DataModuleOffers GetDataModuleOffers(
    const std::optional<QConfStartupOptions>& options) {
  DataModuleOffers offers;
  if (!options)
    return offers;
  const ConfStartupOptions& record = options->Get();
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  offers.whiteboard = !record.disable_whiteboard() &&
                      center->GetDockableWindow(ConfDockableKind::kWhiteboard);
  offers.media_player =
      !record.disable_media_player() &&
      center->GetDockableWindow(ConfDockableKind::kMediaPlayer);
  offers.file_share = !record.disable_file_share() &&
                      center->GetDockableWindow(ConfDockableKind::kFileShare);
  return offers;
}

}  // namespace conf
