/*
 * Counts live Location objects and keeps paths as slash-separated UTF-16 text: Name checks or
 * repairs one path component, and Location appends, removes and reads its last component. The
 * constructor strips trailing slashes other than a lone root, so the last-name methods find the
 * final separator without a special case for a slash at the end.
 */
#include "IO/Location.hpp"

#include <atomic>

#include "HostMemory.hpp"

namespace IO {

namespace {
std::atomic<Int32> liveLocations{0};
}  // namespace

Location::LiveCount::LiveCount()
{
    ++liveLocations;
}

// Copies count too, so every copy of a Location is matched by a destructor decrement.
Location::LiveCount::LiveCount(const LiveCount&)
{
    ++liveLocations;
}

Location::LiveCount::~LiveCount()
{
    --liveLocations;
}

}  // namespace IO

Int32 IOLiveLocationCount()
{
    return IO::liveLocations.load();
}

namespace IO {

namespace {

constexpr char16_t Separator = u'/';

}  // namespace

bool Name::IsLegal() const
{
    const std::u16string& units = text_.Units();
    if (units.empty() || units == u"." || units == u"..")
        return false;
    for (char16_t unit : units)
        if (unit == Separator || unit == 0)
            return false;
    return true;
}

void Name::MakeLegal()
{
    std::u16string units = text_.Units();
    for (char16_t& unit : units)
        if (unit == Separator || unit == 0)
            unit = u'_';
    // Checked after the replacements: "a/b" becomes "a_b", and ".." or an empty name becomes "_".
    if (units.empty() || units == u"." || units == u"..")
        units.assign(1, u'_');
    text_ = GS::UniString(units);
}

Location::Location(const GS::UniString& path)
{
    std::u16string units = path.Units();
    // "/a/b//" becomes "/a/b"; "/" stays, since size must exceed 1.
    while (units.size() > 1 && units.back() == Separator)
        units.pop_back();
    path_ = GS::UniString(units);
}

GSErrCode Location::AppendToLocal(const Name& name)
{
    if (path_.IsEmpty())
        return Error;
    if (!name.IsLegal())
        return BadName;
    std::u16string units = path_.Units();
    // Only the root "/" ends with a separator here, so "/" plus "x" gives "/x" and "/a" gives
    // "/a/x".
    if (units.back() != Separator)
        units.push_back(Separator);
    units += name.ToString().Units();
    path_ = GS::UniString(units);
    return NoError;
}

GSErrCode Location::DeleteLastLocalName()
{
    std::u16string units = path_.Units();
    const std::size_t separator = units.rfind(Separator);
    if (units.empty() || units == u"/" || separator == std::u16string::npos)
        return NoMoreLocalName;
    // "/a/b" becomes "/a"; "/a" becomes "/" because a separator at 0 keeps the root; "a" has no
    // separator and is refused above.
    units.erase(separator == 0 ? 1 : separator);
    path_ = GS::UniString(units);
    return NoError;
}

GSErrCode Location::GetLastLocalName(Name* name) const
{
    const std::u16string& units = path_.Units();
    const std::size_t separator = units.rfind(Separator);
    // "/a/b" yields "b"; a null output pointer is reported as no name.
    if (name == nullptr || units.empty() || units == u"/" || separator == std::u16string::npos)
        return NoMoreLocalName;
    *name = Name(GS::UniString(units.substr(separator + 1)));
    return NoError;
}

GSErrCode Location::ToPath(GS::UniString* path) const
{
    if (path == nullptr)
        return Error;
    *path = path_;
    return NoError;
}

}  // namespace IO
