#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QCompleter;
class QStandardItemModel;

namespace kestrova {

class World;

// A name as the finder compares it: accents dropped (decomposed, the marks
// left out), case folded, spaces trimmed and runs of them made one, so that
// "cote" finds "Côte d'Ivoire".
QString fold_name(const QString& name);

// The countries whose names hold what was typed, accents and case aside,
// best first: the whole name, then names that start with it, then names
// with a word that starts with it, then the rest; alphabetically within
// each. Nothing for blank text.
std::vector<uint8_t> matching_countries(const World& world, const QString& typed);

// Ctrl+F's field over the map: completion over the country names as they
// stand; Enter (or a click in the list) hands the best match to on_choice
// and closes; Escape closes.
class FindCountry : public QLineEdit {
public:
    FindCountry(const World& world, QWidget* parent);

    // Shown with the names of the world as it is now, the text selected.
    void open();
    // Hidden; the keys go back to where they went before.
    void close_field();

    std::function<void(uint8_t country)> on_choice;
    // The countries offered; every one when unset. The keys' choice of a
    // target offers only those the pair's drag would act on.
    std::function<bool(uint8_t country)> offers;

    static constexpr int field_width = 280;
    static constexpr int gap = 8;  // from the map's top-left corner

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill(const QString& typed);
    std::vector<uint8_t> offered(const QString& typed) const;
    void choose(const QString& text);

    const World& world_;
    QStandardItemModel* names_;
    QCompleter* completer_;
    QPointer<QWidget> focus_before_;
};

}  // namespace kestrova
