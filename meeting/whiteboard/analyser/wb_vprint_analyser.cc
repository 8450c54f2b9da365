#include "meeting/whiteboard/analyser/wb_vprint_analyser.h"

namespace wb {

namespace {

WBVPrintAnalyser* g_vprint_analyser = nullptr;

}  // namespace

WBVPrintAnalyser::WBVPrintAnalyser() {
  g_vprint_analyser = this;
}

WBVPrintAnalyser::~WBVPrintAnalyser() {
  if (g_vprint_analyser == this) {
    g_vprint_analyser = nullptr;
  }
}

WBVPrintAnalyser* WBVPrintAnalyser::Get() {
  return g_vprint_analyser;
}

// Nothing in this system turns virtual-printer output into pages.
void WBVPrintAnalyser::StartAnalyse(int,
                                    const base::FilePath&,
                                    const std::string&,
                                    int,
                                    int,
                                    int) {}

}  // namespace wb
