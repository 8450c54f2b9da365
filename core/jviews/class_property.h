// Typed properties stored on an object under key objects.
//
// A key is a ui::ClassProperty<T> defined once with one of the DEFINE_ macros
// below; values are kept as 64-bit integers. Keys defined with
// DEFINE_OWNED_UI_CLASS_PROPERTY_KEY hold a pointer the handler owns: the
// previous value is deleted when it is replaced or cleared, and every value
// when the handler is destroyed.
#ifndef CORE_JVIEWS_CLASS_PROPERTY_H_
#define CORE_JVIEWS_CLASS_PROPERTY_H_

#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>

namespace ui {

using PropertyDeallocator = void (*)(int64_t value);

template <typename T>
struct ClassProperty {
  T default_value;
  const char* name;
  PropertyDeallocator deallocator;
};

// Data a subclass keeps between BeforePropertyChange and AfterPropertyChange.
class PropertyData {
 public:
  virtual ~PropertyData() = default;
};

namespace internal {

template <typename T>
int64_t PropertyToInt64(T value) {
  if constexpr (std::is_pointer_v<T>)
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(value));
  else
    return static_cast<int64_t>(value);
}

template <typename T>
T Int64ToProperty(int64_t value) {
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<T>(static_cast<intptr_t>(value));
  else
    return static_cast<T>(value);
}

template <typename T>
void DeleteOwnedProperty(int64_t value) {
  delete Int64ToProperty<T*>(value);
}

}  // namespace internal

class PropertyHandler {
 public:
  PropertyHandler();
  PropertyHandler(const PropertyHandler&) = delete;
  PropertyHandler& operator=(const PropertyHandler&) = delete;

  // Called after a property changed, with its previous value.
  virtual void AfterPropertyChange(const void* /*key*/, int64_t /*old_value*/) {
  }
  // Called before a property changes; the result is dropped after
  // AfterPropertyChange.
  virtual std::unique_ptr<PropertyData> BeforePropertyChange(const void* key);

  virtual ~PropertyHandler();

  template <typename T>
  void SetProperty(const ClassProperty<T>* property, T value) {
    int64_t old = SetPropertyInternal(
        property, property->name,
        value == property->default_value ? nullptr : property->deallocator,
        internal::PropertyToInt64(value),
        internal::PropertyToInt64(property->default_value));
    if (property->deallocator && old != internal::PropertyToInt64(value) &&
        old != internal::PropertyToInt64(property->default_value)) {
      property->deallocator(old);
    }
  }

  template <typename T>
  T GetProperty(const ClassProperty<T>* property) const {
    return internal::Int64ToProperty<T>(GetPropertyInternal(
        property, internal::PropertyToInt64(property->default_value)));
  }

  template <typename T>
  void ClearProperty(const ClassProperty<T>* property) {
    SetProperty(property, property->default_value);
  }

 protected:
  // Deletes every owned value and forgets all properties.
  void ClearProperties();

 private:
  struct Value {
    const char* name;
    int64_t value;
    PropertyDeallocator deallocator;
  };

  // Stores |value| (or removes the entry when it equals |default_value|) and
  // returns the previous value.
  int64_t SetPropertyInternal(const void* key,
                              const char* name,
                              PropertyDeallocator deallocator,
                              int64_t value,
                              int64_t default_value);
  int64_t GetPropertyInternal(const void* key, int64_t default_value) const;

  std::map<const void*, Value> prop_map_;
};

}  // namespace ui

// Defines a key |NAME| for values of TYPE with the given default.
#define DEFINE_UI_CLASS_PROPERTY_KEY(TYPE, NAME, DEFAULT)                   \
  namespace {                                                               \
  const ::ui::ClassProperty<TYPE> NAME##_Value = {DEFAULT, #NAME, nullptr}; \
  }                                                                         \
  const ::ui::ClassProperty<TYPE>* const NAME = &NAME##_Value;

// Defines a key |NAME| for owned TYPE* values.
#define DEFINE_OWNED_UI_CLASS_PROPERTY_KEY(TYPE, NAME, DEFAULT)    \
  namespace {                                                      \
  const ::ui::ClassProperty<TYPE*> NAME##_Value = {                \
      DEFAULT, #NAME, &::ui::internal::DeleteOwnedProperty<TYPE>}; \
  }                                                                \
  const ::ui::ClassProperty<TYPE*>* const NAME = &NAME##_Value;

#endif  // CORE_JVIEWS_CLASS_PROPERTY_H_
