/*
 * Builds the whole empty database image in memory, then writes it in one call and commits it under
 * its final name. Failures, a bad slot count included, reach the one handler as an IoError, which
 * tells the user and leaves the result false.
 */
#include "database/create_database.h"

#include <cerrno>
#include <vector>

#include "database/records.h"
#include "platform/host/io_error.h"
#include "platform/host/new_file.h"

namespace qb {

bool CreateDatabase(const std::string& directory, int16_t slot_count, const std::string& file_name,
                    Prompter& prompter) {
  prompter.SetBusy(true);
  bool created = false;
  try {
    if (slot_count < 1) throw IoError("a database needs at least one slot", EINVAL);
    // Positions are 1-based, so the data area's position less one is the file size: 2 slots give
    // 76 bytes.
    std::string bytes(DataAreaPosition(slot_count) - 1, '\0');
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    EncodeHeader({slot_count, 0, 0}, data);
    const DiskRecord never_used;
    for (int k = 1; k <= slot_count; ++k) EncodeDiskRecord(never_used, data + SlotPosition(k) - 1);
    // Named only when complete, so neither a failure nor a kill leaves a partial file behind.
    NewFile file(directory + "/" + file_name);
    file.WriteAt(1, bytes.data(), bytes.size());
    file.Commit(/*replace_existing=*/true);
    created = true;
  } catch (const IoError&) {
    prompter.Bell();
    prompter.MessageBox(" Unable to create database--probable disk full.", "Error",
                        Buttons::kOkCancel, Icon::kNone);
  }
  prompter.SetBusy(false);
  return created;
}

}  // namespace qb
