// Non-owning views of narrow and UTF-16 text.
#ifndef BASE_STRING_PIECE_H_
#define BASE_STRING_PIECE_H_

#include <string>
#include <string_view>

#include "base/string16.h"

namespace base {

using StringPiece = std::string_view;
using StringPiece16 = std::u16string_view;

}  // namespace base

#endif  // BASE_STRING_PIECE_H_
