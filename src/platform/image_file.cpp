/*
 * Reads grey map rasters into buffers of one byte per pixel, checks a sharper raster against the
 * game's, and writes pixel buffers as PNG. Both loaders test the path, compare the size the file
 * claims, decode, compare the real size, and then require equal red, green and blue. They differ
 * mainly in their messages: load_grey_raster reports in plain English, the display functions in a
 * translated sentence. Every failure is told through the string argument, which stays untouched on
 * success.
 */
#include "platform/image_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cstring>

#include "map/display_raster.h"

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
    // Returns true on a mismatch and has filled error by then, so the caller only has to return.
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
    // The decoded size is tested too, because a reader may not report a size beforehand. The loops
    // below read width x height pixels, and a smaller image would be read past its end.
    if (wrong_size(image.size())) return std::nullopt;
    // Through RGB32 so that inverted or indexed grey files read as shown.
    image = image.convertToFormat(QImage::Format_RGB32);
    // Each side is widened before multiplying: 50000 x 50000 is 2500000000, more than a 32-bit int
    // holds.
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
            // The three channels are equal here, so blue serves as the grey level: 7, 7, 7 stores
            // 7. In a picture 10 pixels wide, x 3 of row 2 goes to 2 * 10 + 3 = 23.
            raster.pixels[size_t(y) * size_t(width) + size_t(x)] = uint8_t(qBlue(pixel));
        }
    }
    return raster;
}

namespace {

// A text without a translation comes back unchanged, markers such as %1 included, so the callers'
// arg() calls work in either case.
QString tr_display(const char* text) {
    return QCoreApplication::translate("DisplayRaster", text);
}

// The reason arrives already translated and filled in, and takes the place of this sentence's only
// marker.
std::string display_refusal(const QString& reason) {
    return tr_display(
               "The sharp map picture cannot be used: %1; the map is drawn from the "
               "game's raster.")
        .arg(reason)
        .toStdString();
}

}  // namespace

std::optional<GreyRaster> load_display_raster(const std::string& path, int width, int height,
                                              std::string& why) {
    const QString file = QString::fromStdString(path);
    const QFileInfo info(file);
    // Its nullopt converts to the function's return type, so each failure below is a single return
    // statement.
    const auto refuse = [&](const QString& reason) {
        why = display_refusal(reason);
        return std::nullopt;
    };
    if (!info.exists()) return refuse(tr_display("%1 is missing").arg(file));
    // Tested before isFile(), which a folder also fails; otherwise it would be reported as a pipe
    // or a device.
    if (info.isDir()) return refuse(tr_display("%1 is a folder, not a picture").arg(file));
    // A pipe would wait for a writer forever: never open one.
    if (!info.isFile())
        return refuse(tr_display("%1 is not a regular file (a pipe or a device)").arg(file));
    if (info.size() == 0) return refuse(tr_display("%1 is empty").arg(file));

    const auto wrong_size = [&](QSize size) {
        return tr_display("%1 is %2 x %3 pixels instead of %4 x %5")
            .arg(file)
            .arg(size.width())
            .arg(size.height())
            .arg(width)
            .arg(height);
    };
    QImageReader reader(file);
    // Separates a file that no reader recognises from one that is recognised but fails in read()
    // below, so that each gets its own reason.
    if (!reader.canRead()) return refuse(tr_display("%1 is not a picture").arg(file));
    // Refused before decoding when the file says it is of another size.
    if (const QSize claimed = reader.size();
        claimed.isValid() && (claimed.width() != width || claimed.height() != height))
        return refuse(wrong_size(claimed));
    QImage image = reader.read();
    if (image.isNull())
        return refuse(
            tr_display("%1 is damaged or cut short (%2)").arg(file, reader.errorString()));
    // Covers files that claimed no size or a wrong one; the copies below rely on an exact match.
    if (image.width() != width || image.height() != height) return refuse(wrong_size(image.size()));

    GreyRaster raster{width, height, std::vector<uint8_t>(size_t(width) * size_t(height))};
    // This format already holds one grey level per byte, so it needs neither the conversion nor
    // the colour test.
    if (image.format() == QImage::Format_Grayscale8) {
        // Copied row by row because QImage pads its rows to 4 bytes: a row of 10 pixels takes 12
        // bytes there but 10 in the raster.
        for (int y = 0; y < height; ++y)
            std::memcpy(raster.pixels.data() + size_t(y) * size_t(width), image.constScanLine(y),
                        size_t(width));
        return raster;
    }
    // Anything else through RGB32, as the game raster is read, so inverted or
    // indexed grey files read as shown and colour is refused.
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // One coloured pixel refuses the whole picture. The scan goes row by row, so the pixel
            // reported is the leftmost one in the topmost row that has any.
            const QRgb pixel = line[x];
            if (qRed(pixel) != qBlue(pixel) || qGreen(pixel) != qBlue(pixel))
                return refuse(tr_display("%1 is in colour (pixel %2, %3 is red %4, green %5, blue "
                                         "%6); it must be an 8-bit grey picture")
                                  .arg(file)
                                  .arg(x)
                                  .arg(y)
                                  .arg(qRed(pixel))
                                  .arg(qGreen(pixel))
                                  .arg(qBlue(pixel)));
            raster.pixels[size_t(y) * size_t(width) + size_t(x)] = uint8_t(qBlue(pixel));
        }
    }
    return raster;
}

bool display_raster_agrees(const std::string& path, const GreyRaster& display,
                           const GreyRaster& game, std::string& why) {
    // Both rasters are passed with their own sizes, as the display raster may be several times
    // larger; the result carries the numbers the sentences below need.
    const DisplayRasterCheck check = check_display_raster(
        display.pixels, display.width, display.height, game.pixels, game.width, game.height);
    const QString file = QString::fromStdString(path);
    switch (check.fault) {
        case DisplayRasterCheck::Fault::none:
            return true;
        case DisplayRasterCheck::Fault::not_a_multiple:
            why = display_refusal(tr_display("%1 (%2 x %3 pixels) does not fit the game's raster "
                                             "(%4 x %5 pixels)")
                                      .arg(file)
                                      .arg(display.width)
                                      .arg(display.height)
                                      .arg(game.width)
                                      .arg(game.height));
            return false;
        case DisplayRasterCheck::Fault::disagrees:
            // The position found is in display pixels, and integer division by the factor gives
            // the game pixel: with a factor of 3, x 7 lies in game column 2. Both indices are cast
            // to int so that they print as numbers rather than characters.
            why = display_refusal(
                tr_display("%1 does not belong to this map: its pixel %2, %3 names the index %4, "
                           "which the game's raster does not name within one pixel of %5, %6 "
                           "(it names %7 there)")
                    .arg(file)
                    .arg(check.x)
                    .arg(check.y)
                    .arg(int(check.index))
                    .arg(check.x / check.factor)
                    .arg(check.y / check.factor)
                    .arg(int(check.game)));
            return false;
    }
    // Reached only when the fault matches none of the cases; why then stays as it was.
    return false;
}

bool save_bgrx_png(const std::string& path, const std::vector<uint8_t>& pixels, int width,
                   int height, std::string& error) {
    // A 4 x 2 picture needs 4 * 2 * 4 = 32 bytes. A longer buffer is accepted and its tail
    // ignored; a shorter one would be read past its end.
    if (pixels.size() < size_t(width) * size_t(height) * 4) {
        error = "picture buffer too small";
        return false;
    }
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Rows in the buffer follow each other without padding: in a picture 100 pixels wide, row
        // 3 starts at byte 1200.
        const uint8_t* in = pixels.data() + size_t(y) * size_t(width) * 4;
        // The buffer has blue first while qRgb takes red first: bytes 10, 20, 30 become red 30,
        // green 20, blue 10. The fourth byte is skipped, and qRgb makes the pixel opaque.
        for (int x = 0; x < width; ++x, in += 4) line[x] = qRgb(in[2], in[1], in[0]);
    }
    if (!image.save(QString::fromStdString(path), "PNG")) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace kestrova
