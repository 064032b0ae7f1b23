/*
 * Advances the calendar, keeps the news waiting for the player and locates the data files. Every
 * report enters one bounded mailbox string. While recording is on, a report with an event reaches
 * the chronicle at once; one without waits in a second list until drain_history_into_chronicle
 * dates it. app_dir must fill app_path before data_path builds on it.
 */
#include "world/day.h"

#include <algorithm>
#include <array>
#include <vector>
#include <filesystem>
#include <system_error>

#include "world/wording.h"

namespace kestrova {

namespace {
// clang-format off
constexpr std::array<const char*, 12> kMonthNames = {
    KESTROVA_TRANSLATABLE("Kestrova", "January"), KESTROVA_TRANSLATABLE("Kestrova", "February"),
    KESTROVA_TRANSLATABLE("Kestrova", "March"), KESTROVA_TRANSLATABLE("Kestrova", "April"),
    KESTROVA_TRANSLATABLE("Kestrova", "May"), KESTROVA_TRANSLATABLE("Kestrova", "June"),
    KESTROVA_TRANSLATABLE("Kestrova", "July"), KESTROVA_TRANSLATABLE("Kestrova", "August"),
    KESTROVA_TRANSLATABLE("Kestrova", "September"), KESTROVA_TRANSLATABLE("Kestrova", "October"),
    KESTROVA_TRANSLATABLE("Kestrova", "November"), KESTROVA_TRANSLATABLE("Kestrova", "December")};
// clang-format on
constexpr std::string_view kHistorySeparator = HistoryMailbox::history_separator;

}  // namespace

void Calendar::next() {
    day_count += 1;
    const int32_t old_day = day_of_month;
    day_of_month += 1;
    // month_length still belongs to the month being left, so the new length is looked up
    // afterwards. After December 31 month is briefly 13 and the lookup is skipped: the 31 kept
    // from December also fits January, and the wrap below sets month 1 and adds a year.
    if (old_day == month_length) {
        month += 1;
        day_of_month = 1;
    }
    if (month <= 12) month_length = month_length_of(month);
    if (month > 12) {
        month = 1;
        years += 1;
    }
    month_name = kMonthNames[size_t(month - 1)];
    year = start_year + years;
}

void HistoryMailbox::post(std::string_view text) {
    if (on_history) on_history(text);
    if (text.size() > history_capacity) text = text.substr(0, history_capacity);
    if (history == history_empty) {
        history.assign(text);
        return;
    }
    // A full mailbox gives up its oldest entries: the latest news matter most.
    while (history.size() + kHistorySeparator.size() + text.size() > history_capacity) {
        // With no separator left, the single remaining entry still leaves too little room, so the
        // new text replaces it.
        const size_t cut = history.find(kHistorySeparator);
        if (cut == std::string::npos) {
            history.assign(text);
            return;
        }
        history.erase(0, cut + kHistorySeparator.size());
    }
    history.append(kHistorySeparator);
    history.append(text);
}

void HistoryMailbox::add_history(std::string_view text) {
    post(text);
    // The empty mark itself is no report, nor is nothing.
    if (history == history_empty || text.empty()) return;
    if (text.size() > history_capacity) text = text.substr(0, history_capacity);
    size_t waiting = text.size();
    for (const std::string& t : unrecorded) waiting += t.size();
    size_t dropped = 0;
    // Drops the oldest texts until the rest fit with the new one. With 40000 and 20000 waiting and
    // 10000 arriving, 70000 exceeds 65535, so the first goes and 30000 remain.
    while (dropped < unrecorded.size() && waiting > history_capacity)
        waiting -= unrecorded[dropped++].size();
    unrecorded.erase(unrecorded.begin(), unrecorded.begin() + std::ptrdiff_t(dropped));
    unrecorded.emplace_back(text);
}

// The text stays out of unrecorded, or the next drain would record it a second time.
void HistoryMailbox::add_history(const Event& event, std::string_view text) {
    post(text);
    add_event(event, text);
}

void HistoryMailbox::add_event(const Event& event, std::string_view text) {
    if (recording) {
        chronicle.record(event, text);
        month_tally.count(event);
    }
    if (on_event) on_event(event, text);
}

std::string HistoryMailbox::drain_history() {
    unrecorded.clear();
    if (history == history_empty) return {};
    std::string taken = std::move(history);
    // A moved-from string has unspecified content, so the mark must be written back.
    history.assign(history_empty);
    return taken;
}

void DataFolder::app_dir() const {
    if (!fixed_app_path.empty()) {
        app_path = fixed_app_path;
        return;
    }
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        app_path = ".";
        return;
    }
    app_dir(exe.string());
}

void DataFolder::app_dir(std::string_view executable_path) const {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(executable_path).parent_path();
    if (folder.empty()) folder = ".";
    // The error_code overload makes an unreadable path count as no data instead of throwing.
    const auto holds_data = [](const fs::path& root) {
        std::error_code error;
        return fs::is_directory(root / "qvs", error);
    };
    // A program in /usr/bin gives /usr/share/kestrova; the path is normalised as text, without
    // following links.
    const fs::path installed = (folder / ".." / "share" / "kestrova").lexically_normal();
    app_path = !holds_data(folder) && holds_data(installed) ? installed.string() : folder.string();
}

std::string DataFolder::data_path(std::string_view file_name) const {
    std::string path = app_path;
    path += data_folder;
    path += file_name;
    return path;
}

void drain_history_into_chronicle(day& today) {
    // Taken before drain_history, which clears the list. With recording off the texts are dropped.
    std::vector<std::string> texts = std::move(today.unrecorded);
    today.drain_history();
    if (!today.recording) return;
    for (const std::string& text : texts)
        today.chronicle.record_text(today.year, int8_t(today.month), int8_t(today.day_of_month),
                                    text);
}

std::string_view month_name_of(int32_t month) {
    return month >= 1 && month <= 12 ? kMonthNames[size_t(month - 1)] : "";
}

std::string date_text(int32_t year, int32_t month, int32_t day_of_month) {
    return std::string(month_name_of(month)) + " " + std::to_string(day_of_month) + ", " +
           std::to_string(year);
}

std::string date_text(const Calendar& today) {
    return std::string(today.month_name) + " " + std::to_string(today.day_of_month) + ", " +
           std::to_string(today.year);
}

}  // namespace kestrova
