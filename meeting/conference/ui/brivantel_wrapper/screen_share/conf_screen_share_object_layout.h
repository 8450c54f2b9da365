// ConfScreenShareObjectLayout: the four-column grid of one kind of source
// (screens or application windows) in the screen-share selection dialog,
// and the desktop-capture preprocessor's callback that fills it: the source
// list makes the buttons, a lost source takes its button away and packs the
// rest from the top left, every picture becomes the button's thumbnail.
// The buttons of both grids share the dialog's exclusive button group; the
// first screen is checked once listed while no other source is.
//
// UI thread only: the preprocessor posts its calls to the thread that made
// it.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_OBJECT_LAYOUT_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_OBJECT_LAYOUT_H_

#include <QGridLayout>

#include <memory>
#include <vector>

#include "core/vv/desktop_capturer/desktop_capture_preprocessor.h"

class QAbstractButton;
class QButtonGroup;

namespace conf {

class ConfScreenShareObjectButton;

class ConfScreenShareObjectLayout
    : public QGridLayout,
      public vv::DesktopCapturePreprocessorInterface::Callback {
  Q_OBJECT

 public:
  static constexpr int kColumns = 4;

  // `group` (not owned) is shared by both grids of the dialog.
  ConfScreenShareObjectLayout(QButtonGroup* group, QWidget* parent);
  ~ConfScreenShareObjectLayout() override;

  // The first button of the group with that source id, or null.
  ConfScreenShareObjectButton* FindButton(int id) const;

  // vv::DesktopCapturePreprocessorInterface::Callback:
  void OnSourcesCreated(
      const std::vector<vv::DesktopCapturePreprocessorInterface::SourceInfo>*
          sources) override;
  void OnSourceLost(int id, int kind) override;
  void OnSourceFrame(int id,
                     int kind,
                     std::shared_ptr<base::ImageBuffer> image) override;

 signals:
  void sig_Select(QAbstractButton* button);

 public slots:
  void slot_Select(QAbstractButton* button);

 private:
  QButtonGroup* const group_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_OBJECT_LAYOUT_H_
