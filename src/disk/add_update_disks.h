// The Add/Update Disks command: asks for one diskette after another and catalogues each
// under its volume label (a diskette without one is labelled first), until the user cancels.
#pragma once

#include "disk/catalog_window.h"
#include "disk/volume_labels.h"
#include "prompt/prompter.h"
#include "session/session.h"

namespace qb {

// The titles of the command's boxes, by which an unattended run tells them apart.
inline constexpr char kLoadDisketteTitle[] = "Load Diskette for Update";
inline constexpr char kUnreadableLabelTitle[] = "Unable to Read Volume Label";

// Each OK at "Place a disk" loads the next diskette of a changer. Returns kFocusDiskList when
// the user ends the command (Cancel at that prompt, or at "Update Existing Diskette?"), and
// kStay when no database is open.
CommandEnd AddUpdateDisks(Session& session, Prompter& prompter, CatalogWindow& window);

}  // namespace qb
