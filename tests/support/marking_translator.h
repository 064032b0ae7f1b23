#pragma once

#include <QString>
#include <QTranslator>

namespace kestrova::testing {

// A translation into no language: every text asked of it comes back wrapped
// in ⟦ ⟧, so that a window shows which of its texts passed through a
// translation and which did not. Arguments filled in afterwards (%1) land
// inside the marks.
class MarkingTranslator : public QTranslator {
public:
    static constexpr char16_t open = u'⟦';
    static constexpr char16_t close = u'⟧';

    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        if (!source || !*source) return {};
        // Qt reads its layout direction as a translation: a marked "LTR" is
        // still left to right, but keep it exact.
        if (QByteArrayView(context) == "QT_LAYOUT_DIRECTION") return {};
        return QString(QChar(open)) + QString::fromUtf8(source) + QChar(close);
    }
    bool isEmpty() const override { return false; }
};

}  // namespace kestrova::testing
