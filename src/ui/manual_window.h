#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include "platform/manual_folder.h"

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrova {

struct DataFolder;

// The manual's pages, their pictures and style as the window shows them:
// read only through the folder's bounds, never from anywhere else.
class ManualBrowser : public QTextBrowser {
public:
    ManualBrowser(const ManualFolder& folder, QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    const ManualFolder& folder_;
};

// Help > Documentation...: the manual in a window of the game, its contents
// on the left, find (in the page, then in the other pages) above it.
// Links inside the manual are followed; web links open in the desktop's
// browser when clicked; links to anything else are not followed, and the
// line at the bottom says so.
class ManualWindow : public QWidget {
    Q_OBJECT
public:
    // The manual in that folder, at its first page for the current language.
    explicit ManualWindow(const QString& folder, QWidget* parent = nullptr);

    // Where a click on this link leads, as a click on it does.
    void follow(const QUrl& link);
    // The next place the text appears (the previous one backward): further
    // on in the page, then in the following pages, then from the page's
    // start; false, said below, when it is nowhere in the manual.
    bool find(const QString& text, bool backward = false);
    // The page shown, in the desktop's browser.
    void open_in_browser();

    QTextBrowser& browser() { return *browser_; }
    QTreeWidget& contents() { return *contents_; }
    QLineEdit& search_field() { return *search_; }
    QLabel& status_line() { return *status_; }

private:
    struct Heading {
        int level;
        QString text;
    };
    // The pages beside the first one, their contents and their text.
    void read_pages();
    void show_heading(const QTreeWidgetItem& item);
    void mark_matches();
    void say(const QString& text);
    static QList<Heading> headings_of(const QTextDocument& page);

    ManualFolder folder_;
    QUrl start_;
    QList<QUrl> pages_;
    // Each page's text, for the search across pages.
    QStringList page_texts_;
    ManualBrowser* browser_;
    QTreeWidget* contents_;
    QLineEdit* search_;
    QLabel* status_;
};

// The manual window of owner, made the first time, shown and raised; null
// after an alert when the game's manual cannot be found.
ManualWindow* show_manual(QWidget& owner, const DataFolder& data);

}  // namespace kestrova
