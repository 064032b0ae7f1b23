#pragma once

namespace kestrova {

class day;

// Opens the manual, help/index.html in the program's folder, in the
// desktop's browser; an alert names the page when it cannot be opened.
void open_help(day& today);

}  // namespace kestrova
