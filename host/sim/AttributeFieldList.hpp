#pragma once
// The walk over the fields of attribute type data that AttributeFields.def lists: whatever reads,
// writes or checks every field takes it, so that a field added to the list reaches them all.
#include <cstddef>
#include <type_traits>
#include <utility>
#include <variant>

#include "Project.hpp"

namespace hostsim {

// The kinds of field; AttributeFields.def says what each holds.
namespace fieldkind {
struct Flag {};
struct Whole {};
template <AttributeType type>
struct IndexOf {
};
template <AttributeType type>
struct IndexOrNone {
};
struct Real {};
struct Text {};
struct Rgb {};
struct XY {};
struct Points {};
struct BitPattern {};
struct Parts {};
struct Records {};
struct ContourArcs {};
struct ContourEnds {};
}  // namespace fieldkind

// How a field is written: always, or only when set (not 0, not empty), so that files without it
// stay as they were.
struct WrittenAlways {};
struct WrittenWhenSet {};

// Per record of the list: Walk(record, visit), const or not, calls visit once per field, in order.
template <typename Record>
struct FieldList;

// clang-format off
#define FIELDS_OF(Record)                                  \
    template <>                                            \
    struct FieldList<Record> {                             \
        template <typename Fields, typename Visit>         \
        static bool Walk(Fields& record, Visit& visit)     \
        {                                                  \
            using namespace fieldkind;                     \
            return true
#define FIELD(kind, member, field) \
            && visit(kind{}, member, record.field, WrittenAlways{})
#define FIELD_WHEN_SET(kind, member, field) \
            && visit(kind{}, member, record.field, WrittenWhenSet{})
#define END_FIELDS                                         \
            ;                                              \
        }                                                  \
    };
// clang-format on
#include "AttributeFields.def"
#undef FIELDS_OF
#undef FIELD
#undef FIELD_WHEN_SET
#undef END_FIELDS

// Calls visit(kind, member, field, WrittenAlways{} or WrittenWhenSet{}) for each field of the
// record, in the list's order, until one answers false; answers whether none did.
template <typename Record, typename Visit>
bool VisitFields(Record& record, Visit&& visit)
{
    return FieldList<std::remove_const_t<Record>>::Walk(record, visit);
}

template <typename Fields>
struct FieldsType {
    using type = Fields;
};

static_assert(std::variant_size_v<AttributeFields> == kAttributeTypeCount, "one alternative per attribute type");

// Answers use(FieldsType<Fields>{}) for the type data of the attribute type: the alternative of
// AttributeFields at the type's place.
template <std::size_t Alternative = 0, typename Use>
decltype(auto) WithFieldsOf(AttributeType type, Use&& use)
{
    if constexpr (Alternative + 1 < std::variant_size_v<AttributeFields>)
        if (static_cast<std::size_t>(type) != Alternative)
            return WithFieldsOf<Alternative + 1>(type, std::forward<Use>(use));
    return use(FieldsType<std::variant_alternative_t<Alternative, AttributeFields>>{});
}

}  // namespace hostsim
