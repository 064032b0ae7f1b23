// Writes the seed corpus of the fuzz targets:
//   fuzz_make_corpus OUT_FOLDER
// makes OUT_FOLDER/load_game_fuzz, order_codec_fuzz and picture_fuzz. The files are
// committed; run this again only to renew them.

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "net/net_message.h"
#include "world/game_archive.h"
#include "world/message_codec.h"
#include "world/order_codec.h"
#include "world/record_archive.h"

namespace {

using kestrova::Message;

// Both writers, write() and picture(), join their paths to this, so main() sets it before anything
// else runs; left empty, the files would land relative to the current folder.
std::filesystem::path out_dir;

// A file that cannot be opened also fails the stream check, so the program ends with status 1
// instead of going on. Empty bytes make an empty file, which is a seed too.
void write(const std::string& sub, const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto folder = out_dir / sub;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
        std::exit(1);
    }
}

// A size past the end gives the whole input. This also covers callers that subtract from a size: 5
// - 7 wraps round to a huge size_t, and min() brings it back to 5.
std::vector<uint8_t> cut(const std::vector<uint8_t>& bytes, size_t size) {
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(size, bytes.size()))};
}

// Bits count from the lowest bit of byte 0, so 8 * 40 + 3 is byte 40 with mask 0x08. The byte
// number is taken modulo the size, which keeps a position beyond the end inside the data: byte
// 4000 of 1000 bytes becomes byte 0. The input must not be empty, and naming a bit twice would
// undo its change.
std::vector<uint8_t> flipped(std::vector<uint8_t> bytes, std::initializer_list<size_t> bits) {
    for (const size_t b : bits) bytes[(b / 8) % bytes.size()] ^= uint8_t(1u << (b % 8));
    return bytes;
}

std::vector<uint8_t> saved(const kestrova::World& world) {
    std::string error;
    const auto bytes = kestrova::save_game_bytes(world, error);
    if (!bytes) {
        std::fprintf(stderr, "cannot save: %s\n", error.c_str());
        std::exit(1);
    }
    return *bytes;
}

void saved_games(const std::string& data) {
    const std::string sub = "load_game_fuzz";
    // A computer-led game a month after the warp.
    kestrova::HeadlessGame game(7);
    std::string error;
    if (!game.load_map(data, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    game.warp();
    game.start();
    game.play(30, 1);
    const auto month = saved(game.world);
    write(sub, "game_30_days.kvs", month);
    // The header holds its length in bytes 8 to 11 and its CRC-32 in bytes 12 to 15, so 11 bytes
    // end one byte short of a whole length.
    write(sub, "game_30_days_truncated_header.kvs", cut(month, 11));
    write(sub, "game_30_days_truncated_half.kvs", cut(month, month.size() / 2));
    write(sub, "game_30_days_flipped_body.kvs", flipped(month, {8 * 4000 + 5, 8 * 90000 + 1}));

    const auto country = kestrova::flatten(kestrova::archive_country(*game.world.countries[100]));
    write(sub, "country_100.kvm", *country);
    write(sub, "country_100_truncated.kvm", cut(*country, country->size() - 7));
    write(sub, "country_100_flipped.kvm", flipped(*country, {8 * 40 + 3, 8 * 300}));

    // A small game: the default world of 1970 with three countries left,
    // in the editor, with a player; quick to mutate.
    kestrova::HeadlessGame small;
    // One world serves all the small saves below, and each edit stays in it for the files that
    // follow unless it is undone.
    kestrova::World& w = small.world;
    w.today.editing = 1;
    // A default selection names the country to keep and the group that gets the player, so the two
    // agree with what a new selection points at.
    const kestrova::Selection shown;
    w.groups[shown.selected_group]->player = 1;
    // Only the pointers are emptied; the slots stay, so the remaining countries keep their
    // numbers.
    for (int i = w.today.first_country; i <= w.today.last_country; ++i)
        if (i != shown.selected_country && i != 2 && i != 3) w.countries[size_t(i)].reset();
    const auto few = saved(w);
    write(sub, "game_three_countries.kvs", few);
    write(sub, "game_three_countries_flipped.kvs", flipped(few, {8 * 200 + 1, 8 * 2000 + 6}));
    write(sub, "game_three_countries_truncated_last_byte.kvs", cut(few, few.size() - 1));
    // Bit 3 lies in byte 0, the first byte of the magic, so the header is no longer recognised.
    write(sub, "game_three_countries_flipped_magic.kvs", flipped(few, {3}));
    // Byte 9 is the second-lowest byte of the stored length; flipping its bit 2 changes the length
    // by 4 * 256 = 1024 while the body stays as it was.
    write(sub, "game_three_countries_flipped_length.kvs", flipped(few, {8 * 9 + 2}));
    // The same game saved as a network game's: two seats, one taken.
    w.seats.clock_players = 1u << 2;
    w.seats.window_days = 32;
    w.seats.seats = {kestrova::Seat{1, "Ann", {shown.selected_group}, std::nullopt},
                     kestrova::Seat{2, "Bo", {}, kestrova::TokenHash{1, 2, 3}}};
    write(sub, "game_three_countries_seats_v5.kvs", saved(w));
    {
        // A seat of a player that cannot be (refused).
        Message m = *kestrova::archive_game(w);
        // The seats are a flattened message inside a bytes field. They are unpacked, changed and
        // flattened again before the outer message is, so the checksums match at both levels and
        // the bad player number itself is what the loader meets. The reference makes the
        // assignment below change m.
        auto& field = std::get<Message::Bytes>(m.fields.at("seats"));
        std::string error;
        Message table = *kestrova::unflatten(field, error);
        table.add_int32("seat.1.player", 9);
        field = *kestrova::flatten(table);
        write(sub, "game_three_countries_seat_of_player_9_v5.kvs", *kestrova::flatten(m));
    }
    // Without this the later saves made from w would carry the seats as well.
    w.seats = {};
    write(sub, "empty.kvs", {});
    write(sub, "header_only.kvs", cut(few, 16));

    // Reproducers of faults once fixed: a country's name that is not UTF-8
    // (refused), a statistics row of the game's month before its end
    // (refused), and years near the calendar's top (loaded).
    const auto edited = [&](const std::function<void(Message&)>& edit) {
        Message m = *kestrova::archive_game(w);
        edit(m);
        return *kestrova::flatten(m);
    };
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. The name sits in the country's own
    // nested message, which has to be flattened before it is put back; at() throws if the field is
    // absent.
    write(sub, "name_not_utf8_v2.kvs", edited([&](Message& m) {
              auto& field = std::get<Message::Bytes>(m.fields.at("country.2"));
              std::string error;
              Message c = *kestrova::unflatten(field, error);
              c.add_string("name", "\xff\xfe");
              field = *kestrova::flatten(c);
          }));
    {
        // The row carries the world's current year and month, and the day is set to the 1st, so
        // that month cannot have ended. The statistics are cleared afterwards to keep the row out
        // of the next file.
        kestrova::MonthFigures row;
        row.year = w.today.year;
        row.month = int8_t(w.today.month);
        w.today.statistics.restore({}, {row});
        w.today.day_of_month = 1;
        write(sub, "statistics_row_of_its_month_v2.kvs", saved(w));
        w.today.statistics.clear();
    }
    write(sub, "years_near_the_top_v2.kvs", edited([&](Message& m) {
              // Start year and year move together so that start year plus years played still
              // equals the year: with 5 years played, the start is the maximum less 5.
              const int32_t years = *m.find<int32_t>("day.years");
              m.add_int32("day.start_year", kestrova::max_loaded_year - years);
              m.add_int32("day.year", kestrova::max_loaded_year);
          }));
}

// The format is given explicitly instead of being left to the file's suffix. A negative
// compression keeps the writer's own default.
void picture(const std::string& name, const QImage& image, const char* format,
             int compression = -1) {
    const auto path = out_dir / "picture_fuzz" / name;
    std::filesystem::create_directories(path.parent_path());
    QImageWriter writer(QString::fromStdString(path.string()), format);
    if (compression >= 0) writer.setCompression(compression);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(),
                     writer.errorString().toStdString().c_str());
        std::exit(1);
    }
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void pictures(const std::string& data) {
    // The grey rises by 40 a column, from 0 to 5 * 40 = 200, so it stays within a byte.
    QImage grey(6, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) grey.setPixel(x, y, qRgb(x * 40, x * 40, x * 40));
    picture("grey8.tif", grey, "tiff");
    picture("grey8_lzw.tif", grey, "tiff", 1);
    picture("grey8.png", grey, "png");
    picture("grey8.bmp", grey.convertToFormat(QImage::Format_Indexed8), "bmp");
    QImage colour(5, 3, QImage::Format_RGB32);
    colour.fill(qRgb(200, 30, 90));
    picture("colour.tif", colour, "tiff");
    picture("colour.png", colour, "png");
    QImage alpha(4, 4, QImage::Format_ARGB32);
    alpha.fill(qRgba(10, 200, 30, 128));
    picture("alpha.png", alpha, "png");
    QImage deep(6, 4, QImage::Format_Grayscale16);
    deep.fill(Qt::gray);
    picture("grey16.png", deep, "png");
    picture("grey16.tif", deep, "tiff");
    // The map's size, in the wrong kinds of pixels.
    QImage wide(1160, 740, QImage::Format_RGB32);
    wide.fill(qRgb(3, 3, 3));
    picture("map_size_colour.tif", wide, "tiff", 1);
    QImage wide16(1160, 740, QImage::Format_Grayscale16);
    wide16.fill(qRgb(3, 3, 3));
    picture("map_size_grey16.tif", wide16, "tiff", 1);

    const auto folder = out_dir / "picture_fuzz";
    const auto frontier = read(std::filesystem::path(data) / "frontier.tif");
    write("picture_fuzz", "frontier.tif", frontier);
    write("picture_fuzz", "frontier_truncated.tif", cut(frontier, frontier.size() / 3));
    const auto display = read(std::filesystem::path(data) / "frontier4x.tif");
    write("picture_fuzz", "frontier4x.tif", display);
    write("picture_fuzz", "frontier4x_truncated.tif", cut(display, display.size() / 3));
    // This reads back the picture written above, so it must come after it. A PNG ends with a
    // 12-byte IEND chunk; cutting exactly that leaves the image data whole but the end mark
    // missing.
    const auto png = read(folder / "grey8.png");
    write("picture_fuzz", "grey8_truncated.png", cut(png, png.size() - 12));
    const auto tif = read(folder / "grey8.tif");
    write("picture_fuzz", "grey8_truncated.tif", cut(tif, 40));
    write("picture_fuzz", "empty.png", {});
}

// The network game's messages: a host's and a player's streams, each
// behind the byte that picks the size of the reads.
void net_messages() {
    using namespace kestrova;
    using namespace kestrova::net;
    // The fuzz target reads pieces of (first byte % 64) + 1 bytes: 63 gives 64 at a time, 0 gives
    // single bytes, and 16 gives 17. The messages follow with nothing between them.
    const auto stream = [](uint8_t piece, const std::vector<NetMessage>& messages) {
        std::vector<uint8_t> out{piece};
        for (const NetMessage& m : messages) {
            const Bytes f = encode_message(m);
            out.insert(out.end(), f.begin(), f.end());
        }
        return out;
    };
    Token token{};
    token.fill(7);
    // The target reads every seed both as host and as player, so each of these two streams also
    // reaches the reader it was not made for.
    const std::vector<NetMessage> to_host{
        Hello{"0.9 abcdef", "Ann", 2, token}, Response{},
        GiveOrder{1, Order{Giver::player(1), Buy{38, Army{100, 1, 0, 0, 0, 0, 0}}}},
        GiveOrder{2, Order{Giver::player(1), EditGroup{3, "Name", Colour{}, 2, "flag.tif"}}},
        Digests{35042, {1, 2, 3}}, Chat{"hello"}, Diverged{35100, {1, 2, 3, 4}},
        TakeGroup{3}, Chat{"<b>bold?</b>"}};
    const std::vector<NetMessage> to_player{
        Challenge{},
        Welcome{1, token, "0.9", {9, 9, 9}},
        Grant{35100,
              {RecordedOrder{35102, Order{Giver::player(2), SetSpeed{4, 9}}, Refusal::none},
               RecordedOrder{35100, Order{Giver::editor(), SetPlayer{3, 0}}, Refusal::none}},
              35090,
              {4, 5, 6}},
        Halt{35100, "country 21 (Russia) money: 1 against 2"},
        ChatLine{2, "Bo", "hi"},
        Players{{{1, "Ann", PlayerState::playing, 2}}},
        End{38000},
        Refused{"full"},
        Seats{SeatTable{{Seat{1, "Ann", {2}, TokenHash{5}}, Seat{2, "", {3, 4}, std::nullopt}},
                        every_clock_player,
                        64}},
        Lobby{{{3, 1}, {5, 0}}, 0x002, false},
        Lobby{{{3, 1}, {5, 2}}, 0x006, true}};
    write("net_message_fuzz", "to_host.bin", stream(63, to_host));
    write("net_message_fuzz", "to_host_bytewise.bin", stream(0, to_host));
    write("net_message_fuzz", "to_player.bin", stream(16, to_player));
    auto cut_stream = stream(5, to_player);
    write("net_message_fuzz", "to_player_truncated.bin", cut(cut_stream, cut_stream.size() / 2));
    // After the piece byte, the four 0xff bytes fill the part of a frame that comes before the
    // message, and a single byte follows them.
    write("net_message_fuzz", "oversized.bin", {3, 0xff, 0xff, 0xff, 0xff, 1});
}

}  // namespace

// Orders of several kinds one after another, one cut short, and a record.
void orders() {
    using namespace kestrova;
    // The days never go down, and some repeat. One order carries a refusal, and optional values
    // appear both set and unset, so both forms are encoded.
    const std::vector<RecordedOrder> orders = {
        {35041, {Giver::player(1), StartAs{4}}, Refusal::none},
        {35100, {Giver::player(1), SendTroops{12, 30, Army{5000, 12, 0, 3}}}, Refusal::none},
        {35100, {Giver::player(1), Buy{12, Army{0, 0, 0, 0, 0, 0, 90000}}}, Refusal::cannot_pay},
        {35160, {Giver::player(1), SetOrders{12, 0.25, uint8_t(3), std::nullopt}}, Refusal::none},
        {35200,
         {Giver::editor(),
          EditCountry{21, 2, "Russia", 1000, -5, 0.5, 3, 10, true, false, Army{1}}},
         Refusal::none},
        {35200,
         {Giver::editor(), EditGroup{2, "Union", Colour{1, 2, 3, 255}, uint8_t(1), "f"}},
         Refusal::none},
    };
    std::vector<uint8_t> all;
    // Each order is appended without a separator; a decoder finds where one ends from its own
    // bytes.
    for (const RecordedOrder& order : orders) encode_order(order, all);
    write("order_codec_fuzz", "orders.bin", all);
    // Only the last order loses bytes, so the ones before it still decode, and the failed decoding
    // must leave its offset at that order's start.
    write("order_codec_fuzz", "orders_cut.bin", cut(all, all.size() - 3));
    std::string error;
    // The first digest fills all eight bytes with differing values, while the second is a small
    // number.
    write("order_codec_fuzz", "record.bin",
          *pack_record(orders, {{35070, 0x1234567890abcdefu}, {35100, 7}}, false, error));
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return 2;
    }
    // The last argument 0 keeps a platform already set by the user. It has to come before the
    // application object, which picks its platform when constructed; offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    out_dir = argv[1];
    // The macro must be a string literal, since it is joined to "/qvs" at compile time.
    const std::string data = KESTROVA_FUZZ_DATA "/qvs";
    saved_games(data);
    pictures(data);
    orders();
    net_messages();
    return 0;
}
