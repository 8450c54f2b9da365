// The participant tree's rows: making, placing, updating and removing
// them.
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_base_tree.h"

#include <QFocusEvent>
#include <QStandardItem>
#include <QStandardItemModel>

#include <optional>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_item.h"

namespace conf {
namespace {

using Item = ConfParticipantsTreeItem;

ConfParticipantsTreeItem* StateOf(const QStandardItem* item) {
  if (!item)
    return nullptr;
  return reinterpret_cast<ConfParticipantsTreeItem*>(
      item->data(ConfParticipantsTreeDelegate::kItemRole).toLongLong());
}

bool IsManagerKind(int kind) {
  return kind == Item::kDefaultAdministrator || kind == Item::kAdministrator ||
         kind == Item::kKeynoteSpeaker;
}

}  // namespace

ConfParticipantsBaseTree::ConfParticipantsBaseTree(QWidget* parent)
    : CustomTreeView(parent) {
  InitTree();
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  if (ConfBusinessWrapper* business = center->business_wrapper())
    business->AddObserver(this);
  if (ConfVideoWrapper* video = center->video_wrapper())
    video->AddObserver(this);
}

ConfParticipantsBaseTree::~ConfParticipantsBaseTree() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (ConfVideoWrapper* video = center->video_wrapper())
      video->RemoveObserver(this);
    if (ConfBusinessWrapper* business = center->business_wrapper())
      business->RemoveObserver(this);
  }
  // The row states belong to their rows, also to those out of the model.
  for (auto& [account, item] : account_map_) {
    delete StateOf(item);
    if (!item->model())
      delete item;
  }
  account_map_.clear();
}

void ConfParticipantsBaseTree::InitTree() {
  setHeaderHidden(true);
  setIndentation(0);
  setRootIsDecorated(false);
  setSortingEnabled(false);
  setMouseTracking(true);
  model_ = new QStandardItemModel(this);
  model_->setColumnCount(1);
  setModel(model_);
  delegate_ = new ConfParticipantsTreeDelegate(this);
  setItemDelegate(delegate_);
  connect(this, &QAbstractItemView::clicked, this,
          &ConfParticipantsBaseTree::OnRowClicked);
  connect(
      this,
      QOverload<const QModelIndex&, int>::of(&CustomTreeView::sig_ItemClicked),
      this, &ConfParticipantsBaseTree::OnItemAreaClicked);
  connect(this, &CustomTreeView::sig_ItemHover, this,
          &ConfParticipantsBaseTree::OnItemAreaHovered);
  ConfControlCenter* control =
      ConfDataCenter::GetInstance(true)->control_center();
  if (!control)
    return;
  connect(control, &ConfControlCenter::sig_UpdateNickname, this,
          &ConfParticipantsBaseTree::OnSelfNicknameUpdated);
  connect(control, &ConfControlCenter::sig_UpdateVoiceSignalLevel, this,
          &ConfParticipantsBaseTree::OnVoiceSignalLevel);
  connect(control, &ConfControlCenter::sig_OpenVideoDevice, this,
          &ConfParticipantsBaseTree::OnVideoDeviceOpened);
  connect(control, &ConfControlCenter::sig_CloseVideoDevice, this,
          &ConfParticipantsBaseTree::OnVideoDeviceClosed);
}

std::string ConfParticipantsBaseTree::SelfAccount() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->GetSelfAccount() : std::string();
}

void ConfParticipantsBaseTree::focusOutEvent(QFocusEvent* /*event*/) {
  // Only the selection goes; the base would repaint the focus frame.
  clearSelection();
}

QStandardItem* ConfParticipantsBaseTree::FindItem(
    const std::string& account) const {
  auto it = account_map_.find(account);
  return it == account_map_.end() ? nullptr : it->second;
}

ConfParticipantsTreeItem* ConfParticipantsBaseTree::ItemState(
    const std::string& account) const {
  return StateOf(FindItem(account));
}

size_t ConfParticipantsBaseTree::row_count() const {
  return static_cast<size_t>(model_->rowCount());
}

std::vector<std::string> ConfParticipantsBaseTree::ShownAccounts() const {
  std::vector<std::string> accounts;
  for (int row = 0; row < model_->rowCount(); ++row) {
    if (const ConfParticipantsTreeItem* state = StateOf(model_->item(row)))
      accounts.push_back(state->account());
  }
  return accounts;
}

void ConfParticipantsBaseTree::UpdateAttendee(const QConfAttendee& attendee) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  QStandardItem* item = FindItem(attendee.Get().base().account());
  if (item)
    StateOf(item)->UpdateFromAttendee(attendee);
  else
    item = CreateItem(attendee);
  PlaceRow(item);
}

QStandardItem* ConfParticipantsBaseTree::CreateItem(
    const QConfAttendee& attendee) {
  auto* item = new QStandardItem();
  item->setEditable(false);
  account_map_[attendee.Get().base().account()] = item;
  auto* state = new ConfParticipantsTreeItem();
  state->UpdateFromAttendee(attendee);
  item->setData(
      QVariant::fromValue<qlonglong>(reinterpret_cast<qlonglong>(state)),
      ConfParticipantsTreeDelegate::kItemRole);
  return item;
}

void ConfParticipantsBaseTree::RemoveItem(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = account_map_.find(account);
  if (it == account_map_.end())
    return;
  QStandardItem* item = it->second;
  account_map_.erase(it);
  if (item == current_item_)
    current_item_ = nullptr;
  delete StateOf(item);
  if (item->model())
    model_->removeRow(item->row());
  else
    delete item;
}

void ConfParticipantsBaseTree::Clear() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (auto& [account, item] : account_map_) {
    delete StateOf(item);
    if (!item->model())
      delete item;
  }
  account_map_.clear();
  model_->removeRows(0, model_->rowCount());
  current_item_ = nullptr;
}

void ConfParticipantsBaseTree::PlaceRow(QStandardItem* item) {
  if (!item)
    return;
  if (item->model())
    model_->takeRow(item->row());
  const ConfParticipantsTreeItem* state = StateOf(item);
  const std::optional<QConfAttendee> attendee =
      ConfDataCenter::GetInstance(true)->FindAttendee(state->account());
  if (!attendee)
    return;
  const uint32_t flags = attendee->Get().flags();
  const uint32_t role = attendee->Get().role();
  int position = model_->rowCount();
  for (int row = 0; row < model_->rowCount(); ++row) {
    const ConfParticipantsTreeItem* other = StateOf(model_->item(row));
    if (!other)
      continue;
    bool stop;
    if (flags & Item::kKeynoteFlag)
      stop = other->head_icon() != Item::kKeynoteSpeaker;
    else if (role != 0 && role != 1 && role != 6)
      stop = !IsManagerKind(other->head_icon());
    else if (flags & Item::kSpeakingFlag)
      stop = !IsManagerKind(other->head_icon()) && other->speaker_icon() == -1;
    else
      stop = false;
    if (stop) {
      position = row;
      break;
    }
  }
  model_->insertRow(position, item);
}

void ConfParticipantsBaseTree::RepaintRow(QStandardItem* item) {
  if (item && item->model())
    update(item->index());
}

void ConfParticipantsBaseTree::UpdateRole(const std::string& account) {
  QStandardItem* item = FindItem(account);
  const std::optional<QConfAttendee> attendee =
      ConfDataCenter::GetInstance(true)->FindAttendee(account);
  if (!item || !attendee)
    return;
  StateOf(item)->UpdateHeadKind(*attendee);
  PlaceRow(item);
}

void ConfParticipantsBaseTree::UpdateSpeakState(const std::string& account,
                                                uint32_t old_flags,
                                                uint32_t new_flags) {
  QStandardItem* item = FindItem(account);
  if (!item)
    return;
  StateOf(item)->SetSpeakFlags(new_flags);
  if ((old_flags ^ new_flags) & Item::kSpeakingFlag)
    PlaceRow(item);
  else
    RepaintRow(item);
}

void ConfParticipantsBaseTree::UpdateKeynoteState(const std::string& account,
                                                  uint32_t old_flags,
                                                  uint32_t new_flags) {
  QStandardItem* item = FindItem(account);
  const std::optional<QConfAttendee> attendee =
      ConfDataCenter::GetInstance(true)->FindAttendee(account);
  if (!item || !attendee)
    return;
  StateOf(item)->UpdateHeadKind(*attendee);
  StateOf(item)->SetKeynoteApplyFlag(new_flags);
  if ((old_flags ^ new_flags) & Item::kKeynoteFlag)
    PlaceRow(item);
  else
    RepaintRow(item);
}

void ConfParticipantsBaseTree::UpdateVideoIcon(const std::string& account) {
  QStandardItem* item = FindItem(account);
  if (!item)
    return;
  StateOf(item)->UpdateVideoIcon();
  RepaintRow(item);
}

void ConfParticipantsBaseTree::SetName(const std::string& account,
                                       const std::string& name) {
  QStandardItem* item = FindItem(account);
  if (!item)
    return;
  StateOf(item)->set_display_name(QString::fromStdString(name));
  RepaintRow(item);
}

void ConfParticipantsBaseTree::SetShareIcon(const std::string& account,
                                            bool on) {
  QStandardItem* item = FindItem(account);
  if (!item)
    return;
  StateOf(item)->SetShareIcon(on);
  RepaintRow(item);
}

std::vector<std::string> ConfParticipantsBaseTree::FindAccountsByName(
    const std::string& text) const {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  std::vector<std::string> accounts;
  for (const auto& [account, item] : account_map_) {
    const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
    if (!attendee)
      continue;
    const std::string& name = attendee->Get().name();
    if (!name.empty() && name.find(text) != std::string::npos)
      accounts.push_back(account);
  }
  return accounts;
}

}  // namespace conf
