#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::testing {

// A small RFC 4180 reader: records of fields, quoted fields with doubled
// quotes and line breaks inside; records end in CRLF. Nothing when the
// text is not well-formed CSV.
inline std::optional<std::vector<std::vector<std::string>>> read_csv(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            if (!field.empty()) return std::nullopt;
            for (++i;; ++i) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\r') return std::nullopt;
            continue;
        }
        if (text[i] == ',') {
            record.push_back(std::move(field));
            field.clear();
            ++i;
        } else if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n') return std::nullopt;
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
            i += 2;
        } else if (text[i] == '\n') {
            return std::nullopt;  // a bare line feed outside quotes
        } else {
            field += text[i++];
        }
    }
    if (!field.empty() || !record.empty()) return std::nullopt;  // no CRLF at the end
    return records;
}

}  // namespace kestrova::testing
