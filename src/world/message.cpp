/*
 * Turns a message into one line of text for people to read. The line is put together from the
 * code, then each field's name and its value wrapped in its type, with helpers that choose the
 * digits of numbers and escape text. Nothing here reads such a line back.
 */
#include "world/message.h"

#include <cstdio>

namespace kestrova {

namespace {
// Six significant digits at most: 1159 stays 1159, but 1234567 becomes 1.23457e+06.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

// Enough digits to read back the same value.
std::string exact(double v, int digits) {
    // Callers pass 9 digits for a float and 17 for a double, the counts that tell any two values
    // of the type apart.
    char text[48];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

// Names and texts come from data: control characters would break the line.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // Quotes and backslashes are escaped too, so a quote inside the text can't be taken for
        // its end.
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}
}  // namespace

std::string code_text(uint32_t code) {
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
        // Takes the top byte first: 0x6d707263 gives 'mprc'. One unprintable byte turns the whole
        // code to hex, so 0 shows as 0x00000000.
        const auto ch = static_cast<unsigned char>(code >> shift);
        if (ch < 0x20 || ch > 0x7e) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08x", code);
            return hex;
        }
        text += char(ch);
    }
    return text + "'";
}

std::string message_line(const Message& message) {
    std::string line = "Message(" + code_text(message.what) + ") {";
    bool first = true;
    // The map hands out fields sorted by name, so the line doesn't depend on the order they were
    // added in.
    for (const auto& [name, field] : message.fields) {
        line += first ? " " : ", ";
        first = false;
        line += name + ": ";
        if (const auto* v = std::get_if<int8_t>(&field))
            line += "int8(" + std::to_string(int(*v)) + ")";
        else if (const auto* v = std::get_if<int32_t>(&field))
            line += "int32(" + std::to_string(*v) + ")";
        else if (const auto* r = std::get_if<Rect>(&field))
            line += "rect(" + number(r->left) + ", " + number(r->top) + ", " + number(r->right) +
                    ", " + number(r->bottom) + ")";
        else if (const auto* s = std::get_if<std::string>(&field))
            line += "string(" + quoted(*s) + ")";
        else if (const auto* v = std::get_if<int64_t>(&field))
            line += "int64(" + std::to_string(*v) + ")";
        else if (const auto* v = std::get_if<uint64_t>(&field))
            line += "uint64(" + std::to_string(*v) + ")";
        else if (const auto* v = std::get_if<float>(&field))
            line += "float(" + exact(double(*v), 9) + ")";
        else if (const auto* v = std::get_if<double>(&field))
            line += "double(" + exact(*v, 17) + ")";
        else if (const auto* b = std::get_if<Message::Bytes>(&field))
            line += "bytes(" + std::to_string(b->size()) + ")";
    }
    // Without fields the line ends in "{}", with no space between the braces.
    return line + (first ? "}" : " }");
}

}  // namespace kestrova
