#include "platform/saved_games.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kestrova {

const char* const saved_game_suffix = "kestrova";

QString saved_games_folder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty()) base = QDir::homePath() + "/.local/share/kestrova";
    const QString folder = base + "/saves";
    QDir().mkpath(folder);
    return folder;
}

QString saved_game_filter() {
    return QStringLiteral("Kestrova saved games (*.%1);;All files (*)").arg(saved_game_suffix);
}

QString autosave_path(int year) {
    return saved_games_folder() +
           QStringLiteral("/autosave-%1.%2").arg(year).arg(saved_game_suffix);
}

void prune_autosaves(int keep) {
    QDir folder(saved_games_folder());
    const QFileInfoList autosaves = folder.entryInfoList(
        {QStringLiteral("autosave-*.%1").arg(saved_game_suffix)}, QDir::Files, QDir::Time);
    for (int i = keep; i < autosaves.size(); ++i) QFile::remove(autosaves[i].absoluteFilePath());
}

}  // namespace kestrova
