// The name check shared by database names and volume labels.
#pragma once

#include <string_view>

namespace qb {

// True when `text` is NOT acceptable: empty, or holding a blank or any of . , : ? / \ * < > [
// ] + = and the double quote.
bool NameCheck(std::string_view text);

}  // namespace qb
