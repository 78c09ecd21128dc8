#include "ops/Listing.h"
#include "res/SaveFormTexts.h"
#include "res/StringTable.h"

namespace ombrel::ops {

const ListingEntry* entryAtRow(const Listing& listing, int row) {
    // Testing for rows below 1 first keeps negative numbers out of the unsigned cast; row 3 gives
    // entries[2].
    if (row < 1 || std::size_t(row) > listing.entries.size())
        return nullptr;
    return &listing.entries[std::size_t(row - 1)];
}

std::vector<int> listedSaveBlocks(const Listing& listing, int position) {
    if (listing.mode != CardMode::PlayStation)
        return {};
    const auto& entries = listing.entries;
    std::size_t at = 0;
    while (at < entries.size() && entries[at].position != position)
        ++at;
    if (at == entries.size() || entries[at].count == 0)
        return {};
    while (at > 0 && entries[at].kind != EntryKind::Title)
        --at;
    if (entries[at].kind != EntryKind::Title ||
        at + std::size_t(entries[at].count) > entries.size())
        return {};
    std::vector<int> blocks;
    for (std::size_t i = at; i < at + std::size_t(entries[at].count); ++i)
        blocks.push_back(entries[i].block);
    return blocks;
}

bool mayTransfer(const ListingEntry& entry) {
    return !entry.unreadable && entry.kind != EntryKind::Unreadable;
}

std::string gameText(const ListingEntry& entry) {
    if (entry.kind == EntryKind::Note)
        return entry.code.empty() ? std::string()
                                  : str::format(str::kGameTextPair, {entry.code, entry.publisher});
    if (entry.kind != EntryKind::Title)
        return {};
    const std::string_view region = regionName(entry.region);
    if (entry.product.empty() || region.empty())
        return entry.product.empty() ? std::string(region) : entry.product;
    return str::format(str::kGameTextPair, {entry.product, region});
}

std::vector<std::string> gameTextForms(const ListingEntry& entry) {
    std::vector<std::string> forms;
    const auto add = [&forms](std::string form) {
        if (!form.empty() && (forms.empty() || forms.back() != form))
            forms.push_back(std::move(form));
    };
    add(gameText(entry));
    if (entry.kind == EntryKind::Title && !entry.product.empty()) {
        const std::string_view region = regionShortName(entry.region);
        add(region.empty() ? entry.product
                           : str::format(str::kGameTextShortPair, {entry.product, region}));
        add(entry.product);
    }
    return forms;
}

std::string listingText(const Listing& listing, bool withGames) {
    std::string text = listing.rootText + '\n';
    for (const ListingEntry& entry : listing.entries) {
        const std::string game = withGames ? gameText(entry) : std::string();
        text +=
            "  " +
            (game.empty() ? entry.text : str::format(str::kListedWithGame, {entry.text, game})) +
            '\n';
        if (entry.note)
            text += "    " + *entry.note + '\n';
    }
    if (listing.totals)
        text += *listing.totals + '\n';
    return text;
}

} // namespace ombrel::ops
