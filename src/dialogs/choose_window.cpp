/*
 * Shows the dialog that opens a game: a scrolled column of group flags, the details of the chosen
 * group, the game number, and buttons to start, watch, load, host or join. Choosing a flag stores
 * the group in the desktop's shared selection, enables the start button and calls on_choice, which
 * fills the details. Starting and watching first apply the typed number and then set started_,
 * which bars a second start. Until started_ is set, an attempt to close the dialog asks the main
 * window's quit question instead.
 */
#include "dialogs/choose_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "dialogs/amount_field.h"
#include "map/colour_vision.h"
#include "map/map_raster.h"
#include "platform/desktop.h"
#include "platform/item_list_accessible.h"
#include "platform/pictures.h"
#include "platform/text_size.h"
#include "platform/window_pos.h"
#include "platform/wording_text.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/game_rng.h"
#include "world/group.h"
#include "world/message_codes.h"
#include "world/politic.h"
#include "world/power_preview.h"

namespace kestrova {

namespace {

// Wider than the 584 of old by the selected group's details, taller than
// the 300 by the row of the "Load Game..." button and room for the
// details' list of countries.
constexpr int window_width = 832;
constexpr int window_height = 400;
// Each flag has its group's name under it: 22 pixels more than the 56 of old.
constexpr int flag_pitch = 78;
// The name's 20 pixels from 58 end exactly at the pitch of 78, so a name stops where the next
// flag's strip begins.
constexpr int name_top = 58, name_height = 20;
constexpr int picture_width = 232, picture_height = 148;

// The pitch at the text size; the flags and their names keep their places
// in it, scaled.
int pitch() {
    // Scaled first and multiplied by k afterwards, so that flags, names and click areas step by
    // the same whole number of pixels.
    return scaled(flag_pitch);
}

// Here and in in_hit_rect, k is the place in the column, counted from 0 at first_group, not the
// group's number. Unscaled, place 2 has its top at 8 + 2 * 78 = 164.
QRect flag_rect(int k) {
    return QRect(scaled(35), scaled(8) + pitch() * k, scaled(80), scaled(48));
}

// Edges included: x 34..115, y 7..56 for the first flag.
bool in_hit_rect(int k, int x, int y) {
    // One pixel larger on every side than the flag, which covers x 35..114 and y 8..55 at place 0
    // unscaled.
    return x >= scaled(34) && x <= scaled(115) && y >= scaled(7) + pitch() * k &&
           y <= scaled(56) + pitch() * k;
}

// A one-pixel outline from whole logical pixels, so that it stays crisp
// when the desktop scales the window.
void outline(QPainter& painter, const QRect& r, const QColor& colour) {
    // QRect's bottom() and right() name the last row and column inside the rectangle, so all four
    // strips stay within r.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

// A plain child widget does not fill its own background, so the palette's black would not show
// without the auto-fill flag.
void set_black(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
}

}  // namespace

FlagView::FlagView(Desktop& desktop, QPushButton& start_button, QWidget* parent)
    : QWidget(parent), desktop_(desktop), start_button_(start_button) {
    setObjectName(QStringLiteral("flag_view"));
    set_black(this);
    read_as_group_list();
    // Its places and faces are the text size's already.
    mark_sized_for_text(this);
    // The scroll area resizes this widget to its viewport but not below its minimum size; this
    // height is what makes the column scroll.
    setMinimumHeight(content_height());
    const World& world = desktop_.world;
    const day& today = world.today;
    for (int i = today.first_group; i <= today.last_group; ++i) {
        const Group* group = world.groups[size_t(i)].get();
        auto* name = new QLabel(this);
        name->setObjectName(QStringLiteral("flag_name_%1").arg(i));
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        name->setWordWrap(true);
        QFont small = name->font();
        small.setPixelSize(scaled(9));
        name->setFont(small);
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
        name->setPalette(palette);
        // A click on the name falls through to the flags' own test.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (group) {
            name->setText(QString::fromStdString(group->name));
            name->setToolTip(name->text());
        }
        // A place without a group gets a blank label too, so that names_[k] stays the label of
        // place k in resizeEvent.
        names_.push_back(name);
    }
}

// The names span the width the scroll area gives the view, which is not known in the constructor,
// so they are placed here. The max keeps a very narrow view from giving a negative width.
void FlagView::resizeEvent(QResizeEvent*) {
    for (size_t k = 0; k < names_.size(); ++k)
        names_[k]->setGeometry(scaled(2), scaled(name_top) + pitch() * int(k),
                               std::max(0, width() - scaled(4)), scaled(name_height));
}

// Five groups need 5 * 78 + 8 = 398 pixels unscaled. A range whose last group lies before its
// first counts as no groups and leaves the 8.
int FlagView::content_height() const {
    const day& today = desktop_.world.today;
    const int count = std::max(0, int(today.last_group) - int(today.first_group) + 1);
    return pitch() * count + scaled(8);
}

void FlagView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const World& world = desktop_.world;
    const day& today = world.today;
    for (int i = today.first_group; i <= today.last_group; ++i) {
        const Group* group = world.groups[size_t(i)].get();
        if (!group) continue;
        const int k = i - today.first_group;
        const QRect flag = flag_rect(k);
        const QImage& picture = desktop_.flag(uint8_t(i));
        if (picture.isNull())
            painter.fillRect(flag, QColor(100, 100, 100));
        else
            painter.drawImage(flag, picture);
        // Two pixels out from the flag leaves a one-pixel gap between flag and outline. The black
        // outline of an unselected group vanishes into the black background.
        outline(painter, flag.adjusted(-2, -2, 2, 2),
                i == desktop_.selection.selected_group ? desktop_.group_qcolour(uint8_t(i))
                                                       : QColor(Qt::black));
    }
}

// Tests the click against the places that hold a group. The areas are 50 pixels high at a pitch of
// 78, so at most one matches, and a click between them leaves the choice as it was.
void FlagView::mousePressEvent(QMouseEvent* event) {
    const World& world = desktop_.world;
    const day& today = world.today;
    // Rounding down gives the pixel the pointer is in, also for fractional and negative positions.
    const int x = int(std::floor(event->position().x()));
    const int y = int(std::floor(event->position().y()));
    for (int i = today.first_group; i <= today.last_group; ++i)
        if (world.groups[size_t(i)] && in_hit_rect(i - today.first_group, x, y)) choose(uint8_t(i));
    update();
}

// The one way to choose a group, for the mouse and the accessible list alike. A place without a
// group is ignored; callers repaint the outlines themselves.
void FlagView::choose(uint8_t g) {
    const Group* group = desktop_.world.groups[g].get();
    if (!group) return;
    desktop_.selection.selected_group = g;
    // A '&' in a name is a letter, not a keyboard mnemonic.
    QString name = QString::fromStdString(group->name);
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    start_button_.setText(tr("Start as leader of %1").arg(name));
    start_button_.setEnabled(true);
    // The selection is already stored when the callback runs, so it can read the new choice there.
    if (on_choice) on_choice(g);
}

// Describes the painted flags to assistive technology as a list, since they are not widgets of
// their own. The functions read the world when called and hold `this`, so they must not outlive
// the view.
void FlagView::read_as_group_list() {
    AccessibleItems items;
    const auto first = [this] { return int(desktop_.world.today.first_group); };
    items.count = [this] {
        const day& today = desktop_.world.today;
        return std::max(0, today.last_group - today.first_group + 1);
    };
    items.name = [this, first](int k) {
        const Group* g = desktop_.world.groups[size_t(first() + k)].get();
        // A missing group keeps its item under an empty name, which keeps the indices in step with
        // flag_rect.
        return g ? QString::fromStdString(g->name) : QString();
    };
    items.rect = [](int k) { return flag_rect(k); };
    // A selection below the first group gives a negative index, which matches no item: selection 0
    // with first group 1 gives -1.
    items.current = [this, first] { return int(desktop_.selection.selected_group) - first(); };
    items.choose = [this, first](int k) {
        choose(uint8_t(first() + k));
        update();
    };
    make_item_list_accessible(this, QCoreApplication::translate("Kestrova", "Groups to lead"),
                              QCoreApplication::translate(
                                  "Kestrova", "Choose the group you lead, then start."),
                              std::move(items));
}

// Shrinks the world raster to a small picture with one group's land lit. It first ranks the raster
// values by what they show, then gives a pixel the highest rank found in its block.
QImage group_world_picture(const MapRaster& raster, const World& world, uint8_t g, Colour colour,
                           int width, int height) {
    const day& today = world.today;
    // What each raster index shows: 0 sea or frontier, 1 other land, 2 the group's.
    std::array<uint8_t, 256> look{};
    // Raster values outside the countries' range, or of a country that does not exist, keep rank 0
    // and are drawn as sea.
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (const Country* c = world.countries[size_t(i)].get())
            look[size_t(i)] = c->group == g ? 2 : 1;
    const QRgb lit =
        world.groups[g] ? qRgb(colour.red, colour.green, colour.blue) : qRgb(255, 255, 255);
    // The other land stands back from the group's colour for every colour
    // vision: darker where the palette gives the group a greyish colour.
    const Colour land = least_distance(colour, Colour{90, 90, 90, 0}) >= least_distinct
                            ? Colour{90, 90, 90, 0}
                            : Colour{30, 30, 30, 0};
    // Indexed by the ranks in look, so the order must stay sea, other land, group.
    const QRgb shades[3] = {qRgb(12, 20, 40), qRgb(land.red, land.green, land.blue), lit};
    QImage picture(width, height, QImage::Format_RGB32);
    const int w = raster.width(), h = raster.height();
    const std::vector<uint8_t>& frontier = raster.frontier();
    // Each picture pixel stands for a block of the raster: it shows the
    // group when any of the block does, so that small countries stay seen.
    for (int y = 0; y < height; ++y) {
        // The block runs from y0 up to but not including y1. With a raster 1000 high and a picture
        // 148 high, row 1 covers raster rows 6 to 12. Where the raster is smaller than the
        // picture, the max still gives the block one row. The columns work the same way.
        const int y0 = y * h / height, y1 = std::max(y0 + 1, (y + 1) * h / height);
        // Format_RGB32 stores one 32-bit value for a pixel, so a scan line can be written as an
        // array of QRgb.
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int x0 = x * w / width, x1 = std::max(x0 + 1, (x + 1) * w / width);
            uint8_t best = 0;
            // Rank 2 is the highest, so no further rows are read once it is found.
            for (int yy = y0; yy < y1 && yy < h && best < 2; ++yy)
                for (int xx = x0; xx < x1 && xx < w; ++xx)
                    best = std::max(best, look[frontier[size_t(yy) * size_t(w) + size_t(xx)]]);
            line[x] = shades[best];
        }
    }
    return picture;
}

// Builds the empty column. The picture's label carries a hint until show_group replaces it with
// the map, and the other lines stay blank until then.
GroupDetails::GroupDetails(Desktop& desktop, QWidget* parent) : QWidget(parent), desktop_(desktop) {
    setObjectName(QStringLiteral("group_details"));
    const auto label = [this](const char* name, int y, int height) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(0, y, 240, height);
        l->setWordWrap(true);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
        l->setPalette(palette);
        return l;
    };
    picture_ = label("details_map", 0, picture_height);
    // Fixed, so that neither the hint nor the pixmap changes the size; it also narrows the 240
    // pixels given by the helper to the picture's 232.
    picture_->setFixedSize(picture_width, picture_height);
    picture_->setText(tr("Select a flag to see its group."));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setWordWrap(true);
    name_ = label("details_name", 152, 18);
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    politic_ = label("details_politic", 170, 18);
    countries_ = label("details_countries", 188, 18);
    population_ = label("details_population", 206, 18);
    share_ = label("details_share", 224, 18);
    // The five lines above are 18 pixels high and end at 242, so the list at 246 starts just below
    // them.
    names_ = new QListWidget(this);
    names_->setObjectName(QStringLiteral("details_names"));
    names_->setGeometry(0, 246, 232, 138);
    // The list is for reading, so Tab passes it by on the way between the controls.
    names_->setFocusPolicy(Qt::NoFocus);
    names_->hide();
}

// Gathers the group's figures by walking the countries and comparing their group, so they are
// current as of this call. A group that does not exist leaves the earlier details standing.
void GroupDetails::show_group(uint8_t g) {
    const World& world = desktop_.world;
    const day& today = world.today;
    const Group* group = world.groups[g].get();
    if (!group) return;
    const Politic* politic = world.politics[group->politic].get();
    // Summed in 64 bits, because the countries together can pass the 4,294,967,295 that 32 bits
    // hold.
    uint64_t people = 0;
    QStringList countries;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (!c || c->group != g) continue;
        countries << QString::fromStdString(c->name);
        people += c->population;
    }
    const QLocale locale;
    name_->setText(QString::fromStdString(group->name));
    politic_->setText(
        tr("Politic: %1").arg(politic ? QString::fromStdString(politic->name) : tr("none")));
    countries_->setText(tr("Countries: %1").arg(countries.size()));
    population_->setText(tr("Population: %1").arg(locale.toString(qulonglong(people))));
    // Computed aside: the rules' own figures come on the first day of play.
    const float share = preview_power_shares(world)[g];
    share_->setText(tr("Share of the world's power: %1 %").arg(locale.toString(share, 'f', 1)));
    // A line longer than the column wraps, and what is below moves down.
    for (QLabel* line : {name_, politic_, countries_, population_, share_}) fit_wrapped_label(line);
    // Without this the names of the group shown before would stay in the list.
    names_->clear();
    names_->addItems(countries);
    names_->show();
    // Without a raster there is no map to draw, and the label keeps what it showed.
    if (desktop_.raster)
        picture_->setPixmap(QPixmap::fromImage(group_world_picture(
            *desktop_.raster, world, g, desktop_.group_colour(g), picture_width, picture_height)));
}

// Places the whole page in unscaled pixels. The start button has to be made before the FlagView,
// which keeps a reference to it, and widen_for_texts comes last because it measures the finished
// texts.
ChooseView::ChooseView(Desktop& desktop, QWidget* parent) : QWidget(parent) {
    set_black(this);
    setGeometry(0, 0, window_width, window_height);
    title_ = load_bmp(desktop.world.today, "title.png");

    start_button_ = new QPushButton(tr("Select a group first"), this);
    start_button_->setObjectName(QStringLiteral("start_button"));
    start_button_->setGeometry(224, 252, 321, 33);
    // FlagView::choose enables it; ChooseWindow::start checks this state before it goes on.
    start_button_->setEnabled(false);

    // A saved war can be taken up again without starting a new one first.
    load_button_ = new QPushButton(tr("Load Game..."), this);
    load_button_->setObjectName(QStringLiteral("load_button"));
    load_button_->setGeometry(224, 292, 159, 33);
    // Or nobody plays, and the player watches the computer's war.
    watch_button_ = new QPushButton(tr("Watch the Computer"), this);
    watch_button_->setObjectName(QStringLiteral("watch_button"));
    watch_button_->setGeometry(386, 292, 159, 33);

    // The game's number: typed, or drawn anew; applied when the game starts.
    auto* number_label = new QLabel(tr("Game number:"), this);
    number_label->setObjectName(QStringLiteral("game_number_label"));
    // A language's longer words take room from the field, never from the
    // caption.
    const int label_width = std::max(
        100, int(std::ceil(number_label->fontMetrics().horizontalAdvance(number_label->text()) /
                           text_scale())) +
                 6);
    // The caption's font is already at the text size while the places here are not yet scaled, so
    // its measured width was divided by the scale before being used as a place.
    number_label->setGeometry(224, 336, label_width, 25);
    number_field_ = new QLineEdit(this);
    number_field_->setObjectName(QStringLiteral("game_number"));
    // A caption of 100 leaves the field 112 pixels, ending at 436, four before the button at 440.
    // A caption of 150 leaves the least width, 72, which ends at 446 and so runs into the button;
    // widen_for_texts then makes the room.
    number_field_->setGeometry(224 + label_width, 336, std::max(72, 212 - label_width), 25);
    // The largest 32-bit number, 4294967295, has ten digits.
    number_field_->setMaxLength(10);
    const uint32_t number = desktop.world.game_number;
    // Number 0 stands for a game whose number is not known; the field then stays empty and shows
    // its placeholder. typed_number reads an empty field the same way.
    if (number != 0) number_field_->setText(QString::number(number));
    number_field_->setPlaceholderText(tr("not known"));
    number_label->setBuddy(number_field_);
    new_number_button_ = new QPushButton(tr("New number"), this);
    new_number_button_->setObjectName(QStringLiteral("new_number"));
    new_number_button_->setGeometry(440, 336, 105, 25);
    number_problem_ = new QLabel(this);
    number_problem_->setObjectName(QStringLiteral("game_number_problem"));
    number_problem_->setGeometry(224, 364, 321, 30);
    number_problem_->setWordWrap(true);
    for (QLabel* label : {number_label, number_problem_}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
        label->setPalette(palette);
    }
    connect(new_number_button_, &QPushButton::clicked, this, [this] {
        // Drawn from the system, never from the game's own numbers.
        std::random_device device;
        // Both ends belong to the range, so the first and the last game number can be drawn too.
        std::uniform_int_distribution<uint32_t> pick(first_game_number, last_game_number);
        number_field_->setText(QString::number(pick(device)));
        // setText does not emit textEdited, so the connection below would leave an old complaint
        // standing beside a valid number.
        number_problem_->clear();
    });
    connect(number_field_, &QLineEdit::textEdited, number_problem_, &QLabel::clear);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("flag_scroll"));
    scroll_->setAccessibleName(QCoreApplication::translate("Kestrova", "The groups' flags"));
    scroll_->setGeometry(8, 8, 151, height() - 15);
    scroll_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setWidgetResizable(true);
    set_black(scroll_->viewport());
    // Made without a parent, because setWidget on the next line gives it to the scroll area, which
    // then owns it.
    flags_ = new FlagView(desktop, *start_button_);
    scroll_->setWidget(flags_);

    details_ = new GroupDetails(desktop, this);
    // 400 - 16 - 62 = 322, so the details end at 330, just above the two network buttons at 332
    // and 364.
    details_->setGeometry(584, 8, 240, window_height - 16 - 2 * 31);
    // Or the war is played with others over the network.
    host_button_ = new QPushButton(tr("Host Network Game..."), this);
    host_button_->setObjectName(QStringLiteral("host_network_button"));
    host_button_->setGeometry(584, window_height - 8 - 2 * 28 - 4, 240, 28);
    join_button_ = new QPushButton(tr("Join Network Game..."), this);
    join_button_->setObjectName(QStringLiteral("join_network_button"));
    join_button_->setGeometry(584, window_height - 8 - 28, 240, 28);
    flags_->on_choice = [this](uint8_t g) { details_->show_group(g); };
    widen_for_texts();
}

// Widens the middle column when a language's texts need more than the drawn 321 pixels. It takes
// the largest need of its rows, shares the width out again within them and records the gain in
// extra_width_, which ChooseWindow adds to its own width.
void ChooseView::widen_for_texts() {
    constexpr int drawn_column = 321, drawn_half = 159, gap = 3;
    // The page is placed as drawn, then scaled; its faces already are.
    const auto drawn = [](const QWidget* w) {
        // The size hint is in scaled pixels. Dividing brings it back to the page's units, and
        // rounding up keeps the last letter from being cut.
        return int(std::ceil(w->sizeHint().width() / text_scale()));
    };
    const int half = std::max({drawn_half, drawn(load_button_), drawn(watch_button_)});
    const QRect number = new_number_button_->geometry();
    const int new_number = std::max(number.width(), drawn(new_number_button_));
    // The field starts where the caption ends, so this distance is the caption's width.
    const int label = number_field_->x() - start_button_->x();
    const int column = std::max({drawn_column, 2 * half + gap, drawn(start_button_),
                                 label + 72 + gap + new_number});
    // If load or watch needs 200, the column is 2 * 200 + 3 = 403 and the gain 82, provided no
    // other row needs more.
    extra_width_ = column - drawn_column;
    if (extra_width_ == 0) return;
    const int left = start_button_->x();
    start_button_->resize(column, start_button_->height());
    const int load = (column - gap) / 2;
    load_button_->resize(load, load_button_->height());
    // Takes what load leaves, so an odd pixel goes here: a column of 330 gives 163 and 164, with
    // the gap of 3 between them.
    watch_button_->setGeometry(left + load + gap, watch_button_->y(), column - load - gap,
                               watch_button_->height());
    new_number_button_->setGeometry(left + column - new_number, number.y(), new_number,
                                    number.height());
    // The column counted at least 72 pixels for the field, so what remains here is never less than
    // that.
    number_field_->resize(column - label - gap - new_number, number_field_->height());
    number_problem_->resize(column, number_problem_->height());
    details_->move(details_->x() + extra_width_, details_->y());
    resize(width() + extra_width_, height());
}

void ChooseView::paintEvent(QPaintEvent*) {
    if (title_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(scaled(QRect(QPoint(224, 8), title_.size())), title_);
}

ChooseWindow::ChooseWindow(Desktop& desktop, QWidget* parent)
    : MessageWindow<QDialog>(window_owner(desktop, parent)), desktop_(desktop) {
    set_title(*this, QString(29, QLatin1Char(' ')));
    // With the custom hint the window gets just the decorations listed, a title without a close
    // box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setGeometry(find_win_pos(window_width, window_height));
    setFixedSize(window_width, window_height);
    view_ = new ChooseView(desktop, this);
    // The view knows its extra width once it is built, so the size fixed above is replaced here by
    // the final one.
    setFixedSize(window_width + view_->extra_width(), window_height);
    connect(view_->start_button(), &QPushButton::clicked, this,
            [this] { post_message(this, code::start_button); });
    // started_ stays unset and nothing is closed here, so the dialog remains until the main window
    // deals with the request.
    connect(view_->load_button(), &QPushButton::clicked, this, [this] {
        desktop_.services.post_message(WindowId::main_window, Message(code::load_game));
    });
    connect(view_->watch_button(), &QPushButton::clicked, this, [this] { watch(); });
    // The callbacks for hosting and joining are optional; without one the button does nothing.
    connect(view_->host_button(), &QPushButton::clicked, this, [this] {
        if (on_host) on_host();
    });
    connect(view_->join_button(), &QPushButton::clicked, this, [this] {
        if (on_join) on_join();
    });
    // Comes after the view is built and the width settled, because the page is laid out in
    // unscaled pixels up to this point.
    fit_to_text_size(this);
}

void ChooseWindow::MessageReceived(const Message& message) {
    if (message.what == code::start_button) start();
}

// Runs when the start button's message arrives. More than one such message may be waiting, so the
// conditions are tested here rather than at the click.
void ChooseWindow::start() {
    const World& world = desktop_.world;
    const Group* group = world.groups[desktop_.selection.selected_group].get();
    // Only the enabled button starts the game, and only once.
    if (started_ || !group || !view_->start_button()->isEnabled()) return;
    // A number that cannot be used stops the start before anything has changed, and the dialog
    // stays open for a correction.
    if (!renumber_as_typed()) return;
    // Must be set before close() below, because closeEvent refuses to close until it is.
    started_ = true;

    desktop_.services.post_message(WindowId::main_window, Message(code::redraw_map));
    const uint8_t chosen = desktop_.selection.selected_group;
    // alert_refusal returns true when the order stood; after a refusal the selected country is
    // left alone.
    if (alert_refusal(desktop_.order({desktop_player, StartAs{chosen}}))) {
        // The panel shows the chosen group's first country.
        for (int i = world.today.first_country; i <= world.today.last_country; ++i) {
            const Country* country = world.countries[size_t(i)].get();
            if (country && country->group == chosen) {
                desktop_.selection.selected_country = uint8_t(i);
                break;
            }
        }
    }
    if (QWidget* main = desktop_.main_window()) main->setWindowTitle(main_window_title(world));
    close();
    // The deletion waits for the event loop, so the object is still valid while this method and
    // its caller finish.
    deleteLater();
}

// Returns false if the field holds no usable number. The callback runs just for a number that
// differs from the game's present one, so starting with an untouched field renumbers nothing.
bool ChooseWindow::renumber_as_typed() {
    std::optional<uint32_t> number;
    if (!typed_number(number)) return false;
    if (number && *number != desktop_.world.game_number && on_number) on_number(*number);
    return true;
}

void ChooseWindow::watch() {
    // on_watch is tested before the number is applied, so that without a handler the button has no
    // effect at all.
    if (started_ || !on_watch || !renumber_as_typed()) return;
    // Set before the callback, so that closeEvent accepts when the dialog is closed from there.
    started_ = true;
    // Whoever watches closes this dialog with the rest.
    on_watch();
}

// Has three outcomes: true with a number, true without one when the game's number is unknown and
// the field is empty, and false after showing the problem and putting the focus back in the field.
bool ChooseWindow::typed_number(std::optional<uint32_t>& number) {
    const QString text = view_->number_field()->text();
    number.reset();
    // If the game has a number, an emptied field does not pass here and goes to game_number_from
    // like any other text.
    if (text.isEmpty() && desktop_.world.game_number == 0) return true;
    number = game_number_from(text.toStdString());
    if (number) return true;
    view_->number_problem()->setText(
        tr("A game number is a whole number from 1 to %1.").arg(last_game_number));
    view_->number_field()->setFocus();
    return false;
}

// Closing the dialog without choosing would leave a game that never starts:
// ask the main window's quit question instead.
void ChooseWindow::ask_quit() {
    desktop_.services.post_message(WindowId::main_window, Message(code::quit));
}

// Esc ends up here. The base class is not called, so the dialog stays open while the question is
// asked.
void ChooseWindow::reject() {
    ask_quit();
}

void ChooseWindow::closeEvent(QCloseEvent* event) {
    if (started_) {
        event->accept();
        return;
    }
    // An ignored close event keeps the window open; the answer to the quit question decides what
    // follows.
    event->ignore();
    ask_quit();
}

}  // namespace kestrova
