// Member names of the archive files on a diskette (ZIP, ARC, PAK, LZH, ZOO), read from each
// archive's own directory structures without extracting anything. The cataloguing walk calls
// IsArchiveName for every catalogued file and, while the archive switch is on, ReadArchiveNames
// with an opener for the directory being walked; each name returned becomes a member record
// right after the archive's own record.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "disk/archive/archive_input.h"
#include "prompt/prompter.h"

namespace qb::archive {

enum class ArchiveKind { kNone, kZip, kArc, kPak, kLzh, kZoo };

inline constexpr size_t kMaxArchiveNames = 500;  // names kept per archive
inline constexpr size_t kMemberNameWidth = 12;   // a member record's name field

// Whether a catalogued file is read as an archive: its name, trailing blanks removed, ends in
// "ZIP", "ARC", "LZH", "PAK" or "ZOO" (upper case, as DOS gives names).
bool IsArchiveName(std::string_view file_name);

// The name the archive is opened under: cut after the first "." and the three characters that
// follow it; without a ".", its first three characters.
std::string CutArchiveName(std::string_view file_name);

// The reader a cut name selects: its last three characters, upper-cased.
ArchiveKind ArchiveKindOf(std::string_view cut_name);

// Opens the named file (a plain name in the directory being walked) for reading only. Throws
// qb::IoError when it cannot; the returned input closes the file when destroyed.
using ArchiveOpener = std::function<std::unique_ptr<ArchiveInput>(const std::string& name)>;

// The whole step for one catalogued file, `file_name` being its record's name without trailing
// blanks: shows "Extracting filenames from archive file ..." in MESSAGE, cuts the name, opens
// the cut name through `open` and runs the reader of its kind. Returns the
// member names in archive order, at most 500, each exactly 12 characters (blank-padded); empty
// for an unknown kind, a file that cannot be opened, or an empty file. A ZIP archive without an
// end record shows the "ZIP Extract Problem" message. Damaged archives give the names read
// before the damage; read failures end the walk the same way.
std::vector<std::string> ReadArchiveNames(const std::string& file_name, const ArchiveOpener& open,
                                          Prompter& prompter);

// The reader of one kind over an open archive (what ReadArchiveNames runs after opening it);
// `cut_name` is used only in the ZIP message. Same result and guarantees as above.
std::vector<std::string> ArchiveMemberNames(ArchiveKind kind, const std::string& cut_name,
                                            ArchiveInput& input, Prompter& prompter);

}  // namespace qb::archive
