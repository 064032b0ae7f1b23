/*
 * Selects log entries by testing each one against a filter, leaving the text search for last, and
 * supplies the two text searches this needs. The filter's text is folded to lower case once per
 * call; entry texts are folded through the same table byte by byte as they are compared. With
 * SSE2, texts of up to 1024 bytes take a vector search and longer ones a plain loop, and both give
 * the same answer.
 */
#include "world/chronicle_filter.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrova {

namespace {

// Just the 26 ASCII capitals change, so the bytes of a UTF-8 sequence compare as they are.
constexpr std::array<unsigned char, 256> make_fold() {
    std::array<unsigned char, 256> fold{};
    for (size_t i = 0; i < fold.size(); ++i)
        fold[i] = (i >= 'A' && i <= 'Z') ? (unsigned char)(i - 'A' + 'a') : (unsigned char)i;
    return fold;
}
constexpr std::array<unsigned char, 256> kFold = make_fold();

// Any byte but an ASCII letter or digit, a hyphen or underscore included, counts as a word
// boundary.
bool is_word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Starts at 1 because the callers have already compared the first byte. The needle must be folded,
// and n bytes must be readable at `at`.
bool rest_matches(const unsigned char* at, const unsigned char* needle, size_t n) {
    size_t k = 1;
    while (k < n && kFold[at[k]] == needle[k]) ++k;
    return k == n;
}

#if defined(__SSE2__)
// Sixteen places at a time: those whose first and last characters match,
// case set aside by setting bit 5 (which also pairs a few non-letters: the
// rest of the needle is compared exactly). The text is copied with zeros
// after it, so no load reads past its end.
constexpr size_t kVectorText = 1024;

bool contains_folded_vector(std::string_view text, std::string_view folded) {
    const size_t n = folded.size(), length = text.size();
    // The copy and its zeros take length + n + 16 bytes; n is at most length and length at most
    // kVectorText, so this size always suffices.
    alignas(16) unsigned char padded[kVectorText + kVectorText + 32];
    std::memcpy(padded, text.data(), length);
    std::memset(padded + length, 0, n + 16);
    const auto* needle = reinterpret_cast<const unsigned char*>(folded.data());
    const __m128i case_bit = _mm_set1_epi8(0x20);
    const __m128i first = _mm_set1_epi8(char(needle[0] | 0x20));
    const __m128i last = _mm_set1_epi8(char(needle[n - 1] | 0x20));
    const size_t places = length - n + 1;
    for (size_t i = 0; i < places; i += 16) {
        const __m128i a =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(padded + i)), case_bit);
        const __m128i b = _mm_or_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded + i + n - 1)), case_bit);
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        // Drops the lanes beyond the last place the needle fits. With 20 places, the block at 16
        // keeps 4 bits (mask 0xF); otherwise a needle holding zero bytes could match in the
        // padding.
        if (places - i < 16) mask &= (1u << (places - i)) - 1;
        while (mask) {
            const unsigned k = unsigned(__builtin_ctz(mask));
            if (kFold[padded[i + k]] == needle[0] && rest_matches(padded + i + k, needle, n))
                return true;
            // Clears the lowest set bit, so candidates are tried from left to right.
            mask &= mask - 1;
        }
    }
    return false;
}
#endif

// The needle already folded: the filter folds it once for every entry.
bool contains_folded(std::string_view text, std::string_view folded) {
    const size_t n = folded.size();
    // These two checks must come first: both searches read needle[0] and subtract n from the
    // text's length, which would wrap for a shorter text.
    if (n == 0) return true;
    if (text.size() < n) return false;
#if defined(__SSE2__)
    if (text.size() <= kVectorText) return contains_folded_vector(text, folded);
#endif
    const auto* hay = reinterpret_cast<const unsigned char*>(text.data());
    const auto* needle = reinterpret_cast<const unsigned char*>(folded.data());
    const unsigned char first = needle[0];
    const size_t last = text.size() - n;
    for (size_t i = 0; i <= last; ++i) {
        if (kFold[hay[i]] == first && rest_matches(hay + i, needle, n)) return true;
    }
    return false;
}

std::string fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = char(kFold[(unsigned char)c]);
    return folded;
}

// Made once per call, so that the folded text and the rewording buffer serve every entry. It
// refers to the filter, which must outlive it.
struct Prepared {
    const LogFilter& filter;
    std::string text;  // folded
    std::string room = {};  // for the reworded lines
};

bool passes_prepared(const Chronicle& chronicle, size_t index, Prepared& p) {
    const LogFilter& f = p.filter;
    const Chronicle::Entry& entry = chronicle.entry(index);
    const Event& e = entry.event;
    // The event's fields count only when has_kind is set, so each test asks for that before it
    // looks at them.
    if (!f.all_kinds && (!entry.has_kind || !f.kinds.test(size_t(e.kind)))) return false;
    if (f.group != no_index &&
        (!entry.has_kind || (e.group != f.group && e.other_group != f.group)))
        return false;
    if (f.country != no_index) {
        if (entry.has_kind) {
            if (e.country != f.country && e.other != f.country) return false;
        } else if (f.country_name.empty() ||
                   !contains_word(chronicle.text(index), f.country_name)) {
            return false;
        }
    }
    if (!p.text.empty()) {
        const std::string_view text = chronicle.text(index);
        // The string describe returns is a temporary that lasts until the end of the return
        // statement, long enough for the search.
        if (text.empty() && entry.has_kind && f.describe)
            return contains_folded(f.describe(e), p.text);
        // The view reword returns may point into p.room, which the next entry overwrites, so it is
        // searched at once and not kept.
        if (!text.empty() && entry.has_kind && f.reword)
            return contains_folded(f.reword(e, text, p.room), p.text);
        return contains_folded(text, p.text);
    }
    return true;
}

}  // namespace

bool contains_ignoring_case(std::string_view text, std::string_view needle) {
    return contains_folded(text, fold(needle));
}

bool contains_word(std::string_view text, std::string_view word) {
    if (word.empty()) return false;
    // A hit inside a longer word doesn't end the search. For "Niger" in "Nigeria and Niger", the
    // hit at 0 fails on the following "i" and the one at 12 passes.
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        const bool open_before = at == 0 || !is_word_char(text[at - 1]);
        const bool open_after = end == text.size() || !is_word_char(text[end]);
        if (open_before && open_after) return true;
    }
    return false;
}

bool passes(const Chronicle& chronicle, size_t index, const LogFilter& filter) {
    Prepared prepared{filter, fold(filter.text)};
    return passes_prepared(chronicle, index, prepared);
}

// The indices count from the start of the chronicle, not from `first`; a `first` at or past the
// end gives an empty list.
std::vector<uint32_t> filter_chronicle(const Chronicle& chronicle, const LogFilter& filter,
                                       size_t first) {
    Prepared prepared{filter, fold(filter.text)};
    std::vector<uint32_t> shown;
    for (size_t i = first; i < chronicle.size(); ++i)
        if (passes_prepared(chronicle, i, prepared)) shown.push_back(uint32_t(i));
    return shown;
}

}  // namespace kestrova
