// Splitting text at separator characters or at a separator string.
#ifndef BASE_STRING_SPLIT_H_
#define BASE_STRING_SPLIT_H_

#include <string>
#include <utility>
#include <vector>

#include "base/string16.h"
#include "base/string_piece.h"

namespace base {

enum WhitespaceHandling {
  KEEP_WHITESPACE,
  TRIM_WHITESPACE,
};

enum SplitResult {
  // Every piece, empty ones included: "a,,b" gives "a", "", "b".
  SPLIT_WANT_ALL,
  // Empty pieces (after trimming, when asked) are dropped.
  SPLIT_WANT_NONEMPTY,
};

// Splits at any of the characters in `separators`.
std::vector<std::string> SplitString(StringPiece input,
                                     StringPiece separators,
                                     WhitespaceHandling whitespace,
                                     SplitResult result_type);
std::vector<string16> SplitString(StringPiece16 input,
                                  StringPiece16 separators,
                                  WhitespaceHandling whitespace,
                                  SplitResult result_type);
// As SplitString, the pieces pointing into `input`.
std::vector<StringPiece> SplitStringPiece(StringPiece input,
                                          StringPiece separators,
                                          WhitespaceHandling whitespace,
                                          SplitResult result_type);
std::vector<StringPiece16> SplitStringPiece(StringPiece16 input,
                                            StringPiece16 separators,
                                            WhitespaceHandling whitespace,
                                            SplitResult result_type);

// Splits at every occurrence of the string `delimiter`.
std::vector<std::string> SplitStringUsingSubstr(StringPiece input,
                                                StringPiece delimiter,
                                                WhitespaceHandling whitespace,
                                                SplitResult result_type);

using StringPairs = std::vector<std::pair<std::string, std::string>>;
// "k1:v1,k2:v2" style text; false when a pair has no value delimiter (the
// other pairs are still stored).
bool SplitStringIntoKeyValuePairs(StringPiece input,
                                  char key_value_delimiter,
                                  char key_value_pair_delimiter,
                                  StringPairs* key_value_pairs);

}  // namespace base

#endif  // BASE_STRING_SPLIT_H_
