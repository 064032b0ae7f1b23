#include "platform/saved_games.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace kestrova {

const char* const saved_game_suffix = "kestrova";

namespace {
// The game's folder in the desktop's data location; saves and autosaves are
// folders of their own inside it.
QString data_folder(const QString& name) {
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty()) base = QDir::homePath() + "/.local/share/kestrova";
    const QString folder = base + "/" + name;
    QDir().mkpath(folder);
    return folder;
}

// Compares the years of two autosave names: more digits is a later year.
bool later_year(const QString& a, const QString& b) {
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}
}  // namespace

QString saved_games_folder() {
    return data_folder(QStringLiteral("saves"));
}

QString autosaves_folder() {
    return data_folder(QStringLiteral("autosaves"));
}

QString saved_game_filter() {
    // One translation a filter: ";;" parts them.
    return QCoreApplication::translate("SavedGames", "Kestrova saved games (*.%1)")
               .arg(saved_game_suffix) +
           QStringLiteral(";;") + QCoreApplication::translate("SavedGames", "All files (*)");
}

bool is_autosave_name(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("\\Aautosave-[0-9]+\\.%1\\z").arg(saved_game_suffix));
    return pattern.match(name).hasMatch();
}

QString autosave_path(int year) {
    return autosaves_folder() + QStringLiteral("/autosave-%1.%2").arg(year).arg(saved_game_suffix);
}

void prune_autosaves(int keep) {
    // Only what the game itself writes there: a regular file of the exact
    // name, never a folder, a link or anything the player put beside them.
    QFileInfoList autosaves;
    const QFileInfoList entries =
        QDir(autosaves_folder())
            .entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort);
    for (const QFileInfo& entry : entries)
        if (entry.isFile() && !entry.isSymLink() && is_autosave_name(entry.fileName()))
            autosaves.append(entry);
    // The newest written first; the same moment, the later year first.
    std::sort(autosaves.begin(), autosaves.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified(), tb = b.lastModified();
        if (ta != tb) return ta > tb;
        return later_year(a.fileName(), b.fileName());
    });
    for (qsizetype i = std::max(keep, 0); i < autosaves.size(); ++i)
        QFile::remove(autosaves[i].absoluteFilePath());
}

}  // namespace kestrova
