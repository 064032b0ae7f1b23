/*
 * Shows the selected country as a column of labels and two buttons on numbered rows, with the flag
 * and the bar of group shares painted on the widget itself. UpdateCountryInfo() reads the world
 * afresh, places the widgets, fits the texts to them and asks for a repaint; nothing here watches
 * the world, so it has to be called after a change. Painting, hover text and tooltip share
 * power_bar_parts(), so the group named is the one seen under the pointer. Sizes are kept as drawn
 * at 100 % and pass through scaled(), and a new text size takes effect through apply_text_size().
 */
#include "ui/info_view.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <string>

#include "map/country_report.h"
#include "map_view/country_status.h"
#include "platform/desktop.h"
#include "platform/language.h"
#include "platform/text_size.h"
#include "platform/wording_text.h"
#include "world/country.h"
#include "world/group.h"
#include "world/message_codes.h"
#include "world/politic.h"

namespace kestrova {

namespace {

// Drawn at 100 %; the text size scales them.
const QRect flag_area_drawn(54, 16, 80, 48);
const QColor flag_grey(100, 100, 100);
// Centres a bar of 100 drawn pixels in the panel: 46 + 100 + 46 = 192, the drawn width below.
constexpr int bar_left_drawn = 46;
constexpr int bar_height_drawn = 9;
// The row after the last label, whose row is 29 + 3 = 32. bar_y() has the same 33 written out, so
// moving the buttons means looking at both.
constexpr int button_row = 33;
constexpr int panel_width_drawn = 192;

QRect flag_area() {
    return scaled(flag_area_drawn);
}
int bar_height() {
    return scaled(bar_height_drawn);
}

void set_colour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void set_text(QLabel* label, const QString& shown) {
    label->setText(shown);
    // A line too long for the panel (big figures, a long name) narrows its
    // face, then its size, rather than losing both ends.
    QFont font = label->font();
    // Tries nine faces in turn, from 12 pixels at full width through 12 at 87 and 75 per cent down
    // to 10 at 75, and takes the first that fits. Each call starts from the widest again, so a
    // shorter text gets its full face back. When none fits, the narrowest stays. The label must
    // have its width by now.
    for (const int pixels : {12, 11, 10}) {
        font.setPixelSize(scaled(pixels));
        for (const int stretch : {100, 87, 75}) {
            font.setStretch(stretch);
            if (QFontMetrics(font).horizontalAdvance(shown) <= label->width() - scaled(2)) {
                label->setFont(font);
                return;
            }
        }
    }
    label->setFont(font);
}

void set_text(QLabel* label, const std::string& text) {
    set_text(label, QString::fromStdString(text));
}

// Gives the untranslated word, which the caller passes through tr(). Outside the class the context
// has to be spelled out, or tr() in InfoView wouldn't find the translation. The value counts from
// 1, so 3 gives words[2], "Cool"; values outside 1 to 5 give "?".
const char* temperature_word(uint8_t v) {
    static const char* const words[] = {QT_TRANSLATE_NOOP("kestrova::InfoView", "Very cold"),
                                        QT_TRANSLATE_NOOP("kestrova::InfoView", "Cold"),
                                        QT_TRANSLATE_NOOP("kestrova::InfoView", "Cool"),
                                        QT_TRANSLATE_NOOP("kestrova::InfoView", "Warm"),
                                        QT_TRANSLATE_NOOP("kestrova::InfoView", "Hot")};
    return v >= 1 && v <= 5 ? words[v - 1] : "?";
}

const char* rainfall_word(uint8_t v) {
    static const char* const words[] = {QT_TRANSLATE_NOOP("kestrova::InfoView", "Very Dry"),
                                        QT_TRANSLATE_NOOP("kestrova::InfoView", "Dry"),
                                        QT_TRANSLATE_NOOP("kestrova::InfoView", "Stable"),
                                        QT_TRANSLATE_NOOP("kestrova::InfoView", "Rainy"),
                                        QT_TRANSLATE_NOOP("kestrova::InfoView", "Very rainy")};
    return v >= 1 && v <= 5 ? words[v - 1] : "?";
}

// The panel's figures in the language's forms: in English as printf's %g
// and %d always wrote them, in French and German with the language's
// decimal mark and group separators.
QString figure(double value, int significant) {
    // The number of significant digits counts those before the decimal point too: with 3, 31.46
    // becomes 31.5 and 50 stays 50. With 4, a value of 10000 or more turns to the exponent form,
    // as 1.235e+05 for 123456.
    if (forms_language() == QLatin1String("en"))
        return QString::asprintf("%.*g", significant, value);
    return QLocale().toString(value, 'g', significant);
}

QString count(int64_t value) {
    return count_text(qint64(value));
}

// Whole pixels of a share of the bar; shares are per cent, so at most 100.
int share_pixels(float share) {
    // Put this way round so that a NaN, which fails every comparison, gives 0 too instead of
    // reaching the cast to int.
    if (!(share > 0)) return 0;
    return share >= 100 ? 100 : int(std::floor(share));
}

}  // namespace

InfoView::InfoView(Desktop& desktop, QWidget* parent) : QWidget(parent), desktop_(desktop) {
    setFixedWidth(panel_width());
    resize(panel_width(), 1184);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // Moves without a button name the power bar's parts.
    setMouseTracking(true);

    // The second number is the row, counted from 0 at the top. Rows 2, 4, 11, 20, 23 and 28 get no
    // label and so part the column into blocks.
    grp_ = add_label("grp", 0);
    player_view_ = add_label("player_view", 1);
    date_ = add_label("date", 3);
    name_ = add_label("name", 5);
    moral_ = add_label("moral", 6);
    pop_ = add_label("pop", 7);
    status_ = add_label("status", 8);
    money_ = add_label("money", 9);
    industry_ = add_label("industry", 10);
    tech_level_ = add_label("tech_level", 12);
    infantry_ = add_label("infantry", 13);
    tank_ = add_label("tank", 14);
    marine_ = add_label("marine", 15);
    airforce_ = add_label("airforce", 16);
    dca_ = add_label("dca", 17);
    missile_ = add_label("missile", 18);
    nuke_ = add_label("nuke", 19);
    weather_ = add_label("weather", 21);
    weather_exp_ = add_label("weather_exp", 22);
    static const char* const eng_names[] = {"eng1", "eng2", "eng3", "eng4"};
    for (int k = 0; k < 4; ++k) eng_[size_t(k)] = add_label(eng_names[k], 24 + k);
    for (int k = 0; k < 4; ++k) enmy_[size_t(k)] = add_label("enmy", 29 + k);

    // The text comes in marked by QT_TR_NOOP and is translated here. The inner lambda holds the
    // message by value because it outlives this constructor; a click just posts that message to
    // the main window, which is left to act on it.
    auto make_button = [&](const char* name, const char* text, uint32_t message) {
        auto* button = new QPushButton(tr(text), this);
        button->setObjectName(QString::fromLatin1(name));
        // Reachable by Tab, but a click leaves the keyboard where it was, so
        // the main window's keys keep working.
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this, [this, message] {
            desktop_.services.post_message(WindowId::main_window, Message(message));
        });
        return button;
    };
    // As drawn, a row keeps the height it had when the panel was made.
    drawn_row_height_ = row_height_ = desktop_.state.info_line_height + 1;
    buy_ = make_button("BUY", QT_TR_NOOP("Buy"), code::buy_troops);
    orders_ = make_button("SET", QT_TR_NOOP("Orders"), code::orders);

    // Comes last, since it works on all the labels and both buttons and then fills in the texts.
    apply_text_size();
}

int InfoView::panel_width() {
    return scaled(panel_width_drawn);
}

int InfoView::pitch() const {
    const int h = desktop_.state.info_line_height;
    // As drawn, the rows are as far apart as the window's height allows; a
    // larger text keeps them at least a line of its bold face apart.
    if (text_size() == 100 || rows_.empty() || !rows_[0].label) return h;
    // The height is taken from a copy of the font at the full 12 drawn pixels, not from the
    // label's present face, which set_text() may have made smaller for a long group name.
    QFont bold = rows_[0].label->font();
    bold.setPixelSize(scaled(12));
    return std::max(h, QFontMetrics(bold).height() + 1);
}

int InfoView::content_height() const {
    return bar_y() + bar_height() + scaled(8);
}

void InfoView::apply_text_size() {
    setFixedWidth(panel_width());
    // Back to the full face before the texts are fitted again. The date needs this most: it is
    // written with setText() directly, so its size comes from here alone.
    for (int k = 0; k < row_count_; ++k) {
        QLabel* label = rows_[size_t(k)].label;
        QFont font = label->font();
        font.setPixelSize(scaled(12));
        font.setStretch(100);
        label->setFont(font);
    }
    // One pixel more than the pitch, as 14 for rows 13 apart. At 100 % the height from
    // construction is kept even if info_line_height has changed since. It must be set before
    // UpdateCountryInfo(), which places the widgets with it.
    row_height_ = text_size() == 100 ? drawn_row_height_ : pitch() + 1;
    // A row is only as high as the pitch: a small face keeps the label whole.
    for (QPushButton* button : {buy_, orders_}) {
        QFont font = button->font();
        font.setPixelSize(scaled(10));
        button->setFont(font);
    }
    UpdateCountryInfo();
}

QLabel* InfoView::add_label(const char* name, int k) {
    auto* label = new QLabel(QStringLiteral("xxx"), this);
    label->setObjectName(QString::fromLatin1(name));
    // Country and group names are shown letter for letter; without this a label could take one for
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    // The panel's rows are 13 pixels apart at first: a 12-pixel bold face
    // fits them, as the game was drawn.
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(12);
    label->setFont(font);
    set_colour(label, Qt::white);
    // rows_ has room for exactly label_count entries and UpdateCountryInfo() walks them all
    // without a null test. A label added or taken away here means changing label_count with it.
    rows_[size_t(row_count_++)] = {label, k};
    return label;
}

int InfoView::row_y(int k) const {
    return scaled(70) + k * pitch();
}

int InfoView::bar_y() const {
    // At 100 % and a pitch of 13 this is 33 * 13 + 78 = 507, eight pixels below the top of the
    // button row at 70 + 33 * 13 = 499. Below 65536 the remainder changes nothing.
    return int(uint32_t(33 * pitch() + scaled(78)) % 65536u);
}

// The width is the distance between the two scaled edges, not the scaled width, so that rounding
// can't shift the right edge: the orders button ends at scaled(142 + 49), where the bar's
// background ends too.
void InfoView::place(QWidget* widget, int x, int width, int k) const {
    widget->setGeometry(scaled(x), row_y(k), scaled(x + width) - scaled(x), row_height_);
}

void InfoView::UpdateCountryInfo() {
    const World& world = desktop_.world;
    const day& today = world.today;
    // Each link may be missing: an empty entry leaves all three null, and a group or politic is
    // looked up only once the one before it is there.
    const Country* c = world.countries[desktop_.selection.selected_country].get();
    const Group* g = c ? world.groups[c->group].get() : nullptr;
    const Politic* p = g ? world.politics[g->politic].get() : nullptr;

    // Placed first: a line's face is chosen for the width it has.
    for (const Row& row : rows_) place(row.label, 2, 188, row.k);
    place(buy_, 2, 49, button_row);
    place(orders_, 142, 49, button_row);
    // A language's longer word narrows the button's face, as a line's does.
    for (QPushButton* button : {buy_, orders_}) {
        QFont font = button->font();
        // The inner loop stops at the first stretch that fits, or runs out at 75. The same test
        // after it tells the two apart: a fit ends the search, otherwise the next smaller size is
        // tried.
        for (const int pixels : {scaled(10), scaled(9), scaled(8)}) {
            font.setPixelSize(pixels);
            font.setStretch(100);
            for (const int stretch : {100, 87, 75}) {
                font.setStretch(stretch);
                if (QFontMetrics(font).horizontalAdvance(button->text()) <= button->width() - 2)
                    break;
            }
            if (QFontMetrics(font).horizontalAdvance(button->text()) <= button->width() - 2) break;
        }
        button->setFont(font);
    }
    // The panel just grows here; going back to a smaller text leaves its height as it is.
    if (height() < content_height()) resize(width(), content_height());

    date_->setText(date_words(today.year, today.month, today.day_of_month));
    set_colour(date_, QColor(200, 200, 200));

    if (!c) {
        // The editor may leave the selection on an empty entry.
        for (const Row& row : rows_)
            if (row.label != date_) row.label->setText(QStringLiteral(" "));
    } else {
        if (g) {
            set_colour(grp_, desktop_.group_qcolour(c->group));
            set_colour(name_, desktop_.group_qcolour(c->group));
            // The same shares as the bar and its hover text use, also at 3 digits, so the figures
            // agree.
            const float share = shown_power_shares(world)[c->group];
            set_text(
                grp_,
                tr("%1 (%2 %)").arg(QString::fromStdString(g->name), figure(double(share), 3)));
            const QString politic = p ? QString::fromStdString(p->name) : QString();
            set_text(player_view_, g->player == 0
                                       ? tr("%1, (Computer)").arg(politic)
                                       : tr("%1, (Player %2)").arg(politic).arg(g->player));
        } else {
            grp_->setText(QStringLiteral(" "));
            player_view_->setText(QStringLiteral(" "));
        }
        set_text(name_, c->name);
        const QString people = count_text(quint64(c->population));
        // The limit itself counts: 35 is starving, 35.1 isn't.
        set_text(pop_, c->agriculture <= 35 ? tr("Pop: %1 / starving!").arg(people)
                                            : tr("Pop: %1").arg(people));
        set_text(
            moral_,
            tr("Moral: %1 % / Resist: %2 %").arg(figure(c->moral, 4), figure(c->resistance, 4)));
        const bool occupied = c->occupied != 0;
        // A war value other than 1 reads as peace, while any non-zero occupied value reads as
        // occupied.
        const bool war = c->war == 1;
        set_text(status_, war ? (occupied ? tr("(war / occupied)") : tr("(war / free)"))
                              : (occupied ? tr("(peace / occupied)") : tr("(peace / free)")));
        set_text(money_, tr("$ %1 mio. / Tax: %2 %").arg(count(c->money), figure(c->tax, 4)));
        set_text(
            industry_,
            tr("Agric: %1 % / Indus: %2 %").arg(figure(c->agriculture, 4), figure(c->industry, 4)));
        set_text(tech_level_, tr("Tech level: %1 % (%2 %)")
                                  .arg(figure(c->tech_level, 4), figure(c->ennemy_tech_level, 4)));
        // Army counts are plain integers; a negative one shows as such.
        const auto army = [](const char* format, int64_t own, int64_t enemy) {
            // The formats are marked with QT_TR_NOOP where they are passed in, as the translation
            // tools collect literals only. Both numbers go in with one arg() call.
            return tr(format).arg(count(own), count(enemy));
        };
        set_text(infantry_, army(QT_TR_NOOP("Infantry: %1 (%2)"), c->infantry, c->ennemy_infantry));
        set_text(tank_, army(QT_TR_NOOP("Tank: %1 (%2)"), c->tank, c->ennemy_tank));
        set_text(marine_, army(QT_TR_NOOP("Marine: %1 (%2)"), c->marine, c->ennemy_marine));
        set_text(airforce_, army(QT_TR_NOOP("Airforce: %1 (%2)"), c->airforce, c->ennemy_airforce));
        set_text(missile_, army(QT_TR_NOOP("Missile: %1 (%2)"), c->missile, c->ennemy_missile));
        // No enemy figure is read for this line, so a dash fills the brackets.
        set_text(dca_, tr("DCA: %1 (-)").arg(count(c->dca)));
        set_text(nuke_, army(QT_TR_NOOP("Nuke: %1 (%2)"), c->nuke, c->ennemy_nuke));
        const auto weather = [](uint8_t temperature, uint8_t rainfall) {
            return tr("%1 / %2").arg(tr(temperature_word(temperature)),
                                     tr(rainfall_word(rainfall)));
        };
        set_text(weather_, weather(c->temperature, c->rainfall));
        set_text(weather_exp_,
                 tr("(%1)").arg(weather(c->climate_temperature, c->climate_rainfall)));

        set_colour(eng_[0], Qt::white);
        // One index ties target, moving and move_days together: line k tells of slot k, and a slot
        // without a target leaves its line blank, so gaps stay where they are.
        for (size_t k = 0; k < 4; ++k) {
            const Country* target = c->target[k];
            if (!target) {
                eng_[k]->setText(QStringLiteral(" "));
                continue;
            }
            if (world.groups[target->group])
                set_colour(eng_[k], desktop_.group_qcolour(target->group));
            const QString name = QString::fromStdString(target->name);
            const bool own = target->group == c->group;
            const int days = int(c->move_days[k]);
            // With moving unset the line leaves the days out. Otherwise tr() puts days in place of
            // %n and lets a translation choose its plural; the name follows through arg().
            if (!c->moving[k])
                set_text(eng_[k],
                         own ? tr("Moving to %1").arg(name) : tr("Attacking %1").arg(name));
            else if (own)
                set_text(eng_[k], tr("Moving to %1 in %n day(s)", nullptr, days).arg(name));
            else
                set_text(eng_[k], tr("Attacking %1 in %n day(s)", nullptr, days).arg(name));
        }
        for (size_t k = 0; k < 4; ++k) {
            const Country* attacker = c->attacker[k];
            if (!attacker) {
                enmy_[k]->setText(QStringLiteral(" "));
                continue;
            }
            if (world.groups[attacker->group])
                set_colour(enmy_[k], desktop_.group_qcolour(attacker->group));
            // Tested before the groups: a country shares its own group, so it would otherwise read
            // as moving from itself.
            if (attacker == c)
                set_text(enmy_[k], tr("Attacked by resistance!"));
            else if (attacker->group == c->group)
                set_text(enmy_[k],
                         tr("Moving from %1").arg(QString::fromStdString(attacker->name)));
            else
                set_text(enmy_[k],
                         tr("Attacked by %1").arg(QString::fromStdString(attacker->name)));
        }
    }

    // Player 0 is the computer, so its countries get neither button; nor does an empty entry, for
    // which g is null.
    const bool has_player = g && g->player != 0;
    buy_->setEnabled(has_player);
    orders_->setEnabled(has_player);

    // The flag and the bar aren't widgets, so they change only when paintEvent() runs again.
    update();
}

void InfoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const World& world = desktop_.world;

    const Country* c = world.countries[desktop_.selection.selected_country].get();
    const QImage* flag = c ? &desktop_.flag(c->group) : nullptr;
    // Two cases end in grey: no country at the selection, and a group whose flag image is empty.
    if (flag && !flag->isNull())
        painter.drawImage(flag_area(), *flag);
    else
        painter.fillRect(flag_area(), flag_grey);

    painter.fillRect(QRect(0, bar_y(), scaled(191), bar_height()), Qt::black);
    for (const PowerPart& part : power_bar_parts())
        painter.fillRect(part.rect, desktop_.group_qcolour(part.group));
}

// Lays the groups out from left to right, each share cut to whole drawn pixels. At 100 %, shares
// of 31.5 and 20.2 give 31 and 20: the first part covers x 46 to 77, the second 77 to 97, and the
// shared pixel 77 shows the second, painted later. A share below 1 still gets a part one pixel
// wide, which the next group's part covers.
std::vector<InfoView::PowerPart> InfoView::power_bar_parts() const {
    const World& world = desktop_.world;
    const day& today = world.today;
    std::vector<PowerPart> parts;
    const auto shares = shown_power_shares(world);
    const int y = bar_y();
    // Summed as drawn, then scaled, so that the parts still touch.
    int drawn = bar_left_drawn;
    for (int i = today.first_group; i <= today.last_group; ++i) {
        const Group* group = world.groups[size_t(i)].get();
        if (!group) continue;
        const int w = share_pixels(shares[size_t(i)]);
        const int x = scaled(drawn);
        // Each share's rectangle includes its right edge, where the next one
        // starts.
        parts.push_back({uint8_t(i), QRect(x, y, scaled(drawn + w) - x + 1, bar_height())});
        drawn += w;
    }
    return parts;
}

std::optional<uint8_t> InfoView::power_bar_group_at(QPoint at) const {
    // The part painted last over a pixel is the one seen there.
    std::optional<uint8_t> seen;
    for (const PowerPart& part : power_bar_parts())
        if (part.rect.contains(at)) seen = part.group;
    return seen;
}

QString InfoView::power_bar_text(QPoint at) const {
    const auto g = power_bar_group_at(at);
    // Null both off the bar and for an empty group entry, so one test covers the two.
    const Group* group = g ? desktop_.world.groups[*g].get() : nullptr;
    if (!group) return {};
    // The share as the group line above words it.
    return tr("%1: %2 %")
        .arg(QString::fromStdString(group->name))
        .arg(figure(double(shown_power_shares(desktop_.world)[*g]), 3));
}

void InfoView::mouseMoveEvent(QMouseEvent* event) {
    const QString text = power_bar_text(event->position().toPoint());
    // The callback hears of a change of text, not of each move: crossing one part calls it once,
    // and leaving the bar calls it with an empty text. power_hover_ is kept up to date even when
    // no callback is set.
    if (text != power_hover_) {
        power_hover_ = text;
        if (on_power_hover) on_power_hover(text);
    }
    QWidget::mouseMoveEvent(event);
}

void InfoView::leaveEvent(QEvent* event) {
    // No move event comes once the pointer is outside, so the last text would stay on show without
    // this. Nothing is sent if the bar wasn't being named.
    if (!power_hover_.isEmpty()) {
        power_hover_.clear();
        if (on_power_hover) on_power_hover(QString());
    }
    QWidget::leaveEvent(event);
}

bool InfoView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = show_tooltips ? power_bar_text(help->pos()) : QString();
        if (text.isEmpty()) {
            // Hides a tip only if this panel showed one. tooltip_text_ must still hold the
            // previous text here, which is why it is set after the branch.
            if (!tooltip_text_.isEmpty()) QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tooltip_markup(text), this);
        }
        tooltip_text_ = text;
        // Taken as handled even without a text, so the request goes no further.
        return true;
    }
    return QWidget::event(event);
}

void InfoView::mousePressEvent(QMouseEvent* event) {
    // Only the height counts, not x. At 100 % the strip takes in the flag, from 16 to 64, and the
    // first ten pixels of the group line, which starts at 70. Presses on that line arrive here
    // because a plain label passes them to its parent.
    if (desktop_.world.today.editing == 1 && event->position().y() < scaled(80) && on_flag_click) {
        on_flag_click();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace kestrova
