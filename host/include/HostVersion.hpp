#pragma once
// The one place that reads HOST_VERSION. Everything else tests the switches below.

#ifndef HOST_VERSION
#error "HOST_VERSION must be set by the build (23 to 27)"
#endif

#if HOST_VERSION < 23 || HOST_VERSION > 27
#error "HOST_VERSION must be between 23 and 27"
#endif

// The host version this code is built for, for code that prints or compares it.
constexpr int HostVersion = HOST_VERSION;

// Host 27 groups its functions by topic (ACAPI_MenuItem_..., ACAPI_ProjectSettings_...).
#define HOST_HAS_GROUPED_FUNCTIONS (HOST_VERSION >= 27)
// Hosts 26 and 27 name an element type by a record (API_ElemType), the type with its variation.
#define HOST_HAS_ELEM_TYPE_RECORD (HOST_VERSION >= 26)
// Hosts 26 and 27 sort attributes into attribute folders.
#define HOST_HAS_ATTRIBUTE_FOLDERS (HOST_VERSION >= 26)
// Host 27 files line types and fills in attribute folders too; host 26 only layers, composites,
// surfaces, building materials and profiles.
#define HOST_HAS_LINETYPE_AND_FILL_FOLDERS (HOST_VERSION >= 27)
// Hosts 26 and 27 delete several attributes by a list of indexes; older hosts by a host memory block.
#define HOST_HAS_INDEX_LIST_DELETION (HOST_VERSION >= 26)
// Host 27 holds an attribute index in a class of its own, and pens are no attribute type there.
#define HOST_HAS_ATTRIBUTE_INDEX_CLASS (HOST_VERSION >= 27)
#define HOST_HAS_PEN_ATTRIBUTE_TYPE (HOST_VERSION <= 26)
// Hosts 26 and 27 highlight elements and make attribute pickers with functions of their own; older
// hosts highlight through a function code and have no attribute picker.
#define HOST_HAS_HIGHLIGHT_FUNCTIONS (HOST_VERSION >= 26)
#define HOST_HAS_ATTRIBUTE_PICKER (HOST_VERSION >= 26)
// Host 23 names two property error codes differently.
#define HOST_HAS_ELEM_PROPERTY_ERROR_NAMES (HOST_VERSION == 23)

// HOST_IF_PRESENT(first, last, text) expands to text only when this host version lies in
// [first, last]. HostFunctions.def uses it so that a function missing from a version is not
// even declared there.
#define HOST_IF_PRESENT(first, last, ...) HOST_FROM_##first(HOST_UNTIL_##last(__VA_ARGS__))

#define HOST_FROM_23(...) __VA_ARGS__
#if HOST_VERSION >= 24
#define HOST_FROM_24(...) __VA_ARGS__
#else
#define HOST_FROM_24(...)
#endif
#if HOST_VERSION >= 25
#define HOST_FROM_25(...) __VA_ARGS__
#else
#define HOST_FROM_25(...)
#endif
#if HOST_VERSION >= 26
#define HOST_FROM_26(...) __VA_ARGS__
#else
#define HOST_FROM_26(...)
#endif
#if HOST_VERSION >= 27
#define HOST_FROM_27(...) __VA_ARGS__
#else
#define HOST_FROM_27(...)
#endif

#if HOST_VERSION <= 23
#define HOST_UNTIL_23(...) __VA_ARGS__
#else
#define HOST_UNTIL_23(...)
#endif
#if HOST_VERSION <= 24
#define HOST_UNTIL_24(...) __VA_ARGS__
#else
#define HOST_UNTIL_24(...)
#endif
#if HOST_VERSION <= 25
#define HOST_UNTIL_25(...) __VA_ARGS__
#else
#define HOST_UNTIL_25(...)
#endif
#if HOST_VERSION <= 26
#define HOST_UNTIL_26(...) __VA_ARGS__
#else
#define HOST_UNTIL_26(...)
#endif
#define HOST_UNTIL_27(...) __VA_ARGS__

// Removes the parentheses around a parameter or argument list.
#define HOST_EXPAND(...) __VA_ARGS__
