#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_whiteboard_wrapper.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/logging.h"
#include "core/jbase/logging_time.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"

namespace conf {
namespace {

// A room's limit as the whiteboard takes it; a value beyond int's range
// stays a limit that large rather than turning negative.
int Limit(uint32_t value) {
  return static_cast<int>(
      std::min<uint32_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

ConfWhiteboardWrapper::ConfWhiteboardWrapper(Whiteboard* whiteboard,
                                             ConfWhiteboardHost* host)
    : host_(host) {
  DCHECK(host_);
  started_ = InitWhiteboardWrapper(
      host_->GetProgramFolder(), whiteboard, host_->GetWhiteboardSetting(),
      host_->GetStartupLanguage(), host_->GetStartupTheme(), this);
  if (!started_) {
    // The conference goes on without a whiteboard.
    LOGGING_TIME(logging::LOG_ERROR, loggingtime::ROTATION_MONTHLY,
                 "brivantel_")
        << "init wb launcher failure!";
  }
}

ConfWhiteboardWrapper::~ConfWhiteboardWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The whiteboard's control center holds this launcher: it goes first.
  UninitWhiteboardWrapper();
}

void ConfWhiteboardWrapper::QueryDataOperation(bool& allowed) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  allowed = host_->CheckWhiteboardDataOperation();
}

void ConfWhiteboardWrapper::OnScreenShot(bool starting) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  host_->SetPrimaryFrameAsideForScreenshot(starting);
}

void ConfWhiteboardWrapper::OnOpenSetting() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  host_->ShowWhiteboardSettingPage();
}

void ConfWhiteboardWrapper::QueryMaxDocumentCount(int& count) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Base* engine = host_->GetEngine();
  count = engine
              ? Limit(engine->GetStartupOptions()->whiteboard_max_documents())
              : 0;
}

void ConfWhiteboardWrapper::QueryMaxDocumentSize(int& size_mb) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Base* engine = host_->GetEngine();
  size_mb =
      engine ? Limit(engine->GetStartupOptions()->whiteboard_max_document_mb())
             : 0;
}

void ConfWhiteboardWrapper::OnSettingChanged(
    const wb_launcher::WhiteboardSetting& setting) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  host_->SaveWhiteboardSetting(setting);
}

}  // namespace conf
