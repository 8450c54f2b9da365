// ConfMediaPlayerOpenUrlDialog: asks for one or more network media
// addresses ("url_text_edit"), separated by semicolons. "OK" ("save_btn")
// is enabled only while the text is not empty; Escape, "Cancel" and the
// close button reject. The host reads the text and adds the addresses.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_OPEN_URL_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_OPEN_URL_DIALOG_H_

#include <QString>
#include <QStringList>

#include "widgets/custom_dialog.h"

namespace conf {

class ConfMediaPlayerOpenUrlDialog : public CustomDialog {
 public:
  explicit ConfMediaPlayerOpenUrlDialog(QWidget* parent);
  ConfMediaPlayerOpenUrlDialog(const ConfMediaPlayerOpenUrlDialog&) = delete;
  ConfMediaPlayerOpenUrlDialog& operator=(const ConfMediaPlayerOpenUrlDialog&) =
      delete;
  ~ConfMediaPlayerOpenUrlDialog() override;

  // The plain text of "url_text_edit"; empty without it.
  QString GetUrlText() const;
  // The text split at ";", empty pieces dropped, nothing trimmed.
  static QStringList SplitUrls(const QString& text);

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_OPEN_URL_DIALOG_H_
