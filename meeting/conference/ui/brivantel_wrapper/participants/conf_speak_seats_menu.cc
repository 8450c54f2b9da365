/*
 * Turns each triggered menu entry into a control center signal, a saved setting, or both. Every
 * action carries an integer in its data, and the group it belongs to decides which handler reads
 * that integer, so 0 means ascending sort in one group and a position option in the other. The
 * check marks are set from the settings while the menu is built; after that the handlers carry the
 * user's changes back to the same settings object.
 */
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QObject>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"

namespace conf {

ConfSpeakSeatsMenu::ConfSpeakSeatsMenu(QWidget* parent) : CustomMenu(parent) {
  InitUI();
}

ConfSpeakSeatsMenu::~ConfSpeakSeatsMenu() = default;

void ConfSpeakSeatsMenu::InitUI() {
  // The group pointer doubles as the "already built" flag: InitUI is public and the constructor
  // has run it, so a second call would otherwise append every entry again.
  if (actions_)
    return;
  ConfDataCenter* center = ParticipantsCenter();
  const QString style =
      center->theme().LoadStyleSheet(QStringLiteral("general.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);
  // With no settings object the defaults of SpeakSeats decide the check marks.
  ConfSettingData::SpeakSeats options;
  if (ConfSettingData* settings = center->settings())
    options = settings->speak_seats;

  actions_ = new QActionGroup(this);
  // The two automatic options are independent; an exclusive group would let only one of them be
  // checked.
  actions_->setExclusive(false);
  connect(actions_, &QActionGroup::triggered, this,
          &ConfSpeakSeatsMenu::OnActionTriggered);
  positions_ = new QActionGroup(this);
  positions_->setExclusive(true);
  connect(positions_, &QActionGroup::triggered, this,
          &ConfSpeakSeatsMenu::OnPositionActionTriggered);

  auto add = [this](QActionGroup* group, const QString& text, int data,
                    bool checkable, bool checked) {
    QAction* action = addAction(text);
    action->setData(data);
    action->setCheckable(checkable);
    // setChecked does not emit triggered, so building the menu never runs the handlers or saves
    // anything.
    if (checkable)
      action->setChecked(checked);
    group->addAction(action);
  };
  add(actions_, QObject::tr("Sort by nickname ascending"), kSortAscending,
      false, false);
  add(actions_, QObject::tr("Sort by nickname descending"), kSortDescending,
      false, false);
  addSeparator();
  // The data of these three is the value stored in position_after_speech, so the number and its
  // comparison must change together; a stored value outside 0 to 2 leaves all three unchecked.
  add(positions_, QObject::tr("Automatically move to last after speaking"), 0,
      true, options.position_after_speech == 0);
  add(positions_, QObject::tr("Automatically remove after speaking"), 1, true,
      options.position_after_speech == 1);
  add(positions_, QObject::tr("Remain position after speaking"), 2, true,
      options.position_after_speech == 2);
  addSeparator();
  add(actions_, QObject::tr("Automatically add apply speak user"),
      kAutoAddApplicants, true, options.auto_add_apply_speakers);
  add(actions_, QObject::tr("Automatically remove offline users"),
      kAutoRemoveOffline, true, options.auto_remove_offline);
  add(actions_, QObject::tr("Empty the speaking seats"), kEmptySeats, false,
      false);
}

void ConfSpeakSeatsMenu::OnActionTriggered(QAction* action) {
  ConfDataCenter* center = ParticipantsCenter();
  ConfControlCenter* control = center->control_center();
  ConfSettingData* settings = center->settings();
  if (!action || !control)
    return;
  // Qt toggles a checkable action before it emits triggered, so this is the new state: with the
  // option off, a click gives true here, which differs from the stored false and gets saved.
  const bool checked = action->isChecked();
  switch (action->data().toInt()) {
    case kSortAscending:
      emit control->sig_SortSpeakSeats(true);
      return;
    case kSortDescending:
      emit control->sig_SortSpeakSeats(false);
      return;
    case kAutoAddApplicants:
      if (!settings || settings->speak_seats.auto_add_apply_speakers == checked)
        return;
      settings->speak_seats.auto_add_apply_speakers = checked;
      settings->Save();
      // Goes out after the setting is written, so a slot that reads the settings finds the new
      // value.
      emit control->sig_AddApplySpeakerToSeat(checked);
      return;
    case kAutoRemoveOffline:
      if (!settings || settings->speak_seats.auto_remove_offline == checked)
        return;
      settings->speak_seats.auto_remove_offline = checked;
      settings->Save();
      return;
    case kEmptySeats:
      emit control->sig_EmptySpeakSeatsAccountList();
      return;
    default:
      return;
  }
}

void ConfSpeakSeatsMenu::OnPositionActionTriggered(QAction* action) {
  ConfSettingData* settings = ParticipantsCenter()->settings();
  if (!action || !settings)
    return;
  const int position = action->data().toInt();
  // Clicking the entry that is already checked still triggers it; the equal value ends here
  // without a save.
  if (settings->speak_seats.position_after_speech == position)
    return;
  settings->speak_seats.position_after_speech = position;
  settings->Save();
}

}  // namespace conf
