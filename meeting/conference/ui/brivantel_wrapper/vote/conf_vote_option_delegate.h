// Draws the voting page's option table: the option's radio button or check
// box in the button column and its proportion bar in the bar column, as
// the style draws those controls (the buttons by the style sheets' rules
// for radio buttons and check boxes, an empty bar as its groove alone),
// with no widget per option. A vote's
// options are drawn by the one table and this delegate, so a vote of many
// options costs the rows on screen, not a widget each.
//
// What is the same for every row (single or multiple choice, whether the
// buttons may be used, the vote's total that every bar is measured
// against) is the delegate's look, which the page sets; what differs per
// row is in the items, under the roles below. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_OPTION_DELEGATE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_OPTION_DELEGATE_H_

#include <cstdint>

#include <QStyledItemDelegate>

namespace conf {

class ConfVoteOptionDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Button column item: bool, the option is checked.
  static constexpr int kCheckedRole = Qt::UserRole;
  // Bar column item: qlonglong, the option's count; its display text is
  // the bar's text.
  static constexpr int kCountRole = Qt::UserRole + 1;
  // Bar column item: bool, a click on the bar opens the option's voters
  // (the pointing hand shows over it).
  static constexpr int kOpensVotersRole = Qt::UserRole + 2;

  struct Look {
    // Radio buttons (single choice) or check boxes.
    bool exclusive = true;
    bool enabled = false;
    // Every bar's maximum; 0 draws empty bars of maximum 1.
    int64_t votes = 0;
  };

  explicit ConfVoteOptionDelegate(QObject* parent);
  ~ConfVoteOptionDelegate() override;

  const Look& look() const { return look_; }
  void SetLook(const Look& look) { look_ = look; }

  // The width the button column needs.
  static int ButtonColumnWidth(const QWidget* view);
  // The width of the bar column whose longest count text is `widest_text`
  // in the view's font: the count fits whole beside or inside any fill.
  static int BarColumnWidth(const QWidget* view, const QString& widest_text);

  void paint(QPainter* painter,
             const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  Look look_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_OPTION_DELEGATE_H_
