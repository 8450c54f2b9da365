// The text chat's sending: the input or an emoji as a message, its header
// and the room's permission.
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <utility>

#include "base/time.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/message_text_edit.h"
#include "widgets/custom_combo_box.h"

namespace conf {
namespace {

// Run-state flag bit 2: the room prohibits text messages.
constexpr uint32_t kTextProhibitedFlag = 1u << 2;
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
  FillMessageHeader(&message);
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
  if (SendTextMessage(message))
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
  FillMessageHeader(&message);
  AddPiece(message.Mutable(), kEmojiPiece, id);
  SendTextMessage(message);
}

void ConfTextMessageWindow::FillMessageHeader(QConfTextMessage* message) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfTextMessage* record = message->Mutable();
  const std::string self = center->GetSelfAccount();
  if (!self.empty()) {
    if (const std::optional<QConfAttendee> own = center->FindAttendee(self)) {
      record->set_sender(self);
      record->set_sender_nickname(
          own->Get().name().empty() ? self : own->Get().name());
    }
  }
  const std::string receiver = GetReceiverAccount();
  const std::optional<QConfAttendee> found =
      receiver.empty() ? std::nullopt : center->FindAttendee(receiver);
  if (found) {
    const std::string& account = found->Get().base().account();
    record->set_receiver(account);
    record->set_receiver_nickname(
        found->Get().name().empty() ? account : found->Get().name());
  }
  record->set_send_time(static_cast<uint64_t>(
      base::Time::Now().ToDeltaSinceWindowsEpoch().InMicroseconds()));
  if (found)
    record->set_private_chat(true);
}

bool ConfTextMessageWindow::SendTextMessage(const QConfTextMessage& message) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfRunState> run_state = center->GetRunState();
  if ((!run_state ||
       (run_state->Get().mode_flags() & kTextProhibitedFlag) != 0) &&
      !center->IsSelfSpeechUnrestricted()) {
    ShowToast(QObject::tr("Current conference room prohibit text message."),
              nullptr, kToastMs);
    return false;
  }
  ConfControlCenter* control = center->control_center();
  const int result =
      control ? control->SendTextMessage(message) : common::FAILED;
  if (result != 0) {
    ShowToast(
        ErrorCodeText("Send text message failure! %1(Error code %2)", result),
        this, kToastMs);
    return false;
  }
  ShowMessage(message);
  return true;
}

}  // namespace conf
