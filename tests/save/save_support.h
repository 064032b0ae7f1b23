#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "app/world_json.h"
#include "world/chronicle_archive.h"
#include "world/game_archive.h"
#include "world/message_codec.h"

namespace kestrova {

// A header with the right magic, version, length and checksum before body.
inline Message::Bytes sealed(const Message::Bytes& body) {
    Message::Bytes out = {'K', 'v', 'm', 's', 1, 0, 0, 0};
    const auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    put32(uint32_t(body.size()));
    put32(crc32(body));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The default world on the real map, its bounds scanned, not yet warped.
inline std::unique_ptr<HeadlessGame> game_on_map(std::optional<uint32_t> seed = std::nullopt) {
    auto game = std::make_unique<HeadlessGame>(seed);
    std::string error;
    EXPECT_TRUE(game->load_map(KESTROVA_SOURCE_DATA "/qvs", error)) << error;
    return game;
}

inline std::string json_of(const World& world) {
    std::ostringstream out;
    write_world_json(out, world);
    return out.str();
}

// Everything a save holds and the dump shows: equal prints, equal games.
inline std::string fingerprint(const World& world) {
    std::string error;
    const auto bytes = save_game_bytes(world, error);
    EXPECT_TRUE(bytes) << error;
    return json_of(world) + std::string(bytes->begin(), bytes->end());
}

// Every entry of the chronicle as a line (date, kind or "-", indices, text),
// after its folded rows: equal lines, equal chronicles.
inline std::vector<std::string> chronicle_lines(const Chronicle& chronicle) {
    std::vector<std::string> lines;
    for (const auto& row : chronicle.folded_years()) {
        std::string line = "folded " + std::to_string(row.year);
        for (const uint32_t n : row.counts) line += " " + std::to_string(n);
        lines.push_back(line);
    }
    for (size_t i = 0; i < chronicle.size(); ++i) {
        const auto& entry = chronicle.entry(i);
        const Event& e = entry.event;
        std::string line = std::to_string(e.year) + "-" + std::to_string(e.month) + "-" +
                           std::to_string(e.day_of_month) + " ";
        line += entry.has_kind ? std::string(event_kind_name(e.kind)) : std::string("-");
        if (entry.has_kind)
            for (const int k :
                 {int(e.country), int(e.other), int(e.group), int(e.other_group), int(e.politic)})
                line += " " + std::to_string(k);
        line += " " + std::string(chronicle.text(i));
        lines.push_back(line);
    }
    return lines;
}

// Changes the sub-message under name in place, keeping every checksum right.
inline void edit_sub(Message& game, const std::string& name,
                     const std::function<void(Message&)>& edit) {
    auto* bytes = std::get_if<Message::Bytes>(&game.fields.at(name));
    ASSERT_TRUE(bytes) << name;
    std::string error;
    auto sub = unflatten(*bytes, error);
    ASSERT_TRUE(sub) << error;
    edit(*sub);
    *bytes = *flatten(*sub);
}

}  // namespace kestrova
