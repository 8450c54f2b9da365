// The engine interfaces that forward to a hub slot's module (Record,
// Whiteboard, IP camera, IP stream, media play, camera control) and those whose
// modules this program does not have yet. An operation without its module gives
// the answer of a module that is not there: -1 for what would need the module,
// the "no such thing" code where the caller asks about a device, task, account
// or open file (none can exist), and the neutral value for getters; none of
// those reports success.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "meeting/common/error_codes.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {
namespace {

// What an operation answers when its module is not in the hub.
constexpr int32_t kModuleAbsent = -1;
// The media player's state while no player exists.
constexpr int32_t kMediaPlayerClosed = -1;

}  // namespace

// RecordImpl.

namespace {

// The record slot's module as the Record interface, or null.
Record* RecordSlot() {
  // Nothing is kept between calls: hub and module are looked up afresh each time, so an answer
  // reflects the slot as it is at that moment and no pointer here outlives a module.
  SharedData* hub = SharedData::Instance();
  // A null hub must yield a null slot before anything is dereferenced, since the interface may be
  // called while no hub instance exists.
  HubModule* slot = hub ? hub->module(HubModuleKind::kRecord) : nullptr;
  // An empty slot and a slot whose module returns no Record interface both end as null, so the
  // methods below need just one test.
  return slot ? slot->record_interface() : nullptr;
}

}  // namespace

// Without the module the observer is not remembered for later: after -1 the caller has to add it
// again once the module is in the hub.
int32_t RecordImpl::AddObserver(RecordObserver* observer) {
  Record* record = RecordSlot();
  return record ? record->AddObserver(observer) : kModuleAbsent;
}

int32_t RecordImpl::RemoveObserver(RecordObserver* observer) {
  Record* record = RecordSlot();
  return record ? record->RemoveObserver(observer) : kModuleAbsent;
}

// The arguments go through unchecked and the module's result comes back unchanged, so a module
// that itself answered -1 would look the same to the caller as an absent one.
int32_t RecordImpl::StartConfRecord(const std::string& path,
                                    int32_t mode,
                                    const std::vector<std::string>& accounts,
                                    int32_t flags) {
  Record* record = RecordSlot();
  return record ? record->StartConfRecord(path, mode, accounts, flags)
                : kModuleAbsent;
}

// A stop without the module is answered with -1 and not as a successful no-op, so cleanup code
// that stops unconditionally has to expect a failure code.
int32_t RecordImpl::StopConfRecord() {
  Record* record = RecordSlot();
  return record ? record->StopConfRecord() : kModuleAbsent;
}

// Screen record, screen stream, mix record, mix stream and single-point record each have their own
// start and stop. Nothing here checks that a stop matches an earlier start; that state lives
// behind the interface.
int32_t RecordImpl::StartScreenRecord(const std::string& file,
                                      const RecordParameters& parameters) {
  Record* record = RecordSlot();
  return record ? record->StartScreenRecord(file, parameters) : kModuleAbsent;
}

int32_t RecordImpl::StopScreenRecord() {
  Record* record = RecordSlot();
  return record ? record->StopScreenRecord() : kModuleAbsent;
}

int32_t RecordImpl::StartScreenStream(const std::string& target,
                                      const RecordParameters& parameters) {
  Record* record = RecordSlot();
  return record ? record->StartScreenStream(target, parameters) : kModuleAbsent;
}

int32_t RecordImpl::StopScreenStream() {
  Record* record = RecordSlot();
  return record ? record->StopScreenStream() : kModuleAbsent;
}

int32_t RecordImpl::StartMixRecord(const std::string& file,
                                   const RecordParameters& parameters) {
  Record* record = RecordSlot();
  return record ? record->StartMixRecord(file, parameters) : kModuleAbsent;
}

int32_t RecordImpl::StopMixRecord() {
  Record* record = RecordSlot();
  return record ? record->StopMixRecord() : kModuleAbsent;
}

int32_t RecordImpl::StartMixStream(const std::string& target,
                                   const RecordParameters& parameters) {
  Record* record = RecordSlot();
  return record ? record->StartMixStream(target, parameters) : kModuleAbsent;
}

int32_t RecordImpl::StopMixStream() {
  Record* record = RecordSlot();
  return record ? record->StopMixStream() : kModuleAbsent;
}

// The value is handed on without a look at its range or meaning.
int32_t RecordImpl::RecorderCommand6(uint32_t value) {
  Record* record = RecordSlot();
  return record ? record->RecorderCommand6(value) : kModuleAbsent;
}

int32_t RecordImpl::RecorderCommand7(uint32_t value) {
  Record* record = RecordSlot();
  return record ? record->RecorderCommand7(value) : kModuleAbsent;
}

int32_t RecordImpl::StartSinglePointRecord(const std::string& file,
                                           const RecordParameters& parameters) {
  Record* record = RecordSlot();
  return record ? record->StartSinglePointRecord(file, parameters)
                : kModuleAbsent;
}

int32_t RecordImpl::StopSinglePointRecord() {
  Record* record = RecordSlot();
  return record ? record->StopSinglePointRecord() : kModuleAbsent;
}

// As a getter this answers 0 and not -1 when the module is absent. A caller cannot tell that 0
// from a 0 the module reports, so it is no test for the module's presence.
int32_t RecordImpl::GetRecordState() {
  Record* record = RecordSlot();
  return record ? record->GetRecordState() : 0;
}

// The && stops at a null module, so the flag reads false without a call. The other flag getters of
// the record slot rely on the same short circuit.
bool RecordImpl::IsRecordBusy() {
  Record* record = RecordSlot();
  return record && record->IsRecordBusy();
}

bool RecordImpl::IsRecordActive() {
  Record* record = RecordSlot();
  return record && record->IsRecordActive();
}

// Every flag getter does its own lookup. Two of them read one after the other are separate
// questions to the slot, not one consistent snapshot.
bool RecordImpl::IsRecording() {
  Record* record = RecordSlot();
  return record && record->IsRecording();
}

bool RecordImpl::IsScreenLiveActive() {
  Record* record = RecordSlot();
  return record && record->IsScreenLiveActive();
}

// WhiteboardImpl.

wb::IWBClientEngine* WhiteboardImpl::GetEngine() {
  // Four things can be null on this path: the hub, the slot, its whiteboard interface and the
  // engine the module returns. The caller sees a single null for all of them and has to test for
  // it before use.
  SharedData* hub = SharedData::Instance();
  HubModule* slot = hub ? hub->module(HubModuleKind::kWhiteboard) : nullptr;
  Whiteboard* module = slot ? slot->whiteboard_interface() : nullptr;
  return module ? module->GetEngine() : nullptr;
}

// IPCameraImpl.

namespace {

// The same chain of lookups as for the record slot; a module in the slot that offers no IPCamera
// interface counts as absent.
IPCamera* IPCameraSlot() {
  SharedData* hub = SharedData::Instance();
  HubModule* slot = hub ? hub->module(HubModuleKind::kIPCamera) : nullptr;
  return slot ? slot->ip_camera_interface() : nullptr;
}

}  // namespace

// When the module is absent the callback is dropped without being run. A caller that waits for it
// has to check the return value first, or it waits for an answer that never comes.
int32_t IPCameraImpl::SearchCameras(const IPCameraSearchCallback& callback) {
  IPCamera* module = IPCameraSlot();
  return module ? module->SearchCameras(callback) : kModuleAbsent;
}

// This overload differs only in passing a target on. It leaves the callback unused in the same way
// when it returns -1.
int32_t IPCameraImpl::SearchCameras(const IPCameraSearchCallback& callback,
                                    const std::string& target) {
  IPCamera* module = IPCameraSlot();
  return module ? module->SearchCameras(callback, target) : kModuleAbsent;
}

int32_t IPCameraImpl::GetCameraInfo(const std::string& address,
                                    int32_t port,
                                    const IPCameraSearchCallback& callback) {
  IPCamera* module = IPCameraSlot();
  return module ? module->GetCameraInfo(address, port, callback)
                : kModuleAbsent;
}

// The login is passed straight to the module; this layer neither stores nor logs it. Keep it so
// when adding traces here, since the settings records promise that passwords are never logged.
int32_t IPCameraImpl::GetCameraInfo(const std::string& address,
                                    int32_t port,
                                    const std::string& user_name,
                                    const std::string& password,
                                    const IPCameraSearchCallback& callback) {
  IPCamera* module = IPCameraSlot();
  return module ? module->GetCameraInfo(address, port, user_name, password,
                                        callback)
                : kModuleAbsent;
}

bool IPCameraImpl::IsSearching() {
  IPCamera* module = IPCameraSlot();
  return module && module->IsSearching();
}

int32_t IPCameraImpl::StopSearch() {
  IPCamera* module = IPCameraSlot();
  return module ? module->StopSearch() : kModuleAbsent;
}

// The registration lives in the module, not in this object, so an observer added through one
// IPCameraImpl is handed to the same slot as one added through another.
int32_t IPCameraImpl::AddObserver(IPCameraObserver* observer) {
  IPCamera* module = IPCameraSlot();
  return module ? module->AddObserver(observer) : kModuleAbsent;
}

int32_t IPCameraImpl::RemoveObserver(IPCameraObserver* observer) {
  IPCamera* module = IPCameraSlot();
  return module ? module->RemoveObserver(observer) : kModuleAbsent;
}

// Absence is reported as -1 here, while IPStreamImpl::OpenStream reports it as 0xFFFF. Code that
// handles both kinds of source cannot share one failure test.
int32_t IPCameraImpl::OpenCamera(const IPCameraSettings& settings) {
  IPCamera* module = IPCameraSlot();
  return module ? module->OpenCamera(settings) : kModuleAbsent;
}

// The id is 16 bits wide while the observers report it as int32_t, so it is converted at the call.
// A failed OpenCamera's -1 passed in here would arrive as 65535, which is why the open result
// needs testing first.
int32_t IPCameraImpl::CloseCamera(uint16_t device_id) {
  IPCamera* module = IPCameraSlot();
  return module ? module->CloseCamera(device_id) : kModuleAbsent;
}

int32_t IPCameraImpl::SetCameraAudioDisabled(uint16_t device_id,
                                             bool disabled) {
  IPCamera* module = IPCameraSlot();
  return module ? module->SetCameraAudioDisabled(device_id, disabled)
                : kModuleAbsent;
}

int32_t IPCameraImpl::SetCameraAudioOption(uint16_t device_id, bool option) {
  IPCamera* module = IPCameraSlot();
  return module ? module->SetCameraAudioOption(device_id, option)
                : kModuleAbsent;
}

// False is also the answer without the module, so it does not prove that the camera's sound is on.
// Note that IPCameraSettings starts with audio_disabled set to true.
bool IPCameraImpl::IsCameraAudioDisabled(uint16_t device_id) {
  IPCamera* module = IPCameraSlot();
  return module && module->IsCameraAudioDisabled(device_id);
}

bool IPCameraImpl::GetCameraAudioOption(uint16_t device_id) {
  IPCamera* module = IPCameraSlot();
  return module && module->GetCameraAudioOption(device_id);
}

// The volume is not clamped or scaled on the way; whatever range applies is the module's to
// enforce.
int32_t IPCameraImpl::SetCameraVolume(uint16_t device_id, double volume) {
  IPCamera* module = IPCameraSlot();
  return module ? module->SetCameraVolume(device_id, volume) : kModuleAbsent;
}

// IPStreamImpl.

namespace {

// As for the IP camera: null when the hub, the slot's module or its IPStream interface is missing.
IPStream* IPStreamModule() {
  SharedData* hub = SharedData::Instance();
  HubModule* slot = hub ? hub->module(HubModuleKind::kIPStream) : nullptr;
  return slot ? slot->ip_stream_interface() : nullptr;
}

// The highest 16-bit value, 65535, stands for no entry. Held in an int32_t it is positive, so a
// test for a negative result does not catch it.
constexpr int32_t kNoIPStream = 0xFFFF;

}  // namespace

int32_t IPStreamImpl::AddObserver(IPStreamObserver* observer) {
  IPStream* module = IPStreamModule();
  return module ? module->AddObserver(observer) : kModuleAbsent;
}

int32_t IPStreamImpl::RemoveObserver(IPStreamObserver* observer) {
  IPStream* module = IPStreamModule();
  return module ? module->RemoveObserver(observer) : kModuleAbsent;
}

// The one operation of this interface that does not answer -1 for a missing module: its result is
// read as an entry id, so the caller compares it with 0xFFFF.
int32_t IPStreamImpl::OpenStream(const IPStreamSettings& settings) {
  IPStream* module = IPStreamModule();
  return module ? module->OpenStream(settings) : kNoIPStream;
}

// The 0xFFFF of a failed open fits uint16_t unchanged and would be passed on as an ordinary id;
// without the module the answer is -1 whatever the id.
int32_t IPStreamImpl::CloseStream(uint16_t device_id) {
  IPStream* module = IPStreamModule();
  return module ? module->CloseStream(device_id) : kModuleAbsent;
}

int32_t IPStreamImpl::SetStreamAudioDisabled(uint16_t device_id,
                                             bool disabled) {
  IPStream* module = IPStreamModule();
  return module ? module->SetStreamAudioDisabled(device_id, disabled)
                : kModuleAbsent;
}

int32_t IPStreamImpl::SetStreamAudioOption(uint16_t device_id, bool option) {
  IPStream* module = IPStreamModule();
  return module ? module->SetStreamAudioOption(device_id, option)
                : kModuleAbsent;
}

// As with the camera, false covers both a stream with its sound on and a missing module.
bool IPStreamImpl::IsStreamAudioDisabled(uint16_t device_id) {
  IPStream* module = IPStreamModule();
  return module && module->IsStreamAudioDisabled(device_id);
}

bool IPStreamImpl::GetStreamAudioOption(uint16_t device_id) {
  IPStream* module = IPStreamModule();
  return module && module->GetStreamAudioOption(device_id);
}

int32_t IPStreamImpl::SetStreamVolume(uint16_t device_id, double volume) {
  IPStream* module = IPStreamModule();
  return module ? module->SetStreamVolume(device_id, volume) : kModuleAbsent;
}

// MediaPlayerImpl: forwards to the media play slot's module; without it no
// player can exist.

namespace {

// Null means that no media play module can be reached, and the getters below turn that into their
// closed or zero values.
MediaPlayer* MediaPlayModule() {
  SharedData* hub = SharedData::Instance();
  HubModule* slot = hub ? hub->module(HubModuleKind::kMediaPlay) : nullptr;
  return slot ? slot->media_player_interface() : nullptr;
}

}  // namespace

// The overloads of OpenUri differ from the fourth argument on: numbers select this one, pointers
// the one with an observer. Literal zeros for the last four choose this one, because 0 matches
// int32_t exactly, while nullptr chooses the other.
int32_t MediaPlayerImpl::OpenUri(const std::string& uri,
                                 const std::string& user,
                                 const std::string& password,
                                 uint16_t device_id,
                                 int32_t first,
                                 int32_t second,
                                 int32_t third) {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->OpenUri(uri, user, password, device_id, first, second,
                                  third)
                : kModuleAbsent;
}

// As with OpenUri, plain numbers after the path select this overload, even when both are the
// literal 0.
int32_t MediaPlayerImpl::OpenFile(const std::string& path,
                                  uint16_t device_id,
                                  int32_t value) {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->OpenFile(path, device_id, value) : kModuleAbsent;
}

// The three times are pointers that are not read here, so a null reaches the module as null.
// Without the module the observer is dropped and gets no event to explain the -1.
int32_t MediaPlayerImpl::OpenUri(const std::string& address,
                                 const std::string& user,
                                 const std::string& password,
                                 MediaPlayer::Observer* observer,
                                 const base::TimeDelta* buffering,
                                 const base::TimeDelta* position_interval,
                                 const base::TimeDelta* open_timeout) {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->OpenUri(address, user, password, observer, buffering,
                                  position_interval, open_timeout)
                : kModuleAbsent;
}

int32_t MediaPlayerImpl::OpenFile(const std::string& path,
                                  MediaPlayer::Observer* observer,
                                  const base::TimeDelta* position_interval) {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->OpenFile(path, observer, position_interval)
                : kModuleAbsent;
}

int32_t MediaPlayerImpl::Close() {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->Close() : kModuleAbsent;
}

int32_t MediaPlayerImpl::Pause(bool pause) {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->Pause(pause) : kModuleAbsent;
}

int32_t MediaPlayerImpl::SetVolume(double volume) {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->SetVolume(volume) : kModuleAbsent;
}

// Uses the player's own closed value instead of kModuleAbsent. Both are -1 today, but one is a
// state and the other an operation's result, so changing either must not change the other.
int32_t MediaPlayerImpl::GetState() {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->GetState() : kMediaPlayerClosed;
}

double MediaPlayerImpl::GetVolume() {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->GetVolume() : 0.0;
}

// 0 is also a real position at the start of a medium; GetState is the getter whose fallback, -1,
// marks the player as closed.
int64_t MediaPlayerImpl::GetPosition() {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->GetPosition() : 0;
}

int32_t MediaPlayerImpl::Seek(int64_t position) {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->Seek(position) : kModuleAbsent;
}

// Without the module the duration is 0, so a caller that computes progress as position divided by
// duration has to test for 0 first.
int64_t MediaPlayerImpl::GetDuration() {
  MediaPlayer* module = MediaPlayModule();
  return module ? module->GetDuration() : 0;
}

// PtzImpl: forwards to the camera-control slot's module; without it no key
// has a controller.

namespace {

// The lookup is the same for every key: it finds the module, and the module then finds the
// controller that belongs to the key.
Ptz* PtzSlot() {
  SharedData* hub = SharedData::Instance();
  HubModule* slot = hub ? hub->module(HubModuleKind::kPtz) : nullptr;
  return slot ? slot->ptz_interface() : nullptr;
}

}  // namespace

// The callbacks are not held back for a module that appears later; after -1 they have to be set
// again.
int32_t PtzImpl::SetCallbacks(const PtzCallbacks& callbacks) {
  Ptz* module = PtzSlot();
  return module ? module->SetCallbacks(callbacks) : kModuleAbsent;
}

// The key given here is what the later commands name the controller by, so the caller has to use
// the same string for them. A serial controller is opened under a key in the same way.
int32_t PtzImpl::OpenCameraPtz(const std::string& key,
                               const PtzCameraParameters& parameters) {
  Ptz* module = PtzSlot();
  return module ? module->OpenCameraPtz(key, parameters) : kModuleAbsent;
}

int32_t PtzImpl::OpenSerialPtz(const std::string& key,
                               const PtzSerialSettings& settings) {
  Ptz* module = PtzSlot();
  return module ? module->OpenSerialPtz(key, settings) : kModuleAbsent;
}

int32_t PtzImpl::ClosePtz(const std::string& key) {
  Ptz* module = PtzSlot();
  return module ? module->ClosePtz(key) : kModuleAbsent;
}

// Direction and speed are neighbouring int32_t arguments, so swapping them compiles without a
// warning; the order here has to match the Ptz interface.
int32_t PtzImpl::StartMove(const std::string& key,
                           int32_t direction,
                           int32_t speed) {
  Ptz* module = PtzSlot();
  return module ? module->StartMove(key, direction, speed) : kModuleAbsent;
}

int32_t PtzImpl::StartZoomOut(const std::string& key, int32_t speed) {
  Ptz* module = PtzSlot();
  return module ? module->StartZoomOut(key, speed) : kModuleAbsent;
}

int32_t PtzImpl::StartZoomIn(const std::string& key, int32_t speed) {
  Ptz* module = PtzSlot();
  return module ? module->StartZoomIn(key, speed) : kModuleAbsent;
}

// Only the key is passed, neither a direction nor whether a move or a zoom was started, so what
// ends is decided by the module.
int32_t PtzImpl::Stop(const std::string& key) {
  Ptz* module = PtzSlot();
  return module ? module->Stop(key) : kModuleAbsent;
}

// SetPreset and GotoPreset take the preset before the value, and both are int32_t; keep the two in
// step when changing either.
int32_t PtzImpl::SetPreset(const std::string& key,
                           int32_t preset,
                           int32_t value) {
  Ptz* module = PtzSlot();
  return module ? module->SetPreset(key, preset, value) : kModuleAbsent;
}

int32_t PtzImpl::GotoPreset(const std::string& key,
                            int32_t preset,
                            int32_t value) {
  Ptz* module = PtzSlot();
  return module ? module->GotoPreset(key, preset, value) : kModuleAbsent;
}

int32_t PtzImpl::Power(const std::string& key, bool on) {
  Ptz* module = PtzSlot();
  return module ? module->Power(key, on) : kModuleAbsent;
}

int32_t PtzImpl::BrightIncrease(const std::string& key) {
  Ptz* module = PtzSlot();
  return module ? module->BrightIncrease(key) : kModuleAbsent;
}

int32_t PtzImpl::BrightDecrease(const std::string& key) {
  Ptz* module = PtzSlot();
  return module ? module->BrightDecrease(key) : kModuleAbsent;
}

int32_t PtzImpl::AWB(const std::string& key) {
  Ptz* module = PtzSlot();
  return module ? module->AWB(key) : kModuleAbsent;
}

int32_t PtzImpl::AutoScan(const std::string& key) {
  Ptz* module = PtzSlot();
  return module ? module->AutoScan(key) : kModuleAbsent;
}

// PlaybackImpl: forwards to the playback slot's module.

namespace {

// Null when no playback can be reached. What the methods make of it differs: some answer -1, those
// that presume an open file or a running repair answer PLAYBACK_STATE.
Playback* PlaybackSlot() {
  SharedData* hub = SharedData::Instance();
  HubModule* slot = hub ? hub->module(HubModuleKind::kPlayback) : nullptr;
  return slot ? slot->playback_interface() : nullptr;
}

}  // namespace

int32_t PlaybackImpl::SetCallbacks(const PlaybackCallbacks& callbacks) {
  Playback* module = PlaybackSlot();
  return module ? module->SetCallbacks(callbacks) : kModuleAbsent;
}

// Opening needs the module itself, so its absence is -1 here, as it is for Play, Pause and
// Continue.
int32_t PlaybackImpl::Open(const std::string& path) {
  Playback* module = PlaybackSlot();
  return module ? module->Open(path) : kModuleAbsent;
}

int32_t PlaybackImpl::Play(const std::vector<std::string>& names) {
  Playback* module = PlaybackSlot();
  return module ? module->Play(names) : kModuleAbsent;
}

int32_t PlaybackImpl::Pause() {
  Playback* module = PlaybackSlot();
  return module ? module->Pause() : kModuleAbsent;
}

int32_t PlaybackImpl::Continue() {
  Playback* module = PlaybackSlot();
  return module ? module->Continue() : kModuleAbsent;
}

// From the caller's view a seek without the module is a seek with no file open, hence
// PLAYBACK_STATE in place of -1.
int32_t PlaybackImpl::Seek(int64_t position) {
  Playback* module = PlaybackSlot();
  return module ? module->Seek(position) : common::PLAYBACK_STATE;
}

int32_t PlaybackImpl::Close() {
  Playback* module = PlaybackSlot();
  return module ? module->Close() : common::PLAYBACK_STATE;
}

// Without the module *position is left unwritten, so the caller must look at the result before
// reading it, or initialize the variable. GetDuration treats *duration the same way.
int32_t PlaybackImpl::GetPosition(int64_t* position) {
  Playback* module = PlaybackSlot();
  return module ? module->GetPosition(position) : common::PLAYBACK_STATE;
}

int32_t PlaybackImpl::GetDuration(int64_t* duration) {
  Playback* module = PlaybackSlot();
  return module ? module->GetDuration(duration) : common::PLAYBACK_STATE;
}

bool PlaybackImpl::IsOpened() {
  Playback* module = PlaybackSlot();
  return module && module->IsOpened();
}

// Starting a repair needs the module and answers -1 without it, whereas StopRepair answers
// PLAYBACK_STATE, since no repair can be running then.
int32_t PlaybackImpl::StartRepair(const std::string& path) {
  Playback* module = PlaybackSlot();
  return module ? module->StartRepair(path) : kModuleAbsent;
}

int32_t PlaybackImpl::StopRepair() {
  Playback* module = PlaybackSlot();
  return module ? module->StopRepair() : common::PLAYBACK_STATE;
}

bool PlaybackImpl::IsRepairing() {
  Playback* module = PlaybackSlot();
  return module && module->IsRepairing();
}

void PlaybackImpl::GetTrackList(std::vector<PlaybackTrack>* list,
                                int32_t value) {
  // Cleared before the lookup so that a reused list does not keep old tracks when the module is
  // absent; the method returns nothing, and an empty list is all the caller sees. The list is
  // dereferenced in any case and must not be null.
  list->clear();
  if (Playback* module = PlaybackSlot())
    module->GetTrackList(list, value);
}

}  // namespace conf
