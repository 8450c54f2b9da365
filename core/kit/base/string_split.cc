/*
 * Cuts narrow or UTF-16 text into pieces, either as owned strings or as views into the caller's
 * text. The public functions are thin wrappers around one template, which finds the next
 * delimiter, trims the piece if asked and then decides whether to keep it. Key/value parsing takes
 * the same path: the text is cut into pairs first, then each pair at its value delimiter.
 */
#include "base/string_split.h"

#include "base/string_util.h"

namespace base {

namespace {

template <typename Char>
std::basic_string_view<Char> Whitespace();
template <>
std::basic_string_view<char> Whitespace<char>() {
  return kWhitespaceASCII;
}
template <>
std::basic_string_view<char16> Whitespace<char16>() {
  return kWhitespaceUTF16;
}

// `Out` decides ownership: a string type copies each piece, while a view type points into the text
// behind `input`, which must then outlive the result.
template <typename Char, typename Out>
std::vector<Out> SplitT(std::basic_string_view<Char> input,
                        std::basic_string_view<Char> delimiter,
                        bool delimiter_is_substring,
                        WhitespaceHandling whitespace,
                        SplitResult result_type) {
  using View = std::basic_string_view<Char>;
  std::vector<Out> result;
  // Empty input gives no pieces even with SPLIT_WANT_ALL, where the loop would have stored one
  // empty piece.
  if (input.empty())
    return result;
  size_t start = 0;
  while (start != View::npos) {
    size_t end = delimiter_is_substring ? input.find(delimiter, start)
                                        : input.find_first_of(delimiter, start);
    View piece = end == View::npos ? input.substr(start)
                                   : input.substr(start, end - start);
    if (whitespace == TRIM_WHITESPACE) {
      size_t b = piece.find_first_not_of(Whitespace<Char>());
      if (b == View::npos) {
        piece = View();
      } else {
        size_t e = piece.find_last_not_of(Whitespace<Char>());
        // For " ab " `b` is 1 and `e` is 2, so the two characters from index 1 remain.
        piece = piece.substr(b, e + 1 - b);
      }
    }
    if (result_type == SPLIT_WANT_ALL || !piece.empty())
      result.emplace_back(piece);
    // The exit comes after storing the last piece, so "a," gives "a" and "" under SPLIT_WANT_ALL.
    if (end == View::npos)
      break;
    // `start` can reach input.size() but not pass it, which keeps the substr calls above in range.
    start = end + (delimiter_is_substring ? delimiter.size() : 1);
  }
  return result;
}

}  // namespace

std::vector<std::string> SplitString(StringPiece input,
                                     StringPiece separators,
                                     WhitespaceHandling whitespace,
                                     SplitResult result_type) {
  return SplitT<char, std::string>(input, separators, false, whitespace,
                                   result_type);
}

std::vector<string16> SplitString(StringPiece16 input,
                                  StringPiece16 separators,
                                  WhitespaceHandling whitespace,
                                  SplitResult result_type) {
  return SplitT<char16, string16>(input, separators, false, whitespace,
                                  result_type);
}

std::vector<StringPiece> SplitStringPiece(StringPiece input,
                                          StringPiece separators,
                                          WhitespaceHandling whitespace,
                                          SplitResult result_type) {
  return SplitT<char, StringPiece>(input, separators, false, whitespace,
                                   result_type);
}

std::vector<StringPiece16> SplitStringPiece(StringPiece16 input,
                                            StringPiece16 separators,
                                            WhitespaceHandling whitespace,
                                            SplitResult result_type) {
  return SplitT<char16, StringPiece16>(input, separators, false, whitespace,
                                       result_type);
}

std::vector<std::string> SplitStringUsingSubstr(StringPiece input,
                                                StringPiece delimiter,
                                                WhitespaceHandling whitespace,
                                                SplitResult result_type) {
  // An empty delimiter would be found at `start` itself and move it by 0, so SplitT would never
  // finish.
  if (delimiter.empty()) {
    std::vector<std::string> whole;
    if (!input.empty())
      whole.emplace_back(input);
    return whole;
  }
  return SplitT<char, std::string>(input, delimiter, true, whitespace,
                                   result_type);
}

bool SplitStringIntoKeyValuePairs(StringPiece input,
                                  char key_value_delimiter,
                                  char key_value_pair_delimiter,
                                  StringPairs* key_value_pairs) {
  // Empty input therefore leaves an empty list and answers true. Repeated keys are all kept, in
  // input order.
  key_value_pairs->clear();
  bool success = true;
  for (StringPiece pair :
       SplitStringPiece(input, StringPiece(&key_value_pair_delimiter, 1),
                        TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY)) {
    // Only the first delimiter counts: with ':' the pair "k:a:b" becomes "k" and "a:b".
    size_t pos = pair.find(key_value_delimiter);
    if (pos == StringPiece::npos) {
      // The whole pair is kept as a key with an empty value: "a:1,b" stores ("a", "1") and ("b",
      // "") and answers false.
      key_value_pairs->emplace_back(std::string(pair), std::string());
      success = false;
      continue;
    }
    key_value_pairs->emplace_back(
        std::string(TrimWhitespaceASCII(pair.substr(0, pos), TRIM_ALL)),
        std::string(TrimWhitespaceASCII(pair.substr(pos + 1), TRIM_ALL)));
  }
  return success;
}

}  // namespace base
