/*
 * Checks which files ManualFolder agrees to read and which pages it offers. The fixture builds a
 * small manual in a temporary folder, with symbolic links, oversized files and a page outside it
 * as bait. One test asks read() for good and bad addresses, and the other asks for the start page
 * and the pages beside it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "platform/manual_folder.h"
#include "support/named_pipe.h"
#include "support/test_folder.h"

namespace kestrova {
namespace {

using testing::NamedPipe;
using testing::TestFolder;

// GoogleTest's ASSERT macros need a function returning void, so the fixture's constructor relies
// on this helper for them.
void write(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    out.write(bytes);
}

// A manual of a few pages, with what its links could lead to around it.
class ManualFolderTest : public ::testing::Test {
protected:
    ManualFolderTest() {
        root = QString::fromStdString(folder.path().string());
        help = root + "/help";
        QDir().mkpath(help + "/fr");
        QDir().mkpath(help + "/pictures");
        write(help + "/index.html", "<h2>Index</h2>");
        write(help + "/second.html", "<h2>Second</h2>");
        write(help + "/fr/index.html", "<h2>Sommaire</h2>");
        write(root + "/outside.html", "<h2>Outside</h2>");
        // QFile::link takes the target first and the new link second: away.html leads out of the
        // manual, again.html back into it.
        QFile::link(root + "/outside.html", help + "/away.html");
        QFile::link(help + "/second.html", help + "/again.html");
        // One byte over the bound, beside a file of just the bound, so that an off-by-one in the
        // size check shows.
        write(help + "/big.html", QByteArray(ManualFolder::max_file_bytes + 1, 'x'));
        write(help + "/edge.html", QByteArray(ManualFolder::max_file_bytes, 'x'));
    }

    // Splits off the fragment before making the address: "second.html#part" becomes the file
    // second.html with fragment "part". Left in the path, the '#' would count as part of the
    // file's name.
    QUrl at(const QString& relative) const {
        QUrl url = QUrl::fromLocalFile(help + "/" + relative.section('#', 0, 0));
        if (relative.contains('#')) url.setFragment(relative.section('#', 1));
        return url;
    }

    // Declared before the paths, so it exists when the constructor takes root from it.
    TestFolder folder;
    QString root, help;
};

TEST_F(ManualFolderTest, ReadsOnlyRegularFilesInsideTheFolderAndOfBoundedSize) {
    // Opening a pipe that has no writer can block for good, so read() must turn it down without
    // waiting on it; waited_on() checks that below.
    NamedPipe pipe(help + "/pipe.html");
    struct Case {
        QUrl url;
        bool read;
    };
    const Case cases[] = {
        {at("index.html"), true},       {at("second.html#part"), true},
        {at("fr/index.html"), true},    {at("again.html"), true},  // a link that stays inside
        {at("edge.html"), true},                                   // just the bound
        {at("big.html"), false},        {at("away.html"), false},  // a link out of the folder
        {at("../outside.html"), false}, {QUrl::fromLocalFile(root + "/outside.html"), false},
        {at("pipe.html"), false},       {at("pictures"), false},
        {at("missing.html"), false},    {QUrl("http://example.org/index.html"), false},
        {QUrl("index.html"), false},  // relative: the window resolves links first
    };
    ManualFolder manual(help);
    ASSERT_TRUE(manual.exists());
    for (const Case& c : cases) {
        QString why;
        const auto bytes = manual.read(c.url, &why);
        EXPECT_EQ(bytes.has_value(), c.read) << c.url.toString().toStdString();
        // The reason is filled in exactly when reading fails, and must then name the address.
        EXPECT_EQ(why.isEmpty(), c.read) << c.url.toString().toStdString();
        if (!c.read) {
            EXPECT_TRUE(why.contains(c.url.toDisplayString())) << why.toStdString();
        }
    }
    EXPECT_FALSE(pipe.waited_on());
    EXPECT_EQ(manual.read(at("index.html")), QByteArray("<h2>Index</h2>"));
}

TEST_F(ManualFolderTest, StartsAtTheLanguagesPagesWhenThereAreAndListsThePagesBeside) {
    ManualFolder manual(help);
    // Both fr_FR and fr lead to the fr folder. German has no folder here and the C locale names no
    // language, so both fall back to the top page.
    const std::pair<QLocale, QString> starts[] = {{QLocale("fr_FR"), "fr/index.html"},
                                                  {QLocale("fr"), "fr/index.html"},
                                                  {QLocale("de_DE"), "index.html"},
                                                  {QLocale::c(), "index.html"}};
    for (const auto& [locale, page] : starts)
        EXPECT_EQ(manual.start_page(locale), at(page)) << locale.name().toStdString();

    // The page first, then by name; the link out and the subfolders' pages left out.
    QStringList names;
    for (const QUrl& page : manual.pages_beside(at("index.html")))
        names << QDir(help).relativeFilePath(page.toLocalFile());
    // again.html is left out too, although read() accepts it. The order after the first page is
    // not that of the file names, as second.html comes ahead of big.html.
    EXPECT_EQ(names, (QStringList{"index.html", "second.html", "big.html", "edge.html"}));

    EXPECT_FALSE(ManualFolder(root + "/none").exists());
    EXPECT_FALSE(ManualFolder(root + "/none").start_page().isValid());
    // This folder exists but has no index.html of its own, so there is no page to start at.
    EXPECT_FALSE(ManualFolder(root).start_page().isValid());
}

}  // namespace
}  // namespace kestrova
