#pragma once
// Whether the host will be able to write where it was told to, asked before it runs anything, so
// that a run is not lost to a path that could have been refused at the start. Each answers why not
// as the end of one line ("the folder out does not exist"), or nothing when the path will do.
#include <string>

namespace hostsim {

// A file that WriteTextFile writes: its folder exists and takes new files, and the file, when it
// is there, is no folder and may be written.
std::string WhyFileCannotBeWritten(const std::string& path);

// Whether writing the two paths one after the other writes one file twice, so that the second
// takes the place of the first: the same path, links that lead to one file (made or yet to be made),
// two names of one existing file (also hard links, which the two saves would part, each replacing
// its own name), or a FIFO, whose reader would get both or wait for the second. A character device
// (/dev/null), written in place, takes both without loss, and so do two of the process's own
// descriptors (/dev/stdout) that append or share one position, or lead to a pipe.
bool LeadToOneFile(const std::string& first, const std::string& second);

// A folder that the host makes when it is missing (one level only, not the folders above it),
// and then writes into.
std::string WhyFolderCannotBeMade(const std::string& path);

// A folder that must already be there, and that the host writes into.
std::string WhyFolderCannotBeWritten(const std::string& path);

}  // namespace hostsim
