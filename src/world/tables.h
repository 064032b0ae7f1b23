#pragma once

#include <array>
#include <memory>

namespace kestrova {

class Country;
class Group;
class Politic;
class Weapon;

// One entry of a table: owns its object as unique_ptr does, but hands out
// the object read-only through a read-only entry, so that whoever holds a
// const World (the windows) can read every country and cannot write one.
template <class T, class D = std::default_delete<T>>
class Owned {
public:
    Owned() = default;
    Owned(std::nullptr_t) {}
    Owned(std::unique_ptr<T, D> p) : p_(std::move(p)) {}
    Owned& operator=(std::unique_ptr<T, D> p) {
        p_ = std::move(p);
        return *this;
    }
    Owned& operator=(std::nullptr_t) {
        p_.reset();
        return *this;
    }

    T* get() { return p_.get(); }
    const T* get() const { return p_.get(); }
    T* operator->() { return p_.get(); }
    const T* operator->() const { return p_.get(); }
    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    explicit operator bool() const { return bool(p_); }
    void reset(T* p = nullptr) { p_.reset(p); }
    bool operator==(std::nullptr_t) const { return !p_; }

private:
    std::unique_ptr<T, D> p_;
};

// The world's four tables: 256 entries indexed by an unsigned byte, each empty
// or holding one object that lives as long as the table.
template <class T>
using Table = std::array<Owned<T>, 256>;

// Countries live in one block owned by the world (see World), so their entries
// end a country's life without freeing its memory.
struct CountryRelease {
    void operator()(Country* c) const;
};
using CountryTable = std::array<Owned<Country, CountryRelease>, 256>;
using GroupTable = Table<Group>;
using PoliticTable = Table<Politic>;
using WeaponTable = Table<Weapon>;

}  // namespace kestrova
