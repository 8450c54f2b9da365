// The engine's screen-share interfaces: each operation goes to the module in
// the hub's screen-share slot; without one, the answers of a module that is
// not there.
#include <string>

#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {
namespace {

constexpr int32_t kNoScreenShareModule = -1;

HubModule* ScreenShareSlot() {
  SharedData* hub = SharedData::Instance();
  return hub ? hub->module(HubModuleKind::kScreenShare) : nullptr;
}

}  // namespace

// static
SSProvider* SSProviderImpl::ScreenShareModule() {
  HubModule* slot = ScreenShareSlot();
  return slot ? slot->ss_provider_interface() : nullptr;
}

// static
SSViewer* SSViewerImpl::ScreenShareModule() {
  HubModule* slot = ScreenShareSlot();
  return slot ? slot->ss_viewer_interface() : nullptr;
}

int32_t SSProviderImpl::SetCallback(
    const ScreenCaptureErrorCallback& callback) {
  SSProvider* module = ScreenShareModule();
  return module ? module->SetCallback(callback) : kNoScreenShareModule;
}

int32_t SSProviderImpl::SelectCapturer(int32_t kind) {
  SSProvider* module = ScreenShareModule();
  return module ? module->SelectCapturer(kind) : kNoScreenShareModule;
}

int32_t SSProviderImpl::GetCapturerKind() {
  SSProvider* module = ScreenShareModule();
  return module ? module->GetCapturerKind() : 0;
}

int32_t SSProviderImpl::SetEncoderMode(int32_t mode) {
  SSProvider* module = ScreenShareModule();
  return module ? module->SetEncoderMode(mode) : kNoScreenShareModule;
}

int32_t SSProviderImpl::GetEncoderMode() {
  SSProvider* module = ScreenShareModule();
  return module ? module->GetEncoderMode() : 0;
}

int32_t SSProviderImpl::SetCaptureTarget(int64_t target) {
  SSProvider* module = ScreenShareModule();
  return module ? module->SetCaptureTarget(target) : kNoScreenShareModule;
}

int64_t SSProviderImpl::GetCaptureTarget() {
  SSProvider* module = ScreenShareModule();
  return module ? module->GetCaptureTarget() : -1;
}

int32_t SSProviderImpl::ShareCaptureAudio(bool share) {
  SSProvider* module = ScreenShareModule();
  return module ? module->ShareCaptureAudio(share) : kNoScreenShareModule;
}

bool SSProviderImpl::IsCaptureAudioShared() {
  SSProvider* module = ScreenShareModule();
  return module && module->IsCaptureAudioShared();
}

bool SSProviderImpl::IsShareScreen() {
  SSProvider* module = ScreenShareModule();
  return module && module->IsShareScreen();
}

int32_t SSProviderImpl::SetCaptureAudioVolume(double volume) {
  SSProvider* module = ScreenShareModule();
  return module ? module->SetCaptureAudioVolume(volume) : kNoScreenShareModule;
}

double SSProviderImpl::GetCaptureAudioVolume() {
  SSProvider* module = ScreenShareModule();
  return module ? module->GetCaptureAudioVolume() : 0.0;
}

int32_t SSViewerImpl::SendControlCommand(const std::string& sharer_account,
                                         const std::string& command) {
  SSViewer* module = ScreenShareModule();
  return module ? module->SendControlCommand(sharer_account, command)
                : kNoScreenShareModule;
}

bool SSViewerImpl::AddSharerSink(const std::string& sharer_account,
                                 ss::DesktopFrameSink* sink) {
  SSViewer* module = ScreenShareModule();
  return module && module->AddSharerSink(sharer_account, sink);
}

int32_t SSViewerImpl::RemoveSharerSink(const std::string& sharer_account,
                                       ss::DesktopFrameSink* sink) {
  SSViewer* module = ScreenShareModule();
  return module ? module->RemoveSharerSink(sharer_account, sink)
                : kNoScreenShareModule;
}

int32_t SSViewerImpl::SetSharerDeadline(const std::string& sharer_account,
                                        base::TimeDelta span) {
  SSViewer* module = ScreenShareModule();
  return module ? module->SetSharerDeadline(sharer_account, span)
                : kNoScreenShareModule;
}

}  // namespace conf
