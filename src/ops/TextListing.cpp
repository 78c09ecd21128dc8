/*
 * Joins the stored lines in order; an empty listing gives an empty string.
 */
#include "ops/TextListing.h"

namespace ombrel::ops {

std::string TextListing::text() const {
    std::string all;
    for (const std::string& line : m_lines)
        all += line + '\n';
    return all;
}

} // namespace ombrel::ops
