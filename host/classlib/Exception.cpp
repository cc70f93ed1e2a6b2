/*
 * Defines the GS exception's constructor, which moves the message into the object, and its
 * defaulted destructor.
 */
#include "GS/Exception.hpp"

#include <utility>

namespace GS {

GSException::GSException(std::string message) : message_(std::move(message)) {}

GSException::~GSException() = default;

}  // namespace GS
