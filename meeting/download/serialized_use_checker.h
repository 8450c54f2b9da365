// The download engine has no lock of its own, and its owner may call it from
// more than one thread as long as the calls never overlap: the file-share
// module calls the engines of its tasks under its lock from the
// user-interface thread and from its network thread. This checker enforces
// exactly that contract. A call that enters while another thread is inside
// fails a DCHECK; calls nested on one thread (an observer that adds an
// observer from inside OnReceive) pass.
#ifndef MEETING_DOWNLOAD_SERIALIZED_USE_CHECKER_H_
#define MEETING_DOWNLOAD_SERIALIZED_USE_CHECKER_H_

#include <atomic>
#include <thread>

#include "base/logging.h"

namespace download {

class SerializedUseChecker {
 public:
  // Marks one call from its construction to its destruction.
  class Scope {
   public:
    explicit Scope(SerializedUseChecker* checker);
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

   private:
    SerializedUseChecker* const checker_;
    bool outermost_ = false;
  };

 private:
  // The thread inside a call, or the empty id.
  std::atomic<std::thread::id> inside_{std::thread::id()};
};

}  // namespace download

#if DCHECK_IS_ON()
#define SERIALIZED_USE_CHECKER(name) ::download::SerializedUseChecker name
#define DCHECK_SERIALIZED_USE(name) \
  ::download::SerializedUseChecker::Scope serialized_use_scope(&(name))
#else
#define SERIALIZED_USE_CHECKER(name) static_assert(true, "")
#define DCHECK_SERIALIZED_USE(name) static_assert(true, "")
#endif

#endif  // MEETING_DOWNLOAD_SERIALIZED_USE_CHECKER_H_
