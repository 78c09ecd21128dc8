/*
 * Splits a card or pak into one image per game and merges several inputs into one database file.
 * Both directions first turn an image into a database file, list its saves and feed them to a
 * SavePlacer: splitting uses a new placer for each game and converts its result back to an image,
 * merging uses one placer for all inputs. Both are all or nothing, so a refusal leaves no cards or
 * no database in the result.
 */
#include "convert/PerGameCards.h"
#include "convert/ForeignLayouts.h"
#include "convert/WholeImage.h"
#include "res/SaveFormTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <map>
#include <set>

namespace ombrel::convert {

namespace {

struct LayoutName {
    std::string_view name;
    SplitLayout layout;
};
// The names accepted by splitLayoutNamed. The list splitLayoutNames gives is a text of its own, so
// a new row has to be added there too.
constexpr LayoutName kLayouts[] = {
    {"raw", SplitLayout::Raw},
    {"duckstation", SplitLayout::DuckStation},
    {"memcardpro", SplitLayout::MemcardPro},
    {"beetle", SplitLayout::Beetle},
    {"mister", SplitLayout::Mister},
};

// A game ID as a file name: no folder separators, control characters or characters other
// systems refuse in names; no leading dot.
std::string fileNameOf(std::string_view game) {
    std::string name;
    for (char c : game) {
        // Where char is signed, a byte from 0x80 up would be negative and count as a control
        // character; the cast keeps it as it is.
        const unsigned char u = static_cast<unsigned char>(c);
        const bool refused = u < 0x20 || u == 0x7F ||
                             std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += refused ? '_' : c;
    }
    // Windows drops spaces and dots at the end of a name, so two different names could end up as
    // one file there. "SLUS/01." becomes "SLUS_01".
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    while (!name.empty() && (name.front() == '.' || name.front() == ' '))
        name.erase(name.begin());
    // A game made of dots and spaces alone has nothing left by now and still needs a name.
    return name.empty() ? std::string("save") : name;
}

// splitPerGame turns every pak layout but Mister into Raw, so the other cases need not look at the
// platform.
std::filesystem::path cardPath(const std::string& id, bool playStation, SplitLayout layout) {
    switch (layout) {
    case SplitLayout::Raw:
        return id + (playStation ? ".mcd" : ".mpk");
    case SplitLayout::DuckStation:
        return id + "_1.mcd";
    case SplitLayout::MemcardPro:
        // The ID names both the folder and the file, so an ID numbered apart gets a folder of its
        // own.
        return std::filesystem::path(id) / (id + "-1.mcd");
    case SplitLayout::Beetle:
        return id + ".srm";
    case SplitLayout::Mister:
        return id + (playStation ? ".sav" : "_1.cpk");
    }
    return id;
}

ImageKind databaseKind(bool playStation) {
    return playStation ? ImageKind::GmeDatabase : ImageKind::N64Database;
}

std::string unitsText(int units, bool playStation) {
    return str::format(playStation ? str::kBlocksCount : str::kPagesCount, std::to_string(units));
}

std::string saveLabel(const std::string& input, const HeldSave& save, bool playStation) {
    const std::string label =
        str::format(str::kSaveOfInput, {input, std::to_string(save.position), save.name,
                                        unitsText(save.units, playStation)});
    // Without an input name the label would start with the separator that follows it. Dropping one
    // character relies on the text beginning with the input and a one-character separator.
    return input.empty() ? label.substr(1) : label;
}

// What decides whether two saves are the same game, as a paste judges it: a PlayStation save's
// first 96 bytes of its title frame, an N64 note's first page.
ConstBytes identityOf(const HeldSave& save, bool playStation) {
    // The result is a view into the save, valid only while the save lives, and the save must be
    // long enough to hold header and identity.
    return playStation ? ConstBytes(save.save).subspan(kMcsHeaderSize, ps::kIdentitySize)
                       : ConstBytes(save.save).subspan(kNoteFileHeaderSize, n64::kPageSize);
}

} // namespace

// The match is exact, so "Raw" is not found.
std::optional<SplitLayout> splitLayoutNamed(std::string_view name) {
    for (const LayoutName& layout : kLayouts)
        if (layout.name == name)
            return layout.layout;
    return std::nullopt;
}

std::string_view splitLayoutNames() {
    return "raw, duckstation, memcardpro, beetle, mister";
}

SplitCards splitPerGame(ConstBytes image, bool playStation, SplitLayout layout) {
    SplitCards split;
    // Paks have a naming convention of their own only on MiSTer; elsewhere they are raw paks.
    if (!playStation && layout != SplitLayout::Mister)
        layout = SplitLayout::Raw;
    const ImageKind kind = databaseKind(playStation);
    const std::vector<HeldSave> saves = savesOf(backupDatabase(image, playStation), kind);

    // Games in the order their first save is listed.
    std::vector<std::string> games;
    // The map sorts by game, which is why the order of first appearance is kept apart in games.
    // Its pointers refer into saves, which must not change while they are in use.
    std::map<std::string, std::vector<const HeldSave*>> byGame;
    for (const HeldSave& save : saves) {
        auto& group = byGame[save.game];
        // Indexing the map creates an empty group, so an empty one means the game is met for the
        // first time.
        if (group.empty())
            games.push_back(save.game);
        group.push_back(&save);
    }
    std::set<std::filesystem::path> taken;
    for (const std::string& game : games) {
        SavePlacer placer(kind);
        for (const HeldSave* save : byGame[game]) {
            const std::string refusal = placer.place(*save);
            if (!refusal.empty()) {
                // Cards already finished for earlier games are dropped as well, so a caller never
                // gets part of a split.
                split.cards.clear();
                split.refusal =
                    str::format(str::kSplitPlacedRefused,
                                {saveLabel(std::string(), *save, playStation), refusal});
                return split;
            }
        }
        // Two games whose names become the same file name get numbered apart.
        const std::string id = fileNameOf(game);
        std::filesystem::path path = cardPath(id, playStation, layout);
        // "A:B" and "A?B" both become "A_B"; the second is tried as "A_B~2", then "A_B~3", until
        // the path is new. The number goes into the ID, before the layout adds its own ending.
        for (int n = 2; taken.count(path); ++n)
            path = cardPath(id + "~" + std::to_string(n), playStation, layout);
        taken.insert(path);
        split.cards.push_back(
            GameCard{path, game, heldImage(placer.database(), kind, 1), int(byGame[game].size())});
    }
    return split;
}

Merged mergeCards(const std::vector<MergeInput>& inputs) {
    Merged merged;
    if (inputs.empty())
        return merged;
    // The first input sets the platform. All inputs are compared with it before any save is read.
    const bool playStation = holdsPlayStationCard(inputs.front().kind);
    for (const MergeInput& input : inputs) {
        if (holdsPlayStationCard(input.kind) != playStation) {
            merged.refusal = str::format(str::kMergeMixedPlatforms,
                                         {inputs.front().name, kindName(inputs.front().kind),
                                          input.name, kindName(input.kind)});
            return merged;
        }
    }
    const ImageKind kind = databaseKind(playStation);
    SavePlacer placer(kind);
    std::vector<std::string> unplaced;
    int unplacedUnits = 0;
    bool notesFull = false;
    // The games of the inputs before this one: saves of one input sat on one card together and
    // may look alike; a game of an earlier input is refused as a paste refuses it.
    std::vector<std::vector<Byte>> earlierGames;
    for (const MergeInput& input : inputs) {
        // This input's identities are gathered here and join earlierGames only after its last
        // save, so its saves are not compared with each other.
        std::vector<std::vector<Byte>> games;
        // A database file keeps its notes; an image is read as a backup of it would hold it.
        const std::vector<Byte> database =
            isDatabase(input.kind)
                ? input.bytes
                : backupDatabase(heldImage(input.bytes, input.kind, input.pakSlot), playStation);
        for (const HeldSave& save : savesOf(database, kind)) {
            const ConstBytes identity = identityOf(save, playStation);
            if (std::any_of(earlierGames.begin(), earlierGames.end(), [&](const auto& game) {
                    return std::equal(game.begin(), game.end(), identity.begin(), identity.end());
                })) {
                merged.refusal =
                    str::format(str::kMergeSameGame, {saveLabel(input.name, save, playStation),
                                                      std::string(str::text(str::kSameGameTwice))});
                return merged;
            }
            // Copied, because the identity is a view into a save that is gone when this input's
            // list ends. A save that finds no room below is recorded too.
            games.emplace_back(identity.begin(), identity.end());
            // Room is tested before placing, so that one save without room does not end the merge:
            // later, smaller ones are still placed and the refusal can name all that are left
            // over.
            const bool room = save.units <= placer.freeUnits() && placer.noteEntryFree();
            if (!room) {
                notesFull = notesFull || !placer.noteEntryFree();
                unplaced.push_back(saveLabel(input.name, save, playStation));
                unplacedUnits += save.units;
                continue;
            }
            const std::string refusal = placer.place(save);
            if (!refusal.empty()) {
                merged.refusal = str::format(str::kMergeSameGame,
                                             {saveLabel(input.name, save, playStation), refusal});
                return merged;
            }
            ++merged.saves;
        }
        earlierGames.insert(earlierGames.end(), games.begin(), games.end());
    }
    if (!unplaced.empty()) {
        std::string list;
        for (const std::string& label : unplaced)
            list += "\n  " + label;
        // When note entries ran out and the leftover saves would fit by size, entries are the
        // cause: 3 pages left over with 20 free. Otherwise the message gives the units needed and
        // the units free after all that fitted was placed.
        merged.refusal =
            notesFull && unplacedUnits <= placer.freeUnits()
                ? str::format(str::kMergeTooManyNotes, list)
                : str::format(str::kMergeNoFit, {unitsText(unplacedUnits, playStation),
                                                 unitsText(placer.freeUnits(), playStation), list});
        // Some saves were placed in the placer, but nothing of it is handed out, so the count goes
        // back to 0.
        merged.saves = 0;
        return merged;
    }
    merged.database = placer.database();
    return merged;
}

} // namespace ombrel::convert
