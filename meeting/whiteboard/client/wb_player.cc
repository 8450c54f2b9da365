/*
 * Binds a player to one engine for its whole life: the constructor picks and initialises it,
 * PlayData hands records to the inherited OnReceiveData, and the destructor undoes the setup.
 */
#include "meeting/whiteboard/client/wb_player.h"

namespace wb {

WBPlayerImpl::WBPlayerImpl() {
  if (!WBClientEngine::GetInstance()) {
    engine_ = WBClientEngine::CreateInstance(1, -1);
    processWide_ = true;
  } else {
    ownEngine_ = std::make_unique<WBClientEngine>(1, -1);
    engine_ = ownEngine_.get();
  }
  set_engine(engine_);
  engine_->Initialize(this);
  engine_->SetAuthority(true);
}

WBPlayerImpl::~WBPlayerImpl() {
  engine_->Uninitialize();
  set_engine(nullptr);
  // The pointer is compared so that a process-wide engine which has since replaced this one is
  // left standing.
  if (processWide_ && WBClientEngine::GetInstance() == engine_)
    WBClientEngine::DestroyInstance();
  engine_ = nullptr;
  ownEngine_.reset();
}

IWBClientEngine* WBPlayerImpl::GetEngine() {
  return engine_;
}

int WBPlayerImpl::PlayData(const void* data, size_t length) {
  if (!data || length == 0)
    return -1;
  return OnReceiveData(data, length);
}

int WBPlayerImpl::Reset() {
  engine_->ResetAll(1);
  return 0;
}

void WBPlayerImpl::SendCommand(const WBCommand&, bool) {}

}  // namespace wb
