/*
 * Checks how messages travel between windows, how they are printed when tracing, and how alert
 * boxes answer. A posted message waits in Qt's event queue until sendPostedEvents runs, while
 * deliver() hands it over at once; the Recorder window notes what reaches its handler in both
 * cases. DesktopServices adds a lookup from window id to window in front of the posting. The alert
 * tests schedule a key press or a click before the box opens, since alert() does not return until
 * it is answered.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "platform/alerts.h"
#include "platform/desktop_services.h"
#include "platform/message_event.h"
#include "platform/trace.h"

namespace kestrova {
namespace {

// A window that records what it handles and, for the first message, posts
// another one to itself from inside its handler.
class Recorder : public MessageWindow<QWidget> {
public:
    std::vector<uint32_t> handled;
    bool in_handler = false;
    // Set if a message arrives while another is still being handled, which would mean that posting
    // had turned into a direct call.
    bool nested_delivery = false;

protected:
    void MessageReceived(const Message& message) override {
        if (in_handler) nested_delivery = true;
        in_handler = true;
        handled.push_back(message.what);
        if (message.what == four_cc("frst")) post_message(this, four_cc("then"));
        in_handler = false;
    }
};

// Fields come out as byte before key though they were added the other way round. In strings,
// quotes get a backslash, a newline becomes \x0a and "%s" stays as it is, so the line never
// breaks. A code without printable characters is shown in hexadecimal.
TEST(MessageLineTest, ShowsTheCodeAndEveryFieldInOneLine) {
    struct Case {
        Message message;
        std::string line;
    };
    Message zone(four_cc("mprc"));
    zone.add_rect("zone", Rect{0, 0, 1159, 739.5f});
    Message key(four_cc("_KYD"));
    key.add_int32("key", 2);
    key.add_int8("byte", 9);
    Message text(four_cc("SAVE"));
    text.add_string("name", "a \"b\"\n%s");
    const Case cases[] = {
        {Message(four_cc("dwif")), "Message('dwif') {}"},
        {zone, "Message('mprc') { zone: rect(0, 0, 1159, 739.5) }"},
        {key, "Message('_KYD') { byte: int8(9), key: int32(2) }"},
        {text, "Message('SAVE') { name: string(\"a \\\"b\\\"\\x0a%s\") }"},
        {Message(0x01020304), "Message(0x01020304) {}"},
    };
    for (const Case& c : cases) EXPECT_EQ(message_line(c.message), c.line);
}

// A player's terminal stays quiet; KESTROVA_TRACE=1 prints every message a
// handler receives, as the debugging output always did.
TEST(MessageTraceTest, PrintsReceivedMessagesOnlyWhenTracing) {
    struct Case {
        const char* trace;  // null: unset
        std::string printed;
    };
    const Case cases[] = {
        {nullptr, ""},
        {"0", ""},
        {"yes", ""},
        {"1", "Message('dwif') {}\n"},
    };
    // The setting changes within one process, so it must be read again for each case: a value
    // remembered from the first, unset case would silence the last one.
    for (const Case& c : cases) {
        if (c.trace)
            ::setenv("KESTROVA_TRACE", c.trace, 1);
        else
            ::unsetenv("KESTROVA_TRACE");
        Recorder window;
        ::testing::internal::CaptureStdout();
        // Direct delivery, so the output is complete before the capture ends, with no event loop
        // involved.
        window.deliver(Message(four_cc("dwif")));
        trace_line("flag: /a/path");
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string expected =
            c.printed.empty() ? std::string() : c.printed + "flag: /a/path\n";
        EXPECT_EQ(out, expected) << "KESTROVA_TRACE=" << (c.trace ? c.trace : "(unset)");
        // Tracing must not affect handling: the message arrives whether or not it is printed.
        EXPECT_EQ(window.handled, std::vector<uint32_t>{four_cc("dwif")});
    }
    ::unsetenv("KESTROVA_TRACE");
}

TEST(PostMessageTest, AMessagePostedInAHandlerArrivesAfterItReturnsInOrder) {
    Recorder window;
    post_message(&window, four_cc("frst"));
    post_message(&window, four_cc("scnd"));
    EXPECT_TRUE(window.handled.empty());  // queued, never a direct call
    QCoreApplication::sendPostedEvents(&window);
    // With a second pass the outcome does not hinge on whether the first also delivers what a
    // handler posts during it. "then" is queued while "frst" is handled, behind "scnd", and so
    // comes last.
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_EQ(window.handled,
              (std::vector<uint32_t>{four_cc("frst"), four_cc("scnd"), four_cc("then")}));
    EXPECT_FALSE(window.nested_delivery);
}

TEST(PostMessageTest, AMessageForAWindowThatIsNotThereIsDropped) {
    post_message(nullptr, four_cc("dwif"));
    GameRng rng;
    DesktopServices services(rng);
    Recorder main_window;
    services.set_window(WindowId::main_window, &main_window);
    services.post_message(WindowId::edit_window, Message(four_cc("sded")));
    // Delivers to all receivers, so a message wrongly sent to the main window would be caught.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(main_window.handled.empty());
}

TEST(DesktopServicesTest, PostsToTheRegisteredWindowAndDrawsFromTheWorldsGenerator) {
    // Both generators start in the same state, so same.next() foretells each number that
    // services.random() should give, with no extra draws in between.
    GameRng rng, same;
    DesktopServices services(rng);
    Recorder window;
    services.set_window(WindowId::main_window, &window);
    services.post_message(WindowId::main_window, Message(four_cc("dwif")));
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_EQ(window.handled, std::vector<uint32_t>{four_cc("dwif")});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(services.random(), same.next());
    {
        // The services do not own their windows: this one is destroyed at the end of the block,
        // and looking it up must then give null instead of a dangling pointer.
        auto gone = std::make_unique<Recorder>();
        services.set_window(WindowId::edit_window, gone.get());
    }
    EXPECT_EQ(services.window(WindowId::edit_window), nullptr);  // a closed window is forgotten
}

// Presses a key in the alert box that is shown next.
void press_in_next_box(Qt::Key key) {
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
}

TEST(AlertTest, EscAnswersTheButtonThatChangesNothing) {
    press_in_next_box(Qt::Key_Escape);
    // The last argument is the index that Esc answers with, 0 here and 1 in the next case. With a
    // single button it may be left out.
    EXPECT_EQ(alert("Hey you!", {"Cancel", "Quit", "Save"}, 0), 0);
    press_in_next_box(Qt::Key_Escape);
    EXPECT_EQ(alert("Retreat?", {"Go on !", "Sorry..."}, 1), 1);
    press_in_next_box(Qt::Key_Escape);
    EXPECT_EQ(alert("Fine", {"Oompf!"}), 0);
}

TEST(AlertTest, ReturnsTheIndexOfThePressedButton) {
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(),
                  "Do you really wish to retreat to <b>%s</b>?");  // plain, unformatted
        // Presses the second button while Esc would answer 0, so the expected 1 can come from the
        // click alone.
        box->buttons()[1]->click();
    });
    EXPECT_EQ(alert("Do you really wish to retreat to <b>%s</b>?", {"No", "Yes!"}, 0), 1);
}

TEST(AlertTest, AHookAnswersInsteadOfTheScreen) {
    std::vector<std::string> seen;
    set_alert_hook([&](const std::string& text, const std::vector<std::string>& buttons) {
        seen.push_back(text + "|" + buttons.back());
        return 2;
    });
    EXPECT_EQ(alert("Hey you!", {"Cancel", "Quit", "Save"}, 0), 2);
    // The hooks are shared by the whole process and these capture local variables by reference, so
    // they must be cleared before the test ends.
    set_alert_hook({});
    EXPECT_EQ(seen, std::vector<std::string>{"Hey you!|Save"});
    int beeps = 0;
    set_beep_hook([&] { ++beeps; });
    beep();
    set_beep_hook({});
    EXPECT_EQ(beeps, 1);
}

}  // namespace
}  // namespace kestrova
