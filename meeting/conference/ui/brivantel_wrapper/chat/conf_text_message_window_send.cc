// The text chat's sending: the input or an emoji as a message, handed to
// the chat session, and what its answer shows.
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <utility>

#include "meeting/common/error_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/message_text_edit.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/session/chat_session.h"
#include "widgets/custom_combo_box.h"

namespace conf {
namespace {

// Above this weight a font counts as bold.
constexpr int kBoldFontWeight = 57;
// The object replacement character that stands for a picture.
constexpr char16_t kObjectReplacement = 0xFFFC;

// A picture travels by its file's base name: the folders of the sender's
// disk are nobody else's business.
std::string PictureBaseName(const QString& name) {
  const int cut = std::max(name.lastIndexOf(QLatin1Char('/')),
                           name.lastIndexOf(QLatin1Char('\\')));
  return name.mid(cut + 1).toUtf8().toStdString();
}

void AddPiece(ConfTextMessage* message, uint32_t type, std::string content) {
  ConfTextMessage::Message* piece = message->add_message_list();
  piece->set_type(type);
  piece->set_content(std::move(content));
}

}  // namespace

void ConfTextMessageWindow::SendMessage() {
  if (!CheckReceiverOnline())
    return;
  if (input_edit_->toPlainText().isEmpty())
    return;
  QConfTextMessage message;
  ConfTextMessage* record = message.Mutable();
  const QFont font = input_edit_->currentCharFormat().font().resolve(
      input_edit_->document()->defaultFont());
  record->set_font_facename(font.family().toUtf8().toStdString());
  record->set_font_weight(static_cast<uint32_t>(font.weight()));
  record->set_font_bold(font.weight() > kBoldFontWeight);
  record->set_font_italic(font.style() != QFont::StyleNormal);
  record->set_font_underline(font.underline());
  record->set_font_strikeout(font.strikeOut());
  record->set_font_color(0xFF000000u |
                         (input_edit_->textColor().rgb() & 0x00FFFFFFu));
  FillMessagePieces(&message);
  // Only unreadable pictures: nothing to send.
  if (record->message_list_size() == 0)
    return;
  if (SendTextMessage(&message))
    input_edit_->clear();
}

void ConfTextMessageWindow::FillMessagePieces(QConfTextMessage* message) {
  ConfTextMessage* record = message->Mutable();
  bool first = true;
  for (QTextBlock block = input_edit_->document()->begin(); block.isValid();
       block = block.next()) {
    if (!first)
      AddPiece(record, kLineBreakPiece, std::string());
    first = false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid())
        continue;
      const QTextCharFormat format = fragment.charFormat();
      if (!format.isImageFormat()) {
        AddPiece(record, kTextPiece, fragment.text().toUtf8().toStdString());
        continue;
      }
      const QString name = format.toImageFormat().name();
      if (!input_edit_->CanReadImage(name))
        continue;
      // Pictures of one name side by side share a fragment: a piece each.
      const std::string base_name = PictureBaseName(name);
      for (QChar c : fragment.text()) {
        if (c.unicode() == kObjectReplacement)
          AddPiece(record, kEmojiPiece, base_name);
      }
    }
  }
}

void ConfTextMessageWindow::SendEmoji(const std::string& id) {
  QConfTextMessage message;
  AddPiece(message.Mutable(), kEmojiPiece, id);
  SendTextMessage(&message);
}

bool ConfTextMessageWindow::SendTextMessage(QConfTextMessage* message) {
  const int32_t result =
      chat_ ? chat_->Send(message, GetReceiverAccount()) : common::FAILED;
  if (result == ChatSession::kReceiverOffline) {
    ShowToast(QObject::tr("The user is not online."), nullptr, kToastMs);
    return false;
  }
  if (result == ChatSession::kProhibited) {
    ShowToast(QObject::tr("Current conference room prohibit text message."),
              nullptr, kToastMs);
    return false;
  }
  if (result != 0) {
    ShowToast(
        ErrorCodeText("Send text message failure! %1(Error code %2)", result),
        this, kToastMs);
    return false;
  }
  ShowMessage(*message);
  return true;
}

}  // namespace conf
