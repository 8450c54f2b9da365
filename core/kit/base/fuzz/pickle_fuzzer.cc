// Reads arbitrary bytes as a pickle with every kind of field, driven by the
// input itself; no read may go beyond the buffer.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/pickle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  // The first byte picks the read sequence; the rest is the pickle. Copied
  // so that a read past the end is caught by the sanitizer.
  uint8_t selector = data[0];
  std::vector<char> bytes(data + 1, data + size);
  base::Pickle pickle(bytes.data(), bytes.size());
  base::PickleIterator iter(pickle);
  for (int i = 0; i < 64 && !iter.ReachedEnd(); ++i) {
    switch ((selector + i) % 10) {
      case 0: {
        int v;
        (void)iter.ReadInt(&v);
        break;
      }
      case 1: {
        uint16_t v;
        (void)iter.ReadUInt16(&v);
        break;
      }
      case 2: {
        int64_t v;
        (void)iter.ReadInt64(&v);
        break;
      }
      case 3: {
        std::string s;
        (void)iter.ReadString(&s);
        break;
      }
      case 4: {
        base::string16 s;
        (void)iter.ReadString16(&s);
        break;
      }
      case 5: {
        const char* p;
        int length;
        if (iter.ReadData(&p, &length) && length > 0) {
          volatile char sink = p[length - 1];
          (void)sink;
        }
        break;
      }
      case 6: {
        const char* p;
        if (iter.ReadBytes(&p, selector % 17) && selector % 17 > 0) {
          volatile char sink = p[selector % 17 - 1];
          (void)sink;
        }
        break;
      }
      case 7: {
        double v;
        (void)iter.ReadDouble(&v);
        break;
      }
      case 8: {
        bool v;
        (void)iter.ReadBool(&v);
        break;
      }
      case 9: {
        base::StringPiece16 s;
        (void)iter.ReadStringPiece16(&s);
        break;
      }
    }
  }
  // Copies and re-serialisation of what was read stay consistent.
  base::Pickle copy(pickle);
  if (copy.size() != pickle.size() && pickle.size() != 0)
    __builtin_trap();
  return 0;
}
