#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>

#include "platform/message_event.h"

class QPushButton;
class QScrollArea;

namespace kestrova {

struct Desktop;

// Every group's flag in a column; a click picks the group to lead.
class FlagView : public QWidget {
    Q_OBJECT
public:
    FlagView(Desktop& desktop, QPushButton& start_button, QWidget* parent = nullptr);

    // Room for every flag of the group range, with the margins.
    int content_height() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Desktop& desktop_;
    QPushButton& start_button_;
};

// The start dialog's black page: the title picture, the flags and the start
// button.
class ChooseView : public QWidget {
    Q_OBJECT
public:
    ChooseView(Desktop& desktop, QWidget* parent);

    QPushButton* start_button() const { return start_button_; }
    QPushButton* load_button() const { return load_button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage title_;
    QPushButton* load_button_ = nullptr;
    QPushButton* start_button_;
    QScrollArea* scroll_;
    FlagView* flags_;
};

// Shown once at start-up: the player picks the group to lead, and the
// button starts the clock.
class ChooseWindow : public MessageWindow<QDialog> {
    Q_OBJECT
public:
    explicit ChooseWindow(Desktop& desktop, QWidget* parent = nullptr);

    void reject() override;

protected:
    void MessageReceived(const Message& message) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void start();
    void ask_quit();

    Desktop& desktop_;
    ChooseView* view_;
    bool started_ = false;
};

}  // namespace kestrova
