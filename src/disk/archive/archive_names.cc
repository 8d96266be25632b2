/*
 * Turns the name of a catalogued file into the fixed-width names of the members inside it. A
 * suffix test picks the kind, the opener supplies the bytes, the walker of that kind collects raw
 * names, and these are then filtered and padded. The test runs on two forms of the name, first as
 * catalogued, then cut and upper-cased, so a file can pass the first and still give no members. An
 * IoError while opening or walking only shortens the list.
 */
#include "disk/archive/archive_names.h"

#include <array>

#include "base/text.h"
#include "disk/archive/archive_readers.h"
#include "platform/host/io_error.h"

namespace qb::archive {
namespace {

struct KindName {
  const char* suffix;
  ArchiveKind kind;
};
constexpr std::array<KindName, 5> kKinds = {{{"ZIP", ArchiveKind::kZip},
                                             {"ARC", ArchiveKind::kArc},
                                             {"LZH", ArchiveKind::kLzh},
                                             {"PAK", ArchiveKind::kPak},
                                             {"ZOO", ArchiveKind::kZoo}}};

ArchiveKind KindOfSuffix(std::string_view name) {
  if (name.size() < 3) return ArchiveKind::kNone;
  // No dot is needed before the suffix: MYZIP counts as ZIP, and so does a file named just ZIP.
  const std::string_view suffix = name.substr(name.size() - 3);
  for (const KindName& k : kKinds) {
    if (suffix == k.suffix) return k.kind;
  }
  return ArchiveKind::kNone;
}

void RunReader(ArchiveKind kind, const std::string& cut_name, ArchiveInput& input,
               Prompter& prompter, std::vector<std::string>& names) {
  switch (kind) {
    case ArchiveKind::kZip:
      return ReadZipNames(input, cut_name, prompter, names);
    case ArchiveKind::kArc:
      return ReadArcNames(input, names);
    case ArchiveKind::kPak:
      return ReadPakNames(input, names);
    case ArchiveKind::kLzh:
      return ReadLzhNames(input, names);
    case ArchiveKind::kZoo:
      return ReadZooNames(input, names);
    case ArchiveKind::kNone:
      return;
  }
}

}  // namespace

bool IsArchiveName(std::string_view file_name) {
  return KindOfSuffix(TrimRight(file_name)) != ArchiveKind::kNone;
}

std::string CutArchiveName(std::string_view file_name) {
  // For A.ZIP the dot is at 1, so 5 characters are kept. MYZIP has no dot and becomes MYZ, which
  // selects no reader.
  const size_t dot = file_name.find('.');
  if (dot == std::string_view::npos) return std::string(file_name.substr(0, 3));
  return std::string(file_name.substr(0, dot + 4));
}

ArchiveKind ArchiveKindOf(std::string_view cut_name) {
  return KindOfSuffix(ToUpper(cut_name));
}

std::vector<std::string> ArchiveMemberNames(ArchiveKind kind, const std::string& cut_name,
                                            ArchiveInput& input, Prompter& prompter) {
  // Declared outside the try so that names appended before an IoError survive it.
  std::vector<std::string> raw;
  try {
    // An empty file is skipped because the ZIP walker would find no end record in it and show its
    // message box.
    if (input.Size() > 0) RunReader(kind, cut_name, input, prompter, raw);
  } catch (const IoError&) {
    // A diskette that fails mid-walk is treated like a damaged archive: the names read
    // before the failure are kept.
  }
  std::vector<std::string> names;
  names.reserve(raw.size());
  for (const std::string& name : raw) {
    // A blank record would be a member without a name (an empty ZIP name, a ZIP folder path
    // such as SRC/PROGRAMS/ that loses everything up to its last "/"): left out.
    if (TrimRight(name).empty()) continue;
    names.push_back(PadRight(name, kMemberNameWidth));
    // Blank names have already used up places in the walker's own 500: if 10 of a ZIP's first 500
    // are blank, 490 come back even when more entries follow.
    if (names.size() == kMaxArchiveNames) break;
  }
  return names;
}

std::vector<std::string> ReadArchiveNames(const std::string& file_name, const ArchiveOpener& open,
                                          Prompter& prompter) {
  prompter.SetMessage("Extracting filenames from archive file " + file_name + ".");
  prompter.ProcessPendingEvents();
  const std::string cut_name = CutArchiveName(file_name);
  const ArchiveKind kind = ArchiveKindOf(cut_name);
  if (kind == ArchiveKind::kNone) return {};
  std::unique_ptr<ArchiveInput> input;
  try {
    input = open(cut_name);
  } catch (const IoError&) {
    return {};
  }
  if (!input) return {};
  return ArchiveMemberNames(kind, cut_name, *input, prompter);
}

}  // namespace qb::archive
