// One option row of the vote editing page: the option's line edit, whose
// placeholder numbers it, and its remove button. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_OPTION_WIDGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_OPTION_WIDGET_H_

#include <QString>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/session/vote_session.h"

class QLineEdit;
class QPushButton;

namespace conf {

class ConfVoteOptionWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = VoteSession::kOptionMaxChars;

  ConfVoteOptionWidget(int index, QWidget* parent);
  ~ConfVoteOptionWidget() override;

  int index() const { return index_; }
  // Stores the index and numbers the placeholder by it.
  void SetIndex(int index);
  void SetText(const QString& text);
  QString Text() const;

  QLineEdit* line_edit() const { return edit_; }
  QPushButton* remove_button() const { return remove_; }

 signals:
  void sig_TextChanged();
  void sig_Remove(int index);

 private slots:
  void slot_TextChanged(const QString& text);
  void slot_Remove();

 private:
  int index_;
  QLineEdit* edit_ = nullptr;
  QPushButton* remove_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_OPTION_WIDGET_H_
