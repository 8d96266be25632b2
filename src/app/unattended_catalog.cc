/*
 * Answers the boxes of Add/Update Disks by fixed rules and reports what became of each diskette. A
 * load box closes the previous diskette and starts the next, whose outcome is then set by
 * DiskListChanged, Fail or a skip. Group opens an edit shared by several diskettes, and Say holds
 * lines while it is open; CommitGroup prints them as they are, GiveUpGroup turns the successes
 * among them into failures. BeginSource has to precede a source's boxes, and Finish has to end the
 * run, since it commits the last group.
 */
#include "app/unattended_catalog.h"

#include "base/cp437.h"
#include "base/text.h"
#include "database/records.h"
#include "disk/add_update_disks.h"
#include "disk/disk_services.h"
#include "disk/update_disk.h"
#include "platform/fat/dos_errors.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

// SetMessage finds the label by this exact wording, so both parts must stay in step with the
// MESSAGE text.
constexpr char kUpdating[] = "Updating diskette ";
constexpr char kUpdatingEnd[] = " in data base...";
// A carriage return goes back only to the start of the current row, so a progress line that
// wrapped could not be overwritten.
constexpr size_t kProgressColumns = 79;

// A box's text on one line: its line and paragraph breaks as single blanks.
std::string OneLine(const std::string& text) {
  std::string line;
  for (char ch : text) {
    // A break or blank is dropped at the start or after another blank: "A", two CR LF pairs and
    // "B" become "A B".
    const bool gap = ch == '\r' || ch == '\n' || ch == ' ';
    if (gap && (line.empty() || line.back() == ' ')) continue;
    line += gap ? ' ' : ch;
  }
  return std::string(TrimRight(line));
}

// At most `columns` characters of a UTF-8 text.
std::string Columns(const std::string& text, size_t columns) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. The cut falls before
    // the first byte of the character after the limit, so none is split: two columns of "aéb" keep
    // the three bytes of "aé".
    if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80 && count++ == columns) {
      return text.substr(0, i);
    }
  }
  return text;
}

size_t ColumnCount(const std::string& text) {
  size_t count = 0;
  for (char ch : text) count += (static_cast<uint8_t>(ch) & 0xC0) != 0x80;
  return count;
}

// The label UpdateDisk works on, read again for a message: the boxes name no diskette.
std::string LabelInDrive(Session& session) {
  std::string label(kDiskNameWidth, ' ');
  int length = 0;
  ReadVolumeLabel(session.drives, session.settings.data_drive, label, length);
  return Cp437ToUtf8(TrimRight(label));
}

}  // namespace

UnattendedCatalog::UnattendedCatalog(Session& session, bool skip_existing, int total,
                                     std::FILE* progress)
    : session_(session), skip_existing_(skip_existing), total_(total), progress_(progress) {}

void UnattendedCatalog::BeginSource(const std::string& source, int diskettes) {
  source_ = source;
  left_in_source_ = diskettes;
}

void UnattendedCatalog::Finish() {
  // EndDiskette comes first because it can still record a failure or give up the group;
  // CommitGroup then settles whatever group is left.
  EndDiskette();
  CommitGroup();
  ClearProgress();
  if (stopped_ && placed_ < total_) {
    Say(stderr, "Stopped: " + std::to_string(total_ - placed_) + " of " + std::to_string(total_) +
                    " diskettes not read.");
  }
}

void UnattendedCatalog::Failed(const std::string& name, const std::string& reason) {
  Say(stderr, name + ": " + reason);
  ++failures_;
}

std::string UnattendedCatalog::DisketteName() const {
  const std::string image = session_.drives.LoadedImage(session_.settings.data_drive[0]);
  return image.empty() ? source_ : image;
}

void UnattendedCatalog::Fail(const std::string& reason) {
  Failed(DisketteName(), reason);
  outcome_ = Outcome::kFailed;
}

std::string UnattendedCatalog::LabelProblem() {
  std::string label(kDiskNameWidth, ' ');
  int length = 0;
  const int error = ReadVolumeLabel(session_.drives, session_.settings.data_drive, label, length);
  switch (error) {
    // The label could be read, so the box was raised for what it says and not for a drive error.
    case 0:
      return "its label " + Cp437ToUtf8(TrimRight(label)) +
             " marks a free slot in a database; not catalogued.";
    case dos::kNoMoreFiles:
      return "the diskette has no volume label; not catalogued (label it first).";
    case dos::kDriveNotReady:
      return "cannot be read (no such image, or no diskette in the drive); not catalogued.";
    case dos::kGeneralFailure:
      return "not a FAT diskette, or its structures are damaged; not catalogued.";
    case dos::kReadFault:
      return "read fault; not catalogued.";
    default:
      return "cannot be read (DOS error " + std::to_string(error) + "); not catalogued.";
  }
}

Answer UnattendedCatalog::MessageBox(const std::string& text, const std::string& title,
                                     Buttons buttons, Icon) {
  if (title == kLoadDisketteTitle) {
    // Runs before the test below because it can set stopped_, which must keep the next diskette
    // from being placed.
    EndDiskette();
    if (stopped_ || left_in_source_ == 0) return Answer::kCancel;
    --left_in_source_;
    ++placed_;
    outcome_ = Outcome::kReading;
    label_.clear();
    return Answer::kOk;
  }
  if (title == kUnreadableLabelTitle) {
    Fail(LabelProblem());
    return Answer::kCancel;  // skip it: an unattended run writes no label
  }
  if (title == kUpdateExistingTitle) {
    if (!skip_existing_) return Answer::kYes;
    Say(stdout, "Disk " + LabelInDrive(session_) + " is in the database: skipped.");
    // Without this outcome EndDiskette would take the skipped diskette for a failed write and give
    // up the group.
    outcome_ = Outcome::kSkipped;
    return Answer::kNo;
  }
  if (title == kDatabaseFullTitle) {
    Fail("Disk " + LabelInDrive(session_) + " not added: the database is full.");
    return Answer::kOk;
  }
  // What else a run may show says what happened on the way (an archive whose names cannot
  // be read); it is passed on and declined.
  Say(stderr, DisketteName() + ": " + Cp437ToUtf8(OneLine(text)));
  return EscapeAnswer(buttons);
}

void UnattendedCatalog::SetMessage(const std::string& text) {
  message_ = text;
  if (text.starts_with(kUpdating) && text.ends_with(kUpdatingEnd)) {
    // sizeof counts the closing NUL, hence the - 1. For "Updating diskette WORK1 in data base..."
    // the parts are 18 and 16 of 39 characters, so 5 are taken from position 18: WORK1.
    label_ = Cp437ToUtf8(text.substr(
        sizeof kUpdating - 1, text.size() - (sizeof kUpdating - 1) - (sizeof kUpdatingEnd - 1)));
    DrawProgress(label_, 0);
  }
}

void UnattendedCatalog::DiskListChanged() {
  outcome_ = Outcome::kCatalogued;
  if (group_) ++group_diskettes_;
  // MESSAGE must already hold the closing text. The diskette's name goes along so that GiveUpGroup
  // can report it if the group is lost.
  Say(stdout, Cp437ToUtf8(message_), DisketteName());
}

std::optional<CatalogGroup> UnattendedCatalog::Group() {
  if (!group_ && !stopped_ && session_.HasDatabase()) {
    try {
      group_.emplace(session_.database, DatabaseEdit::SlotWrites::kAtCommit);
    } catch (const IoError&) {
      return std::nullopt;  // the disk's own edit meets the same refusal and reports it
    }
    group_diskettes_ = 0;
    group_began_ = std::chrono::steady_clock::now();
    // Built with the first group and kept for the later ones.
    if (!lookup_) lookup_.emplace(session_.database);
  }
  if (!group_) return std::nullopt;
  // The pointers lead into this object's members; the edit's is good only until the group is
  // committed or given up.
  return CatalogGroup{&*group_, &*lookup_};
}

std::string UnattendedCatalog::WriteFailure() const {
  return "Unable to write to database " + session_.database_path + ".";
}

void UnattendedCatalog::Say(std::FILE* to, const std::string& text, const std::string& catalogued) {
  held_.push_back({to, text, catalogued});
  if (!group_) ReleaseLines();
}

void UnattendedCatalog::ReleaseLines() {
  if (held_.empty()) return;
  // The progress line has no line break, so a report printed without clearing it would run on from
  // its text.
  ClearProgress();
  for (const HeldLine& line : held_) {
    std::fputs((line.text + "\n").c_str(), line.to);
    std::fflush(line.to);
  }
  held_.clear();
}

void UnattendedCatalog::CommitGroup() {
  if (group_) {
    try {
      group_->Commit();
    } catch (const IoError&) {
      GiveUpGroup();
      return;
    }
    // Ends the group, so that the next call of Group opens a new one.
    group_.reset();
  }
  ReleaseLines();
}

void UnattendedCatalog::GiveUpGroup() {
  // Destroying the edit without a commit undoes it.
  group_.reset();
  for (HeldLine& line : held_) {
    // Skips and failures stay as they were worded. With two catalogued lines and one skip held,
    // two lines are rewritten and failures_ grows by 2.
    if (line.catalogued.empty()) continue;
    line = {stderr, line.catalogued + ": " + WriteFailure(), ""};
    ++failures_;
  }
  stopped_ = true;
  ReleaseLines();
}

void UnattendedCatalog::CatalogProgress(size_t records) {
  DrawProgress(label_, records);
}

void UnattendedCatalog::EndDiskette() {
  if (outcome_ == Outcome::kReading) {
    // UpdateDisk began and ended without a disk written: its MESSAGE says why (the database
    // could not be written, and the group with this disk undone), and nothing more is tried.
    Fail(Cp437ToUtf8(message_.empty() ? "not catalogued." : message_));
    GiveUpGroup();
  }
  // Finish calls this again after the last box; the reset keeps it from reporting the same
  // diskette twice.
  outcome_ = Outcome::kNone;
  // Checked between diskettes, so a group is never committed in the middle of one.
  if (group_ && (group_diskettes_ >= kGroupDiskettes ||
                 std::chrono::steady_clock::now() - group_began_ >= kGroupTime)) {
    CommitGroup();
  }
  if (!stopped_ && !session_.HasDatabase()) {
    Failed(session_.database_path, "the database could not be read again; nothing more tried.");
    stopped_ = true;
  }
}

void UnattendedCatalog::DrawProgress(const std::string& label, size_t records) {
  if (progress_ == nullptr) return;
  const std::string text =
      Columns("diskette " + std::to_string(placed_) + " of " + std::to_string(total_) + ": " +
                  DisketteName() + " " + label + ", " + std::to_string(records) + " files",
              kProgressColumns);
  const size_t width = ColumnCount(text);
  std::string line = "\r" + text;
  // A shorter text leaves the old tail on screen: going from 50 columns to 46 adds 4 blanks, then
  // draws the text again so that the cursor ends behind it.
  if (width < progress_width_) line += std::string(progress_width_ - width, ' ') + "\r" + text;
  progress_width_ = width;
  std::fputs(line.c_str(), progress_);
  std::fflush(progress_);
}

void UnattendedCatalog::ClearProgress() {
  if (progress_ == nullptr || progress_width_ == 0) return;
  std::fputs(("\r" + std::string(progress_width_, ' ') + "\r").c_str(), progress_);
  std::fflush(progress_);
  progress_width_ = 0;
}

}  // namespace qb
