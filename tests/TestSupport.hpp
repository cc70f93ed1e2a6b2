#pragma once
// Small helpers shared by the test programs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace testsupport {

// A row of a test table: each case type derives from this, and its name names the test.
struct NamedCase {
    std::string name;
};

// How GoogleTest shows a row: by its name.
inline std::ostream& operator<<(std::ostream& out, const NamedCase& row)
{
    return out << row.name;
}

// Names each instance of a table after its row.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& instance) const
    {
        return instance.param.name;
    }
};

// A fresh folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "porix-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Sets one environment variable (or unsets it, for no value) while the object lives; then puts
// back what was there.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::optional<std::string>& value) : name_(std::move(name))
    {
        if (const char* old = std::getenv(name_.c_str()))
            old_ = old;
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ~ScopedVariable()
    {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Makes a folder the working folder while the object lives; then goes back.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(old_, ignored);
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::filesystem::path old_;
};

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A program `name` in `folder` that only records how it was called: each call appends its
// argument count and then each argument to the file `record`, every one ended by a NUL byte.
inline void WriteRecordingProgram(const std::filesystem::path& folder, const std::string& name,
                                  const std::string& record)
{
    const std::filesystem::path program = folder / name;
    std::ofstream script(program, std::ios::binary | std::ios::trunc);
    script << "#!/bin/sh\n"
           << "{ printf '%s\\0' \"$#\"; for argument in \"$@\"; do printf '%s\\0' \"$argument\"; done; } >> '" << record
           << "'\n";
    script.close();
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

// The calls a recording program recorded, each as its arguments; empty when it was never called.
inline std::vector<std::vector<std::string>> RecordedCalls(const std::string& record)
{
    std::ifstream file(record, std::ios::binary);
    std::vector<std::string> fields;
    for (std::string field; std::getline(file, field, '\0');)
        fields.push_back(field);
    std::vector<std::vector<std::string>> calls;
    for (std::size_t at = 0; at < fields.size();) {
        const std::size_t count = std::stoul(fields[at++]);
        calls.emplace_back(fields.begin() + static_cast<long>(std::min(at, fields.size())),
                           fields.begin() + static_cast<long>(std::min(at + count, fields.size())));
        at += count;
    }
    return calls;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs a shell command line and answers its exit status and standard output.
inline CommandResult RunCommand(const std::string& commandLine)
{
    CommandResult result;
    std::FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, read);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace testsupport
