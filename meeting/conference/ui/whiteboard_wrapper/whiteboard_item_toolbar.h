// WhiteboardItemToolbar: the small floating bar beside the items selected
// on a page: the line, fill and text style of the selection and its
// stacking order. The document page shows it when the views ask for their
// item pop-up and hides it when they withdraw it; the bar keeps the
// selection's drawing configuration and opens the style panels in
// selected-item mode and the order menu. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_ITEM_TOOLBAR_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_ITEM_TOOLBAR_H_

#include <QWidget>

#include <cstdint>

#include "meeting/whiteboard/common/wb_item_draw_config.h"

class QButtonGroup;

class WhiteboardItemToolbar : public QWidget {
 public:
  enum Button { kLineStyle = 0, kFillStyle = 1, kTextStyle = 2, kOrder = 3 };

  WhiteboardItemToolbar();
  WhiteboardItemToolbar(const WhiteboardItemToolbar&) = delete;
  WhiteboardItemToolbar& operator=(const WhiteboardItemToolbar&) = delete;
  ~WhiteboardItemToolbar() override;

  QButtonGroup* button_group() const { return buttons_; }
  const wb::WBItemDrawConfig& config() const { return config_; }
  void set_config(const wb::WBItemDrawConfig& config) { config_ = config; }

  // The selection's configuration, and the style buttons its attribute
  // flags allow enabled.
  void SetItemState(int32_t flags, const wb::WBItemDrawConfig& config);
  void OnButtonClicked(int id);

 private:
  void InitUI();

  QButtonGroup* buttons_ = nullptr;
  wb::WBItemDrawConfig config_;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WHITEBOARD_ITEM_TOOLBAR_H_
