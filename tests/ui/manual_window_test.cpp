/*
 * Drives the manual window with real key presses, mouse clicks and typed searches, then checks the
 * page shown, the title, the status line and the contents tree. One test opens the game's own
 * manual from the main window. The fixture tests write a two-page manual into a temporary folder,
 * place link targets around it that must stay out of reach, and call open() only once those files
 * exist. The last test points the lookup at an empty folder and expects an alert in place of a
 * window.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "support/desktop_world.h"
#include "support/test_folder.h"
#include "support/window_test.h"
#include "ui/main_window.h"
#include "ui/manual_window.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::DesktopWorld;
using testing::settle;
using testing::TestFolder;

// A failed open is recorded as a fatal failure but leaves only this helper, so the caller carries
// on with its next step. The file closes when out goes out of scope, so the bytes are on hand for
// whoever reads it next.
void write(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    out.write(bytes);
}

// Drops any fragment: a source ending in second.html#beta gives second.html. A source that is not
// a local file gives an empty name.
QString page_name(const QTextBrowser& browser) {
    return QFileInfo(browser.source().toLocalFile()).fileName();
}

// Stands in for the desktop's web browser.
class WebBrowser : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its method name, which is why open must be invokable and the class
    // needs Q_OBJECT. The registration holds for the whole process, so the destructor takes it
    // back before the next test.
    WebBrowser() { QDesktopServices::setUrlHandler("http", this, "open"); }
    ~WebBrowser() override { QDesktopServices::unsetUrlHandler("http"); }
    Q_INVOKABLE void open(const QUrl& url) { opened << url; }
    QList<QUrl> opened;
};

TEST(ManualWindowGameTest, F1OpensTheGamesManualInAWindowOfTheGame) {
    DesktopWorld game;
    MainWindow window(game.desktop, *game.raster);
    window.show();
    settle();
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(&window, Qt::Key_F1);
        settle();
    }
    // Searches the main window's descendants only, so a manual opened without that window as its
    // ancestor would count as none.
    const auto manuals = window.findChildren<ManualWindow*>();
    ASSERT_EQ(manuals.size(), 1);  // the second press raises the same window
    ManualWindow& manual = *manuals.front();
    EXPECT_TRUE(manual.isVisible());
    EXPECT_EQ(page_name(manual.browser()), "index.html");
    EXPECT_TRUE(manual.windowTitle().contains("Kestrova"));
    EXPECT_FALSE(
        manual.contents().findItems("Battles", Qt::MatchExactly | Qt::MatchRecursive).empty());
    // Its picture is drawn, not only named.
    const QVariant picture =
        manual.browser().loadResource(QTextDocument::ImageResource, QUrl("main-window.svg"));
    // Missing bytes and bytes that cannot be decoded both give a null image.
    EXPECT_FALSE(QImage::fromData(picture.toByteArray()).isNull());
    EXPECT_TRUE(manual.find("annihilation"));
    EXPECT_EQ(manual.browser().textCursor().selectedText().toLower(), "annihilation");
}

// A manual of two pages, with what its links could lead to around it.
class ManualWindowTest : public ::testing::Test {
protected:
    ManualWindowTest() {
        root = QString::fromStdString(folder.path().string());
        help = root + "/help";
        QDir().mkpath(help);
        // The two quartz words differ in case so that a search can tell the first match from the
        // second. Each of the sixty x's becomes one filler paragraph, which puts the Gamma
        // headings well below the first view.
        write(help + "/index.html",
              "<html><head><title>Fixture manual</title></head><body>"
              "<h1>Fixture</h1><h2 id=\"alpha\">Alpha</h2>"
              "<p>First words <a href=\"second.html#beta\">to beta</a>, "
              "<a href=\"../outside.html\">outside</a>, <a href=\"away.html\">away</a>, "
              "<a href=\"file:///etc/hostname\">system</a>, <a href=\"big.html\">big</a>, "
              "<a href=\"http://example.org/page\">web</a>.</p>"
              "<p><img src=\"dot.png\"></p>" +
                  QByteArray(60, 'x').replace("x", "<p>Filler words that push the rest down.</p>") +
                  "<h2>Gamma</h2><h3>Gamma one</h3><p>quartz here, and Quartz there</p>"
                  "</body></html>");
        write(help + "/second.html",
              "<html><head><title>Second</title></head><body><h2 id=\"beta\">Beta</h2>"
              "<p>A zeppelin.</p></body></html>");
        write(root + "/outside.html", "<h2>Outside</h2><p>zeppelin</p>");
        // The name lies inside the manual's folder while its target lies outside, so judging the
        // address by its text alone would let it through.
        QFile::link(root + "/outside.html", help + "/away.html");
        // One byte over the limit, the smallest size that must be refused.
        write(help + "/big.html", QByteArray(ManualFolder::max_file_bytes + 1, 'x'));
        QImage dot(4, 4, QImage::Format_RGB32);
        dot.fill(Qt::red);
        dot.save(help + "/dot.png");
    }

    void open() {
        manual = std::make_unique<ManualWindow>(help);
        manual->show();
        settle();
    }
    // Valid only after open(), since manual is null until then.
    QTextBrowser& browser() { return manual->browser(); }

    // Clicks the link with that address as a player does.
    void click_link(const QString& href) {
        // The address must match the href exactly as the page writes it. Without a match the test
        // is marked failed and goes on without a click.
        QTextDocument& document = *browser().document();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().anchorHref() == href) {
                    QTextCursor at(&document);
                    // One character into the link, so that the click lands within its text and not
                    // on the edge it shares with the words before it.
                    at.setPosition(it.fragment().position() + 1);
                    browser().setTextCursor(at);
                    // Must come before cursorRect, whose result is in viewport coordinates and
                    // changes with scrolling.
                    browser().ensureCursorVisible();
                    const QPoint point = browser().cursorRect(at).center();
                    QTest::mouseClick(browser().viewport(), Qt::LeftButton, {}, point);
                    settle();
                    // The click may have loaded another page, so the block and fragment iterators
                    // must not be used again.
                    return;
                }
        ADD_FAILURE() << "no link to " << href.toStdString();
    }

    // Members are destroyed in reverse order, so the window goes before the folder it reads from.
    TestFolder folder;
    QString root, help;
    std::unique_ptr<ManualWindow> manual;
};

TEST_F(ManualWindowTest, AClickedLinkMovesToAnotherPageAndBackComesBack) {
    open();
    EXPECT_EQ(manual->windowTitle(), "Fixture manual");
    click_link("second.html#beta");
    EXPECT_EQ(page_name(browser()), "second.html");
    EXPECT_EQ(browser().source().fragment(), "beta");
    EXPECT_EQ(manual->windowTitle(), "Second");
    EXPECT_TRUE(browser().toPlainText().contains("zeppelin"));
    // Works only if following the link left an entry in the browser's history.
    browser().backward();
    settle();
    EXPECT_EQ(page_name(browser()), "index.html");
    // The page's picture came from the manual's folder.
    EXPECT_FALSE(
        QImage::fromData(
            browser().loadResource(QTextDocument::ImageResource, QUrl("dot.png")).toByteArray())
            .isNull());
}

TEST_F(ManualWindowTest, LinksOutOfTheManualAreNotFollowedAndSaySo) {
    open();
    // Kept from before the first click, to catch a page whose text was replaced while its address
    // stayed the same.
    const QString page = browser().toPlainText();
    for (const QString href :
         {"../outside.html", "away.html", "file:///etc/hostname", "big.html"}) {
        click_link(href);
        EXPECT_EQ(page_name(browser()), "index.html") << href.toStdString();
        EXPECT_EQ(browser().toPlainText(), page) << href.toStdString();
        EXPECT_FALSE(manual->status_line().text().isEmpty()) << href.toStdString();
        EXPECT_FALSE(browser().toPlainText().contains("Outside"));
    }
    // This was the last link clicked, so the line must speak of the latest refusal and not an
    // earlier one.
    EXPECT_TRUE(manual->status_line().text().contains("big.html"));
    // Nor does anything read them behind the page's back.
    EXPECT_FALSE(
        browser().loadResource(QTextDocument::HtmlResource, QUrl("../outside.html")).isValid());
    // Asking for a page as if it were a picture must not get round the refusal.
    EXPECT_FALSE(browser().loadResource(QTextDocument::ImageResource, QUrl("away.html")).isValid());
}

TEST_F(ManualWindowTest, AWebLinkOpensInTheBrowserOnlyWhenClicked) {
    // Registered before the window opens, so that a request made while the page loads would be
    // recorded too.
    WebBrowser web;
    open();
    EXPECT_TRUE(web.opened.empty());
    click_link("http://example.org/page");
    EXPECT_EQ(web.opened, (QList<QUrl>{QUrl("http://example.org/page")}));
    EXPECT_EQ(page_name(browser()), "index.html");
    EXPECT_TRUE(manual->status_line().text().contains("example.org"));
}

TEST_F(ManualWindowTest, TheContentsListEveryPagesHeadingsAndLeadToThem) {
    open();
    QTreeWidget& contents = manual->contents();
    // big.html and away.html are in the folder as well, yet neither adds an entry.
    ASSERT_EQ(contents.topLevelItemCount(), 2);
    QTreeWidgetItem* fixture = contents.topLevelItem(0);
    EXPECT_EQ(fixture->text(0), "Fixture");
    ASSERT_EQ(fixture->childCount(), 2);
    EXPECT_EQ(fixture->child(0)->text(0), "Alpha");
    EXPECT_EQ(fixture->child(1)->text(0), "Gamma");
    ASSERT_EQ(fixture->child(1)->childCount(), 1);
    EXPECT_EQ(fixture->child(1)->child(0)->text(0), "Gamma one");
    // This page has no h1, so its h2 stands at the top level.
    EXPECT_EQ(contents.topLevelItem(1)->text(0), "Beta");

    const auto click = [&](QTreeWidgetItem* item) {
        // An item's rectangle is relative to the viewport, so it is brought into view before its
        // centre is clicked.
        contents.scrollToItem(item);
        QTest::mouseClick(contents.viewport(), Qt::LeftButton, {},
                          contents.visualItemRect(item).center());
        settle();
    };
    click(contents.topLevelItem(1));
    EXPECT_EQ(page_name(browser()), "second.html");
    // Clicked from the other page, so it must both load index.html and move to the heading.
    click(fixture->child(1)->child(0));
    EXPECT_EQ(page_name(browser()), "index.html");
    EXPECT_EQ(browser().textCursor().block().text(), "Gamma one");
    // Brought to the top of the view, far down as it is.
    EXPECT_GT(browser().verticalScrollBar()->value(), 0);
    const QRect shown = browser().cursorRect();
    EXPECT_TRUE(browser().viewport()->rect().contains(shown.center()));
}

TEST_F(ManualWindowTest, SearchFindsAWordInThePageThenInTheOtherPages) {
    open();
    QLineEdit& search = manual->search_field();
    const auto look_for = [&](const QString& text) {
        // Typed keys add to what the field already holds.
        search.clear();
        QTest::keyClicks(&search, text);
        QTest::keyClick(&search, Qt::Key_Return);
        settle();
    };
    look_for("QUARTZ");
    EXPECT_EQ(page_name(browser()), "index.html");
    EXPECT_EQ(browser().textCursor().selectedText(), "quartz");
    EXPECT_EQ(browser().extraSelections().size(), 2);  // every match in the page marked
    // Return on unchanged text steps to the next match.
    QTest::keyClick(&search, Qt::Key_Return);
    EXPECT_EQ(browser().textCursor().selectedText(), "Quartz");

    look_for("zeppelin");  // only on the second page (and outside, never read)
    EXPECT_EQ(page_name(browser()), "second.html");
    EXPECT_EQ(browser().textCursor().selectedText(), "zeppelin");
    EXPECT_TRUE(manual->status_line().text().contains("Second"));

    look_for("nowhere-to-be-found");
    // A failed search leaves the page in place, and the backward search below starts from it.
    EXPECT_EQ(page_name(browser()), "second.html");
    EXPECT_TRUE(manual->status_line().text().contains("nowhere-to-be-found"));
    EXPECT_FALSE(manual->find("nowhere-to-be-found"));

    // Backward from the second page wraps to the first page's last match.
    EXPECT_TRUE(manual->find("quartz", true));
    EXPECT_EQ(page_name(browser()), "index.html");
    EXPECT_EQ(browser().textCursor().selectedText(), "Quartz");
}

TEST(ManualWindowMissingTest, AMissingManualIsSaidAndOpensNoWindow) {
    TestFolder folder;
    DataFolder data;
    // Nothing has been written to this folder, and the alert must name its path.
    data.fixed_app_path = folder.path().string();
    AlertRecorder alerts;
    QWidget owner;
    EXPECT_EQ(show_manual(owner, data), nullptr);
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_NE(alerts.texts[0].find(folder.path().string()), std::string::npos);
    EXPECT_TRUE(owner.findChildren<ManualWindow*>().empty());
}

}  // namespace
}  // namespace kestrova

#include "manual_window_test.moc"
