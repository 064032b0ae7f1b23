#include "platform/pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdio>

#include "platform/alerts.h"
#include "platform/trace.h"
#include "world/day.h"

namespace kestrova {

namespace {
// Opened for reading, as the platform's file would be; a folder or a pipe
// is not a picture and must not block the game.
bool can_open(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    if (!info.isFile()) return false;
    QFile file(info.filePath());
    return file.open(QIODevice::ReadOnly);
}

void bitmap_alert(const std::string& path) {
    alert(QCoreApplication::translate("Pictures",
                                      "For some reason, I could not load bitmap named:\n%1")
              .arg(QString::fromStdString(path))
              .toStdString(),
          {QCoreApplication::translate("Pictures", "oops...").toStdString()});
}
}  // namespace

QImage FetchBitmap(const std::string& path) {
    if (!can_open(path)) return {};
    QImageReader reader(QString::fromStdString(path));
    // The game's pictures are small; a file that claims a huge size is not
    // decoded (a hostile one could otherwise take gigabytes).
    constexpr int kLargestSide = 4096;
    if (const QSize claimed = reader.size();
        claimed.isValid() && (claimed.width() > kLargestSide || claimed.height() > kLargestSide))
        return {};
    QImage image = reader.read();
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage load_bmp(const DataFolder& today, std::string_view file_name) {
    today.app_dir();
    const std::string path = today.data_path(file_name);
    if (!can_open(path)) {
        bitmap_alert(path);
        return {};
    }
    return FetchBitmap(path);
}

QImage placeholder_flag() {
    QImage flag(80, 48, QImage::Format_RGB32);
    flag.fill(QColor(100, 100, 100));
    return flag;
}

std::string read_flag(const DataFolder& today, const std::string& flag_file, QImage& flag) {
    today.app_dir();
    // A flag chosen outside the data folder is kept by its whole path.
    const bool absolute = !flag_file.empty() && flag_file.front() == '/';
    const std::string path = absolute ? flag_file : today.data_path(flag_file);
    trace_line(path);
    if (!can_open(path)) return path;
    flag = FetchBitmap(path);
    return {};
}

void load_flag(const DataFolder& today, const std::string& flag_file, QImage& flag) {
    if (const std::string missing = read_flag(today, flag_file, flag); !missing.empty())
        bitmap_alert(missing);
}

void missing_flags_alert(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    std::string names;
    for (const std::string& path : paths) names += (names.empty() ? "" : "\n") + path;
    bitmap_alert(names);
}

void paint_background(QPainter& painter, const QRect& area, const QImage& picture) {
    painter.fillRect(area, QColor(216, 216, 216));
    if (!picture.isNull())
        painter.drawTiledPixmap(area, QPixmap::fromImage(picture), area.topLeft());
}

}  // namespace kestrova
