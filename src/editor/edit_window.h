#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/desktop.h"
#include "platform/message_event.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace kestrova {

class Country;

// The country editor's form: the group list and its buttons, the country's
// figures and army, and the list of every country.
class EditorView : public QWidget {
public:
    EditorView(Desktop& desktop, QWidget* window);

    // Model to screen, for the selected country.
    void SetEdit();
    // Screen to model: every field is stored at once, or none when one of
    // them cannot be (it turns red and problem() says why); false then.
    bool UpdateEdit();
    // Refills the group list, keeping the selected row where it can.
    void UpdateGroups();
    // The country picked in the country list becomes the selected one.
    void SelectedCt();

    // Why the last commit stored nothing; empty after a commit that stored.
    QString problem() const;
    // After a commit that stored: which fields hold another figure than the
    // one typed (the rules' bounds, single precision); empty when none.
    QString note() const;
    // The width the form needs for its country list to show every name.
    int width_for_names() const;
    // The height the form needs to show every control.
    int content_height() const;
    // The part of the view the window shows: the country list stays in it.
    void show_part(int top, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A press on the background does nothing (and must not reach the window).
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The pixels a language's longer captions add to the form's width.
    int form_extra_ = 0;
    enum class Kind { name, population, money, rate, pnb, units, infantry };
    struct Field {
        Kind kind;
        const char* label;
        QLineEdit* edit;
    };

    const Country* selected_country() const;
    // The fields' texts for what the country holds, in the form's order.
    static std::vector<QString> stored_texts(const Country& c);
    // The reason the text cannot be stored in a field of that kind, or "".
    static QString check(Kind kind, const char* label, const QString& text);
    void mark(QLineEdit* edit, const QString& reason);
    void show_problem(const QString& reason);
    void select_group_row();
    void refill_country_names();

    Desktop& desktop_;
    QListWidget* groups_;
    QLabel* index_;
    QPushButton* prev_;
    QPushButton* next_;
    QLabel* problem_;
    QLabel* note_;
    std::vector<Field> fields_;
    QCheckBox* access_sea_;
    QCheckBox* access_nukes_;
    QListWidget* countries_;
    int shown_top_ = 0, shown_height_ = 0;
};

// The country editor, opened by "Edit Game": it stops the clock for as long
// as it is open and closes the group editor with it.
class EditWindow : public MessageWindow<QWidget> {
public:
    explicit EditWindow(Desktop& desktop, QWidget* parent = nullptr);
    ~EditWindow() override;

    EditorView& view() { return *view_; }
    QScrollArea& scroll_view() { return *scroll_; }

protected:
    void MessageReceived(const Message& message) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow_scroll();
    // Where the window opens: beside the map, below the menu bar, on screen.
    QRect place(int width, int height) const;
    void step_country(int step);
    void add_group();
    void delete_group();
    void open_group_editor();
    void reload_group_editor();
    void post_main(uint32_t what);

    Desktop& desktop_;
    EditorView* view_;
    QScrollArea* scroll_;
};

}  // namespace kestrova
