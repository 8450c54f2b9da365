// What the client's lines say of a failed result besides its number: the
// code's name in the program's error list and its English text where the
// list has one, so that a reader of the lines need not look the number up.
#ifndef TESTS_INTEGRATION_ERROR_FIELDS_H_
#define TESTS_INTEGRATION_ERROR_FIELDS_H_

#include <cstdint>

#include <nlohmann/json.hpp>

namespace integration {

// For a negative `result` adds "error_name" (common::GetErrorName, for example
// "ERR_PASSWORD" or "ERR_CONNECTION_REFUSED") and, when the code has a text,
// "error_text" ("Password error") to `fields`; other results add nothing.
void AddErrorFields(int32_t result, nlohmann::json* fields);

}  // namespace integration

#endif  // TESTS_INTEGRATION_ERROR_FIELDS_H_
