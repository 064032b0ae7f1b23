#pragma once

#include <string>

namespace kestrova {

// The build that runs, as a record names it: the project's version and,
// when built from a git checkout, the commit ("0.1 (commit 8abb7e0abcde)").
// A record replayed by another build may play otherwise.
const std::string& build_id();

}  // namespace kestrova
