// The text chat's widgets, title, buttons and receiver list.
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/chat/conf_emoji_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_fonts.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/message_text_edit.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/text_message_setting_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/emoji_manager.h"
#include "meeting/conference/ui/brivantel_wrapper/session/chat_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "widgets/custom_combo_box.h"
#include "widgets/custom_font_dialog.h"

namespace conf {
namespace {

// The chat input is at least this tall and always two lines of its font.
constexpr int kInputHeight = 28;
constexpr int kInputLines = 2;
constexpr int kMaxVisibleReceivers = 10;
// The own role that may read the chat but not write to it.
constexpr uint32_t kReadOnlyRole = 1;

// Two lines of the edit's font with its document margins and a frame of
// up to two pixels a side.
int InputHeight(const QTextEdit& edit) {
  // With a line spacing of 15 and a document margin of 4 this gives 30 + 8 + 4 = 42 pixels; a tiny
  // font with a spacing of 6 gives 24 and is raised to 28.
  const int lines = kInputLines * QFontMetrics(edit.font()).lineSpacing();
  const int margins =
      2 * static_cast<int>(edit.document()->documentMargin()) + 2 * 2;
  return std::max(kInputHeight, lines + margins);
}

// Returned by reference, so that GetInstance can fill the slot and the destructor can empty it.
ConfTextMessageWindow*& TextMessageInstance() {
  static ConfTextMessageWindow* instance = nullptr;
  return instance;
}

ConfBusinessWrapper* BusinessWrapper() {
  // Asks with false because the destructor comes through here: a data center that is already gone
  // must not be made anew during teardown.
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->business_wrapper() : nullptr;
}

}  // namespace

// The pointer is stored only after the constructor has returned; until then GetInstance(false)
// still gives null, so code that runs during construction can't reach the window this way.
ConfTextMessageWindow* ConfTextMessageWindow::GetInstance(bool create) {
  ConfTextMessageWindow*& instance = TextMessageInstance();
  if (!instance && create)
    instance = new ConfTextMessageWindow();
  return instance;
}

ConfTextMessageWindow::ConfTextMessageWindow() : BaseWidget(nullptr) {
  // The widgets come first: the observer calls and the chat's signal registered below write to the
  // receiver list and the view.
  InitUI();
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (ConfBusinessWrapper* business = center->business_wrapper())
    business->AddObserver(this);
  if (ConferenceSession* session = center->conference_session()) {
    chat_ = session->chat();
    connect(chat_, &ChatSession::messageReceived, this,
            &ConfTextMessageWindow::ReceiveMessage);
  }
  center->SetDockableWindow(ConfDockableKind::kTextMessage, this);
}

ConfTextMessageWindow::~ConfTextMessageWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ConfBusinessWrapper* business = BusinessWrapper())
    business->RemoveObserver(this);
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    // Clears the data center's entry only while it still names this window, so a successor
    // registered in the meantime keeps its place.
    if (center->GetDockableWindow(ConfDockableKind::kTextMessage) == this)
      center->SetDockableWindow(ConfDockableKind::kTextMessage, nullptr);
  }
  if (TextMessageInstance() == this)
    TextMessageInstance() = nullptr;
}

void ConfTextMessageWindow::InitUI() {
  // An accepted close deletes the window. The destructor then empties the instance slot, and the
  // next GetInstance(true) builds a fresh one.
  setAttribute(Qt::WA_DeleteOnClose);
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::string self = center->GetSelfAccount();
  const std::optional<QConfAttendee> own =
      self.empty() ? std::nullopt : center->FindAttendee(self);
  // Writing is refused only to a known attendee with the read-only role. With no own account or no
  // record yet, the controls start enabled.
  const bool enabled = !own || own->Get().role() != kReadOnlyRole;

  const ConfTheme theme = center->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("text_message.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  button_group_ = new QButtonGroup(this);
  button_group_->setExclusive(false);
  connect(button_group_, &QButtonGroup::idClicked, this,
          &ConfTextMessageWindow::OnButtonClicked);

  auto* main_layout = new QVBoxLayout(this);
  main_layout->setSpacing(0);
  main_layout->setContentsMargins(0, 0, 0, 0);

  output_edit_ = new MessageTextEdit(this);
  output_edit_->setObjectName(QStringLiteral("output_edit"));
  output_edit_->setReadOnly(true);
  // The view only grows and is trimmed: an undo history would keep every
  // message ever shown.
  output_edit_->setUndoRedoEnabled(false);
  main_layout->addWidget(output_edit_, 0);

  auto* split = new QWidget(this);
  split->setObjectName(QStringLiteral("h_split_bar"));
  auto* split_layout = new QHBoxLayout(split);
  split_layout->setContentsMargins(0, 1, 0, 0);
  main_layout->addWidget(split, 0);

  auto* tools = new QHBoxLayout();
  tools->setSpacing(5);
  tools->setContentsMargins(5, 5, 5, 5);
  tools->addWidget(new QLabel(QObject::tr("Send to:"), this));
  receiver_combo_ = new CustomComboBox(this);
  receiver_combo_->setObjectName(QStringLiteral("receiver_list_combo"));
  // A combo box's default delegate ignores the style sheet's item rules in the drop-down list; a
  // QStyledItemDelegate follows them.
  receiver_combo_->setItemDelegate(new QStyledItemDelegate(receiver_combo_));
  receiver_combo_->setMaxVisibleItems(kMaxVisibleReceivers);
  // Filled before the signal is connected, because adding the first item to an empty combo box
  // already changes its current index.
  InitReceivers();
  receiver_combo_->setEnabled(enabled);
  connect(receiver_combo_, QOverload<int>::of(&QComboBox::currentIndexChanged),
          this, &ConfTextMessageWindow::OnReceiverChanged);
  tools->addWidget(receiver_combo_, 1);
  // Shared by both rows: each button gets its style-sheet name, the role's enabled state and the
  // id that OnButtonClicked switches on. It captures locals by reference and must not outlive
  // InitUI.
  auto add_button = [&](QHBoxLayout* row, const char* name, const QString& text,
                        const QString& tip, int id) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
      button->setToolTip(tip);
    button->setEnabled(enabled);
    button_group_->addButton(button, id);
    row->addWidget(button);
  };
  add_button(tools, "font_button", QString(), QObject::tr("Font"), kFontButton);
  add_button(tools, "emoji_button", QString(), QObject::tr("Emoji"),
             kEmojiButton);
  main_layout->addLayout(tools, 0);

  auto* input_row = new QHBoxLayout();
  input_row->setSpacing(0);
  input_row->setContentsMargins(5, 5, 5, 5);
  input_edit_ = new MessageTextEdit(this);
  input_edit_->setObjectName(QStringLiteral("input_edit"));
  // The font has to be set before the height, which InputHeight works out from the edit's current
  // font.
  input_edit_->setFont(ChatFont());
  input_edit_->setFixedHeight(InputHeight(*input_edit_));
  input_edit_->setEnabled(enabled);
  connect(input_edit_, &MessageTextEdit::sig_SendMessage, this,
          &ConfTextMessageWindow::OnSendMessage);
  input_row->addWidget(input_edit_);
  input_row->addSpacing(5);
  add_button(input_row, "send_button", QObject::tr("Send"), QString(),
             kSendButton);
  add_button(input_row, "send_setting_button", QString(), QString(),
             kSendSettingButton);
  main_layout->addLayout(input_row, 0);

  if (ConfControlCenter* control = center->control_center()) {
    connect(control, &ConfControlCenter::sig_PrepareJoinGroupDiscussion, this,
            &ConfTextMessageWindow::OnPrepareJoinGroupDiscussion);
  }
  UpdateTitle();
}

// Null for an id without a button, such as 2.
QPushButton* ConfTextMessageWindow::button(int id) const {
  return qobject_cast<QPushButton*>(button_group_->button(id));
}

// The one place that publishes unread_count_, so each change of the count has to be followed by a
// call. A count of 3 shows as "Text message(3)" and goes to the control center as 3; 0 shows the
// plain title.
void ConfTextMessageWindow::UpdateTitle() {
  setWindowTitle(unread_count_ < 1
                     ? QObject::tr("Text message")
                     : QObject::tr("Text message(%1)").arg(unread_count_));
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfControlCenter* control = center->control_center())
      control->UpdateUnreadMessageCount(unread_count_);
  }
  // Only a floating window (no parent) asks for attention on its own. The duration 0 keeps the
  // alert up until the window is activated.
  if (unread_count_ >= 1 && !parentWidget() && !isActiveWindow())
    QApplication::alert(this, 0);
}

void ConfTextMessageWindow::ClearUnreadCount() {
  // With nothing unread, neither the title nor the control center is touched.
  if (unread_count_ <= 0)
    return;
  unread_count_ = 0;
  UpdateTitle();
}

void ConfTextMessageWindow::OnButtonClicked(int id) {
  switch (id) {
    case kFontButton: {
      bool accepted = false;
      const QFont font = CustomFontDialog::GetFont(
          &accepted, DrawnFont(input_edit_->font()), this, QString(),
          QFontDialog::FontDialogOptions());
      // A cancelled dialog changes nothing. An accepted font goes to the input at once and to
      // SetChatFont, from which ChatFont serves it to a window made later in the run.
      if (accepted) {
        input_edit_->setFont(font);
        SetChatFont(font);
      }
      break;
    }
    case kEmojiButton: {
      auto* menu = new ConfEmojiMenu(this);
      connect(menu, &ConfEmojiMenu::sig_SelectEmoji, this,
              &ConfTextMessageWindow::OnSelectEmoji);
      menu->PopupAt(button(kEmojiButton), 3, 1, QPoint(0, 0));
      break;
    }
    case kSendButton:
      SendMessage();
      break;
    case kSendSettingButton: {
      auto* menu = new TextMessageSettingMenu(this);
      menu->PopupAt(button(kSendSettingButton), 9, 7, QPoint(0, 0));
      break;
    }
    default:
      break;
  }
}

void ConfTextMessageWindow::OnSelectEmoji(const QString& id) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  EmojiManager* emoji = center->emoji_manager();
  const std::string chosen = id.toStdString();
  // The order matters: an unknown id or a missing manager ends quietly, and only a valid emoji
  // gets as far as the receiver check, which may show a toast.
  if (!emoji || !emoji->Find(chosen) || !CheckReceiverOnline())
    return;
  SendEmoji(chosen);
}

void ConfTextMessageWindow::OnSendMessage() {
  SendMessage();
}

void ConfTextMessageWindow::OnPrepareJoinGroupDiscussion(
    uint32_t /*group_id*/) {
  // The list drops back to "All"; attendees reported after this come in again through AddReceiver.
  ClearReceivers();
}

// --- Receivers.

void ConfTextMessageWindow::InitReceivers() {
  // This item carries no account, so GetReceiverAccount returns an empty string for it, which
  // stands for the whole room.
  receiver_combo_->addItem(QObject::tr("All"));
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::string self = center->GetSelfAccount();
  for (const auto& [account, info] : center->account_infos()) {
    if (account == self)
      continue;
    const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
    if (!attendee)
      continue;
    // The account is kept as the item's data and is the key for every lookup, since display names
    // can change and two attendees may share one.
    receiver_combo_->addItem(center->GetAttendeeDisplayName(*attendee),
                             QString::fromStdString(account));
  }
}

// Starts at 1 to pass over "All". The result is a combo index, valid only until the list next
// changes; -1 means the account has no item.
int ConfTextMessageWindow::FindReceiver(const std::string& account) const {
  const QString wanted = QString::fromStdString(account);
  for (int i = 1; i < receiver_combo_->count(); ++i) {
    if (receiver_combo_->itemData(i).toString() == wanted)
      return i;
  }
  return -1;
}

void ConfTextMessageWindow::AddReceiver(const QConfAttendee& attendee) {
  const std::string& account = attendee.Get().base().account();
  // Must come before the early return. If the chosen attendee leaves and comes back, the item is
  // still in the list: this cancels its pending removal, and the lookup below then prevents a
  // second item.
  if (pending_removal_ == account)
    pending_removal_.clear();
  if (FindReceiver(account) >= 0)
    return;
  receiver_combo_->addItem(
      ConfDataCenter::GetInstance(true)->GetAttendeeDisplayName(attendee),
      QString::fromStdString(account));
}

void ConfTextMessageWindow::RemoveReceiver(const std::string& account) {
  const int index = FindReceiver(account);
  if (index < 0)
    return;
  // One string is enough for the pending account, because only the currently chosen item is ever
  // held back.
  if (index == receiver_combo_->currentIndex()) {
    // The chosen receiver stays until another is chosen, so that a send
    // to it says that it left.
    pending_removal_ = account;
    return;
  }
  receiver_combo_->removeItem(index);
}

void ConfTextMessageWindow::OnReceiverChanged(int /*index*/) {
  if (pending_removal_.empty())
    return;
  // The combo's index has already moved when this signal arrives, so RemoveReceiver no longer
  // takes the account for the chosen one. Example: the account at index 2 has left and the user
  // picks "All"; the current index is 0, the lookup gives 2, and item 2 is removed.
  const std::string account = pending_removal_;
  RemoveReceiver(account);
  pending_removal_.clear();
}

void ConfTextMessageWindow::UpdateReceiverName(const std::string& account,
                                               const std::string& nickname) {
  // An account without an item, such as one's own, is ignored. Otherwise only the text changes:
  // the choice and the stored account stay, and account 1001 with an empty nickname reads
  // "Account(1001)".
  const int index = FindReceiver(account);
  if (index < 0)
    return;
  // A nickname taken back leaves the account's name, as in the list.
  receiver_combo_->setItemText(
      index,
      nickname.empty()
          ? QObject::tr("Account(%1)").arg(QString::fromStdString(account))
          : QString::fromStdString(nickname));
}

void ConfTextMessageWindow::ClearReceivers() {
  // Runs from the end so that the indexes still to be visited don't shift: with four items it
  // removes 3, 2 and 1. If an attendee was chosen, the choice ends on "All", and the index change
  // also clears a pending removal.
  for (int i = receiver_combo_->count() - 1; i >= 1; --i)
    receiver_combo_->removeItem(i);
}

std::string ConfTextMessageWindow::GetReceiverAccount() const {
  // Empty for "All" and also when nothing is current.
  return receiver_combo_->currentData().toString().toStdString();
}

bool ConfTextMessageWindow::CheckReceiverOnline() {
  const std::string account = GetReceiverAccount();
  // "All" passes without a lookup. A single account needs the chat session's word, so without a
  // session it counts as offline and the user sees the toast.
  if (account.empty() || (chat_ && chat_->IsReceiverOnline(account)))
    return true;
  ShowToast(QObject::tr("The user is not online."), nullptr, kToastMs);
  return false;
}

// --- Business events.

void ConfTextMessageWindow::OnAttendeesAdded(
    const std::vector<QConfAttendee>& attendees) {
  for (const QConfAttendee& attendee : attendees)
    AddReceiver(attendee);
}

void ConfTextMessageWindow::OnAttendeesUpdated(
    const std::vector<QConfAttendee>& /*old_records*/,
    const std::vector<QConfAttendee>& new_records) {
  // Replaced records at entry count as arrivals; a known receiver keeps
  // its item and takes the new record's name.
  for (const QConfAttendee& attendee : new_records) {
    AddReceiver(attendee);
    // Looked up again because AddReceiver leaves the text of an existing item alone. For an item
    // it has just added, this writes the same name once more.
    const int index = FindReceiver(attendee.Get().base().account());
    if (index >= 0) {
      receiver_combo_->setItemText(
          index,
          ConfDataCenter::GetInstance(true)->GetAttendeeDisplayName(attendee));
    }
  }
}

void ConfTextMessageWindow::OnAttendeesRemoved(
    const std::vector<std::string>& accounts) {
  // The chosen receiver is only marked here and keeps its item; the others go at once.
  for (const std::string& account : accounts)
    RemoveReceiver(account);
}

void ConfTextMessageWindow::OnNicknameChanged(
    const std::string& account,
    const std::string& /*old_nickname*/,
    const std::string& new_nickname) {
  // The old nickname isn't needed, as items are found by account.
  UpdateReceiverName(account, new_nickname);
}

void ConfTextMessageWindow::ReceiveMessage(const QConfTextMessage& message) {
  ShowMessage(message);
  // A docked window counts as seen while it is visible, even if the program is in the background;
  // a floating one must also be the active window. So a message to a visible but inactive floating
  // window raises the count from 0 to 1 and triggers the alert in UpdateTitle.
  if (!isVisible() || (!parentWidget() && !isActiveWindow())) {
    ++unread_count_;
    UpdateTitle();
  }
}

}  // namespace conf
