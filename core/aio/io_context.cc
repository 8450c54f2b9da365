#include "core/aio/io_context.h"

#include <cstddef>

#include "core/aio/aio_callback.h"

namespace aio {

IoEContext::IoEContext() : owner(this) {}

IoEContext::~IoEContext() = default;

// The context has a reference-count base, so it is not standard-layout;
// offsetof is still exact for it (no virtual bases) on the compilers we use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(IoEContext, owner) ==
                  offsetof(IoEContext, overlapped) + sizeof(IoEOverlapped),
              "owner must follow the overlapped record");
#pragma GCC diagnostic pop

// static
IoEContext* IoEContext::FromOverlapped(IoEOverlapped* overlapped) {
  auto* owner_slot = reinterpret_cast<IoEContext**>(
      reinterpret_cast<uint8_t*>(overlapped) + sizeof(IoEOverlapped));
  return *owner_slot;
}

}  // namespace aio
