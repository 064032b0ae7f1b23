/*
 * Hands help pages to the desktop's URL handler, with an alert as the fallback.
 */
#include "platform/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/alerts.h"
#include "world/day.h"

namespace kestrova {

void open_help(const DataFolder& today) {
    // Called for its effect, as the result is unused; app_path is read only afterwards.
    today.app_dir();
    open_help_page(today.app_path + "/help/index.html");
}

bool open_help_page(const std::string& path) {
    // A missing page or a folder fails the isFile() test and goes straight to the alert.
    const QString file = QString::fromStdString(path);
    // The page is handed over as a file address, never through a shell.
    if (QFileInfo(file).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return true;
    alert(QCoreApplication::translate("Help", "Could not open the help page:\n%1")
              .arg(file)
              .toStdString(),
          {QCoreApplication::translate("Help", "oops...").toStdString()});
    return false;
}

}  // namespace kestrova
