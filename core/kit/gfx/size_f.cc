#include "gfx/size_f.h"

#include <cstdio>

namespace gfx {

std::string SizeF::ToString() const {
  char buffer[96];
  std::snprintf(buffer, sizeof(buffer), "%fx%f", width_, height_);
  return buffer;
}

Size ToFlooredSize(const SizeF& size) {
  return Size(ToFlooredInt(size.width()), ToFlooredInt(size.height()));
}

Size ToCeiledSize(const SizeF& size) {
  return Size(ToCeiledInt(size.width()), ToCeiledInt(size.height()));
}

Size ToRoundedSize(const SizeF& size) {
  return Size(ToRoundedInt(size.width()), ToRoundedInt(size.height()));
}

void PrintTo(const SizeF& size, std::ostream* os) {
  *os << size.ToString();
}

}  // namespace gfx
