/*
 * Fills the session at start-up from the configuration file, or from the defaults when the file
 * was not read completely, and splits the database path into directory and name.
 */
#include "app/start_up.h"

#include <algorithm>
#include <cstdint>

#include "base/text.h"
#include "platform/host/dos_names.h"
#include "platform/host/working_directory.h"
#include "session/configuration_file.h"

namespace qb {

void SetDatabasePath(Session& session, const std::string& path) {
  session.database_path = path;
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    session.database_directory = HostWorkingDirectory();
    session.database_name = ToUpper(path);
  } else {
    // `/data/work.qbw` gives the directory `/data` and the name `WORK.QBW`; `/work.qbw` gives an
    // empty directory, which stands for the root.
    session.database_directory = path.substr(0, slash);
    session.database_name = ToUpper(path.substr(slash + 1));
  }
}

void LoadConfiguration(Session& session) {
  Settings& settings = session.settings;
  const ConfigurationRead read =
      ReadConfigurationFile(FindDosName(kConfigurationFileName), settings);
  if (read.complete) {
    SetDatabasePath(session, read.database_path);
  } else {
    // An incomplete read may have changed some of these fields already, so each is put back.
    const Settings defaults;
    settings.data_drive = defaults.data_drive;
    settings.report_body_lines = defaults.report_body_lines;
    settings.report_type = defaults.report_type;
    settings.archive_switch = defaults.archive_switch;
    settings.comment_editing_switch = defaults.comment_editing_switch;
    SetDatabasePath(session, "SAMPLE.QBW");
  }
  // Body lines come from the file unchecked; printlines stays a valid int16 all the same.
  settings.printlines_per_page =
      static_cast<int16_t>(std::clamp<int>(settings.report_body_lines + 7, INT16_MIN, INT16_MAX));
  // Has to follow SetDatabasePath, which sets the directory copied here.
  session.make_directory = session.database_directory;
}

}  // namespace qb
