#pragma once
// Catalogue documents far larger than the maker's, as a server on the data server's plain-HTTP
// path could answer them.
#include <cstddef>
#include <string>

#include "TestServer.hpp"

namespace testsupport {

// One record whose name fills 40 MB: a catalogue but for its size. Made while it is sent.
inline TestServer::Stream FortyMegabyteCatalogue(bool announced)
{
    return {std::size_t{40} << 20, 'x', announced, R"([{"Name": ")", R"("}])"};
}

// A million records `{}`: 3 MB that arrive whole, but ten times the records of any catalogue.
inline const std::string& MillionEmptyRecords()
{
    static const std::string records = [] {
        std::string text = "[{}";
        for (int i = 1; i < 1000000; ++i)
            text += ",{}";
        return text + "]";
    }();
    return records;
}

}  // namespace testsupport
