#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_function_panel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <optional>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/widget_container.h"
#include "widgets/elided_button_text.h"

namespace conf {
namespace {

// A thin vertical bar between two tab buttons.
void AddSplitBar(QHBoxLayout* row, QWidget* parent) {
  auto* column = new QVBoxLayout();
  column->setSpacing(0);
  column->setContentsMargins(0, 5, 0, 5);
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("v_split_bar"));
  auto* bar_layout = new QHBoxLayout(bar);
  bar_layout->setContentsMargins(1, 0, 0, 0);
  column->addWidget(bar);
  row->addLayout(column);
}

QString ParticipantsText(uint32_t count) {
  return QObject::tr("Participants(%1)").arg(count);
}

}  // namespace

ConfFunctionPanel::ConfFunctionPanel(int frame_index, QWidget* parent)
    : BaseWidget(parent), frame_index_(frame_index) {
  InitUI();
  if (frame_index_ == 0) {
    if (ConfBusinessWrapper* business =
            ConfDataCenter::GetInstance(true)->business_wrapper())
      business->AddObserver(this);
  }
}

ConfFunctionPanel::~ConfFunctionPanel() {
  if (frame_index_ == 0) {
    if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
      if (ConfBusinessWrapper* business = center->business_wrapper())
        business->RemoveObserver(this);
    }
  }
  bottom_holder_->TakeWidget();
}

void ConfFunctionPanel::InitUI() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  uint32_t attendees = 0;
  if (center->GetEngine() && center->GetEngine()->GetBusinessState() != 0)
    attendees = center->GetEngine()->GetConfRunState().Get().attendee_count();
  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();
  const bool text_allowed =
      options.has_value() && !options->Get().disable_text_message();

  tab_group_ = new QButtonGroup(this);
  tab_group_->setExclusive(true);
  connect(tab_group_, &QButtonGroup::idClicked, this,
          &ConfFunctionPanel::OnButtonClicked);

  auto* main_layout = new QVBoxLayout(this);
  main_layout->setSpacing(0);
  main_layout->setContentsMargins(0, 0, 0, 0);

  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  row->setContentsMargins(5, 1, 5, 1);
  auto* popup = new QPushButton(this);
  popup->setObjectName(QStringLiteral("popup_button"));
  tab_group_->addButton(popup, kPopupButton);
  row->addWidget(popup);
  row->addStretch(0);

  struct Tab {
    const char* name;
    QString text;
    int id;
    ConfDockableKind kind;
  };
  const Tab participants{"participants_button", ParticipantsText(attendees),
                         kParticipantsButton, ConfDockableKind::kParticipants};
  const Tab text{"text_msg_button", QObject::tr("Text message"),
                 kTextMessageButton, ConfDockableKind::kTextMessage};
  const Tab device{"my_device_button", QObject::tr("My device"),
                   kMyDeviceButton, ConfDockableKind::kDevice};
  auto add_tab = [&](const Tab& tab, bool checked) {
    auto* button = new QPushButton(tab.text, this);
    button->setObjectName(QLatin1String(tab.name));
    // The panel's width is fixed, and a count can make a caption outgrow
    // its third of it.
    ElideButtonText(button);
    button->setCheckable(true);
    button->setChecked(checked);
    // A side window that this version does not have yet.
    if (!Window(tab.kind)) {
      button->setEnabled(false);
      button->setToolTip(QObject::tr("Not available in this version"));
    }
    tab_group_->addButton(button, tab.id);
    row->addWidget(button);
  };
  add_tab(participants, true);
  if (text_allowed) {
    row->addStretch(0);
    AddSplitBar(row, this);
    row->addStretch(0);
    add_tab(text, false);
  }
  row->addStretch(0);
  AddSplitBar(row, this);
  row->addStretch(0);
  add_tab(device, false);
  row->addStretch(0);
  main_layout->addLayout(row);

  stack_ = new QStackedLayout();
  stack_->setSpacing(0);
  stack_->setContentsMargins(0, 0, 0, 0);
  main_layout->addLayout(stack_);
  DockWindow(ConfDockableKind::kParticipants);
  if (text_allowed)
    DockWindow(ConfDockableKind::kTextMessage);
  DockWindow(ConfDockableKind::kDevice);
  if (stack_->count() > 0)
    stack_->setCurrentIndex(0);

  bottom_area_ = new QWidget(this);
  auto* bottom_layout = new QVBoxLayout(bottom_area_);
  bottom_layout->setSpacing(0);
  bottom_layout->setContentsMargins(0, 0, 0, 0);
  auto* split = new QWidget(bottom_area_);
  split->setObjectName(QStringLiteral("h_split_bar"));
  auto* split_layout = new QHBoxLayout(split);
  split_layout->setContentsMargins(0, 1, 0, 0);
  bottom_layout->addWidget(split);
  bottom_holder_ = new WidgetContainer(bottom_area_);
  bottom_holder_->setFixedHeight(kBottomHolderHeight);
  bottom_layout->addWidget(bottom_holder_);
  bottom_area_->hide();
  main_layout->addSpacing(5);
  main_layout->addWidget(bottom_area_);

  ConfControlCenter* control = center->control_center();
  if (!control)
    return;
  connect(control, &ConfControlCenter::sig_SwitchFunctionPanelModule, this,
          &ConfFunctionPanel::OnSwitchFunctionPanelModule);
  connect(control, &ConfControlCenter::sig_TransferVideoContainer, this,
          &ConfFunctionPanel::OnTransferVideoContainer);
  connect(control, &ConfControlCenter::sig_PopupParticipants, this,
          &ConfFunctionPanel::OnPopupParticipants);
  connect(control, &ConfControlCenter::sig_PopupTextMessage, this,
          &ConfFunctionPanel::OnPopupTextMessage);
  if (frame_index_ == 0) {
    connect(control, &ConfControlCenter::sig_SaveConfig, this,
            &ConfFunctionPanel::OnSaveConfig);
    connect(control, &ConfControlCenter::sig_UpdateUnreadMessageCount, this,
            &ConfFunctionPanel::OnUpdateUnreadMessageCount);
  }
}

ConfDockableWindow* ConfFunctionPanel::Window(ConfDockableKind kind) const {
  ConfDockableWindow* window =
      ConfDataCenter::GetInstance(true)->GetDockableWindow(kind);
  return window && window->window() ? window : nullptr;
}

bool ConfFunctionPanel::StackHolds(ConfDockableWindow* window) const {
  return window && stack_->indexOf(window->window()) >= 0;
}

QAbstractButton* ConfFunctionPanel::button(int id) const {
  return tab_group_->button(id);
}

void ConfFunctionPanel::DockWindow(ConfDockableKind kind) {
  ConfDockableWindow* window = Window(kind);
  if (!window)
    return;
  window->SetFrameIndex(frame_index_);
  if (!StackHolds(window))
    stack_->addWidget(window->window());
}

void ConfFunctionPanel::UndockWindow(ConfDockableKind kind) {
  ConfDockableWindow* window = Window(kind);
  if (!StackHolds(window))
    return;
  window->SetFrameIndex(-1);
  stack_->removeWidget(window->window());
  window->window()->setParent(nullptr);
}

void ConfFunctionPanel::OnRunStateChanged(const QConfRunState& previous,
                                          const QConfRunState& current) {
  if (previous.Get().attendee_count() == current.Get().attendee_count())
    return;
  if (QAbstractButton* tab = button(kParticipantsButton))
    tab->setText(ParticipantsText(current.Get().attendee_count()));
}

void ConfFunctionPanel::OnButtonClicked(int id) {
  ConfControlCenter* control =
      ConfDataCenter::GetInstance(true)->control_center();
  if (!control)
    return;
  switch (id) {
    case kPopupButton: {
      QWidget* shown = stack_->currentWidget();
      ConfDockableWindow* participants =
          Window(ConfDockableKind::kParticipants);
      ConfDockableWindow* text = Window(ConfDockableKind::kTextMessage);
      if (shown && participants && shown == participants->window())
        control->PopupParticipants(frame_index_, true);
      else if (shown && text && shown == text->window())
        control->PopupTextMessage(frame_index_, true);
      break;
    }
    case kParticipantsButton:
    case kTextMessageButton:
    case kMyDeviceButton:
      control->SwitchFunctionPanelModule(
          frame_index_, static_cast<FunctionPanelModule>(id - 1));
      break;
    default:
      break;
  }
}

void ConfFunctionPanel::ShowWindow(ConfDockableKind kind) {
  ConfDockableWindow* window = Window(kind);
  if (StackHolds(window) && stack_->currentWidget() != window->window())
    stack_->setCurrentWidget(window->window());
}

void ConfFunctionPanel::OnSwitchFunctionPanelModule(
    int frame_index,
    FunctionPanelModule module) {
  if (frame_index != frame_index_)
    return;
  QAbstractButton* popup = button(kPopupButton);
  switch (module) {
    case FUNCTION_PANEL_PARTICIPANTS:
      if (QAbstractButton* tab = button(kParticipantsButton))
        tab->setChecked(true);
      ShowWindow(ConfDockableKind::kParticipants);
      popup->show();
      break;
    case FUNCTION_PANEL_TEXT_MESSAGE: {
      if (QAbstractButton* tab = button(kTextMessageButton))
        tab->setChecked(true);
      ShowWindow(ConfDockableKind::kTextMessage);
      popup->show();
      ConfDockableWindow* text = Window(ConfDockableKind::kTextMessage);
      if (text && text->unread_count() > 0)
        text->ClearUnreadCount();
      break;
    }
    case FUNCTION_PANEL_MY_DEVICE:
      if (QAbstractButton* tab = button(kMyDeviceButton))
        tab->setChecked(true);
      ShowWindow(ConfDockableKind::kDevice);
      // The device window is not popped out from here.
      popup->hide();
      break;
    default:
      break;
  }
}

void ConfFunctionPanel::PopupWindow(int frame_index,
                                    bool popup,
                                    ConfDockableKind kind,
                                    int own_button,
                                    int other_button,
                                    FunctionPanelModule own_module,
                                    FunctionPanelModule other_module) {
  if (frame_index != frame_index_)
    return;
  ConfDockableWindow* window = Window(kind);
  if (!window)
    return;
  FunctionPanelModule next;
  if (popup) {
    if (!window->window()->parentWidget() || !StackHolds(window))
      return;
    stack_->removeWidget(window->window());
    window->SetPopup(true);
    QAbstractButton* other = button(other_button);
    next =
        other && other->isEnabled() ? other_module : FUNCTION_PANEL_MY_DEVICE;
  } else {
    if (window->window()->parentWidget())
      return;
    window->SetPopup(false);
    stack_->addWidget(window->window());
    next = own_module;
  }
  if (ConfControlCenter* control =
          ConfDataCenter::GetInstance(true)->control_center())
    control->SwitchFunctionPanelModule(frame_index_, next);
  if (QAbstractButton* tab = button(own_button))
    tab->setEnabled(!popup);
}

void ConfFunctionPanel::OnPopupParticipants(int frame_index, bool popup) {
  PopupWindow(frame_index, popup, ConfDockableKind::kParticipants,
              kParticipantsButton, kTextMessageButton,
              FUNCTION_PANEL_PARTICIPANTS, FUNCTION_PANEL_TEXT_MESSAGE);
}

void ConfFunctionPanel::OnPopupTextMessage(int frame_index, bool popup) {
  PopupWindow(frame_index, popup, ConfDockableKind::kTextMessage,
              kTextMessageButton, kParticipantsButton,
              FUNCTION_PANEL_TEXT_MESSAGE, FUNCTION_PANEL_PARTICIPANTS);
}

void ConfFunctionPanel::OnTransferVideoContainer(int frame_index,
                                                 QWidget* widget,
                                                 bool transfer) {
  if (frame_index != frame_index_)
    return;
  bottom_area_->setVisible(transfer);
  if (transfer) {
    if (widget)
      bottom_holder_->Hold(widget);
  } else {
    bottom_holder_->TakeWidget();
  }
}

void ConfFunctionPanel::OnSaveConfig() {
  ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings();
  if (!settings || !settings->general.function_panel_module.use_last)
    return;
  QWidget* shown = stack_->currentWidget();
  if (!shown)
    return;
  struct Entry {
    ConfDockableKind kind;
    FunctionPanelModule module;
  } const kEntries[] = {
      {ConfDockableKind::kParticipants, FUNCTION_PANEL_PARTICIPANTS},
      {ConfDockableKind::kTextMessage, FUNCTION_PANEL_TEXT_MESSAGE},
      {ConfDockableKind::kDevice, FUNCTION_PANEL_MY_DEVICE},
  };
  for (const Entry& entry : kEntries) {
    ConfDockableWindow* window = Window(entry.kind);
    if (window && window->window() == shown)
      settings->general.function_panel_module.value = entry.module;
  }
}

void ConfFunctionPanel::OnUpdateUnreadMessageCount(int count) {
  QAbstractButton* tab = button(kTextMessageButton);
  if (!tab)
    return;
  tab->setText(count < 1 ? QObject::tr("Text message")
                         : QObject::tr("Text message(%1)").arg(count));
}

}  // namespace conf
