#include "disk/restore_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

#include "base/cp437.h"
#include "base/text.h"
#include "disk/catalogued_diskette.h"
#include "disk/diskette_files.h"
#include "disk/drive_problem.h"
#include "disk/plain_name.h"
#include "platform/fat/fat_file.h"
#include "platform/fat/fat_name.h"
#include "platform/host/binary_file.h"
#include "platform/host/dos_names.h"
#include "platform/host/io_error.h"
#include "platform/host/new_file.h"

namespace qb {
namespace {

constexpr size_t kBlockSize = 2048;
constexpr char kCannotOpen[] = "Can't open source or target file.  Wrong disk?";
constexpr char kCancelled[] = "Restore File function cancelled.";

// A folder of the target's name: the copy could never be renamed over it.
bool IsFolder(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Why the file must not take `target`'s name: the program needs what is there (the open
// database, the configuration file it reads at start). Empty when nothing stops it.
std::string WhyNotReplaced(const Session& session, const std::string& target,
                           const std::string& file_name) {
  const BinaryFile& database = session.database.file();
  if (database.is_open() && SameFile(target, database.path())) {
    return "File " + file_name +
           " would replace the open database.  Open another database before restoring a file "
           "in its place.";
  }
  // The configuration file is found case-blind, so a new file of another case would be read
  // in its place as well.
  const size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  if (SameFile(target, FindDosName(kConfigurationFileName)) ||
      (ToUpper(file_name) == ToUpper(kConfigurationFileName) && SameFile(directory, "."))) {
    return "File " + file_name + " would replace the configuration file " + kConfigurationFileName +
           ".  Restore it to another directory.";
  }
  return "";
}

// The progress after `blocks` blocks of a file of `length` bytes: " 40% complete.".
std::string ProgressText(uint64_t blocks, uint64_t length) {
  const uint64_t percent = std::min<uint64_t>(kBlockSize * blocks * 100 / length, 100);
  return " " + std::to_string(percent) + "% complete.";
}

}  // namespace

std::string RestoreStatusText(std::string_view file_name, std::string_view path) {
  if (file_name.empty()) return "No file to restore.";
  if (path.empty()) return "Select path to restore to.";
  return "Ready to restore file.";
}

std::string RestoreTargetFile(const std::string& target_directory, const std::string& file_name) {
  const std::string host_name = Cp437ToUtf8(file_name);
  if (!target_directory.empty() && target_directory.back() == '/') {
    return target_directory + host_name;
  }
  return target_directory + "/" + host_name;
}

void RestoreFile(Session& session, Prompter& prompter, const RestoreRequest& request,
                 const RestoreStatus& status) {
  const std::string& name = request.file_name;
  if (name.empty()) return;
  // The target directory is the host's (UTF-8); the screen shows CP437.
  const std::string shown_directory = Utf8ToCp437(request.target_directory);
  const std::string question = "Proceed with restoring file:   " + name + kParagraphBreak +
                               std::string(10, ' ') + "on diskette:   " + request.disk_name +
                               kParagraphBreak + std::string(10, ' ') +
                               "to directory:   " + shown_directory;
  if (prompter.MessageBox(question, "Restore File?", Buttons::kOkCancel, Icon::kNone) !=
      Answer::kOk) {
    return;
  }
  // The name and directory come from the diskette: joined to paths only when plain.
  const bool plain = IsPlainName(name) && IsPlainDirectoryPath(request.directory);
  const std::string target_path = RestoreTargetFile(request.target_directory, name);
  if (plain) {
    const std::string refusal = WhyNotReplaced(session, target_path, name);
    if (!refusal.empty()) {
      prompter.Bell();
      prompter.MessageBox(refusal, "", Buttons::kOk, Icon::kExclamation);
      prompter.SetMessage(kCancelled);
      return;
    }
    if (FileExists(target_path) && !IsFolder(target_path)) {
      prompter.Bell();
      const Answer answer = prompter.MessageBox(
          "A file named " + name + " already exists in " + shown_directory + "." + kParagraphBreak +
              "Do you want to replace it with the file from the diskette?",
          "Replace " + name + "?", Buttons::kYesNoFocusNo, Icon::kQuestion);
      if (answer != Answer::kYes) {
        prompter.SetMessage(kCancelled);
        return;
      }
    }
  }
  prompter.SetBusy(true);
  status("Restoring the file.");

  const std::string& drive = session.settings.data_drive;
  const bool disk_in_drive = PutInDisketteOf(session.drives, drive, request.disk_name);
  std::unique_ptr<fat::FatFile> source;
  std::optional<NewFile> target;
  if (plain && !IsFolder(target_path) &&
      OpenDisketteFile(session.drives, drive + request.directory + name, source) == 0) {
    try {
      target.emplace(target_path);
    } catch (const IoError&) {
    }
  }
  if (!target) {
    prompter.Bell();
    if (!disk_in_drive && session.drives.IsChanger(drive.empty() ? '\0' : drive[0])) {
      prompter.SetMessage(NoImageLabelledText(drive, request.disk_name));
    } else {
      NoteDriveProblem(session.drives, prompter, drive);
    }
    status(kCannotOpen);
    prompter.SetBusy(false);
    return;
  }

  try {
    const uint64_t length = source->Size();
    uint8_t block[kBlockSize];
    uint64_t offset = 0;
    for (uint64_t blocks = 1; offset < length; ++blocks) {
      const size_t n = source->ReadAt(offset, block, kBlockSize);
      if (n == 0) throw IoError("the diskette file ends early", EIO);
      target->WriteAt(static_cast<int64_t>(offset) + 1, block, n);
      offset += n;
      status(ProgressText(blocks, length));
      prompter.ProcessPendingEvents();
    }
    // The diskette's date and time, as mcopy -m keeps them; a date DOS could not hold leaves
    // the time of the copy.
    if (const std::optional<std::time_t> when = fat::TimeFromDosStamp(source->stamp())) {
      target->SetModificationTime(*when);
    }
    target->Commit(/*replace_existing=*/true);
  } catch (const IoError&) {
    prompter.Bell();
    prompter.SetMessage("Unable to restore " + name + " to path " + shown_directory +
                        ".  Probable disk full or disk error.");
    prompter.SetBusy(false);
    return;
  }
  prompter.SetMessage("File " + name + " restored to path " + shown_directory + " O.K.");
  status("Restore operation completed O.K.");
  prompter.SetBusy(false);
}

}  // namespace qb
