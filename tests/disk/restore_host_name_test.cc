// Restoring a file whose diskette name holds CP437 letters above 127: the copy on the host
// carries the name in the host's UTF-8, as mcopy writes it, not the raw code-page bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "disk/restore_file.h"
#include "support/diskette_images.h"
#include "support/run_command.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

TEST(RestoreHostName, ACodePageNameIsWrittenInUtf8AsMcopyDoes) {
  testing::TempDir dir;
  testing::FatImage image(dir.File("t.img"), "LETTERS");
  image.File("CAFE.TXT", "menu\r\n");
  const std::string name =
      "\x82"
      "CAF\x90.TXT";  // éCAFÉ.TXT in CP437
  image.RespellRootEntry("CAFE    TXT",
                         "\x82"
                         "CAF\x90");

  // The peer: mcopy names the host copy in UTF-8.
  const std::string by_mcopy = dir.File("mcopy");
  std::filesystem::create_directory(by_mcopy);
  testing::RunOk({"mcopy", "-n", "-i", image.path(), "::/*.TXT", by_mcopy + "/"});
  ASSERT_TRUE(std::filesystem::exists(by_mcopy + "/\xC3\xA9"
                                                 "CAF\xC3\x89.TXT"));

  Session session;
  session.drives.UseMap({});
  session.drives.Map('A', {image.path()});
  testing::ScriptedPrompter prompter;
  prompter.Answering(Answer::kOk);
  // A target directory of the host's UTF-8 name is shown in the code page.
  const std::string target = dir.File("caf\xC3\xA9");
  std::filesystem::create_directory(target);
  RestoreFile(session, prompter, {name, "LETTERS", "\\", target}, [](const std::string&) {});
  ASSERT_FALSE(prompter.MessageBoxes().empty());
  EXPECT_NE(
      prompter.MessageBoxes()[0].text.find("to directory:   " + dir.path().string() + "/caf\x82"),
      std::string::npos);
  EXPECT_EQ(prompter.Message(),
            "File " + name + " restored to path " + dir.path().string() + "/caf\x82 O.K.");

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(target)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"\xC3\xA9"
                                            "CAF\xC3\x89.TXT"});
  EXPECT_EQ(testing::ReadFileBytes(target + "/\xC3\xA9"
                                            "CAF\xC3\x89.TXT"),
            "menu\r\n");
}

}  // namespace
}  // namespace qb
