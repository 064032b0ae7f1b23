/*
 * Joins version and commit once, at the first call, into a static string shared by later calls.
 */
#include "world/build_id.h"

#include "kestrova_version.h"

namespace kestrova {

const std::string& build_id() {
    static const std::string id =
        std::string(KESTROVA_COMMIT).empty()
            ? std::string(KESTROVA_VERSION)
            : std::string(KESTROVA_VERSION) + " (commit " + KESTROVA_COMMIT + ")";
    return id;
}

}  // namespace kestrova
