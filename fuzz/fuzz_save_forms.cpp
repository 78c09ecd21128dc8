// A single-save file of any length and contents, read as the import reads it, for either card
// mode and under a name chosen by the input: what it is read as must hold the form's layout, be
// placed into an empty database image without changing the file's length, and come back from the
// devices' form with the same blocks. The first bytes also make a card image that is split per
// game.
#include "FuzzInput.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "convert/PerGameCards.h"
#include "convert/SaveForms.h"
#include "convert/SingleSave.h"
#include "dbfile/GmeNewFile.h"
#include "dbfile/N64FileCreate.h"
#include <algorithm>
#include <string>
#include <vector>

using namespace ombrel;

namespace {

const char* const kNames[] = {"BASLUS-00594GAME", "x.mcs",  "x.psx", "x.PSV",
                              "NSME-01-NAME.raw", "x.note", "x.srm", ""};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const Byte choice = input.takeByte();
    const bool playStation = (choice & 1) != 0;
    const std::string name = kNames[(choice >> 1) % std::size(kNames)];
    // A length of a whole number of blocks (or pages) plus one of the forms' headers, or any.
    const std::size_t headers[] = {0, 54, 128, 0x84, 32};
    const std::size_t unit = (choice & 0x40) ? ps::kBlockSize : n64::kPageSize;
    const std::size_t length = (choice & 0x80) ? input.remaining()
                                               : headers[input.takeByte() % std::size(headers)] +
                                                     unit * (1 + input.takeByte() % 4);
    std::vector<Byte> file(length, 0);
    input.takeInto(file);

    const convert::SaveFileReading reading = convert::readSaveFile(file, name, playStation);
    if (!reading.ok()) {
        fuzz::require(reading.save.empty(), "a refused file gives no save");
        return 0;
    }
    const std::size_t header = reading.playStation ? 128 : 32;
    const std::size_t body = reading.playStation ? ps::kBlockSize : n64::kPageSize;
    fuzz::require(reading.save.size() > header && (reading.save.size() - header) % body == 0,
                  "a save read holds its directory part and whole blocks or pages");

    const convert::ImageKind kind =
        reading.playStation ? convert::ImageKind::GmeDatabase : convert::ImageKind::N64Database;
    const std::vector<Byte> empty =
        reading.playStation ? db::gme::emptyGmeFile() : newN64FileImage();
    const convert::SaveResult placed = convert::placeSave(empty, kind, reading.save, true);
    fuzz::require(!placed.refusal.empty() || placed.bytes.size() == empty.size(),
                  "a placed save keeps the database file's length");

    if (reading.playStation) {
        const convert::SaveFileWriting device = convert::writeSaveFile(reading.save, kind, "x.psx");
        const convert::SaveFileReading back = convert::readSaveFile(device.bytes, "x.psx", true);
        fuzz::require(back.ok() || !back.refusal.empty(), "a device file is read or refused");
        if (back.ok())
            fuzz::require(std::equal(back.save.begin() + 128, back.save.end(),
                                     reading.save.begin() + 128, reading.save.end()),
                          "the devices' form keeps the blocks");
    }

    // The file's first bytes as a whole card or pak, split per game.
    std::vector<Byte> card(playStation ? ps::kCardSize : n64::kPakSize, 0);
    std::copy_n(file.begin(), std::min(file.size(), card.size()), card.begin());
    const convert::SplitCards split =
        convert::splitPerGame(card, playStation, convert::SplitLayout::MemcardPro);
    for (const convert::GameCard& game : split.cards)
        fuzz::require(game.image.size() == card.size(), "every per-game card is a whole card");
    return 0;
}
