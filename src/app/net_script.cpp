#include "app/net_script.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "world/order_codec.h"

namespace kestrova {

namespace {
constexpr size_t max_script_bytes = size_t(64) << 20;
}

bool read_player_script(const std::string& path, std::vector<RecordedOrder>& orders,
                        std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open '" + path + "'";
        return false;
    }
    std::vector<uint8_t> bytes(max_script_bytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    if (bytes.size() > max_script_bytes) {
        error = "'" + path + "' is larger than 64 MiB";
        return false;
    }
    orders.clear();
    for (size_t at = 0; at < bytes.size();) {
        if (orders.size() >= OrderRecord::capacity) {
            error = "'" + path + "' holds more orders than a game keeps";
            return false;
        }
        std::string why;
        auto order = decode_order_at(bytes, at, why);
        if (!order) {
            error = "order " + std::to_string(orders.size() + 1) + " of '" + path + "': " + why;
            return false;
        }
        orders.push_back(std::move(*order));
    }
    std::stable_sort(orders.begin(), orders.end(), [](const RecordedOrder& a, const RecordedOrder& b) {
        return a.day_count < b.day_count;
    });
    return true;
}

}  // namespace kestrova
