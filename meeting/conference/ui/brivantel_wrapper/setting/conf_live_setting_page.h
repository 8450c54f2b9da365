// The live broadcast settings: the kind (mixed conference picture or own
// screen), each kind's push address and code and its source settings,
// whether the program's own windows are left out of a screen broadcast,
// and, in the "System setting" dialog, whether the live setting dialog
// pops up before a broadcast. Page 6 of that dialog (not embedded) and the
// body of the live setting dialog (embedded). Every change is stored and
// saved at once; the codes are stream keys, shown masked and never logged.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_LIVE_SETTING_PAGE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_LIVE_SETTING_PAGE_H_

#include <QString>
#include <QWidget>

class QButtonGroup;
class QTextEdit;

namespace conf {

class ConfLiveSettingPage : public QWidget {
  Q_OBJECT

 public:
  enum ButtonId {
    kShowSetting = 0,
    kMixSource = 1,
    kScreenSource = 2,
    kForbidOwnUi = 3,
  };
  // `live.live_type` values, also the radio buttons' ids.
  static constexpr int kMixLive = 4;
  static constexpr int kScreenLive = 2;

  ConfLiveSettingPage(bool embedded, QWidget* parent);
  ~ConfLiveSettingPage() override;

 private slots:
  void slot_ButtonClicked(int id);
  void slot_LiveTypeToggled(int id, bool on);
  void slot_MixAddressChanged();
  void slot_ScreenAddressChanged();
  void slot_MixCodeChanged(const QString& text);
  void slot_ScreenCodeChanged(const QString& text);
  void slot_ShareOwnerUIWhenScreenShare(bool share);

 private:
  void InitUI();
  // One kind's radio button and its widget of address, code and source
  // setting; the own-window box under the screen kind.
  void AddLiveKind(class QVBoxLayout* content,
                   class QButtonGroup* kinds,
                   int kind);

  const bool embedded_;
  QButtonGroup* buttons_ = nullptr;
  QTextEdit* mix_address_edit_ = nullptr;
  QTextEdit* screen_address_edit_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_LIVE_SETTING_PAGE_H_
