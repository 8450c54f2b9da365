/*
 * Feeds animated pictures to a rich-text document, turns Return and Enter into sending or line
 * breaks, and filters what is pasted. AddAnimation starts one QMovie per image name; its frames
 * arrive in slot_SubAnimate, which stores them as the document's resource of that name, so the
 * images themselves hold no picture data. keyPressEvent either emits sig_SendMessage, calls
 * InsertNewline or leaves the key to QTextEdit. insertFromMimeData builds a fragment, asks
 * CanReadImage about its pictures and inserts what remains at the cursor.
 */
#include "meeting/conference/ui/brivantel_wrapper/chat/message_text_edit.h"

#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMovie>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <utility>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

constexpr int kUnreadableImageToastMs = 3000;

// The lookup does not create a data center: without one, or without its settings, the answer is
// false, so plain Enter breaks the line and Ctrl+Enter sends.
bool EnterSends() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfSettingData* settings = center ? center->settings() : nullptr;
  return settings && settings->textmessage.enter_send;
}

}  // namespace

MessageTextEdit::MessageTextEdit(QWidget* parent) : QTextEdit(parent) {}

// The movies are children of this edit as well as keys of the map. Deleting them here takes them
// off the child list, so QObject's own destructor does not delete them a second time.
MessageTextEdit::~MessageTextEdit() {
  qDeleteAll(animations_.keys());
  animations_.clear();
  animated_urls_.clear();
}

void MessageTextEdit::AddAnimation(const QUrl& url, const QString& file) {
  if (animated_urls_.contains(url))
    return;
  animated_urls_.append(url);
  auto* movie = new QMovie(this);
  movie->setFileName(file);
  movie->setCacheMode(QMovie::CacheNone);
  animations_.insert(movie, url);
  connect(movie, &QMovie::frameChanged, this,
          &MessageTextEdit::slot_SubAnimate);
  movie->start();
}

void MessageTextEdit::InsertEmoji(const QUrl& url, const QString& file) {
  insertHtml(QStringLiteral("<img src='") + url.toString() +
             QStringLiteral("'/>"));
  AddAnimation(url, file);
}

void MessageTextEdit::InsertNewline() {
  QTextCursor cursor = textCursor();
  // Read before the insertion, because the question is whether the cursor stood at the end when
  // the key was pressed; a cursor in the middle of the text leaves the scroll position alone.
  const bool at_end = cursor.atEnd();
  cursor.insertText(QStringLiteral("\n"));
  if (at_end)
    ScrollToBottom();
}

void MessageTextEdit::ScrollToBottom() {
  if (QScrollBar* bar = verticalScrollBar())
    bar->setValue(bar->maximum());
}

bool MessageTextEdit::CanReadImage(const QString& name) {
  const QVariant data =
      document()->resource(QTextDocument::ImageResource, QUrl(name));
  switch (data.type()) {
    case QVariant::Image:
      return !data.value<QImage>().isNull();
    case QVariant::Pixmap:
      return !data.value<QPixmap>().isNull();
    case QVariant::ByteArray: {
      QImage image;
      return image.loadFromData(data.toByteArray());
    }
    default:
      return false;
  }
}

void MessageTextEdit::slot_SubAnimate(int /*frame*/) {
  // One slot serves all the movies, and sender() tells which one has a new frame. Called directly
  // rather than through a signal, sender() is null and nothing happens.
  auto* movie = qobject_cast<QMovie*>(sender());
  if (!movie)
    return;
  document()->addResource(QTextDocument::ImageResource,
                          animations_.value(movie), movie->currentImage());
  // Setting the wrap width again lays the document out anew, so that every
  // image of that name shows the new frame.
  setLineWrapColumnOrWidth(lineWrapColumnOrWidth());
}

void MessageTextEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QTextEdit::keyPressEvent(event);
    return;
  }
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  if (EnterSends()) {
    if (control)
      InsertNewline();
    else
      emit sig_SendMessage();
    return;
  }
  if (control)
    emit sig_SendMessage();
  else
    QTextEdit::keyPressEvent(event);
}

void MessageTextEdit::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || !source)
    return;
  QTextDocumentFragment fragment;
  if (acceptRichText() &&
      source->hasFormat(QStringLiteral("application/x-qrichtext"))) {
    fragment = QTextDocumentFragment::fromHtml(
        QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />") +
            QString::fromUtf8(
                source->data(QStringLiteral("application/x-qrichtext"))),
        document());
  } else if (acceptRichText() && source->hasHtml()) {
    fragment = QTextDocumentFragment::fromHtml(source->html(), document());
  } else {
    const QString text = source->text();
    if (text.isNull())
      return;
    fragment = QTextDocumentFragment::fromPlainText(text);
  }

  // The pictures are looked at in a scratch document and the unreadable
  // ones taken out, last first, so that the positions found stay right.
  QTextDocument scratch;
  QTextCursor cursor(&scratch);
  cursor.insertFragment(fragment);
  std::vector<std::pair<int, int>> unreadable;
  for (QTextBlock block = scratch.begin(); block.isValid();
       block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment piece = it.fragment();
      if (!piece.isValid() || !piece.charFormat().isImageFormat())
        continue;
      // Asked of this edit's own document, not of the scratch one: a name such as an emoji's may
      // exist only as a resource that an animation has put there.
      if (!CanReadImage(piece.charFormat().toImageFormat().name()))
        unreadable.emplace_back(piece.position(), piece.length());
    }
  }
  if (!unreadable.empty()) {
    for (auto it = unreadable.rbegin(); it != unreadable.rend(); ++it) {
      cursor.setPosition(it->first);
      cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    fragment = QTextDocumentFragment(&scratch);
    ShowToast(QObject::tr("The image cannot be read."), this,
              kUnreadableImageToastMs);
  }
  textCursor().insertFragment(fragment);
  ensureCursorVisible();
}

}  // namespace conf
