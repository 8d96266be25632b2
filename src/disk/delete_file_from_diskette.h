// Deleting a file from its diskette (Delete Files mode, or the Del key in the File List): the
// user confirms, the right diskette is asked for until its label is read, the file is deleted
// as DOS deletes it, and the diskette is catalogued again so that the database matches it.
#pragma once

#include "disk/catalog_window.h"
#include "prompt/prompter.h"
#include "session/session.h"

namespace qb {

// Deletes the file of record `record_number` (1-based, the row map's number) of the disk in
// `slot` from the diskette in the data drive, then rewrites that disk's block in place without
// the record and updates the disk (no question asked). `record_number` 0 (no selected row)
// does nothing. A changer first puts in the image labelled with the disk's name, when it has
// one; else each OK at "Prepare to Delete File" loads its next diskette.
void DeleteFileFromDiskette(Session& session, Prompter& prompter, CatalogWindow& window, int slot,
                            int record_number);

}  // namespace qb
