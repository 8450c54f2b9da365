// The one place that knows every concrete analyser class.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_FACTORY_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_FACTORY_H_

#include <memory>
#include <vector>

namespace wb {

class WBAnalyser;

// One analyser of each kind that exists, in start order; each constructor
// sets its kind's process-wide pointer.
std::vector<std::unique_ptr<WBAnalyser>> CreateAnalysers();

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_FACTORY_H_
