// The control center's main frames: window control, the remembered layout,
// module and panel choices, frames of further screens and the layout
// synchronisation between a syncer and the others.
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"

namespace conf {
namespace {

// A layout, module or panel choice follows one path: it is stored in the general settings if its
// use_last is on, announced by a signal, then offered to SendSyncState. SendSyncState acts only on
// the syncer's client, gathering screens, frames and module panels into one record. ApplySyncState
// works the other way, updating, making and closing frames to match a received record. The data
// center holds what they share: settings, frames by index, the tour queue and the deferral count.
constexpr int32_t kFrameStandardLayout = 1;
constexpr int32_t kFrameTrainingLayout = 2;

// Null while there are no settings. The callers then skip only the remembering; the signal and the
// sync still go out.
ConfSettingData::General* FrameGeneralSettings() {
  ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings();
  return settings ? &settings->general : nullptr;
}

// Guards the per-frame setting arrays. A frame index outside the range can still be laid out, but
// its choice is not remembered.
bool ValidFrameIndex(int frame_index) {
  return frame_index >= 0 && frame_index < kSettingFrameCount;
}

bool IsFrameModuleLayout(int32_t layout) {
  return layout == kFrameStandardLayout || layout == kFrameTrainingLayout;
}

// Whether any data module (whiteboard, media player, file share) has a
// window to show; without one the two module layouts show only videos.
bool AnyDataModuleOffered() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  return center->GetDockableWindow(ConfDockableKind::kWhiteboard) ||
         center->GetDockableWindow(ConfDockableKind::kMediaPlayer) ||
         center->GetDockableWindow(ConfDockableKind::kFileShare);
}

}  // namespace

// Lets a layout through unless it is a module layout with no module to show. Then the frame's
// video layout replaces it: with 2 asked for and 5 stored the result is 5.
PvConferenceLayout ConfControlCenter::OfferedLayout(int frame_index,
                                                    PvConferenceLayout layout) {
  if (!IsFrameModuleLayout(layout) || AnyDataModuleOffered())
    return layout;
  const int32_t video =
      ConfDataCenter::GetInstance(true)->screen_tables().GetFrameVideoLayout(
          frame_index);
  // The stored value may itself be 1 or 2, or 0 when nothing usable is stored. Returning it would
  // bring back the refused kind of layout or none at all, so the default video layout steps in.
  return static_cast<PvConferenceLayout>(
      IsFrameModuleLayout(video) || video <= 0 ? kDefaultVideoLayout : video);
}

// The signal goes first, here and in the operations below, so that directly connected slots have
// changed the frame before SendSyncState reads it.
void ConfControlCenter::Restore(int frame_index) {
  emit sig_Restore(frame_index);
  SendSyncState();
}

void ConfControlCenter::FullScreen(int frame_index, bool full) {
  // Recorded before the signal, so a slot that asks the data center already finds the new state.
  // Other frames have no such record here.
  if (frame_index == 0)
    ConfDataCenter::GetInstance(true)->SetPrimaryFrameFullScreen(full);
  emit sig_FullScreen(frame_index, full);
}

void ConfControlCenter::TransferVideoContainer(int frame_index,
                                               QWidget* widget,
                                               bool transfer) {
  emit sig_TransferVideoContainer(frame_index, widget, transfer);
}

void ConfControlCenter::PopupWhiteboard(bool popup) {
  emit sig_PopupWhiteboard(popup);
  SendSyncState();
}

void ConfControlCenter::PopupParticipants(int frame_index, bool popup) {
  emit sig_PopupParticipants(frame_index, popup);
  SendSyncState();
}

void ConfControlCenter::PopupTextMessage(int frame_index, bool popup) {
  emit sig_PopupTextMessage(frame_index, popup);
  SendSyncState();
}

void ConfControlCenter::ChangeLayout(int frame_index,
                                     PvConferenceLayout layout) {
  // 0 means no layout: nothing is stored, announced or synced.
  if (layout == 0)
    return;
  // Corrected before anything else, so the stored, the announced and the synced layout are the
  // same one.
  layout = OfferedLayout(frame_index, layout);
  if (ConfSettingData::General* general = FrameGeneralSettings();
      general && ValidFrameIndex(frame_index)) {
    // Two memories are kept. After layout 5 and then 1, with both use_last on, frame_layout holds
    // 1 while video_layout still holds 5; the entry into a room uses the latter when all data
    // modules are disabled.
    if (general->frame_layout.use_last)
      general->frame_layout.value[frame_index] = layout;
    if (general->video_layout.use_last && !IsFrameModuleLayout(layout))
      general->video_layout.value[frame_index] = layout;
  }
  emit sig_ChangeLayout(frame_index, layout);
  SendSyncState();
}

void ConfControlCenter::SetCurrentModule(int frame_index,
                                         PvConferenceDataModule module) {
  if (ConfSettingData::General* general = FrameGeneralSettings();
      general && general->data_module.use_last &&
      ValidFrameIndex(frame_index)) {
    general->data_module.value[frame_index] = module;
  }
  emit sig_CurrentModule(frame_index, module);
  SendSyncState();
}

void ConfControlCenter::SwitchFunctionPanelModule(int frame_index,
                                                  FunctionPanelModule module) {
  // One value serves all frames, so the last switch in any frame wins and no index check is
  // needed. The two panel folds below are kept the same way.
  if (ConfSettingData::General* general = FrameGeneralSettings();
      general && general->function_panel_module.use_last) {
    general->function_panel_module.value = module;
  }
  emit sig_SwitchFunctionPanelModule(frame_index, module);
  SendSyncState();
}

void ConfControlCenter::FoldLeftPanel(int frame_index, bool fold) {
  if (ConfSettingData::General* general = FrameGeneralSettings();
      general && general->fold_video_container.use_last) {
    general->fold_video_container.value = fold;
  }
  emit sig_FoldLeftPanel(frame_index, fold);
  SendSyncState();
}

void ConfControlCenter::FoldRightPanel(int frame_index, bool fold) {
  if (ConfSettingData::General* general = FrameGeneralSettings();
      general && general->fold_right_panel.use_last) {
    general->fold_right_panel.value = fold;
  }
  emit sig_FoldRightPanel(frame_index, fold);
  SendSyncState();
}

// Goes through ChangeLayout, so a stored code of 0 changes nothing and a module layout is replaced
// when no module is offered.
void ConfControlCenter::ApplyStoredVideoLayout() {
  ChangeLayout(0,
               static_cast<PvConferenceLayout>(ConfDataCenter::GetInstance(true)
                                                   ->screen_tables()
                                                   .GetFirstFrameLayoutCode()));
}

// Null only if the data center makes no frame. With two screens, frame 1 is shown full screen on
// the second, while frame 2 is made and returned but stays hidden.
ConfMainframeHost* ConfControlCenter::CreateScreenFrame(int frame_index) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfMainframeHost* frame = center->CreateMainframe(frame_index);
  if (!frame)
    return nullptr;
  frame->KeepVideoAreaOnly();
  QWidget* window = frame->window();
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (frame_index >= screens.size()) {
    window->hide();
    return frame;
  }
  QScreen* screen = screens[frame_index];
  // Put on its screen before it is mapped: further X screens are separate
  // roots, and a window is made on the screen its handle names.
  window->winId();
  // A widget that was never shown has no window handle until winId() forces the native window into
  // being; without that call the screen could not be set.
  if (QWindow* handle = window->windowHandle())
    handle->setScreen(screen);
  window->show();
  emit sig_FullScreen(frame_index, true);
  if (frame_index == 0)
    center->SetPrimaryFrameFullScreen(true);
  // The geometry includes the screen's origin, so a screen to the right of one 1920 wide starts at
  // x = 1920, not at 0.
  window->setGeometry(screen->geometry());
  return frame;
}

void ConfControlCenter::CloseAllFrameVideo(int frame_index) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfMainframeHost* frame = center->FindMainframe(frame_index);
  if (!frame)
    return;
  // Only a tour of this frame ends with it: the queue is the one tour's.
  if (center->round_tour_frame_index() == frame_index &&
      center->round_tour_queue().Count() > 0) {
    VideoRoundTour(frame_index, false);
  }
  // Slots hear of the closing while the frame can still be found; the window closes next, and the
  // frame pointer is not used after the removal.
  emit sig_CloseAllFrameVideo(frame_index);
  frame->window()->close();
  center->RemoveMainframe(frame_index);
  // Sent after the removal, so the record no longer lists the frame and the receivers can close
  // theirs.
  SendSyncState();
}

void ConfControlCenter::SendSyncState() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  LayoutSyncSession* sync = LayoutSync();
  if (!sync || !sync->is_own_syncer())
    return;
  // A reference, so the count is changed in the data center itself. While it is above 0 each call
  // only adds one: started at 1, three calls leave 4 and send nothing, and the higher value tells
  // that a send was held back.
  int& deferral = center->sync_deferral();
  if (deferral > 0) {
    ++deferral;
    return;
  }
  ConfSyncState state;
  ConfSyncState_Data* data = state.mutable_data();
  // The number of screens matters as well as their sizes: a receiver closes unlisted frames only
  // at indexes below it.
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (int i = 0; i < screens.size(); ++i) {
    ConfSyncState_ScreenSize* size = data->add_screens();
    size->set_index(static_cast<uint32_t>(i));
    size->set_width(static_cast<uint32_t>(screens[i]->geometry().width()));
    size->set_height(static_cast<uint32_t>(screens[i]->geometry().height()));
  }
  // A missing frame adds no entry. Frames 0 and 2 give two entries, and the receiver reads the gap
  // at 1 as a closed frame.
  for (int i = 0; i < kMaxScreenKeys; ++i) {
    if (ConfMainframeHost* frame = center->FindMainframe(i))
      frame->FillSyncState(data->add_frames());
  }
  // Pairs each window kind with the accessor of its own field, so one loop fills all six. A new
  // panel needs a row here and a field in the record.
  struct Panel {
    ConfDockableKind kind;
    ConfSyncState_ModulePanel* (ConfSyncState_Data::*field)();
    bool may_float;
  } const kPanels[] = {
      {ConfDockableKind::kWhiteboard,
       &ConfSyncState_Data::mutable_whiteboard_panel, false},
      {ConfDockableKind::kMediaPlayer,
       &ConfSyncState_Data::mutable_media_player_panel, false},
      {ConfDockableKind::kFileShare,
       &ConfSyncState_Data::mutable_file_share_panel, false},
      {ConfDockableKind::kParticipants,
       &ConfSyncState_Data::mutable_participants_panel, true},
      {ConfDockableKind::kTextMessage,
       &ConfSyncState_Data::mutable_text_message_panel, true},
      {ConfDockableKind::kDevice, &ConfSyncState_Data::mutable_device_panel,
       true},
  };
  for (const Panel& panel : kPanels) {
    ConfDockableWindow* window = center->GetDockableWindow(panel.kind);
    if (!window)
      continue;
    // The mutable accessor creates the field, so it is called only once a window is known to
    // exist; panels without one stay absent from the record.
    ConfSyncState_ModulePanel* record = (data->*panel.field)();
    record->set_frame_index(static_cast<uint32_t>(window->frame_index()));
    // Floating means a top-level window, one without a parent widget. For the three data modules
    // it is false even when they are popped up.
    record->set_floating(panel.may_float && window->window() &&
                         !window->window()->parentWidget());
  }
  // The room's answer is not acted on; the session tells a refusal.
  sync->Send(QConfSyncState(state));
}

void ConfControlCenter::ApplySyncState(const ConfSyncState_Data& data) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  LayoutSyncSession* sync = LayoutSync();
  // Without a session the record is applied as it stands; a session can refuse it as a whole.
  if (sync && !sync->MayApply())
    return;
  const bool skip_primary = sync && sync->KeepsPrimaryFrame();
  const int screen_count = QGuiApplication::screens().size();
  // The record comes from another client: only frame indexes this client
  // can have are looked at, and at most one entry per possible frame.
  bool listed[kMaxScreenKeys] = {};
  int entries = 0;
  for (const ConfSyncState_MainframeLayout& entry : data.frames()) {
    // Skipped entries count too, so a long list of unusable indexes ends the loop just as early.
    if (entries++ >= kMaxScreenKeys)
      break;
    // Compared unsigned, before the cast: 4294967295 would turn into -1 as an int, pass a signed
    // upper bound and index outside `listed`.
    if (entry.frame_index() >= static_cast<uint32_t>(kMaxScreenKeys))
      continue;
    const int f = static_cast<int>(entry.frame_index());
    listed[f] = true;
    if (skip_primary && f == 0)
      continue;
    if (ConfMainframeHost* frame = center->FindMainframe(f)) {
      // A frame that cannot take the entry is closed, except the primary one, which stays whatever
      // the record says.
      if (!frame->ApplySyncState(entry, data.screens()) && f != 0)
        CloseAllFrameVideo(f);
      continue;
    }
    // A new frame is made only if this client has the screen the entry names. The index is already
    // marked as listed by then.
    const uint32_t screen = entry.position().screen_index();
    if (screen >= static_cast<uint32_t>(screen_count))
      continue;
    if (ConfMainframeHost* frame = CreateScreenFrame(f)) {
      if (!frame->ApplySyncState(entry, data.screens()) && f != 0)
        CloseAllFrameVideo(f);
    }
  }
  for (int i = 1; i < kMaxScreenKeys; ++i) {
    if (!center->FindMainframe(i))
      continue;
    // With two screens in the record and neither frame listed, frame 1 is closed and frame 2
    // stays, since the sender has no third screen to speak for. The loop starts at 1 to spare the
    // primary frame.
    if (i >= data.screens_size() || listed[i])
      continue;
    CloseAllFrameVideo(i);
  }
}

void ConfControlCenter::SetWhiteboardEditable(bool editable, bool remember) {
  // The whiteboard engine follows at once (it ignores the others' views
  // while editable); the remembered refusal is what the main menu shows.
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  LayoutSyncSession* sync = LayoutSync();
  // Without `remember` the engine is switched but the stored choice stays, and the session is not
  // asked to recheck. With it, both happen before ApplySyncState below asks the session whether it
  // may apply.
  if (remember) {
    center->set_whiteboard_editable(editable);
    if (sync)
      sync->RecheckFollowing();
  }
  ::SetWhiteboardEditable(editable);
  if (editable)
    return;
  CheckRoundTourWithSpeakers();
  // Catches up with the layout the session holds, instead of waiting for the syncer's next change.
  if (sync && sync->another_syncs())
    ApplySyncState(sync->layout());
}

namespace {

// Over the primary frame while it shows; a hidden frame would hide a
// dialog with it.
QWidget* ShownPrimaryFrame(ConfDataCenter* center) {
  if (ConfMainframeHost* frame = center->FindPrimaryMainframe()) {
    QWidget* window = frame->window();
    // A minimized window does not count as hidden in Qt, so it still becomes the parent. Otherwise
    // the result is null and the dialog gets no parent.
    if (window && !window->isHidden())
      return window;
  }
  return nullptr;
}

}  // namespace

void ConfControlCenter::ShowAVTestDialog(int mode) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const ConfDialogMaker make =
      ConfWindowRegistry::Get<ConfWindow::kAudioTest>();
  if (!make)
    return;
  QDialog* dialog = make(ShownPrimaryFrame(center), mode);
  if (!dialog)
    return;
  // Modality has to be set before show() to take effect. Unlike exec(), show() returns at once, so
  // the caller goes on while the dialog is open.
  dialog->setModal(true);
  dialog->show();
}

void ConfControlCenter::ShowSettingDialog(int page) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  // The maker is looked up at each call, and nothing happens if none is registered or it returns
  // no dialog. The page goes to it unchecked.
  const ConfDialogMaker make =
      ConfWindowRegistry::Get<ConfWindow::kSystemSetting>();
  if (!make)
    return;
  QDialog* dialog = make(ShownPrimaryFrame(center), page);
  if (!dialog)
    return;
  dialog->setModal(true);
  dialog->show();
}

}  // namespace conf
