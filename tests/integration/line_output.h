// The headless client's standard output carries its lines of JSON and
// nothing else. ReserveStandardOutputForLines() keeps the process's
// standard output for PrintLine() and points file descriptor 1 at standard
// error, so that whatever else the process writes there (a library's own
// messages, which some write to standard output) ends among the logs
// instead of among the lines a reader parses.
#ifndef TESTS_INTEGRATION_LINE_OUTPUT_H_
#define TESTS_INTEGRATION_LINE_OUTPUT_H_

#include <string>

namespace integration {

// Once, before any thread writes; false (and nothing changed) when the
// descriptors cannot be arranged.
bool ReserveStandardOutputForLines();

// Writes one line and its end of line to the reserved output (standard
// output until it is reserved) and flushes it, since the reader waits for
// each line. On the thread that prints the lines.
void PrintLine(const std::string& line);

}  // namespace integration

#endif  // TESTS_INTEGRATION_LINE_OUTPUT_H_
