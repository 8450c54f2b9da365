// UTF-16 text: base::string16 and its character type.
#ifndef BASE_STRING16_H_
#define BASE_STRING16_H_

#include <string>

namespace base {

using char16 = char16_t;
using string16 = std::u16string;

}  // namespace base

#endif  // BASE_STRING16_H_
