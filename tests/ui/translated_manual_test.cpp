#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QTranslator>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/language.h"
#include "support/window_test.h"
#include "ui/manual_window.h"

namespace kestrova {
namespace {

using testing::settle;

const QString help_folder = QStringLiteral(KESTROVA_SOURCE_DATA "/help");

QString read_page(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(in.readAll());
}

// Every value of that attribute in the page, in the page's order.
QStringList attribute_values(const QString& page, const QString& attribute) {
    QStringList values;
    const QRegularExpression pattern(QStringLiteral("<[^>]*\\s%1=\"([^\"]*)\"").arg(attribute));
    for (auto it = pattern.globalMatch(page); it.hasNext();) values << it.next().captured(1);
    return values;
}

QStringList anchors_of(const QString& page) {
    QStringList anchors;
    for (const QString& href : attribute_values(page, QStringLiteral("href")))
        if (href.startsWith('#')) anchors << href;
    return anchors;
}

// The page's elements by name, in the order they open.
QStringList elements_of(const QString& page) {
    QStringList names;
    const QRegularExpression pattern(QStringLiteral("<([a-zA-Z][a-zA-Z0-9]*)"));
    for (auto it = pattern.globalMatch(page); it.hasNext();) names << it.next().captured(1).toLower();
    return names;
}

// The links to other files: neither anchors in the page nor web addresses.
QStringList files_linked(const QString& page) {
    QStringList files;
    for (const QString& attribute : {QStringLiteral("href"), QStringLiteral("src")})
        for (const QString& value : attribute_values(page, attribute))
            if (!value.startsWith('#') && QUrl(value).isRelative()) files << value;
    return files;
}

// The text of the page's section headings, as a reader sees them.
QStringList section_headings(const QString& page) {
    QStringList headings;
    const QRegularExpression pattern(QStringLiteral("<section[^>]*>\\s*<h2[^>]*>(.*?)</h2>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    QTextDocument text;
    for (auto it = pattern.globalMatch(page); it.hasNext();) {
        text.setHtml(it.next().captured(1));
        headings << text.toPlainText().trimmed();
    }
    return headings;
}

// The languages the manual has a page for, besides its English one.
QStringList translated_languages() {
    return QDir(help_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(TranslatedManualTest, EveryTranslationKeepsThePagesAnchorsAndLinks) {
    const QString english = read_page(help_folder + "/index.html");
    ASSERT_FALSE(english.isEmpty());
    const QStringList english_ids = attribute_values(english, QStringLiteral("id"));
    ASSERT_GT(english_ids.size(), 50);
    const QStringList languages = translated_languages();
    // French at least: the game ships in it.
    ASSERT_TRUE(languages.contains("fr")) << languages.join(' ').toStdString();
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        EXPECT_TRUE(is_game_language(language)) << "a manual in a language the game lacks";
        const QString page_file = help_folder + "/" + language + "/index.html";
        const QString page = read_page(page_file);
        ASSERT_FALSE(page.isEmpty()) << page_file.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("<html lang=\"%1\">").arg(language)));
        // The same tables, lists and figures: only the words differ.
        const QStringList elements = elements_of(page);
        const QStringList english_elements = elements_of(english);
        const auto differ = std::mismatch(elements.begin(), elements.end(),
                                          english_elements.begin(), english_elements.end());
        EXPECT_TRUE(differ.first == elements.end() && differ.second == english_elements.end())
            << "element " << (differ.first - elements.begin()) << " is "
            << (differ.first == elements.end() ? "missing" : differ.first->toStdString())
            << " where the English page has "
            << (differ.second == english_elements.end() ? "none" : differ.second->toStdString());
        // Same places to go to and same links to them, in the same order, so
        // the contents and every cross-reference still lead where they did.
        EXPECT_EQ(attribute_values(page, QStringLiteral("id")), english_ids);
        EXPECT_EQ(anchors_of(page), anchors_of(english));
        const QStringList ids = attribute_values(page, QStringLiteral("id"));
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << "an id twice";
        for (const QString& anchor : anchors_of(page))
            EXPECT_TRUE(ids.contains(anchor.mid(1))) << anchor.toStdString();
        // The style and the pictures, one folder up, are found from there.
        const QStringList files = files_linked(page);
        EXPECT_EQ(files.size(), files_linked(english).size());
        const QString root = QFileInfo(help_folder).canonicalFilePath();
        for (const QString& file : files) {
            const QFileInfo target(QFileInfo(page_file).dir().filePath(file));
            EXPECT_TRUE(target.isFile()) << file.toStdString();
            EXPECT_TRUE(target.canonicalFilePath().startsWith(root + "/")) << file.toStdString();
        }
    }
}

TEST(TranslatedManualTest, EnglishLinksToFilesResolveInTheManualsFolder) {
    const QString english = read_page(help_folder + "/index.html");
    const QStringList files = files_linked(english);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo(help_folder + "/" + file).isFile()) << file.toStdString();
}

// The game in that language, as the game sets it at start.
class ManualInLanguageTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        const QString code = QString::fromStdString(GetParam());
        ASSERT_TRUE(translator.load(QStringLiteral("kestrova_") + code, KESTROVA_QM_DIR));
        QCoreApplication::installTranslator(&translator);
        use_language_forms(code);
    }
    void TearDown() override {
        QCoreApplication::removeTranslator(&translator);
        use_language_forms(QStringLiteral("en"));
    }
    QTranslator translator;
};

TEST_P(ManualInLanguageTest, TheManualWindowOpensThePageInThatLanguage) {
    const QString code = QString::fromStdString(GetParam());
    ManualWindow manual(help_folder);
    manual.show();
    settle();
    const QUrl source = manual.browser().source();
    EXPECT_EQ(QFileInfo(source.toLocalFile()).canonicalFilePath(),
              QFileInfo(help_folder + "/" + code + "/index.html").canonicalFilePath());
    // Its headings fill the contents and its picture, one folder up, is drawn.
    EXPECT_GT(manual.contents().topLevelItemCount(), 5);
    const QVariant picture = manual.browser().loadResource(
        QTextDocument::ImageResource, source.resolved(QUrl("../main-window.svg")));
    EXPECT_FALSE(QImage::fromData(picture.toByteArray()).isNull());
    // The contents are the translated page's headings, not the English ones.
    const QStringList headings = section_headings(read_page(help_folder + "/" + code + "/index.html"));
    const QStringList english = section_headings(read_page(help_folder + "/index.html"));
    ASSERT_FALSE(headings.isEmpty());
    for (const QString& heading : headings)
        EXPECT_FALSE(manual.contents().findItems(heading, Qt::MatchExactly).empty())
            << heading.toStdString();
    for (const QString& heading : english) {
        if (headings.contains(heading)) continue;  // a word both languages share
        EXPECT_TRUE(manual.contents().findItems(heading, Qt::MatchExactly).empty())
            << heading.toStdString();
    }
}

std::vector<std::string> manual_languages() {
    std::vector<std::string> codes;
    for (const QString& code : translated_languages()) codes.push_back(code.toStdString());
    return codes;
}

INSTANTIATE_TEST_SUITE_P(Languages, ManualInLanguageTest, ::testing::ValuesIn(manual_languages()));

}  // namespace
}  // namespace kestrova
