/*
 * Forwards voice calls to whatever voice module the hub holds at that moment and answers with a
 * fixed fallback when there is none. Each public method asks Module() for the interface, passes
 * its arguments on unchanged and returns the module's result as it is; the code after the if runs
 * only when Module() gave null. Because nothing is kept between calls, a setting made while the
 * module is absent is dropped and not replayed later, so a caller has to repeat it once the module
 * is there.
 */
#include "meeting/conference/common/engine/voice_impl.h"

#include "meeting/common/error_codes.h"
#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

namespace {

// What an operation answers while the hub has no voice module.
constexpr int32_t kVoiceModuleAbsent = -1;

}  // namespace

// static
Voice* VoiceImpl::Module() {
  // The hub, the module in its kVoice slot and that module's interface can each be missing. All
  // three cases collapse into one null, so the methods below need a single test.
  SharedData* hub = SharedData::Instance();
  HubModule* module = hub ? hub->module(HubModuleKind::kVoice) : nullptr;
  // The interface must not itself be a VoiceImpl, as its methods would come back here and recurse
  // without end. The pointer is borrowed for one call; storing it would miss a module that is
  // replaced or removed later.
  return module ? module->voice_interface() : nullptr;
}

// With no module the callbacks are not remembered here, so a caller that gets -1 has to register
// them again later or it will hear nothing.
int32_t VoiceImpl::SetCallbacks(const VoiceCallbacks& callbacks) {
  if (Voice* voice = Module())
    return voice->SetCallbacks(callbacks);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetAudioCodecType(int32_t codec_mode, int32_t delay_mode) {
  if (Voice* voice = Module())
    return voice->SetAudioCodecType(codec_mode, delay_mode);
  return kVoiceModuleAbsent;
}

// Fills the caller's struct and returns a status, so the status has to be checked before the
// struct is trusted to describe a real codec setting.
int32_t VoiceImpl::GetAudioCodecType(AudioCodecType* type) {
  if (Voice* voice = Module())
    return voice->GetAudioCodecType(type);
  // Resets the output so that a caller who ignores the -1 reads a default value, not stale
  // contents. The null test covers only this path; with a module present the pointer is handed on
  // untested.
  if (type)
    *type = AudioCodecType();
  return kVoiceModuleAbsent;
}

bool VoiceImpl::IsAudioCodecTypeSupported(int32_t codec_mode,
                                          int32_t delay_mode) {
  if (Voice* voice = Module())
    return voice->IsAudioCodecTypeSupported(codec_mode, delay_mode);
  // False covers both a combination the module refuses and the lack of a module, so the answer is
  // worth caching only while a module is known to exist.
  return false;
}

int32_t VoiceImpl::GetAudioInputDevice() {
  if (Voice* voice = Module())
    return voice->GetAudioInputDevice();
  // Equal in value to kVoiceModuleAbsent, but here it takes the place of a device number. Callers
  // must test for -1 before using the result as a device.
  return -1;
}

int32_t VoiceImpl::GetAudioOutputDevice() {
  if (Voice* voice = Module())
    return voice->GetAudioOutputDevice();
  return -1;
}

std::vector<AudioDeviceInfo> VoiceImpl::GetAudioInputDevices() {
  if (Voice* voice = Module())
    return voice->GetAudioInputDevices();
  // An empty list also results when the hub has no voice module, so it does not prove that the
  // machine has no input devices.
  return {};
}

std::vector<AudioDeviceInfo> VoiceImpl::GetAudioOutputDevices() {
  if (Voice* voice = Module())
    return voice->GetAudioOutputDevices();
  return {};
}

int32_t VoiceImpl::SetAudioInputDevice(int32_t device) {
  if (Voice* voice = Module())
    return voice->SetAudioInputDevice(device);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetAudioOutputDevice(int32_t device) {
  if (Voice* voice = Module())
    return voice->SetAudioOutputDevice(device);
  return kVoiceModuleAbsent;
}

// The volume goes through without clamping or scaling; whatever range applies is up to the module.
int32_t VoiceImpl::SetAudioInputVolume(double volume) {
  if (Voice* voice = Module())
    return voice->SetAudioInputVolume(volume);
  return kVoiceModuleAbsent;
}

double VoiceImpl::GetAudioInputVolume() {
  if (Voice* voice = Module())
    return voice->GetAudioInputVolume();
  // Zero is also a possible real volume. A caller that saves this value and restores it later
  // could silence the input if it was read while no module was there.
  return 0.0;
}

int32_t VoiceImpl::SetAudioOutputVolume(double volume) {
  if (Voice* voice = Module())
    return voice->SetAudioOutputVolume(volume);
  return kVoiceModuleAbsent;
}

double VoiceImpl::GetAudioOutputVolume() {
  if (Voice* voice = Module())
    return voice->GetAudioOutputVolume();
  return 0.0;
}

int32_t VoiceImpl::SetAudioDeviceSwitch(bool enable) {
  if (Voice* voice = Module())
    return voice->SetAudioDeviceSwitch(enable);
  return kVoiceModuleAbsent;
}

// This and the four switches after it follow one pattern: the flag is forwarded, and -1 means that
// the switch was not applied anywhere. The matching Is... getters then keep answering false.
int32_t VoiceImpl::EnableEchoControl(bool enable) {
  if (Voice* voice = Module())
    return voice->EnableEchoControl(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::EnableNoiseSuppression(bool enable) {
  if (Voice* voice = Module())
    return voice->EnableNoiseSuppression(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::EnableAutomaticGainControl(bool enable) {
  if (Voice* voice = Module())
    return voice->EnableAutomaticGainControl(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::EnableVoiceActivityDetection(bool enable) {
  if (Voice* voice = Module())
    return voice->EnableVoiceActivityDetection(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::EnableComfortNoise(bool enable) {
  if (Voice* voice = Module())
    return voice->EnableComfortNoise(enable);
  return kVoiceModuleAbsent;
}

// Reads the module's present state, not the last value passed to EnableEchoControl, because no
// copy is held here.
bool VoiceImpl::IsEchoControlEnabled() {
  if (Voice* voice = Module())
    return voice->IsEchoControlEnabled();
  return false;
}

bool VoiceImpl::IsNoiseSuppressionEnabled() {
  if (Voice* voice = Module())
    return voice->IsNoiseSuppressionEnabled();
  return false;
}

bool VoiceImpl::IsAutomaticGainControlEnabled() {
  if (Voice* voice = Module())
    return voice->IsAutomaticGainControlEnabled();
  return false;
}

bool VoiceImpl::IsVoiceActivityDetectionEnabled() {
  if (Voice* voice = Module())
    return voice->IsVoiceActivityDetectionEnabled();
  return false;
}

bool VoiceImpl::IsComfortNoiseEnabled() {
  if (Voice* voice = Module())
    return voice->IsComfortNoiseEnabled();
  return false;
}

// Both arguments are int32_t, so swapping them would still compile; they must stay in the order in
// which the interface declares them.
int32_t VoiceImpl::SetToneAdjustment(int32_t first, int32_t second) {
  if (Voice* voice = Module())
    return voice->SetToneAdjustment(first, second);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::EnableHighPassFilter(bool enable) {
  if (Voice* voice = Module())
    return voice->EnableHighPassFilter(enable);
  return kVoiceModuleAbsent;
}

bool VoiceImpl::IsHighPassFilterEnabled() {
  if (Voice* voice = Module())
    return voice->IsHighPassFilterEnabled();
  return false;
}

// Check the result before showing the microphone as muted: with -1 the request reached no module.
int32_t VoiceImpl::SetMicrophoneMute(bool mute) {
  if (Voice* voice = Module())
    return voice->SetMicrophoneMute(mute);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetSpeakerMute(bool mute) {
  if (Voice* voice = Module())
    return voice->SetSpeakerMute(mute);
  return kVoiceModuleAbsent;
}

bool VoiceImpl::IsMicrophoneMuted() {
  if (Voice* voice = Module())
    return voice->IsMicrophoneMuted();
  // Without a module this says "not muted", which does not mean that sound is being captured.
  return false;
}

bool VoiceImpl::IsSpeakerMuted() {
  if (Voice* voice = Module())
    return voice->IsSpeakerMuted();
  return false;
}

// The numbered options come in setter and getter pairs, and each must forward to the same number
// in the module. A mismatch would compile unnoticed, since their signatures are alike. The numbers
// run from 2 to 7 and then from 16 to 21.
int32_t VoiceImpl::SetVoiceOption2(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption2(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetVoiceOption3(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption3(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetVoiceOption4(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption4(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetVoiceOption5(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption5(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetVoiceOption6(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption6(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetVoiceOption7(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption7(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetVoiceOption16(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption16(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetVoiceOption17(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption17(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetVoiceOption18(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption18(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetVoiceOption19(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption19(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetVoiceOption20(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption20(enable);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::SetVoiceOption21(bool enable) {
  if (Voice* voice = Module())
    return voice->SetVoiceOption21(enable);
  return kVoiceModuleAbsent;
}

// False is the answer both for an option that is off and for an absent module; only the setter's
// -1 tells the two apart.
bool VoiceImpl::GetVoiceOption2() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption2();
  return false;
}

bool VoiceImpl::GetVoiceOption3() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption3();
  return false;
}

bool VoiceImpl::GetVoiceOption4() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption4();
  return false;
}

bool VoiceImpl::GetVoiceOption5() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption5();
  return false;
}

bool VoiceImpl::GetVoiceOption6() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption6();
  return false;
}

bool VoiceImpl::GetVoiceOption7() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption7();
  return false;
}

bool VoiceImpl::GetVoiceOption16() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption16();
  return false;
}

bool VoiceImpl::GetVoiceOption17() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption17();
  return false;
}

bool VoiceImpl::GetVoiceOption18() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption18();
  return false;
}

bool VoiceImpl::GetVoiceOption19() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption19();
  return false;
}

bool VoiceImpl::GetVoiceOption20() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption20();
  return false;
}

bool VoiceImpl::GetVoiceOption21() {
  if (Voice* voice = Module())
    return voice->GetVoiceOption21();
  return false;
}

int32_t VoiceImpl::StartLocalVoicePlayback() {
  if (Voice* voice = Module())
    return voice->StartLocalVoicePlayback();
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::StopLocalVoicePlayback() {
  if (Voice* voice = Module())
    return voice->StopLocalVoicePlayback();
  // Differs from the -1 of StartLocalVoicePlayback, so code that compares with -1 alone will not
  // notice a stop that found no module.
  return common::FAILED;
}

int32_t VoiceImpl::OpenAudioFileSource(const std::string& file,
                                       int32_t first,
                                       int32_t second) {
  if (Voice* voice = Module())
    return voice->OpenAudioFileSource(file, first, second);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::CloseAudioFileSource() {
  if (Voice* voice = Module())
    return voice->CloseAudioFileSource();
  // Cleanup that runs after the hub has stopped ends up here, so a failed close at that point need
  // not mean that a source is still open.
  return common::FAILED;
}

// The int32_t comes before the float, and swapped arguments would convert silently, so the order
// matters here too.
int32_t VoiceImpl::UseAudioFileAsMicrophone(const std::string& file,
                                            int32_t value,
                                            float volume) {
  if (Voice* voice = Module())
    return voice->UseAudioFileAsMicrophone(file, value, volume);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::StopAudioFileMicrophone() {
  if (Voice* voice = Module())
    return voice->StopAudioFileMicrophone();
  return common::FAILED;
}

int32_t VoiceImpl::StartLocalVoiceFileRecord(const std::string& file,
                                             int32_t first,
                                             int32_t second) {
  if (Voice* voice = Module())
    return voice->StartLocalVoiceFileRecord(file, first, second);
  return kVoiceModuleAbsent;
}

// Account first, then file: both are strings, so the compiler cannot catch an exchange.
int32_t VoiceImpl::StartRemoteVoiceFileRecord(const std::string& account,
                                              const std::string& file,
                                              int32_t first,
                                              int32_t second) {
  if (Voice* voice = Module())
    return voice->StartRemoteVoiceFileRecord(account, file, first, second);
  // A missing module looks the same as an unknown account. Callers cannot tell from this code
  // which of the two occurred.
  return common::USER_NO_EXIST;
}

int32_t VoiceImpl::StopLocalVoiceFileRecord() {
  if (Voice* voice = Module())
    return voice->StopLocalVoiceFileRecord();
  return common::FAILED;
}

// The account selects the recording to stop, which is why the fallback is the one of
// StartRemoteVoiceFileRecord and not the FAILED of the other stops.
int32_t VoiceImpl::StopRemoteVoiceFileRecord(const std::string& account) {
  if (Voice* voice = Module())
    return voice->StopRemoteVoiceFileRecord(account);
  return common::USER_NO_EXIST;
}

int32_t VoiceImpl::StartMixedVoiceFileRecord(const std::string& file,
                                             int32_t first,
                                             int32_t second) {
  if (Voice* voice = Module())
    return voice->StartMixedVoiceFileRecord(file, first, second);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::StopMixedVoiceFileRecord() {
  if (Voice* voice = Module())
    return voice->StopMixedVoiceFileRecord();
  return common::FAILED;
}

int32_t VoiceImpl::SetAudioIoMode(int32_t mode) {
  if (Voice* voice = Module())
    return voice->SetAudioIoMode(mode);
  return kVoiceModuleAbsent;
}

int32_t VoiceImpl::GetAudioIoMode() {
  if (Voice* voice = Module())
    return voice->GetAudioIoMode();
  // Zero is a neutral reading, not an error, whereas SetAudioIoMode reports an absent module with
  // -1.
  return 0;
}

AudioDeviceInfo VoiceImpl::GetCurrentInputDevice() {
  if (Voice* voice = Module())
    return voice->GetCurrentInputDevice();
  // A default-constructed record stands for "no device", so callers should check its contents
  // before passing its identifier to SelectInputDevice.
  return AudioDeviceInfo();
}

AudioDeviceInfo VoiceImpl::GetCurrentOutputDevice() {
  if (Voice* voice = Module())
    return voice->GetCurrentOutputDevice();
  return AudioDeviceInfo();
}

// Chooses by guid string, where SetAudioInputDevice takes a number. The string is not checked
// here, not even for being empty.
int32_t VoiceImpl::SelectInputDevice(const std::string& guid) {
  if (Voice* voice = Module())
    return voice->SelectInputDevice(guid);
  return -1;
}

int32_t VoiceImpl::SelectOutputDevice(const std::string& guid) {
  if (Voice* voice = Module())
    return voice->SelectOutputDevice(guid);
  return -1;
}

}  // namespace conf
