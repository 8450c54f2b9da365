#include "core/aio/drive_model.h"

#include <atomic>

namespace aio {
namespace {

// Written before engines exist; atomic so that a late write is still no race.
std::atomic<int> g_drive_model{0};

}  // namespace

void SetAioDriveModel(int model) {
  g_drive_model.store(model, std::memory_order_relaxed);
}

int GetAioDriveModel() {
  return g_drive_model.load(std::memory_order_relaxed);
}

}  // namespace aio
