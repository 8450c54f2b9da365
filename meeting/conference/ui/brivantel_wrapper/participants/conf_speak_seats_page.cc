/*
 * Stacks a bar of two buttons above the seat list and opens the selection dialog or the options
 * menu on a click. Both buttons report through one button group, whose ids choose the branch in
 * OnButtonClicked. The page hands nothing from the dialog or menu to the list.
 */
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_page.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPoint>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_list.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_select_dialog.h"

namespace conf {
namespace {

// The menu hangs below the button's bottom-left corner, its top-right
// corner there.
constexpr int kMenuAnchor = 7;
constexpr int kMenuPlace = 7;

}  // namespace

ConfSpeakSeatsPage::ConfSpeakSeatsPage(QWidget* parent) : QWidget(parent) {
  InitUI();
}

ConfSpeakSeatsPage::~ConfSpeakSeatsPage() = default;

void ConfSpeakSeatsPage::InitUI() {
  group_ = new QButtonGroup(this);
  group_->setExclusive(false);
  connect(group_, &QButtonGroup::idClicked, this,
          &ConfSpeakSeatsPage::OnButtonClicked);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout();
  bar->setSpacing(10);
  bar->setContentsMargins(5, 5, 5, 0);
  // Added before the buttons, the stretch takes the spare width and pushes them to the far end of
  // the bar.
  bar->addStretch();
  struct Button {
    const char* name;
    int id;
  } const kButtons[] = {
      {"add_speech_button", kAddSpeechButton},
      {"more_setting_button", kMoreSettingButton},
  };
  for (const Button& b : kButtons) {
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(b.name));
    // The explicit id is what idClicked delivers and what button() looks up when the menu is
    // placed.
    group_->addButton(button, b.id);
    bar->addWidget(button);
  }
  layout->addLayout(bar);
  list_ = new ConfSpeakSeatsList(this);
  list_->setObjectName(QStringLiteral("speech_order_list"));
  layout->addWidget(list_);
}

void ConfSpeakSeatsPage::OnButtonClicked(int id) {
  if (id == kAddSpeechButton) {
    ConfSpeakSeatsSelectDialog* dialog =
        ConfSpeakSeatsSelectDialog::GetInstance(true);
    // show() returns at once, and raise() brings the dialog forward when it was already open
    // behind other windows.
    dialog->show();
    dialog->raise();
    return;
  }
  if (id == kMoreSettingButton) {
    // A new menu reads the settings again, so its check marks match the options stored at this
    // click.
    auto* menu = new ConfSpeakSeatsMenu(this);
    menu->PopupAt(group_->button(kMoreSettingButton), kMenuAnchor, kMenuPlace,
                  QPoint(0, 0));
  }
}

}  // namespace conf
