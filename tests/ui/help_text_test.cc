// The help files that ship with the program: plain CP437 text with CR LF line ends, lines that
// fit the viewer's boxes, both pages in use, and every topic found where its section starts,
// whichever page is shown when it is chosen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui/help_files.h"

namespace qb {
namespace {

// Inside the borders: the topic list is 23 columns wide less its scroll bar, the text 47 less
// a column kept free for the caret at a line's end.
constexpr size_t kTopicWidth = 22;
constexpr size_t kTextWidth = 46;

std::string Shipped(const std::string& name) {
  return testing::ReadFileBytes(std::string(QB_SOURCE_DIR) + "/help/" + name);
}

// Only printable characters, every line ended by CR LF.
void ExpectDosText(const std::string& bytes, const std::string& name) {
  ASSERT_FALSE(bytes.empty()) << name;
  EXPECT_TRUE(bytes.ends_with("\r\n")) << name;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      EXPECT_EQ(bytes[i + 1], '\n') << name << " at " << i;
    } else if (c == '\n') {
      EXPECT_EQ(bytes[i - 1], '\r') << name << " at " << i;
    } else {
      EXPECT_TRUE(c >= 0x20 && c != 0x7F) << name << " byte " << int(c) << " at " << i;
    }
  }
}

class ShippedHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    index_ = Shipped("QUILLBXD.IDX");
    text_ = Shipped("QUILLBXD.HLP");
    topics_ = TextLines(index_);
    pages_ = SplitHelpPages(TextLines(text_));
  }
  const std::string& Page(int page) const { return page == 1 ? pages_.first : pages_.second; }

  std::string index_, text_;
  std::vector<std::string> topics_;
  HelpPages pages_;
};

TEST_F(ShippedHelpTest, PlainDosTextThatFitsTheViewer) {
  ExpectDosText(index_, "QUILLBXD.IDX");
  ExpectDosText(text_, "QUILLBXD.HLP");
  for (const std::string& line : TextLines(text_)) EXPECT_LE(line.size(), kTextWidth) << line;
  std::set<std::string> seen;
  for (const std::string& topic : topics_) {
    EXPECT_FALSE(topic.empty());
    EXPECT_LE(topic.size(), kTopicWidth) << topic;
    EXPECT_TRUE(seen.insert(topic).second) << "twice: " << topic;
  }
  EXPECT_GE(topics_.size(), 40u);
  EXPECT_FALSE(pages_.second.empty()) << "the text fits one page";
}

TEST_F(ShippedHelpTest, EveryTopicIsFoundAtItsTitleFromEitherPageInTextOrder) {
  bool on_second_page = false;
  size_t previous = 0;
  for (const std::string& topic : topics_) {
    for (int shown : {1, 2}) {
      const TopicPlace place = FindTopic(pages_, shown, topic);
      ASSERT_GT(place.position, 0) << topic;
      const std::string& page = Page(place.page);
      const size_t at = place.position - 1;
      EXPECT_TRUE(at == 0 || page.compare(at - 2, 2, "\r\n") == 0) << topic;
      // The title's whole line, then its underline.
      const std::string underline = "\r\n" + std::string(topic.size(), '-') + "\r\n";
      EXPECT_EQ(page.compare(at + topic.size(), underline.size(), underline), 0)
          << "found, but not at its section: " << topic << " on page " << place.page;
      if (shown == 1) {
        on_second_page |= place.page == 2;
        const size_t in_text = (place.page == 2 ? pages_.first.size() : 0) + at;
        EXPECT_GT(in_text + 1, previous) << "out of order: " << topic;
        previous = in_text + 1;
      }
    }
  }
  EXPECT_TRUE(on_second_page) << "no topic on the second page";
}

TEST_F(ShippedHelpTest, EverySectionOfTheTextIsATopic) {
  const std::vector<std::string> lines = TextLines(text_);
  std::vector<std::string> sections;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i + 1] == std::string(lines[i].size(), '-')) {
      sections.push_back(lines[i]);
    }
  }
  EXPECT_EQ(sections, topics_);
}

}  // namespace
}  // namespace qb
