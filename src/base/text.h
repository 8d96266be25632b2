// Small text helpers for fixed-width, blank-padded CP437 fields.
#pragma once

#include <string>
#include <string_view>

namespace qb {

// Left-justified in exactly `width` characters: blank-padded, or cut to the width.
std::string PadRight(std::string_view text, size_t width);

// Without the blanks at its right end (names are shown and reported this way).
std::string_view TrimRight(std::string_view text);

// Without blanks at either end.
std::string_view Trim(std::string_view text);

// ASCII letters to upper case; other bytes unchanged (DOS upper-cases names this way).
std::string ToUpper(std::string_view text);

}  // namespace qb
