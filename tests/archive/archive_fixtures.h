// Fixtures for the archive readers: archives built byte by byte (ZOO, PAK and the hostile
// cases), the names the peer tools list, and a short way to run one reader over bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disk/archive/archive_names.h"
#include "support/scripted_prompter.h"

namespace qb::archive::testing {

// Our reader of `kind` over `bytes`, names with their padding removed. ZIP messages go to
// `prompter` when given (which must hold the answers); otherwise none may be shown.
std::vector<std::string> NamesOf(ArchiveKind kind, const std::string& bytes,
                                 qb::testing::ScriptedPrompter* prompter = nullptr);

// The member-name rule, applied to a peer's full list: names above 12 characters lose their
// folder part up to the last `separator` ('\0': none), all are cut to 12, and empty ones are
// left out.
std::vector<std::string> AsMemberNames(const std::vector<std::string>& listed, char separator);

// The first `count` names (all of them when fewer).
std::vector<std::string> First(const std::vector<std::string>& names, size_t count);

// Peer listings in archive order, names as the tool prints them.
std::vector<std::string> UnzipNames(const std::string& zip_path);    // unzip -Z1
std::vector<std::string> ArcNames(const std::string& arc_path);      // arc l
std::vector<std::string> NomarchNames(const std::string& arc_path);  // nomarch -l (lower case)
std::vector<std::string> LhaNames(const std::string& lzh_path);      // lha l, "/" as "\"

// Little-endian helpers for building headers.
std::string U16(uint16_t v);
std::string U32(uint32_t v);

// One ARC/PAK member: marker, method, 13-byte name field, sizes; method 1 has the old 25-byte
// header. `name_field` is used as given when it is 13 bytes long, else NUL-padded to 13.
std::string ArcMember(uint8_t method, const std::string& name_field, const std::string& data);
std::string ArcMemberWithSize(uint8_t method, const std::string& name_field, uint32_t packed_size);
inline std::string ArcEnd() {
  return std::string("\x1a\x00", 2);
}

// ZOO: the archive header, entries chained in order, and the closing entry. Type 1 (Zoo 1.x)
// uses the 34-byte header and 51-byte entries.
struct ZooMember {
  std::string name;
  std::string data;
  bool deleted = false;
};
std::string ZooArchive(const std::vector<ZooMember>& members, int entry_type = 2);
// One type-2 entry at a given place, with its next-entry offset as given.
std::string ZooEntry(const std::string& name, uint32_t next, uint32_t data_offset = 0);
std::string ZooHeader(uint32_t first_entry = 42);

// LZH headers of each level with stored data; `directory` uses FFh separators (levels 1, 2).
std::string LzhLevel0(const std::string& name, const std::string& data);
std::string LzhLevel1(const std::string& name, const std::string& directory,
                      const std::string& data);
std::string LzhLevel2(const std::string& name, const std::string& directory,
                      const std::string& data);

// A ZIP built by hand: one central header per name (no data), then the end record.
std::string ZipArchive(const std::vector<std::string>& names);

}  // namespace qb::archive::testing
