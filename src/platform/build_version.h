#pragma once

#include <QString>

namespace kestrova {

// Which build this is, as the build found it: the project's version, and
// the git commit it was built from or "" when it was not built from a git
// checkout.
QString build_version();
QString build_commit();

}  // namespace kestrova
