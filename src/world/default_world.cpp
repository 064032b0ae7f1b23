/*
 * Fills a world from constant tables with its weapons, politics, groups and countries, then gives
 * the countries their armies. The tables refer to one another by id rather than by position: a
 * country row names its group, a group row names its politic, and the sea and nuclear lists name
 * countries. The build goes from what is referred to up to what refers, then lays figures, access
 * flags and armies over the countries it has added. Those later steps look countries up by index
 * without testing for null, so an id in a list needs a country added under it.
 */
#include "world/default_world.h"

#include <array>

#include "world/world.h"

namespace kestrova {

namespace {

// One row of the country table. Its place in the array means nothing: index picks the slot in
// world.countries, and the access lists use that same number. The array's size is written out by
// hand and has to grow with the rows; a size larger than the rows would leave zeroed entries with
// a null name and index 0.
struct CountryFigures {
    uint8_t index;
    const char* name;
    // An id from kGroups, between 0 and 9 in the rows here. Portugal's 6 puts it in the European
    // Union, which in turn follows politic 1, Democracy.
    uint8_t group;
    // Wider than what the world takes: the figure is cut to 32 bits when it is handed to
    // set_population.
    uint64_t population;
    double birth_rate;
    double tech_level;
    int pnb;
};

// The world of 1970, as the start-up warp will age it.
constexpr std::array<CountryFigures, 157> kCountries = {{
    {2, "Portugal", 6, 32807000ull, 1.6, 65, 1000},
    {3, "Spain", 6, 33290000ull, 1.3, 70, 1200},
    {4, "France", 6, 50770000ull, 1.3, 85, 2400},
    {5, "United Kingdom", 6, 55711000ull, 1.3, 85, 1950},
    {6, "Italy", 6, 53170000ull, 1.3, 80, 1800},
    {7, "Belgium", 6, 9646000ull, 1.3, 80, 2080},
    {8, "Slovakia", 6, 6120000ull, 1.6, 70, 1000},
    {9, "Germany", 6, 75554000ull, 1.3, 80, 2180},
    {10, "Netherlands", 6, 13019000ull, 1.4, 80, 1970},
    {11, "Denmark", 6, 4891000ull, 1.4, 80, 2420},
    {12, "Norway", 6, 3879000ull, 1.3, 75, 2280},
    {13, "Austria", 6, 13000000ull, 1.3, 80, 1950},
    {14, "Czech Republic", 6, 8443000ull, 1.5, 70, 1200},
    {15, "Hungary", 6, 10331000ull, 1.6, 65, 1100},
    {16, "Romania", 6, 20253000ull, 1.6, 70, 860},
    {17, "Bulgaria", 6, 8500000ull, 1.6, 70, 620},
    {18, "Albania", 6, 2075000ull, 1.7, 65, 440},
    {19, "Greece", 6, 8880000ull, 1.5, 70, 900},
    {20, "Turkey", 4, 34500000ull, 1.8, 65, 400},
    {21, "Russia", 3, 180000000ull, 1.6, 84, 2100},
    {22, "Mongolia", 3, 1240000ull, 1.6, 65, 250},
    {23, "China", 3, 830000000ull, 1.7, 60, 200},
    {24, "Afghanistan", 4, 17125000ull, 2, 55, 70},
    {25, "Iran", 4, 28662000ull, 2, 55, 300},
    {26, "Irak", 4, 9350000ull, 1.9, 70, 350},
    {27, "Saudi Arabia", 4, 6870000ull, 2.3, 65, 500},
    {28, "Koweit", 4, 600000ull, 2, 70, 4830},
    {29, "Egypt", 4, 33329000ull, 2, 65, 170},
    {30, "Israel", 0, 2998000ull, 2.2, 80, 1480},
    {31, "Jordania", 4, 2217000ull, 1.9, 68, 220},
    {32, "Syria", 4, 6098000ull, 2, 65, 260},
    {33, "Sudan", 4, 15695000ull, 2.4, 45, 110},
    {34, "Lybia", 4, 6869000ull, 2, 60, 1700},
    {35, "Tunisia", 4, 5137000ull, 2, 65, 300},
    {36, "Algeria", 4, 13349000ull, 2.8, 65, 280},
    {37, "Morocco", 4, 15525000ull, 2, 65, 190},
    {38, "Guinea Bissau", 2, 530000ull, 2.8, 45, 75},
    {39, "Mauritania", 2, 1150000ull, 2.3, 54, 140},
    {40, "Mali", 2, 10000000ull, 2.8, 45, 80},
    {41, "Senegal", 2, 3870000ull, 2.8, 45, 200},
    {42, "Djibouti", 4, 500000ull, 2, 65, 200},
    {43, "Guinea", 2, 3890000ull, 2.8, 46, 100},
    {44, "Sierra Leone", 2, 2512000ull, 2.8, 45, 170},
    {45, "Liberia", 2, 1150000ull, 2.8, 44, 290},
    {46, "Ivory Coast", 2, 4195000ull, 2.8, 50, 230},
    {47, "Ghana", 2, 8600000ull, 2.8, 45, 220},
    {48, "Burkina Faso", 2, 5384000ull, 2.8, 41, 50},
    {49, "Togo", 2, 1857000ull, 2.8, 45, 100},
    {50, "Benin", 2, 2640000ull, 2.8, 45, 80},
    {51, "Niger", 2, 4016000ull, 2.8, 45, 80},
    {52, "Nigeria", 2, 66174000ull, 2.8, 45, 80},
    {53, "Cameroun", 2, 5836000ull, 2.8, 45, 150},
    {54, "Tchad", 2, 3510000ull, 2.8, 45, 70},
    {55, "Central Africa Republic", 2, 1518000ull, 2.8, 45, 130},
    {56, "Equatorial Guineas", 2, 286000ull, 2.8, 45, 150},
    {57, "Gabon", 2, 500000ull, 2.8, 48, 410},
    {58, "Democratic Republic of Congo", 2, 915000ull, 2.8, 55, 160},
    {59, "Congo (ex-Zaire)", 2, 17100000ull, 2.8, 50, 70},
    {60, "Uganda", 2, 9764000ull, 2.8, 45, 110},
    {61, "Ethiopia", 2, 24769000ull, 2.9, 43, 60},
    {62, "Somalia", 4, 2730000ull, 2.9, 50, 70},
    {63, "Kenya", 2, 11152000ull, 2.7, 50, 130},
    {64, "Rwanda", 2, 3500000ull, 2.8, 45, 80},
    {65, "Burundi", 2, 3475000ull, 2.8, 45, 90},
    {66, "Tanzania", 2, 13273000ull, 3.1, 45, 100},
    {67, "Mozambique", 2, 7376000ull, 2.8, 45, 70},
    {68, "Malawi", 2, 4530000ull, 2.8, 45, 60},
    {69, "Madagascar", 2, 6750000ull, 2.8, 43, 110},
    {70, "Zambia", 2, 4208000ull, 2.8, 45, 280},
    {71, "Zimbabwe", 2, 5270000ull, 2.8, 45, 240},
    {72, "South Africa", 1, 21282000ull, 1.9, 75, 710},
    {73, "Botswana", 2, 648000ull, 2.8, 45, 180},
    {74, "Namibia", 2, 615000ull, 2.8, 52, 250},
    {75, "Angola", 2, 5430000ull, 2.8, 45, 210},
    {76, "Lesotho", 1, 920000ull, 2, 70, 400},
    {77, "Swaziland", 1, 408000ull, 2.1, 65, 500},
    {78, "India", 0, 546950000ull, 3.4, 70, 80},
    {79, "Nepal", 0, 10465000ull, 1.9, 65, 70},
    {80, "Buthan", 0, 800000ull, 1.8, 65, 100},
    {81, "Bangla Desh", 0, 70000000ull, 3.2, 45, 95},
    {82, "Sri Lanka", 0, 12514000ull, 2, 65, 150},
    {83, "Birmania", 5, 27584000ull, 2.5, 58, 70},
    {84, "Thailand", 5, 35814000ull, 2.5, 62, 160},
    {85, "Laos", 5, 18322000ull, 2.4, 62, 70},
    {86, "Cambodge", 5, 6701000ull, 2.5, 60, 80},
    {87, "Vietnam", 5, 21999000ull, 2.4, 62, 140},
    {88, "Northern Korea", 3, 13600000ull, 1.6, 70, 250},
    {89, "Southern Korea", 5, 1360000ull, 2, 66, 530},
    {90, "Japan", 5, 104513000ull, 1.3, 84, 2800},
    {91, "Malaysia", 4, 10650000ull, 2.6, 65, 340},
    {92, "Indonesia", 4, 116918000ull, 2.8, 65, 90},
    {93, "Philippines", 5, 38493000ull, 2.4, 62, 320},
    {94, "Australia", 0, 12552000ull, 1.8, 75, 2260},
    {95, "New Zealand", 0, 2816000ull, 1.7, 65, 1810},
    {96, "New Guinea", 0, 1701000ull, 1.9, 60, 1800},
    {97, "Iceland", 6, 205000ull, 1.3, 70, 1740},
    {98, "Greenland", 6, 47000ull, 1.3, 65, 2000},
    {99, "Canada", 1, 21700000ull, 1.7, 82, 2620},
    {100, "United States", 1, 207200000ull, 1.6, 90, 4240},
    {101, "Mexico", 8, 50670000ull, 2, 60, 580},
    {102, "Belize", 8, 120000ull, 2, 58, 240},
    {103, "Guatemala", 8, 5014000ull, 2, 62, 300},
    {104, "Honduras", 8, 2570000ull, 2, 62, 240},
    {105, "El Salvador", 8, 3390000ull, 2.2, 58, 260},
    {106, "Nicaragua", 8, 1984000ull, 2, 60, 360},
    {107, "Costa Rica", 8, 1700000ull, 2, 62, 450},
    {108, "Panama", 8, 1464000ull, 2, 62, 580},
    {109, "Slovenia", 6, 3450000ull, 1.4, 65, 600},
    {110, "Colombia", 7, 20463000ull, 1.9, 65, 340},
    {111, "Cuba", 8, 8250000ull, 2, 64, 280},
    {112, "Jamaica", 8, 1955000ull, 2.4, 58, 490},
    {113, "Haiti", 8, 4867000ull, 2.9, 40, 90},
    {114, "Dominican Republic", 8, 4325000ull, 2.2, 56, 260},
    {115, "Puerto Rico", 8, 2775000ull, 2.5, 58, 1000},
    {116, "Venezuela", 7, 10399000ull, 1.9, 65, 1000},
    {117, "Guyana", 8, 763000ull, 2, 66, 280},
    {118, "Guyana (french)", 6, 48000ull, 1.6, 80, 2000},
    {119, "Surinam", 6, 403000ull, 1.7, 75, 600},
    {120, "Brazil", 7, 95305000ull, 2, 66, 280},
    {121, "Peru", 8, 13586000ull, 2, 63, 270},
    {122, "Ecuador", 7, 6093000ull, 1.9, 60, 230},
    {123, "Bolivia", 8, 4931000ull, 2, 62, 180},
    {124, "Paraguay", 7, 2379000ull, 1.8, 65, 220},
    {125, "Argentina", 8, 24352000ull, 1.9, 66, 740},
    {126, "Uruguay", 7, 2886000ull, 1.9, 65, 580},
    {127, "Chili", 8, 9780000ull, 2, 62, 560},
    {128, "Gambia", 2, 357000ull, 2.8, 45, 80},
    {129, "Yemen", 4, 1200000ull, 2, 65, 100},
    {130, "South Yemen", 4, 5100000ull, 2, 65, 110},
    {131, "Oman", 4, 750000ull, 2, 65, 800},
    {132, "Taiwan", 5, 14910000ull, 1.9, 74, 350},
    {133, "Serbia", 6, 6040000ull, 1.5, 65, 510},
    {134, "Lithuania", 6, 1300000ull, 1.5, 65, 850},
    {135, "Sweden", 6, 8093000ull, 1.3, 75, 2920},
    {136, "Poland", 6, 32807000ull, 1.6, 65, 940},
    {137, "Qatar", 4, 100000ull, 2, 70, 800},
    {138, "Switzerland", 9, 6270000ull, 1.5, 75, 2710},
    {139, "Finland", 6, 4710000ull, 1.3, 70, 1740},
    {140, "Estonia", 6, 900000ull, 1.6, 65, 850},
    {141, "Lettonia", 6, 852000ull, 1.6, 65, 850},
    {142, "Ireland", 6, 2944000ull, 1.3, 70, 1000},
    {143, "Pakistan", 4, 57000000ull, 2.9, 65, 105},
    {144, "Lebanon", 0, 2645000ull, 1.6, 65, 480},
    {145, "Belarus", 3, 17500000ull, 1.6, 75, 1000},
    {146, "Ukraine", 3, 20200000ull, 1.5, 83, 1200},
    {147, "Moldavia", 3, 3000000ull, 1.6, 75, 900},
    {148, "Georgia", 3, 4000000ull, 1.6, 75, 900},
    {149, "Armenia", 3, 2600000ull, 1.6, 65, 700},
    {150, "Azerbaidjan", 4, 3540000ull, 2, 70, 500},
    {151, "Kazakhstan", 3, 6200000ull, 1.6, 70, 500},
    {152, "Turkmenistan", 4, 3200000ull, 2, 70, 500},
    {153, "Uzbekistan", 3, 4000000ull, 1.6, 70, 600},
    {154, "Tadzikistan", 3, 2000000ull, 1.6, 70, 500},
    {155, "Kirgikistan", 3, 2500000ull, 1.6, 70, 400},
    {156, "United Arabic Emirates", 4, 945000ull, 2.1, 65, 800},
    {157, "Bosnia Herzegovina", 6, 3950000ull, 1.6, 65, 510},
    {158, "Croatia", 6, 5980000ull, 1.6, 65, 510},
}};

// Indices into world.countries, not positions in kCountries: 8 is Slovakia, although its row is
// the seventh. The size has to match the number of entries, since unfilled ones would be 0 and
// clear the flag of placeholder country 0.
constexpr std::array<uint8_t, 33> kNoSeaAccess = {
    8,  14, 15, 24, 26,  31,  48,  54,  55,  60,  64,  65,  68,  70,  71,  73, 76,
    77, 79, 80, 85, 123, 124, 138, 145, 147, 149, 150, 151, 152, 153, 154, 155};
// Country indices again: 4 is France and 100 the United States.
constexpr std::array<uint8_t, 9> kNuclearAccess = {4, 5, 21, 23, 30, 78, 100, 143, 146};

// One ideology's starting values. The relations run from the row's politic towards the politic at
// that position, and they need not be symmetric: Democracy (1) holds 2 towards Anarchy (0), while
// Anarchy holds 0 towards Democracy. Changing an attitude on both sides therefore takes an edit in
// two rows.
struct PoliticFigures {
    uint8_t id;
    const char* name;
    float repression;
    float propaganda;
    std::array<uint8_t, 7> relations;  // towards politics 0..6
};

// Ids 0 to 6 are the politics in play and have a column in relations. Id 64 is the politic of
// placeholder group 255; it lies one past max_editor_index, so a politic added in the editor
// cannot land in its slot.
constexpr std::array<PoliticFigures, 8> kPolitics = {{
    {0, "Anarchy", 0, 0, {0, 0, 0, 0, 0, 0, 0}},
    {1, "Democracy", 10, 10, {2, 0, 1, 2, 1, 1, 2}},
    {2, "Fascism", 95, 30, {1, 1, 2, 1, 2, 2, 1}},
    {3, "Communism", 75, 35, {2, 2, 1, 0, 1, 1, 2}},
    {4, "Kingdom", 50, 15, {1, 1, 2, 1, 2, 2, 1}},
    {5, "Theocracy", 85, 20, {1, 1, 2, 1, 2, 1, 1}},
    {6, "Socialism", 15, 20, {2, 2, 1, 2, 1, 1, 0}},
    {64, "FAKE POLITIC", 0, 0, {0, 0, 0, 0, 0, 0, 0}},
}};

// One group's starting values. Its politic is an id from kPolitics, not a row number: the
// placeholder's 64 is found in the eighth row.
struct GroupFigures {
    uint8_t id;
    const char* name;
    uint8_t politic;
    Colour colour;
    const char* flag_file;
};

// Groups 0 to 9 are the ones in play; 255 owns the two unnamed countries. That id equals no_index,
// so an event cannot tell a reference to this group from no group at all.
constexpr std::array<GroupFigures, 11> kGroups = {{
    {0, "Pacific Union", 0, {230, 230, 230, 0}, "pacific.png"},
    {1, "White Nationalists", 2, {190, 160, 172, 0}, "white.png"},
    {2, "African Union", 1, {230, 170, 0, 0}, "africa.png"},
    {3, "Neo-Communist Union", 3, {240, 0, 0, 0}, "soviet.png"},
    {4, "Islamic Revolution", 5, {97, 181, 90, 0}, "islam.png"},
    {5, "Sun Empire", 4, {255, 255, 100, 0}, "japan.png"},
    {6, "European Union", 1, {98, 156, 255, 0}, "europe.png"},
    {7, "Christian Nation", 5, {186, 200, 255, 0}, "christ.png"},
    {8, "Socialist Group", 6, {255, 100, 185, 0}, "social.png"},
    {9, "Roschti Neutral Activists", 1, {255, 210, 210, 0}, "roschti.png"},
    {255, "Fake for sea and border", 64, {0, 255, 120, 120}, ""},
}};

}  // namespace

// The politic and group ranges are written by hand because the placeholders 64 and 255 must stay
// outside them; a range taken from the highest id would pull them in. Adding a real politic or
// group to the tables therefore means raising last_politic or last_group here as well.
void build_default_world(World& world) {
    day& today = world.today;

    // The second argument repeats the slot number, so a weapon moved to another slot needs both
    // changed. The world owns the weapons through these pointers, and assigning one frees whatever
    // the slot held before.
    world.weapons[0] = std::make_unique<Weapon>("Infantry", 0, 0.01f, 1, 1, 1500, 1, 1, 65535);
    world.weapons[1] = std::make_unique<Weapon>("Tanks", 1, 6.0f, 3, 40, 10, 1, 1, 65535);
    world.weapons[2] = std::make_unique<Weapon>("Marine", 2, 100.0f, 200, 350, 1, 1, 1, 65535);
    world.weapons[3] = std::make_unique<Weapon>("Airforce", 3, 15.0f, 5, 60, 2, 1, 1, 65535);
    world.weapons[4] = std::make_unique<Weapon>("Missile", 4, 50.0f, 10, 250, 2, 1, 0, 16);
    world.weapons[5] = std::make_unique<Weapon>("DCA", 5, 5.0f, 7, 150, 2, 0, 1, 65535);
    world.weapons[6] = std::make_unique<Weapon>("Nukes", 6, 200.0f, 7, 25000, 2, 1, 0, 65534);

    // The last politic is 6, not 64. The editor adds at last_politic + 1, so its first new politic
    // goes to slot 7.
    today.first_politic = 0;
    today.last_politic = 6;
    for (const PoliticFigures& p : kPolitics) {
        // The returned reference lets the rest of the row be written straight into the politic
        // just added.
        Politic& politic = world.add_politic(p.name, p.id);
        politic.repression = p.repression;
        politic.propaganda = p.propaganda;
        // Covers the seven attitudes towards politics 0 to 6; entries 7 to 63 keep what
        // add_politic left in them.
        for (size_t k = 0; k < p.relations.size(); ++k) politic.relations[k] = p.relations[k];
        // The placeholder politic has no column in the table, so the attitude towards it is set
        // separately. This needs relations to reach at least index 64.
        politic.relations[64] = 0;
    }

    today.first_group = 0;
    // The politics these rows name were added by the loop above. The leading 0 is the value the
    // editor also passes for a new computer group.
    for (const GroupFigures& g : kGroups)
        world.add_group(0, g.name, g.id, g.colour, g.politic, g.flag_file);
    // The loop has added group 255 too, but the range stops at 9. Were last_group 255, the
    // editor's add_group would find it above 63 and refuse with at_limit.
    today.last_group = 9;

    // Countries 0 and 1 have no row in the table, which starts at 2. They belong to the group
    // named for sea and border, outside the range of groups in play.
    world.add_country("", 0, 255);
    world.add_country("", 1, 255);
    // This pass creates the countries; the next one finds them again through world.countries by
    // index. Two rows sharing an index would write their figures into the same slot.
    for (const CountryFigures& f : kCountries) world.add_country(f.name, f.index, f.group);
    for (const CountryFigures& f : kCountries) {
        Country& c = *world.countries[f.index];
        // The cast loses nothing for the present rows: the largest, China's 830000000, is below
        // the 32-bit limit of 4294967295. A larger figure would wrap silently, 5000000000 becoming
        // 705032704.
        c.set_population(uint32_t(f.population));
        c.set_birth_rate(f.birth_rate);
        c.set_tech_level(f.tech_level);
        c.set_pnb(f.pnb);
    }
    // The two lists hold exceptions: a country in neither keeps the flags it was created with.
    // Both loops need the countries to exist already, because the pointers are used unchecked.
    for (uint8_t i : kNoSeaAccess) world.countries[i]->access_sea = 0;
    for (uint8_t i : kNuclearAccess) world.countries[i]->access_nukes = 1;

    // Comes after the figures and flags because set_army and default_army take no arguments and
    // can draw just on what is already stored. The loop relies on first_country and last_country
    // holding the range by now, as this function does not assign them. An int counter can step
    // past 255, where a uint8_t would wrap to 0 and keep the loop going.
    for (int i = today.first_country; i <= today.last_country; ++i) {
        world.countries[size_t(i)]->set_army();
        world.countries[size_t(i)]->default_army();
    }
    // Country 21 is Russia. Its extra 800000 infantry are added once it has been through the same
    // army steps as the other countries.
    world.countries[21]->add_infantry(800000);
}

}  // namespace kestrova
