#include "map_view/map_view.h"
#include "map_view/minimap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <map>
#include <optional>

#include "map/country_report.h"
#include "map/map_raster.h"
#include "map_view/country_status.h"
#include "platform/message_event.h"
#include "simulation/forecast.h"
#include "simulation/running.h"
#include "simulation/command.h"
#include "support/desktop_world.h"
#include "world/world_state.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::DesktopWorld;

constexpr int view_w = 800, view_h = 600;
const QColor yellow(255, 255, 0);

// Stands in for the main window: keeps the codes posted to it.
class Receiver : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != MessageEvent::type()) return QObject::event(e);
        codes.push_back(static_cast<MessageEvent*>(e)->message.what);
        return true;
    }
    int count(uint32_t code) {
        QCoreApplication::sendPostedEvents(this);
        return int(std::count(codes.begin(), codes.end(), code));
    }
    void reset() {
        QCoreApplication::sendPostedEvents(this);
        codes.clear();
    }
    std::vector<uint32_t> codes;
};

class MapViewTest : public ::testing::Test {
protected:
    MapViewTest() {
        world.today.playing = 1;
        world.today.paused = 0;
        desktop().services.set_window(WindowId::main_window, &main);
        view = std::make_unique<MapView>(desktop(), raster());
        view->open_send = [this](const Country& from, const Country& to) { sends.emplace_back(&from, &to); };
        // The game picture unless a test hands the view a display picture.
        view->load_display = false;
        view->note = [this](const QString& why) { notes.push_back(why); };
        view->resize(view_w, view_h);
        view->Multiply({0, 0, float(raster().width() - 1), float(raster().height() - 1)});
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Most checks read the picture at one view pixel per map pixel, the
        // map's corner at the view's.
        view->actual_size();
        view->scroll_to(QPoint(0, 0));
        EXPECT_EQ(view->scale(), 1.0);
        find_spots();
    }
    ~MapViewTest() override { QCoreApplication::sendPostedEvents(); }

    Desktop& desktop() { return dw.desktop; }
    MapRaster& raster() { return *dw.raster; }
    Country& country(uint8_t i) { return *world.countries[i]; }

    // For every index, the first pixel of the visible map whose 7 x 7
    // neighbourhood is all of that index.
    void find_spots() {
        const auto& f = raster().frontier();
        const int w = raster().width();
        for (int y = 3; y < view_h - 3; ++y)
            for (int x = 3; x < view_w - 3; ++x) {
                const uint8_t c = f[size_t(y * w + x)];
                if (spots.count(c)) continue;
                bool inside = true;
                for (int dy = -3; dy <= 3 && inside; ++dy)
                    for (int dx = -3; dx <= 3 && inside; ++dx)
                        inside = f[size_t((y + dy) * w + x + dx)] == c;
                if (inside) spots[c] = QPoint(x, y);
            }
    }
    // A visible country whose whole zone is in view, other than `not_this`,
    // and (when asked) not of group g.
    uint8_t visible_country(int not_this = -1, int not_group = -1) {
        for (const auto& [c, at] : spots) {
            if (c < world.today.first_country || c > world.today.last_country) continue;
            const Country& k = country(c);
            if (c == not_this || k.group == not_group) continue;
            if (k.zone.left > 2 && k.zone.top > 2 && k.zone.right < view_w - 3 &&
                k.zone.bottom < view_h - 3)
                return c;
        }
        ADD_FAILURE() << "no such country in view";
        return 0;
    }
    void make_player(const Country& c) { world.groups[c.group]->player = 1; }

    void drag(QPoint from, QPoint to) {
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.get(), (from + to) / 2);
        QTest::mouseMove(view.get(), to);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
    }
    void click(QPoint at) { QTest::mouseClick(view.get(), Qt::LeftButton, {}, at); }
    void wheel(QPoint angle, Qt::KeyboardModifiers mods = {}, QPoint pixels = {},
               QPointF at = QPointF(view_w / 2, view_h / 2)) {
        QWheelEvent e(at, view->mapToGlobal(at), pixels, angle, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &e);
    }
    // The scale s with the map point m at the view's centre, as far as the
    // bounds allow.
    void zoom_to(double s, QPointF m) {
        view->zoom_about(QPointF(view_w / 2.0, view_h / 2.0), s / view->scale());
        ASSERT_NEAR(view->scale(), s, 1e-9);
        view->scroll_to(QPoint(int(std::lround(m.x() * s - view_w / 2.0)),
                               int(std::lround(m.y() * s - view_h / 2.0))));
    }
    // Where the middle of map pixel p shows in the view.
    QPoint at(QPoint p) { return view->view_point(QPointF(p) + QPointF(0.5, 0.5)).toPoint(); }
    // The sea as the picture shades it along the map's edge, on average.
    QColor sea() {
        const int w = raster().width(), h = raster().height();
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (x != 0 && x != w - 1 && y != 0 && y != h - 1) continue;
                const QColor c = shown(x, y);
                sum[0] += c.red();
                sum[1] += c.green();
                sum[2] += c.blue();
                ++n;
            }
        const QColor mean(int(std::lround(sum[0] / n)), int(std::lround(sum[1] / n)),
                          int(std::lround(sum[2] / n)));
        // A blue of the sea, not the grey the map once had around it.
        EXPECT_GT(mean.blue(), mean.red() + 20);
        return mean;
    }
    // The buttons' state after the event, as the platform reports it.
    void send_mouse(QEvent::Type type, QPoint at, Qt::MouseButton button,
                    Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(view.get(), &e);
    }
    // In widget pixels, also on a scaled screen (QT_SCALE_FACTOR=2).
    // What the window shows after its pending repaints: checks that every
    // change asked for a repaint of the pixels it touched. The offscreen
    // platform grabs a scaled window's backing store wrongly, so there the
    // widget is rendered anew instead.
    QImage on_screen() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (view->devicePixelRatioF() != 1) return screen();
        return view->screen()->grabWindow(view->winId()).toImage();
    }
    QImage screen() {
        const QImage image = view->grab().toImage();
        if (image.size() == view->size()) return image;
        return image.scaled(view->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    QColor shown(int x, int y) {
        const uint8_t* p = raster().map_bitmap.data() + (size_t(y) * 1160 + size_t(x)) * 4;
        return QColor(p[2], p[1], p[0]);
    }
    static int count_colour(const QImage& image, QRect area, QColor colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixelColor(x, y) == colour ? 1 : 0;
        return n;
    }

    DesktopWorld dw;
    World& world = dw.world;
    Receiver main;
    std::unique_ptr<MapView> view;
    std::vector<std::pair<const Country*, const Country*>> sends;
    std::vector<QString> notes;
    std::map<uint8_t, QPoint> spots;
};

TEST_F(MapViewTest, DragFromPlayerToEnemyOpensTheSendDialogAndSelectsTheTarget) {
    const uint8_t a = visible_country();
    const uint8_t b = visible_country(a, country(a).group);
    make_player(country(a));
    drag(spots[a], spots[b]);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].first, &country(a));
    EXPECT_EQ(sends[0].second, &country(b));
    EXPECT_EQ(desktop().selection.selected_country, b);
    EXPECT_EQ(desktop().selection.selected_group, country(b).group);
    EXPECT_EQ(desktop().selection.select_frame, country(b).zone);
}

TEST_F(MapViewTest, DragShowsTheLabelsAndTheLineInYellowThenGoes) {
    const uint8_t a = visible_country();
    const uint8_t b = visible_country(a, country(a).group);
    const QPoint from = spots[a], to = spots[b];
    QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.get(), to);
    const QImage during = on_screen();
    const QPoint middle = (from + to) / 2;
    EXPECT_GT(count_colour(during, QRect(middle - QPoint(4, 4), QSize(9, 9)), yellow), 0);
    // The origin's name sits on its baseline at the press point.
    EXPECT_GT(count_colour(during, QRect(from + QPoint(0, -12), QSize(30, 12)), yellow), 0);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
    EXPECT_EQ(count_colour(on_screen(), QRect(middle - QPoint(4, 4), QSize(9, 9)), yellow), 0);
}

TEST_F(MapViewTest, ClickSelectsAndMovesTheOutline) {
    const uint8_t first = visible_country();
    const uint8_t second = visible_country(first);
    click(spots[first]);
    EXPECT_EQ(desktop().selection.selected_country, first);
    const Rect old_zone = country(first).zone;
    click(spots[second]);
    EXPECT_EQ(desktop().selection.selected_country, second);
    EXPECT_EQ(desktop().selection.selected_group, country(second).group);
    EXPECT_TRUE(sends.empty());

    const QImage image = on_screen();
    const Rect z = country(second).zone;
    const int mid_y = int((z.top + z.bottom) / 2), mid_x = int((z.left + z.right) / 2);
    for (const QPoint edge : {QPoint(int(z.left), mid_y), QPoint(int(z.right), mid_y),
                              QPoint(mid_x, int(z.top)), QPoint(mid_x, int(z.bottom))})
        EXPECT_EQ(image.pixelColor(edge), yellow) << edge.x() << "," << edge.y();
    // One pixel inside the outline the map shows through.
    EXPECT_EQ(image.pixelColor(int(z.left) + 1, mid_y), shown(int(z.left) + 1, mid_y));
    // The old outline is gone where the new one does not cross it.
    const QPoint old_edge(int(old_zone.left), int((old_zone.top + old_zone.bottom) / 2));
    if (old_edge.x() != int(z.left) && old_edge.x() != int(z.right)) {
        EXPECT_EQ(image.pixelColor(old_edge), shown(old_edge.x(), old_edge.y()));
    }
}

TEST_F(MapViewTest, ClickOnTheSeaKeepsTheSelection) {
    ASSERT_TRUE(spots.count(1));
    const uint8_t c = visible_country();
    click(spots[c]);
    click(spots[1]);
    EXPECT_EQ(desktop().selection.selected_country, c);
    EXPECT_EQ(desktop().selection.select_frame, country(c).zone);
    EXPECT_EQ(on_screen().pixelColor(int(country(c).zone.left), int(country(c).center_y)), yellow);
}

struct RetreatCase {
    const char* name;
    int answer;
    bool moves;
};

void PrintTo(const RetreatCase& c, std::ostream* os) {
    *os << c.name;
}

class MapViewRetreatTest : public MapViewTest, public ::testing::WithParamInterface<RetreatCase> {};

TEST_P(MapViewRetreatTest, AsksAndRetreatsOnlyOnYes) {
    const uint8_t home = visible_country();
    const uint8_t abroad = visible_country(home, country(home).group);
    Country& h = country(home);
    Country& e = country(abroad);
    make_player(h);
    e.war = 1;
    e.attacker_group = h.group;
    e.ennemy_infantry = 1000;
    h.infantry = 10;
    AlertRecorder alerts;
    alerts.answers = {GetParam().answer};
    drag(spots[abroad], spots[home]);
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "Do you really wish to retreat to " + h.name +
                                   "?\nYou'll lose about 10% of your troops in this operation.");
    EXPECT_EQ(alerts.buttons_shown[0], (std::vector<std::string>{"No", "Yes!"}));
    EXPECT_EQ(h.infantry, GetParam().moves ? 910 : 10);
    EXPECT_EQ(e.ennemy_infantry, GetParam().moves ? 0 : 1000);
    EXPECT_EQ(e.war, GetParam().moves ? 0 : 1);
    EXPECT_TRUE(sends.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, MapViewRetreatTest,
                         ::testing::Values(RetreatCase{"Yes", 1, true},
                                           RetreatCase{"No", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapViewTest, TouchpadScrollAndShiftWheelPanWithinTheBounds) {
    const QPoint max(raster().width() - view_w, raster().height() - view_h);
    // Two fingers on a touchpad: pixel deltas, the picture follows them.
    wheel(QPoint(0, -120), {}, QPoint(0, -40));
    EXPECT_EQ(view->scroll_offset(), QPoint(0, 40));
    for (int i = 0; i < 40; ++i) wheel(QPoint(0, -120), {}, QPoint(0, -40));
    EXPECT_EQ(view->scroll_offset(), QPoint(0, max.y()));
    for (int i = 0; i < 40; ++i) wheel(QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(view->scroll_offset(), max);
    for (int i = 0; i < 40; ++i) wheel(QPoint(0, 120), {}, QPoint(0, 40));
    EXPECT_EQ(view->scroll_offset(), QPoint(max.x(), 0));
    for (int i = 0; i < 40; ++i) wheel(QPoint(0, 120), Qt::ShiftModifier);
    EXPECT_EQ(view->scroll_offset(), QPoint(0, 0));
    // None of it zooms.
    EXPECT_EQ(view->scale(), 1.0);
}

TEST_F(MapViewTest, SecondaryDragKeepsTheGrabbedPointUnderThePointerWithinTheRanges) {
    const QPoint max(raster().width() - view_w, raster().height() - view_h);
    const QPoint grab(400, 300), moved(350, 280);
    QTest::mousePress(view.get(), Qt::RightButton, {}, grab);
    QTest::mouseMove(view.get(), moved);
    EXPECT_EQ(moved + view->scroll_offset(), grab);
    QTest::mouseMove(view.get(), QPoint(1, 1));
    EXPECT_EQ(view->scroll_offset(), max);
    QTest::mouseMove(view.get(), QPoint(view_w - 1, view_h - 1));
    EXPECT_EQ(view->scroll_offset(), QPoint(0, 0));
    QTest::mouseMove(view.get(), QPoint(view_w - 11, view_h - 1));
    EXPECT_EQ(view->scroll_offset(), QPoint(10, 0));
    QTest::mouseRelease(view.get(), Qt::RightButton, {}, QPoint(view_w - 11, view_h - 1));
    EXPECT_EQ(main.count(four_cc("dwif")), 1);
    EXPECT_EQ(desktop().selection.selected_country, 2);  // scrolling selects nothing
}

TEST_F(MapViewTest, ClicksAddressTheMapPixelUnderTheScrolledPointer) {
    const uint8_t c = visible_country(desktop().selection.selected_country);
    view->scroll_to(QPoint(30, 20));
    click(spots[c] - QPoint(30, 20));
    EXPECT_EQ(desktop().selection.selected_country, c);
    EXPECT_EQ(on_screen().pixelColor(int(country(c).zone.left) - 30, int(country(c).center_y) - 20),
              yellow);
}

TEST_F(MapViewTest, ANewSizeClampsTheOffset) {
    view->scroll_to(QPoint(300, 100));
    EXPECT_EQ(view->scroll_offset(), QPoint(300, 100));
    // 1160 - 1040 and 740 - 700 are left to scroll.
    view->resize(1040, 700);
    EXPECT_EQ(view->scroll_offset(), QPoint(120, 40));
    view->scroll_to(QPoint(-5, 1000000));
    EXPECT_EQ(view->scroll_offset(), QPoint(0, 40));
}

TEST_F(MapViewTest, EveryPressPostsDwif) {
    const uint8_t a = visible_country();
    const uint8_t b = visible_country(a, country(a).group);
    make_player(country(a));
    const uint32_t dwif = four_cc("dwif");
    int expected = 0;
    click(spots[a]);
    EXPECT_EQ(main.count(dwif), ++expected);
    click(spots[1]);
    EXPECT_EQ(main.count(dwif), ++expected);
    drag(spots[a], spots[b]);
    EXPECT_EQ(main.count(dwif), ++expected);
    QTest::mousePress(view.get(), Qt::RightButton, {}, spots[a]);
    QTest::mouseRelease(view.get(), Qt::RightButton, {}, spots[a]);
    EXPECT_EQ(main.count(dwif), ++expected);

    // Both buttons at once: nothing but 'dwif'.
    const uint8_t selected = desktop().selection.selected_country;
    sends.clear();
    send_mouse(QEvent::MouseButtonPress, spots[b], Qt::LeftButton,
               Qt::LeftButton | Qt::RightButton);
    send_mouse(QEvent::MouseMove, spots[a], Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    send_mouse(QEvent::MouseButtonRelease, spots[a], Qt::LeftButton, Qt::RightButton);
    send_mouse(QEvent::MouseButtonRelease, spots[a], Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(main.count(dwif), ++expected);
    EXPECT_EQ(desktop().selection.selected_country, selected);
    EXPECT_TRUE(sends.empty());
    EXPECT_EQ(view->scroll_offset(), QPoint(0, 0));
}

TEST_F(MapViewTest, EditorPressPaintsOrSelectsAndShowsTheOutline) {
    Receiver editor;
    desktop().services.set_window(WindowId::edit_window, &editor);
    day& today = world.today;
    today.editing = 1;
    today.playing = 0;
    const uint8_t c = visible_country();
    const uint8_t other_group = country(visible_country(c, country(c).group)).group;
    click(spots[c]);
    EXPECT_EQ(desktop().selection.selected_country, c);
    EXPECT_EQ(editor.count(four_cc("sded")), 1);
    EXPECT_EQ(on_screen().pixelColor(int(country(c).zone.left), int(country(c).center_y)), yellow);

    desktop().state.paint_mode = 1;
    desktop().selection.selected_group = other_group;
    main.reset();
    click(spots[c]);
    EXPECT_EQ(country(c).group, other_group);
    EXPECT_EQ(main.count(four_cc("mprc")), 1);
    EXPECT_EQ(main.count(four_cc("dwif")), 1);
    // A drag in the editor opens nothing.
    drag(spots[c], spots[visible_country(c)]);
    EXPECT_TRUE(sends.empty());
}

TEST_F(MapViewTest, PausedPulseTurnsTheBanner) {
    day& today = world.today;
    today.paused = 1;
    // In the middle of the view.
    const QRect near_banner(320, 270, 160, 60);
    EXPECT_EQ(count_colour(on_screen(), near_banner, Qt::white), 0);
    view->Pulse();
    EXPECT_FLOAT_EQ(view->pause_angle, 2);
    EXPECT_GT(count_colour(on_screen(), near_banner, Qt::white), 20);
    view->Pulse();
    EXPECT_FLOAT_EQ(view->pause_angle, 4);
    EXPECT_EQ(desktop().state.marker_size, 6);  // markers do not pulse while paused
    view->pause_angle = 359;
    view->Pulse();
    EXPECT_FLOAT_EQ(view->pause_angle, 1);
    // Unpausing repaints the picture: the banner goes.
    today.paused = 0;
    view->DrawAll();
    EXPECT_EQ(count_colour(on_screen(), near_banner, Qt::white), 0);
}

// The pixels of the area that differ between two pictures of the view.
int differences(const QImage& a, const QImage& b, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += a.pixelColor(x, y) == b.pixelColor(x, y) ? 0 : 1;
    return n;
}

TEST_F(MapViewTest, TheTurningBannerLeavesNothingBehind) {
    world.today.paused = 1;
    // Well around the banner, which turns about the view's middle.
    const QRect around(150, 50, 500, 500);
    ASSERT_EQ(differences(on_screen(), screen(), around), 0);
    // Lying flat the banner's end reaches past its square; upright, past its top.
    for (const float start : {0.0f, 86.0f, 176.0f, 266.0f}) {
        view->pause_angle = start;
        for (int turn = 0; turn < 4; ++turn) {
            view->Pulse();
            on_screen();
        }
        // What the window shows is what a clean repaint at the last angle shows.
        EXPECT_EQ(differences(on_screen(), screen(), around), 0) << "from " << start;
    }
}

TEST_F(MapViewTest, TheDragLineAndItsLabelsStayOnTheMap) {
    // A view larger than the picture at 1:1: the map in the middle, from
    // (70, 30) to (1230, 770), and the sea around it.
    view->resize(1300, 800);
    ASSERT_EQ(view->scroll_offset(), QPoint(-70, -30));
    const uint8_t a = visible_country();
    const QPoint from = at(spots[a]);
    const QRect right_grey(1230, 0, 70, 800), lower_grey(0, 770, 1300, 30);
    struct Case {
        const char* where;
        QPoint to;
    };
    for (const Case& k :
         {Case{"right of the map", QPoint(1290, 420)}, Case{"below the map", QPoint(620, 790)}}) {
        SCOPED_TRACE(k.where);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.get(), k.to);
        const QImage during = on_screen();
        EXPECT_EQ(count_colour(during, right_grey, yellow), 0);
        EXPECT_EQ(count_colour(during, lower_grey, yellow), 0);
        // Up to the edge the line is drawn.
        const QRect map_side = QRect(from, k.to).normalized() & QRect(70, 30, 1160, 740);
        EXPECT_GT(count_colour(during, map_side, yellow), 20);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, k.to);
    }
}

TEST_F(MapViewTest, PulseCyclesTheMarkersOnlyInPlay) {
    day& today = world.today;
    const uint8_t x = visible_country(desktop().selection.selected_country);
    const uint8_t y = visible_country(x, country(x).group);
    Country& attacked = country(x);
    attacked.attacker[0] = &country(y);
    const Colour g = world.groups[country(y).group]->colour;
    const QColor marker(g.red, g.green, g.blue);
    const QPoint centre(int(attacked.center_x), int(attacked.center_y));
    today.playing = 0;
    view->Pulse();
    EXPECT_EQ(desktop().state.marker_size, 6);
    EXPECT_EQ(on_screen().pixelColor(centre), shown(centre.x(), centre.y()));
    today.playing = 1;
    const uint8_t sizes[] = {8, 4, 6};
    for (uint8_t size : sizes) {
        view->Pulse();
        EXPECT_EQ(desktop().state.marker_size, size);
        const QImage image = on_screen();
        EXPECT_EQ(image.pixelColor(centre), marker) << int(size);
        // A black outline around it, t = size / 2 from the centre.
        const int t = size / 2;
        const QRect square(centre - QPoint(t + 1, t + 1), centre + QPoint(t + 1, t + 1));
        EXPECT_GT(count_colour(image, square, Qt::black), 4 * t) << int(size);
        const QRect beyond(centre - QPoint(t + 3, 0), QSize(1, 1));
        EXPECT_EQ(count_colour(image, beyond, marker) + count_colour(image, beyond, Qt::black), 0)
            << int(size);
    }
}

TEST_F(MapViewTest, MultiplyRepaintsACountryInItsNewGroupsColour) {
    const uint8_t c = visible_country();
    const uint8_t g = country(visible_country(c, country(c).group)).group;
    const Colour colour = world.groups[g]->colour;
    // A pixel of the country in full light shows the group colour unchanged.
    std::optional<QPoint> lit;
    const Rect z = country(c).zone;
    for (int y = int(z.top); y <= int(z.bottom) && !lit; ++y)
        for (int x = int(z.left); x <= int(z.right) && !lit; ++x) {
            const size_t i = size_t(y) * 1160 + size_t(x);
            if (raster().frontier()[i] == c && raster().bump()[i] == 255) lit = QPoint(x, y);
        }
    ASSERT_TRUE(lit);
    const QColor expected(colour.red, colour.green, colour.blue);
    ASSERT_NE(shown(lit->x(), lit->y()), expected);
    country(c).set_group(g);
    view->Multiply(country(c).zone);
    EXPECT_EQ(shown(lit->x(), lit->y()), expected);
    EXPECT_EQ(on_screen().pixelColor(*lit), expected);
}

TEST_F(MapViewTest, MultiplyAllAsksTheMainWindowForTheWholeMap) {
    main.reset();
    view->MultiplyAll();
    EXPECT_EQ(main.count(four_cc("mprc")), 1);
}

TEST_F(MapViewTest, TheSeaGoesOnAroundThePicture) {
    // At 1:1 in a larger view the map sits in the middle, from (70, 30).
    view->resize(1300, 800);
    const QImage image = on_screen();
    for (const QPoint margin : {QPoint(1250, 100), QPoint(100, 775), QPoint(20, 10)})
        EXPECT_EQ(image.pixelColor(margin), sea()) << margin.x() << "," << margin.y();
    EXPECT_EQ(image.pixelColor(spots[1] + QPoint(70, 30)), shown(spots[1].x(), spots[1].y()));
}

TEST_F(MapViewTest, TheCursorIsTheCrossHair) {
    const QCursor cursor = view->cursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    const QImage picture = cursor.bitmap().toImage();
    const int k = picture.width() / 16;
    ASSERT_GE(k, 1);
    EXPECT_EQ(cursor.hotSpot(), QPoint(7 * k + k / 2, 8 * k + k / 2));
    const uint16_t rows[16] = {0x0E00, 0x0400, 0x0400, 0x0400, 0x8020, 0xF1E0,
                               0x8020, 0x0400, 0x0400, 0x0400, 0x0E00};
    const QImage mask = cursor.mask().toImage();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool set = rows[y] & (0x8000 >> x);
            const QPoint p(x * k, y * k);
            EXPECT_EQ(picture.pixelColor(p) == QColor(Qt::black), set) << x << "," << y;
            EXPECT_EQ(mask.pixelColor(p) == QColor(Qt::black), set) << x << "," << y;
        }
}

TEST_F(MapViewTest, AMoveNamesTheCountryUnderThePointerAndARestShowsItsTooltip) {
    const uint8_t a = visible_country();
    const uint8_t b = visible_country(a);
    std::vector<uint8_t> told;
    view->on_hover = [&](uint8_t c) { told.push_back(c); };
    send_mouse(QEvent::MouseMove, spots[a], Qt::NoButton, Qt::NoButton);
    send_mouse(QEvent::MouseMove, spots[a] + QPoint(1, 0), Qt::NoButton, Qt::NoButton);
    send_mouse(QEvent::MouseMove, spots[b], Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view->hovered_country(), b);
    // Told once per country entered, not on every move.
    EXPECT_EQ(told, (std::vector<uint8_t>{a, b}));
    // Each move starts the half second's wait afresh.
    EXPECT_TRUE(view->rest_timer().isActive());
    EXPECT_EQ(view->rest_timer().interval(), 500);
    EXPECT_TRUE(view->rest_timer().isSingleShot());
    EXPECT_TRUE(view->tooltip_text().isEmpty());

    view->rest();
    const auto report = country_report(world, b);
    ASSERT_TRUE(report);
    EXPECT_EQ(view->tooltip_text(), country_tooltip(*report));
    EXPECT_TRUE(view->tooltip_text().startsWith(QString::fromStdString(country(b).name)));
    EXPECT_EQ(QToolTip::text(), tooltip_markup(view->tooltip_text()));

    // A day later the tooltip tells the new figures.
    country(b).set_infantry(country(b).infantry + 1234);
    view->refresh_tooltip();
    EXPECT_EQ(view->tooltip_text(), country_tooltip(*country_report(world, b)));
    EXPECT_TRUE(view->tooltip_text().contains(QString::number(country(b).infantry)));

    // The next move takes it away; leaving the map forgets the country.
    send_mouse(QEvent::MouseMove, spots[a], Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(view->tooltip_text().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.get(), &leave);
    EXPECT_EQ(view->hovered_country(), 0);
    EXPECT_EQ(told.back(), 0);
    EXPECT_FALSE(view->rest_timer().isActive());
}

// When the rest comes to nothing: a button held (a drag of either kind),
// tooltips turned off, the sea.
struct QuietRestCase {
    const char* name;
    Qt::MouseButtons held;
    bool tooltips;
    bool over_sea;
};

class MapViewQuietRestTest : public MapViewTest,
                             public ::testing::WithParamInterface<QuietRestCase> {};

TEST_P(MapViewQuietRestTest, NoTooltip) {
    const QuietRestCase& c = GetParam();
    const uint8_t a = visible_country();
    const uint8_t b = visible_country(a);
    view->show_tooltips = c.tooltips;
    const QPoint to = c.over_sea ? spots[1] : spots[b];
    if (c.held != Qt::NoButton) {
        const Qt::MouseButton button = c.held == Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
        send_mouse(QEvent::MouseButtonPress, spots[a], button, c.held);
        send_mouse(QEvent::MouseMove, to, Qt::NoButton, c.held);
        // No wait starts while a button is down.
        EXPECT_FALSE(view->rest_timer().isActive());
    } else {
        send_mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton);
    }
    view->rest();
    EXPECT_TRUE(view->tooltip_text().isEmpty());
    if (c.held != Qt::NoButton) {
        const Qt::MouseButton button = c.held == Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
        send_mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapViewQuietRestTest,
    ::testing::Values(QuietRestCase{"send_drag", Qt::LeftButton, true, false},
                      QuietRestCase{"scroll_drag", Qt::RightButton, true, false},
                      QuietRestCase{"tooltips_off", Qt::NoButton, false, false},
                      QuietRestCase{"sea", Qt::NoButton, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapViewTest, TheDragLabelAtTheTargetTellsTheDayOfArrival) {
    const uint8_t a = visible_country();
    const uint8_t b = visible_country(a, country(a).group);
    make_player(country(a));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, spots[a]);
    QTest::mouseMove(view.get(), spots[b]);
    const auto arrival = send_arrival(world, &country(a), &country(b));
    ASSERT_TRUE(arrival);
    const std::string expected = country(b).name + ", " +
                                 std::to_string(Country::FindDistance(&country(a), &country(b))) +
                                 " km, arrives " + date_text(*arrival);
    EXPECT_EQ(view->target_label(), expected);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, spots[b]);

    // From a computer's country nothing is sent: no day to tell.
    world.groups[country(a).group]->player = 0;
    QTest::mousePress(view.get(), Qt::LeftButton, {}, spots[a]);
    QTest::mouseMove(view.get(), spots[b]);
    EXPECT_EQ(view->target_label().find("arrives"), std::string::npos) << view->target_label();
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, spots[b]);
}

// Once the pointer rests on another group's country, the label adds the
// forecast of sending the whole army there, played on copies meanwhile; a
// move on to another country drops it, and Show Forecast off shows none.
TEST_F(MapViewTest, TheDragLabelAddsTheForecastOnceThePointerRests) {
    const uint8_t a = visible_country();
    const uint8_t b = visible_country(a, country(a).group);
    make_player(country(a));
    const uint64_t before = digest(world);
    QTest::mousePress(view.get(), Qt::LeftButton, {}, spots[a]);
    QTest::mouseMove(view.get(), spots[b]);
    const std::string plain = view->target_label();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->target_label() != plain; }, 5000));
    const Country& from = country(a);
    ForecastOptions options;
    const ProposedSend send{
        a, b, Army{from.infantry, from.tank, from.marine, from.airforce, from.missile, 0, 0}};
    options.seed = window_forecast_seed(world, send);
    const Forecast expected = forecast(world, send, options);
    EXPECT_EQ(view->target_label(), plain + forecast_suffix(expected).toStdString());
    EXPECT_NE(forecast_suffix(expected).indexOf(QString(" (%1 of 8)").arg(expected.agreeing)), -1);
    EXPECT_EQ(digest(world), before) << "the forecast never touches the live world";

    // On to the sender's own country and back: the old forecast is gone.
    QTest::mouseMove(view.get(), spots[a]);
    QTest::mouseMove(view.get(), spots[b]);
    EXPECT_EQ(view->target_label(), plain);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, spots[a]);
    QCoreApplication::sendPostedEvents();
    sends.clear();

    view->show_forecast = false;
    QTest::mousePress(view.get(), Qt::LeftButton, {}, spots[a]);
    QTest::mouseMove(view.get(), spots[b]);
    QTest::qWait(300);
    EXPECT_EQ(view->target_label(), plain);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, spots[a]);
    QCoreApplication::sendPostedEvents();
    sends.clear();
}

// Forecasts asked by drags, one of them still playing while the clock runs
// at top speed, leave the game as the same game played without them.
TEST_F(MapViewTest, DragForecastsLeaveTheGameAsItWouldBeWithoutThem) {
    DesktopWorld twin;
    twin.world.today.playing = 1;
    twin.world.today.paused = 0;
    const uint8_t a = visible_country();
    const uint8_t b = visible_country(a, country(a).group);
    for (World* w : {&world, &twin.world}) {
        w->groups[w->countries[a]->group]->player = 1;
        ASSERT_TRUE(execute(*w, Order{Giver::player(1), SetSpeed{1, 99}}).ok());
    }
    Running clock(world), twin_clock(twin.world);
    int shown = 0;
    for (int round = 0; round < 6; ++round) {
        QTest::mousePress(view.get(), Qt::LeftButton, {}, spots[a]);
        QTest::mouseMove(view.get(), spots[b]);
        const std::string plain = view->target_label();
        if (round % 2 == 0) {
            // The clock steps 100 days while the forecast plays its copies.
            QTest::qWait(MapView::forecast_rest_ms + 10);
            clock.step();
            twin_clock.step();
        }
        shown += QTest::qWaitFor([&] { return view->target_label() != plain; }, 3000);
        QTest::mouseMove(view.get(), spots[a]);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, spots[a]);
        QCoreApplication::sendPostedEvents();
        clock.step();
        twin_clock.step();
    }
    EXPECT_GT(shown, 2) << "the forecasts should have been played";
    EXPECT_GT(world.today.day_count, 900);
    EXPECT_EQ(digest(world), digest(twin.world));
    EXPECT_EQ(world.rng.state(), twin.world.rng.state());
    const Chronicle& log = world.today.chronicle;
    ASSERT_EQ(log.size(), twin.world.today.chronicle.size());
    for (size_t i = 0; i < log.size(); ++i)
        ASSERT_EQ(log.text(i), twin.world.today.chronicle.text(i)) << i;
    EXPECT_EQ(world.record.entries(), twin.world.record.entries());
}

// Near an edge of the view the target's label goes to the pointer's other
// side, so that the day of arrival is never cut.
TEST_F(MapViewTest, TheDragLabelStaysInsideTheView) {
    // A sender in the middle rows, in view whichever way the view scrolls below.
    uint8_t a = 0;
    for (const auto& [c, p] : spots)
        if (c >= world.today.first_country && c <= world.today.last_country && p.y() > 250 &&
            p.y() < 450 && p.x() > 100 && p.x() < 600)
            a = c;
    ASSERT_NE(a, 0);
    make_player(country(a));
    const auto& f = raster().frontier();
    const int w = raster().width();
    // The view point of another group's country within the view ranges.
    const auto target_at = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const QPointF mp = view->map_point(QPointF(x, y) + QPointF(0.5, 0.5));
                const QPoint m(int(mp.x()), int(mp.y()));
                const uint8_t c = f[size_t(m.y() * w + m.x())];
                if (c >= world.today.first_country && c <= world.today.last_country &&
                    country(c).group != country(a).group)
                    return QPoint(x, y);
            }
        return QPoint(-1, -1);
    };
    struct Case {
        const char* where;
        QPoint scroll;
        QPoint range_x, range_y;
        bool left_of_pointer, below_pointer;
    };
    const Case cases[] = {
        {"right edge", {0, 0}, {view_w - 4, view_w - 2}, {100, view_h - 100}, true, false},
        {"top edge", {0, 150}, {200, view_w - 300}, {1, 3}, false, true},
        {"top right corner", {0, 150}, {view_w - 60, view_w - 2}, {1, 3}, true, true},
        {"middle", {0, 0}, {300, 500}, {200, 400}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        view->scroll_to(c.scroll);
        const QPoint from = at(spots[a]);
        const QPoint to = target_at(c.range_x.x(), c.range_x.y(), c.range_y.x(), c.range_y.y());
        ASSERT_GE(to.x(), 0) << "no country there";
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.get(), to);
        ASSERT_NE(view->target_label().find("arrives"), std::string::npos);
        const QRect label = view->target_label_rect();
        EXPECT_TRUE(view->rect().contains(label))
            << label.x() << "," << label.y() << " " << label.width() << "x" << label.height();
        EXPECT_EQ(label.right() < to.x(), c.left_of_pointer);
        EXPECT_EQ(label.top() > to.y(), c.below_pointer);
        // And it is painted there whole: yellow up to its last letters.
        const QImage image = on_screen();
        const QRect last_letters(label.right() - 12, label.top(), 12, label.height());
        EXPECT_GT(count_colour(image, last_letters, yellow), 10);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
        QCoreApplication::sendPostedEvents();
        sends.clear();
    }
}

// At any zoom the labels are painted where they are drawn, and wiped from
// where they were.
TEST_F(MapViewTest, ZoomedTheDragLabelsShowAtThePointerAndGoWithIt) {
    const uint8_t a = visible_country();
    const uint8_t b = visible_country(a, country(a).group);
    make_player(country(a));
    view->fit();
    ASSERT_LT(view->scale(), 0.9);
    const QPoint from = at(spots[a]), to = at(spots[b]);
    QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.get(), (from + to) / 2);
    QTest::mouseMove(view.get(), to);
    ASSERT_NE(view->target_label().find("arrives"), std::string::npos);
    // The target's label runs to the right of the pointer, above its baseline.
    const QRect label(to + QPoint(0, -12), QSize(60, 12));
    EXPECT_GT(count_colour(on_screen(), label, yellow), 20);
    QTest::mouseMove(view.get(), from);
    const QImage back = on_screen();
    EXPECT_EQ(count_colour(back, label, yellow), 0);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from);
}

TEST_F(MapViewTest, ARememberedZoomComesBackUnlessItNoLongerFits) {
    view->zoom_about(QPointF(view_w / 2.0, view_h / 2.0), 3);
    view->pan(-50, 20);
    const MapView::Zoom kept = view->zoom();
    EXPECT_FALSE(kept.fitted);
    view->fit();
    ASSERT_TRUE(view->restore_zoom(kept));
    EXPECT_DOUBLE_EQ(view->scale(), kept.scale);
    EXPECT_NEAR(view->zoom().centre.x(), kept.centre.x(), 1e-6);
    EXPECT_NEAR(view->zoom().centre.y(), kept.centre.y(), 1e-6);

    const double min = std::min(800.0 / 1160, 1.0);
    const MapView::Zoom wrong[] = {
        {MapViewport::max_scale * 2, QPointF(500, 300), false},
        {min / 2, QPointF(500, 300), false},
        {std::nan(""), QPointF(500, 300), false},
        {2, QPointF(-10, 300), false},
        {2, QPointF(500, 741), false},
        {2, QPointF(std::nan(""), 300), false},
    };
    for (const MapView::Zoom& z : wrong) {
        EXPECT_FALSE(view->restore_zoom(z)) << z.scale << " " << z.centre.x();
        EXPECT_DOUBLE_EQ(view->scale(), kept.scale);
    }
    // A fitted map fits again, whatever scale it had.
    ASSERT_TRUE(view->restore_zoom({123, QPointF(-5, -5), true}));
    EXPECT_NEAR(view->scale(), 800.0 / 1160, 1e-9);
}

TEST_F(MapViewTest, AtTheStartTheWholeWorldFitsWithTheSeaAround) {
    // A tall view: the world fills its width, the sea the bands above and below.
    MapView fresh(desktop(), raster());
    fresh.resize(1000, 900);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    const double fit = 1000.0 / 1160;
    EXPECT_NEAR(fresh.scale(), fit, 1e-9);
    const double band = (900 - 740 * fit) / 2;  // about 131 view pixels
    EXPECT_NEAR(fresh.view_point(QPointF(0, 0)).y(), band, 1e-9);
    EXPECT_NEAR(fresh.view_point(QPointF(1160, 740)).x(), 1000, 1e-9);
    QCoreApplication::processEvents();
    const QImage image = fresh.grab().toImage().scaled(fresh.size());
    for (const QPoint margin : {QPoint(5, 5), QPoint(500, 100), QPoint(995, 895)})
        EXPECT_EQ(image.pixelColor(margin), sea()) << margin.x() << "," << margin.y();
    // Zooming out stops at the fit; 1:1 is reachable and so is eight times that.
    fresh.zoom_out();
    EXPECT_NEAR(fresh.scale(), fit, 1e-9);
    fresh.actual_size();
    EXPECT_EQ(fresh.scale(), 1.0);
    for (int i = 0; i < 20; ++i) fresh.zoom_in();
    EXPECT_EQ(fresh.scale(), 8.0);
    fresh.fit();
    EXPECT_NEAR(fresh.scale(), fit, 1e-9);
}

class MapViewZoomTest : public MapViewTest, public ::testing::WithParamInterface<double> {};

// What a press decides comes from the map pixel under the pointer: the same
// at every zoom as at 1:1.
TEST_P(MapViewZoomTest, PressesAndDragsDecideWhatTheyDecideAtOneToOne) {
    const uint8_t a = visible_country();
    const uint8_t b = visible_country(a, country(a).group);
    make_player(country(a));
    // The fit of this 800 x 600 view, 800 / 1160, is asked for as 0.
    const double s = GetParam() == 0 ? 800.0 / 1160 : GetParam();
    zoom_to(s, QPointF(spots[a]));
    ASSERT_NEAR(view->scale(), s, 1e-9);
    click(at(spots[b]));
    EXPECT_EQ(desktop().selection.selected_country, b);
    click(at(spots[1]));  // the sea keeps the selection
    EXPECT_EQ(desktop().selection.selected_country, b);
    click(at(spots[a]));
    EXPECT_EQ(desktop().selection.selected_country, a);
    drag(at(spots[a]), at(spots[b]));
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].first, &country(a));
    EXPECT_EQ(sends[0].second, &country(b));
    EXPECT_EQ(desktop().selection.selected_country, b);

    // The outline runs along the zoomed bounds, one view pixel wide.
    const QImage image = on_screen();
    const Rect z = country(b).zone;
    const QPointF left = view->view_point(QPointF(z.left, (z.top + z.bottom) / 2));
    const QPoint edge(int(std::floor(left.x())), int(std::floor(left.y())));
    if (image.rect().adjusted(1, 1, -1, -1).contains(edge)) {
        EXPECT_EQ(image.pixelColor(edge), yellow);
        if (s >= 2) {
            EXPECT_NE(image.pixelColor(edge + QPoint(1, 0)), yellow);
        }
    }

    // The editor's paint mode repaints the country pressed, not another.
    const uint8_t other_group = country(b).group;
    world.today.editing = 1;
    world.today.playing = 0;
    desktop().state.paint_mode = 1;
    desktop().selection.selected_group = other_group;
    click(at(spots[a]));
    EXPECT_EQ(country(a).group, other_group);
}

INSTANTIATE_TEST_SUITE_P(Scales, MapViewZoomTest, ::testing::Values(0.0, 1.0, 1.5, 2.0, 4.0, 8.0),
                         [](const auto& info) {
                             return "x" + std::to_string(int(info.param * 10));
                         });

struct WheelCase {
    const char* name;
    QPoint angle, pixels;
    Qt::KeyboardModifiers mods;
    QPointF at;
    bool zooms_in;
};

void PrintTo(const WheelCase& c, std::ostream* os) {
    *os << c.name;
}

class MapViewWheelTest : public MapViewTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(MapViewWheelTest, TheWheelZoomsAboutThePointer) {
    const WheelCase& c = GetParam();
    zoom_to(2, QPointF(580, 370));
    const QPointF before = view->map_point(c.at);
    wheel(c.angle, c.mods, c.pixels, c.at);
    if (c.zooms_in)
        EXPECT_GT(view->scale(), 2.0);
    else
        EXPECT_LT(view->scale(), 2.0);
    const QPointF after = view->map_point(c.at);
    EXPECT_NEAR(after.x(), before.x(), 1e-6);
    EXPECT_NEAR(after.y(), before.y(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapViewWheelTest,
    ::testing::Values(
        WheelCase{"up", QPoint(0, 120), {}, {}, QPointF(200, 150), true},
        WheelCase{"down", QPoint(0, -120), {}, {}, QPointF(600, 420), false},
        WheelCase{"ctrl_up", QPoint(0, 120), {}, Qt::ControlModifier, QPointF(90, 500), true},
        WheelCase{"ctrl_pixels", QPoint(0, -60), QPoint(0, -20), Qt::ControlModifier,
                  QPointF(700, 80), false},
        WheelCase{"half_notch", QPoint(0, 60), {}, {}, QPointF(401.5, 299.25), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapViewTest, KeysZoomAboutTheCentreAndDrawingFollowsTheZoom) {
    const uint8_t x = visible_country(desktop().selection.selected_country);
    const uint8_t y = visible_country(x, country(x).group);
    Country& attacked = country(x);
    attacked.attacker[0] = &country(y);
    const Colour g = world.groups[country(y).group]->colour;
    const QColor marker(g.red, g.green, g.blue);
    const QPointF centre(attacked.center_x, attacked.center_y);
    zoom_to(1, centre);
    const QPointF middle(view_w / 2.0, view_h / 2.0);
    const QPointF under = view->map_point(middle);
    view->zoom_in();
    view->zoom_in();
    view->zoom_in();
    EXPECT_NEAR(view->scale(), 2.0, 1e-9);
    EXPECT_NEAR(view->map_point(middle).x(), under.x(), 1e-6);
    EXPECT_NEAR(view->map_point(middle).y(), under.y(), 1e-6);
    // The marker sits on the zoomed centre, its size in view pixels.
    view->Pulse();
    const QImage image = on_screen();
    const QPoint c = view->view_point(centre).toPoint();
    EXPECT_EQ(image.pixelColor(c), marker);
    const int t = desktop().state.marker_size / 2;
    const QRect square(c - QPoint(t + 1, t + 1), c + QPoint(t + 1, t + 1));
    EXPECT_GT(count_colour(image, square, Qt::black), 4 * t);
    EXPECT_EQ(count_colour(image, QRect(c + QPoint(t + 3, 0), QSize(1, 1)), marker), 0);
    // Arrow keys move the view over the map.
    const QPoint before = view->scroll_offset();
    view->step(1, 0);
    view->step(0, -1);
    EXPECT_EQ(view->scroll_offset(), before + QPoint(40, -40));
}

// Zoomed in far from the middle of the map, the banner still turns in the
// middle of the view, its text at its size in view pixels; panned, it stays.
TEST_F(MapViewTest, TheBannerTurnsInTheMiddleOfTheViewAtAnyZoom) {
    world.today.paused = 1;
    const QRect near_banner(320, 270, 160, 60), elsewhere(0, 0, 800, 200);
    for (const QPointF centre : {QPointF(580, 370), QPointF(200, 150), QPointF(1000, 600)}) {
        SCOPED_TRACE(centre.x());
        zoom_to(4, centre);
        view->Pulse();
        const QImage image = on_screen();
        EXPECT_GT(count_colour(image, near_banner, Qt::white), 20);
        EXPECT_EQ(count_colour(image, elsewhere, Qt::white), 0);
    }
    view->Pulse();
    on_screen();
    view->pan(-40, 0);
    view->pan(0, 30);
    const QImage panned = on_screen();
    EXPECT_GT(count_colour(panned, near_banner, Qt::white), 20);
    // What the window shows is what a clean repaint shows.
    EXPECT_EQ(differences(panned, screen(), QRect(100, 50, 600, 500)), 0);
    for (int turn = 0; turn < 4; ++turn) {
        view->Pulse();
        on_screen();
    }
    EXPECT_EQ(differences(on_screen(), screen(), QRect(150, 50, 500, 500)), 0);
}

// While paused the outline and the troop markers show wherever the banner's
// letters are not, also in the middle of the world at the fit zoom.
TEST_F(MapViewTest, WhilePausedOnlyTheBannersTextHidesTheOverlays) {
    day& today = world.today;
    view->fit();
    // The banner lies within (250, 240)..(550, 360) at any angle up to 10 degrees.
    const QRect banner_box(250, 240, 300, 120);
    // The square around the world's middle that the banner once wiped.
    const QPointF middle = view->view_point(QPointF(580, 370));
    const QRect old_square(middle.toPoint() - QPoint(216, 216), QSize(432, 432));
    uint8_t selected = 0, attacked = 0;
    for (int i = today.first_country; i <= today.last_country && !(selected && attacked); ++i) {
        const Country& c = country(uint8_t(i));
        const QRectF zone(view->view_point(QPointF(c.zone.left, c.zone.top)),
                          view->view_point(QPointF(c.zone.right + 1, c.zone.bottom + 1)));
        const bool inside = old_square.adjusted(20, 20, -20, -20).contains(zone.toRect()) &&
                            !zone.intersects(QRectF(banner_box)) && zone.width() > 12 &&
                            zone.height() > 12;
        if (!inside) continue;
        if (!selected)
            selected = uint8_t(i);
        else if (c.group != country(selected).group)
            attacked = uint8_t(i);
    }
    ASSERT_NE(selected, 0);
    ASSERT_NE(attacked, 0);
    Country& target = country(attacked);
    target.attacker[0] = &country(selected);
    const Colour g = world.groups[country(selected).group]->colour;
    const QColor marker(g.red, g.green, g.blue);
    desktop().selection.selected_country = selected;
    view->ShowSelect();
    view->Pulse();  // markers shown
    today.paused = 1;
    view->pause_angle = 0;
    for (int turn = 0; turn < 3; ++turn) view->Pulse();
    const QImage image = on_screen();
    const Country& s = country(selected);
    const QRectF outline(view->view_point(QPointF(s.zone.left, s.zone.top)),
                         view->view_point(QPointF(s.zone.right + 1, s.zone.bottom + 1)));
    EXPECT_GT(count_colour(image, outline.toAlignedRect().adjusted(-1, -1, 1, 1), yellow),
              int(outline.width()))
        << s.name;
    const QPoint centre = view->view_point(QPointF(target.center_x, target.center_y)).toPoint();
    EXPECT_EQ(image.pixelColor(centre), marker) << target.name;
    // The banner is there all the same.
    EXPECT_GT(count_colour(image, banner_box, Qt::white), 20);
}

// The game raster at twice its size, each pixel a 2 x 2 block.
std::vector<uint8_t> doubled(const std::vector<uint8_t>& game, int w, int h) {
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x)
            out[size_t(y) * size_t(2 * w) + size_t(x)] =
                game[size_t(y / 2) * size_t(w) + size_t(x / 2)];
    return out;
}

TEST_F(MapViewTest, ZoomedInTheMapIsDrawnFromTheDisplayPictureAndRecomputedWithIt) {
    const int w = raster().width(), h = raster().height();
    std::vector<uint8_t> index = doubled(raster().frontier(), w, h);
    const std::vector<uint8_t> bump = doubled(raster().bump(), w, h);
    EXPECT_FALSE(view->set_display_rasters(2 * w + 1, 2 * h, index, bump));
    EXPECT_FALSE(view->set_display_rasters(2 * w, 2 * h, index, std::vector<uint8_t>(10)));
    EXPECT_FALSE(view->has_display_picture());

    const uint8_t c = visible_country();
    const QPoint spot = spots[c];
    // A one-pixel frontier the game raster does not have, in the country.
    const QPoint fine(2 * spot.x() + 1, 2 * spot.y());
    index[size_t(fine.y()) * size_t(2 * w) + size_t(fine.x())] = 0;
    ASSERT_TRUE(view->set_display_rasters(2 * w, 2 * h, index, bump));
    const QImage& display = view->display_picture();
    const auto display_colour = [&](QPoint p) { return QColor(display.pixel(p)); };
    // Shaded as the game picture is.
    EXPECT_EQ(display_colour(2 * spot), shown(spot.x(), spot.y()));
    EXPECT_EQ(display_colour(QPoint(2 * spots[1].x() + 1, 2 * spots[1].y() + 1)),
              shown(spots[1].x(), spots[1].y()));
    const auto& frontier = raster().palette[0];
    const QColor frontier_colour(frontier[2], frontier[1], frontier[0]);
    ASSERT_NE(frontier_colour, shown(spot.x(), spot.y()));
    EXPECT_EQ(display_colour(fine), frontier_colour);

    // At two device pixels per map pixel the fine frontier shows, one device
    // pixel wide; at one the game picture is drawn as it was.
    const qreal dpr = view->devicePixelRatioF();
    const auto device = [&](QPointF map) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QImage image = view->grab().toImage();
        const QPointF v = view->view_point(map) * dpr;
        return image.pixelColor(int(std::floor(v.x())), int(std::floor(v.y())));
    };
    const QPointF fine_middle = QPointF(fine) / 2 + QPointF(0.25, 0.25);
    const QPointF below = fine_middle + QPointF(0, 0.5);
    if (dpr == 1) {
        EXPECT_EQ(device(QPointF(spot) + QPointF(0.75, 0.25)), shown(spot.x(), spot.y()));
    }
    zoom_to(2 / dpr, QPointF(spot));
    EXPECT_EQ(device(fine_middle), frontier_colour);
    EXPECT_EQ(device(below), shown(spot.x(), spot.y()));

    // Halved, each pixel is the mean of a 2 x 2 block: here a map pixel.
    const QImage& half = view->display_picture(true);
    ASSERT_EQ(half.size(), QSize(w, h));
    EXPECT_EQ(QColor(half.pixel(spots[1])), shown(spots[1].x(), spots[1].y()));
    const QColor lit = shown(spot.x(), spot.y());
    const QColor mixed = QColor(half.pixel(spot));
    EXPECT_EQ(mixed.red(), (3 * lit.red() + frontier_colour.red() + 2) / 4);
    EXPECT_EQ(mixed.blue(), (3 * lit.blue() + frontier_colour.blue() + 2) / 4);

    // A country changing hands is shaded anew in the display picture too.
    const uint8_t g = country(visible_country(c, country(c).group)).group;
    country(c).set_group(g);
    view->Multiply(country(c).zone);
    EXPECT_EQ(display_colour(2 * spot), shown(spot.x(), spot.y()));
    EXPECT_EQ(QColor(half.pixel(spot + QPoint(0, 1))), shown(spot.x(), spot.y() + 1));
    EXPECT_EQ(device(below), shown(spot.x(), spot.y()));
}

// The display raster may name a country one game pixel beyond its box (it
// agrees with the game raster within a pixel's neighbours): a change of hands
// shades those display pixels anew too, right and below the box as well as
// left and above it.
TEST_F(MapViewTest, AChangeOfHandsShadesTheDisplayPixelsJustOutsideTheBox) {
    const int w = raster().width(), h = raster().height();
    std::vector<uint8_t> index = doubled(raster().frontier(), w, h);
    const std::vector<uint8_t> bump = doubled(raster().bump(), w, h);
    const uint8_t c = visible_country();
    const Rect z = country(c).zone;
    const auto& frontier = raster().frontier();
    const auto game = [&](int x, int y) { return frontier[size_t(y) * size_t(w) + size_t(x)]; };
    // A game pixel of the country on each side of its box, and the display
    // pixel just past it, named after the country.
    std::vector<QPoint> beyond;
    for (int y = int(z.top); y <= int(z.bottom) && beyond.size() < 1; ++y)
        if (game(int(z.right), y) == c) beyond.push_back(QPoint(2 * int(z.right) + 2, 2 * y));
    for (int x = int(z.left); x <= int(z.right) && beyond.size() < 2; ++x)
        if (game(x, int(z.bottom)) == c) beyond.push_back(QPoint(2 * x, 2 * int(z.bottom) + 2));
    for (int y = int(z.top); y <= int(z.bottom) && beyond.size() < 3; ++y)
        if (game(int(z.left), y) == c) beyond.push_back(QPoint(2 * int(z.left) - 1, 2 * y));
    ASSERT_EQ(beyond.size(), 3u);
    for (const QPoint p : beyond) index[size_t(p.y()) * size_t(2 * w) + size_t(p.x())] = c;
    ASSERT_TRUE(view->set_display_rasters(2 * w, 2 * h, index, bump));

    const uint8_t g = country(visible_country(c, country(c).group)).group;
    country(c).set_group(g);
    view->Multiply(z);
    const Colour colour = world.groups[g]->colour;
    for (const QPoint p : beyond) {
        const uint32_t light = bump[size_t(p.y()) * size_t(2 * w) + size_t(p.x())];
        const QColor shaded(int(divide_by_255(colour.red * light)),
                            int(divide_by_255(colour.green * light)),
                            int(divide_by_255(colour.blue * light)));
        EXPECT_EQ(QColor(view->display_picture().pixel(p)), shaded) << p.x() << "," << p.y();
    }
}

class MapViewRedrawTest : public MapViewTest, public ::testing::WithParamInterface<double> {};

// A scaled picture is drawn once per zoom and kept for the repaints that
// follow: the view shows, step by step, what a view drawing it anew at every
// repaint shows.
TEST_P(MapViewRedrawTest, KeepingTheScaledPictureShowsWhatDrawingItAnewShows) {
    const int w = raster().width(), h = raster().height();
    const std::vector<uint8_t> index = doubled(raster().frontier(), w, h);
    const std::vector<uint8_t> bump = doubled(raster().bump(), w, h);
    MapView anew(desktop(), raster());
    anew.keep_scaled_picture = false;
    anew.load_display = false;
    anew.resize(view_w, view_h);
    anew.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anew));
    for (MapView* v : {view.get(), &anew}) {
        ASSERT_TRUE(v->set_display_rasters(2 * w, 2 * h, index, bump));
        // The pictures of the map are compared, not the corner's minimap.
        v->minimap().set_wanted(false);
    }
    const auto window = [](MapView& v) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QImage image = v.devicePixelRatioF() != 1 ? v.grab().toImage()
                                                  : v.screen()->grabWindow(v.winId()).toImage();
        if (image.size() != v.size())
            image = image.scaled(v.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return image;
    };
    const QRect whole(0, 0, view_w, view_h);
    // The largest difference of a channel between two pictures of the view.
    const auto farthest = [&](const QImage& a, const QImage& b) {
        int most = 0;
        for (int y = 0; y < view_h; ++y)
            for (int x = 0; x < view_w; ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                most = std::max({most, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                 std::abs(p.blue() - q.blue())});
            }
        return most;
    };
    // What each window shows. Where the platform cannot grab a scaled
    // window, both are rendered anew, and Qt's smoothing of a part differs
    // from that of the whole by its rounding: a few levels at a frontier,
    // where a country left unchanged would differ by its change of colour.
    const auto same = [&](const char* step) {
        if (view->devicePixelRatioF() == 1)
            EXPECT_EQ(differences(window(*view), window(anew), whole), 0) << step;
        else
            EXPECT_LE(farthest(window(*view), window(anew)), 4) << step;
    };
    // After a repaint of the whole view at a new zoom, the same to the bit.
    const auto same_whole = [&](const char* step) {
        same(step);
        EXPECT_EQ(differences(screen(), anew.grab().toImage().scaled(anew.size()), whole), 0)
            << step;
    };

    const uint8_t c = visible_country();
    const Rect z = country(c).zone;
    const QPointF middle((z.left + z.right) / 2, (z.top + z.bottom) / 2);
    // The fit of this 800 x 600 view is asked for as 0.
    const double s = GetParam() == 0 ? 800.0 / 1160 : GetParam();
    for (MapView* v : {view.get(), &anew}) {
        v->zoom_about(QPointF(view_w / 2.0, view_h / 2.0), s / v->scale());
        v->scroll_to(QPoint(int(std::lround(middle.x() * s - view_w / 2.0)),
                            int(std::lround(middle.y() * s - view_h / 2.0))));
    }
    same_whole("zoomed");
    const QImage before = window(*view);
    same("shown again");

    country(c).set_group(country(visible_country(c, country(c).group)).group);
    for (MapView* v : {view.get(), &anew}) v->Multiply(z);
    ASSERT_GT(farthest(before, window(anew)), 40);
    same("after the change of hands");

    for (MapView* v : {view.get(), &anew}) v->pan(-13, 7);
    same("panned");
    for (MapView* v : {view.get(), &anew}) v->zoom_in();
    same_whole("zoomed in");
    for (MapView* v : {view.get(), &anew}) v->zoom_out();
    same_whole("zoomed back");
}

INSTANTIATE_TEST_SUITE_P(Scales, MapViewRedrawTest, ::testing::Values(0.0, 1.5, 3.0, 8.0),
                         [](const auto& info) {
                             return "x" + std::to_string(int(info.param * 10));
                         });

// What a caller (the desktop probe) waits for: the display picture only once
// the zoom goes past one device pixel per map pixel, and never with loading off.
TEST_F(MapViewTest, TheDisplayPictureIsWantedOnlyPastOneToOne) {
    view->load_display = true;
    EXPECT_FALSE(view->display_picture_wanted()) << "at 1:1";
    view->zoom_out();
    EXPECT_FALSE(view->display_picture_wanted()) << "below 1:1";
    EXPECT_FALSE(view->has_display_picture());
    view->load_display = false;
    view->actual_size();
    view->zoom_in();
    EXPECT_FALSE(view->display_picture_wanted()) << "past 1:1, loading off";
    view->load_display = true;
    EXPECT_TRUE(view->display_picture_wanted()) << "past 1:1";
}

TEST_F(MapViewTest, TheDataFoldersDisplayRastersLoadAndAgree) {
    view->load_display_rasters();
    // The answer comes back to the window's thread as an event.
    while (!view->has_display_picture() && notes.empty()) QCoreApplication::processEvents();
    EXPECT_TRUE(notes.empty()) << (notes.empty() ? "" : notes[0].toStdString());
    ASSERT_TRUE(view->has_display_picture());
    EXPECT_EQ(view->display_picture().size(), QSize(4640, 2960));
}

}  // namespace
}  // namespace kestrova
