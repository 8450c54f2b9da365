// Happens-before edges that ThreadSanitizer cannot see for itself: where
// threads are ordered by a library that is not built with it (its locks
// and atomics are invisible, or its calls are left unchecked on purpose),
// the code around the library marks the order on an address both sides
// know. ANNOTATE_HAPPENS_BEFORE(address) on one thread and a later
// ANNOTATE_HAPPENS_AFTER(address) on another make everything the first
// thread did before the mark visible to the second after its mark, as a
// lock's release and acquire would. |address| is only a key; it is never
// read or written. Without ThreadSanitizer both compile to nothing (the
// argument is not evaluated, only named).

#ifndef BASE_DYNAMIC_ANNOTATIONS_H_
#define BASE_DYNAMIC_ANNOTATIONS_H_

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BRV_DYNAMIC_ANNOTATIONS_ENABLED 1
#endif
#endif
#if !defined(BRV_DYNAMIC_ANNOTATIONS_ENABLED) && defined(__SANITIZE_THREAD__)
#define BRV_DYNAMIC_ANNOTATIONS_ENABLED 1
#endif

#if defined(BRV_DYNAMIC_ANNOTATIONS_ENABLED)

#include <sanitizer/tsan_interface.h>

#define ANNOTATE_HAPPENS_BEFORE(address) \
  __tsan_release(const_cast<void*>(static_cast<const volatile void*>(address)))
#define ANNOTATE_HAPPENS_AFTER(address) \
  __tsan_acquire(const_cast<void*>(static_cast<const volatile void*>(address)))

#else

#define ANNOTATE_HAPPENS_BEFORE(address) static_cast<void>(sizeof(address))
#define ANNOTATE_HAPPENS_AFTER(address) static_cast<void>(sizeof(address))

#endif

#endif  // BASE_DYNAMIC_ANNOTATIONS_H_
