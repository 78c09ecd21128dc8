#include "res/StringTable.h"
#include <algorithm>
#include <array>
#include <utility>

namespace ombrel::str {
namespace {

struct Entry {
    int id;
    std::string_view text;
};

// Sorted by id.
constexpr Entry kEntries[] = {
    {57344, "Ombrel"},
    {57356, "Please input a filename!"},
    {57380, "Memory Card"},
    {57381, "[Title not in English]"},
    {57382, "Vellox not found"},
    {57383, "Memory card not formatted"},
    {57384, "Device not recognised"},
    {57385, "Software problem"},
    {57386, "Memory card not inserted"},
    {57387, "Memory card not recognized"},
    {57388, "New memory card inserted"},
    {57389, "Vellox found with memory card inserted"},
    {57393, "%1 already exists.\nPlease input another filename."},
    {57405, "Warning : This software may not work properly with firmware version earlier than "
            "1.10. \n\nPlease refer to \"About Box\" for information about firmware version of the "
            "Vellox being used."},
    {57607, "File not found. \nPlease input a file with extension .GME again."},
    {57613, "Middle page of game %1"},
    {57614, "Vellox not found! \nPlease check whether Vellox is connected to a COM port "
            "properly."},
    {57615, "The memory card has not been formatted and doesn\'t contain any information!\n Please "
            "click \"OK\" to format the card or click \"Cancel\"  to abort"},
    {57666, "Last page of game %1"},
    {57669, "Null"},
    {57671, "Game %1, NULL"},
    {57676, "File not found. \nPlease input a file with extension .N64 again."},
    {61204, "123-456-STD"},
    {61205, " Game %1"},
    {61216, "Memory card not recognized.\nPlease click \"Cancel\" and re-insert the memory card to "
            "try again \nor click \"OK\" to format the card."},
    {61218, "Data file error"},
};

constexpr bool sortedById() {
    for (std::size_t i = 1; i < std::size(kEntries); ++i)
        if (kEntries[i - 1].id >= kEntries[i].id)
            return false;
    return true;
}
static_assert(sortedById(), "string table entries must be sorted by id");

constexpr std::pair<int, int> kStatusTexts[] = {
    {0x20, kStatusDeviceNotRecognised}, {0x21, kStatusSoftwareProblem},
    {0x22, kStatusCardNotInserted},     {0x23, kStatusReaderWithCard},
    {0x24, kStatusCardNotRecognized},   {0x25, kStatusNewCard},
    {0x26, kStatusDataFileError},       {0x40, kStatusReaderWithCard},
    {0x41, kStatusReaderWithCard},      {85, kStatusNotFormatted},
    {255, kStatusReaderNotFound},
};

} // namespace

std::string_view text(int id) {
    auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                               [](const Entry& e, int key) { return e.id < key; });
    return it != std::end(kEntries) && it->id == id ? it->text : std::string_view{};
}

std::string format(int id, std::string_view arg) {
    std::string s(text(id));
    if (auto pos = s.find("%1"); pos != std::string::npos)
        s.replace(pos, 2, arg);
    return s;
}

std::string_view statusText(int code) {
    for (auto [c, id] : kStatusTexts)
        if (c == code)
            return text(id);
    return {};
}

} // namespace ombrel::str
