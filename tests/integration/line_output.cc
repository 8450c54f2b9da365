#include "tests/integration/line_output.h"

#include <unistd.h>

#include <cstdio>

namespace integration {

namespace {

FILE* g_lines = nullptr;

}  // namespace

bool ReserveStandardOutputForLines() {
  if (g_lines)
    return true;
  std::fflush(stdout);
  const int lines = dup(STDOUT_FILENO);
  if (lines < 0)
    return false;
  FILE* file = fdopen(lines, "w");
  if (!file) {
    close(lines);
    return false;
  }
  if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::fclose(file);
    return false;
  }
  g_lines = file;
  return true;
}

void PrintLine(const std::string& line) {
  FILE* out = g_lines ? g_lines : stdout;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

}  // namespace integration
