/*
 * Lays out the room-wide permissions as rows of checkable buttons and ties them to the room
 * attributes. A row is an exclusive button group whose button id is the choice made. A click turns
 * the id into an attribute value, which goes out through SendAttribute or, for all mute and
 * speaker authority, through the control center. The buttons are set from the run state when the
 * content is built, when a request is refused and when an attribute changes. Ids and values don't
 * run the same way in every row, so a row's click handler and UpdateAuthorityState must agree on
 * the polarity.
 */
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_room_authority_dialog.h"

#include <optional>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"

namespace conf {
namespace {

// Room attribute kinds.
constexpr int32_t kSpeechModeKind = 1;
// The value 1 means prohibited for text, record, speech and live, but free, muted or forced for
// speech mode, all mute and forced sync. Preview video takes the button id, 0 to 3.
constexpr int32_t kTextMessageKind = 2;
constexpr int32_t kRecordKind = 3;
constexpr int32_t kSpeechKind = 5;
constexpr int32_t kAllMuteKind = 6;
constexpr int32_t kPreviewVideoKind = 7;
constexpr int32_t kLiveKind = 8;
constexpr int32_t kForceSyncKind = 9;
// The engine's answer when no run state is known.
constexpr int kNoRunState = -2000;

// No run state gives nullopt, which differs from a state with no flag set: the click handlers
// report the first as a failure and compare the second with the choice.
std::optional<uint32_t> CurrentRunFlags() {
  const std::optional<QConfRunState> state =
      ConfDataCenter::GetInstance(true)->GetRunState();
  if (!state)
    return std::nullopt;
  return state->Get().mode_flags();
}

// Without a control center the failure is dropped.
void PromptAttributeFailure(int error, int kind, int value) {
  if (ConfControlCenter* control = ParticipantsControl())
    control->PromptRoomAttributeResult(error, kind, value);
}

// The chosen button of a pair carries a tick; the other one the same room
// left blank, so that the texts stay where they are.
QIcon ChoiceMarkIcon() {
  QPixmap blank(QSize(16, 16));
  blank.fill(Qt::transparent);
  QIcon icon;
  icon.addPixmap(blank, QIcon::Normal, QIcon::Off);
  // A checkable button paints its icon's On state while it is checked, so the tick follows the
  // group's choice by itself.
  icon.addFile(ConfDataCenter::GetInstance(true)->theme().GetThemeImagePath(
                   QStringLiteral("participants/authority_checked.png")),
               QSize(), QIcon::Normal, QIcon::On);
  return icon;
}

// A row left out has a null group and an unknown id has no button; both are passed over, so
// UpdateAuthorityState needn't ask which rows exist. setChecked doesn't emit idClicked, so showing
// the run state sends nothing.
void CheckButtonOf(QButtonGroup* group, int id) {
  if (!group)
    return;
  if (QAbstractButton* button = group->button(id))
    button->setChecked(true);
}

}  // namespace

ConfRoomAuthorityDialog::ConfRoomAuthorityDialog(QWidget* parent)
    : CustomDialog(parent) {
  // The frame closes the dialog when its window is deactivated.
  set_close_on_deactivate(true);
  // Called from this constructor, where virtual calls reach this class's overrides; from the base
  // class's constructor they would not.
  InitUI();
  if (ConfBusinessWrapper* wrapper = ParticipantsBusinessWrapper())
    wrapper->AddObserver(this);
}

ConfRoomAuthorityDialog::~ConfRoomAuthorityDialog() {
  if (ConfBusinessWrapper* wrapper = ParticipantsBusinessWrapper())
    wrapper->RemoveObserver(this);
}

void ConfRoomAuthorityDialog::SetupContent(QWidget* workspace) {
  const QString title = QObject::tr("Conference authority");
  SetTitle(title);
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const ConfTheme theme = center->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("room_authority_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* layout = new QVBoxLayout(workspace);
  layout->setSpacing(0);
  layout->setContentsMargins(30, 30, 30, 30);
  auto* grid = new QGridLayout();
  grid->setVerticalSpacing(15);
  grid->setHorizontalSpacing(25);
  grid->setContentsMargins(0, 0, 0, 0);
  // The grid must hang in the workspace's layout before rows are added: AddRow takes the buttons'
  // parent from grid->parentWidget(), which is null for a loose layout.
  layout->addLayout(grid);

  const std::optional<QConfStartupOptions> options =
      center->GetStartupOptions();
  // Without start-up options the optional rows are all shown.
  bool text_row = true;
  bool record_row = true;
  bool live_row = true;
  if (options) {
    const ConfStartupOptions& o = options->Get();
    text_row = !o.disable_text_message();
    // The recording row goes only when all four flags are set; one clear flag keeps it. The live
    // row likewise needs both of its flags to go.
    record_row = !(o.record_restriction_10() && o.disable_mix_record() &&
                   o.record_restriction_12() && o.disable_screen_record());
    live_row = !(o.disable_mix_live() && o.disable_screen_live());
  }

  // The literals are only marked for translation here, in the QObject context; AddRow translates
  // them with QObject::tr, which looks in the same context.
  AddRow(grid, 0, kSpeechModeRow,
         QT_TRANSLATE_NOOP("QObject", "Management model"),
         QT_TRANSLATE_NOOP("QObject", "Free speech"),
         QT_TRANSLATE_NOOP("QObject", "Management speech"), 0,
         &ConfRoomAuthorityDialog::OnSpeechModeClicked);
  AddRow(grid, 1, kAllMuteRow, QT_TRANSLATE_NOOP("QObject", "All mute"),
         QT_TRANSLATE_NOOP("QObject", "Mute all"),
         QT_TRANSLATE_NOOP("QObject", "Unmute"), 0,
         &ConfRoomAuthorityDialog::OnAllMuteClicked);
  AddRow(grid, 2, kSpeakerAuthorityRow,
         QT_TRANSLATE_NOOP("QObject", "Speaker authority"),
         QT_TRANSLATE_NOOP("QObject", "Allow"),
         QT_TRANSLATE_NOOP("QObject", "Prohibit"), 0,
         &ConfRoomAuthorityDialog::OnSpeakerAuthorityClicked);
  AddRow(grid, 3, kPreviewVideoRow,
         QT_TRANSLATE_NOOP("QObject", "Preview video"),
         QT_TRANSLATE_NOOP("QObject", "All video"),
         QT_TRANSLATE_NOOP("QObject", "Speaker video"), 0,
         &ConfRoomAuthorityDialog::OnPreviewVideoClicked);
  // The second half of the preview video choice joins the group above with ids 2 and 3, so the
  // four buttons exclude each other. The handler is null because the group was connected when it
  // was made.
  AddRow(grid, 4, kPreviewVideoRow, nullptr,
         QT_TRANSLATE_NOOP("QObject", "Administrator video"),
         QT_TRANSLATE_NOOP("QObject", "Disable all video"), 2, nullptr);
  // Optional rows take the next free grid row, so a missing one leaves no gap. Without text
  // messages, recording is at 5, live at 6 and forced sync at 7.
  int next = 5;
  if (text_row) {
    AddRow(grid, next++, kTextMessageRow,
           QT_TRANSLATE_NOOP("QObject", "Text message"),
           QT_TRANSLATE_NOOP("QObject", "Allow"),
           QT_TRANSLATE_NOOP("QObject", "Prohibit"), 0,
           &ConfRoomAuthorityDialog::OnTextMessageClicked);
  }
  if (record_row) {
    AddRow(grid, next++, kRecordingRow,
           QT_TRANSLATE_NOOP("QObject", "Conference recording"),
           QT_TRANSLATE_NOOP("QObject", "Allow"),
           QT_TRANSLATE_NOOP("QObject", "Prohibit"), 0,
           &ConfRoomAuthorityDialog::OnRecordingClicked);
  }
  if (live_row) {
    AddRow(grid, next++, kLiveRow,
           QT_TRANSLATE_NOOP("QObject", "Conference live"),
           QT_TRANSLATE_NOOP("QObject", "Allow"),
           QT_TRANSLATE_NOOP("QObject", "Prohibit"), 0,
           &ConfRoomAuthorityDialog::OnLiveClicked);
  }
  AddRow(grid, next, kForceSyncRow,
         QT_TRANSLATE_NOOP("QObject", "Force meeting synchronization"),
         QT_TRANSLATE_NOOP("QObject", "Allow"),
         QT_TRANSLATE_NOOP("QObject", "Prohibit"), 0,
         &ConfRoomAuthorityDialog::OnForceSyncClicked);
  UpdateAuthorityState();
}

void ConfRoomAuthorityDialog::AddRow(QGridLayout* grid,
                                     int grid_row,
                                     Row row,
                                     const char* label,
                                     const char* first,
                                     const char* second,
                                     int first_id,
                                     Handler handler) {
  QWidget* parent = grid->parentWidget();
  if (label)
    grid->addWidget(new QLabel(QObject::tr(label), parent), grid_row, 0);
  // The group is connected once, when it is made; connecting it on a second call too would handle
  // each click twice.
  if (!groups_[row]) {
    groups_[row] = new QButtonGroup(this);
    groups_[row]->setExclusive(true);
    if (handler) {
      connect(groups_[row], &QButtonGroup::idClicked, this,
              [this, handler](int id) { (this->*handler)(id); });
    }
  }
  const char* texts[] = {first, second};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QPushButton(QObject::tr(texts[i]), parent);
    button->setObjectName(QStringLiteral("authority_button"));
    button->setCheckable(true);
    button->setIcon(ChoiceMarkIcon());
    button->setIconSize(QSize(16, 16));
    groups_[row]->addButton(button, first_id + i);
    grid->addWidget(button, grid_row, 1 + i);
  }
}

void ConfRoomAuthorityDialog::UpdateAuthorityState() {
  const std::optional<QConfRunState> state =
      ConfDataCenter::GetInstance(true)->GetRunState();
  if (!state)
    return;
  const uint32_t flags = state->Get().mode_flags();
  // A set free speech, all muted or forced sync bit picks button 0, a set prohibition bit picks
  // button 1. If only the text prohibition is set, the text row shows Prohibit (1) and the
  // recording row Allow (0).
  CheckButtonOf(groups_[kSpeechModeRow], (flags & kRunFreeSpeechBit) ? 0 : 1);
  CheckButtonOf(groups_[kAllMuteRow], (flags & kRunAllMutedBit) ? 0 : 1);
  CheckButtonOf(groups_[kSpeakerAuthorityRow],
                (flags & kRunSpeechProhibitedBit) ? 1 : 0);
  // A permission outside the four buttons leaves them as they are.
  CheckButtonOf(groups_[kPreviewVideoRow],
                static_cast<int>(state->Get().preview_video_permission()));
  CheckButtonOf(groups_[kTextMessageRow],
                (flags & kRunTextProhibitedBit) ? 1 : 0);
  CheckButtonOf(groups_[kRecordingRow],
                (flags & kRunRecordProhibitedBit) ? 1 : 0);
  CheckButtonOf(groups_[kLiveRow], (flags & kRunLiveProhibitedBit) ? 1 : 0);
  CheckButtonOf(groups_[kForceSyncRow], (flags & kRunForcedSyncBit) ? 0 : 1);
}

void ConfRoomAuthorityDialog::SendAttribute(int32_t kind,
                                            int32_t value,
                                            bool has_state,
                                            bool already) {
  if (!has_state) {
    PromptAttributeFailure(kNoRunState, kind, value);
    return;
  }
  // Clicking the checked button of an exclusive group still emits idClicked; this keeps such a
  // click from sending the value in force again.
  if (already)
    return;
  ConfBusinessWrapper* wrapper = ParticipantsBusinessWrapper();
  Business* business = wrapper ? wrapper->business() : nullptr;
  // A missing wrapper or business is reported with the same code as a missing run state. Zero only
  // means that the request was taken; a later refusal comes through OnSetRoomAttributeResult.
  const int result =
      business ? business->SetRoomAttribute(kind, value) : kNoRunState;
  if (result != 0)
    PromptAttributeFailure(result, kind, value);
}

void ConfRoomAuthorityDialog::OnSpeechModeClicked(int id) {
  const std::optional<uint32_t> flags = CurrentRunFlags();
  const bool free = id == 0;
  // With the free speech bit set, id 1 gives free = false; true == false doesn't hold, so 0 is
  // sent. Id 0 would match and send nothing.
  SendAttribute(kSpeechModeKind, free ? 1 : 0, flags.has_value(),
                flags && ((*flags & kRunFreeSpeechBit) != 0) == free);
}

void ConfRoomAuthorityDialog::OnAllMuteClicked(int id) {
  ConfControlCenter* control = ParticipantsControl();
  if (!control)
    return;
  const bool on = id == 0;
  // This request goes through the control center, so SendAttribute's checks of the run state don't
  // apply; an error it returns is only prompted.
  if (const int error = control->SetRoomAllMute(on))
    PromptAttributeFailure(error, kAllMuteKind, on ? 1 : 0);
}

void ConfRoomAuthorityDialog::OnSpeakerAuthorityClicked(int id) {
  ConfControlCenter* control = ParticipantsControl();
  if (!control)
    return;
  const bool allow = id == 0;
  // The call takes the permission, the prompt takes the attribute's value, which counts the
  // prohibition: Allow is true here and 0 there.
  if (const int error = control->SetRoomAllowSpeech(allow))
    PromptAttributeFailure(error, kSpeechKind, allow ? 0 : 1);
}

void ConfRoomAuthorityDialog::OnPreviewVideoClicked(int id) {
  const std::optional<QConfRunState> state =
      ConfDataCenter::GetInstance(true)->GetRunState();
  // The id is the permission itself, so it is compared with the whole field instead of a flag bit.
  SendAttribute(
      kPreviewVideoKind, id, state.has_value(),
      state && static_cast<int>(state->Get().preview_video_permission()) == id);
}

void ConfRoomAuthorityDialog::OnTextMessageClicked(int id) {
  const std::optional<uint32_t> flags = CurrentRunFlags();
  // The id is the attribute value: 1, Prohibit, matches a set bit. The recording and live handlers
  // work the same way.
  SendAttribute(kTextMessageKind, id, flags.has_value(),
                flags && ((*flags & kRunTextProhibitedBit) != 0) == (id == 1));
}

void ConfRoomAuthorityDialog::OnRecordingClicked(int id) {
  const std::optional<uint32_t> flags = CurrentRunFlags();
  SendAttribute(
      kRecordKind, id, flags.has_value(),
      flags && ((*flags & kRunRecordProhibitedBit) != 0) == (id == 1));
}

void ConfRoomAuthorityDialog::OnLiveClicked(int id) {
  const std::optional<uint32_t> flags = CurrentRunFlags();
  SendAttribute(kLiveKind, id, flags.has_value(),
                flags && ((*flags & kRunLiveProhibitedBit) != 0) == (id == 1));
}

void ConfRoomAuthorityDialog::OnForceSyncClicked(int id) {
  const std::optional<uint32_t> flags = CurrentRunFlags();
  const bool on = id == 0;
  // Allow is button 0 but value 1, the reverse of the prohibition rows.
  SendAttribute(kForceSyncKind, on ? 1 : 0, flags.has_value(),
                flags && ((*flags & kRunForcedSyncBit) != 0) == on);
}

void ConfRoomAuthorityDialog::OnConnectionStateChanged(int32_t /*result*/) {
  // With WA_DeleteOnClose, Qt deletes a closed widget later from the event loop, so the dialog
  // still exists when this callback returns.
  close();
}

void ConfRoomAuthorityDialog::OnSetRoomAttributeResult(int32_t result,
                                                       int32_t /*kind*/,
                                                       int32_t /*value*/) {
  // The click has already moved the tick, so a refusal must put back the choice in force; after a
  // success there is nothing to undo.
  if (result != 0)
    UpdateAuthorityState();
}

void ConfRoomAuthorityDialog::OnRoomAttributeChanged(
    const std::string& /*operator_account*/,
    int32_t /*kind*/,
    int32_t /*value*/) {
  // The rows are all read again from the run state, whatever kind changed.
  UpdateAuthorityState();
}

}  // namespace conf
