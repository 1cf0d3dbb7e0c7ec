/*
 * Translates between profile names and profiles through one table, so a row added there serves
 * both directions.
 */
#include "orvessa/edition/EditionCheck.h"

#include <array>
#include <utility>

namespace orvessa::edition {

namespace {

// clang-format off
constexpr std::array<std::pair<std::string_view, EditionProfile>, 2> Profiles = {{
    {"general",     EditionProfile::General},
    {"acupuncture", EditionProfile::Acupuncture},
}};
// clang-format on

} // namespace

// The match is exact, case included; an unknown name gives nullopt, which the caller can report.
std::optional<EditionProfile> ProfileNamed(std::string_view name)
{
    for (const auto &[profileName, profile] : Profiles)
        if (profileName == name)
            return profile;
    return std::nullopt;
}

// A value without a row gives an empty name.
std::string_view ProfileName(EditionProfile profile)
{
    for (const auto &[profileName, named] : Profiles)
        if (named == profile)
            return profileName;
    return {};
}

} // namespace orvessa::edition
