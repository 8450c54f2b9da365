/*
 * Takes the user from the list of screens and windows to a running share. Two capture
 * preprocessors, kind 0 for screens and kind 1 for windows, fill two grids whose buttons belong to
 * one exclusive group, so one source at most is checked across both. The start button and a double
 * click on a source both end in StartShare, which sends the request through the control center and
 * locks the dialog. OnRequestScreenShareResult unlocks it, then shows the error or hands over the
 * two options and accepts.
 */
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_select_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/common/error_text.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_object_button.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_object_layout.h"
#include "widgets/custom_scroll_area.h"
#include "widgets/message_box_widget.h"

namespace conf {

namespace {

// Not owned: the constructor sets it and the destructor clears it, so GetInstance returns null
// when no dialog exists.
ConfScreenShareSelectDialog* g_select_dialog = nullptr;

// The font of a group box's title.
constexpr int kGroupTitleFont = 14;

// Object names by which SetBusy and OnRequestScreenShareResult find the check boxes again;
// SetupContent must set the same ones.
constexpr char kShareAudioCheck[] = "share_audio_check";
constexpr char kForbidOwnerCheck[] = "forbid_sharing_owner_check";

// Null without a data center. StartShare then sends nothing, and the other callers skip their
// calls.
ConfControlCenter* SelectDialogControlCenter() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->control_center() : nullptr;
}

ConfBusinessWrapper* SelectDialogBusiness() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->business_wrapper() : nullptr;
}

// Returns the box and, through `grid`, the layout inside it. The box is the layout's parent, so it
// owns the grid and the grid arranges the buttons placed in it.
QGroupBox* MakeSourceBox(const QString& title,
                         QWidget* parent,
                         QButtonGroup* group,
                         ConfScreenShareObjectLayout** grid) {
  auto* box = new QGroupBox(title, parent);
  // Without settings the box keeps the font it inherits.
  if (ConfSettingData* settings = DataCenter()->settings())
    box->setFont(settings->fonts[kGroupTitleFont]);
  *grid = new ConfScreenShareObjectLayout(group, box);
  (*grid)->setSpacing(10);
  (*grid)->setContentsMargins(0, 20, 0, 20);
  return box;
}

}  // namespace

ConfScreenShareSelectDialog::ConfScreenShareSelectDialog(QWidget* parent)
    : CustomDialog(parent) {
  // Set before InitUI so that code running while the dialog is built can already find it through
  // GetInstance.
  g_select_dialog = this;
  InitUI();
  if (ConfBusinessWrapper* business = SelectDialogBusiness())
    business->AddObserver(this);
}

ConfScreenShareSelectDialog::~ConfScreenShareSelectDialog() {
  if (ConfBusinessWrapper* business = SelectDialogBusiness())
    business->RemoveObserver(this);
  // The check matters when a second dialog was built before this one went: the pointer then
  // belongs to the newer dialog and must stay.
  if (g_select_dialog == this)
    g_select_dialog = nullptr;
  // Their capture threads stop before the grids they call go.
  window_source_.reset();
  // The grids are child objects, deleted by the base class's destructor after this body, so they
  // are still alive while both resets run.
  screen_source_.reset();
}

ConfScreenShareSelectDialog* ConfScreenShareSelectDialog::GetInstance() {
  return g_select_dialog;
}

void ConfScreenShareSelectDialog::SetupContent(QWidget* workspace) {
  SetTitle(QCoreApplication::translate("ConfScreenShareSelectDialog",
                                       "Please select what you want to share"));
  setWindowTitle(QCoreApplication::translate(
      "ConfScreenShareSelectDialog", "Please select what you want to share"));
  resize(750, 550);
  const ConfTheme theme = DataCenter()->theme();
  // The dialog's own sheet comes second because, between rules of equal specificity, the later one
  // wins.
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("screen_share_select_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  // Must exist before the two MakeSourceBox calls, which pass it on to the grids. Being exclusive
  // over both, it unchecks a screen when a window is picked.
  group_ = new QButtonGroup(this);
  group_->setExclusive(true);
  connect(group_, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked),
          this, &ConfScreenShareSelectDialog::slot_ItemGroup);

  auto* main = new QVBoxLayout(workspace);
  main->setSpacing(10);
  main->setContentsMargins(20, 20, 20, 20);

  auto* scroll = new CustomScrollArea(this);
  scroll->setObjectName(QStringLiteral("object_scroll_area"));
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->installEventFilter(scroll);
  // Made without a parent because setWidget below hands it to the scroll area, which then owns it.
  auto* inner = new QWidget();
  inner->setObjectName(QStringLiteral("object_widget"));
  auto* inner_layout = new QVBoxLayout(inner);
  inner_layout->setSpacing(10);
  inner_layout->setContentsMargins(0, 0, 0, 0);
  QGroupBox* desktops = MakeSourceBox(
      QCoreApplication::translate("ConfScreenShareSelectDialog", "Desktop"),
      inner, group_, &desktop_grid_);
  desktops->setObjectName(QStringLiteral("desktop_group"));
  // Has to follow MakeSourceBox, which sets desktop_grid_. A double click travels from the
  // button's sig_Select to the grid's slot_Select, and the grid's own sig_Select brings it here.
  connect(desktop_grid_, &ConfScreenShareObjectLayout::sig_Select, this,
          &ConfScreenShareSelectDialog::slot_ItemSelect);
  inner_layout->addWidget(desktops);
  QGroupBox* windows =
      MakeSourceBox(QCoreApplication::translate("ConfScreenShareSelectDialog",
                                                "Application window"),
                    inner, group_, &window_grid_);
  windows->setObjectName(QStringLiteral("window_group"));
  connect(window_grid_, &ConfScreenShareObjectLayout::sig_Select, this,
          &ConfScreenShareSelectDialog::slot_ItemSelect);
  inner_layout->addWidget(windows);
  inner_layout->addStretch(0);
  scroll->setWidget(inner);
  main->addWidget(scroll);

  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(10);
  bottom->setContentsMargins(5, 5, 5, 0);
  auto* options = new QVBoxLayout();
  options->setSpacing(5);
  options->setContentsMargins(0, 0, 0, 0);
  auto* share_audio = new QCheckBox(
      QCoreApplication::translate("ConfScreenShareSelectDialog",
                                  "Share computer sound at the same time"),
      workspace);
  share_audio->setObjectName(QLatin1String(kShareAudioCheck));
  SSProvider* provider = EngineSSProvider();
  // Only the starting state is read here, unticked without a provider. The user's choice is passed
  // on once the share has been granted.
  share_audio->setChecked(provider && provider->IsCaptureAudioShared());
  options->addWidget(share_audio);
  auto* forbid_owner = new QCheckBox(
      QCoreApplication::translate(
          "ConfScreenShareSelectDialog",
          "Forbid sharing own program interface when sharing(Multi "
          "display not supported)"),
      workspace);
  forbid_owner->setObjectName(QLatin1String(kForbidOwnerCheck));
  ConfSettingData* settings = DataCenter()->settings();
  // The box forbids what the setting allows, hence the negation: share_owner_ui true leaves it
  // unticked, while false or missing settings tick it.
  forbid_owner->setChecked(
      !(settings && settings->screen_share.share_owner_ui));
  // The clicked signal fires for the user's clicks but not for setChecked, so setting the starting
  // state asks nothing.
  connect(forbid_owner, &QCheckBox::clicked, this,
          &ConfScreenShareSelectDialog::slot_ShareOwner);
  options->addWidget(forbid_owner);
  bottom->addLayout(options);
  bottom->addStretch(0);
  auto* start = new QPushButton(
      QCoreApplication::translate("ConfScreenShareSelectDialog", "Start share"),
      workspace);
  start->setObjectName(QStringLiteral("save_btn"));
  connect(start, &QPushButton::clicked, this,
          &ConfScreenShareSelectDialog::slot_StartShare);
  // The two stacked options make this row taller than a button; the alignment keeps both buttons
  // at its lower edge.
  bottom->addWidget(start, 0, Qt::AlignBottom);
  auto* cancel = new QPushButton(
      QCoreApplication::translate("ConfScreenShareSelectDialog", "Cancel"),
      workspace);
  cancel->setObjectName(QStringLiteral("cancel_btn"));
  connect(cancel, &QPushButton::clicked, this,
          &ConfScreenShareSelectDialog::slot_Cancel);
  bottom->addWidget(cancel, 0, Qt::AlignBottom);
  main->addLayout(bottom);

  // Last: their lists arrive later, as tasks of this thread.
  screen_source_ =
      vv::CreateDesktopCapturePreprocessor(0, desktop_grid_, kThumbnailRate);
  window_source_ =
      vv::CreateDesktopCapturePreprocessor(1, window_grid_, kThumbnailRate);
}

bool ConfScreenShareSelectDialog::AllowEscapeClose() {
  return true;
}

void ConfScreenShareSelectDialog::CloseWidget() {
  close();
}

void ConfScreenShareSelectDialog::slot_ItemGroup(QAbstractButton* /*button*/) {}

void ConfScreenShareSelectDialog::slot_ItemSelect(QAbstractButton* button) {
  auto* object = qobject_cast<ConfScreenShareObjectButton*>(button);
  // The cast gives null for a null pointer or another kind of button. SetBusy disables the sources
  // while a request is pending, so the second test keeps a double click from sending another.
  if (!object || !object->isEnabled())
    return;
  StartShare(object->type(), object->id());
}

void ConfScreenShareSelectDialog::slot_ShareOwner() {
  // Only raises the question with the control center; the box's final state is read in
  // OnRequestScreenShareResult.
  if (ConfControlCenter* control = SelectDialogControlCenter())
    control->ConfirmShareOwnerUIChange(true);
}

void ConfScreenShareSelectDialog::slot_StartShare() {
  // The group itself remembers the choice, so no field has to follow the clicks. It has none when
  // nothing has been listed or picked yet.
  auto* checked =
      qobject_cast<ConfScreenShareObjectButton*>(group_->checkedButton());
  if (!checked) {
    MessageBoxWidget::Critical(
        this,
        QCoreApplication::translate("ConfScreenShareSelectDialog", "Error"),
        QCoreApplication::translate("ConfScreenShareSelectDialog",
                                    "Please select the objects to share!"));
    return;
  }
  StartShare(checked->type(), checked->id());
}

void ConfScreenShareSelectDialog::slot_Cancel() {
  reject();
}

// Common end of both ways to start. A failed CheckDataOperation ends it with no message from here
// and the dialog still usable.
void ConfScreenShareSelectDialog::StartShare(int type, int id) {
  ConfControlCenter* control = SelectDialogControlCenter();
  if (!control || !control->CheckDataOperation())
    return;
  // The kind becomes a flag that is true for a window: type 1 with id 7 calls
  // RequestScreenShare(true, 7), and the first screen, type 0 with id 0, calls it with false and
  // 0.
  const int error = control->RequestScreenShare(type == 1, id);
  if (error != 0) {
    MessageBoxWidget::Critical(
        this,
        QCoreApplication::translate("ConfScreenShareSelectDialog", "Error"),
        RequestFailureText(error));
    return;
  }
  // Reached only when the request was taken. The lock holds until OnRequestScreenShareResult
  // reports the outcome.
  SetBusy(true);
}

void ConfScreenShareSelectDialog::SetBusy(bool busy) {
  // The shared group reaches the sources of both grids in one loop. Disabling them stops double
  // clicks as well as a change of choice; the cancel button is not touched, so the wait can be
  // left.
  for (QAbstractButton* button : group_->buttons())
    button->setEnabled(!busy);
  for (const char* name : {kShareAudioCheck, kForbidOwnerCheck}) {
    if (auto* check = findChild<QCheckBox*>(QLatin1String(name)))
      check->setEnabled(!busy);
  }
  if (auto* start = findChild<QPushButton*>(QStringLiteral("save_btn")))
    start->setEnabled(!busy);
}

QString ConfScreenShareSelectDialog::RequestFailureText(int32_t error) {
  // The text fills %1 and the code %2, in the order of the arg calls.
  return QCoreApplication::translate(
             "ConfScreenShareSelectDialog",
             "Request screen share failure! %1(Error code %2)")
      .arg(GetErrorText(error))
      .arg(error);
}

void ConfScreenShareSelectDialog::OnRequestScreenShareResult(int32_t error) {
  // Comes first for both outcomes, so that a refusal leaves the dialog ready for another try.
  SetBusy(false);
  if (error != 0) {
    MessageBoxWidget::Critical(
        this,
        QCoreApplication::translate("ConfScreenShareSelectDialog", "Error"),
        RequestFailureText(error), QString(), false);
    return;
  }
  // The options are handed over only after the share was granted and before the dialog closes.
  // Both boxes were locked during the wait, so they still show what the user had set when asking.
  // Without a control center they are skipped and the dialog is accepted all the same.
  ConfControlCenter* control = SelectDialogControlCenter();
  if (control) {
    if (auto* check = findChild<QCheckBox*>(QLatin1String(kShareAudioCheck)))
      control->EnableShareAudio(check->isChecked());
    // Negated again on the way out: a ticked box passes false, so the own interface is not shared.
    if (auto* check = findChild<QCheckBox*>(QLatin1String(kForbidOwnerCheck)))
      control->ShareOwnerUIWhenScreenShare(!check->isChecked());
  }
  accept();
}

}  // namespace conf
