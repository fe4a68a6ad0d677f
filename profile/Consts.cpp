/*
 * Checks the numbering of the two stored enumerations at compile time and turns their values into
 * names. Both jobs expand the list macros of Consts.h, so a new member needs no edit here.
 */
#include "profile/Consts.h"

namespace rw::profile {

namespace {

// The lists number their members explicitly; these checks keep the numbers a gapless run, so an
// edit of a list cannot shift stored values unnoticed.
#define RW_CONSTS_VALUE(name, value) value,
constexpr int kTutorialValues[] = {RW_CONSTS_TUTORIAL_NAMES(RW_CONSTS_VALUE)};
constexpr int kDialoguesValues[] = {RW_CONSTS_DIALOGUES_NAMES(RW_CONSTS_VALUE)};
#undef RW_CONSTS_VALUE

template <size_t N> constexpr bool IsGaplessRun(const int (&values)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (values[i] != static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}

// The run check accepts an array of any length, so the count is compared as well: appending number
// 62 without raising TutorialNamesCount stops the build.
static_assert(std::size(kTutorialValues) == Consts::TutorialNamesCount && IsGaplessRun(kTutorialValues));
static_assert(std::size(kDialoguesValues) == Consts::DialoguesNamesCount && IsGaplessRun(kDialoguesValues));

} // namespace

// Each function aliases its own enumeration as Enum, which lets one macro serve both.
#define RW_CONSTS_NAME_CASE(name, value)                                                                     \
    case Enum::name:                                                                                         \
        return #name;

std::string EnumName(Consts::TutorialNames value) {
    using Enum = Consts::TutorialNames;
    switch (value) { RW_CONSTS_TUTORIAL_NAMES(RW_CONSTS_NAME_CASE) }
    // Reached by a stored number that has no member, for example 62 gives "62".
    return std::to_string(static_cast<int>(value));
}

std::string EnumName(Consts::DialoguesNames value) {
    using Enum = Consts::DialoguesNames;
    switch (value) { RW_CONSTS_DIALOGUES_NAMES(RW_CONSTS_NAME_CASE) }
    return std::to_string(static_cast<int>(value));
}

#undef RW_CONSTS_NAME_CASE

} // namespace rw::profile
