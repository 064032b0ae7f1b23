/*
 * Plays a recorded game again inside the caller's world and notes where it first parts from the
 * record. restart() restores the start, checks its digest and gives the start day's orders; each
 * advance() then plays one day, compares digests and gives the new day's orders. seek() is built
 * on those two, since the only way back is to restart and play forward. The cursors next_order_
 * and next_digest_ walk the recorded lists forward and return to zero only in restart(). A
 * mismatch goes through diverge(), and play continues.
 */
#include "simulation/replay.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "simulation/command.h"
#include "world/day.h"
#include "world/game_archive.h"
#include "world/world.h"
#include "world/world_state.h"

namespace kestrova {

namespace {
std::string hex(uint64_t v) {
    // Room for "0x", sixteen digits and the closing zero, 19 characters in all: 255 becomes
    // 0x00000000000000ff.
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, v);
    return text;
}

std::string refusal_words(Refusal r) {
    return r == Refusal::none ? std::string("carried out")
                              : std::string("refused (") + refusal_text(r) + ")";
}
}  // namespace

Recording recording_of(const World& world) {
    const OrderRecord& record = world.record;
    // The values stand in the order Recording declares its fields, so the two must change
    // together. The recording has vectors of its own, so orders the world's record gains later do
    // not reach it.
    return Recording{record.start,          record.entries(),    record.digests(),
                     world.today.day_count, record.overflowed(), record.version,
                     record.digest_kind};
}

std::string unplayable(const Recording& recording) {
    if (recording.overflowed)
        return "its record overflowed: it does not hold every order of the game";
    if (!recording.start) return "it has no start to play from (its record was begun without one)";
    if (recording.start->day_count > recording.last_day)
        return "its start is of a day after the game's";
    return {};
}

std::string divergence_text(const Divergence& d) {
    switch (d.kind) {
        case Divergence::Kind::start:
            return "the start restores to the digest " + hex(d.replayed_digest) + ", not its own " +
                   hex(d.recorded_digest);
        case Divergence::Kind::digest:
            return "the state's digest is " + hex(d.replayed_digest) + " where the record has " +
                   hex(d.recorded_digest);
        case Divergence::Kind::outcome:
            // The index counts from 0 and the text from 1: index 0 reads as "order 1".
            return "order " + std::to_string(d.order + 1) + " was " +
                   refusal_words(d.replayed_refusal) + ", recorded as " +
                   refusal_words(d.recorded_refusal);
    }
    return {};
}

// running_ is built over the whole world, not just its tables, because only then does play_day()
// keep the digests that check_digest() looks up.
Replay::Replay(World& world, Recording recording)
    : world_(world), recording_(std::move(recording)), running_(world) {}

int32_t Replay::day() const {
    return world_.today.day_count;
}

int32_t Replay::first_day() const {
    // Without a start the range shrinks to the last day alone, which gives seek() valid bounds to
    // clamp to before restart() reports the failure.
    return recording_.start ? recording_.start->day_count : recording_.last_day;
}

bool Replay::restart(std::string& error) {
    if (const std::string why = unplayable(recording_); !why.empty()) {
        error = why;
        return false;
    }
    // Both early returns come before started_ and the cursors are touched, so a replay that
    // already stood on a day keeps its place.
    if (!restore_start(recording_.start, world_, error)) return false;
    started_ = true;
    next_order_ = next_digest_ = digests_checked_ = 0;
    divergence_.reset();
    last_agreed_ = recording_.start->day_count;
    // The record's version goes on with the replayed game.
    world_.record.version = recording_.version;
    // The days played again are digested as the record's were.
    world_.record.digest_kind = recording_.digest_kind;
    // A start that disagrees withdraws the last agreed day set above, but restart() still goes on
    // and returns true.
    if (const uint64_t now = digest(world_, recording_.digest_kind);
        now != recording_.start->digest) {
        last_agreed_.reset();
        Divergence d;
        d.kind = Divergence::Kind::start;
        d.day_count = day();
        d.recorded_digest = recording_.start->digest;
        d.replayed_digest = now;
        diverge(d);
    }
    if (on_restored) on_restored();
    give_todays_orders();
    return true;
}

void Replay::diverge(const Divergence& d) {
    // Later mismatches are often consequences of the first, so only the first is kept until
    // restart() clears it.
    if (!divergence_) divergence_ = d;
}

void Replay::give_todays_orders() {
    const auto& orders = recording_.orders;
    // The list must be in day order: the loop stops at the first order of a later day. Refused
    // orders are given again too, as their refusal is part of what is compared.
    while (next_order_ < orders.size() && orders[next_order_].day_count <= day()) {
        const RecordedOrder& recorded = orders[next_order_];
        const CommandResult result = execute(world_, recorded.order);
        if (result.refusal != recorded.refusal) {
            Divergence d;
            d.kind = Divergence::Kind::outcome;
            d.day_count = day();
            d.order = next_order_;
            d.recorded_refusal = recorded.refusal;
            d.replayed_refusal = result.refusal;
            diverge(d);
        }
        ++next_order_;
    }
}

void Replay::check_digest() {
    const auto& digests = recording_.digests;
    while (next_digest_ < digests.size() && digests[next_digest_].day_count < day()) ++next_digest_;
    // A digest of a later day stays unconsumed: with one recorded for day 110, a replay on day 105
    // returns here and finds it five days on.
    if (next_digest_ >= digests.size() || digests[next_digest_].day_count != day()) return;
    const DayDigest& recorded = digests[next_digest_++];
    // Running kept the replayed day's digest in the world's record.
    const auto& kept = world_.record.digests();
    const uint64_t now = !kept.empty() && kept.back().day_count == day()
                             ? kept.back().digest
                             : digest(world_, recording_.digest_kind);
    ++digests_checked_;
    if (now == recorded.digest) {
        // Once anything has diverged this day stands still, even if later digests match again.
        if (!divergence_) last_agreed_ = day();
        return;
    }
    Divergence d;
    d.kind = Divergence::Kind::digest;
    d.day_count = day();
    d.recorded_digest = recorded.digest;
    d.replayed_digest = now;
    diverge(d);
}

bool Replay::advance() {
    if (!started_ || at_end()) return false;
    // As a clock step begins: what the day's orders wrote keeps their day.
    drain_history_into_chronicle(world_.today);
    running_.play_day();
    // play_day() takes its digest before the new day's orders are given, so the comparison has to
    // come before them as well.
    check_digest();
    give_todays_orders();
    return true;
}

Replay::Seek Replay::seek(int32_t day_count, std::string& error, const Progress& progress) {
    const int32_t target = std::clamp(day_count, first_day(), last_day());
    // A target equal to the current day plays nothing; only an earlier one, or a replay not yet
    // started, needs the restart.
    if (!started_ || target < day())
        if (!restart(error)) return Seek::failed;
    while (day() < target) {
        if (progress && !progress(day())) return Seek::cancelled;
        advance();
    }
    return Seek::reached;
}

}  // namespace kestrova
