/*
 * Checks string lookup by number and the filling in of placeholders against literals written out
 * here, so a change to a text listed here has to be made in both places. The lookups text,
 * menuText and statusText are tested apart, because one number can mean something different to
 * each. format starts from a text's id and puts its arguments where numbered marks such as %1
 * stand; its result can in turn be the argument of another format. An id without a text is
 * expected to give an empty result, not an error.
 */
#include "res/StringTable.h"
#include "res/CliTexts.h"
#include "res/HistoryTexts.h"
#include "res/PortTexts.h"
#include <gtest/gtest.h>
#include <string_view>

namespace ombrel::str {
namespace {

// One row of a lookup check, used for two kinds of number: string ids in kTrickyTexts and status
// codes in kStatus.
struct Expected {
    int id;
    std::string_view text;
};

// Texts whose odd spacing, misspellings, embedded quotes and line breaks must survive unchanged.
constexpr Expected kTrickyTexts[] = {
    {57358, "The inserted memory card is new and doesn't conatin any information!"},
    {57652, "Are you sure you want  to DELETE the game save  in the Right Panel (.GME Files)?"},
    {57615, "The memory card has not been formatted and doesn't contain any information!\n Please "
            "click \"OK\" to format the card or click \"Cancel\"  to abort"},
    {57659, "Click \"Start\" to begin the COPY process, otherwise, click  \"Cancel\" to abort this "
            "operation."},
    {57661, "Click \"Start\"  to continue the DUPLICATION process, otherwise, click \"Cancel\" to "
            "exit."},
    {57610, "Memory card not found.\nPlease insert a memory card with Sony format and click "
            "\"Retry\""},
    {57682, "Memory card not found.\n Please insert a memory card with N64 format and click button "
            "\"Retry\".\n\nWarning : Click \"Cancel\" will cause content of memory card become "
            "invalid."},
    {57648, "The target memory card contains some games! \nClick \"OK\" to overwrite it, "
            "otherwise, click \"Cancel\" to cancel this operation. \n\nGames overwritten can not "
            "be recovered!"},
    {57405, "Warning : This software may not work properly with firmware version earlier than "
            "1.10. \n\nPlease refer to \"About Box\" for information about firmware version of the "
            "Vellox being used."},
    {57657, "You can't select ALL the games !"},
    {61205, " Game %1"},
    {57669, "Null"},
    {57667, "Insert another TARGET memory card. Click \"Start\" to begin another duplication "
            "process, otherwise, click \"Cancel\" to exit."},
    {59138, "NUM"},
    {61448, "Click \"Start\" to re-format the memory card.\n\nPlease note that this operation will "
            "erase contents of the memory card."},
};

TEST(StringTable, TrickyTextsAreKeptByteForByte) {
    // EXPECT lets the loop go on after a mismatch, so one run reports every text that differs, and
    // the streamed id tells which row it was.
    for (const auto& e : kTrickyTexts)
        EXPECT_EQ(text(e.id), e.text) << "string " << e.id;
}

TEST(StringTable, UnknownIdsGiveEmptyTexts) {
    // Zero, a negative id and gaps next to used ids: 57670 directly follows 57669, which holds
    // "Null". A lookup by range alone would not pass.
    for (int id : {0, -1, 57343, 57355, 57400, 57600, 57670, 61210, 61219, 99999})
        EXPECT_TRUE(text(id).empty()) << id;
    // With no text there is no mark to fill, so the argument is dropped rather than returned by
    // itself.
    EXPECT_EQ(format(57355, "x"), "");
}

TEST(StringTable, FormatReplacesThePlaceholder) {
    EXPECT_EQ(format(kAlreadyExists, "/saves/a.GME"),
              "/saves/a.GME already exists.\nPlease input another filename.");
    EXPECT_EQ(format(kNoteGame, "2, 3 page(s) used"), " Game 2, 3 page(s) used");
    // One of the two spaces comes from the text and the other from the argument " 7": format does
    // not trim or merge them.
    EXPECT_EQ(format(kGameNull, " 7"), "Game  7, NULL");
    // The argument is the mark itself. Filling has to go on after the inserted text; a search
    // begun again from the start would find %1 each time and never end.
    EXPECT_EQ(format(kReplaceExistingFile, "%1"),
              "%1\nThis file already exists.\n\nReplace existing file?");
    // Texts without a placeholder come back unchanged.
    EXPECT_EQ(format(kReady, "x"), "Ready");
    // A mark inside an argument is the argument's own text, not a place for the next one.
    EXPECT_EQ(format(kHistoryStoppedAt, {"%2", "70"}), "%2 at frame 70");
    // A mark the text holds twice is filled in both places.
    EXPECT_EQ(format(kPortNotInGroup, {"1", "/dev/ttyUSB0", "dialout"}),
              "COM1 /dev/ttyUSB0: permission denied: you are not in the port's group dialout. "
              "Run sudo usermod -aG dialout $USER, then log out and in again.");
}

// Several codes may share a text, as 0x23, 0x40 and 0x41 do, while 42 and 0 have none and give an
// empty one.
TEST(StringTable, StatusCodesMapToTheirTexts) {
    constexpr Expected kStatus[] = {
        {0x20, "Device not recognised"},
        {0x21, "Software problem"},
        {0x22, "Memory card not inserted"},
        {0x23, "Vellox found with memory card inserted"},
        {0x24, "Memory card not recognized"},
        {0x25, "New memory card inserted"},
        {0x26, "Data file error"},
        {0x40, "Vellox found with memory card inserted"},
        {0x41, "Vellox found with memory card inserted"},
        {85, "Memory card not formatted"},
        {255, "Vellox not found"},
        {42, ""},
        {0, ""},
    };
    for (const auto& e : kStatus)
        EXPECT_EQ(statusText(e.id), e.text) << "code " << e.id;
}

TEST(StringTable, MenuTextsAreApartFromStrings) {
    // The & and the run of spaces before the shortcut come back raw. kCmdCopy below has a tab in
    // that place, so neither form may be normalised to the other.
    EXPECT_EQ(menuText(kCmdHelpIndex), "&Index       Shift+F1");
    // The same id asked of the other table: merging the two would lose one of these texts.
    EXPECT_EQ(text(kCmdHelpIndex), "Null");
    EXPECT_EQ(menuText(kCmdHelpContents), "&Contents");
    EXPECT_EQ(menuText(kCmdCopy), "&Copy\tCtrl+C");
    EXPECT_EQ(menuText(kCmdMultiPageCard), "&Used with Massive Memory Card 1440");
    EXPECT_EQ(menuText(kCmdSelectFile), "&Select file");
    EXPECT_TRUE(menuText(57600).empty());
    EXPECT_TRUE(menuText(kProgramTitle).empty());
}

// The lines the programs print where no test run reaches them: the window program's start
// messages, and a status code without a text.
TEST(StringTable, CommandLineLinesNoRunReaches) {
    EXPECT_EQ(format(kProgramMessage, text(kProgramRunningNoAnswer)),
              "ombrel: Ombrel is running already but did not answer; this start ends");
    // Filled from the inside out: the inner format puts the lock failure before "; later starts",
    // then the outer one adds "ombrel: " in front.
    EXPECT_EQ(
        format(kProgramMessage, format(kProgramRunsAlone, "cannot lock /run/ombrel.lock: x")),
        "ombrel: cannot lock /run/ombrel.lock: x; later starts are not handed to this window");
    EXPECT_EQ(format(kProgramCannotLock, {"/run/ombrel.lock", "x"}),
              "cannot lock /run/ombrel.lock: x");
    EXPECT_EQ(format(kProgramCannotListen, {"/run/ombrel", "x"}),
              "cannot listen on /run/ombrel: x");
    // The argument is text, so the caller writes the code in hex before passing it.
    EXPECT_EQ(format(kStatusReport, "0x30"), "status: 0x30");
    EXPECT_EQ(text(kNoPortsFound), "ports: none found");
}

} // namespace
} // namespace ombrel::str
