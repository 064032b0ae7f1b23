/*
 * Edits the group of the selected country: its name, colour, flag, politic and player. The view's
 * controls do not change the world; they post codes to the window, whose MessageReceived has the
 * view write the form back with UpdateGrpEdit, or runs one of the window's own actions, and the
 * changes go out as orders of the editor. SetGrpEdit goes the other way and fills the form from
 * the world. The selection can move to another group while the window is open, so edits first call
 * reload_if_moved and are dropped if the form was showing a different group.
 */
#include "editor/edit_grp_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include "dialogs/amount_field.h"
#include "dialogs/color_window.h"
#include "editor/edit_pol_window.h"
#include "platform/alerts.h"
#include "platform/pictures.h"
#include "platform/text_size.h"
#include "platform/window_pos.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/editing.h"
#include "world/message_codes.h"
#include "world/text.h"

namespace kestrova {

namespace {

// A text of the editor's boxes, marked where it is written.
QString words(const char* source) {
    // Qt's text extraction cannot see a string passed in a variable, so callers wrap the literal
    // in QT_TRANSLATE_NOOP. The context there has to be "EditGrpWindow" as well, or the
    // translation is not found.
    return QCoreApplication::translate("EditGrpWindow", source);
}
std::string oompf() {
    return words(QT_TRANSLATE_NOOP("EditGrpWindow", "Oompf!")).toStdString();
}

// 36 pixels below the rules' 340 hold the colour's reason line.
constexpr int window_width = 280, window_height = 376;
const QRect flag_area(4, 4, 80, 48);
// A flag is drawn unscaled; a large picture stays in the corner left of the
// controls.
const QRect flag_clip(4, 4, 84, 56);

std::string utf8(const QString& text) {
    // Sizes of the result count bytes, not characters: "é" counts as two. The limit on a flag's
    // name in flag_chosen is measured this way.
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

void post_to(Desktop& desktop, WindowId to, uint32_t what) {
    desktop.services.post_message(to, Message(what));
}

}  // namespace

EditorGrpView::EditorGrpView(Desktop& desktop, QWidget* window)
    : QWidget(window), desktop_(desktop), window_(window) {
    setObjectName(QStringLiteral("group_view"));
    setGeometry(0, 0, window_width, window_height);

    flag_file_ = add_label(this, "flag_file", QRect(92, 6, 184, 16), QString());
    QPushButton* load = add_button(this, "load_flag", QRect(92, 26, 90, 24),
                                   QCoreApplication::translate("EditGrpWindow", "Load flag..."));
    place_in_row({load}, 92, 90);
    give_key(this, load, QKeySequence(Qt::ALT | Qt::Key_F));
    connect(load, &QPushButton::clicked, this, [this] { post_message(window_, code::load_flag); });

    player_ = new QComboBox(this);
    player_->setObjectName(QStringLiteral("player"));
    player_->setAccessibleName(QCoreApplication::translate("Kestrova", "Player"));
    player_->setGeometry(186, 26, 90, 24);
    // Nothing is marked at first, so the menu shows its name.
    player_->setPlaceholderText(QCoreApplication::translate("Kestrova", "Player"));
    player_->addItem(QCoreApplication::translate("EditGrpWindow", "Computer"));
    // Item 0 is the computer and items 1 to 8 are the players, so the item's number is also the
    // index into player_codes.
    for (int p = 1; p <= 8; ++p)
        player_->addItem(QCoreApplication::translate("EditGrpWindow", "Player 0%1").arg(p));
    // Takes back any choice the box made while it was being filled; the placeholder shows only at
    // index -1.
    player_->setCurrentIndex(-1);
    focus_key(this, player_, QKeySequence(Qt::ALT | Qt::Key_P));
    // activated comes from the user's choice only, so the resets to -1 in code post nothing.
    // Choosing "Player 03" posts player_codes[3], which ends in set_player(3).
    connect(player_, &QComboBox::activated, this, [this](int item) {
        if (item >= 0 && item <= 8) post_message(window_, code::player_codes[item]);
    });

    colour_ = new ColorControl(this);
    colour_->setObjectName(QStringLiteral("colour"));
    colour_->move(4, 64);
    // The clash line follows the control's own colour at once, before the message has stored that
    // colour in the group.
    colour_->on_change = [this] {
        show_clash();
        post_message(window_, code::group_colour_control);
    };
    clash_ = add_label(this, QStringLiteral("clash"), QRect(4, 338, window_width - 8, 34), QString());
    clash_->setWordWrap(true);
    clash_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    set_text_colour(clash_, QColor(200, 0, 0));

    name_ = add_text_field(this, QStringLiteral("name"),
                           QCoreApplication::translate("EditGrpWindow", "Group Name"),
                           QRect(4, 128, window_width - 8, 24), 82);
    connect(name_, &QLineEdit::editingFinished, this,
            [this] { post_message(window_, code::set_group_list); });

    politics_ = new QListWidget(this);
    politics_->setObjectName(QStringLiteral("politic_list"));
    politics_->setAccessibleName(QCoreApplication::translate("Kestrova", "The group's politic"));
    politics_->setGeometry(4, 160, 258, 146);
    politics_->setSelectionMode(QAbstractItemView::SingleSelection);
    politics_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    focus_key(this, politics_, QKeySequence(Qt::ALT | Qt::Key_L));
    focus_key(this, name_, QKeySequence(Qt::ALT | Qt::Key_N));
    // This signal also fires when code changes the selection. UpdatePolitics and
    // select_politic_row therefore block the list's signals; otherwise filling the form would send
    // an edit.
    connect(politics_, &QListWidget::itemSelectionChanged, this,
            [this] { post_message(window_, code::group_politic_picked); });

    // The left edges lie 70 pixels apart, the width of a button, and match the start and width
    // given to place_in_row below.
    const struct {
        const char* name;
        const char* label;
        int left;
        uint32_t code;
        Qt::Key key;
    } buttons[3] = {
        {"add_pol", QT_TRANSLATE_NOOP("EditGrpWindow", "Add Pol"), 5, code::add_politic, Qt::Key_A},
        {"edit", QT_TRANSLATE_NOOP("EditGrpWindow", "Edit"), 75, code::edit_politic, Qt::Key_E},
        {"delete", QT_TRANSLATE_NOOP("EditGrpWindow", "Delete"), 145, code::delete_politic,
         Qt::Key_D}};
    std::array<QPushButton*, 3> row{};
    for (size_t k = 0; k < row.size(); ++k) {
        const auto& b = buttons[k];
        QPushButton* button =
            add_button(this, QString::fromLatin1(b.name), QRect(b.left, 310, 70, 24),
                       QCoreApplication::translate("EditGrpWindow", b.label));
        give_key(this, button, QKeySequence(Qt::ALT | b.key));
        // Copied by value into the lambda, which outlives the constructor and with it the local
        // table.
        const uint32_t code = b.code;
        connect(button, &QPushButton::clicked, this, [this, code] { post_message(window_, code); });
        row[k] = button;
    }
    place_in_row({row[0], row[1], row[2]}, 5, 70);
}

// Returns true when the caller must stop, either because no country could be followed or because
// the form has just been loaded with another group. If the form shows group 2 and the selection
// now lies in group 5, the form changes to 5 and the pending edit is dropped, so that the values
// of group 2 are not written into group 5.
bool EditorGrpView::reload_if_moved() {
    if (!follow_selected_country(desktop_.world, desktop_.selection)) return true;
    if (desktop_.selection.selected_group == shown_group_) return false;
    SetGrpEdit();
    // A player picked for the other group was not given.
    player_->setCurrentIndex(-1);
    return true;
}

// Fills the form from the world and leaves the world alone. shown_group_ is set early because
// show_clash reads it, as does the flag drawing in paintEvent.
void EditorGrpView::SetGrpEdit() {
    if (!follow_selected_country(desktop_.world, desktop_.selection)) return;
    const World& world = desktop_.world;
    const Group& group = *world.groups[desktop_.selection.selected_group];
    shown_group_ = desktop_.selection.selected_group;

    colour_->set_colour(group.colour);
    show_clash();
    // setText does not emit editingFinished, so filling in the name posts no edit.
    name_->setText(QString::fromStdString(group.name));
    // The whole name is kept apart because the label may hold a shortened one; UpdateGrpEdit sends
    // this copy back.
    shown_flag_file_ = group.flag_file;
    // A long path shows its end, where the file's name is.
    const QString file = QString::fromStdString(group.flag_file);
    flag_file_->setText(
        flag_file_->fontMetrics().elidedText(file, Qt::ElideLeft, flag_file_->width()));
    flag_file_->setToolTip(file);

    // The rows have to be rebuilt before the selected politic can be marked among them.
    UpdatePolitics();
    select_politic_row();
    desktop_.services.post_message(WindowId::main_window, Message(code::draw_info));
    update();
}

QString EditorGrpView::clash() const {
    return clash_->text();
}

void EditorGrpView::show_clash() {
    // Compares the colour in the control, stored or not. The label is fitted again after each new
    // text because its wrapped height can change.
    clash_->setText(colour_clash_text(desktop_.world, shown_group_, colour_->colour()));
    fit_wrapped_label(clash_);
}

void EditorGrpView::select_politic_row() {
    const day& today = desktop_.world.today;
    // Rows count from the first politic: with first_politic 10, politic 12 is row 2. A politic
    // outside the list gives a row below 0 or past the end, and then nothing is marked.
    const int row = int(desktop_.selection.selected_politic) - int(today.first_politic);
    // Without the blocker, marking a row would post group_politic_picked and so send an edit that
    // nobody made.
    const QSignalBlocker quiet(politics_);
    if (row < 0 || row >= politics_->count()) {
        politics_->clearSelection();
        return;
    }
    politics_->setCurrentRow(row);
    politics_->scrollToItem(politics_->item(row));
}

// Sends the whole form as one EditGroup order, even when only one control changed. Each field
// therefore has to hold the group's current value beforehand, which SetGrpEdit and the check for a
// moved selection see to.
void EditorGrpView::UpdateGrpEdit() {
    if (reload_if_moved()) return;
    const World& world = desktop_.world;
    const day& today = world.today;
    EditGroup form;
    form.group = desktop_.selection.selected_group;
    form.colour = colour_->colour();
    form.name = utf8(name_->text());

    const QList<QListWidgetItem*> picked = politics_->selectedItems();
    const int row = picked.isEmpty() ? -1 : politics_->row(picked.front());
    // Turns the row back into an index, the reverse of select_politic_row: row 2 with
    // first_politic 10 gives politic 12.
    if (row >= 0 && row <= int(today.last_politic) - int(today.first_politic)) {
        desktop_.selection.selected_politic = uint8_t(today.first_politic + row);
        form.politic = desktop_.selection.selected_politic;
    } else {
        // With no usable row the selected politic is marked again, and the order's politic stays
        // as EditGroup initialises it.
        select_politic_row();
    }

    form.flag_file = shown_flag_file_;
    // A refusal is shown but does not end the method, so the redraws below are posted either way.
    alert_refusal(desktop_.order({Giver::editor(), form}));
    post_to(desktop_, WindowId::main_window, code::draw_country);
    post_to(desktop_, WindowId::main_window, code::draw_info);
}

void EditorGrpView::UpdatePolitics() {
    const World& world = desktop_.world;
    const day& today = world.today;
    // Clearing and refilling changes the selection, which would otherwise post an edit in the
    // middle of the rebuild.
    const QSignalBlocker quiet(politics_);
    const int remembered = politics_->currentRow();
    politics_->clear();
    for (int i = today.first_politic; i <= today.last_politic; ++i) {
        const Politic* politic = world.politics[size_t(i)].get();
        // Rows stay aligned with the indices even past a hole in the table.
        politics_->addItem(politic ? QString::fromStdString(politic->name) : QString());
    }
    if (politics_->count() == 0) return;
    // Keeps the earlier row as far as the new list allows: row 5 in a list of three becomes row 2,
    // and no row (-1) becomes row 0. SetGrpEdit then replaces this with the selected politic's
    // row.
    politics_->setCurrentRow(std::min(std::max(remembered, 0), politics_->count() - 1));
}

void EditorGrpView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Painted before the clip is set, so the background covers the whole view and only the flag is
    // cut off.
    paint_background(painter, rect(), desktop_.background);
    // The flag of the group the form shows, which is the selected country's
    // once the form has followed the selection.
    const QImage& flag = desktop_.flag(shown_group_);
    if (!flag.isNull()) {
        painter.setClipRect(flag_clip);
        painter.drawImage(flag_area.topLeft(), flag);
    } else {
        painter.fillRect(flag_area, QColor(100, 100, 100));
    }
}

EditGrpWindow::EditGrpWindow(Desktop& desktop, QWidget* parent)
    : MessageWindow<QWidget>(window_owner(desktop, parent), Qt::Tool), desktop_(desktop) {
    // Qt deletes the window when it closes, and the destructor then resets the shared state.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QCoreApplication::translate("EditGrpWindow", "Edit Group"));
    setGeometry(find_win_pos(window_width, window_height));
    setFixedSize(window_width, window_height);
    use_dialog_font(this);
    // From here on, messages posted to group_edit_window reach this window, such as the
    // set_group_edit that follows a new flag.
    desktop.services.set_window(WindowId::group_edit_window, this);

    view_ = new EditorGrpView(desktop, this);
    view_->SetGrpEdit();
    desktop.state.group_editor_open = 1;
    fit_to_text_size(this);
}

// Undoes what the constructor set in the shared state and takes the politic editor down with this
// window.
EditGrpWindow::~EditGrpWindow() {
    // The panel goes with this window; the next file chosen is no flag.
    if (flag_panel_) desktop_.state.awaiting_flag_file = 0;
    // If another window is registered under this id, the open flags belong to that one and must
    // stay as they are.
    if (desktop_.services.window(WindowId::group_edit_window) != this) return;
    desktop_.state.group_editor_open = 0;
    if (desktop_.state.politic_editor_open == 1) {
        if (auto* editor =
                qobject_cast<QWidget*>(desktop_.services.window(WindowId::politic_edit_window)))
            editor->close();
        desktop_.state.politic_editor_open = 0;
    }
}

QFileDialog* EditGrpWindow::flag_panel() const {
    return flag_panel_.data();
}

bool EditGrpWindow::event(QEvent* event) {
    // Coming back to the window after picking another country elsewhere.
    if (event->type() == QEvent::WindowActivate) view_->reload_if_moved();
    return MessageWindow<QWidget>::event(event);
}

void EditGrpWindow::MessageReceived(const Message& message) {
    switch (message.what) {
        // Posted when the name has been edited. The form is stored and then filled again from the
        // world, so the field shows the name the group really has, also after a refusal.
        case code::set_group_list:
            view_->UpdateGrpEdit();
            view_->SetGrpEdit();
            post_to(desktop_, WindowId::edit_window, code::set_group_list);
            break;
        // A group's colour is part of the main window's palette, so that is told to change before
        // the panel is redrawn.
        case code::group_colour_control:
            view_->UpdateGrpEdit();
            post_to(desktop_, WindowId::main_window, code::palette_changed);
            post_to(desktop_, WindowId::main_window, code::draw_info);
            break;
        case code::group_politic_picked:
            view_->UpdateGrpEdit();
            post_to(desktop_, WindowId::main_window, code::draw_info);
            // An open politic editor has to move on to the politic just picked.
            if (desktop_.state.politic_editor_open == 1)
                post_to(desktop_, WindowId::politic_edit_window, code::set_politic_edit);
            break;
        case code::set_group_edit:
            view_->SetGrpEdit();
            break;
        case code::set_politics_list:
            view_->UpdatePolitics();
            break;
        case code::load_flag:
            open_flag_panel();
            break;
        case code::flag_chosen:
            // A message without a path is ignored.
            if (const auto path = message.find<std::string>("path")) flag_chosen(*path);
            break;
        case code::add_politic:
            add_politic();
            break;
        case code::delete_politic:
            delete_politic();
            break;
        case code::edit_politic:
            open_politic_editor();
            break;
        default:
            // The player codes are looked up in their table, where the index is the player's
            // number; a code found nowhere does nothing.
            for (uint8_t p = 0; p <= 8; ++p)
                if (message.what == code::player_codes[p]) set_player(p);
            break;
    }
}

void EditGrpWindow::set_player(uint8_t player) {
    // A player picked while the form still showed another group is dropped, and the menu goes back
    // to its placeholder.
    if (view_->reload_if_moved()) return;
    if (!alert_refusal(
            desktop_.order({Giver::editor(), SetPlayer{desktop_.selection.selected_group, player}})))
        return;
    post_to(desktop_, WindowId::main_window, code::draw_info);
}

void EditGrpWindow::open_flag_panel() {
    // Only one panel is open at a time; asking again brings it to the front, still for the group
    // it was opened for.
    if (flag_panel_) {
        flag_panel_->raise();
        flag_panel_->activateWindow();
        return;
    }
    if (view_->reload_if_moved()) return;
    const day& today = desktop_.world.today;
    // The panel is not modal, so the selection can move while it is open. The flag goes to the
    // group remembered here and not to the one selected when a file is chosen.
    flag_group_ = desktop_.selection.selected_group;
    today.app_dir();
    auto* panel = new QFileDialog(
        this, QCoreApplication::translate("EditGrpWindow", "Choose a flag file (80 x 40)"),
        QString::fromStdString(today.app_path + today.data_folder),
        // One translation a filter: ";;" parts them.
        QCoreApplication::translate(
            "EditGrpWindow", "Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.ppm *.xpm)") +
            QStringLiteral(";;") + QCoreApplication::translate("EditGrpWindow", "All files (*)"));
    panel->setObjectName(QStringLiteral("flag_panel"));
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setWindowModality(Qt::NonModal);
    // The path travels as UTF-8 in a message, so flag_chosen runs from MessageReceived like the
    // window's other actions.
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString& path) {
        Message chosen(code::flag_chosen);
        chosen.add_string("path", utf8(path));
        post_message(this, std::move(chosen));
    });
    // Chosen or cancelled, the next file that reaches the game is no flag.
    connect(panel, &QDialog::finished, this, [this, panel] {
        desktop_.state.awaiting_flag_file = 0;
        // The panel is still emitting its signal at this point, so it may not be deleted outright;
        // deleteLater waits for the event loop.
        panel->deleteLater();
    });
    flag_panel_ = panel;
    desktop_.state.awaiting_flag_file = 1;
    panel->show();
}

void EditGrpWindow::flag_chosen(const std::string& path) {
    const World& world = desktop_.world;
    const day& today = world.today;
    const uint8_t g = flag_group_;
    // The group may have gone while the panel stood open, so both its index and its entry are
    // checked again.
    if (g < today.first_group || g > today.last_group || !world.groups[g]) return;

    // A flag of the data folder is kept by its name, as the default flags
    // are; any other by its whole path, since the data folder of an
    // installed game cannot take it.
    const QFileInfo file(QString::fromStdString(path));
    today.app_dir();
    // canonicalPath resolves symbolic links, so the same folder reached by two routes compares
    // equal. It is empty for a folder that does not exist, hence the isEmpty test: two empty paths
    // must not count as a match.
    const QString data_folder =
        QDir(QString::fromStdString(today.app_path + today.data_folder)).canonicalPath();
    const bool in_data_folder =
        !data_folder.isEmpty() && file.absoluteDir().canonicalPath() == data_folder;
    // A file "red.png" directly in the data folder is kept as "red.png". One in a subfolder, or
    // anywhere else, keeps its absolute path with "." and ".." parts removed.
    const std::string kept =
        utf8(in_data_folder ? file.fileName() : QDir::cleanPath(file.absoluteFilePath()));
    // Measures the name to be kept, not the path chosen, so a deep data folder does not count
    // against the limit. The length is in bytes.
    if (kept.size() > Group::max_name) {
        alert(words(QT_TRANSLATE_NOOP("EditGrpWindow",
                                      "The path of this flag is too long to be kept (%1 bytes "
                                      "at most):\n%2"))
                  .arg(Group::max_name)
                  .arg(QString::fromStdString(path))
                  .toStdString(),
              {oompf()});
        return;
    }
    // Tried first, so that a file that is no picture leaves the group as it was.
    if (FetchBitmap(utf8(file.absoluteFilePath())).isNull()) {
        alert(words(QT_TRANSLATE_NOOP("EditGrpWindow",
                                      "For some reason, I could not load bitmap named:\n%1"))
                  .arg(QString::fromStdString(path))
                  .toStdString(),
              {words(QT_TRANSLATE_NOOP("EditGrpWindow", "oops...")).toStdString()});
        return;
    }
    // The world takes the new name first and the desktop's picture is replaced only afterwards, so
    // a refusal leaves both as they were.
    if (!alert_refusal(desktop_.order({Giver::editor(), SetFlagFile{g, kept}}))) return;
    load_flag(today, kept, desktop_.flags[g]);

    // Brings both editor windows back to the front after the panel; the group window is raised
    // last and so ends up on top.
    for (WindowId id : {WindowId::edit_window, WindowId::group_edit_window})
        if (auto* window = qobject_cast<QWidget*>(desktop_.services.window(id))) {
            window->show();
            window->raise();
        }
    post_to(desktop_, WindowId::main_window, code::draw_info);
    // The form has to read the new file name back. Otherwise shown_flag_file_ would still hold the
    // old one, and the next edit of the name or colour would send it as the group's flag.
    post_to(desktop_, WindowId::group_edit_window, code::set_group_edit);
}

void EditGrpWindow::add_politic() {
    if (view_->reload_if_moved()) return;
    const CommandResult added = desktop_.order({Giver::editor(), AddPolitic{desktop_.selection.selected_group}});
    // This refusal has its own wording here; the others go through alert_refusal below, which
    // returns false when it has shown one.
    if (added.refusal == Refusal::too_many_politics) {
        alert(words(QT_TRANSLATE_NOOP("EditGrpWindow",
                                      "This would exceed maximum number of politics allowed!"))
                  .toStdString(),
              {oompf()});
        return;
    }
    if (!alert_refusal(added)) return;
    // The group follows the new politic; the list marks it.
    view_->SetGrpEdit();
    reload_politic_editor();
}

// Works in three steps: check tries the command without carrying it out, the player confirms, and
// order then deletes. The politic's number is read once into d, so the one named in the question
// is the one deleted.
void EditGrpWindow::delete_politic() {
    if (view_->reload_if_moved()) return;
    const World& world = desktop_.world;
    const uint8_t d = desktop_.selection.selected_politic;
    // The refusal shows before the player is asked to confirm.
    const CommandResult allowed = check(world, {Giver::editor(), DeletePolitic{d, desktop_.selection.selected_group}});
    if (allowed.refusal == Refusal::last_politic) {
        alert(words(QT_TRANSLATE_NOOP("EditGrpWindow", "You need at least one politic!"))
                  .toStdString(),
              {oompf()});
        return;
    }
    if (!alert_refusal(allowed)) return;
    // The answer is the button's position, 0 for "Cancel" and 1 for "Go on"; anything but 1 leaves
    // the politic alone.
    if (alert(words(QT_TRANSLATE_NOOP("EditGrpWindow", "Confirm deletion of %1"))
                  .arg(QString::fromStdString(world.politics[d]->name))
                  .toStdString(),
              {words(QT_TRANSLATE_NOOP("EditGrpWindow", "Cancel")).toStdString(),
               words(QT_TRANSLATE_NOOP("EditGrpWindow", "Go on")).toStdString()},
              0) != 1)
        return;
    // The order can still be refused after the check, so its result is shown too, and the form is
    // reloaded only on success.
    if (!alert_refusal(
            desktop_.order({Giver::editor(), DeletePolitic{d, desktop_.selection.selected_group}})))
        return;
    view_->SetGrpEdit();
    reload_politic_editor();
}

void EditGrpWindow::open_politic_editor() {
    // Brings the form and the selection up to date first, so that the editor opens on the current
    // group's politic.
    view_->SetGrpEdit();
    if (desktop_.state.politic_editor_open == 1) {
        beep();
        return;
    }
    desktop_.state.politic_editor_open = 1;
    // No pointer is kept; the window is found again through the services by its id, as
    // reload_politic_editor does.
    auto* politics = new EditPolWindow(desktop_);
    politics->show();
    // The keys go on in the new window.
    politics->activateWindow();
}

// Called after a politic was added or deleted, because an open editor would otherwise go on
// showing the earlier one. If it is closed, or the registered window is of another type, nothing
// happens.
void EditGrpWindow::reload_politic_editor() {
    if (desktop_.state.politic_editor_open != 1) return;
    if (auto* editor =
            dynamic_cast<EditPolWindow*>(desktop_.services.window(WindowId::politic_edit_window))) {
        editor->view().SetPolitic();
        editor->view().SetPolEdit();
    }
}

}  // namespace kestrova
