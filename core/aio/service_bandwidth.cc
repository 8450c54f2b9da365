#include "core/aio/service_bandwidth.h"

#include <algorithm>
#include <limits>

#include "base/default_tick_clock.h"
#include "core/aio/bandwidth/bandwidth_controller_manager.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"

namespace aio {

namespace {
constexpr int64_t kWindowMs = 1000;
}  // namespace

BandwidthSendItem::BandwidthSendItem() = default;
BandwidthSendItem::BandwidthSendItem(BandwidthSendItem&&) = default;
BandwidthSendItem& BandwidthSendItem::operator=(BandwidthSendItem&&) = default;
BandwidthSendItem::~BandwidthSendItem() = default;

int32_t NormalizeBandwidthRate(int32_t kbps) {
  return kbps < 1 ? 64 : kbps;
}

uint32_t BandwidthRateToBits(int32_t kbps) {
  const int64_t bits =
      static_cast<int64_t>(NormalizeBandwidthRate(kbps)) * 1000;
  return static_cast<uint32_t>(
      std::min<int64_t>(bits, std::numeric_limits<uint32_t>::max()));
}

template <typename Item>
ServiceBandwidthQueue<Item>::ServiceBandwidthQueue(int32_t kbps,
                                                   const base::TickClock* clock)
    : limiter(std::make_unique<base::RateLimiter>(
          clock ? clock : base::DefaultTickClock::GetInstance(),
          kWindowMs)) {
  SetRate(kbps);
}

template <typename Item>
void ServiceBandwidthQueue<Item>::SetRate(int32_t kbps) {
  rate = NormalizeBandwidthRate(kbps);
  limiter->SetMaxRate(BandwidthRateToBits(rate));
}

template struct ServiceBandwidthQueue<BandwidthSendItem>;
template struct ServiceBandwidthQueue<scoped_refptr<IoEContext>>;

ServiceBandwidth::ServiceBandwidth(IoESharedData* shared_data,
                                   uint8_t service_id)
    : shared_data_(shared_data), service_id_(service_id) {}

ServiceBandwidth::~ServiceBandwidth() {
  // Unknown ids are ignored by the manager, so this is safe also for a
  // service that never registered.
  if (BandwidthControlManager* bandwidth = manager())
    bandwidth->UnregClient(service_id_);
}

BandwidthControlManager* ServiceBandwidth::manager() const {
  return shared_data_ ? shared_data_->GetBandwidthControlManager() : nullptr;
}

}  // namespace aio
