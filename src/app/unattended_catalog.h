// The user of Add/Update Disks when the shell runs it: answers every box without asking
// anyone (OK for each diskette of the source, then Cancel; Cancel to labelling; Yes, or No
// when told to skip, to updating) and reports each diskette: the closing MESSAGE on standard
// output, the reason it was not catalogued on standard error. It writes no diskette: it never
// agrees to label one.
//
// The disks are written in groups (up to kGroupDiskettes, or what a second reads), their
// records landing together at the group's end: a flush or two per group rather than per disk.
// A diskette's lines are held until its group is kept, so a line that says a disk was
// catalogued is never printed before the database holds it; a group the database refuses is
// undone whole and each of its diskettes reported not catalogued.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "database/database_edit.h"
#include "database/disk_lookup.h"
#include "disk/catalog_window.h"
#include "prompt/prompter.h"
#include "session/session.h"

namespace qb {

class UnattendedCatalog : public Prompter, public CatalogWindow {
 public:
  // `total` diskettes in all; the progress line goes to `progress` (nullptr for none).
  UnattendedCatalog(Session& session, bool skip_existing, int total, std::FILE* progress);

  // The next source, mapped on the data drive, with `diskettes` to place.
  void BeginSource(const std::string& source, int diskettes);
  // Reports the last diskette and clears the progress line.
  void Finish();
  // A diskette was not catalogued, for a reason found outside the command (a missing folder).
  void Failed(const std::string& name, const std::string& reason);

  // The run ended early: the database could not be written or read again.
  bool stopped() const { return stopped_; }
  // Diskettes that were not catalogued (skipped ones on request are not counted).
  int failures() const { return failures_; }

  Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                    Icon icon) override;
  std::string InputBox(const std::string&, const std::string&, const std::string&) override {
    return "";
  }
  void Bell() override {}
  void SetMessage(const std::string& text) override;
  std::string Message() const override { return message_; }
  void SetBusy(bool) override {}

  void DiskListChanged() override;
  void CatalogProgress(size_t records) override;
  std::optional<CatalogGroup> Group() override;

  static constexpr int kGroupDiskettes = 64;
  static constexpr std::chrono::seconds kGroupTime{1};

 private:
  enum class Outcome { kNone, kReading, kCatalogued, kSkipped, kFailed };
  struct HeldLine {
    std::FILE* to;
    std::string text;
    std::string catalogued;  // the diskette whose disk the line says was written, if any
  };

  // The diskette in the drive: the image of a folder, else the source itself.
  std::string DisketteName() const;
  // Why the drive gave no usable label.
  std::string LabelProblem();
  void EndDiskette();
  void Fail(const std::string& reason);
  void DrawProgress(const std::string& label, size_t records);
  void ClearProgress();
  // A line for standard output or error, held while a group is open.
  void Say(std::FILE* to, const std::string& text, const std::string& catalogued = "");
  void ReleaseLines();
  // Keeps the open group and prints its lines; a group the file refuses is given up.
  void CommitGroup();
  // The group's edit was undone: its diskettes were not catalogued, and nothing more is tried.
  void GiveUpGroup();
  std::string WriteFailure() const;

  Session& session_;
  bool skip_existing_;
  int total_;
  std::FILE* progress_;

  std::string source_;
  int left_in_source_ = 0;
  int placed_ = 0;  // diskettes placed in the whole run
  Outcome outcome_ = Outcome::kNone;
  std::string label_;  // of the diskette being catalogued, from MESSAGE
  std::string message_;
  size_t progress_width_ = 0;
  bool stopped_ = false;
  int failures_ = 0;

  std::optional<DatabaseEdit> group_;
  std::optional<DiskLookup> lookup_;  // for the whole run
  int group_diskettes_ = 0;
  std::chrono::steady_clock::time_point group_began_;
  std::vector<HeldLine> held_;
};

}  // namespace qb
