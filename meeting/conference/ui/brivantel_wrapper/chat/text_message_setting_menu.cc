/*
 * Builds two exclusive, checkable actions for the send key and writes the picked one back to the
 * conference settings. InitUI reads the current setting once to place the mark; after that a click
 * travels through the action group to slot_ActionGroup, which turns the action's data back into
 * the flag. Both ends fetch the settings anew through the data center instead of keeping a
 * pointer.
 */
#include "meeting/conference/ui/brivantel_wrapper/chat/text_message_setting_menu.h"

#include <QAction>
#include <QActionGroup>

#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

ConfSettingData* ChatSettings() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->settings() : nullptr;
}

}  // namespace

TextMessageSettingMenu::TextMessageSettingMenu(QWidget* parent)
    : CustomMenu(parent) {
  InitUI();
}

TextMessageSettingMenu::~TextMessageSettingMenu() = default;

void TextMessageSettingMenu::InitUI() {
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  connect(group, &QActionGroup::triggered, this,
          &TextMessageSettingMenu::slot_ActionGroup);
  ConfSettingData* settings = ChatSettings();
  // Without settings the flag is false, so the ctrl+enter entry carries the mark.
  const bool enter_sends = settings && settings->textmessage.enter_send;
  struct Entry {
    const char* text;
    Choice choice;
    bool checked;
  } const kEntries[] = {
      {QT_TRANSLATE_NOOP("QObject", "Press enter key to send message"),
       kEnterSends, enter_sends},
      {QT_TRANSLATE_NOOP("QObject", "Press ctrl+enter key to send message"),
       kControlEnterSends, !enter_sends},
  };
  for (const Entry& entry : kEntries) {
    QAction* action = addAction(QObject::tr(entry.text));
    action->setData(static_cast<int>(entry.choice));
    action->setCheckable(true);
    action->setChecked(entry.checked);
    group->addAction(action);
  }
}

void TextMessageSettingMenu::slot_ActionGroup(QAction* action) {
  ConfSettingData* settings = ChatSettings();
  if (!action || !settings)
    return;
  bool enter_sends;
  switch (action->data().toInt()) {
    case kEnterSends:
      enter_sends = true;
      break;
    case kControlEnterSends:
      enter_sends = false;
      break;
    default:
      return;
  }
  // The group also reports a click on the entry already marked, so this test spares a needless
  // write.
  if (settings->textmessage.enter_send == enter_sends)
    return;
  // The value in memory changes first and stays changed when Save fails; the failure is only
  // logged.
  settings->textmessage.enter_send = enter_sends;
  if (!settings->Save())
    BRIVANTEL_LOG(LOG_ERROR) << "save the send key setting failure!";
}

}  // namespace conf
