#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/desktop.h"
#include "platform/message_event.h"

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrova {

class ColorControl;

// The group editor's form: the flag, its file, the player, the colour, the
// name and the politic of the selected country's group.
class EditorGrpView : public QWidget {
public:
    EditorGrpView(Desktop& desktop, QWidget* window);

    // Model to screen, for the selected country's group.
    void SetGrpEdit();
    // Screen to model: the whole form is stored at once.
    void UpdateGrpEdit();
    // Refills the politic list, keeping the selected row where it can.
    void UpdatePolitics();

    // The reason line under the colour: another group too near it for some
    // colour vision; "" when none.
    QString clash() const;
    // The group the form was last loaded from.
    uint8_t shown_group() const { return shown_group_; }
    // Follows the selection into `day`; when the selected country now
    // belongs to another group than the form shows (a click on the map, the
    // country list), the form reloads and the answer is true: whatever the
    // form held belongs to the other group and is not stored.
    bool reload_if_moved();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void select_politic_row();
    void show_clash();

    Desktop& desktop_;
    QObject* window_;
    QLabel* flag_file_;
    QComboBox* player_;
    ColorControl* colour_;
    QLabel* clash_;
    QLineEdit* name_;
    QListWidget* politics_;
    uint8_t shown_group_ = 0;
    // The flag file the label shows, byte for byte.
    std::string shown_flag_file_;
};

// The group editor, opened from the country editor's "Edit" while editing;
// at most one, and it closes the politic editor when it goes.
class EditGrpWindow : public MessageWindow<QWidget> {
public:
    explicit EditGrpWindow(Desktop& desktop, QWidget* parent = nullptr);
    ~EditGrpWindow() override;

    EditorGrpView& view() { return *view_; }
    // The flag panel while it is open, else null.
    QFileDialog* flag_panel() const;

protected:
    void MessageReceived(const Message& message) override;
    bool event(QEvent* event) override;

private:
    void open_flag_panel();
    void flag_chosen(const std::string& path);
    void add_politic();
    void delete_politic();
    void open_politic_editor();
    // Rebuilds and reloads the politic editor after politics came or went.
    void reload_politic_editor();
    void set_player(uint8_t player);

    Desktop& desktop_;
    EditorGrpView* view_;
    QPointer<QFileDialog> flag_panel_;
    // The group shown when the flag panel was opened: the one the flag is for.
    uint8_t flag_group_ = 0;
};

}  // namespace kestrova
