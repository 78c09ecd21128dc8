#include "card/TitleDecoder.h"
#include "res/StringTable.h"

namespace ombrel::ps {
namespace {

constexpr Byte kSymbolLead = 0x81; // Shift-JIS lead byte of full-width punctuation
constexpr Byte kLatinLead = 0x82;  // Shift-JIS lead byte of full-width digits and letters

struct CodeRange {
    Byte first;
    Byte last;
    int offset; // added to the trail byte
};
// Full-width digits, capitals and lower-case letters after lead byte 0x82.
constexpr CodeRange kLatinRanges[] = {
    {0x4F, 0x58, -0x1F}, // '0'..'9'
    {0x60, 0x79, -0x1F}, // 'A'..'Z'
    {0x81, 0x9A, -0x20}, // 'a'..'z'
};
struct SymbolCode {
    Byte trail;
    char character;
};
// Full-width punctuation after lead byte 0x81.
constexpr SymbolCode kSymbols[] = {
    {0x40, ' '}, {0x44, '.'}, {0x46, ':'}, {0x5E, '/'}, {0x66, '\''}, {0x7C, '-'}, {0x93, '%'},
};

enum class PairResult { Append, Skip, Unknown };

PairResult convertPair(Byte lead, Byte trail, char& out) {
    if (lead == kLatinLead) {
        for (const CodeRange& r : kLatinRanges)
            if (trail >= r.first && trail <= r.last) {
                out = char(trail + r.offset);
                return PairResult::Append;
            }
        return PairResult::Skip;
    }
    if (lead == kSymbolLead) {
        for (const SymbolCode& s : kSymbols)
            if (trail == s.trail) {
                out = s.character;
                return PairResult::Append;
            }
        return PairResult::Skip;
    }
    return PairResult::Unknown;
}

std::string cutAtLastBlank(const std::string& text, TitleCut cut) {
    std::size_t blank = text.rfind(' ');
    if (blank != std::string::npos && blank >= std::size_t(cut))
        return text.substr(0, blank);
    return std::string(str::text(str::kTitleNotInEnglish));
}

} // namespace

DecodedTitle DecodeTitle(TitleBytes titleFrame, int block, TitleCut cut) {
    DecodedTitle title;
    bool doubleByte = false;
    for (std::size_t lead = kTitleOffset; lead <= kTitleLastOffset; lead += 2) {
        if (titleFrame[lead] == 0)
            break;
        if (titleFrame[lead] == kSymbolLead || titleFrame[lead] == kLatinLead)
            doubleByte = true; // once seen, every later pair is read as double-byte
        std::size_t trail = lead + 1;
        if (trail > kTitleLastOffset || titleFrame[trail] == 0)
            break;
        if (!doubleByte)
            continue;
        char c = 0;
        PairResult result = convertPair(titleFrame[lead], titleFrame[trail], c);
        if (result == PairResult::Append)
            title.text.push_back(c);
        else if (result == PairResult::Unknown) {
            title.valid = false;
            break;
        }
    }

    if (isFreeState(titleFrame[kTitleNullMarkOffset])) {
        // " %d" of the block number, appended: GCC 12 misreads a prepended blank as an
        // overlapping copy (-Wrestrict) when optimising.
        std::string number(1, ' ');
        number += std::to_string(block);
        title.text = str::format(str::kGameNull, number);
    } else if (!title.valid) {
        title.text = cutAtLastBlank(title.text, cut);
    }
    return title;
}

} // namespace ombrel::ps
