// Today's date as the report headers print it, MM-DD-YYYY in local time. The reports take
// it as a parameter, so that their texts do not depend on the clock.
#pragma once

#include <string>

namespace qb {

std::string TodayReportDate();

}  // namespace qb
