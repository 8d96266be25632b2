// The screen report (form `scrnrpt`): the configured report type as one sorted list with its
// column headings, and for type 3 a box showing the whole line chosen. Modal; Close ends it.
#pragma once

#include "platform/forms/application.h"
#include "prompt/prompter.h"
#include "report/report_texts.h"
#include "session/session.h"

namespace qb {

inline constexpr char kScreenReportNoDatabase[] =
    "You must open a database -- there is nothing to report!";

// The two refusals of Report to Screen; true when the report may be shown.
bool MayShowScreenReport(const Session& session, Prompter& prompter);

// Builds the lines (the progress text in MESSAGE), then shows the window until it is closed.
void ShowScreenReport(forms::Application& app, const Session& session, Prompter& prompter);

}  // namespace qb
