#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace kestrova {

// The manual's folder as the game's own window reads it: only regular files
// inside the folder (after every link is resolved), each of bounded size.
// Whatever lies elsewhere is refused, whatever a page's links say.
class ManualFolder {
public:
    // Larger than any page or picture of the manual, small enough to read whole.
    static constexpr qint64 max_file_bytes = qint64(4) << 20;
    // The pages the contents and the search read, at most.
    static constexpr int max_pages = 200;

    // The folder that holds the manual (help/ beside the data); the pages of
    // a language, when there are, sit in a subfolder named after it.
    explicit ManualFolder(const QString& folder);

    bool exists() const { return !root_.isEmpty(); }
    // The folder's real path, links resolved.
    const QString& root() const { return root_; }

    // The first page for that language: <lang>/index.html when there is one
    // ("fr_CA", then "fr"), else index.html. Invalid when there is none.
    QUrl start_page(const QLocale& locale = QLocale()) const;

    // The file a link names, when it is a regular file inside the folder;
    // empty otherwise (another scheme, outside, a folder, a pipe, missing).
    QString file_for(const QUrl& url) const;
    // Its bytes; nothing, with the reason in why, when it is refused or larger
    // than max_file_bytes.
    std::optional<QByteArray> read(const QUrl& url, QString* why = nullptr) const;

    // The pages (*.html) beside that page, the page itself first, then by
    // name; at most max_pages.
    QList<QUrl> pages_beside(const QUrl& page) const;

    // Links the game hands to the desktop's browser when clicked.
    static bool is_web_link(const QUrl& url);

private:
    QString root_;
};

}  // namespace kestrova
