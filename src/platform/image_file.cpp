#include "platform/image_file.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cstring>

namespace kestrova {

std::optional<GreyRaster> load_grey_raster(const std::string& path, int width, int height,
                                           std::string& error) {
    const QString file = QString::fromStdString(path);
    const QFileInfo info(file);
    if (!info.exists()) {
        error = "no such file: " + path;
        return std::nullopt;
    }
    // A folder or a pipe is no picture, and reading a pipe would wait forever.
    if (!info.isFile()) {
        error = path + " is not a regular file";
        return std::nullopt;
    }
    const auto wrong_size = [&](QSize size) {
        if (size.width() == width && size.height() == height) return false;
        error = path + " is " + std::to_string(size.width()) + " x " +
                std::to_string(size.height()) + " pixels, expected " + std::to_string(width) +
                " x " + std::to_string(height);
        return true;
    };
    QImageReader reader(file);
    // A raster that says it is of another size is refused before decoding.
    if (const QSize claimed = reader.size(); claimed.isValid() && wrong_size(claimed))
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) {
        error = "cannot decode " + path + ": " + reader.errorString().toStdString();
        return std::nullopt;
    }
    if (wrong_size(image.size())) return std::nullopt;
    // Through RGB32 so that inverted or indexed grey files read as shown.
    image = image.convertToFormat(QImage::Format_RGB32);
    GreyRaster raster{width, height, std::vector<uint8_t>(size_t(width) * size_t(height))};
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            // The index is the grey level: a colour picture holds no indices,
            // whatever its blue channel happens to say.
            if (qRed(pixel) != qBlue(pixel) || qGreen(pixel) != qBlue(pixel)) {
                error = path + " is a colour picture (pixel " + std::to_string(x) + ", " +
                        std::to_string(y) + " is red " + std::to_string(qRed(pixel)) + ", green " +
                        std::to_string(qGreen(pixel)) + ", blue " + std::to_string(qBlue(pixel)) +
                        "); it must be an 8-bit grey picture";
                return std::nullopt;
            }
            raster.pixels[size_t(y) * size_t(width) + size_t(x)] = uint8_t(qBlue(pixel));
        }
    }
    return raster;
}

bool save_bgrx_png(const std::string& path, const std::vector<uint8_t>& pixels, int width,
                   int height, std::string& error) {
    if (pixels.size() < size_t(width) * size_t(height) * 4) {
        error = "picture buffer too small";
        return false;
    }
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uint8_t* in = pixels.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, in += 4) line[x] = qRgb(in[2], in[1], in[0]);
    }
    if (!image.save(QString::fromStdString(path), "PNG")) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace kestrova
