// What the whiteboard store sent, put to the independent Python reader of
// the formats: every command as it went out, and every page's data and
// item record that the commands to one receiver carried whole (their
// chunks joined), each as a line "command:HEX", "pagedata:HEX" or
// "item:HEX". The reader must re-encode each line to the same bytes.
#ifndef TESTS_SERVER_TESTS_SUPPORT_WHITEBOARD_RECODING_H_
#define TESTS_SERVER_TESTS_SUPPORT_WHITEBOARD_RECODING_H_

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/server/whiteboard_store.h"

namespace testserver {

struct RecodingLines {
  std::vector<std::string> lines;
  // The command types and the receivers among what was sent.
  std::set<uint16_t> types;
  std::set<std::string> receivers;
  // The page transfers and item records that came whole.
  size_t pages = 0;
  size_t items = 0;
};

// The lines of `sent`; a command that the whiteboard library's own reader
// refuses is a test failure.
RecodingLines RecodingLinesOf(const std::vector<WhiteboardSentCommand>& sent);

// Runs the reader's "recode" over `lines`; a test failure for each line
// whose bytes do not come back the same.
void ExpectRecodedTheSame(const std::vector<std::string>& lines);

}  // namespace testserver

#endif  // TESTS_SERVER_TESTS_SUPPORT_WHITEBOARD_RECODING_H_
