#pragma once

#include <array>
#include <memory>

namespace kestrova {

class Country;
class Group;
class Politic;
class Weapon;

// The world's four tables: 256 entries indexed by an unsigned byte, each empty
// or holding one object that lives as long as the table.
template <class T>
using Table = std::array<std::unique_ptr<T>, 256>;

// Countries live in one block owned by the world (see World), so their entries
// end a country's life without freeing its memory.
struct CountryRelease {
    void operator()(Country* c) const;
};
using CountryTable = std::array<std::unique_ptr<Country, CountryRelease>, 256>;
using GroupTable = Table<Group>;
using PoliticTable = Table<Politic>;
using WeaponTable = Table<Weapon>;

}  // namespace kestrova
