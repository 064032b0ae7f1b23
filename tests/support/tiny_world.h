#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "world/services.h"
#include "world/world.h"

namespace kestrova::testing {

// Records what the simulation asks of the desktop; random draws come from a
// script first, then from the game's generator.
class FakeServices : public Services {
public:
    void post_message(WindowId to, Message message) override {
        posts.emplace_back(to, std::move(message));
    }
    int alert(const std::string& text, const std::vector<std::string>& buttons) override {
        alerts.push_back(text);
        alert_buttons.push_back(buttons);
        return 0;
    }
    int32_t random() override {
        if (draws.empty()) return rng.next();
        const int32_t v = draws.front();
        draws.pop_front();
        return v;
    }

    std::vector<std::pair<WindowId, Message>> posts;
    std::vector<std::string> alerts;
    std::vector<std::vector<std::string>> alert_buttons;
    std::deque<int32_t> draws;
    GameRng rng;

    int count_posts(uint32_t code) const {
        int n = 0;
        for (const auto& [to, m] : posts) n += m.what == code ? 1 : 0;
        return n;
    }
};

// A small world built in code: three ideologies (calm: friend of all; hawk
// and dove: enemies of each other), three groups, one each, and countries
// added by the test from index 2 on.
class TinyWorld {
public:
    enum : uint8_t { calm = 0, hawk = 1, dove = 2 };

    TinyWorld() {
        day& today = world.today;
        today.services = &services;
        today.first_politic = 0;
        today.last_politic = 2;
        today.first_group = 0;
        today.last_group = 2;
        today.first_country = 2;
        today.last_country = 1;  // grows with add()
        world.add_politic("Calm", calm);
        Politic& h = world.add_politic("Hawk", hawk);
        h.relations[dove] = ennemy_relation;
        Politic& d = world.add_politic("Dove", dove);
        d.relations[hawk] = ennemy_relation;
        world.add_group(0, "Calm Group", calm, {200, 200, 200, 0}, calm, "");
        world.add_group(0, "Hawk Group", hawk, {200, 0, 0, 0}, hawk, "");
        world.add_group(0, "Dove Group", dove, {0, 0, 200, 0}, dove, "");
        today.playing = 1;
        today.paused = 0;
    }

    Country& add(const std::string& name, uint8_t group, float x = 100, float y = 100,
                 uint32_t population = 1000000) {
        day& today = world.today;
        const auto index = uint8_t(today.last_country + 1);
        Country& c = world.add_country(name, index, group);
        today.last_country = index;
        c.center_x = x;
        c.center_y = y;
        c.set_population(population);
        c.set_tech_level(50);
        c.last_month = uint8_t(today.month);  // no monthly step unless a test wants one
        return c;
    }

    std::vector<std::string> history_lines() const {
        std::vector<std::string> lines;
        std::string text = world.today.history;
        const std::string sep = "\n\t\t\t\t";
        size_t at = 0;
        while (true) {
            const size_t next = text.find(sep, at);
            lines.push_back(text.substr(at, next - at));
            if (next == std::string::npos) break;
            at = next + sep.size();
        }
        return lines;
    }
    bool history_has(const std::string& line) const {
        for (const auto& l : history_lines())
            if (l == line) return true;
        return false;
    }
    void clear_history() { world.today.history = "stop_it"; }

    FakeServices services;
    World world;
};

}  // namespace kestrova::testing
