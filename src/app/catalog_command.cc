/*
 * Opens the database for writing, counts the diskettes of all sources, then puts each source in
 * turn on the data drive and runs AddUpdateDisks over it. One UnattendedCatalog answers for the
 * whole run, as both prompter and window, so its stopped state and failure count carry from source
 * to source and decide the exit status.
 */
#include "app/catalog_command.h"

#include <unistd.h>

#include <cstdio>

#include "app/shell_errors.h"
#include "app/start_up.h"
#include "app/unattended_catalog.h"
#include "database/open_database.h"
#include "disk/add_update_disks.h"
#include "platform/fat/drive_registry.h"
#include "platform/host/dos_names.h"
#include "session/configuration_file.h"

namespace qb {
namespace {

// The request wins over the configuration file. A file that was not read completely is ignored as
// a whole in favour of the Settings default, so half-filled values are not used. On is -1, not 1.
int16_t ArchiveSwitch(const CatalogRequest& request) {
  if (request.archive_names) return *request.archive_names ? -1 : 0;
  Settings configured;
  const ConfigurationRead read =
      ReadConfigurationFile(FindDosName(kConfigurationFileName), configured);
  return read.complete ? configured.archive_switch : Settings().archive_switch;
}

struct Source {
  std::string path;
  int diskettes = 0;
};

}  // namespace

int CatalogCommand(const CatalogRequest& request) {
  Session session;
  session.settings.archive_switch = ArchiveSwitch(request);
  SetDatabasePath(session, request.database_path);
  switch (ReadDatabase(request.database_path, BinaryFile::Mode::kReadWrite, session.database)) {
    case ReadOutcome::kOpened:
      break;
    case ReadOutcome::kEarlierFormat:
      return shell::Fail("It appears that this database is from an earlier version of Quillbox.");
    case ReadOutcome::kUnreadable:
      return shell::Fail(shell::ReadError(request.database_path));
  }
  // Only the sources are drives: nothing of the environment's drive map is read.
  session.drives.UseMap({});

  std::vector<Source> sources;
  int total = 0;
  for (const std::string& path : request.sources) {
    const int diskettes =
        fat::IsFolder(path) ? static_cast<int>(fat::ChangerImages(path).size()) : 1;
    // A folder without images stays in the list with 0 diskettes, so the loop below can report it
    // in its turn.
    sources.push_back({path, diskettes});
    total += diskettes;
  }

  UnattendedCatalog user(session, request.skip_existing, total,
                         isatty(fileno(stderr)) ? stderr : nullptr);
  for (const Source& source : sources) {
    if (source.diskettes == 0) {
      user.Failed(source.path, "no diskette images (.img .ima .dsk .vfd .flp) in this folder.");
      continue;
    }
    // Every source takes the same drive letter, so AddUpdateDisks must be done with one before the
    // next is mapped.
    session.drives.Map(session.settings.data_drive[0], {source.path});
    user.BeginSource(source.path, source.diskettes);
    AddUpdateDisks(session, user, user);
    if (user.stopped()) break;
  }
  user.Finish();
  return user.failures() > 0 ? 1 : 0;
}

}  // namespace qb
