// The fields of answers and pushes that are read in order and handed to a
// callback as they are: integers, booleans, strings, string lists, records,
// the account of an identity record and time values. Used by the handlers
// that only pass what they read on.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_ANSWER_FIELDS_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_ANSWER_FIELDS_H_

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/time.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

// An identity record, passed on as its account.
struct IdentityField {
  ConfAttendeeBase identity;
  operator const std::string&() const { return identity.account(); }
};

// An identity record that is read and not passed on.
struct SkippedIdentityField {};

// A u64 that is a time value's internal count.
struct TimeField {
  base::Time time;
  operator base::Time() const { return time; }
};

template <typename Field>
Field ReadField(BusinessBodyReader& reader) {
  if constexpr (std::is_same_v<Field, int32_t>) {
    return reader.I32();
  } else if constexpr (std::is_same_v<Field, uint32_t>) {
    return reader.U32();
  } else if constexpr (std::is_same_v<Field, uint64_t>) {
    return reader.U64();
  } else if constexpr (std::is_same_v<Field, bool>) {
    return reader.Bool();
  } else if constexpr (std::is_same_v<Field, std::string>) {
    return reader.Str();
  } else if constexpr (std::is_same_v<Field, std::vector<std::string>>) {
    return reader.StrList();
  } else if constexpr (std::is_same_v<Field, IdentityField>) {
    IdentityField field;
    reader.Record(&field.identity);
    return field;
  } else if constexpr (std::is_same_v<Field, SkippedIdentityField>) {
    ConfAttendeeBase identity;
    reader.Record(&identity);
    return SkippedIdentityField();
  } else if constexpr (std::is_same_v<Field, TimeField>) {
    return TimeField{
        base::Time::FromInternalValue(static_cast<int64_t>(reader.U64()))};
  } else {
    Field record;
    reader.Record(&record);
    return record;
  }
}

template <typename Callback, typename... Values>
void CallWithoutSkipped(const Callback& callback, const Values&... values) {
  callback(values...);
}

template <typename Callback, typename... Values>
void CallWithoutSkipped(const Callback& callback,
                        const SkippedIdentityField&,
                        const Values&... values) {
  callback(values...);
}

template <auto kCallback, bool kKnown, typename... Fields>
void BusinessHandler::OnFieldsMessage(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  // A braced list reads the fields in their order.
  const std::tuple<Fields...> fields{ReadField<Fields>(reader)...};
  if constexpr (kKnown) {
    if (!shared_->FindAttendee(std::get<0>(fields).identity.account()))
      return;
  }
  const auto& callback = callbacks_.*kCallback;
  if (!callback)
    return;
  std::apply(
      [&callback](const auto&... values) {
        CallWithoutSkipped(callback, values...);
      },
      fields);
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_ANSWER_FIELDS_H_
