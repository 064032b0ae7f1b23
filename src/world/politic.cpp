/*
 * Builds a politic whose name has passed through bounded_text with max_name.
 */
#include "world/politic.h"

#include "world/text.h"

namespace kestrova {

Politic::Politic(std::string_view name, uint8_t id) : name(bounded_text(name, max_name)), id(id) {}

}  // namespace kestrova
