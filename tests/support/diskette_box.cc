/*
 * Fills a folder with ten diskette images, each made by one chained FatImage statement that names
 * the image path and label and then adds its contents. In these chains a directory is added before
 * anything inside it, and attributes follow the file they apply to. BoxMembers supplies the
 * contents shared by the archives on the second diskette, other than the ZIP.
 */
#include "support/diskette_box.h"

#include <string>

namespace qb::testing {
namespace {

std::string Image(const std::string& folder, const std::string& name) {
  return folder + "/" + name + ".img";
}

}  // namespace

// The static is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const Members& BoxMembers() {
  static const Members members = {{"ONE.TXT", "one"}, {"TWO.DAT", "two two"}};
  return members;
}

void BuildDisketteBox(const std::string& folder) {
  const Members& kMembers = BoxMembers();
  FatImage(Image(folder, "01"), "BOX01")
      .File("README.TXT", "read me")
      .File("OLD.TXT", "old", FixtureTime(1989, 6, 1, 8, 0, 0))
      .File("IO.SYS", "io")
      .Attributes("IO.SYS", "+h +s")
      .File("SECRET.TXT", "s")
      .Attributes("SECRET.TXT", "+h")
      .File("LOCKED.TXT", "l")
      .Attributes("LOCKED.TXT", "+r")
      .File("A long name.txt", "long")
      .Directory("DOCS")
      .File("DOCS/GUIDE.TXT", "guide")
      .File("DOCS/KEEP.TXT", "keep")
      .Directory("DOCS/DEEP")
      .File("DOCS/DEEP/HIDDEN.DAT", "h")
      .Attributes("DOCS/DEEP/HIDDEN.DAT", "+h")
      .Directory("DOCS/DEEP/DEEPER")
      .File("DOCS/DEEP/DEEPER/BOTTOM.TXT", "b", FixtureTime(2010, 1, 2, 3, 4, 6))
      .Directory("GAMES")
      .File("GAMES/PLAY.EXE", std::string(30000, 'p'));
  // Zip members with folders: DOC/A.TXT (9 characters) stays whole, SRC/PROGRAMS/MAIN.C
  // becomes MAIN.C.
  FatImage(Image(folder, "02"), "ARCS")
      .File("Z.ZIP",
            ZipArchive(
                {{"ONE.TXT", "one"}, {"DOC/A.TXT", "a"}, {"SRC/PROGRAMS/MAIN.C", "int main;"}}))
      .File("A.ARC", ArcArchive(kMembers))
      .Directory("LHA")
      .File("LHA/L0.LZH", LzhArchive(kMembers, 0))
      .File("LHA/L2.LZH", LzhArchive(kMembers, 2))
      .File("O.ZOO", ZooArchive(kMembers))
      .File("P.PAK", PakArchive(kMembers));
  FatImage(Image(folder, "03"), "EMPTY");
  FatImage(Image(folder, "04"), "").File("UNNAMED.TXT", "u");
  // This diskette and the next share a label and an identical SHARED.TXT, so only FIRST.TXT and
  // SECOND.TXT tell their contents apart.
  FatImage(Image(folder, "05"), "TWIN").File("SHARED.TXT", "s").File("FIRST.TXT", "1");
  FatImage(Image(folder, "06"), "TWIN").File("SHARED.TXT", "s").File("SECOND.TXT", "2");
  FatImage(Image(folder, "07"), "DOS720", 720).File("AUTOEXEC.BAT", "@echo off");
  FatImage(Image(folder, "08"), "SUBONLY").Directory("A").Directory("A/B").File("A/B/X.TXT", "x");
  std::vector<std::pair<std::string, std::string>> many;
  // Runs from F999.TXT down to F0.TXT, all empty, so the files are not handed over in sorted
  // order. The numbers are not padded: by name F10.TXT comes before F2.TXT.
  for (int i = 999; i >= 0; --i) many.push_back({"F" + std::to_string(i) + ".TXT", ""});
  FatImage(Image(folder, "09"), "MANY").Directory("LOTS").Files("LOTS", many);
  FatImage(Image(folder, "10"), "DOS360", 360).File("COMMAND.COM", std::string(25000, 'c'));
}

}  // namespace qb::testing
