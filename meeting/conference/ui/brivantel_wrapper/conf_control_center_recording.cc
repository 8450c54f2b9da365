// The control center's local recordings, live streams and announced
// playback: the user's settings handed to the recording session, which
// names the files, checks the space, drives the record module and
// announces the playback; the control bar runs the dialogs around them.
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_record_parameters.h"

namespace conf {

namespace {

ConfSettingData* RecordSettings() {
  return DataCenter()->settings();
}

}  // namespace

void ConfControlCenter::SetFreeDiskSpaceQuery(FreeDiskSpaceQuery query) {
  if (recording_)
    recording_->SetFreeDiskSpaceQuery(query);
}

void ConfControlCenter::ConfRecord(bool start) {
  // Without a session nothing records: a start goes on, a stop has
  // nothing to stop.
  if (recording_ && !recording_->RequestRecord(start))
    return;
  emit sig_ConfRecord(start);
}

void ConfControlCenter::ToggleConfRecord() {
  ConfRecord(!(recording_ && recording_->recording()));
}

int ConfControlCenter::StartMixRecord(
    const std::vector<std::string>& accounts) {
  ConfSettingData* settings = RecordSettings();
  if (!settings || !recording_)
    return kRecordNoFileName;
  return recording_->StartMixRecord(
      TakeRecordExtension(&settings->record.mix.format),
      MixRecordParameters(*settings, accounts));
}

int ConfControlCenter::StartScreenRecord() {
  ConfSettingData* settings = RecordSettings();
  if (!settings || !recording_)
    return kRecordNoFileName;
  return recording_->StartScreenRecord(
      TakeRecordExtension(&settings->record.screen.format),
      ScreenRecordParameters(*settings));
}

int ConfControlCenter::StartSinglePointRecord(
    const std::vector<std::string>& accounts) {
  ConfSettingData* settings = RecordSettings();
  if (!settings || !recording_)
    return kRecordNoFileName;
  return recording_->StartSinglePointRecord(
      SinglePointRecordParameters(*settings, accounts));
}

int ConfControlCenter::StartModuleRecord(
    const std::vector<std::string>& accounts) {
  ConfSettingData* settings = RecordSettings();
  if (!settings || !recording_)
    return kRecordNoFileName;
  return recording_->StartConferenceRecord(settings->record.module.user_mode,
                                           accounts,
                                           settings->GetRecordContentMask());
}

void ConfControlCenter::ShowRecordFolderTip(const base::FilePath& folder) {
  ConfOpenFolderTipDialog* tip = ConfOpenFolderTipDialog::GetInstance(
      ConfOpenFolderTipDialog::kMeetingRecording);
  tip->folder = folder;
  tip->PopUp();
}

void ConfControlCenter::ConfLive(bool start) {
  if (recording_ && !recording_->RequestLive(start))
    return;
  emit sig_ConfLive(start);
  if (!start)
    emit sig_LiveState(false);
}

int ConfControlCenter::StartMixLive(const std::vector<std::string>& accounts) {
  ConfSettingData* settings = RecordSettings();
  if (!settings || !recording_)
    return kRecordNoFileName;
  const int code = recording_->StartMixLive(
      LiveTarget(settings->live.mix.address, settings->live.mix.code),
      MixLiveParameters(*settings, accounts));
  if (code == 0)
    emit sig_LiveState(true);
  return code;
}

int ConfControlCenter::StartScreenLive() {
  ConfSettingData* settings = RecordSettings();
  if (!settings || !recording_)
    return kRecordNoFileName;
  const int code = recording_->StartScreenLive(
      LiveTarget(settings->live.screen.address, settings->live.screen.code),
      ScreenLiveParameters(*settings));
  if (code == 0)
    emit sig_LiveState(true);
  return code;
}

int ConfControlCenter::StartPlayback(const base::FilePath& file) {
  if (!recording_)
    return RecordingSession::kNotInRoom;
  const int code = recording_->StartPlayback(file);
  if (code != 0)
    return code;
  emit sig_StartPlayback();
  return 0;
}

int ConfControlCenter::StopPlayback() {
  if (recording_)
    recording_->StopPlayback();
  emit sig_StopPlayback();
  return 0;
}

}  // namespace conf
