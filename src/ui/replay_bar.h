#pragma once

#include <QSlider>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace kestrova {

// A day of the game marked on the timeline (a conquest, an elimination),
// with the words its tooltip shows.
struct TimelineMark {
    int32_t day = 0;
    QString text;
};

// A slider over the game's days (the calendar's day counts), its marks drawn
// under the groove. The player drags it, clicks it or uses its keys: each
// move asks for a seek; the replay moves it back to where play stands.
class Timeline : public QSlider {
    Q_OBJECT
public:
    explicit Timeline(QWidget* parent = nullptr);

    void set_days(int32_t first, int32_t last);
    void set_marks(std::vector<TimelineMark> marks);
    const std::vector<TimelineMark>& marks() const { return marks_; }
    // Shows where play stands, asking for nothing; not while the player
    // holds the thumb.
    void show_day(int32_t day);
    // The x of a day in the widget, where its mark is drawn.
    int x_of_day(int32_t day) const;
    // The mark within a few pixels of x, or null.
    const TimelineMark* mark_near(int x) const;

signals:
    void seek_requested(int day);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::vector<TimelineMark> marks_;
    bool showing_ = false;
};

// Under the map while a replay plays: the timeline, the date it stands at,
// the replay's own pause and pace, "Take over from here" and what the
// replay found at its end.
class ReplayBar : public QWidget {
    Q_OBJECT
public:
    // The paces offered, in game days a second.
    static constexpr int paces[] = {1, 2, 5, 10, 30, 100, 365};

    explicit ReplayBar(QWidget* parent = nullptr);

    Timeline& timeline() { return *timeline_; }
    QPushButton& pause_button() { return *pause_; }
    QPushButton& take_over_button() { return *take_over_; }
    QComboBox& pace_box() { return *pace_; }
    QLabel& date_label() { return *date_; }
    QLabel& verdict_label() { return *verdict_; }

    // The date and the day's place in the game.
    void show_day(int32_t day, const QString& date);
    void show_paused(bool paused);
    void show_verdict(const QString& text, bool same);
    int pace() const;

signals:
    void seek_requested(int day);
    void pause_toggled();
    void pace_changed(int days_per_second);
    void take_over_requested();

private:
    Timeline* timeline_;
    QLabel* date_;
    QPushButton* pause_;
    QComboBox* pace_;
    QPushButton* take_over_;
    QLabel* verdict_;
};

}  // namespace kestrova
