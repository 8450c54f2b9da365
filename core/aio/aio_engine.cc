#include "core/aio/aio_engine.h"

#include "core/aio/bandwidth/bandwidth_controller_manager.h"
#include "core/aio/status/network_status_manager.h"

namespace aio {

namespace {

constexpr char kVersion[] = "2018.5.1.1.0.0";
constexpr int kMaxDatagramSize = 962;

template <typename Interface>
Interface* AddRefAs(IoEHandle* handle) {
  AioEngine* engine = AioEngine::FromHandle(handle);
  if (!engine)
    return nullptr;
  engine->AddRef();
  return engine;
}

}  // namespace

AioEngine::AioEngine() : shared_data_(std::make_unique<IoESharedData>()) {}

AioEngine::~AioEngine() = default;

AioEngine* AioEngine::FromHandle(IoEHandle* handle) {
  return handle ? static_cast<AioEngine*>(handle) : nullptr;
}

void AioEngine::AddRef() {
  ref_count_.fetch_add(1);
}

int AioEngine::Release() {
  const int32_t left = ref_count_.fetch_sub(1) - 1;
  if (left != 0)
    return left;
  Uninit();
  delete this;
  return 0;
}

bool AioEngine::Init(const EngineOptions& options) {
  return shared_data_->Initialize(options);
}

int AioEngine::Uninit() {
  return shared_data_->Uninitialize();
}

void AioEngine::SetProxyOptions(const common::ProxyOptions& options) {
  shared_data_->SetProxyOptions(options);
}

bool AioEngine::RegisterHandler(Handler* handler,
                                uint8_t service_id,
                                bool own_thread,
                                int max_sessions) {
  return shared_data_->RegisterHandler(handler, service_id, own_thread,
                                       max_sessions);
}

bool AioEngine::DeRegisterHandler(uint8_t service_id) {
  return shared_data_->DeRegisterHandler(service_id);
}

std::unique_ptr<ResolvedHost> AioEngine::GetResolvedHost(
    const std::string& host) {
  return shared_data_->GetResolvedHost(host);
}

void AioEngine::ClearResolvedHosts() {
  shared_data_->ClearResolvedHosts();
}

std::unique_ptr<TestTask> AioEngine::CreateTestTask(
    const TestCallback& callback,
    const std::vector<TestAddress>& addresses,
    int32_t rounds,
    int32_t size,
    int32_t protocol,
    uint64_t user_data) {
  TestSpeedManager* manager = shared_data_->GetTestSpeedManager();
  if (!manager)
    return nullptr;
  return manager->CreateTestTask(callback, addresses, rounds, size, protocol,
                                 user_data);
}

std::unique_ptr<TestTask> AioEngine::CreatePingTask(
    const TestCallback& callback,
    const std::vector<TestAddress>& addresses,
    base::TimeDelta interval,
    int32_t protocol,
    uint64_t user_data) {
  TestSpeedManager* manager = shared_data_->GetTestSpeedManager();
  if (!manager)
    return nullptr;
  return manager->CreatePingTask(callback, addresses, interval, protocol,
                                 user_data);
}

int AioEngine::SetSendBandwidthControl(bool enable, int rate) {
  BandwidthControlManager* manager = shared_data_->GetBandwidthControlManager();
  if (!shared_data_->IsInitialized() || !manager)
    return -1;
  return manager->SetSendBandwidthControl(enable, rate);
}

int AioEngine::SetRecvBandwidthControl(bool enable, int rate) {
  BandwidthControlManager* manager = shared_data_->GetBandwidthControlManager();
  if (!shared_data_->IsInitialized() || !manager)
    return -1;
  return manager->SetRecvBandwidthControl(enable, rate);
}

void AioEngine::AddDNSObserver(
    net::NetworkChangeNotifier::DNSObserver* observer) {
  if (NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager())
    status->AddDNSObserver(observer);
}

void AioEngine::AddIPAddressObserver(
    net::NetworkChangeNotifier::IPAddressObserver* observer) {
  if (NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager())
    status->AddIPAddressObserver(observer);
}

void AioEngine::AddConnectionTypeObserver(
    net::NetworkChangeNotifier::ConnectionTypeObserver* observer) {
  if (NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager())
    status->AddConnectionTypeObserver(observer);
}

void AioEngine::AddNetworkChangeObserver(
    net::NetworkChangeNotifier::NetworkChangeObserver* observer) {
  if (NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager())
    status->AddObserver(observer);
}

void AioEngine::RemoveDNSObserver(
    net::NetworkChangeNotifier::DNSObserver* observer) {
  if (NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager())
    status->RemoveDNSObserver(observer);
}

void AioEngine::RemoveIPAddressObserver(
    net::NetworkChangeNotifier::IPAddressObserver* observer) {
  if (NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager())
    status->RemoveIPAddressObserver(observer);
}

void AioEngine::RemoveConnectionTypeObserver(
    net::NetworkChangeNotifier::ConnectionTypeObserver* observer) {
  if (NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager())
    status->RemoveConnectionTypeObserver(observer);
}

void AioEngine::RemoveNetworkChangeObserver(
    net::NetworkChangeNotifier::NetworkChangeObserver* observer) {
  if (NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager())
    status->RemoveObserver(observer);
}

bool AioEngine::IsOffline() {
  NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager();
  return status && status->IsOffline();
}

int AioEngine::GetConnectionType() {
  NetWorkStatusManager* status = shared_data_->GetNetworkStatusManager();
  return status ? status->GetConnectionType()
                : net::NetworkChangeNotifier::GetConnectionType();
}

bool AioEngine::IsConnectionCellular(int type) {
  return type >= net::NetworkChangeNotifier::CONNECTION_2G &&
         type <= net::NetworkChangeNotifier::CONNECTION_4G;
}

TrafficRates AioEngine::GetTotalRates() {
  IoETrafficStatistics* statistics = shared_data_->GetTrafficStatistics();
  return statistics ? statistics->GetTotalRates() : TrafficRates();
}

TrafficRates AioEngine::GetRatesFor(uint32_t key, uint32_t /*unused*/) {
  IoETrafficStatistics* statistics = shared_data_->GetTrafficStatistics();
  return statistics ? statistics->GetRatesFor(key) : TrafficRates();
}

bool AioEngine::Reserved1(intptr_t) {
  return false;
}
void AioEngine::Reserved2(intptr_t) {}
bool AioEngine::Reserved3(intptr_t, intptr_t) {
  return false;
}
bool AioEngine::Reserved4(intptr_t) {
  return false;
}
bool AioEngine::Reserved5(intptr_t) {
  return false;
}
bool AioEngine::Reserved6(intptr_t) {
  return false;
}
bool AioEngine::Reserved7(intptr_t) {
  return false;
}
bool AioEngine::Reserved8(intptr_t, intptr_t, intptr_t) {
  return false;
}
bool AioEngine::Reserved9(intptr_t, intptr_t) {
  return false;
}
bool AioEngine::Reserved10(intptr_t, intptr_t) {
  return false;
}

IoEHandle* CreateAioEngine() {
  AioEngine* engine = new AioEngine();
  engine->AddRef();
  return engine;
}

bool ReleaseAioEngine(IoEHandle** holder) {
  if (!holder || !*holder)
    return false;
  AioEngine* engine = AioEngine::FromHandle(*holder);
  *holder = nullptr;
  return engine->Release() == 0;
}

IoEBase* GetIoEBase(IoEHandle* handle) {
  return AddRefAs<IoEBase>(handle);
}
IoETestSpeed* GetIoETestSpeed(IoEHandle* handle) {
  return AddRefAs<IoETestSpeed>(handle);
}
IoEBandwidth* GetIoEBandwidth(IoEHandle* handle) {
  return AddRefAs<IoEBandwidth>(handle);
}
IoENetworkStatus* GetIoENetworkStatus(IoEHandle* handle) {
  return AddRefAs<IoENetworkStatus>(handle);
}
IoEStatistics* GetIoEStatistics(IoEHandle* handle) {
  return AddRefAs<IoEStatistics>(handle);
}
IoEReservedA* GetIoEReservedA(IoEHandle* handle) {
  return AddRefAs<IoEReservedA>(handle);
}
IoEReservedB* GetIoEReservedB(IoEHandle* handle) {
  return AddRefAs<IoEReservedB>(handle);
}

void SetAioLoopbackFlag(bool flag) {
  SetAioLoopbackFlagInternal(flag ? 1 : 0);
}
bool GetAioLoopbackFlag() {
  return GetAioLoopbackFlagInternal() != 0;
}
void SetAioIPv6Enabled(bool enabled) {
  SetAioIPv6EnabledInternal(enabled ? 1 : 0);
}
bool GetAioIPv6Enabled() {
  return GetAioIPv6EnabledInternal() != 0;
}

std::string GetAioVersionString() {
  return kVersion;
}

int GetAioMaxDatagramSize() {
  return kMaxDatagramSize;
}

}  // namespace aio
