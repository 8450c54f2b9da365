#include "meeting/whiteboard/analyser/wb_vprint_analyser.h"

namespace wb {

WBVPrintAnalyser::WBVPrintAnalyser() : ProcessWideInstance(this) {}

WBVPrintAnalyser::~WBVPrintAnalyser() = default;

// Nothing in this system turns virtual-printer output into pages.
void WBVPrintAnalyser::StartAnalyse(int,
                                    const base::FilePath&,
                                    const std::string&,
                                    int,
                                    int,
                                    int) {}

}  // namespace wb
