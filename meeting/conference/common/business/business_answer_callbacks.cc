#include "meeting/conference/common/business/business_answer_callbacks.h"

namespace conf {

BusinessAnswerCallbacks::BusinessAnswerCallbacks() = default;
BusinessAnswerCallbacks::BusinessAnswerCallbacks(
    const BusinessAnswerCallbacks&) = default;
BusinessAnswerCallbacks& BusinessAnswerCallbacks::operator=(
    const BusinessAnswerCallbacks&) = default;
BusinessAnswerCallbacks::~BusinessAnswerCallbacks() = default;

}  // namespace conf
