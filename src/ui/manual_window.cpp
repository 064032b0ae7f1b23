/*
 * Shows a folder of HTML pages in a window of its own, with a contents tree, a search and a status
 * line. When the window is made, each page is parsed once off screen for its headings and plain
 * text, which feed the tree and the search across pages. Contents clicks, links and searches that
 * reach another page all go through the browser's setSource, whose sourceChanged signal then
 * renews the window title and the marked matches. The browser gets its data from the manual folder
 * alone. A contents item knows its heading only by a count within the page, so the code that
 * builds the tree and the code that jumps must count alike.
 */
#include "ui/manual_window.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/alerts.h"
#include "platform/help.h"
#include "world/day.h"

namespace kestrova {

namespace {

// What all pages together may hold for the contents and the search.
constexpr qint64 max_manual_bytes = qint64(32) << 20;
// Marked matches in one page, at most.
constexpr int max_marks = 2000;
// Kept on each contents item: the page's address, and the heading's index from 0 in the list
// headings_of gives for that page. No cursor or block could be kept, since the document that was
// parsed is gone by the time the item is clicked.
constexpr int item_page = Qt::UserRole;
constexpr int item_heading = Qt::UserRole + 1;

// A page read for its headings and its words only: it loads nothing more.
class TextOnlyPage : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The text of a heading, without the pictures the importer hangs on it.
QString heading_text(const QTextBlock& block) {
    // Only the text before the first picture counts, so a heading that begins with a picture comes
    // out empty and gets no contents item.
    return block.text().section(QChar::ObjectReplacementCharacter, 0, 0).simplified();
}

}  // namespace

ManualBrowser::ManualBrowser(const ManualFolder& folder, QWidget* parent)
    : QTextBrowser(parent), folder_(folder) {
    // The window decides where every link leads.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

// The page itself and its pictures and style sheets all come through here. There is no fallback to
// the base class, so what the folder does not give stays empty.
QVariant ManualBrowser::loadResource(int, const QUrl& name) {
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (auto bytes = folder_.read(url)) return *bytes;
    return {};
}

// start_ is worked out from folder_, so folder_ must stay declared before it in the class: members
// are initialised in that order.
ManualWindow::ManualWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder), start_(folder_.start_page()) {
    setObjectName("manual");
    setWindowTitle(tr("Manual"));
    resize(960, 720);

    browser_ = new ManualBrowser(folder_, this);
    browser_->setAccessibleName(tr("Manual page"));
    contents_ = new QTreeWidget(this);
    contents_->setHeaderHidden(true);
    contents_->setColumnCount(1);
    contents_->setAccessibleName(tr("Contents"));
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(tr("Find in the manual"));
    search_->setAccessibleName(tr("Find in the manual"));
    search_->setClearButtonEnabled(true);
    status_ = new QLabel(this);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setAccessibleName(tr("Status"));

    // The action carries both the click and the shortcut. An empty key, passed on purpose or
    // because the platform has none for that standard action, leaves the button without one.
    const auto button = [this](const QString& label, const QKeySequence& key, auto act) {
        auto* b = new QToolButton(this);
        auto* action = new QAction(label, b);
        if (!key.isEmpty()) action->setShortcut(key);
        b->setDefaultAction(action);
        connect(action, &QAction::triggered, this, act);
        return b;
    };
    auto* bar = new QHBoxLayout;
    bar->addWidget(button(tr("Back"), QKeySequence::Back, [this] { browser_->backward(); }));
    bar->addWidget(button(tr("Forward"), QKeySequence::Forward, [this] { browser_->forward(); }));
    bar->addWidget(
        button(tr("First Page"), QKeySequence(), [this] { browser_->setSource(start_); }));
    bar->addSpacing(12);
    bar->addWidget(search_, 1);
    bar->addWidget(button(tr("Previous"), QKeySequence::FindPrevious,
                          [this] { find(search_->text(), true); }));
    bar->addWidget(
        button(tr("Next"), QKeySequence::FindNext, [this] { find(search_->text(), false); }));
    bar->addSpacing(12);
    bar->addWidget(button(tr("Open in Browser"), QKeySequence(), [this] { open_in_browser(); }));

    auto* find_key = new QAction(this);
    find_key->setShortcut(QKeySequence::Find);
    connect(find_key, &QAction::triggered, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    // This action has no button, so it must be added to the window for its shortcut to work.
    addAction(find_key);

    auto* split = new QSplitter(this);
    split->addWidget(contents_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 700});

    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(split, 1);
    column->addWidget(status_);

    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { follow(url); });
    // The signal comes with an empty address when the pointer leaves a link, which clears the line
    // again.
    connect(browser_, &QTextBrowser::highlighted, this,
            [this](const QUrl& url) { say(url.isEmpty() ? QString() : url.toDisplayString()); });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("Manual") : title);
        mark_matches();
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] { find(search_->text()); });
    connect(search_, &QLineEdit::textChanged, this, [this] { mark_matches(); });
    connect(contents_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { show_heading(*item); });
    connect(contents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { show_heading(*item); });

    // Without a first page the window stays usable as a widget but empty, and the status line says
    // why.
    if (!start_.isValid()) {
        say(tr("The manual is not in %1.").arg(folder));
        return;
    }
    read_pages();
    // Comes after the connections above, so that the first page also sets the title.
    browser_->setSource(start_);
}

// Ordinary paragraphs have level 0 and are passed over, as are levels 4 to 6. Empty headings stay
// in the list, because leaving one out would shift the index of those after it.
QList<ManualWindow::Heading> ManualWindow::headings_of(const QTextDocument& page) {
    QList<Heading> headings;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 1 || level > 3) continue;
        headings.push_back({level, heading_text(block)});
    }
    return headings;
}

void ManualWindow::read_pages() {
    contents_->clear();
    qint64 total = 0;
    const QList<QUrl> beside = folder_.pages_beside(start_);
    for (const QUrl& page : beside) {
        const auto bytes = folder_.read(page);
        // A page that would pass the limit is skipped without being counted, so a smaller one
        // after it may still fit. It gets no contents and is not searched from other pages, but a
        // link can still open it.
        if (!bytes || total + bytes->size() > max_manual_bytes) continue;
        total += bytes->size();
        // pages_ and page_texts_ grow together: find uses one index for both.
        pages_ << page;
        TextOnlyPage document;
        document.setHtml(QString::fromUtf8(*bytes));
        page_texts_ << document.toPlainText();
        // Each page's title heads its part when there are several; a single
        // page's masthead says nothing the window's title does not.
        const int top_level = beside.size() > 1 ? 1 : 2;
        // The last item seen at each level, 1 to 3; index 0 is unused. A heading hangs on the
        // nearest level above it that has an item, so a level 3 straight after a level 1 goes
        // under that level 1.
        QTreeWidgetItem* parents[4] = {nullptr, nullptr, nullptr, nullptr};
        const QList<Heading> headings = headings_of(document);
        for (int i = 0; i < headings.size(); ++i) {
            const Heading& h = headings[i];
            if (h.level < top_level || h.text.isEmpty()) continue;
            QTreeWidgetItem* parent = nullptr;
            for (int up = h.level - 1; up >= top_level && !parent; --up) parent = parents[up];
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
            item->setText(0, h.text);
            item->setToolTip(0, h.text);
            item->setData(0, item_page, page);
            item->setData(0, item_heading, i);
            parents[h.level] = item;
            // A new heading ends the parts below the one before. With levels 1, 2, 1, 3 the last
            // would otherwise land under the level 2 of the earlier part.
            for (int below = h.level + 1; below < 4; ++below) parents[below] = nullptr;
        }
    }
}

void ManualWindow::show_heading(const QTreeWidgetItem& item) {
    const QUrl page = item.data(0, item_page).toUrl();
    const int wanted = item.data(0, item_heading).toInt();
    if (!page.isValid()) return;
    // The page is loaded only when another is showing.
    if (folder_.file_for(browser_->source()) != page.toLocalFile()) browser_->setSource(page);
    // The same heading in the page as shown: counted as the contents counted.
    int seen = 0;
    QTextDocument& document = *browser_->document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // This test must match the one in headings_of, skipped and empty headings included, or the
        // jump lands on the wrong heading.
        const int level = block.blockFormat().headingLevel();
        if (level < 1 || level > 3) continue;
        if (seen++ != wanted) continue;
        // Moving the cursor makes the next search start from this heading; the scroll bar then
        // brings the heading to the top of the view.
        browser_->setTextCursor(QTextCursor(block));
        const QRectF place = document.documentLayout()->blockBoundingRect(block);
        browser_->verticalScrollBar()->setValue(int(place.top()));
        return;
    }
}

// A relative link such as "#top" is resolved against the page now shown. Web links go to the
// desktop's browser; the rest must belong to the folder.
void ManualWindow::follow(const QUrl& link) {
    const QUrl url = link.isRelative() ? browser_->source().resolved(link) : link;
    if (ManualFolder::is_web_link(url)) {
        if (QDesktopServices::openUrl(url))
            say(tr("Opened in your web browser: %1").arg(url.toDisplayString()));
        else
            say(tr("No web browser opened %1").arg(url.toDisplayString()));
        return;
    }
    if (folder_.file_for(url).isEmpty()) {
        say(tr("This link leads out of the manual and is not followed: %1")
                .arg(url.toDisplayString()));
        return;
    }
    QString why;
    // Tried before the browser is touched, so a page that cannot be read leaves the present one in
    // place with the reason below it.
    if (!folder_.read(url, &why)) {
        say(why);
        return;
    }
    browser_->setSource(url);
    say({});
}

// Searches on from the cursor, then through the other pages in order, and last the current page
// again from its far end. True means the match is selected.
bool ManualWindow::find(const QString& text, bool backward) {
    if (text.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (browser_->find(text, flags)) {
        say({});
        return true;
    }
    // The pages are named by their real paths, whatever link led here.
    const QUrl here = QUrl::fromLocalFile(folder_.file_for(browser_->source()));
    const int count = int(pages_.size());
    const int at = int(pages_.indexOf(here));
    for (int step = 1; step <= count; ++step) {
        // With 5 pages and the current one at index 1, forward visits 2, 3, 4, 0, 1 and backward
        // 0, 4, 3, 2, 1. A current page that is not in the list counts as index 0.
        const int index = ((at < 0 ? 0 : at) + (backward ? count - step : step)) % count;
        const QUrl page = pages_[index];
        if (page != here) {
            // The stored text spares loading pages without the words. Case is ignored, as the
            // browser's own search does with these flags.
            if (!page_texts_[index].contains(text, Qt::CaseInsensitive)) continue;
            browser_->setSource(page);
        }
        QTextCursor from(browser_->document());
        from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        browser_->setTextCursor(from);
        if (browser_->find(text, flags)) {
            say(page == here ? QString()
                             : tr("Found on another page: %1").arg(browser_->documentTitle()));
            return true;
        }
    }
    say(tr("\"%1\" is not in the manual.").arg(text));
    return false;
}

void ManualWindow::mark_matches() {
    QList<QTextEdit::ExtraSelection> marks;
    const QString text = search_->text();
    if (!text.isEmpty()) {
        QTextCharFormat look;
        look.setBackground(QColor(255, 230, 120));
        QTextCursor at(browser_->document());
        while (marks.size() < max_marks) {
            // Each search starts after the match before it, so the loop moves on and ends at the
            // last match or at the limit.
            at = browser_->document()->find(text, at);
            if (at.isNull()) break;
            marks.push_back({at, look});
        }
    }
    browser_->setExtraSelections(marks);
}

void ManualWindow::open_in_browser() {
    const QUrl page = browser_->source().isValid() ? browser_->source() : start_;
    if (page.isValid()) open_help_page(page.toLocalFile().toStdString());
}

void ManualWindow::say(const QString& text) {
    status_->setText(text);
}

ManualWindow* show_manual(QWidget& owner, const DataFolder& data) {
    // One window for each owner: an earlier one is found among its direct children and shown again
    // with its page and search text. The owner deletes it.
    auto* window = owner.findChild<ManualWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        data.app_dir();
        const QString folder = QString::fromStdString(data.app_path + "/help");
        // Checked before a window is made, so a missing manual gives an alert and a null result,
        // which callers must allow for.
        if (!ManualFolder(folder).start_page().isValid()) {
            alert(ManualWindow::tr("Could not open the manual:\n%1").arg(folder).toStdString(),
                  {ManualWindow::tr("OK").toStdString()});
            return nullptr;
        }
        window = new ManualWindow(folder, &owner);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace kestrova
