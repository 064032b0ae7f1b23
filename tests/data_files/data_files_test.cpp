// Every data file the game reads, missing or broken in each way a player's
// folder can break it: the map rasters stop the start with an alert naming
// the file (kestrova-sim with exit status 1); pictures and the sound give the
// bitmap alert or nothing, a placeholder, and the game goes on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "data_files/tiff_writer.h"
#include "desktop/desktop_game.h"
#include "dialogs/choose_window.h"
#include "platform/decoder_noise.h"
#include "platform/image_file.h"
#include "platform/pictures.h"
#include "support/desktop_world.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;
using testing::tiff_bytes;
using testing::TiffPicture;

constexpr int kWidth = 1160, kHeight = 740;

// damage_raster handles all of these. damage_other takes only missing, empty, undecodable, folder
// and fifo, and fails the test on the rest.
enum class Damage {
    missing,
    empty,
    truncated,
    undecodable,
    wrong_size,
    colour,
    grey16,         // 16 bits, each index scaled to the full range: reads as the same 8 bits
    grey16_raw,     // 16 bits holding the bare index: reads as black
    shifted_index,  // every index + 1
    unknown_tag,    // a tag libtiff warns about, the picture itself sound
    folder,
    fifo,
};

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this function, but
// GoogleTest still skips the test body when it happens during SetUp.
void write_file(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// A file that cannot be opened gives the same empty vector as a file without bytes, so callers
// that need content must check for it.
std::vector<uint8_t> read_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    return {all.begin(), all.end()};
}

// One sample of 8 bits per pixel. The pixels are copied, so a damage may change the picture
// without touching the raster that source_raster shares between tests.
TiffPicture grey(const GreyRaster& raster) {
    return {raster.width, raster.height, 1, 8, raster.pixels, false};
}

// Puts the damaged version of the raster at path.
void damage_raster(const QString& path, Damage damage, const GreyRaster& raster) {
    // Removed for every damage: for missing that is the whole job, and mkdir and mkfifo would fail
    // on a path that exists.
    QFile::remove(path);
    TiffPicture picture = grey(raster);
    switch (damage) {
        case Damage::missing:
            return;
        case Damage::empty:
            return write_file(path, {});
        case Damage::truncated: {
            std::vector<uint8_t> bytes = tiff_bytes(picture);
            // Keeps the first half of a valid file, so the beginning is sound and the loss shows
            // only once the decoder reads on.
            bytes.resize(bytes.size() / 2);
            return write_file(path, bytes);
        }
        case Damage::undecodable:
            // The first four bytes are a valid little-endian TIFF header, so the file is taken for
            // a TIFF. The text after them is then read as the offset of the first directory, about
            // 544 million in a file of 17 bytes.
            return write_file(path, std::vector<uint8_t>{'I', 'I', 42, 0, 'n', 'o', 't', ' ', 'a',
                                                         ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
        case Damage::wrong_size: {
            // Each row loses its last pixel, so the rows stay aligned and the file is a sound
            // picture of 1159 x 740. Row 1, for example, copies values 1160 to 2318.
            TiffPicture narrower{kWidth - 1, kHeight, 1, 8, {}, false};
            for (int y = 0; y < kHeight; ++y)
                narrower.data.insert(narrower.data.end(),
                                     raster.pixels.begin() + ptrdiff_t(y) * kWidth,
                                     raster.pixels.begin() + ptrdiff_t(y) * kWidth + kWidth - 1);
            return write_file(path, tiff_bytes(narrower));
        }
        case Damage::colour: {
            // Blue keeps the index; red and green differ from it.
            TiffPicture rgb{kWidth, kHeight, 3, 8, {}, false};
            // Neither channel can equal blue: the xor always flips four bits, and v + 1 differs
            // from v even where 255 wraps to 0. Index 2 becomes red 87, green 3, blue 2.
            for (const uint8_t v : raster.pixels)
                rgb.data.insert(rgb.data.end(), {uint8_t(v ^ 0x55), uint8_t(v + 1), v});
            return write_file(path, tiff_bytes(rgb));
        }
        case Damage::grey16:
        case Damage::grey16_raw: {
            TiffPicture deep{kWidth, kHeight, 1, 16, {}, false};
            for (const uint8_t v : raster.pixels) {
                // Multiplying by 257 repeats the byte in both halves: 158 becomes 40606, which is
                // 158 * 256 + 158, and 255 becomes 65535. The bare index leaves the high half at
                // 0, so a reader that keeps the high byte sees only 0.
                const int wide = damage == Damage::grey16 ? v * 257 : v;
                // Low byte first.
                deep.data.insert(deep.data.end(), {uint8_t(wide), uint8_t(wide >> 8)});
            }
            return write_file(path, tiff_bytes(deep));
        }
        case Damage::shifted_index:
            // The last country, 158, becomes 159, the index named in the expected alert. On the
            // relief the same change is only a slightly different grey, so the game must accept
            // it.
            for (uint8_t& v : picture.data) v = uint8_t(v + 1);
            return write_file(path, tiff_bytes(picture));
        case Damage::unknown_tag:
            picture.unknown_tag = true;
            return write_file(path, tiff_bytes(picture));
        case Damage::folder:
            ASSERT_TRUE(QDir().mkdir(path));
            return;
        case Damage::fifo:
            // Opening a pipe for reading normally blocks until somebody opens it for writing, and
            // nobody does here. A program that opens it without looking first would hang.
            ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
            return;
    }
}

// Puts a broken picture or sound at path.
void damage_other(const QString& path, Damage damage) {
    QFile::remove(path);
    switch (damage) {
        case Damage::missing:
            return;
        case Damage::empty:
            return write_file(path, {});
        case Damage::undecodable:
            return write_file(path,
                              {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e',
                               ' ', 'n', 'o', 'r', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'});
        case Damage::folder:
            ASSERT_TRUE(QDir().mkdir(path));
            return;
        case Damage::fifo:
            ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
            return;
        default:
            // Reached by the damages that need the decoded raster, so a new row in kPictureCases
            // with one of them fails instead of testing an undamaged file.
            FAIL() << "not a damage for this file";
    }
}

// Decodes each file once and keeps it for later tests. The reference stays valid as others are
// added, because a std::map does not move its elements. The file comes from the source folder,
// never from a test's damaged copy.
const GreyRaster& source_raster(const std::string& file) {
    static std::map<std::string, GreyRaster> rasters;
    auto found = rasters.find(file);
    if (found == rasters.end()) {
        std::string error;
        auto raster = load_grey_raster(std::string(KESTROVA_SOURCE_DATA) + "/qvs/" + file, kWidth,
                                       kHeight, error);
        // There is no raster to return a reference to, and ASSERT macros cannot be used in a
        // function that returns a value. GoogleTest reports the exception as a failure of the
        // running test.
        if (!raster) throw std::runtime_error("test raster: " + error);
        found = rasters.emplace(file, std::move(*raster)).first;
    }
    return found->second;
}

// A copy of the game's data folder in a temporary folder, for one test to break.
class DataFolder {
public:
    DataFolder() {
        const QDir source(QString(KESTROVA_SOURCE_DATA) + "/qvs");
        QDir(root.path()).mkdir("qvs");
        // Copies the files directly inside qvs; subfolders are left out.
        for (const QString& name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), qvs(name));
    }
    // Without a name this gives the folder itself, with a slash at the end.
    QString qvs(const QString& file = {}) const { return root.path() + "/qvs/" + file; }
    // The folder above qvs. The desktop game is given this one, while run_sim passes the qvs
    // folder itself.
    std::string app_path() const { return root.path().toStdString(); }

    // Deletes the folder and its contents when destroyed, so a DataFolder must outlive whatever
    // reads from it. It cannot be copied, which is why the helpers take it by reference.
    QTemporaryDir root;
};

// Starts the desktop game on the folder, answering every alert; the
// game is closed again before it returns.
struct StartResult {
    // alerts and buttons run in parallel: buttons[k] holds the labels shown with alerts[k].
    bool started = false;
    std::vector<std::string> alerts;
    std::vector<std::vector<std::string>> buttons;
};

template <class Look>
StartResult start_game(const DataFolder& folder, Look look) {
    // Lives outside the block that holds the game, so it also covers alerts raised while the game
    // closes and is destroyed. Its lists are read only after that.
    AlertRecorder alerts;
    StartResult result;
    {
        DesktopGame game;
        // Has to be set before start(), so that the game reads the test's copy of the data.
        game.world.today.fixed_app_path = folder.app_path();
        result.started = game.start();
        game.clock.stop();
        // Called even when the start was refused, so look must cope with a game that has no
        // windows. The game is gone when start_game returns, so look has to copy out what the test
        // needs.
        look(game);
        game.close_windows();
    }
    result.alerts = alerts.texts;
    result.buttons = alerts.buttons_shown;
    return result;
}

// Check finished first: for a runner that had to be killed, status says nothing about how it
// judged its data.
struct SimResult {
    bool finished = false;
    int status = -1;
    std::string errors;
};

SimResult run_sim(const DataFolder& folder) {
    QProcess sim;
    // The runner is expected beside the test program. If it cannot be started, waitForFinished
    // returns false and the test reports it as not finished.
    sim.start(QCoreApplication::applicationDirPath() + "/kestrova-sim",
              {"--data", folder.root.path() + "/qvs", "--days", "0"});
    SimResult result;
    // Generous: the sanitizer build warps slowly. A pipe that blocked the
    // runner would end here as not finished.
    result.finished = sim.waitForFinished(180000);
    if (!result.finished) {
        // The second wait lets the killed process end before its output is read and the QProcess
        // is destroyed.
        sim.kill();
        sim.waitForFinished();
    }
    result.status = sim.exitCode();
    result.errors = sim.readAllStandardError().toStdString();
    return result;
}

// --- The map rasters ---------------------------------------------------

struct RasterCase {
    const char* name;
    const char* file;
    Damage damage;
    bool starts;
    const char* says;  // what the alert says besides the file's path (when refused)
};

// GoogleTest finds this by the parameter's type and uses it in its messages; otherwise it would
// print the bytes of the struct.
void PrintTo(const RasterCase& c, std::ostream* out) {
    *out << c.name;
}

// Each row runs through both tests of MapRasterFile, one on the desktop game and one on the
// runner. The frontier is also judged by the indices it holds, so it refuses damages that leave a
// valid grey picture.
const RasterCase kRasterCases[] = {
    {"FrontierMissing", "frontier.tif", Damage::missing, false, "no such file"},
    {"FrontierEmpty", "frontier.tif", Damage::empty, false, "cannot decode"},
    {"FrontierTruncated", "frontier.tif", Damage::truncated, false, "cannot decode"},
    {"FrontierUndecodable", "frontier.tif", Damage::undecodable, false, "cannot decode"},
    {"FrontierWrongSize", "frontier.tif", Damage::wrong_size, false,
     "is 1159 x 740 pixels, expected 1160 x 740"},
    {"FrontierColour", "frontier.tif", Damage::colour, false, "is a colour picture"},
    {"FrontierGrey16Scaled", "frontier.tif", Damage::grey16, true, ""},
    {"FrontierGrey16Raw", "frontier.tif", Damage::grey16_raw, false,
     "has no pixel for the countries"},
    {"FrontierShiftedIndex", "frontier.tif", Damage::shifted_index, false,
     "holds the index 159, which is no country of the map"},
    {"FrontierUnknownTag", "frontier.tif", Damage::unknown_tag, true, ""},
    {"FrontierFolder", "frontier.tif", Damage::folder, false, "is not a regular file"},
    {"FrontierFifo", "frontier.tif", Damage::fifo, false, "is not a regular file"},
    {"BumpMissing", "bump.tif", Damage::missing, false, "no such file"},
    {"BumpEmpty", "bump.tif", Damage::empty, false, "cannot decode"},
    {"BumpTruncated", "bump.tif", Damage::truncated, false, "cannot decode"},
    {"BumpUndecodable", "bump.tif", Damage::undecodable, false, "cannot decode"},
    {"BumpWrongSize", "bump.tif", Damage::wrong_size, false,
     "is 1159 x 740 pixels, expected 1160 x 740"},
    {"BumpColour", "bump.tif", Damage::colour, false, "is a colour picture"},
    // The relief is only shading: any grey picture of the size will do.
    {"BumpGrey16Scaled", "bump.tif", Damage::grey16, true, ""},
    {"BumpShiftedIndex", "bump.tif", Damage::shifted_index, true, ""},
    {"BumpFolder", "bump.tif", Damage::folder, false, "is not a regular file"},
    {"BumpFifo", "bump.tif", Damage::fifo, false, "is not a regular file"},
};

class MapRasterFile : public ::testing::TestWithParam<RasterCase> {
protected:
    // The folder member has already been filled with sound copies, so the file damaged here is the
    // only one that differs from the game's data. Each test gets a folder of its own.
    void SetUp() override {
        damage_raster(folder.qvs(GetParam().file), GetParam().damage,
                      source_raster(GetParam().file));
    }
    std::string path() const { return folder.qvs(GetParam().file).toStdString(); }

    DataFolder folder;
};

TEST_P(MapRasterFile, TheDesktopGameStartsOnlyOnAUsableRaster) {
    const RasterCase& c = GetParam();
    bool has_main_window = false;
    // The window has to be looked at inside the callback, since the game no longer exists when the
    // result comes back.
    const StartResult result = start_game(
        folder, [&](DesktopGame& game) { has_main_window = game.main_window != nullptr; });
    EXPECT_EQ(result.started, c.starts);
    EXPECT_EQ(has_main_window, c.starts);
    if (c.starts) {
        // The text after << is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(result.alerts.empty()) << result.alerts.front();
        return;
    }
    // Exactly one: a refused start must not go on to further alerts. It also guards the front()
    // calls below.
    ASSERT_EQ(result.alerts.size(), 1u);
    const std::string& text = result.alerts.front();
    // rfind with position 0 can match only at the beginning, so this checks a prefix.
    EXPECT_EQ(text.rfind("The world map cannot be", 0), 0u) << text;
    EXPECT_NE(text.find(path()), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(result.buttons.front(), std::vector<std::string>{"Quit"});
}

TEST_P(MapRasterFile, TheHeadlessRunnerExitsWithStatusOneOnAnUnusableFrontier) {
    const RasterCase& c = GetParam();
    // The runner reads the frontier only.
    const bool refused = !c.starts && std::string(c.file) == "frontier.tif";
    const SimResult result = run_sim(folder);
    ASSERT_TRUE(result.finished) << "kestrova-sim did not finish";
    // A damaged bump.tif must leave the status at 0 even in rows where the desktop game refuses to
    // start.
    EXPECT_EQ(result.status, refused ? 1 : 0) << result.errors;
    if (refused) {
        EXPECT_NE(result.errors.find(path()), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find(c.says), std::string::npos) << result.errors;
    }
    // libtiff's own lines stay off the terminal.
    EXPECT_EQ(result.errors.find("TIFF"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Cases, MapRasterFile, ::testing::ValuesIn(kRasterCases),
                         [](const ::testing::TestParamInfo<RasterCase>& info) {
                             // Gives names such as FrontierMissing instead of a running number, so
                             // a failing case can be found and run by name.
                             return std::string(info.param.name);
                         });

// --- The display rasters --------------------------------------------------

// The sharp pictures are drawn when they are sound and belong to the map;
// anything else is refused with one sentence and the map is drawn from the
// game raster, so every case here is refused, never thrown, never blocking.
constexpr int kDisplayWidth = kWidth * 4, kDisplayHeight = kHeight * 4;

enum class DisplayDamage {
    intact,
    missing,
    empty,
    truncated,
    not_a_picture,
    folder,
    fifo,
    game_sized,  // the game raster copied in its place
    colour,
    other_map,  // a sound picture of a map shifted three game pixels east
};

// says serves twice: the empty text marks a picture that must be used, any other text must appear
// in the refusal.
struct DisplayCase {
    const char* name;
    const char* file;
    DisplayDamage damage;
    const char* says;  // "" when the picture is used
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name;
}

// Only the frontier has a row for another map, because the relief is never compared with the game
// raster.
const DisplayCase kDisplayCases[] = {
    {"FrontierIntact", "frontier4x.tif", DisplayDamage::intact, ""},
    {"FrontierMissing", "frontier4x.tif", DisplayDamage::missing, "is missing"},
    {"FrontierEmpty", "frontier4x.tif", DisplayDamage::empty, "is empty"},
    {"FrontierTruncated", "frontier4x.tif", DisplayDamage::truncated, "is damaged or cut short"},
    {"FrontierNotAPicture", "frontier4x.tif", DisplayDamage::not_a_picture, "is not a picture"},
    {"FrontierFolder", "frontier4x.tif", DisplayDamage::folder, "is a folder, not a picture"},
    {"FrontierFifo", "frontier4x.tif", DisplayDamage::fifo,
     "is not a regular file (a pipe or a device)"},
    {"FrontierGameSized", "frontier4x.tif", DisplayDamage::game_sized,
     "is 1160 x 740 pixels instead of 4640 x 2960"},
    {"FrontierColour", "frontier4x.tif", DisplayDamage::colour, "is in colour (pixel 0, 0 is red"},
    {"FrontierOfAnotherMap", "frontier4x.tif", DisplayDamage::other_map,
     "does not belong to this map: its pixel"},
    {"BumpIntact", "bump4x.tif", DisplayDamage::intact, ""},
    {"BumpMissing", "bump4x.tif", DisplayDamage::missing, "is missing"},
    {"BumpEmpty", "bump4x.tif", DisplayDamage::empty, "is empty"},
    {"BumpTruncated", "bump4x.tif", DisplayDamage::truncated, "is damaged or cut short"},
    {"BumpNotAPicture", "bump4x.tif", DisplayDamage::not_a_picture, "is not a picture"},
    {"BumpFolder", "bump4x.tif", DisplayDamage::folder, "is a folder, not a picture"},
    {"BumpFifo", "bump4x.tif", DisplayDamage::fifo, "is not a regular file (a pipe or a device)"},
    {"BumpGameSized", "bump4x.tif", DisplayDamage::game_sized,
     "is 1160 x 740 pixels instead of 4640 x 2960"},
    {"BumpColour", "bump4x.tif", DisplayDamage::colour, "is in colour (pixel 0, 0 is red"},
};

class DisplayRasterFile : public ::testing::TestWithParam<DisplayCase> {
protected:
    void SetUp() override {
        const QString path = folder.qvs(GetParam().file);
        // Read before anything is damaged: truncated needs the sound bytes, and an empty result
        // shows that the data folder has no such picture.
        const std::vector<uint8_t> sound = read_file(path);
        ASSERT_FALSE(sound.empty()) << "the data folder lacks " << GetParam().file;
        // Called only for the damages that rework the pixels, and before the file is overwritten.
        // A lambda that returns a value cannot use ASSERT, so after a failed load it hands on a
        // black raster of the full size, which keeps the loops below in range.
        const auto decoded = [&] {
            std::string why;
            auto raster =
                load_display_raster(path.toStdString(), kDisplayWidth, kDisplayHeight, why);
            EXPECT_TRUE(raster) << why;
            return raster.value_or(
                GreyRaster{kDisplayWidth, kDisplayHeight,
                           std::vector<uint8_t>(size_t(kDisplayWidth) * kDisplayHeight)});
        };
        switch (GetParam().damage) {
            case DisplayDamage::intact:
                return;
            case DisplayDamage::missing:
                QFile::remove(path);
                return;
            case DisplayDamage::empty:
                return write_file(path, {});
            case DisplayDamage::truncated:
                return write_file(path,
                                  {sound.begin(), sound.begin() + ptrdiff_t(sound.size() / 2)});
            case DisplayDamage::not_a_picture:
                return write_file(
                    path, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
            case DisplayDamage::folder:
                // Only folder and fifo remove the file first, since neither can be created over an
                // existing one; the other damages overwrite it.
                QFile::remove(path);
                ASSERT_TRUE(QDir().mkdir(path));
                return;
            case DisplayDamage::fifo:
                QFile::remove(path);
                ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
                return;
            case DisplayDamage::game_sized:
                return write_file(path, read_file(folder.qvs(GetParam().file).replace("4x", "")));
            case DisplayDamage::colour: {
                const GreyRaster raster = decoded();
                TiffPicture rgb{kDisplayWidth, kDisplayHeight, 3, 8, {}, false};
                // 4640 x 2960 pixels with three bytes each make about 41 million bytes, so the
                // space is taken once instead of growing step by step.
                rgb.data.reserve(raster.pixels.size() * 3);
                for (const uint8_t v : raster.pixels)
                    rgb.data.insert(rgb.data.end(), {uint8_t(v ^ 0x55), uint8_t(v + 1), v});
                return write_file(path, tiff_bytes(rgb));
            }
            case DisplayDamage::other_map: {
                const GreyRaster raster = decoded();
                // Starts as a full copy, but the loop reads from raster, so a pixel already moved
                // is never moved again.
                TiffPicture moved = grey(raster);
                // Three game pixels at four display pixels each: 12 columns.
                constexpr int kShift = 3 * 4;
                // What leaves on the right comes back on the left: column 12 takes column 0, and
                // column 0 takes (0 + 4640 - 12) % 4640 = 4628. Adding the width first keeps the
                // remainder from going negative. Size and greys stay valid, so only the comparison
                // with the game raster can refuse it.
                for (int y = 0; y < kDisplayHeight; ++y)
                    for (int x = 0; x < kDisplayWidth; ++x)
                        moved.data[size_t(y) * kDisplayWidth + size_t(x)] =
                            raster.pixels[size_t(y) * kDisplayWidth +
                                          size_t((x + kDisplayWidth - kShift) % kDisplayWidth)];
                return write_file(path, tiff_bytes(moved));
            }
        }
    }
    std::string path() const { return folder.qvs(GetParam().file).toStdString(); }

    DataFolder folder;
};

TEST_P(DisplayRasterFile, IsUsedOnlyWhenSoundAndOfThisMapAndSaysOnceWhyNot) {
    const DisplayCase& c = GetParam();
    std::string why;
    std::optional<GreyRaster> raster;
    // raster is declared outside because the macro runs its statement in a scope of its own.
    EXPECT_NO_THROW(raster = load_display_raster(path(), kDisplayWidth, kDisplayHeight, why));
    // Provisional for the frontier: a picture that loads can still be turned down by
    // display_raster_agrees below.
    bool used = raster.has_value();
    if (used) {
        EXPECT_EQ(why, "");
        ASSERT_EQ(raster->pixels.size(), size_t(kDisplayWidth) * kDisplayHeight);
        // Only the index raster names countries; the relief is shading.
        if (std::string(c.file) == "frontier4x.tif") {
            // The second check compares with the undamaged game raster from the source folder. On
            // refusal it fills the same why, so the checks below cover both kinds of refusal.
            EXPECT_NO_THROW(
                used = display_raster_agrees(path(), *raster, source_raster("frontier.tif"), why));
        }
    }
    EXPECT_EQ(used, std::string(c.says).empty()) << why;
    if (used) return;
    EXPECT_EQ(why.rfind("The sharp map picture cannot be used: " + path(), 0), 0u) << why;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    const std::string ending = "; the map is drawn from the game's raster.";
    // Keeps the subtraction on the next line from wrapping below zero when the message is shorter
    // than the ending.
    ASSERT_GE(why.size(), ending.size());
    EXPECT_EQ(why.substr(why.size() - ending.size()), ending) << why;
    // One sentence: shown once, on one line.
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayRasterFile, ::testing::ValuesIn(kDisplayCases),
                         [](const ::testing::TestParamInfo<DisplayCase>& info) {
                             return std::string(info.param.name);
                         });

// The check of the game raster is another path: it still refuses a display
// raster, whatever its state.
TEST(DisplayRasterAndGameRaster, TheGameRasterLoaderStillRefusesTheDisplaySize) {
    std::string error;
    EXPECT_FALSE(load_grey_raster(std::string(KESTROVA_SOURCE_DATA) + "/qvs/frontier4x.tif", kWidth,
                                  kHeight, error));
    EXPECT_NE(error.find("is 4640 x 2960 pixels, expected 1160 x 740"), std::string::npos) << error;
}

// --- Flags, pictures and the sound ---------------------------------------

enum class Expect { bitmap_alert, silence };

struct PictureCase {
    const char* name;
    const char* file;
    Damage damage;
    Expect expect;
};

void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.name;
}

// The European Union (group 6) flies europe.png.
constexpr int kEuropeGroup = 6;

// For pictures, the alert is expected where the path holds no regular file: missing, folder or
// fifo. A file that can be read but not decoded stays silent, and the sound is silent in every
// row.
const PictureCase kPictureCases[] = {
    {"FlagMissing", "europe.png", Damage::missing, Expect::bitmap_alert},
    {"FlagFolder", "europe.png", Damage::folder, Expect::bitmap_alert},
    {"FlagFifo", "europe.png", Damage::fifo, Expect::bitmap_alert},
    {"FlagEmpty", "europe.png", Damage::empty, Expect::silence},
    {"FlagUndecodable", "europe.png", Damage::undecodable, Expect::silence},
    {"TitleMissing", "title.png", Damage::missing, Expect::bitmap_alert},
    {"TitleFifo", "title.png", Damage::fifo, Expect::bitmap_alert},
    {"TitleUndecodable", "title.png", Damage::undecodable, Expect::silence},
    {"BackgroundMissing", "back_pattern.tif", Damage::missing, Expect::bitmap_alert},
    {"BackgroundFolder", "back_pattern.tif", Damage::folder, Expect::bitmap_alert},
    {"BackgroundUndecodable", "back_pattern.tif", Damage::undecodable, Expect::silence},
    {"SoundMissing", "startup.aiff", Damage::missing, Expect::silence},
    {"SoundEmpty", "startup.aiff", Damage::empty, Expect::silence},
    {"SoundUndecodable", "startup.aiff", Damage::undecodable, Expect::silence},
    {"SoundFifo", "startup.aiff", Damage::fifo, Expect::silence},
};

class PictureFile : public ::testing::TestWithParam<PictureCase> {
protected:
    // The test takes its copy of the data when it is constructed, so the damage lands on that copy
    // and the other files stay sound.
    void SetUp() override { damage_other(folder.qvs(GetParam().file), GetParam().damage); }

    DataFolder folder;
};

TEST_P(PictureFile, TheGameStartsWithAPlaceholder) {
    const PictureCase& c = GetParam();
    const std::string file = c.file;
    QImage flag, background;
    bool start_dialog = false;
    const StartResult result = start_game(folder, [&](DesktopGame& game) {
        // Copies, because the desktop that owns these images is destroyed before start_game
        // returns.
        flag = game.desktop.flag(kEuropeGroup);
        background = game.desktop.background;
        // The pointer is tested first, as there may be no window to ask.
        start_dialog = game.choose_window && game.choose_window->isVisible();
    });
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(start_dialog);

    if (c.expect == Expect::bitmap_alert) {
        // Title and flag are read again for each dialog that shows them:
        // every alert is the bitmap one, for this file.
        ASSERT_FALSE(result.alerts.empty());
        // The number of alerts is left open; what matters is that each names this file and offers
        // the one button.
        for (size_t k = 0; k < result.alerts.size(); ++k) {
            EXPECT_EQ(result.alerts[k], "For some reason, I could not load bitmap named:\n" +
                                            folder.qvs(c.file).toStdString());
            EXPECT_EQ(result.buttons[k], std::vector<std::string>{"oops..."});
        }
    } else {
        EXPECT_TRUE(result.alerts.empty()) << result.alerts.front();
    }

    if (file == "europe.png") {
        // Unreadable: the grey placeholder stays; unreadable as a picture: no
        // flag, which the panels show grey.
        if (c.expect == Expect::bitmap_alert)
            EXPECT_EQ(flag, placeholder_flag());
        else
            EXPECT_TRUE(flag.isNull());
    } else {
        // When another file is the damaged one, the flag must still be the real picture, neither
        // missing nor the placeholder.
        EXPECT_FALSE(flag.isNull());
        EXPECT_NE(flag, placeholder_flag());
    }
    // No background picture: the dialogs paint the plain colour.
    EXPECT_EQ(background.isNull(), file == "back_pattern.tif");
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureFile, ::testing::ValuesIn(kPictureCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.name);
                         });

// --- The decoders' own noise -------------------------------------------

// What the process writes to its standard error while `run` runs.
template <class Run>
std::string captured_errors(Run run) {
    // Sends out what was written earlier, so it does not end up in the capture.
    std::fflush(stderr);
    // An array and not a pointer to a literal, because mkstemp writes the name it chose over the X
    // characters.
    char name[] = "/tmp/kestrova-stderr-XXXXXX";
    const int capture = ::mkstemp(name);
    EXPECT_GE(capture, 0);
    // Keeps the real standard error so it can be put back. The swap is made on descriptor 2, so it
    // also catches what the C libraries write for themselves.
    const int saved = ::dup(2);
    ::dup2(capture, 2);
    run();
    // Must come before descriptor 2 is restored, or text still in the buffer would go to the
    // terminal and be missing from the result.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(capture);
    const std::vector<uint8_t> bytes = read_file(name);
    ::unlink(name);
    return {bytes.begin(), bytes.end()};
}

TEST(DecoderNoise, LibtiffWarningsAndErrorsStayOffTheTerminal) {
    DataFolder folder;
    // A copy of the shared raster, so setting the tag does not affect other tests.
    TiffPicture picture = grey(source_raster("frontier.tif"));
    picture.unknown_tag = true;
    const QString tagged = folder.qvs("tagged.tif");
    write_file(tagged, tiff_bytes(picture));
    std::vector<uint8_t> cut = tiff_bytes(picture);
    cut.resize(cut.size() / 2);
    const QString truncated = folder.qvs("truncated.tif");
    write_file(truncated, cut);

    // One file loads with a warning, the other fails with an error, so both kinds of message are
    // provoked. It runs twice, which also shows that quieting the decoders does not change what
    // can be loaded.
    const auto read_both = [&] {
        std::string error;
        EXPECT_TRUE(load_grey_raster(tagged.toStdString(), kWidth, kHeight, error)) << error;
        EXPECT_FALSE(load_grey_raster(truncated.toStdString(), kWidth, kHeight, error));
    };
    // The files do make libtiff speak...
    const std::string before = captured_errors(read_both);
    // Shows that the files provoke a message and that the capture sees it; without this the empty
    // text below would prove nothing. It needs decoders that have not been quieted earlier in the
    // same process.
    EXPECT_NE(before.find("Unknown field with tag 65000"), std::string::npos) << before;
    // ...until the game quiets it, as both programs do first thing.
    quiet_picture_decoders();
    const std::string after = captured_errors(read_both);
    // Compared with the empty text and not searched for a word, so a message of any wording fails.
    EXPECT_EQ(after, "");
}

}  // namespace
}  // namespace kestrova
