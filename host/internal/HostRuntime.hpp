#pragma once
// What the host and every bundle share through the one class library: the journal of everything
// that crosses the host boundary, the fault plan, and the scripted answers of alerts.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "GS/Types.hpp"

namespace host {

struct JournalEntry {
    enum class Kind { Call, Report, Alert, UndoStep, Undo, KeepInMemory, Shell, Browser, Event };

    Kind kind = Kind::Event;
    std::string name;               // function, undo step, or event name
    std::vector<std::string> args;  // call arguments as text; alert buttons
    GSErrCode result = 0;
    bool injected = false;   // the fault plan made this call fail
    std::string title;       // alert title
    std::string text;        // report text, alert text, command line, web address
    bool alertFlag = false;  // report written with the alert flag
    Int32 alertKind = 0;
    Int32 answer = 0;   // alert answer
    std::string addOn;  // the bundle name of the add-on whose code wrote a report; empty: unknown
};

// Everything that crossed the host boundary, in order. A large import journals hundreds of thousands
// of calls, so entries are kept packed: function names once each, and the texts of an entry side
// by side in blocks of memory. Readers get whole entries back as values.
class Journal {
public:
    using Listener = std::function<void(const JournalEntry&)>;
    // A listener that prints what a user sees needs no calls: their arguments then stay unformatted.
    enum class Heard { Everything, AllButCalls };

    // A call's arguments as the caller kept them (values copied before the call, in room from
    // Keep), and how to turn them into texts. Formatting every argument of every call cost a large
    // import much of its time, and most runs never read them.
    struct KeptArguments {
        const void* values = nullptr;
        std::vector<std::string> (*format)(const void* values) = nullptr;
    };

    Journal() = default;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Adds the entry and answers its position.
    std::size_t Add(const JournalEntry& entry);
    // Adds a call whose arguments are formatted when the entry is read, and answers its position.
    // The name stays at one address for the whole run (a literal): the host journals every call,
    // and the name's number is found by that address.
    std::size_t AddCall(const char* name, KeptArguments arguments, bool injected, GSErrCode result);
    // Room for kept values that stays where it is until the journal is cleared; what is placed
    // there is never destroyed, so it must not need to be.
    void* Keep(std::size_t size, std::size_t alignment);
    // A copy of `text` that stays where it is until the journal is cleared.
    std::string_view KeepText(std::string_view text);
    // A call is journaled when it starts, so that what it calls comes after it; its result
    // is filled in when it returns.
    void SetResult(std::size_t position, GSErrCode result) { entries_.at(position).result = result; }
    std::size_t Size() const { return entries_.size(); }
    JournalEntry At(std::size_t position) const;
    std::vector<JournalEntry> Entries() const;
    std::vector<JournalEntry> OfKind(JournalEntry::Kind kind) const;
    // Calls of one function, in order.
    std::vector<JournalEntry> CallsOf(const std::string& name) const;
    void Clear();
    // Called for every entry as it is added (the command-line host prints from it).
    void SetListener(Listener listener, Heard heard = Heard::Everything)
    {
        listener_ = std::move(listener);
        listenerHearsCalls_ = heard == Heard::Everything;
    }

private:
    struct Packed {
        JournalEntry::Kind kind = JournalEntry::Kind::Event;
        bool injected = false;
        bool alertFlag = false;
        std::uint32_t name = 0;   // in names_
        std::uint32_t addOn = 0;  // in names_
        GSErrCode result = 0;
        Int32 alertKind = 0;
        Int32 answer = 0;
        std::uint32_t argCount = 0;
        // The arguments, then the title, then the text, each as its length and its bytes; null
        // for a call with kept arguments, which has neither title nor text.
        const char* texts = nullptr;
        KeptArguments kept;
    };
    // The number of a function or add-on name in names_; a new name gets the next.
    std::uint32_t NameId(std::string_view name);
    std::uint32_t LiteralNameId(const char* name);
    // Room for `size` bytes at a multiple of `alignment` that stay where they are until the
    // journal is cleared.
    char* Reserve(std::size_t size, std::size_t alignment = 1);

    std::deque<Packed> entries_;
    std::deque<std::string> names_;                                // a deque, so that the views in nameIds_ stay valid
    std::unordered_map<std::string_view, std::uint32_t> nameIds_;  // views of names_
    std::unordered_map<const char*, std::uint32_t> literalIds_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockRoom_ = 0;  // bytes left at the end of the last block
    Listener listener_;
    bool listenerHearsCalls_ = true;
};

struct Fault {
    // Throw: std::runtime_error; ThrowHostException: the class libraries' GS::GSException.
    enum class Action { ReturnCode, Throw, ThrowHostException };
    Action action = Action::ReturnCode;
    GSErrCode code = 0;
};

// Which host functions and class-library operations fail, and when.
class FaultPlan {
public:
    // Fails `name` with `code` on every call (nth == 0) or only on its nth call (from 1).
    void Fail(const std::string& name, GSErrCode code, Int32 nth = 0);
    // Makes `name` throw std::runtime_error on every call (nth == 0) or on its nth call.
    void Throw(const std::string& name, Int32 nth = 0);
    // Makes `name` throw GS::GSException on every call (nth == 0) or on its nth call.
    void ThrowHostException(const std::string& name, Int32 nth = 0);
    FaultPlan() = default;
    // The counters of literal names are found by address, and those addresses point into this plan.
    FaultPlan(const FaultPlan&) = delete;
    FaultPlan& operator=(const FaultPlan&) = delete;

    // Counts the call and answers the fault to inject, if any. A fault that throws is thrown here.
    std::optional<Fault> Check(const std::string& name);
    // As Check, for a name that stays at one address for the whole run (a literal): the host asks
    // on every call, and the counter is found by the address, without making a key of the text.
    std::optional<Fault> CheckLiteral(const char* name);
    // How often each function and class-library operation was asked since the plan was cleared:
    // every call a fault could be planned for.
    const std::map<std::string, Int32>& CallCounts() const { return callCounts_; }
    // Makes the length queries of the file at `path` (a native path) answer `length`, whatever the
    // file holds, so that a test can show a file of any size without writing one.
    void ClaimFileLength(const std::string& path, UInt64 length) { claimedLengths_[path] = length; }
    // The length claimed for the file at `path`, if one is.
    std::optional<UInt64> ClaimedFileLength(const std::string& path) const;
    void Clear();

private:
    struct Rule {
        std::string name;
        Fault fault;
        Int32 nth = 0;
    };
    std::optional<Fault> Planned(std::string_view name, Int32 call) const;

    std::vector<Rule> rules_;
    std::map<std::string, Int32> callCounts_;
    std::unordered_map<const char*, Int32*> literalCounts_;  // into callCounts_, whose nodes stay put
    std::map<std::string, UInt64> claimedLengths_;
};

// A scripted answer beyond the buttons of the alert it came to.
struct RefusedAnswer {
    Int32 answer = 0;
    Int32 buttonCount = 0;
    std::string title;  // the alert's
};

// Answers for alerts: scripted answers first, then the default rule. A scripted answer beyond the
// alert's buttons is refused: the alert takes its default answer, and as the script no longer
// matches the alerts, the answers after it are dropped.
class AlertAnswers {
public:
    void Push(Int32 answer) { scripted_.push_back(answer); }
    // Whether an unscripted alert with several buttons may ask on the terminal.
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    Int32 Answer(Int32 buttonCount, const std::string& title, const std::string& text);
    // The scripted answer that was refused, if one was.
    const std::optional<RefusedAnswer>& Refused() const { return refused_; }
    void Clear();

private:
    std::deque<Int32> scripted_;
    bool interactive_ = false;
    std::optional<RefusedAnswer> refused_;
};

// Where the time of a run goes, when asked: the host's own code (serving calls, tearing a project
// down) against the add-on's. While it is on, a profiling timer samples which side runs, so that a
// host call costs no more than noting the side; a benchmark turns it on.
class TimeSplit {
public:
    enum class Side { AddOn, Host };

    // The code of one side runs while a scope lives; a scope inside another interrupts the outer
    // one. Time outside every scope counts for neither side.
    class Scope {
    public:
        explicit Scope(Side side);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        int outer_;
    };

    // Forgets what was counted and samples from now on, or stops sampling.
    static void Start();
    static void Stop();
    // The share of the samples taken in scopes that fell to the host; none when nothing was taken.
    static std::optional<double> HostShare();
};

Journal& TheJournal();
FaultPlan& TheFaultPlan();
AlertAnswers& TheAlertAnswers();

// Empties the journal, the fault plan and the alert answers, and leaves web addresses to nobody
// (HostPlatform.hpp).
void ResetRuntime();

// Records a class-library or host event that is not a function call.
void JournalEvent(JournalEntry::Kind kind, const std::string& name, const std::string& text = std::string());

}  // namespace host
