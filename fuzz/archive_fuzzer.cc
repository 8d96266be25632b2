// Runs every archive reader over the same bytes: none may crash, hang, or return more than
// 500 names or a name that is not exactly 12 characters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "disk/archive/archive_names.h"
#include "prompt/agreeing_prompter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using qb::archive::ArchiveKind;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  qb::AgreeingPrompter prompter;
  for (ArchiveKind kind : {ArchiveKind::kZip, ArchiveKind::kArc, ArchiveKind::kPak,
                           ArchiveKind::kLzh, ArchiveKind::kZoo}) {
    qb::archive::MemoryArchiveInput input(bytes);
    const auto names = qb::archive::ArchiveMemberNames(kind, "FUZZ.ARC", input, prompter);
    if (names.size() > qb::archive::kMaxArchiveNames) std::abort();
    for (const std::string& name : names) {
      if (name.size() != qb::archive::kMemberNameWidth) std::abort();
    }
  }
  return 0;
}
