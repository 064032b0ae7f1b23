#pragma once

#include <QString>
#include <QTranslator>
#include <cmath>

namespace kestrova::testing {

// A translation 40 % longer than the source, as some languages are: each
// word gains letters (ceil(0.4 x its length)), so that a word never breaks
// in two where it did not before. Placeholders (%1, %n, %L1), mnemonics (&),
// markup tags and entities stay as they are, so every text still works.
inline QString lengthened(const QString& source) {
    QString out;
    out.reserve(source.size() * 2);
    int word = 0;
    const auto end_word = [&] {
        for (int k = 0; k < int(std::ceil(word * 0.4)); ++k)
            out += QChar(u"ekaoui"[k % 6]);
        word = 0;
    };
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == u'<' && source.indexOf(u'>', i) > i) {
            end_word();
            const qsizetype close = source.indexOf(u'>', i);
            out += source.mid(i, close - i + 1);
            i = close;
            continue;
        }
        if (c == u'&' && i + 1 < source.size() && source[i + 1].isLetter()) {
            // An entity (&amp;) is copied whole; a mnemonic (&File) is kept.
            const qsizetype semi = source.indexOf(u';', i);
            bool entity = semi > i + 1 && semi - i < 10;
            for (qsizetype k = i + 1; entity && k < semi; ++k)
                entity = source[k].isLetterOrNumber() || source[k] == u'#';
            if (entity) {
                end_word();
                out += source.mid(i, semi - i + 1);
                i = semi;
                continue;
            }
            out += c;
            continue;
        }
        if (c == u'%') {
            end_word();
            out += c;
            // %1, %L1, %n: the placeholder's letters are not a word.
            if (i + 1 < source.size() && source[i + 1] == u'L') out += source[++i];
            if (i + 1 < source.size() && source[i + 1] == u'n') {
                out += source[++i];
                continue;
            }
            while (i + 1 < source.size() && source[i + 1].isDigit()) out += source[++i];
            continue;
        }
        if (c.isLetter()) {
            out += c;
            ++word;
            continue;
        }
        end_word();
        out += c;
    }
    end_word();
    return out;
}

class LongerTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        (void)context;
        (void)disambiguation;
        (void)n;
        if (!source || !*source) return {};
        return lengthened(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }
};

}  // namespace kestrova::testing
