/*
 * Runs one camera search or description at a time and opens described cameras as conference
 * sources. A non-null searcher_ marks a pending request: StartRequest refuses while it is set,
 * Started clears it when the request was not taken, and Answer clears it once the caller's
 * callback has returned. Opened devices go into cameras_, which also decides whether a device's
 * result or error is passed on to the observers. The facade methods convert records and forward to
 * the module's own operations. No member is locked, so calls and answers must stay on one thread.
 */
#include "meeting/conference/client/ipcamera/ip_camera_module.h"

#include <thread>
#include <utility>

#include "base/bind.h"
#include "meeting/conference/client/ipcamera/ip_camera_records.h"

namespace conf {
namespace {

// The facade's answer of a search.
void AnswerSearch(const IPCameraSearchCallback& callback,
                  int32_t result,
                  const std::vector<vv::IPCameraAddress>& addresses) {
  // SearchCameras binds the facade's callback even when it is null, so the null check has to be
  // made here, when the answer arrives.
  if (!callback)
    return;
  IPCameraSearchResult answer;
  answer.result = result;
  for (const vv::IPCameraAddress& address : addresses)
    answer.cameras.push_back(FromVv(address));
  callback.Run(answer);
}

// The facade's answer of a description.
void AnswerInfo(const IPCameraSearchCallback& callback,
                int32_t result,
                const vv::IPCameraInfo& info) {
  if (!callback)
    return;
  IPCameraSearchResult answer;
  answer.result = result;
  // After a failure the info keeps its defaults, and the caller has only the result to go by.
  if (result == 0)
    answer.info = FromVv(info);
  callback.Run(answer);
}

}  // namespace

// cameras_ gets the raw pointer of targets_, which is declared earlier and is therefore built
// before it and destroyed after it. Keep that member order. An empty factory argument selects the
// default one.
IPCameraModule::IPCameraModule(std::unique_ptr<MediaPlayTargets> targets,
                               CameraFactory camera_factory,
                               SearcherFactory searcher_factory)
    : targets_(std::move(targets)),
      camera_factory_(camera_factory ? std::move(camera_factory)
                                     : base::BindRepeating(
                                           &vv::CreateIPCameraWithMediaPlayer)),
      searcher_factory_(searcher_factory
                            ? std::move(searcher_factory)
                            : base::BindRepeating(&vv::CreateIPCameraSearcher)),
      cameras_(targets_.get()) {}

IPCameraModule::~IPCameraModule() {
  // A search or a description of several SOAP calls may be running there
  // against a camera that never answers: the thread ends by itself once it
  // has returned, its answer going nowhere (the searcher is gone), and is
  // joined away from this thread.
  if (search_thread_) {
    search_thread_->StopSoon();
    // The lambda becomes the thread object's only owner, so this module can be freed while Stop
    // still blocks on the join.
    std::thread([thread = std::move(search_thread_)] {
      thread->Stop();
    }).detach();
  }
  // The devices were opened with this module as their observer, so they are closed while its
  // members are still intact.
  cameras_.CloseAll();
  searcher_.reset();
}

bool IPCameraModule::StartRequest() {
  // This also refuses a request made from inside an answer's callback, because searcher_ is still
  // set then, unless the callback cancels first.
  if (searcher_)
    return false;
  if (!search_thread_) {
    auto thread = std::make_unique<base::Thread>(kSearchThreadName);
    if (!thread->Start())
      return false;
    // Stored only after a successful start, so that the next request tries again after a failed
    // one.
    search_thread_ = std::move(thread);
  }
  // A factory that returns null makes the request fail with nothing left pending.
  searcher_ = searcher_factory_.Run();
  return searcher_ != nullptr;
}

// Folds every refusal code into -1: a searcher's 5 becomes -1, and IsSearching is false again.
int32_t IPCameraModule::Started(int32_t result) {
  // A request that never reached the search thread never answers: keeping
  // its searcher would refuse every later request until a cancel.
  if (result != 0)
    searcher_.reset();
  return result == 0 ? 0 : -1;
}

int32_t IPCameraModule::SearchLAN(
    vv::IPCameraSerachInterface::SearchCallback callback,
    const std::string& target) {
  if (!StartRequest())
    return -1;
  // The answer is bound to a weak pointer, so one that arrives after the module is gone is dropped
  // together with the caller's callback.
  return Started(searcher_->SearchLAN(
      search_thread_->task_runner(),
      base::BindOnce(&IPCameraModule::OnSearched, weak_factory_.GetWeakPtr(),
                     std::move(callback)),
      target));
}

int32_t IPCameraModule::GetInfo(
    vv::IPCameraSerachInterface::InfoCallback callback,
    const vv::IPCameraAddress& address,
    const vv::IPCameraAuth& auth) {
  if (!StartRequest())
    return -1;
  return Started(searcher_->GetInfo(
      search_thread_->task_runner(),
      base::BindOnce(&IPCameraModule::OnDescribed, weak_factory_.GetWeakPtr(),
                     std::move(callback)),
      address, auth));
}

void IPCameraModule::CancelSearch() {
  if (!searcher_)
    return;
  // Inside a caller's callback the answering searcher is still on the
  // stack: it goes once that callback has returned, and its answer is
  // already being delivered.
  if (answering_)
    cancelled_.push_back(std::move(searcher_));
  else
    searcher_.reset();
}

void IPCameraModule::OnSearched(
    vv::IPCameraSerachInterface::SearchCallback callback,
    int32_t result,
    const std::vector<vv::IPCameraAddress>& addresses) {
  // The result and the records are bound into one closure, so that both kinds of request share the
  // bookkeeping in Answer.
  Answer(base::BindOnce(std::move(callback), result, addresses));
}

void IPCameraModule::OnDescribed(
    vv::IPCameraSerachInterface::InfoCallback callback,
    int32_t result,
    const vv::IPCameraInfo& info) {
  Answer(base::BindOnce(std::move(callback), result, info));
}

void IPCameraModule::Answer(base::OnceClosure run_callback) {
  // Only the pending searcher can answer: a cancelled one is gone, or
  // waits in `cancelled_` where its answer cannot come any more.
  vv::IPCameraSerachInterface* const answering = searcher_.get();
  // The callback may delete this module. Once it has run, no member may be touched before this
  // pointer is checked.
  base::WeakPtr<IPCameraModule> alive = weak_factory_.GetWeakPtr();
  ++answering_;
  if (run_callback)
    std::move(run_callback).Run();
  if (!alive)
    return;
  // Suppose the callback cancels the first searcher and starts a second. The first waits in
  // cancelled_ and the second sits in searcher_, so the comparison below differs and the new
  // request stays pending. As the first is still alive, the second cannot have the same address.
  // An answer nested in another callback lowers the count from 2 to 1 and leaves cancelled_ to the
  // outer one.
  --answering_;
  // The callback may have cancelled and started another request.
  if (searcher_.get() == answering)
    searcher_.reset();
  if (answering_ == 0)
    cancelled_.clear();
}

uint16_t IPCameraModule::Open(const vv::IPCameraInfo& description,
                              int32_t profile_index,
                              bool main_stream,
                              const base::TimeDelta* delay,
                              bool audio_disabled,
                              bool recording_device,
                              const std::string& video_name,
                              const std::string& audio_name) {
  std::unique_ptr<vv::IPCameraInterface> device =
      camera_factory_.Run(recording_device);
  if (!device)
    return kNoCamera;
  device->set_video_display_name(video_name);
  device->set_display_name(audio_name);
  // A null delay means no delay. On a refusal the device is destroyed on return, before it was
  // ever listed.
  if (device->Open(description, profile_index, main_stream, this,
                   delay ? *delay : base::TimeDelta()) != 0)
    return kNoCamera;
  return cameras_.Add(std::move(device), audio_disabled);
}

void IPCameraModule::Close(uint16_t id) {
  cameras_.Close(id);
}

void IPCameraModule::SetAudioDisabled(uint16_t id, bool disabled) {
  cameras_.SetAudioDisabled(id, disabled);
}

void IPCameraModule::SetAudioRecordingDevice(uint16_t id, bool recording) {
  cameras_.SetAudioRecordingDevice(id, recording);
}

bool IPCameraModule::IsAudioDisabled(uint16_t id) {
  return cameras_.IsAudioDisabled(id);
}

bool IPCameraModule::IsAudioRecordingDevice(uint16_t id) {
  return cameras_.IsAudioRecordingDevice(id);
}

int32_t IPCameraModule::SetVolume(uint16_t id, double volume) {
  return cameras_.SetVolume(id, volume);
}

int32_t IPCameraModule::SearchCameras(const IPCameraSearchCallback& callback) {
  return SearchCameras(callback, kLocalNetworkTarget);
}

int32_t IPCameraModule::SearchCameras(const IPCameraSearchCallback& callback,
                                      const std::string& target) {
  // When this returns -1 the callback does not run, so the caller learns of the refusal from the
  // return value alone.
  return SearchLAN(base::BindOnce(&AnswerSearch, callback), target);
}

int32_t IPCameraModule::GetCameraInfo(const std::string& address,
                                      int32_t port,
                                      const IPCameraSearchCallback& callback) {
  return GetCameraInfo(address, port, std::string(), std::string(), callback);
}

int32_t IPCameraModule::GetCameraInfo(const std::string& address,
                                      int32_t port,
                                      const std::string& user_name,
                                      const std::string& password,
                                      const IPCameraSearchCallback& callback) {
  // The braces fill both records by position: address then port, user name then password.
  return GetInfo(base::BindOnce(&AnswerInfo, callback),
                 vv::IPCameraAddress{address, port},
                 vv::IPCameraAuth{user_name, password});
}

int32_t IPCameraModule::StopSearch() {
  CancelSearch();
  return 0;
}

int32_t IPCameraModule::AddObserver(IPCameraObserver* observer) {
  // A null or already listed observer is skipped and the return is still 0, so adding twice does
  // not deliver events twice.
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
  return 0;
}

int32_t IPCameraModule::RemoveObserver(IPCameraObserver* observer) {
  observers_.RemoveObserver(observer);
  return 0;
}

int32_t IPCameraModule::OpenCamera(const IPCameraSettings& settings) {
  // The 16-bit id is widened to int32_t, so a refused open returns 65535, not a negative number.
  return Open(ToVv(settings.info), settings.profile_index, settings.main_stream,
              &settings.delay, settings.audio_disabled,
              settings.recording_device, settings.video_name,
              settings.audio_name);
}

int32_t IPCameraModule::CloseCamera(uint16_t device_id) {
  // Close reports nothing back, so the 0 does not tell whether the id was listed.
  Close(device_id);
  return 0;
}

int32_t IPCameraModule::SetCameraAudioDisabled(uint16_t device_id,
                                               bool disabled) {
  SetAudioDisabled(device_id, disabled);
  return 0;
}

int32_t IPCameraModule::SetCameraAudioOption(uint16_t device_id, bool option) {
  SetAudioRecordingDevice(device_id, option);
  return 0;
}

bool IPCameraModule::IsCameraAudioDisabled(uint16_t device_id) {
  return IsAudioDisabled(device_id);
}

bool IPCameraModule::GetCameraAudioOption(uint16_t device_id) {
  return IsAudioRecordingDevice(device_id);
}

int32_t IPCameraModule::SetCameraVolume(uint16_t device_id, double volume) {
  return SetVolume(device_id, volume);
}

void IPCameraModule::OnOpened(uint16_t id, int32_t result) {
  // cameras_ takes the result first; when it answers false, the observers hear nothing.
  if (!cameras_.OnOpened(id, result))
    return;
  for (IPCameraObserver& observer : observers_)
    observer.OnConnected(id, result);
}

void IPCameraModule::OnError(uint16_t id, int32_t error) {
  // The camera is stopped in cameras_ before the observers are told, so an observer that queries
  // the module sees the state after the stop.
  if (!cameras_.OnStopped(id))
    return;
  // The facade's observer reports later errors through its OnOpened slot.
  for (IPCameraObserver& observer : observers_)
    observer.OnOpened(id, error);
}

void IPCameraModule::OnVideoAvailable(uint16_t id) {
  cameras_.OnVideoAvailable(id);
}

void IPCameraModule::OnAudioAvailable(uint16_t id) {
  cameras_.OnAudioAvailable(id);
}

HubModuleFactory IPCameraHubModuleFactory() {
  // Each run builds a new module with its own targets for the given hub and the default camera and
  // searcher factories; the caller owns it.
  return base::BindRepeating([](SharedData* hub) -> std::unique_ptr<HubModule> {
    return std::make_unique<IPCameraModule>(CreateHubMediaPlayTargets(hub));
  });
}

}  // namespace conf
