#include "HostRuntime.hpp"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

namespace host {

std::size_t Journal::Add(JournalEntry entry)
{
    entries_.push_back(std::move(entry));
    if (listener_)
        listener_(entries_.back());
    return entries_.size() - 1;
}

std::vector<JournalEntry> Journal::OfKind(JournalEntry::Kind kind) const
{
    std::vector<JournalEntry> found;
    for (const JournalEntry& entry : entries_)
        if (entry.kind == kind)
            found.push_back(entry);
    return found;
}

std::vector<JournalEntry> Journal::CallsOf(const std::string& name) const
{
    std::vector<JournalEntry> found;
    for (const JournalEntry& entry : entries_)
        if (entry.kind == JournalEntry::Kind::Call && entry.name == name)
            found.push_back(entry);
    return found;
}

void FaultPlan::Fail(const std::string& name, GSErrCode code, Int32 nth)
{
    rules_.push_back({name, {Fault::Action::ReturnCode, code}, nth});
}

void FaultPlan::Throw(const std::string& name, Int32 nth)
{
    rules_.push_back({name, {Fault::Action::Throw, 0}, nth});
}

std::optional<Fault> FaultPlan::Check(const std::string& name)
{
    const Int32 call = ++callCounts_[name];
    for (const Rule& rule : rules_) {
        if (rule.name != name || (rule.nth != 0 && rule.nth != call))
            continue;
        if (rule.fault.action == Fault::Action::Throw)
            throw std::runtime_error("injected fault in " + name);
        return rule.fault;
    }
    return std::nullopt;
}

void FaultPlan::Clear()
{
    rules_.clear();
    callCounts_.clear();
}

Int32 AlertAnswers::Answer(Int32 buttonCount, const std::string& title, const std::string& text)
{
    // The default: the only button, or the last one (which cancels).
    const Int32 defaultAnswer = buttonCount <= 1 ? 1 : buttonCount;
    if (!scripted_.empty()) {
        const Int32 answer = scripted_.front();
        scripted_.pop_front();
        if (answer >= 1 && answer <= std::max<Int32>(buttonCount, 1))
            return answer;
        refused_ = RefusedAnswer{answer, buttonCount, title};
        scripted_.clear();
        return defaultAnswer;
    }
    if (buttonCount <= 1 || refused_)
        return defaultAnswer;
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
}

void JournalEvent(JournalEntry::Kind kind, const std::string& name, const std::string& text)
{
    JournalEntry entry;
    entry.kind = kind;
    entry.name = name;
    entry.text = text;
    TheJournal().Add(std::move(entry));
}

}  // namespace host
