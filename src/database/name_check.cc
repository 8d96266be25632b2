/*
 * One search through the refused characters decides; empty text fails separately.
 */
#include "database/name_check.h"

namespace qb {

bool NameCheck(std::string_view text) {
  constexpr std::string_view kRefused = " .,:?/\\*<>[]+=\"";
  return text.empty() || text.find_first_of(kRefused) != std::string_view::npos;
}

}  // namespace qb
