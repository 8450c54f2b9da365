/*
 * Turns error codes into names and source texts through one table, built at compile time from two
 * lists and binary-searched; the network library names the codes in its own range.
 */
#include "meeting/common/error_codes.h"

#include <algorithm>
#include <iterator>

#include "net/net_errors.h"

namespace common {

namespace {

struct ErrorRow {
  int32_t code;
  const char* name;  // nullptr for a network code, named by the library
  const char* text;  // nullptr for a code without a text
};

// Sorted by code, descending, as the list is written.
constexpr ErrorRow kRows[] = {
#define NET_ERROR_TEXT(code, text) {code, nullptr, text},
#include "meeting/common/net_error_text_list.h"
#undef NET_ERROR_TEXT
#define ERROR_CODE(name, code, text) {code, #name, text},
#define ERROR_CODE_NO_TEXT(name, code) {code, #name, nullptr},
#include "meeting/common/error_code_list.h"
#undef ERROR_CODE_NO_TEXT
#undef ERROR_CODE
};

const ErrorRow* FindRow(int32_t code) {
  const ErrorRow* end = std::end(kRows);
  // Relies on descending order across both lists, network rows first; a misplaced row can make
  // lookups miss listed codes. The search stops at the first code not above the wanted one, so the
  // equality test below tells a hit from a gap.
  const ErrorRow* row =
      std::lower_bound(std::begin(kRows), end, code,
                       [](const ErrorRow& r, int32_t c) { return r.code > c; });
  return row != end && row->code == code ? row : nullptr;
}

}  // namespace

bool IsNetErrorCode(int32_t code) {
  return code <= kFirstNetErrorCode && code >= kLastNetErrorCode;
}

std::string GetErrorName(int32_t code) {
  if (code == 0)
    return "OK";
  // Must come before the lookup: network rows carry a null name and would end up as
  // "ERR_<unknown>".
  if (IsNetErrorCode(code))
    return net::ErrorToShortString(code);
  const ErrorRow* row = FindRow(code);
  return std::string("ERR_") + (row && row->name ? row->name : "<unknown>");
}

std::string GetQualifiedErrorName(int32_t code) {
  if (IsNetErrorCode(code))
    return "net::" + net::ErrorToShortString(code);
  return "global::" + GetErrorName(code);
}

const char* GetErrorSourceText(int32_t code) {
  const ErrorRow* row = FindRow(code);
  return row ? row->text : nullptr;
}

}  // namespace common
