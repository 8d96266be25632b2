// UpdateDisk: catalogues the diskette in the data drive under one disk name. A disk in use of
// that name is replaced (its comments carried over, its old block counted as dead); a new name
// takes the first free slot. Used by Add/Update Disks and after deleting a file from a diskette.
#pragma once

#include <cstdint>
#include <string>

#include "disk/catalog_window.h"
#include "prompt/prompter.h"
#include "session/session.h"

namespace qb {

// The titles of UpdateDisk's boxes.
inline constexpr char kUpdateExistingTitle[] = "Update Existing Diskette?";
inline constexpr char kDatabaseFullTitle[] = "Quillbox Database Full!";

// `label` is the 11-character disk name. When the question "Update Existing Diskette?" is asked
// (a disk in use of that name, Delete Files mode off), `answer` receives the button pressed;
// otherwise it is left as it was. On No and Cancel nothing is written.
//
// The block is written before the slot that points to it, and the dead counters last; a write
// that fails puts the file back as it was (appended bytes cut off, slot and counters rewritten)
// and leaves "Unable to write to database " + path + "." in MESSAGE. A diskette with more than
// 32,767 files and archive members keeps its first 32,767, and MESSAGE says so; so it does
// for directories left out because their paths are longer than a header holds.
void UpdateDisk(Session& session, Prompter& prompter, CatalogWindow& window,
                const std::string& label, Answer& answer);

// The free space a disk record stores: free bytes / 1000, halves to even; -1 above 32,767; 0
// when the free space could not be read (-1).
int16_t StoredFreeSpace(int32_t free_bytes);

// The note added to the closing message when the record limit cut the catalogue short.
inline constexpr char kRecordLimitNote[] =
    "  Only its first 32767 files and archive members were catalogued: a disk holds no more.";

}  // namespace qb
