// Arbitrary bytes as another attendee's answer to the "Ptz control"
// page's preset-information request (offscreen, over an initialised data
// center without a room): however often and whatever it answers, the
// preset list holds the nine presets, and the page survives answers for
// other accounts and error answers.
//
// Input: 1 byte whose low bit makes the answer an error and whose second
// bit sends it from another account, then the encoded PtzPresetInfo.
#include <QApplication>
#include <QComboBox>
#include <QStackedLayout>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/common/pb/ptz_control.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_ptz_page.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "widgets/message_box_widget.h"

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

// One dialog for the whole run, so that answers pile onto one page.
conf::ConfMoreVideoSettingDialog* Dialog() {
  static conf::ConfMoreVideoSettingDialog* dialog = [] {
    auto* made = new conf::ConfMoreVideoSettingDialog(
        0, kPeer, vv::DeviceIdentity{0x00000001u}, vv::kVideoRotation_0,
        vv::kMirrorNone, nullptr);
    made->setAttribute(Qt::WA_DeleteOnClose, false);
    return made;
  }();
  return dialog;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureDataCenter();
  if (size < 1)
    return 0;
  conf::PtzPresetInfo info;
  if (!info.ParseFromArray(data + 1, static_cast<int>(size - 1)))
    return 0;
  conf::ConfMoreVideoSettingDialog* dialog = Dialog();
  auto* pages = dialog->findChild<QStackedLayout*>("stackedLayout");
  auto* page =
      pages ? dynamic_cast<conf::ConfMoreVideoSettingPtzPage*>(
                  pages->widget(conf::ConfMoreVideoSettingDialog::kPtzPage))
            : nullptr;
  if (!page)
    abort();
  auto* combo = page->findChild<QComboBox*>("preset_combo");
  if (!combo)
    abort();
  const int before = combo->count();
  const bool error = data[0] & 1;
  const bool stranger = data[0] & 2;
  page->OnGetPtzControlInfoRespond(stranger ? "stranger" : kPeer,
                                   error ? -1 : 0, info, 0, 0, 0);
  MessageBoxWidget::CloseAll();
  // Only a successful answer of the page's attendee changes the list, and
  // then it holds the nine presets.
  if (error || stranger) {
    if (combo->count() != before)
      abort();
  } else if (combo->count() !=
             conf::ConfMoreVideoSettingPtzPage::kPresetCount) {
    abort();
  }
  return 0;
}
