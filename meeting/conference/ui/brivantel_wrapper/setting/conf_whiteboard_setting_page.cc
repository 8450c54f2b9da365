#include "meeting/conference/ui/brivantel_wrapper/setting/conf_whiteboard_setting_page.h"

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"

namespace conf {

ConfWhiteboardSettingPage::ConfWhiteboardSettingPage(QWidget* parent)
    : QWidget(parent) {
  InitUI();
}

ConfWhiteboardSettingPage::~ConfWhiteboardSettingPage() = default;

void ConfWhiteboardSettingPage::InitUI() {
  ConfDataCenter::GetInstance(true);
  // The whiteboard library lays out its page in this frame.
  CreateWhiteboardSettingPage(this);
}

}  // namespace conf
