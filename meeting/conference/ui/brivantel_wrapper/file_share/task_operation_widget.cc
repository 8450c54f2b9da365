/*
 * Builds a task row's four buttons and turns clicks into control center signals. One table
 * supplies each button's id, name, text and first visibility, a second says which ids each state
 * shows. SetState only switches visibility, and a click only emits, so the buttons stay as they
 * are until SetState is called again.
 */
#include "meeting/conference/ui/brivantel_wrapper/file_share/task_operation_widget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

namespace {

struct ButtonSpec {
  int id;
  const char* name;
  const char* text;
  bool visible;
};

// QT_TRANSLATE_NOOP only marks the texts for extraction; InitUI translates them when the widget is
// built. The first visibilities equal the kVerifying row of kShown, so a new widget needs no
// SetState call.
constexpr ButtonSpec kButtons[] = {
    {TaskOperationWidget::kStart, "start_button",
     QT_TRANSLATE_NOOP("QObject", "Start_task"), false},
    {TaskOperationWidget::kPause, "pause_button",
     QT_TRANSLATE_NOOP("QObject", "Pause_task"), false},
    {TaskOperationWidget::kRemove, "remove_button",
     QT_TRANSLATE_NOOP("QObject", "Remove_task"), true},
    {TaskOperationWidget::kOpen, "open_button",
     QT_TRANSLATE_NOOP("QObject", "Open_task"), false},
};

// The buttons each state shows, by button id.
constexpr bool kShown[4][4] = {
    {false, false, true, false},  // verifying
    {true, false, true, false},   // stopped
    {false, true, true, false},   // running
    {false, false, false, true},  // completed
};

}  // namespace

TaskOperationWidget::TaskOperationWidget(FileShare::TaskId task_id,
                                         bool is_upload,
                                         QWidget* parent)
    : QWidget(parent), task_id_(task_id), is_upload_(is_upload) {
  InitUI();
}

TaskOperationWidget::~TaskOperationWidget() = default;

void TaskOperationWidget::InitUI() {
  setObjectName(QStringLiteral("file_list_widget"));
  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &TaskOperationWidget::OnClicked);
  auto* layout = new QHBoxLayout(this);
  layout->setSpacing(5);
  layout->setContentsMargins(2, 2, 2, 2);
  // With the stretch after the loop, this keeps the visible buttons centred, as hidden ones take
  // no room.
  layout->addStretch();
  for (const ButtonSpec& spec : kButtons) {
    auto* button = new QPushButton(
        QCoreApplication::translate("QObject", spec.text), this);
    button->setObjectName(QLatin1String(spec.name));
    button->setVisible(spec.visible);
    layout->addWidget(button);
    buttons_->addButton(button, spec.id);
  }
  layout->addStretch();
}

void TaskOperationWidget::SetState(int state) {
  // The state indexes kShown directly, so this check keeps the read inside the array.
  if (state < kVerifying || state > kCompleted)
    return;
  for (const ButtonSpec& spec : kButtons) {
    // Button ids are the column indexes: kStopped (1) reads {true, false, true, false}, showing
    // start and remove.
    if (QAbstractButton* button = buttons_->button(spec.id))
      button->setVisible(kShown[state][spec.id]);
  }
}

void TaskOperationWidget::OnClicked(int id) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  ConfControlCenter* control = center ? center->control_center() : nullptr;
  // Without a data center or control center the click is dropped silently.
  if (!control)
    return;
  switch (id) {
    case kStart:
      emit control->sig_StartFileShareTask(task_id_, is_upload_);
      break;
    case kPause:
      emit control->sig_PauseFileShareTask(task_id_, is_upload_);
      break;
    case kRemove:
      emit control->sig_RemoveFileShareTask(task_id_, is_upload_);
      break;
    case kOpen:
      emit control->sig_OpenFileShareTask(task_id_, is_upload_);
      break;
    default:
      break;
  }
}

}  // namespace conf
