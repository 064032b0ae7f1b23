#pragma once

#include <QString>
#include <string>

namespace kestrova {

// Where the player's saved games live: the desktop's data location for the
// game, created on first use (the program's own folder is not writable once
// the game is installed).
QString saved_games_folder();

// What the file panels show and add.
extern const char* const saved_game_suffix;  // "kestrova"
QString saved_game_filter();

// Where the game's own autosaves live, beside saved_games_folder() and
// created on first use; the load panel shows both.
QString autosaves_folder();

// The yearly autosave of that game year, in autosaves_folder(), and the
// pruning that keeps only the newest `keep` autosaves there. Pruning touches
// nothing but regular files named exactly as autosave_path names them
// ("autosave-<year>.kestrova"): never the player's own saves, wherever they
// are and whatever their names.
QString autosave_path(int year);
bool is_autosave_name(const QString& file_name);
void prune_autosaves(int keep = 3);

}  // namespace kestrova
