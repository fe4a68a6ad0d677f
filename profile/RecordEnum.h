#pragma once
// Enumerations of the stored records, generated from one X-list each:
//
//   #define RW_MY_LIST(X) X(First, 0) X(Second, 1)
//   RW_RECORD_ENUM(MyEnum, RW_MY_LIST)            // at namespace scope, or inside a record
//   RW_RECORD_ENUM_NAMES(MyEnum, RW_MY_LIST)      // at namespace scope (Record::MyEnum for nested)
//
// The enum is stored by number, so a save may carry a number no member has (an older, newer
// or damaged save). EnumName gives such a value its number as text, IsKnown says whether a
// member has it; neither ever indexes a table by the stored value.

#include <string>

#define RW_RECORD_ENUM_MEMBER(name, value) name = value,
#define RW_RECORD_ENUM_NAME_CASE(name, value)                                                                \
    case value:                                                                                              \
        return #name;
#define RW_RECORD_ENUM_KNOWN_CASE(name, value) case value:

#define RW_RECORD_ENUM(Type, LIST) enum class Type : int { LIST(RW_RECORD_ENUM_MEMBER) };

#define RW_RECORD_ENUM_NAMES(Type, LIST)                                                                     \
    inline std::string EnumName(Type value) {                                                                \
        switch (static_cast<int>(value)) {                                                                   \
            LIST(RW_RECORD_ENUM_NAME_CASE)                                                                   \
        default:                                                                                             \
            return std::to_string(static_cast<int>(value));                                                  \
        }                                                                                                    \
    }                                                                                                        \
    inline bool IsKnown(Type value) {                                                                        \
        switch (static_cast<int>(value)) {                                                                   \
            LIST(RW_RECORD_ENUM_KNOWN_CASE)                                                                  \
            return true;                                                                                     \
        default:                                                                                             \
            return false;                                                                                    \
        }                                                                                                    \
    }
