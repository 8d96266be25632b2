// A file list box: the files of one host directory that match a pattern ("*.QBW"; several
// separated by ";"; case-blind, "*.*" for all), in case-blind name order. Names are shown in
// CP437; file_name() gives the host name. Changing the directory or the pattern notifies.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/list_box.h"

namespace qb::forms {

class FileListBox : public ListBox {
 public:
  // Starts in the current directory with the pattern "*.*".
  FileListBox(Form& form, std::string name, int index = -1);

  Handler on_path_change;
  Handler on_pattern_change;

  const std::string& path() const { return path_; }
  // Shows the files of `directory` (relative paths from the current one). Throws IoError
  // when it cannot be read, and then changes nothing.
  void SetPath(const std::string& directory);
  const std::string& pattern() const { return pattern_; }
  // Empty means "*.*".
  void SetPattern(std::string pattern);
  // Reads the directory again, keeping the selected file where it still exists.
  void Reload();

  // The selected file's host name; empty when none is selected.
  std::string file_name() const;
  // As a typed name: a directory part moves the list there (relative to its directory), a
  // name with "*" or "?" becomes the pattern, and the name of a listed file (case-blind)
  // selects it and double-clicks it. Throws IoError when the directory part cannot be read.
  void SetFileName(const std::string& text);

 private:
  void Fill(const std::string& directory, const std::string& keep);
  std::string path_;
  std::string pattern_ = "*.*";
  std::vector<std::string> names_;  // host names, one per line
};

}  // namespace qb::forms
