#pragma once

namespace kestrova {

// Keeps the picture decoders' own diagnostics off the terminal: libtiff,
// under Qt's TIFF plugin, prints a warning for every tag it does not know
// and an error line for every file it cannot read, straight to stderr. The
// game says itself what is wrong with a file. Call once, before the first
// picture is read; safe to call again.
void quiet_picture_decoders();

}  // namespace kestrova
