// Input boxes: a modal dialog with a prompt, a title and a one-line text field that starts
// with the default text selected (typing replaces it). Enter is OK and returns the text; Esc,
// Cancel and the close box return an empty text.
#pragma once

#include <string>

namespace qb::forms {

class Application;

std::string RunInputBox(Application& app, const std::string& prompt, const std::string& title,
                        const std::string& default_text);

}  // namespace qb::forms
