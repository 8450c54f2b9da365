// WBViewsOptionsToolbar: the narrow vertical bar the item pop-up shows
// beside the selected items, through which the user restyles them (brush
// colour, transparency and pattern; pen colour, transparency, width, style
// and arrow heads; the font of text items) and restacks them. A round
// button at the top shrinks the bar to itself and back.
//
// The bar edits its own copy of the items' draw configuration and reports
// every change with the mask of the changed attributes (WBDrawConfigFlag
// bits); the same bits, given at construction, say which attributes apply
// to the selection and so which buttons and entries are offered. The
// stacking order is not remembered: every choice is reported. Menus run
// modally from a press and are deleted when they close. The buttons'
// pictures come from the whiteboard's picture bundle; the menus' texts are
// translated in the context "WBViewsOptionsToolbar". UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_OPTIONS_TOOLBAR_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_OPTIONS_TOOLBAR_H_

#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>

#include "meeting/whiteboard/common/wb_item_draw_config.h"

class QAction;
class QMenu;

namespace wb {

class WBViewsOptionsToolbar : public QWidget {
  Q_OBJECT

 public:
  // The buttons below the shrink button, top to bottom.
  enum Button { kBrushButton, kPenButton, kFontButton, kOrderButton };

  // The names of the menus' entries, index 0 first: the brush and pen
  // styles (Qt's numbering), the arrow types and the stacking orders
  // (WBOrderType). Untranslated; the menus show their translations.
  static const char* const kBrushStyleNames[15];
  static const char* const kPenStyleNames[6];
  static const char* const kArrowTypeNames[3];
  static const char* const kOrderTypeNames[4];
  // The pen widths offered, "1" to "5" (entry i stands for width i + 1).
  static constexpr int kPenWidthCount = 5;

  // `flags`: the WBDrawConfigFlag bits of the attributes that apply.
  WBViewsOptionsToolbar(QWidget* parent,
                        int32_t flags,
                        bool shrink,
                        const WBItemDrawConfig& config);
  WBViewsOptionsToolbar(const WBViewsOptionsToolbar&) = delete;
  WBViewsOptionsToolbar& operator=(const WBViewsOptionsToolbar&) = delete;
  ~WBViewsOptionsToolbar() override;

  // 20 x 20 when shrunk; otherwise 20 wide and tall enough for the shrink
  // button and the buttons present.
  QSize GetPreferredSize() const;

  // In the bar's coordinates; an empty rectangle for a button that is not
  // present (the order button always is).
  QRect ShrinkButtonRect() const;
  QRect ButtonRect(Button button) const;

  int32_t flags() const { return flags_; }
  bool shrink() const { return shrink_; }
  const WBItemDrawConfig& config() const { return config_; }

 signals:
  void itemDrawConfigChanged(int32_t update_flags,
                             const wb::WBItemDrawConfig& config);
  // A WBOrderType.
  void itemOrderChanged(int32_t type);
  void shrinkStateChanged(bool shrink);

 public slots:
  void onSelectBrushColor();
  void onBrushColorAlphaChanged(int value);
  void onBrushStyleChanged(QAction* action);
  void onSelectPenColor();
  void onPenColorAlphaChanged(int value);
  void onPenStyleChanged(QAction* action);
  void onPenWidthChanged(QAction* action);
  void onArrawTypeChanged(QAction* action);
  void onOrderTypeChanged(QAction* action);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The menus, made for one run; the caller deletes them.
  QMenu* MakeBrushMenu();
  QMenu* MakePenMenu();
  QMenu* MakeOrderMenu();
  // Runs `menu` modally beside `button` and deletes it.
  void RunMenu(QMenu* menu, Button button);
  void SelectFont();
  // Opens the colour dialog on `*argb` and reports `flag` when the user
  // picked another valid colour.
  void SelectColor(int32_t* argb, int32_t flag);
  // Sets the alpha byte of `*argb` and reports `flag`.
  void SetAlpha(int32_t* argb, int value, int32_t flag);
  // Stores the chosen entry's index in `*value` and reports `flag` when it
  // differs; an action the menus did not make changes nothing.
  void SetChoice(QAction* action, int count, int32_t* value, int32_t flag);

  const int32_t flags_;
  bool shrink_;
  WBItemDrawConfig config_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_OPTIONS_TOOLBAR_H_
