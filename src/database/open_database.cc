#include "database/open_database.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "base/cp437.h"
#include "base/numbers.h"
#include "database/convert_database.h"
#include "database/database_layout.h"
#include "database/read_only.h"
#include "database/slot_scan.h"
#include "platform/host/dos_names.h"
#include "platform/host/io_error.h"
#include "platform/host/write_access.h"

namespace qb {
namespace {

constexpr char kErrorTitle[] = "Quillbox Database Error";
// The first read of a database: the header and the slots of a few hundred disks.
constexpr int64_t kFirstRead = 16 * 1024;

// Fills the disk table, the orders and the counts from the header and slot bytes, checking
// each slot against the current layout as it goes (one pass over the slots); false when the
// file does not fit it, or when the total file records does not fit its int32 (only a damaged
// file gets there).
bool TakeSlots(std::span<const uint8_t> start, int64_t length, Database& database) {
  if (start.size() < static_cast<size_t>(kHeaderSize)) return false;
  const DatabaseHeader header = DecodeHeader(start.data());
  const int slots = header.slot_count;
  if (slots < 1 || DataAreaPosition(slots) - 1 > static_cast<int64_t>(start.size())) return false;
  const int64_t data_start = DataAreaPosition(slots);
  database.slot_count = header.slot_count;
  database.dead_file_records = header.dead_file_records;
  database.dead_bytes = header.dead_bytes;
  // The bytes read are the disk table: the slots are checked where they lie.
  database.disks.TakeRecords(kHeaderSize, slots);
  database.in_use_order.resize(slots);
  const SlotScan scan =
      ScanSlots(database.disks.begin(), slots, data_start, length, database.in_use_order.data());
  if (!scan.fits || scan.total_file_records > std::numeric_limits<int32_t>::max()) return false;
  database.in_use_order.resize(scan.in_use);
  database.total_file_records = static_cast<int32_t>(scan.total_file_records);
  database.disks_in_use_count = static_cast<int16_t>(database.in_use_order.size());
  database.display_order = database.in_use_order;
  database.display_count = database.disks_in_use_count;
  return true;
}

void CloseQuietly(BinaryFile& file) {
  try {
    file.Close();
  } catch (const IoError&) {
    // Every write was checked when it was made; a late error changes nothing for the next open.
  }
}

}  // namespace

int32_t WastedSpacePercentage(int64_t length, int16_t slot_count, int16_t disks_in_use,
                              int32_t dead_file_records, int32_t dead_bytes) {
  const int64_t data_area = length - DataAreaPosition(slot_count) + 1;
  if (disks_in_use == 0 || data_area == 0) return 0;
  const auto product =
      static_cast<int32_t>(static_cast<uint32_t>(dead_file_records) * uint32_t{20});
  const double percentage =
      (static_cast<double>(product) + dead_bytes) / static_cast<double>(data_area) * 100;
  if (const std::optional<int32_t> rounded = RoundToInt32(percentage)) return *rounded;
  return percentage > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

int32_t SizeInK(int64_t length) {
  const std::optional<int32_t> size = RoundToInt32(static_cast<double>(length) / 1024);
  return size ? std::max<int32_t>(*size, 2) : std::numeric_limits<int32_t>::max();
}

void ClearDatabase(Database& database) {
  CloseQuietly(database.file_);
  ++database.file_generation_;
  // Empty, but the lists keep their memory for the next open.
  database.slot_count = 0;
  database.dead_file_records = 0;
  database.dead_bytes = 0;
  database.disks.clear();
  database.disks_in_use_count = 0;
  database.in_use_order.clear();
  database.display_order.clear();
  database.display_count = 0;
  database.total_file_records = 0;
  database.wasted_space_percentage = 0;
  database.size_in_k = 0;
  database.read_only_reason.clear();
}

void SetNoDatabase(DatabaseSession& session) {
  session.database_name.clear();
  session.database_path.clear();
  ClearDatabase(session.database);
}

ReadOutcome ReadDatabase(const std::string& path, BinaryFile::Mode mode, Database& database) {
  // The lists are overwritten in place on success (reopening after every change is common).
  CloseQuietly(database.file_);
  ++database.file_generation_;
  database.read_only_reason.clear();
  try {
    BinaryFile file = BinaryFile::Open(path, mode);
    const int64_t length = file.Length();
    // Into the disk table's own memory: the header with the first slots, then the rest of the
    // slots the header announces, so a small database costs a small read.
    size_t size = 0;
    uint8_t* bytes = nullptr;
    const auto read_up_to = [&](int64_t end) {
      const auto wanted = static_cast<size_t>(std::min(end, length));
      if (wanted <= size) return;
      bytes = database.disks.ReadBuffer(wanted);
      file.ReadAt(static_cast<int64_t>(size) + 1, bytes + size, wanted - size);
      size = wanted;
    };
    read_up_to(kFirstRead);
    const int slots = size >= static_cast<size_t>(kHeaderSize) ? DecodeHeader(bytes).slot_count : 0;
    if (slots >= 1) read_up_to(DataAreaPosition(slots) - 1);
    if (!TakeSlots(std::span<const uint8_t>(bytes, size), length, database)) {
      // Telling an earlier format apart takes the longest possible slot area.
      read_up_to(kMaxSlotAreaSize);
      const std::span<const uint8_t> start(bytes, size);
      const bool earlier = ClassifyDatabase(start, length) == FileLayout::kEarlier;
      ClearDatabase(database);
      return earlier ? ReadOutcome::kEarlierFormat : ReadOutcome::kUnreadable;
    }
    database.wasted_space_percentage =
        WastedSpacePercentage(length, database.slot_count, database.disks_in_use_count,
                              database.dead_file_records, database.dead_bytes);
    database.size_in_k = SizeInK(length);
    database.file_ = std::move(file);
    return ReadOutcome::kOpened;
  } catch (const IoError&) {
    ClearDatabase(database);
    return ReadOutcome::kUnreadable;
  }
}

namespace {

bool OpenDatabaseFile(DatabaseSession& session, Prompter& prompter, bool may_convert) {
  prompter.SetBusy(true);
  // Messages name the path as configured (in the code page, as the screen shows it); the file
  // is the one a case-blind lookup finds.
  const std::string path = Utf8ToCp437(session.database_path);
  const std::string file_path = FindDosName(session.database_path);
  ReadOutcome outcome = ReadDatabase(file_path, BinaryFile::Mode::kReadWrite, session.database);
  if (outcome == ReadOutcome::kUnreadable) {
    // A file the user may read but not write is opened for reading, and every change refused.
    if (std::string why = WhyNotWritable(file_path); !why.empty()) {
      outcome = ReadDatabase(file_path, BinaryFile::Mode::kReadOnly, session.database);
      if (outcome == ReadOutcome::kOpened) {
        session.database.read_only_reason = std::move(why);
        prompter.SetMessage(ReadOnlyText(session) + kParagraphBreak +
                            "Nothing in it can be added, changed or deleted.");
      }
    }
  }
  if (outcome == ReadOutcome::kOpened) {
    prompter.SetBusy(false);
    return true;
  }
  if (!may_convert && outcome == ReadOutcome::kEarlierFormat) outcome = ReadOutcome::kUnreadable;
  prompter.Bell();
  std::string first_part;
  if (outcome == ReadOutcome::kEarlierFormat) {
    const Answer answer = prompter.MessageBox(
        "Unable to open database " + path + "." + kParagraphBreak +
            "It appears that this database is from an earlier version of Quillbox." +
            kParagraphBreak +
            "Do you want to convert this database to the format required for this version of "
            "Quillbox?" +
            kParagraphBreak +
            "(If you respond Yes your old database will be saved with extension QBW changed to "
            "QBZ.)",
        kErrorTitle, Buttons::kYesNo, Icon::kQuestion);
    if (answer == Answer::kYes) {
      prompter.SetMessage("Converting the database " + path + " to new format." + kParagraphBreak +
                          "Please wait...");
      prompter.ProcessPendingEvents();
      try {
        ConvertDatabase(file_path);
        const std::string title = "Database " + path + " converted O.K.";
        prompter.MessageBox(
            "Database " + path +
                " has been successfully converted to the format required by this version of "
                "Quillbox for DOS." +
                kParagraphBreak + "The old database " + path +
                " has been given the extension QBZ." + kParagraphBreak +
                "Quillbox for DOS will now open database " + path + ".",
            title, Buttons::kOk, Icon::kInformation);
        prompter.SetMessage(title);
        const bool opened = OpenDatabaseFile(session, prompter, /*may_convert=*/false);
        prompter.SetBusy(false);
        return opened;
      } catch (const IoError&) {
        prompter.SetMessage("Error converting database " + path + ".");
        first_part = "Error encountered converting database " + path + "." + kParagraphBreak +
                     "Check for disk full, corrupted database, etc." + kParagraphBreak;
      }
    }
  } else {
    first_part = "Error opening or reading database " + path + "." + kParagraphBreak;
  }
  prompter.MessageBox(first_part + "Please select a different database for use.", kErrorTitle,
                      Buttons::kOk, Icon::kExclamation);
  SetNoDatabase(session);
  prompter.SetBusy(false);
  return false;
}

}  // namespace

bool OpenDatabase(DatabaseSession& session, Prompter& prompter) {
  return OpenDatabaseFile(session, prompter, /*may_convert=*/true);
}

void AddToInUseOrder(Database& database, int16_t slot) {
  std::vector<int16_t>& order = database.in_use_order;
  const auto at = std::lower_bound(order.begin(), order.end(), slot);
  if (at != order.end() && *at == slot) return;
  order.insert(at, slot);
  database.disks_in_use_count = static_cast<int16_t>(order.size());
}

}  // namespace qb
