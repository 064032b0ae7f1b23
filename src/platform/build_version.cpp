/*
 * Turns the build's version and commit macros, which must be string literals, into QStrings.
 */
#include "platform/build_version.h"

#include "kestrova_version.h"

namespace kestrova {

QString build_version() {
    return QStringLiteral(KESTROVA_VERSION);
}

QString build_commit() {
    return QStringLiteral(KESTROVA_COMMIT);
}

}  // namespace kestrova
