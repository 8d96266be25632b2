/*
 * Refuses a text the file cannot hold before any write is tried, then turns an IoError from the
 * writing into a result value.
 */
#include "session/save_configuration.h"

#include "platform/host/dos_names.h"
#include "platform/host/io_error.h"
#include "session/configuration_file.h"

namespace qb {

bool StorableInConfiguration(std::string_view text) {
  // A comma may pass: the reader takes a quoted text up to its closing quote.
  return text.find_first_of("\"\r\n") == std::string_view::npos;
}

SaveResult SaveConfiguration(const std::string& database_path, const Settings& settings) {
  if (!StorableInConfiguration(database_path) || !StorableInConfiguration(settings.data_drive)) {
    return SaveResult::kUnstorable;
  }
  try {
    WriteConfigurationFile(FindDosName(kConfigurationFileName), database_path, settings);
  } catch (const IoError&) {
    return SaveResult::kFailed;
  }
  return SaveResult::kSaved;
}

}  // namespace qb
