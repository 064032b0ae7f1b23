#pragma once

#include <QByteArray>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>
#include <QXmlStreamReader>
#include <set>
#include <utility>

namespace kestrova::testing {

// A translation into no language: every text it would translate comes back
// wrapped in ⟦ ⟧, so that a window shows which of its texts passed through a
// translation and which did not. Arguments filled in afterwards (%1) land
// inside the marks.
//
// It translates what a real translation could: the texts of the game's
// catalogue (what lupdate found in the sources, read from a .ts file) and
// Qt's own (those Qt's French catalogue holds). A text passed to tr() that
// lupdate never saw is left unmarked, as it would be left English.
class MarkingTranslator : public QTranslator {
public:
    static constexpr char16_t open = u'⟦';
    static constexpr char16_t close = u'⟧';

    // Every (context, source) of the .ts file; false when it cannot be read.
    bool read_catalogue(const QString& ts_path) {
        QFile file(ts_path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        QXmlStreamReader xml(&file);
        QByteArray context;
        bool whole = false;  // the catalogue's end was read
        while (!xml.atEnd() && !whole) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("TS")) whole = true;
            if (!xml.isStartElement()) continue;
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText().toUtf8();
            else if (xml.name() == QLatin1String("source"))
                known_.insert({context, xml.readElementText().toUtf8()});
        }
        // Checked by has_qt_catalogue().
        [[maybe_unused]] const bool qt_found = qt_.load(
            QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        return whole && !known_.empty();
    }
    // Whether Qt's own catalogue was found (without it, Qt's texts show
    // unmarked).
    bool has_qt_catalogue() const { return !qt_.isEmpty(); }

    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override {
        if (!source || !*source) return {};
        // Qt reads its layout direction as a translation: keep it exact.
        if (QByteArrayView(context) == "QT_LAYOUT_DIRECTION") return {};
        const bool ours = known_.count({QByteArray(context), QByteArray(source)}) != 0;
        if (!ours && qt_.translate(context, source, disambiguation, n).isEmpty()) return {};
        return QString(QChar(open)) + QString::fromUtf8(source) + QChar(close);
    }
    bool isEmpty() const override { return false; }

private:
    // A std::set: g++ 12 warns falsely on a QSet's growth once optimised
    // across files.
    std::set<std::pair<QByteArray, QByteArray>> known_;
    QTranslator qt_;
};

}  // namespace kestrova::testing
