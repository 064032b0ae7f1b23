// Compares two text files line by line and names the first line where they
// part, with both versions: a changed decade is then something to read, not
// two hashes to stare at.
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: first_difference EXPECTED ACTUAL\n";
        return 2;
    }
    std::ifstream expected(argv[1], std::ios::binary), actual(argv[2], std::ios::binary);
    if (!expected || !actual) {
        std::cerr << "first_difference: cannot read " << (expected ? argv[2] : argv[1]) << "\n";
        return 2;
    }
    std::string e, a;
    for (long line = 1;; ++line) {
        const bool more_e = bool(std::getline(expected, e));
        const bool more_a = bool(std::getline(actual, a));
        if (!more_e && !more_a) return 0;
        if (more_e && more_a && e == a) continue;
        std::cout << "first difference at line " << line << "\n";
        std::cout << "expected: " << (more_e ? e : std::string("(end of file)")) << "\n";
        std::cout << "actual:   " << (more_a ? a : std::string("(end of file)")) << "\n";
        return 1;
    }
}
