/*
 * Runs a replay's day slider and the row of controls below it, and turns the player's input into
 * signals. Positions come in through the show and set methods; seeks, pauses, pace changes and
 * take-overs go out as signals, and nothing here moves the replay itself. The slider emits the
 * same value change for a drag and for a call from code, so a flag raised around the code's own
 * changes keeps playback from requesting seeks. Marks are drawn and hit-tested through one
 * day-to-pixel mapping, so a tooltip answers where its mark is painted.
 */
#include "ui/replay_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace kestrova {

namespace {
// A mark answers the pointer this many pixels away.
constexpr int kMarkReach = 4;
}  // namespace

Timeline::Timeline(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName("timeline");
    setMinimumHeight(28);
    setTracking(true);
    setRange(0, 0);
    // Clicks on the groove jump to the day clicked, not a page on.
    setPageStep(30);
    // With tracking on, a drag emits a seek for each new value it passes, not just one at release.
    connect(this, &QSlider::valueChanged, this, [this](int day) {
        if (!showing_) emit seek_requested(day);
    });
}

// Narrowing the range can clamp the current value and so emit valueChanged, hence the flag. A last
// day before the first collapses the range to the first: 10 and 5 give 10 to 10.
void Timeline::set_days(int32_t first, int32_t last) {
    showing_ = true;
    setRange(int(first), int(std::max(first, last)));
    showing_ = false;
    update();
}

void Timeline::set_marks(std::vector<TimelineMark> marks) {
    marks_ = std::move(marks);
    update();
}

void Timeline::show_day(int32_t day) {
    if (isSliderDown()) return;
    showing_ = true;
    setValue(int(day));
    showing_ = false;
}

// The thumb's centre travels the groove's width less one thumb, starting half a thumb in. With a
// groove 200 wide and a thumb 20 wide, day 50 of 0 to 100 lands at left + 10 + 90.
int Timeline::x_of_day(int32_t day) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = std::max(1, groove.width() - handle.width());
    return groove.left() + handle.width() / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), int(day), span);
}

const TimelineMark* Timeline::mark_near(int x) const {
    const TimelineMark* best = nullptr;
    // Starting one past the reach with a strict comparison accepts 4 pixels and refuses 5; at
    // equal distances the earlier mark in the list wins.
    int distance = kMarkReach + 1;
    for (const TimelineMark& mark : marks_) {
        const int d = std::abs(x_of_day(mark.day) - x);
        if (d < distance) {
            distance = d;
            best = &mark;
        }
    }
    // Points into marks_, so it must not be kept across set_marks.
    return best;
}

void Timeline::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    if (marks_.empty()) return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(200, 30, 30), 2));
    const int bottom = height() - 2;
    for (const TimelineMark& mark : marks_) {
        const int x = x_of_day(mark.day);
        painter.drawLine(x, bottom - 6, x, bottom);
    }
}

bool Timeline::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const TimelineMark* mark = mark_near(help->pos().x()))
            QToolTip::showText(help->globalPos(), mark->text, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QSlider::event(event);
}

ReplayBar::ReplayBar(QWidget* parent) : QWidget(parent) {
    setObjectName("replay_bar");
    timeline_ = new Timeline(this);
    date_ = new QLabel(this);
    date_->setObjectName("replay_date");
    date_->setTextFormat(Qt::PlainText);
    date_->setMinimumWidth(date_->fontMetrics().horizontalAdvance("September 30, 2066 ") + 8);
    pause_ = new QPushButton(tr("Pause"), this);
    pause_->setObjectName("replay_pause");
    pace_ = new QComboBox(this);
    pace_->setObjectName("replay_pace");
    for (const int days : paces)
        pace_->addItem(days == 1 ? tr("1 day a second") : tr("%1 days a second").arg(days), days);
    // Index 2 is 5 days a second. It is chosen before the signal is connected, so no pace_changed
    // announces it; pace() gives the starting value.
    pace_->setCurrentIndex(2);
    take_over_ = new QPushButton(tr("Take over from here"), this);
    take_over_->setObjectName("take_over");
    verdict_ = new QLabel(this);
    verdict_->setObjectName("replay_verdict");
    verdict_->setTextFormat(Qt::PlainText);
    // The ignored width lets a long verdict be cut off instead of widening the bar; its tooltip
    // holds the full text.
    verdict_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new QLabel(tr("Replay:"), this));
    row->addWidget(date_);
    row->addWidget(pause_);
    row->addWidget(pace_);
    row->addWidget(take_over_);
    row->addWidget(verdict_, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(0);
    column->addWidget(timeline_);
    column->addLayout(row);

    // Named for a screen reader, which reads no picture of a slider.
    timeline_->setAccessibleName(tr("Day of the replay"));
    pace_->setAccessibleName(tr("Replay pace"));
    connect(timeline_, &Timeline::seek_requested, this, &ReplayBar::seek_requested);
    connect(pause_, &QPushButton::clicked, this, &ReplayBar::pause_toggled);
    connect(pace_, &QComboBox::currentIndexChanged, this, [this] { emit pace_changed(pace()); });
    connect(take_over_, &QPushButton::clicked, this, &ReplayBar::take_over_requested);
}

// While the player holds the thumb the slider stays put, but the date still follows play.
void ReplayBar::show_day(int32_t day, const QString& date) {
    timeline_->show_day(day);
    if (date_->text() != date) date_->setText(date);
}

// The button names what a click will do. A click only emits pause_toggled; the label changes when
// this is called.
void ReplayBar::show_paused(bool paused) {
    pause_->setText(paused ? tr("Play") : tr("Pause"));
}

void ReplayBar::show_verdict(const QString& text, bool same) {
    QPalette palette = verdict_->palette();
    palette.setColor(QPalette::WindowText, same ? QColor(0, 110, 0) : QColor(170, 0, 0));
    verdict_->setPalette(palette);
    verdict_->setText(text);
    verdict_->setToolTip(text);
}

int ReplayBar::pace() const {
    return pace_->currentData().toInt();
}

}  // namespace kestrova
