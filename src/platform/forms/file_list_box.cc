/*
 * Lists the files of one directory that match a set of DOS patterns. Fill is the common path for a
 * new directory, a new pattern and a reload: it rebuilds the visible lines in CP437 and names_ in
 * the host's own spelling, index for index. SetFileName accepts typed text and splits it into a
 * directory, a pattern or a file to choose.
 */
#include "platform/forms/file_list_box.h"

#include "base/cp437.h"
#include "base/text.h"
#include "platform/forms/host_paths.h"
#include "platform/host/dos_names.h"
#include "platform/host/io_error.h"

namespace qb::forms {
namespace {

// Patterns are separated by semicolons and trimmed, so "*.c; *.h" tests "*.c" and then "*.h".
// Empty parts are skipped, and an empty string matches nothing.
bool MatchesAny(const std::string& name, const std::string& patterns) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    const std::string one(Trim(std::string_view(patterns).substr(start, end - start)));
    if (!one.empty() && MatchesDosPattern(name, one)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

FileListBox::FileListBox(Form& form, std::string name, int index)
    : ListBox(form, ControlKind::kFileListBox, std::move(name), index) {
  try {
    Fill(NormalizeDirectory("."), "");
  } catch (const IoError&) {
    path_ = NormalizeDirectory(".");  // an unreadable current directory lists nothing
  }
}

// `keep` names the file to highlight again if it is still listed; empty asks for none.
void FileListBox::Fill(const std::string& directory, const std::string& keep) {
  const DirEntries entries = ReadDirectory(directory);  // throws before anything changes
  path_ = directory;
  names_.clear();
  Clear();
  for (const std::string& file : entries.files) {
    if (!MatchesAny(file, pattern_)) continue;
    if (!AddItem(Utf8ToCp437(file))) break;
    names_.push_back(file);
  }
  for (size_t i = 0; i < names_.size(); ++i) {
    if (!keep.empty() && names_[i] == keep) Select(static_cast<int>(i));
  }
}

void FileListBox::SetPath(const std::string& directory) {
  const std::string normal = NormalizeDirectory(directory, path_);
  const bool changed = normal != path_;
  Fill(normal, changed ? "" : file_name());
  if (changed) Fire(on_path_change);
}

// An empty pattern becomes "*.*", and an unchanged one returns without rereading. If the directory
// cannot be read, the list is emptied but the new pattern stays and on_pattern_change still fires.
void FileListBox::SetPattern(std::string pattern) {
  if (pattern.empty()) pattern = "*.*";
  if (pattern == pattern_) return;
  pattern_ = std::move(pattern);
  try {
    Fill(path_, "");
  } catch (const IoError&) {
    Clear();
    names_.clear();
  }
  Fire(on_pattern_change);
}

void FileListBox::Reload() {
  Fill(path_, file_name());
}

std::string FileListBox::file_name() const {
  const int i = list_index();
  return i >= 0 && i < static_cast<int>(names_.size()) ? names_[i] : std::string();
}

void FileListBox::SetFileName(const std::string& text) {
  std::string name = text;
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) {
    SetPath(slash == 0 ? "/" : name.substr(0, slash));
    name = name.substr(slash + 1);
  }
  if (name.empty()) return;
  if (name.find_first_of("*?") != std::string::npos) {
    SetPattern(name);
    return;
  }
  int found = -1;
  for (size_t i = 0; i < names_.size() && found < 0; ++i) {
    if (names_[i] == name) found = static_cast<int>(i);
  }
  // An exact match is preferred; ignoring case comes second, as host names may differ in case
  // alone.
  for (size_t i = 0; i < names_.size() && found < 0; ++i) {
    if (ToUpper(names_[i]) == ToUpper(name)) found = static_cast<int>(i);
  }
  if (found < 0) return;
  SetListIndex(found);
  // Naming a listed file counts as choosing it, just like a double-click on its line.
  FireDblClick();
}

}  // namespace qb::forms
