// What the entries of a ZIP archive held in memory inflate to, measured by
// inflating them: the sizes an archive declares are not trusted. An XPS
// package is checked with it before libgxps reads a part of it whole.
// Any thread; each call stands alone.
#ifndef CORE_JPDF_ZIP_INFLATED_SIZE_H_
#define CORE_JPDF_ZIP_INFLATED_SIZE_H_

#include <cstddef>
#include <cstdint>

namespace jpdf {

// Whether every entry of the archive's central directory inflates to at
// most `max_entry` bytes and all of them together to at most `max_total`.
// The work stops at the first entry that goes beyond, so it never inflates
// more than `max_total` bytes. False as well for an archive whose
// directory or entries cannot be read, for entries neither stored nor
// deflated and for ZIP64 archives.
bool ZipEntriesInflateWithin(const char* bytes,
                             size_t size,
                             uint64_t max_entry,
                             uint64_t max_total);

}  // namespace jpdf

#endif  // CORE_JPDF_ZIP_INFLATED_SIZE_H_
