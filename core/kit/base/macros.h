// Small helpers shared by the kit and the code written against it.
#ifndef BASE_MACROS_H_
#define BASE_MACROS_H_

#define DISALLOW_COPY(TypeName) TypeName(const TypeName&) = delete
#define DISALLOW_ASSIGN(TypeName) TypeName& operator=(const TypeName&) = delete
#define DISALLOW_COPY_AND_ASSIGN(TypeName) \
  DISALLOW_COPY(TypeName);                 \
  DISALLOW_ASSIGN(TypeName)
#define DISALLOW_IMPLICIT_CONSTRUCTORS(TypeName) \
  TypeName() = delete;                           \
  DISALLOW_COPY_AND_ASSIGN(TypeName)

template <typename T>
inline void ignore_result(const T&) {}

#define arraysize(array) (sizeof(::base_internal_ArraySizeHelper(array)))
template <typename T, unsigned long N>
char (&base_internal_ArraySizeHelper(T (&array)[N]))[N];

#endif  // BASE_MACROS_H_
