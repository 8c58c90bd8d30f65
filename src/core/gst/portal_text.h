// Texts as the portal files carry them: counted and cut in whole UTF-8 characters, and cleaned of
// the two marks the portals' schemas refuse in names, addresses and descriptions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vk::edoc {

// Characters, not bytes.
std::size_t characterCount(std::string_view text);
// The first n characters; a cut never splits one.
std::string firstCharacters(std::string_view text, std::size_t n);

// Trimmed, every run of white space as one blank, at most n characters.
std::string tidy(std::string_view text, std::size_t n);

// A double quote becomes the double prime ″ (the inch mark it usually is in a shop: PVC Pipe
// 1/2″) and a backslash a slash; nothing else changes.
std::string withoutQuoteMarks(std::string_view text);

// A name, address or description for a portal: without quote marks, tidied to at most n
// characters.
std::string portalText(std::string_view text, std::size_t n);
// The same, keeping the text's own spacing: only the quote marks and the length change.
std::string portalTextAsTyped(std::string_view text, std::size_t n);

}  // namespace vk::edoc
