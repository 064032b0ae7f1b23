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

// The yearly autosave of that game year, and the pruning that keeps only the
// newest `keep` autosaves.
QString autosave_path(int year);
void prune_autosaves(int keep = 3);

}  // namespace kestrova
