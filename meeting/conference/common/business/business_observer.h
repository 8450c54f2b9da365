// Notifications of the business module to the engine's other modules, and
// the list that delivers them (safe against changes during a walk).
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_OBSERVER_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_OBSERVER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace conf {

class BusinessObserver {
 public:
  // The room was entered (`reentry`: again after a lost connection).
  virtual void OnStartwork(bool /*reentry*/) {}
  // The room is left.
  virtual void OnStopwork() {}
  virtual void OnConnectionLost() {}
  virtual void OnAttendeeEntered(const std::string& /*account*/) {}
  virtual void OnAttendeeLeft(const std::string& /*account*/) {}
  virtual void OnTimer(int32_t /*tick_count*/) {}

 protected:
  virtual ~BusinessObserver() = default;
};

// Lives on the handler's thread. An observer added during a walk is reached
// by it; one removed during a walk is cleared and compacted away when the
// outermost walk ends.
class BusinessObserverList {
 public:
  void Add(BusinessObserver* observer);
  void Remove(BusinessObserver* observer);
  void Notify(const std::function<void(BusinessObserver*)>& call);
  size_t size() const;

 private:
  std::vector<BusinessObserver*> observers_;
  int depth_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_OBSERVER_H_
