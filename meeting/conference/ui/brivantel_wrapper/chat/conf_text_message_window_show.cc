// The text chat's conversation view: a message's header and body, and the
// cap on how many messages the view keeps.
#include <QColor>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTime>
#include <QUrl>

#include <algorithm>

#include "base/logging.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_fonts.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/message_text_edit.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_peer_text.h"
#include "meeting/conference/ui/brivantel_wrapper/emoji_manager.h"
#include "widgets/peer_text.h"

namespace conf {
namespace {

constexpr int kBodyTopMargin = 5;
constexpr int kBodyBottomMargin = 5;
constexpr int kBodyLeftMargin = 10;
constexpr int kBoldBodyWeight = 75;
constexpr int kNormalBodyWeight = 50;
// The pieces one message may add to the view, and the length of a name;
// its text is bounded by kMaxShownTextLength (conf_peer_text.h).
constexpr int kMaxShownPieces = 1000;
constexpr int kMaxShownNameLength = 256;

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The name of `nickname`'s owner: the nickname, else the display name of
// `account` while it is in the room, else nothing.
QString PartyName(const std::string& nickname, const std::string& account) {
  QString name;
  if (!nickname.empty())
    name = Utf8(nickname.substr(0, kMaxShownNameLength * 4));
  else if (!account.empty())
    name = ConfDataCenter::GetInstance(true)->GetAccountDisplayName(account);
  if (name.size() > kMaxShownNameLength) {
    CutText(&name, kMaxShownNameLength);
    name.append(QChar(kCutMark));
  }
  // The name stands in a sentence of the header: its direction stays its
  // own.
  return IsolatedPeerText(name);
}

int ConversationCap() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfSettingData* settings = center ? center->settings() : nullptr;
  const int cap = settings ? settings->textmessage.max_messages
                           : ConfSettingData::kDefaultMaxChatMessages;
  // A view that keeps nothing would show nothing.
  return std::max(cap, 1);
}

}  // namespace

QString ConfTextMessageWindow::MessageHeader(
    const ConfTextMessage& message) const {
  const QString sender = PartyName(message.sender_nickname(), message.sender());
  const QString time =
      QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
  if (message.receiver().empty())
    return QObject::tr("%1 say: (%2)").arg(sender, time);
  const QString receiver =
      PartyName(message.receiver_nickname(), message.receiver());
  if (message.private_chat()) {
    return QObject::tr("%1 said to %2:(%3)[%4]")
        .arg(sender, receiver, time, QObject::tr("Private chat"));
  }
  return QObject::tr("%1 said to %2:(%3)").arg(sender, receiver, time);
}

void ConfTextMessageWindow::ShowMessage(const QConfTextMessage& wrapped) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ConfTextMessage& message = wrapped.Get();
  if (message.message_list_size() == 0)
    return;
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const bool dark = center->theme().IsDarkTheme();
  const std::string self = center->GetSelfAccount();
  const bool own =
      !self.empty() && (self == message.sender() || self == message.receiver());
  QColor header_color;
  if (own)
    header_color = dark ? QColor(0, 200, 0) : QColor(0, 0, 255);
  else
    header_color = dark ? QColor(0, 194, 193) : QColor(0, 114, 193);
  QTextCharFormat header_format;
  header_format.setFont(ChatHeaderFont());
  header_format.setForeground(header_color);

  QTextDocument* document = output_edit_->document();
  if (document->isEmpty()) {
    // Emptied from outside: nothing shown is left to count.
    message_starts_.clear();
    removed_characters_ = 0;
  }
  QTextCursor cursor = output_edit_->textCursor();
  if (!cursor.atEnd()) {
    cursor.movePosition(QTextCursor::End);
    output_edit_->setTextCursor(cursor);
  }
  // One edit of the document per message, laid out once.
  cursor.beginEditBlock();
  if (!document->isEmpty())
    cursor.insertBlock(QTextBlockFormat(), header_format);
  message_starts_.push_back(cursor.block().position() + removed_characters_);
  // Plain text only: names come from peers.
  cursor.insertText(MessageHeader(message), header_format);

  // The sender's face on the local size: the user's own chat font gives
  // only the size.
  QFont font = ChatFont();
  font.setFamily(ShownFontFamily(message.font_facename()));
  // The style name of the user's choice would override the weight and
  // slant the message gives.
  font.setStyleName(QString());
  // The bold flag decides the weight; the weight field only matters to
  // the sender.
  font.setWeight(message.font_bold() ? kBoldBodyWeight : kNormalBodyWeight);
  font.setItalic(message.font_italic());
  font.setUnderline(message.font_underline());
  font.setStrikeOut(message.font_strikeout());
  QTextCharFormat body_format;
  body_format.setFont(font);
  body_format.setForeground(dark ? QColor(187, 187, 187) : QColor(Qt::black));

  // The body's paragraphs are indented under the header, with a margin
  // above the first and below the last. (Paragraph margins rather than a
  // text frame per message: a document of thousands of frames takes time
  // that grows with the square of their number to lay out.)
  QTextBlockFormat paragraph;
  paragraph.setLeftMargin(kBodyLeftMargin);
  QTextBlockFormat first_paragraph = paragraph;
  first_paragraph.setTopMargin(kBodyTopMargin);
  cursor.insertBlock(first_paragraph, body_format);

  EmojiManager* emoji = center->emoji_manager();
  int pieces_left = kMaxShownPieces;
  int text_left = kMaxShownTextLength;
  bool cut = false;
  for (const ConfTextMessage::Message& piece : message.message_list()) {
    if (pieces_left == 0 || text_left == 0) {
      cut = true;
      break;
    }
    --pieces_left;
    switch (piece.type()) {
      case kTextPiece: {
        // A character takes at most four bytes of UTF-8.
        const size_t max_bytes = static_cast<size_t>(text_left) * 4;
        const bool too_long = piece.content().size() > max_bytes;
        QString text = Utf8(too_long ? piece.content().substr(0, max_bytes)
                                     : piece.content());
        if (too_long || text.size() > text_left) {
          CutText(&text, text_left);
          cut = true;
        }
        text_left -= text.size();
        cursor.insertText(text, body_format);
        break;
      }
      case kEmojiPiece: {
        const EmojiInfo* info = emoji ? emoji->Find(piece.content()) : nullptr;
        if (!info)
          break;
        const QString id = Utf8(info->id);
        // The animation gives the document the image before the image is
        // laid out, so the name is never looked up as a file.
        output_edit_->AddAnimation(QUrl(id), Utf8(info->image_path));
        QTextImageFormat image;
        image.setName(id);
        cursor.insertImage(image);
        break;
      }
      case kLineBreakPiece:
        cursor.insertBlock(paragraph, body_format);
        break;
      default:
        break;
    }
    if (cut)
      break;
  }
  if (cut) {
    cursor.insertText(QString(QChar(kCutMark)), body_format);
    LOG(WARNING) << "A chat message of " << message.message_list_size()
                 << " pieces is shown cut short";
  }
  QTextBlockFormat last_paragraph = cursor.blockFormat();
  last_paragraph.setBottomMargin(kBodyBottomMargin);
  cursor.setBlockFormat(last_paragraph);
  cursor.endEditBlock();
  TrimConversation();
  output_edit_->ScrollToBottom();
}

void ConfTextMessageWindow::TrimConversation() {
  const size_t cap = static_cast<size_t>(ConversationCap());
  const QTextDocument* document = output_edit_->document();
  auto over = [&] {
    return message_starts_.size() > cap ||
           document->characterCount() > max_view_characters_ ||
           document->blockCount() > max_view_blocks_;
  };
  // The newest message always stays: one message alone is within bounds.
  while (message_starts_.size() > 1 && over()) {
    // The oldest message runs up to where the next one starts.
    const int64_t length = message_starts_[1] - message_starts_[0];
    QTextCursor cursor(output_edit_->document());
    cursor.setPosition(0);
    cursor.setPosition(static_cast<int>(length), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    removed_characters_ += length;
    message_starts_.pop_front();
  }
}

}  // namespace conf
