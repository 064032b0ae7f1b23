#pragma once

#include <QWidget>
#include <array>

#include "platform/desktop.h"
#include "platform/message_event.h"

class QComboBox;
class QLineEdit;
class QScrollArea;
class QSlider;

namespace kestrova {

// The politic editor's form: name, the two levels and one relation row per
// politic in use.
class EditorPolView : public QWidget {
public:
    static constexpr int max_rows = 64;  // the politic indices the editor allows
    static constexpr int row_pitch = 20;

    EditorPolView(Desktop& desktop, QWidget* window);

    // Rebuilds the relation rows, one per politic in use.
    void SetPolitic();
    // Model to screen, for the politic of the selected country's group.
    void SetPolEdit();
    // Screen to model: the name and the two levels.
    void UpdatePolEdit();

    // The relations box inside its scroll view, and row i (null when unused).
    QWidget* relations_box() const { return box_; }
    QScrollArea* relations_scroll() const { return scroll_; }
    QComboBox* relation_row(int i) const;

    // The politic the form was last loaded from.
    uint8_t shown_politic() const { return shown_politic_; }
    // Follows the selection into `day`; when the selected country's group
    // now follows another politic than the form shows, the form reloads and
    // the answer is true: what it held is not stored.
    bool reload_if_moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool follow_selection();
    int box_width() const;
    void fit_box();
    // Each relation's row across the box's width.
    void place_rows();

    Desktop& desktop_;
    QLineEdit* name_;
    QSlider* repression_;
    QSlider* propaganda_;
    QScrollArea* scroll_;
    QWidget* box_;
    std::array<QComboBox*, max_rows> rows_{};
    uint8_t shown_politic_ = 0;
    int content_height_ = 0;
    QObject* window_;
};

// The politic editor, opened from the group editor's "Edit"; at most one.
class EditPolWindow : public MessageWindow<QWidget> {
public:
    explicit EditPolWindow(Desktop& desktop, QWidget* parent = nullptr);
    ~EditPolWindow() override;

    EditorPolView& view() { return *view_; }

protected:
    void MessageReceived(const Message& message) override;
    bool event(QEvent* event) override;

private:
    void set_relation(const Message& message, uint8_t relation);

    Desktop& desktop_;
    EditorPolView* view_;
};

}  // namespace kestrova
