#pragma once

#include <string>

namespace kestrova {

struct DataFolder;

// Opens the manual, help/index.html in the program's folder, in the
// desktop's browser; an alert names the page when it cannot be opened.
void open_help(const DataFolder& today);
// The page at that path; false, after the alert, when it cannot be opened.
bool open_help_page(const std::string& path);

}  // namespace kestrova
