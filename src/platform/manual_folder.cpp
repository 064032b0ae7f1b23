/*
 * Finds and reads the manual's pages without leaving its folder. The constructor resolves the
 * folder once into root_, and start_page, read and pages_beside all pass their URLs through
 * file_for, which resolves links and compares the result with root_. A refused URL comes back as
 * an empty path, which each caller turns into its own empty result.
 */
#include "platform/manual_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace kestrova {

ManualFolder::ManualFolder(const QString& folder) {
    const QFileInfo info(folder);
    // A path that is no folder leaves root_ empty; exists() is then false and file_for refuses
    // every URL.
    if (info.isDir()) root_ = info.canonicalFilePath();
}

QUrl ManualFolder::start_page(const QLocale& locale) const {
    if (!exists()) return {};
    QStringList tried;
    // "fr_CA" first, then "fr"; C and English use the folder's own pages.
    const QString name = locale.name();
    if (!name.isEmpty() && name != "C") tried << name + "/index.html";
    const QString language = name.section('_', 0, 0);
    // A name without a country part equals its language and is not tried twice.
    if (!language.isEmpty() && language != name) tried << language + "/index.html";
    tried << "index.html";
    for (const QString& page : tried) {
        const QUrl url = QUrl::fromLocalFile(root_ + "/" + page);
        if (!file_for(url).isEmpty()) return url;
    }
    return {};
}

QString ManualFolder::file_for(const QUrl& url) const {
    if (!exists() || !url.isLocalFile()) return {};
    const QFileInfo info(url.toLocalFile());
    // Only a regular file at the end of every link: no folder, pipe or device.
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isFile()) return {};
    // The slash keeps out neighbours that share the prefix: with the root /a/help,
    // /a/help-old/x.html is refused.
    if (!real.startsWith(root_ + "/")) return {};
    return real;
}

std::optional<QByteArray> ManualFolder::read(const QUrl& url, QString* why) const {
    const auto refuse = [&](const QString& reason) -> std::optional<QByteArray> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const QString file = file_for(url);
    if (file.isEmpty())
        return refuse(QCoreApplication::translate("ManualFolder", "%1 is not a page of the manual.")
                          .arg(url.toDisplayString()));
    QFile in(file);
    // Exactly 4 MiB (4194304 bytes) passes; one byte more is refused before the file is opened.
    if (in.size() > max_file_bytes || !in.open(QIODevice::ReadOnly))
        return refuse(QCoreApplication::translate("ManualFolder", "%1 cannot be read.")
                          .arg(url.toDisplayString()));
    // One byte more than allowed tells a file that grew since it was measured.
    QByteArray bytes = in.read(max_file_bytes + 1);
    if (bytes.size() > max_file_bytes)
        return refuse(QCoreApplication::translate("ManualFolder", "%1 cannot be read.")
                          .arg(url.toDisplayString()));
    return bytes;
}

QList<QUrl> ManualFolder::pages_beside(const QUrl& page) const {
    const QString file = file_for(page);
    if (file.isEmpty()) return {};
    const QFileInfo info(file);
    QList<QUrl> pages{QUrl::fromLocalFile(file)};
    const QStringList names =
        info.dir().entryList({"*.html"}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names) {
        // The list starts with the page itself, so at most 199 others join it.
        if (pages.size() >= max_pages) break;
        const QUrl url = QUrl::fromLocalFile(info.dir().filePath(name));
        const QString other = file_for(url);
        // The folder listing follows links, so each name is resolved again: one that leads outside
        // is dropped, and two links to one file give a single entry.
        if (other.isEmpty() || other == file) continue;
        if (std::none_of(pages.begin(), pages.end(),
                         [&](const QUrl& u) { return u.toLocalFile() == other; }))
            pages << QUrl::fromLocalFile(other);
    }
    return pages;
}

bool ManualFolder::is_web_link(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

}  // namespace kestrova
