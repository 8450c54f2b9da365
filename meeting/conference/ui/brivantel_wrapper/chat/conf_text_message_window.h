// ConfTextMessageWindow: the conference's text chat, a side window that the
// primary frame's function panel docks (or lets float as a window of its
// own). The conversation view on top shows every message sent or received
// with its header; below it the receiver ("All" or one attendee), the font
// and emoji buttons, the input line with "Send" and the send-key menu.
// Input becomes a conf::ConfTextMessage of pieces (1 text, 2 emoji or
// picture, 3 line break) that goes to the room or to one attendee through
// the engine's business interface. Messages received while the window
// cannot be seen count as unread in its title and on the panel's tab.
//
// One per process (GetInstance); start-up makes it when the room allows
// text messages, and it ends with the other managed windows when the
// primary frame goes. The view keeps the latest messages only, as many as
// the setting "textmessage" "max_messages" says (10,000 by default), and
// within bounds of characters and paragraphs; one message from a peer
// shows at most 1,000 pieces and 4,000 characters, cut with a mark.
// Whatever came from a peer (names, pieces, font families) is shown as
// plain text. What may be sent, the header, the send and the messages of
// others are the conference session's chat (ChatSession); the window shows
// them.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_CONF_TEXT_MESSAGE_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_CONF_TEXT_MESSAGE_WINDOW_H_

#include <QByteArray>
#include <QFont>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/widget_manager.h"

class CustomComboBox;
class QButtonGroup;
class QCloseEvent;
class QEvent;
class QPushButton;

namespace conf {

class ChatSession;
class MessageTextEdit;

class ConfTextMessageWindow : public BaseWidget,
                              public WidgetManager,
                              public ConfBusinessWrapper::Observer,
                              public ConfDockableWindow {
 public:
  // The button group's ids (2 is not used).
  enum ButtonId {
    kFontButton = 0,
    kEmojiButton = 1,
    kSendButton = 3,
    kSendSettingButton = 4,
  };
  // Piece types of a message.
  enum PieceType : uint32_t {
    kTextPiece = 1,
    kEmojiPiece = 2,
    kLineBreakPiece = 3,
  };
  static constexpr int kToastMs = 3000;
  static constexpr int kPopupWidth = 330;
  static constexpr int kPopupHeight = 600;

  // The window; made (without parent) when there is none and `create`.
  static ConfTextMessageWindow* GetInstance(bool create);

  ConfTextMessageWindow(const ConfTextMessageWindow&) = delete;
  ConfTextMessageWindow& operator=(const ConfTextMessageWindow&) = delete;
  ~ConfTextMessageWindow() override;

  // ConfDockableWindow: the frame that holds the window (-1 none), the
  // pop-out switch the function panel calls after taking the window out
  // of its stack (true) or before putting it back (false), and the unread
  // count its text tab shows.
  QWidget* window() override { return this; }
  int frame_index() const override { return frame_index_; }
  void SetFrameIndex(int frame_index) override { frame_index_ = frame_index; }
  void SetPopup(bool popup) override;
  int unread_count() const override { return unread_count_; }
  void ClearUnreadCount() override;

  // WidgetManager: a floating window closes; a docked one stays.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer.
  void OnAttendeesAdded(const std::vector<QConfAttendee>& attendees) override;
  void OnAttendeesRemoved(const std::vector<std::string>& accounts) override;
  void OnAttendeesUpdated(
      const std::vector<QConfAttendee>& old_records,
      const std::vector<QConfAttendee>& new_records) override;
  void OnNicknameChanged(const std::string& account,
                         const std::string& old_nickname,
                         const std::string& new_nickname) override;

  // Handlers of the window's buttons, receiver list and input, and of
  // the control center's group-discussion signal.
  void OnButtonClicked(int id);
  void OnReceiverChanged(int index);
  void OnSelectEmoji(const QString& id);
  void OnSendMessage();
  void OnPrepareJoinGroupDiscussion(uint32_t group_id);

  // Sends the input (after the receiver check); the emoji `id` as a
  // message of its own.
  void SendMessage();
  void SendEmoji(const std::string& id);
  // Shows `message` at the end of the view with its header.
  void ShowMessage(const QConfTextMessage& message);

  // Besides its cap on messages, the view holds at most this many
  // characters and paragraphs: the oldest messages go first (the newest
  // always stays; what one message shows is cut well below these).
  static constexpr int kMaxViewCharacters = 2000000;
  static constexpr int kMaxViewBlocks = 200000;
  void SetViewBoundsForTesting(int characters, int blocks) {
    max_view_characters_ = characters;
    max_view_blocks_ = blocks;
  }

  // How many messages the view holds now.
  size_t shown_count() const { return message_starts_.size(); }
  MessageTextEdit* output_edit() const { return output_edit_; }
  MessageTextEdit* input_edit() const { return input_edit_; }
  CustomComboBox* receiver_combo() const { return receiver_combo_; }
  QPushButton* button(int id) const;
  const std::string& pending_removal() const { return pending_removal_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnGeometryTimeout() override;

 private:
  ConfTextMessageWindow();

  void InitUI();
  void UpdateTitle();
  // The received-message reaction: shown, and counted while unseen.
  void ReceiveMessage(const QConfTextMessage& message);

  // The receiver list; item 0 ("All") is never touched.
  void InitReceivers();
  void AddReceiver(const QConfAttendee& attendee);
  void RemoveReceiver(const std::string& account);
  void UpdateReceiverName(const std::string& account,
                          const std::string& nickname);
  void ClearReceivers();
  int FindReceiver(const std::string& account) const;
  std::string GetReceiverAccount() const;
  bool CheckReceiverOnline();

  // The input's paragraphs as pieces.
  void FillMessagePieces(QConfTextMessage* message);
  // Sends the pieces through the chat session, which adds the header; the
  // sent message is shown, a refusal told.
  bool SendTextMessage(QConfTextMessage* message);

  // The view's header text of a message, and its body pieces.
  QString MessageHeader(const ConfTextMessage& message) const;
  void InsertBody(const ConfTextMessage& message);
  // The oldest messages go while the view holds more than its cap.
  void TrimConversation();

  SEQUENCE_CHECKER(sequence_checker_);
  // The data center's chat session when the window was made; null without
  // an engine (nothing is sent, nothing received).
  QPointer<ChatSession> chat_;
  int frame_index_ = -1;
  QButtonGroup* button_group_ = nullptr;
  QByteArray saved_geometry_;
  CustomComboBox* receiver_combo_ = nullptr;
  MessageTextEdit* output_edit_ = nullptr;
  MessageTextEdit* input_edit_ = nullptr;
  std::string pending_removal_;
  int unread_count_ = 0;
  // Where each message the view holds starts, as positions of the view's
  // document plus `removed_characters_`, oldest first.
  std::deque<int64_t> message_starts_;
  int64_t removed_characters_ = 0;
  int max_view_characters_ = kMaxViewCharacters;
  int max_view_blocks_ = kMaxViewBlocks;
};

// Makes the chat window the maker of the text-message side window in the
// window registry (ConfDataCenter::CreateTextMessageWindow), or takes it
// away (conf_chat_factory.cc).
void InstallTextMessageWindowMaker(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CHAT_CONF_TEXT_MESSAGE_WINDOW_H_
