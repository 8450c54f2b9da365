/*
 * Reads typed values out of a step's JSON, where at() throws on a missing key and get() on a wrong
 * type, and wraps a bare result code as an answer without extra fields.
 */
#include "tests/integration/step_ops.h"

namespace integration {

std::string Text(const nlohmann::json& args, const char* name) {
  return args.at(name).get<std::string>();
}

bool Flag(const nlohmann::json& args, const char* name) {
  return args.at(name).get<bool>();
}

int32_t Number(const nlohmann::json& args, const char* name) {
  return WholeNumber<int32_t>(args.at(name), name);
}

StepAnswer Result(int32_t result) {
  StepAnswer answer;
  answer.result = result;
  return answer;
}

}  // namespace integration
