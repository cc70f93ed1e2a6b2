/*
 * Holds the test host's shared runtime state: a journal of calls and events, a plan of faults to
 * inject into named calls, scripted or interactive answers to alerts, and a sampled split of run
 * time between host and add-on code. Journal packs entries compactly, interning names as ids and
 * copying texts into large blocks it owns, and rebuilds a JournalEntry on every read. FaultPlan
 * counts the calls of each name and matches each count against its rules. Each piece is a
 * function-local singleton that ResetRuntime clears between runs.
 */
#include "HostRuntime.hpp"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <ctime>
#include <unistd.h>

#include "GS/Exception.hpp"
#include "HostPlatform.hpp"

namespace host {

namespace {

// Blocks never move or shrink once made, so every pointer Reserve hands out stays valid until
// Clear.
constexpr std::size_t JournalBlockSize = std::size_t{1} << 20;

// Writes a 4-byte length and then the bytes; memcpy because the position need not be aligned for a
// uint32_t. Returns the position after the text, where the next one goes.
char* PutText(char* at, const std::string& text)
{
    const auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(at, &length, sizeof length);
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): a counted text, which has no terminator
    std::memcpy(at + sizeof length, text.data(), text.size());
    return at + sizeof length + text.size();
}

// Reads back one PutText record and advances at past it, so successive calls walk the records in
// the order they were written.
std::string TakeText(const char*& at)
{
    std::uint32_t length = 0;
    std::memcpy(&length, at, sizeof length);
    std::string text(at + sizeof length, length);
    at += sizeof length + length;
    return text;
}

}  // namespace

char* Journal::Reserve(std::size_t size, std::size_t alignment)
{
    // Nothing to keep (an empty text) needs no room, and there may be no block yet to point into.
    if (size == 0) {
        static char nothing;
        return &nothing;
    }
    // A new block starts at the strictest alignment; padding is needed within one only.
    const std::size_t padding = (alignment - (JournalBlockSize - blockRoom_) % alignment) % alignment;
    if (size > JournalBlockSize) {
        // A large entry has a block of its own, before the block that is being filled.
        std::unique_ptr<char[]> own(new char[size]);
        char* room = own.get();
        // Inserted before the last block so that back() stays the block blockRoom_ describes; with
        // no blocks yet it goes last, blockRoom_ stays 0, and the next small request opens a fresh
        // block.
        blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(own));
        return room;
    }
    if (size + padding > blockRoom_) {
        blocks_.emplace_back(new char[JournalBlockSize]);
        blockRoom_ = JournalBlockSize;
        // The retry starts at offset 0 with a full block and size no larger than the block, so it
        // succeeds without recursing again.
        return Reserve(size, alignment);
    }
    char* room = blocks_.back().get() + (JournalBlockSize - blockRoom_) + padding;
    blockRoom_ -= size + padding;
    return room;
}

void* Journal::Keep(std::size_t size, std::size_t alignment)
{
    return Reserve(size, alignment);
}

std::string_view Journal::KeepText(std::string_view text)
{
    char* room = Reserve(text.size());
    std::memcpy(room, text.data(), text.size());
    return std::string_view(room, text.size());
}

// Interns a name: each distinct name is stored once in names_ and its id is its position there.
std::uint32_t Journal::NameId(std::string_view name)
{
    const auto known = nameIds_.find(name);
    if (known != nameIds_.end())
        return known->second;
    const auto id = static_cast<std::uint32_t>(names_.size());
    names_.emplace_back(name);
    nameIds_.emplace(names_.back(), id);
    return id;
}

// Caches the id under the literal so repeated calls with the same name skip building a string.
std::uint32_t Journal::LiteralNameId(const char* name)
{
    const auto known = literalIds_.find(name);
    if (known != literalIds_.end())
        return known->second;
    const std::uint32_t id = NameId(name);
    literalIds_.emplace(name, id);
    return id;
}

std::size_t Journal::AddCall(const char* name, KeptArguments arguments, bool injected, GSErrCode result)
{
    Packed packed;
    packed.kind = JournalEntry::Kind::Call;
    packed.injected = injected;
    packed.result = result;
    packed.name = LiteralNameId(name);
    // Calls carry no add-on name; the empty name is interned like any other.
    packed.addOn = LiteralNameId("");
    packed.kept = arguments;
    entries_.push_back(packed);
    // The listener gets the rebuilt entry only when it asked to hear calls.
    if (listener_ && listenerHearsCalls_)
        listener_(At(entries_.size() - 1));
    return entries_.size() - 1;
}

std::size_t Journal::Add(const JournalEntry& entry)
{
    Packed packed;
    packed.kind = entry.kind;
    packed.injected = entry.injected;
    packed.alertFlag = entry.alertFlag;
    packed.result = entry.result;
    packed.alertKind = entry.alertKind;
    packed.answer = entry.answer;
    packed.argCount = static_cast<std::uint32_t>(entry.args.size());
    packed.name = NameId(entry.name);
    packed.addOn = NameId(entry.addOn);

    // Exact room for the records: a length word for each argument, the title and the text, plus
    // their bytes.
    std::size_t size = (entry.args.size() + 2) * sizeof(std::uint32_t) + entry.title.size() + entry.text.size();
    for (const std::string& arg : entry.args)
        size += arg.size();
    char* at = Reserve(size);
    packed.texts = at;
    for (const std::string& arg : entry.args)
        at = PutText(at, arg);
    at = PutText(at, entry.title);
    PutText(at, entry.text);

    entries_.push_back(packed);
    // Entries of other kinds reach the listener always; calls only when it hears calls.
    if (listener_ && (listenerHearsCalls_ || entry.kind != JournalEntry::Kind::Call))
        listener_(entry);
    return entries_.size() - 1;
}

JournalEntry Journal::At(std::size_t position) const
{
    const Packed& packed = entries_.at(position);
    JournalEntry entry;
    entry.kind = packed.kind;
    entry.name = names_[packed.name];
    entry.addOn = names_[packed.addOn];
    entry.result = packed.result;
    entry.injected = packed.injected;
    entry.alertFlag = packed.alertFlag;
    entry.alertKind = packed.alertKind;
    entry.answer = packed.answer;
    // An entry without packed texts (as AddCall makes) formats its arguments from the kept values
    // and has no title or text.
    if (packed.texts == nullptr) {
        entry.args = packed.kept.format(packed.kept.values);
        return entry;
    }
    const char* at = packed.texts;
    entry.args.reserve(packed.argCount);
    for (std::uint32_t i = 0; i < packed.argCount; ++i)
        entry.args.push_back(TakeText(at));
    entry.title = TakeText(at);
    entry.text = TakeText(at);
    return entry;
}

std::vector<JournalEntry> Journal::Entries() const
{
    std::vector<JournalEntry> all;
    all.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        all.push_back(At(i));
    return all;
}

std::vector<JournalEntry> Journal::OfKind(JournalEntry::Kind kind) const
{
    std::vector<JournalEntry> found;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].kind == kind)
            found.push_back(At(i));
    return found;
}

std::vector<JournalEntry> Journal::CallsOf(const std::string& name) const
{
    std::vector<JournalEntry> found;
    const auto id = nameIds_.find(name);
    if (id == nameIds_.end())
        return found;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].kind == JournalEntry::Kind::Call && entries_[i].name == id->second)
            found.push_back(At(i));
    return found;
}

void Journal::Clear()
{
    entries_.clear();
    names_.clear();
    nameIds_.clear();
    literalIds_.clear();
    blocks_.clear();
    blockRoom_ = 0;
}

void FaultPlan::Fail(const std::string& name, GSErrCode code, Int32 nth)
{
    rules_.push_back({name, {Fault::Action::ReturnCode, code}, nth});
}

void FaultPlan::Throw(const std::string& name, Int32 nth)
{
    rules_.push_back({name, {Fault::Action::Throw, 0}, nth});
}

void FaultPlan::ThrowHostException(const std::string& name, Int32 nth)
{
    rules_.push_back({name, {Fault::Action::ThrowHostException, 0}, nth});
}

// Counts this call first, so the first call of a name is call 1.
std::optional<Fault> FaultPlan::Check(const std::string& name)
{
    return Planned(name, ++callCounts_[name]);
}

std::optional<Fault> FaultPlan::CheckLiteral(const char* name)
{
    // The counter found for a literal is remembered as a pointer into callCounts_, so it shares
    // its count with Check on the same name.
    Int32*& count = literalCounts_[name];
    if (count == nullptr)
        count = &callCounts_[name];
    return Planned(name, ++*count);
}

std::optional<Fault> FaultPlan::Planned(std::string_view name, Int32 call) const
{
    for (const Rule& rule : rules_) {
        // The first matching rule wins; nth 0 matches every call. After Fail("X", code, 2), only
        // the second call of X returns the fault.
        if (rule.name != name || (rule.nth != 0 && rule.nth != call))
            continue;
        if (rule.fault.action == Fault::Action::Throw)
            throw std::runtime_error("injected fault in " + std::string(name));
        if (rule.fault.action == Fault::Action::ThrowHostException)
            throw GS::GSException("injected fault in " + std::string(name));
        return rule.fault;
    }
    return std::nullopt;
}

std::optional<UInt64> FaultPlan::ClaimedFileLength(const std::string& path) const
{
    const auto claimed = claimedLengths_.find(path);
    if (claimed == claimedLengths_.end())
        return std::nullopt;
    return claimed->second;
}

void FaultPlan::Clear()
{
    rules_.clear();
    callCounts_.clear();
    literalCounts_.clear();
    // literalCounts_ goes with callCounts_, so no remembered pointer outlives its counter.
    claimedLengths_.clear();
}

Int32 AlertAnswers::Answer(Int32 buttonCount, const std::string& title, const std::string& text)
{
    // The default: the only button, or the last one (which cancels).
    const Int32 defaultAnswer = buttonCount <= 1 ? 1 : buttonCount;
    if (!scripted_.empty()) {
        const Int32 answer = scripted_.front();
        scripted_.pop_front();
        // With no buttons, answer 1 is still accepted. A script answer outside the range is
        // recorded as refused and drops the rest of the script, so one bad answer does not shift
        // the following ones onto the wrong alerts.
        if (answer >= 1 && answer <= std::max<Int32>(buttonCount, 1))
            return answer;
        refused_ = RefusedAnswer{answer, buttonCount, title};
        scripted_.clear();
        return defaultAnswer;
    }
    // After a refusal, the terminal is never asked again; every later alert gets its default.
    if (buttonCount <= 1 || refused_)
        return defaultAnswer;
    // Asks on the terminal only when enabled and stdin is a terminal; unreadable or out-of-range
    // input falls back to the default.
    if (interactive_ && ::isatty(STDIN_FILENO)) {
        std::cerr << title << ": " << text << " [1-" << buttonCount << "]: " << std::flush;
        Int32 answer = 0;
        if (std::cin >> answer && answer >= 1 && answer <= buttonCount)
            return answer;
    }
    return defaultAnswer;
}

void AlertAnswers::Clear()
{
    scripted_.clear();
    interactive_ = false;
    refused_.reset();
}

namespace {

// The side whose code runs: -1 outside every scope, else a TimeSplit::Side. Written by the scopes,
// read by the profiling timer's signal handler.
volatile std::sig_atomic_t runningSide = -1;
std::atomic<long> samples[2];
constexpr long kSampleMicroseconds = 500;

// Signal handler: it reads the current side and bumps its atomic counter, nothing more.
void TakeSample(int)
{
    const int side = runningSide;
    if (side >= 0)
        samples[side].fetch_add(1, std::memory_order_relaxed);
}

// A timer of its own, on the monotonic clock: the profiling interval timer only fires at the
// kernel's tick, a few milliseconds apart, too coarse for a run of half a second.
timer_t sampleTimer;
bool sampleTimerMade = false;

void SetSampleTimer(long microseconds)
{
    if (!sampleTimerMade) {
        sigevent event{};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGPROF;
        if (timer_create(CLOCK_MONOTONIC, &event, &sampleTimer) != 0)
            return;
        sampleTimerMade = true;
    }
    itimerspec timer{};
    // tv_nsec must stay below a second, so microseconds must be under 1000000; 500 gives 500000
    // ns. Zero disarms the timer, which Stop relies on.
    timer.it_interval.tv_nsec = microseconds * 1000;
    timer.it_value.tv_nsec = microseconds * 1000;
    timer_settime(sampleTimer, 0, &timer, nullptr);
}

}  // namespace

void TimeSplit::Start()
{
    samples[0] = 0;
    samples[1] = 0;
    struct sigaction action {};
    action.sa_handler = &TakeSample;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // The handler is installed before the timer starts, so no SIGPROF arrives with the default
    // action.
    sigaction(SIGPROF, &action, nullptr);
    SetSampleTimer(kSampleMicroseconds);
}

void TimeSplit::Stop()
{
    SetSampleTimer(0);
}

// Share of samples taken in host code; 300 host and 100 add-on samples give 0.75. Without samples
// there is no share.
std::optional<double> TimeSplit::HostShare()
{
    const long host = samples[static_cast<int>(Side::Host)];
    const long all = host + samples[static_cast<int>(Side::AddOn)];
    if (all == 0)
        return std::nullopt;
    return static_cast<double>(host) / static_cast<double>(all);
}

// Saves the enclosing side and restores it on destruction, so nested scopes return to the outer
// side.
TimeSplit::Scope::Scope(Side side) : outer_(runningSide)
{
    runningSide = static_cast<int>(side);
}

TimeSplit::Scope::~Scope()
{
    runningSide = outer_;
}

Journal& TheJournal()
{
    static Journal journal;
    return journal;
}

FaultPlan& TheFaultPlan()
{
    static FaultPlan plan;
    return plan;
}

AlertAnswers& TheAlertAnswers()
{
    static AlertAnswers answers;
    return answers;
}

void ResetRuntime()
{
    TheJournal().Clear();
    TheJournal().SetListener(nullptr);
    TheFaultPlan().Clear();
    TheAlertAnswers().Clear();
    SetWebAddressOpener(nullptr);
}

void JournalEvent(JournalEntry::Kind kind, const std::string& name, const std::string& text)
{
    JournalEntry entry;
    entry.kind = kind;
    entry.name = name;
    entry.text = text;
    TheJournal().Add(entry);
}

}  // namespace host
