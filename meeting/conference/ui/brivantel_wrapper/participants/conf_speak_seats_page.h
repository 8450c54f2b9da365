// The speaker seats page of the participants window: a small bar with the
// account selection button ("add_speech_button", which opens the one
// "Select account" dialog) and the options button ("more_setting_button",
// which pops up the seats menu below it), above the seat list. UI thread
// only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_PAGE_H_

#include <QWidget>

class QButtonGroup;

namespace conf {

class ConfSpeakSeatsList;

class ConfSpeakSeatsPage : public QWidget {
 public:
  enum ButtonId {
    kAddSpeechButton = 0,
    kMoreSettingButton = 1,
  };

  explicit ConfSpeakSeatsPage(QWidget* parent);
  ~ConfSpeakSeatsPage() override;

  void OnButtonClicked(int id);

  ConfSpeakSeatsList* seats_list() const { return list_; }

 private:
  void InitUI();

  QButtonGroup* group_ = nullptr;
  ConfSpeakSeatsList* list_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_PAGE_H_
