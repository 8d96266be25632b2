#include "ui/file_open_dialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "platform/forms/form.h"
#include "platform/forms/text_box.h"
#include "support/checkpoint_terminal.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using testing::CheckpointTerminal;

constexpr ColourPair kMessageColours{15, 2};
constexpr char kTitle[] = "Open a Quillbox Database";

// Screen places: the dialog is 19 x 52 at row 1, column 14; its panel starts at (2, 15).
constexpr int kFileRow = 8, kFileCol = 17;  // first line of the file list
constexpr int kDirRow = 10;                 // first line of the directory list
constexpr int kNameRow = 4, kNameCol = 28;  // text of the name box
constexpr int kPathRow = 6, kPathCol = 17;  // the path label

// Sets an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class FileOpenDialogTest : public ::testing::Test {
 protected:
  FileOpenDialogTest() : app(terminal), root(tree.path().string()) {
    for (const char* name : {"DISKS.QBW", "other.qbw", "notes.txt", "sub/INNER.QBW"}) {
      fs::create_directories(fs::path(tree.File(name)).parent_path());
      testing::WriteFileBytes(tree.File(name), "x");
    }
    fs::create_directory(tree.File("gone"));
    fs::create_directory(tree.File("home"));
    testing::WriteFileBytes(tree.File("home/HOME.QBW"), "x");
  }

  // Runs the dialog on the tree with the database pattern.
  void Open(const std::string& pattern = "*.QBW", const std::string& title = kTitle) {
    FileOpen(app, kMessageColours, file_name, directory, pattern, title, cancelled);
  }

  std::string Focused() const {
    const forms::Form* form = app.active_form();
    return form != nullptr && form->focused() != nullptr ? form->focused()->name() : "";
  }
  forms::TextBox& NameBox() const { return app.active_form()->Get<forms::TextBox>("txtOpenFile"); }
  std::string At(int row, int col, int width) const {
    return terminal.Lines(row, col, 1, width)[0];
  }
  std::string NameShown() const { return At(kNameRow, kNameCol, 12); }
  // The directory list line of a child of the open directory.
  std::optional<int> DirLine(const std::string& name) const {
    for (int row = kDirRow; row < kDirRow + 7; ++row) {
      if (At(row, 35, 14).find(name) != std::string::npos) return row;
    }
    return std::nullopt;
  }
  void DoubleClick(int row, int col) {
    terminal.AdvanceClock(1000);
    terminal.PushClick(row, col);
    terminal.PushClick(row, col);
  }

  CheckpointTerminal terminal;
  forms::Application app;
  testing::TempDir tree;
  std::string root;
  ScopedEnv home{"HOME", tree.File("home")};
  std::string file_name = "sample.qbw";
  std::string directory = root;
  bool cancelled = false;
};

TEST_F(FileOpenDialogTest, LayoutColoursAndTheStartingValues) {
  terminal.Then([&] {
    const struct {
      const char* text;
      int row, col;
    } places[] = {
        {kTitle, 1, 28},      {"File Name:", 4, 16}, {"SAMPLE.QBW", kNameRow, kNameCol},
        {"DISKS.QBW", 8, 17}, {"other.qbw", 9, 17},  {"OK", 4, 57},
        {"Cancel", 7, 55},
    };
    for (const auto& p : places) {
      const auto at = terminal.Find(p.text);
      ASSERT_TRUE(at.has_value()) << p.text << "\n" << terminal.Dump();
      EXPECT_EQ(at->row, p.row) << p.text;
      EXPECT_EQ(at->col, p.col) << p.text;
    }
    EXPECT_FALSE(terminal.Contains("notes.txt"));
    EXPECT_FALSE(terminal.Contains("INNER"));
    // The path label shows where the lists are, its end kept in view.
    const std::string tail = root.substr(root.size() - 12);
    EXPECT_NE(At(kPathRow, kPathCol, 33).find(tail), std::string::npos);
    EXPECT_EQ(At(8, 34, 1), "/");  // the drive holding the tree
    EXPECT_TRUE(DirLine("sub").has_value());
    EXPECT_EQ(Focused(), "filOpenList");  // the name box passes the focus on
    using Colors = term::VirtualTerminal::Colors;
    EXPECT_EQ(terminal.ColorsAt(4, 16), (Colors{15, 2}));  // label
    EXPECT_EQ(terminal.ColorsAt(kNameRow, kNameCol), (Colors{15, 2}));
    EXPECT_EQ(terminal.ColorsAt(9, 17), (Colors{15, 2}));   // file list line
    EXPECT_EQ(terminal.ColorsAt(16, 40), (Colors{15, 2}));  // directory list, below its lines
    EXPECT_EQ(terminal.ColorsAt(18, 20), (Colors{15, 2}));  // the dialog below the panel
    EXPECT_EQ(terminal.ColorsAt(4, 53), (Colors{0, 2}));    // button: background only
    terminal.Escape();
  });
  Open();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(file_name, "sample.qbw");
  EXPECT_EQ(directory, root);
}

TEST_F(FileOpenDialogTest, ChoosingByKeys) {
  terminal.PushKey(term::key::kDown);
  terminal.PushKey(term::key::kDown);
  terminal.Then([&] {
    EXPECT_EQ(NameShown(), "other.qbw   ");  // each move is a click
    terminal.PushKey(term::key::kUp);
    terminal.Enter();  // a double click
  });
  Open();
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(file_name, "DISKS.QBW");
  EXPECT_EQ(directory, root);
}

TEST_F(FileOpenDialogTest, ChoosingByDoubleClickAndByOk) {
  DoubleClick(kFileRow + 1, kFileCol + 2);
  Open();
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(file_name, "other.qbw");

  // A click, then OK.
  terminal.PushClick(kFileRow, kFileCol);
  terminal.PushKey('O', term::kAlt);
  Open();
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(file_name, "DISKS.QBW");
}

TEST_F(FileOpenDialogTest, OkWithNothingSelectedAsksForADatabase) {
  terminal.PushKey('O', term::kAlt);
  terminal.Then([&] {
    EXPECT_TRUE(terminal.Contains("No Database Selected.")) << terminal.Dump();
    EXPECT_TRUE(terminal.Contains("Please select a database from  database file list."));
    EXPECT_TRUE(terminal.Contains("(Select a file by using the space bar/arrow keys.)"));
    terminal.Enter();
  });
  terminal.Then([&] {
    EXPECT_FALSE(terminal.Contains("No Database Selected."));
    EXPECT_EQ(Focused(), "filOpenList");
    EXPECT_EQ(NameShown(), "SAMPLE.QBW  ");
    terminal.Enter();  // Enter on the list with nothing selected asks the same
  });
  terminal.Then([&] {
    EXPECT_TRUE(terminal.Contains("No Database Selected."));
    terminal.Enter();
    terminal.PushClick(7, 58);  // Cancel
  });
  Open();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(file_name, "sample.qbw");
  EXPECT_EQ(directory, root);
}

TEST_F(FileOpenDialogTest, NamesHandedToTheFileList) {
  // The name box takes no typing; a name that reaches it is handled as the list would.
  const struct {
    const char* text;
    int downs;  // which file is selected first
    bool accepted;
    const char* file_name;   // when accepted
    const char* subfolder;   // when accepted
    const char* name_shown;  // when not
    const char* message;     // when not
  } cases[] = {
      {"*.txt", 1, false, "", "", "*.TXT", nullptr},
      {"NOPE.QBW", 1, false, "", "", "NOPE.QBW", "File not found"},
      {"other.QBW", 1, true, "other.qbw", "", "", nullptr},
      {"OTHER.QBW", 2, true, "other.qbw", "", "", nullptr},  // already selected
      {"sub/inner.qbw", 1, true, "INNER.QBW", "/sub", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    cancelled = false;
    directory = root;
    for (int i = 0; i < c.downs; ++i) terminal.PushKey(term::key::kDown);  // a file selected
    terminal.Then([&] {
      NameBox().SetText(c.text);
      terminal.PushKey('O', term::kAlt);
    });
    if (!c.accepted) {
      terminal.Then([&] {
        if (c.message != nullptr) {
          EXPECT_TRUE(terminal.Contains(c.message)) << terminal.Dump();
          terminal.Enter();
        }
      });
      terminal.Then([&] {
        EXPECT_EQ(NameShown().substr(0, strlen(c.name_shown)), c.name_shown);
        // A wildcard became the pattern; a missing name left it as it was.
        const bool txt = std::string(c.text) == "*.txt";
        EXPECT_EQ(terminal.Contains("notes.txt"), txt);
        EXPECT_EQ(terminal.Contains("DISKS.QBW"), !txt);
        EXPECT_EQ(Focused(), "filOpenList");
        terminal.Escape();
      });
    }
    Open();
    EXPECT_EQ(cancelled, !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(file_name, c.file_name);
      EXPECT_EQ(directory, root + c.subfolder);
    }
    EXPECT_EQ(terminal.pending_checkpoints(), 0u);
  }
}

TEST_F(FileOpenDialogTest, DirectoryChanges) {
  terminal.Tab();  // file list -> drive list
  terminal.Tab();  // -> directory list
  terminal.Then([&] {
    ASSERT_EQ(Focused(), "dirOpenList");
    // Down to "sub" (after "gone" and "home"), then Enter opens it.
    for (int i = 0; i < 3; ++i) terminal.PushKey(term::key::kDown);
    terminal.Enter();
  });
  terminal.Then([&] {
    EXPECT_TRUE(terminal.Contains("INNER.QBW")) << terminal.Dump();
    EXPECT_FALSE(terminal.Contains("DISKS.QBW"));
    EXPECT_NE(At(kPathRow, kPathCol, 33).find("/sub"), std::string::npos);
    EXPECT_EQ(NameShown(), "*.QBW       ");
    // Highlighting the parent is enough: OK enters it, where nothing is selected.
    terminal.PushKey(term::key::kUp);
    terminal.PushKey('O', term::kAlt);
  });
  terminal.Then([&] {
    EXPECT_TRUE(terminal.Contains("No Database Selected."));
    terminal.Enter();
  });
  terminal.Then([&] {
    EXPECT_TRUE(terminal.Contains("DISKS.QBW"));
    EXPECT_FALSE(terminal.Contains("INNER.QBW"));
    // A directory that went away: its failure is shown, the lists stay.
    fs::remove(tree.File("gone"));
    const std::optional<int> gone = DirLine("gone");
    ASSERT_TRUE(gone.has_value()) << terminal.Dump();
    DoubleClick(*gone, 38);
  });
  terminal.Then([&] {
    EXPECT_TRUE(terminal.Contains("Path not found")) << terminal.Dump();
    EXPECT_TRUE(terminal.Contains(kTitle));
    terminal.Enter();
  });
  terminal.Then([&] {
    EXPECT_TRUE(terminal.Contains("DISKS.QBW")) << terminal.Dump();
    EXPECT_FALSE(terminal.Contains("Path not found"));
    terminal.PushClick(kFileRow, kFileCol);
    terminal.Enter();
  });
  Open();
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(file_name, "DISKS.QBW");
  EXPECT_EQ(directory, root);
}

TEST_F(FileOpenDialogTest, DrivesAreTheRootAndHome) {
  terminal.Tab();  // the drive list
  terminal.PushKey(term::key::kDown);
  terminal.Then([&] {
    EXPECT_EQ(At(8, 34, 1), "~");
    EXPECT_TRUE(terminal.Contains("HOME.QBW")) << terminal.Dump();
    EXPECT_FALSE(terminal.Contains("DISKS.QBW"));
    terminal.PushKey(term::key::kUp);  // back: the root drive remembers the tree
  });
  terminal.Then([&] {
    EXPECT_EQ(At(8, 34, 1), "/");
    EXPECT_TRUE(terminal.Contains("DISKS.QBW")) << terminal.Dump();
    // A drive that cannot be read: the failure, and the previous drive again.
    fs::remove_all(tree.File("home"));
    terminal.PushKey(term::key::kDown);
  });
  terminal.Then([&] {
    EXPECT_TRUE(terminal.Contains("Path not found")) << terminal.Dump();
    terminal.Enter();
  });
  terminal.Then([&] {
    EXPECT_EQ(At(8, 34, 1), "/");
    EXPECT_TRUE(terminal.Contains("DISKS.QBW")) << terminal.Dump();
    terminal.Escape();
  });
  Open();
  EXPECT_TRUE(cancelled);
}

TEST_F(FileOpenDialogTest, DefaultsLowerCasePatternsAndTheRoot) {
  file_name = "";
  terminal.Then([&] {
    EXPECT_TRUE(terminal.Contains("Open")) << terminal.Dump();
    EXPECT_EQ(NameShown(), "*.QBW       ");  // the pattern, upper-cased
    EXPECT_TRUE(terminal.Contains("other.qbw"));
    terminal.Escape();
  });
  Open("*.qbw", "");
  EXPECT_TRUE(cancelled);

  directory = "";  // the root, as the session keeps it
  terminal.Then([&] {
    EXPECT_EQ(At(kPathRow, kPathCol, 2), "/ ");
    EXPECT_EQ(NameShown(), "*.*         ");
    terminal.Escape();
  });
  Open("", "");
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(directory, "");
}

}  // namespace
}  // namespace qb
