// The host's subtitle composer: one line of text with its font size,
// text and background colours with their transparency, a style and, for
// the scrolling style, a speed. Every change is previewed in the local
// subtitle strip; "Start" sends the record to the room and, while it runs,
// every change goes out at once; "Stop" sends it once more, stopped.
// The style values live in the settings (never saved), so a dialog opened
// later starts from the last ones; another host's change refills the
// dialog from the room.
//
// A new dialog per use of the more-functions entry, opened by the control
// center through the opener that InstallSubtitleSettingDialogMaker
// installs; deleted when it closes. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SUBTITLE_CONF_SUBTITLE_SETTING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SUBTITLE_CONF_SUBTITLE_SETTING_DIALOG_H_

#include <cstdint>
#include <string>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QLabel;
class QLineEdit;
class QPushButton;
class ClickedSlider;
class CustomComboBox;

namespace conf {

class ConfSubtitleSettingDialog : public CustomDialog,
                                  public WidgetManager,
                                  public ConfBusinessWrapper::Observer {
 public:
  explicit ConfSubtitleSettingDialog(QWidget* parent);
  ~ConfSubtitleSettingDialog() override;

  void FillFromRoom();
  void ApplySubtitle();
  // The record the widgets make: state 1 while running, else 2.
  QConfSubtitle Record() const;

  void OnTextChanged(const QString& text);
  void OnFontSizeChanged(int value);
  void OnTextColorClicked();
  void OnTextTransparencyChanged(int value);
  void OnBackgroundColorClicked();
  void OnBackgroundTransparencyChanged(int value);
  void OnStyleActivated(int index);
  void OnSpeedChanged(int value);
  void OnStartStopClicked();
  void OnCancelClicked();

  bool running() const { return running_; }
  QLineEdit* text_edit() const { return text_edit_; }
  ClickedSlider* font_size_slider() const { return font_size_; }
  ClickedSlider* text_transparency_slider() const { return text_alpha_; }
  ClickedSlider* background_transparency_slider() const { return bk_alpha_; }
  ClickedSlider* speed_slider() const { return speed_; }
  CustomComboBox* style_combo() const { return style_; }
  QPushButton* start_button() const { return start_button_; }

  // WidgetManager.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer.
  void OnSetSubtitleResult(int32_t result, const std::string& text) override;
  void OnSubtitleChanged(const std::string& account,
                         const std::string& text) override;

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  void FillStyleCombo();
  void UpdateSpeedLabel();
  void UpdateStartButton();
  void SetLabel(const char* name, const QString& text);
  void ShowFailure(int32_t code);
  // The colour dialog on `color`; true when a colour was picked.
  bool PickColor(uint32_t* color);
  // The room's record; state 0 without a run state or a record.
  static QConfSubtitle RoomRecord(bool* has_run_state);

  bool ready_ = true;
  bool running_ = false;
  // "Stop" was pressed and its record not sent yet.
  bool stop_asked_ = false;
  // The own requests sent and answered (answers come in order), and the
  // number of the stop request whose success takes the strip off the
  // screen (0: none waits).
  uint64_t sent_requests_ = 0;
  uint64_t answered_requests_ = 0;
  uint64_t stop_request_ = 0;
  std::string text_;
  QLineEdit* text_edit_ = nullptr;
  ClickedSlider* font_size_ = nullptr;
  ClickedSlider* text_alpha_ = nullptr;
  ClickedSlider* bk_alpha_ = nullptr;
  ClickedSlider* speed_ = nullptr;
  CustomComboBox* style_ = nullptr;
  QPushButton* start_button_ = nullptr;
};

// Registers (or with false removes) the window registry's opener of the
// dialog: a new one per request, parented to the primary main frame
// (conf_subtitle_factory.cc).
void InstallSubtitleSettingDialogMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SUBTITLE_CONF_SUBTITLE_SETTING_DIALOG_H_
