#pragma once

#include <QImage>
#include <QPainter>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

struct DataFolder;

// Decodes the picture file at a full path; a null picture, silently, when
// it cannot be read or decoded.
QImage FetchBitmap(const std::string& path);

// A picture of the data folder. When the file cannot be opened: an alert
// naming it, then a null picture. When it opens but does not decode: a null
// picture without a word.
QImage load_bmp(const DataFolder& today, std::string_view file_name);

// The placeholder a group shows until its flag is read: 80 x 48, grey 100.
QImage placeholder_flag();

// Reloads a flag from its file name in the data folder, or from its own
// place when the name is an absolute path, as at start-up and after the
// group editor chose a file: prints the path; a file that cannot be opened
// gives the bitmap alert and keeps the current flag; one that does not
// decode leaves no flag.
void load_flag(const DataFolder& today, const std::string& flag_file, QImage& flag);
// The same without the alert: the path that could not be opened, or "" when
// it opened.
std::string read_flag(const DataFolder& today, const std::string& flag_file, QImage& flag);
// One bitmap alert naming every one of those paths; none for no path.
void missing_flags_alert(const std::vector<std::string>& paths);

// The dialogs' background: the colour (216, 216, 216) with the picture tiled
// over it from the top-left corner, or the colour alone without a picture.
void paint_background(QPainter& painter, const QRect& area, const QImage& picture);

}  // namespace kestrova
