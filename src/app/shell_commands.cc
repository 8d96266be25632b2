/*
 * Declares each shell command's arguments on the CLI11 parser and returns the call that runs the
 * command. A Define function binds its options to a block on the heap, which CLI11 fills during
 * the parse, after the function has returned. The returned lambda shares ownership of that block,
 * so the storage lives as long as the run does, and the run makes sense only after the parse. The
 * lambda turns the flags into an enum value, or refuses the arguments with kWrongArguments, before
 * it calls the command. kCommands joins each Define function to its help texts, and ShellCommands
 * hands the table out.
 */
#include "app/shell_commands.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "app/catalog_command.h"
#include "app/export_command.h"
#include "app/inspect_commands.h"
#include "app/report_command.h"
#include "app/search_commands.h"
#include "app/utility_commands.h"

namespace qb {
namespace {

// The database argument every command takes first.
CLI::Option* AddDatabase(CLI::App& command, std::string& path) {
  // CLI11 fills positionals in the order they are declared, so this call has to come before a
  // command declares its own. `path` is bound by reference and written during the parse, so it
  // must not be a local of the Define function.
  return command.add_option("DB", path, "the database file (.QBW)")->required();
}

// An option given once at most: a second one is wrong arguments, as two answers to one box.
CLI::Option* Once(CLI::Option* option) {
  // Returns the same option, so that excludes and check can be chained on it. With Throw, `--files
  // --files` ends as a parse error and never reaches the run.
  return option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

ShellRun DefineInfo(CLI::App& command) {
  auto db = std::make_shared<std::string>();
  AddDatabase(command, *db);
  // The capture copies the pointer, not the string: *db is still empty at this moment and is read
  // only when the run is called. Capturing the string by value would pass on an empty path.
  return [db] { return InspectInfo(*db); };
}

ShellRun DefineDisks(CLI::App& command) {
  auto db = std::make_shared<std::string>();
  AddDatabase(command, *db);
  return [db] { return InspectDisks(*db); };
}

ShellRun DefineFiles(CLI::App& command) {
  struct Args {
    std::string db, disk;
  };
  // One block holds both strings, so a single shared pointer keeps every bound reference valid.
  auto args = std::make_shared<Args>();
  AddDatabase(command, args->db);
  command.add_option("DISKNAME", args->disk, "the disk's name")->required();
  return [args] { return InspectFiles(args->db, args->disk); };
}

ShellRun DefineSearch(CLI::App& command) {
  struct Args {
    std::string db, name, comment, disk;
    bool files = false;
  };
  auto args = std::make_shared<Args>();
  AddDatabase(command, args->db);
  CLI::Option* name = Once(command.add_option("--name", args->name, "a file-name fragment"));
  CLI::Option* comment = Once(command.add_option("--comment", args->comment, "a comment fragment"));
  CLI::Option* disk = Once(command.add_option("--disk", args->disk, "a disk-name fragment"));
  // CLI11 applies an exclusion in both directions, so these two statements cover all three pairs:
  // name with comment, name with disk, and comment with disk.
  name->excludes(comment)->excludes(disk);
  comment->excludes(disk);
  Once(command.add_flag("--files", args->files, "list the entries found"));
  // The option pointers belong to `command`, so the parser has to be alive still when the run is
  // called.
  return [args, name, comment] {
    // count() tells which option was given, whatever its text: `--comment TAX` counts 0 for name
    // and 1 for comment, which selects kComment. With no option at all the choice falls through to
    // kDiskName, whose text was never written, so the empty check below refuses that case too.
    const Search search = name->count()      ? Search::kFileName
                          : comment->count() ? Search::kComment
                                             : Search::kDiskName;
    // Each branch names a string inside the block, so `text` refers to it without a copy. It must
    // follow the same choice as `search`, or a search would run with another option's text.
    const std::string& text = search == Search::kFileName  ? args->name
                              : search == Search::kComment ? args->comment
                                                           : args->disk;
    // The box's empty answer (Cancel) runs no search: there is nothing to ask for.
    if (text.empty()) return kWrongArguments;
    return SearchCommand(args->db, search, text,
                         args->files ? SearchListing::kFiles : SearchListing::kDisks);
  };
}

ShellRun DefineDuplicates(CLI::App& command) {
  struct Args {
    std::string db;
    bool names = false, files = false, all = false;
  };
  auto args = std::make_shared<Args>();
  AddDatabase(command, args->db);
  CLI::Option* names = Once(command.add_flag("--names", args->names, "the duplicate names"));
  CLI::Option* files = Once(command.add_flag("--files", args->files, "the entries"));
  // Only the two listings exclude each other; --all goes with either of them or stands alone.
  names->excludes(files);
  Once(command.add_flag("--all", args->all, "no limit of 100 pairs"));
  return [args] {
    // At most one of the two flags is set here, so the order of the tests does not matter.
    // `--files --all` gives kFiles without the pair limit, and no flag gives kDisks.
    const SearchListing listing = args->names   ? SearchListing::kNames
                                  : args->files ? SearchListing::kFiles
                                                : SearchListing::kDisks;
    return DuplicatesCommand(args->db, listing, args->all);
  };
}

ShellRun DefineCatalog(CLI::App& command) {
  struct Args {
    CatalogRequest request;
    bool zip = false, no_zip = false;
  };
  auto args = std::make_shared<Args>();
  // The parser writes straight into the request's fields, so only the pair --zip and --no-zip
  // needs translating in the run.
  AddDatabase(command, args->request.database_path);
  // The synopsis allows several sources, so this option does not go through Once. DB is declared
  // earlier and takes the first word.
  command
      .add_option("SOURCE", args->request.sources, "an image, a block device or a folder of images")
      ->required();
  CLI::Option* zip = Once(command.add_flag("--zip", args->zip, "read archive member names"));
  CLI::Option* no_zip =
      Once(command.add_flag("--no-zip", args->no_zip, "read no archive member names"));
  zip->excludes(no_zip);
  Once(command.add_flag("--skip-existing", args->request.skip_existing, "leave catalogued disks"));
  return [args] {
    // There are three cases: --zip stores true, --no-zip stores false, and with neither the field
    // keeps its initial value, which leaves the choice to the configuration as the help page says.
    // An unconditional assignment would turn the third case into --no-zip.
    if (args->zip || args->no_zip) args->request.archive_names = args->zip;
    return CatalogCommand(args->request);
  };
}

ShellRun DefineExport(CLI::App& command) {
  struct Args {
    std::string db;
    bool csv = false, json = false;
  };
  auto args = std::make_shared<Args>();
  AddDatabase(command, args->db);
  CLI::Option* csv = Once(command.add_flag("--csv", args->csv, "RFC 4180 CSV"));
  CLI::Option* json = Once(command.add_flag("--json", args->json, "one JSON document"));
  csv->excludes(json);
  return [args] {
    // The parser has already refused both flags together, so past this line exactly one is set and
    // "not CSV" means JSON.
    if (!args->csv && !args->json) return kWrongArguments;
    return ExportCommand(args->db, args->csv ? ExportFormat::kCsv : ExportFormat::kJson);
  };
}

ShellRun DefineReport(CLI::App& command) {
  auto options = std::make_shared<ReportOptions>();
  AddDatabase(command, options->database_path);
  // The range includes both ends and is checked only on a value that was given; without the option
  // the field keeps its initial value.
  Once(command.add_option("--type", options->type, "the report type, 1 to 5"))
      ->check(CLI::Range(1, 5));
  // Printlines are the report's body lines plus 7, so 7 means no body lines and 60 means 53. The
  // upper end is the largest int16_t, the type the settings use for this figure.
  Once(command.add_option("--lines", options->lines, "printlines per page, 7 to 32767"))
      ->check(CLI::Range(7, 32767));
  Once(command.add_flag("--screen", options->screen, "the screen report's lines"));
  return [options] { return ReportCommand(*options); };
}

ShellRun DefineCompress(CLI::App& command) {
  auto db = std::make_shared<std::string>();
  AddDatabase(command, *db);
  return [db] { return CompressCommand(*db); };
}

ShellRun DefineExpand(CLI::App& command) {
  struct Args {
    std::string db, slots;
  };
  auto args = std::make_shared<Args>();
  AddDatabase(command, args->db);
  // SLOTS stays text, like an input box's answer: a word that is no number passes the parser and
  // is left to ExpandCommand.
  command.add_option("SLOTS", args->slots, "the disk slots in all")->required();
  return [args] {
    // As the input box's empty answer, an empty SLOTS asks for nothing.
    if (args->slots.empty()) return kWrongArguments;
    return ExpandCommand(args->db, args->slots);
  };
}

ShellRun DefineSort(CLI::App& command) {
  struct Args {
    std::string db, key;
  };
  auto args = std::make_shared<Args>();
  AddDatabase(command, args->db);
  // The comparison is exact, since no case-folding filter is given: `NAME` is a parse error.
  command.add_option("KEY", args->key, "name or space")
      ->required()
      ->check(CLI::IsMember({"name", "space"}));
  return [args] {
    // IsMember lets two words through, so anything but `name` is `space`. A third key in that set
    // would sort by space until it had its own case here.
    return SortCommand(args->db, args->key == "name" ? SortKey::kName : SortKey::kSpace);
  };
}

// The rows stand in the order the usage shows. The texts are not derived from the Define
// functions: a changed option, or a limit such as 1 to 5, 7 to 32767 or 100 pairs, has to be
// changed in both places.
constexpr ShellCommand kCommands[] = {
    {"info", "DB", "figures of a database",
     "Prints the slots, the disks in use, the file records, the dead file records and dead\n"
     "bytes, the wasted space and the size of the database, one figure a line.\n",
     DefineInfo},
    {"disks", "DB", "one line per catalogued diskette",
     "Prints the Disk List line of every catalogued diskette, in slot order: name, free\n"
     "space, number of file records.\n",
     DefineDisks},
    {"files", "DB DISKNAME", "one line per file of a diskette",
     "Prints one line per file record of the disk named DISKNAME, in block order: the File\n"
     "List text, the directory, the date and time, the comment, separated by TABs.\n",
     DefineFiles},
    {"search", "DB --name TEXT|--comment TEXT|--disk TEXT [--files]",
     "the disks (or their files) a search finds",
     "Runs the Search menu's Filename, Comment or Diskname search with TEXT as the answer to\n"
     "its box and prints the Disk List it leaves. With --files, one line per entry each disk\n"
     "found shows under the search's filter: the disk name, a TAB, then the fields of a\n"
     "`files` line.\n",
     DefineSearch},
    {"duplicates", "DB [--names|--files] [--all]", "the disks (names, files) with duplicated names",
     "Runs Duplicate Files and prints the Disk List it leaves; --names prints the\n"
     "duplicate-name list, --files the entries. Like the window it records at most 100 pairs\n"
     "and says so on standard error; --all lifts the limit.\n",
     DefineDuplicates},
    {"catalog", "DB SOURCE... [--zip|--no-zip] [--skip-existing]",
     "catalogue diskettes as Add/Update Disks does",
     "Catalogues each diskette into DB as the window's Add/Update Disks does. A SOURCE is an\n"
     "image file, a block device, or a folder of images, taken in name order as the drive\n"
     "changer takes them. A new disk goes to the first free slot; a disk already catalogued\n"
     "is updated with its comments carried over (--skip-existing leaves it as it is); two\n"
     "diskettes with one label: the second updates the first. Archive member names are read\n"
     "with --zip, not with --no-zip, and without either as quillbxd.cfg in the current\n"
     "directory says.\n"
     "Each diskette catalogued gives the window's message on standard output (\"Disk WORK1\n"
     "added to database O.K.\"). One without a label, an unreadable one, a full database:\n"
     "a line naming the image and the reason on standard error, and the next diskette is\n"
     "read; a database that cannot be written ends the run. The status is 1 when any\n"
     "diskette was not catalogued. Nothing is asked and no diskette is written; on a\n"
     "terminal a progress line is shown on standard error.\n",
     DefineCatalog},
    {"export", "DB --csv|--json", "the whole catalogue as CSV or JSON",
     "Prints every file record, in slot order and block order, as UTF-8.\n"
     "--csv: RFC 4180 (CR LF line ends, a field quoted when it holds a comma, a quote, a CR\n"
     "or an LF, quotes doubled) under the header disk,directory,name,date,time,comment; the\n"
     "date as YYYY-MM-DD and the time as HH:MM:SS where the File List shows them, else both\n"
     "empty; the comment empty when there is none.\n"
     "--json: {\"database\": NAME, \"disks\": [{\"name\", \"free_space\" (thousands of\n"
     "bytes, null when unknown), \"files\": [{\"directory\", \"name\", \"date\", \"time\",\n"
     "\"comment\"}]}]}, with null for a date, time or comment the CSV leaves empty.\n"
     "A comment's line breaks stay line breaks.\n",
     DefineExport},
    {"report", "DB [--type N] [--lines N] [--screen]", "a report, as Report to File writes it",
     "Prints the exact bytes Report to File would write (CR LF line ends). --type 1..5 and\n"
     "--lines 7..32767 (the printlines per page) default to quillbxd.cfg in the current\n"
     "directory, else type 1 and 60 lines. With --screen, the screen report's list lines\n"
     "instead, one a line.\n",
     DefineReport},
    {"compress", "DB", "rewrite a database without its dead space",
     "Does what Utilities -- Compress Database does: the database is written anew without\n"
     "the space deleted and updated disks left behind, and the new file takes its place.\n"
     "Prints \"Database NAME compressed O.K.\" on success.\n",
     DefineCompress},
    {"expand", "DB SLOTS", "the same with SLOTS disk slots in all",
     "Does what Utilities -- Expand Database does: the database is written anew with SLOTS\n"
     "disk slots (more than it has, at most 32767). Prints \"Database NAME expanded O.K.\".\n",
     DefineExpand},
    {"sort", "DB name|space", "the disks into slot order by name or free space",
     "Does what Utilities -- Sort Disknames by Name (or by Free Space) does: the disks are\n"
     "put into slot order by name, or by free space, the never-used slots after them.\n"
     "Prints \"Disk name sort complete.\".\n",
     DefineSort},
};

}  // namespace

std::span<const ShellCommand> ShellCommands() {
  // The span points at a table with static lifetime, so callers may keep it and the name and text
  // pointers in it.
  return kCommands;
}

}  // namespace qb
