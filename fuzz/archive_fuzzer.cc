// Runs every archive reader over the same bytes: none may crash, hang, or return more than
// 500 names or a name that is not exactly 12 characters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/prompter.h"
#include "disk/archive/archive_names.h"

namespace {

class SilentPrompter : public qb::Prompter {
 public:
  qb::Answer MessageBox(const std::string&, const std::string&, qb::Buttons, qb::Icon) override {
    return qb::Answer::kOk;
  }
  std::string InputBox(const std::string&, const std::string&, const std::string&) override {
    return "";
  }
  void Bell() override {}
  void SetMessage(const std::string& text) override { message_ = text; }
  std::string Message() const override { return message_; }
  void SetBusy(bool) override {}

 private:
  std::string message_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using qb::archive::ArchiveKind;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SilentPrompter prompter;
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
