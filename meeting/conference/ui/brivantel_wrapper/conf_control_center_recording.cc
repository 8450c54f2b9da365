// The control center's local recordings, live streams and announced
// playback: names, the free-space check and the settings handed to the
// record module; the control bar runs the dialogs around them.
#include <string>
#include <vector>

#include "base/sys_info.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_record_parameters.h"

namespace conf {

namespace {

constexpr int kNotInRoom = -2008;

ConfSettingData* RecordSettings() {
  return DataCenter()->settings();
}

}  // namespace

void ConfControlCenter::SetFreeDiskSpaceQuery(FreeDiskSpaceQuery query) {
  free_disk_space_ = query;
}

void ConfControlCenter::ConfRecord(bool start) {
  Record* record = EngineRecord();
  if (start) {
    if (record && record->GetRecordState() != 0)
      return;
    emit sig_ConfRecord(true);
    return;
  }
  if (record) {
    record->StopConfRecord();
    record->StopMixRecord();
    record->StopScreenRecord();
    record->StopSinglePointRecord();
  }
  emit sig_ConfRecord(false);
}

void ConfControlCenter::ToggleConfRecord() {
  Record* record = EngineRecord();
  ConfRecord(!(record && record->GetRecordState() != 0));
}

int ConfControlCenter::StartMixRecord(
    const std::vector<std::string>& accounts) {
  ConfSettingData* settings = RecordSettings();
  Record* record = EngineRecord();
  if (!settings || !record)
    return kRecordNoFileName;
  const std::string extension =
      TakeRecordExtension(&settings->record.mix.format);
  const base::FilePath path =
      DataCenter()->MakeRecordFileName("mix", extension);
  if (path.empty())
    return kRecordNoFileName;
  if (!HasRecordDiskSpace(path))
    return kRecordNoDiskSpace;
  return record->StartMixRecord(path.AsUTF8Unsafe(),
                                MixRecordParameters(*settings, accounts));
}

int ConfControlCenter::StartScreenRecord() {
  ConfSettingData* settings = RecordSettings();
  Record* record = EngineRecord();
  if (!settings || !record)
    return kRecordNoFileName;
  const std::string extension =
      TakeRecordExtension(&settings->record.screen.format);
  const base::FilePath path =
      DataCenter()->MakeRecordFileName("scr", extension);
  if (path.empty())
    return kRecordNoFileName;
  // The screen recording starts whatever the room left on the disk: the
  // record module reports a file that cannot be written.
  return record->StartScreenRecord(path.AsUTF8Unsafe(),
                                   ScreenRecordParameters(*settings));
}

int ConfControlCenter::StartSinglePointRecord(
    const std::vector<std::string>& accounts) {
  ConfSettingData* settings = RecordSettings();
  Record* record = EngineRecord();
  if (!settings || !record)
    return kRecordNoFileName;
  const base::FilePath path = DataCenter()->MakeRecordFileName("single", "");
  if (path.empty())
    return kRecordNoFileName;
  if (!HasRecordDiskSpace(path))
    return kRecordNoDiskSpace;
  return record->StartSinglePointRecord(
      path.AsUTF8Unsafe(), SinglePointRecordParameters(*settings, accounts));
}

int ConfControlCenter::StartModuleRecord(
    const std::vector<std::string>& accounts) {
  ConfSettingData* settings = RecordSettings();
  Record* record = EngineRecord();
  if (!settings || !record)
    return kRecordNoFileName;
  const base::FilePath path = DataCenter()->MakeRecordFileName("", "emv");
  if (path.empty())
    return kRecordNoFileName;
  if (!HasRecordDiskSpace(path))
    return kRecordNoDiskSpace;
  return record->StartConfRecord(path.AsUTF8Unsafe(),
                                 settings->record.module.user_mode, accounts,
                                 settings->GetRecordContentMask());
}

void ConfControlCenter::ShowRecordFolderTip(const base::FilePath& folder) {
  ConfOpenFolderTipDialog* tip = ConfOpenFolderTipDialog::GetInstance(
      ConfOpenFolderTipDialog::kMeetingRecording);
  tip->folder = folder;
  tip->PopUp();
}

void ConfControlCenter::ConfLive(bool start) {
  Record* record = EngineRecord();
  if (start) {
    if (record && (record->IsScreenLiveActive() || record->IsRecordActive()))
      return;
    emit sig_ConfLive(true);
    return;
  }
  if (record) {
    record->StopScreenStream();
    record->StopMixStream();
  }
  emit sig_ConfLive(false);
  emit sig_LiveState(false);
}

int ConfControlCenter::StartMixLive(const std::vector<std::string>& accounts) {
  ConfSettingData* settings = RecordSettings();
  Record* record = EngineRecord();
  if (!settings || !record)
    return kRecordNoFileName;
  const int code = record->StartMixStream(
      LiveTarget(settings->live.mix.address, settings->live.mix.code),
      MixLiveParameters(*settings, accounts));
  if (code == 0)
    emit sig_LiveState(true);
  return code;
}

int ConfControlCenter::StartScreenLive() {
  ConfSettingData* settings = RecordSettings();
  Record* record = EngineRecord();
  if (!settings || !record)
    return kRecordNoFileName;
  const int code = record->StartScreenStream(
      LiveTarget(settings->live.screen.address, settings->live.screen.code),
      ScreenLiveParameters(*settings));
  if (code == 0)
    emit sig_LiveState(true);
  return code;
}

int ConfControlCenter::StartPlayback(const base::FilePath& file) {
  Business* business = EngineBusiness();
  if (!business)
    return kNotInRoom;
  const int code = business->StartConferencePlayback(file.AsUTF8Unsafe());
  if (code != 0)
    return code;
  emit sig_StartPlayback();
  return 0;
}

int ConfControlCenter::StopPlayback() {
  if (Business* business = EngineBusiness())
    business->StopConferencePlayback();
  ConfEngineHolder* holder = DataCenter()->engine_holder();
  if (Playback* playback = holder ? holder->playback() : nullptr)
    playback->Close();
  emit sig_StopPlayback();
  return 0;
}

bool ConfControlCenter::HasRecordDiskSpace(const base::FilePath& path) const {
  const int64_t free = free_disk_space_
                           ? free_disk_space_(path)
                           : base::SysInfo::AmountOfFreeDiskSpace(path);
  // -1, the query's failure, is below the minimum too.
  return free >= kMinRecordFreeSpace;
}

}  // namespace conf
