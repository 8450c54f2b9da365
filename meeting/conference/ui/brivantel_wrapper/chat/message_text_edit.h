// MessageTextEdit: the rich-text edit of the text chat, both its input and
// its read-only conversation view. In the input, Return and the keypad's
// Enter send or break the line as the setting "textmessage" "enter_send"
// says (read at every key press): with it on, Enter sends and Ctrl+Enter
// breaks the line; with it off, Enter breaks the line and Ctrl+Enter
// sends. In the view, the emoji images are fed by animations, one per
// image name however often the image is shown.
//
// A picture that comes into the edit by pasting or dropping and cannot be
// read is left out, and the toast "The image cannot be read." says so: a
// message never carries a picture without content.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_MESSAGE_TEXT_EDIT_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_MESSAGE_TEXT_EDIT_H_

#include <QHash>
#include <QList>
#include <QTextEdit>
#include <QUrl>

class QKeyEvent;
class QMimeData;
class QMovie;

namespace conf {

class MessageTextEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit MessageTextEdit(QWidget* parent);
  MessageTextEdit(const MessageTextEdit&) = delete;
  MessageTextEdit& operator=(const MessageTextEdit&) = delete;
  ~MessageTextEdit() override;

  // Starts the animation that feeds every image of the document named
  // `url` with the frames of `file`; nothing when one runs for the name.
  void AddAnimation(const QUrl& url, const QString& file);
  // Inserts an image named `url` at the cursor and starts its animation.
  void InsertEmoji(const QUrl& url, const QString& file);
  // A new paragraph at the cursor; the view follows it when the cursor
  // was at the end.
  void InsertNewline();
  void ScrollToBottom();
  // Whether the document can draw the image it names `name`: a resource it
  // holds, or a file it reads that decodes as an image.
  bool CanReadImage(const QString& name);
  int animation_count() const { return animated_urls_.size(); }

 signals:
  void sig_SendMessage();

 public slots:
  void slot_SubAnimate(int frame);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // As QTextEdit inserts pasted and dropped content, less the pictures
  // that cannot be read.
  void insertFromMimeData(const QMimeData* source) override;

 private:
  QList<QUrl> animated_urls_;
  QHash<QMovie*, QUrl> animations_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_MESSAGE_TEXT_EDIT_H_
