/*
 * Turns numeric ids into the texts the program shows, from constant tables built into the program,
 * and fills numbered marks such as %1 in them. Three tables of id and text are sorted by id, which
 * is checked at compile time, because one shared binary search reads them: general texts, menu
 * item texts and menu prompts. A fourth table maps status codes to ids of the general table, so a
 * status text takes two lookups. An id or code without an entry gives an empty text rather than an
 * error. The tables are constant, so calls need no setup and no order among themselves.
 */
#include "res/StringTable.h"
#include "platform/UserInteraction.h"
#include "res/CardSafetyTexts.h"
#include <algorithm>
#include <array>
#include <utility>

namespace ombrel::str {
namespace {

// One row of a text table. The general texts, the menu item texts and the menu prompts share this
// type, so that the order check and the binary search are written once for all three. What the id
// means depends on the table: a string id in the first, a command id in the other two. The same
// number may therefore stand in two tables with different texts, and a caller must ask the
// function that belongs to its kind of id.
struct Entry {
    // The search key, unique and ascending within its table. The ids go beyond 65535 (the last
    // general text is 66157), so a 16-bit type would not hold them: 66157 would wrap to 621 and
    // the order check would fail.
    int id;
    // A view of a string literal, which lives as long as the program, so rows can be built at
    // compile time and the views handed out never dangle. The length is taken up to the first zero
    // byte, so a text cannot hold one in its middle. Long texts are written as several adjacent
    // literals, which the compiler joins with nothing between them; the blank at a break has to
    // stand inside one of the pieces, or two words run together on the screen.
    std::string_view text;
};

// Sorted by id. The texts are kept byte for byte as the program shows them, double blanks and
// misspellings included.
constexpr Entry kEntries[] = {
    {57344, "Ombrel"},
    {57345, "Ready"},
    {57346, "Backup"},
    {57347, "Restore"},
    {57348, "Duplicate"},
    {57349, "Re-Format"},
    {57350, "E-mail"},
    {57351, "Delete"},
    {57352, "Refresh"},
    {57353, "Exit"},
    {57354, "%1\nThis file already exists.\n\nReplace existing file?"},
    {57356, "Please input a filename!"},
    {57357, "Are you sure you want to CANCEL the operation?"},
    {57358, "The inserted memory card is new and doesn't conatin any information!"},
    {57359, "Preparing for COPY operation .....?"},
    {57370, "User Defined"},
    {57372, "Path of e-mail program is not specified properly"},
    {57373, "Select e-mail program"},
    {57375, "Select .GME file"},
    {57376, "Ombrel database file (*.GME)"},
    {57377, "Destination doesn't have enough space to paste the game"},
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
    {57392, ".GME"},
    {57393, "%1 already exists.\nPlease input another filename."},
    {57394, "Fail to change page. Please try again."},
    {57395, "Are you sure you want to exit the Ombrel program?"},
    {57401, "If you cancel the BACKUP operation, the .GME file will not be created. Do you want to "
            "cancel this operation?"},
    {57402, "Are you sure you want to CANCEL the operation?\n\n"
            "Warning : Clicking \"Yes\" will cause the content of the memory card to become "
            "invalid."},
    {57403, "Restore From"},
    {57405, "Warning : This software may not work properly with firmware version earlier than "
            "1.10. \n\nPlease refer to \"About Box\" for information about firmware version of the "
            "Vellox being used."},
    {57406, "&Create new .GME file"},
    {57407, "&Select .GME file"},
    {57408, "&Create new .N64 file"},
    {57409, "&Select .N64 file"},
    {57605, "Select New Game"},
    {57606, "Game File (*.GME)"},
    {57607, "File not found. \nPlease input a file with extension .GME again."},
    {57608, "Restore Error"},
    {57610, "Memory card not found.\nPlease insert a memory card with Sony format and click "
            "\"Retry\""},
    {57611, "Error is found while reading memory card!"},
    {57612, "Are you sure you want to RESTORE data from the .GME file to the memory card?\n"
            "All previous information stored on the memory card will be deleted."},
    {57613, "Middle page of game %1"},
    {57614, "Vellox not found! \nPlease check whether Vellox is connected to a COM port "
            "properly."},
    {57615, "The memory card has not been formatted and doesn't contain any information!\n Please "
            "click \"OK\" to format the card or click \"Cancel\"  to abort"},
    {57639, "Are you sure you want to Re-Format the memory card?\n"
            "All the data in the inserted memory card will be erased!"},
    {57646, "Insert the SOURCE memory card."},
    {57647, "Insert the TARGET memory card."},
    {57648, "The target memory card contains some games! \nClick \"OK\" to overwrite it, "
            "otherwise, click \"Cancel\" to cancel this operation. \n\n"
            "Games overwritten can not be recovered!"},
    {57651, "Are you sure you want to DELETE the game save in the Left Panel (Memory Card)?"},
    {57652, "Are you sure you want  to DELETE the game save  in the Right Panel (.GME Files)?"},
    {57655, "The selected folder contains valid information. Click \"OK\" to overwrite it, "
            "otherwise, click \"Cancel\"."},
    {57656, "Preparing for PASTE operation .....?"},
    {57657, "You can't select ALL the games !"},
    {57658, "Sorry! Your selected item contains NULL game.\nPlease select another item"},
    {57659, "Click \"Start\" to begin the COPY process, otherwise, click  \"Cancel\" to abort "
            "this operation."},
    {57660, "Reading ..."},
    {57661, "Click \"Start\"  to continue the DUPLICATION process, otherwise, click \"Cancel\" to "
            "exit."},
    {57662, "Writing ..."},
    {57663, "Duplication process completed."},
    {57666, "Last page of game %1"},
    {57667, "Insert another TARGET memory card. Click \"Start\" to begin another duplication "
            "process, otherwise, click \"Cancel\" to exit."},
    {57668, "The same game can't be copied more than once."},
    {57669, "Null"},
    {57671, "Game %1, NULL"},
    {57672, "Please insert the same memory card and click \"Retry\""},
    {57674, "Memory card not found.\nPlease insert a memory card with N64 format and click button "
            "\"Retry\""},
    {57676, "File not found. \nPlease input a file with extension .N64 again."},
    {57679, "Memory card not found.\nPlease insert a memory card with Sony format and click "
            "\"Retry\".\n\nWarning : Click \"Cancel\" will cause content of memory card become "
            "invalid."},
    {57682, "Memory card not found.\n Please insert a memory card with N64 format and click button "
            "\"Retry\".\n\nWarning : Click \"Cancel\" will cause content of memory card become "
            "invalid."},
    {57683, "Memory card not found.\nPlease insert a memory card with Sony format."},
    {57684, "Memory card not found.\nPlease insert a memory card with N64 format."},
    {57685, "Are you sure you want  to DELETE the game save  in the Right Panel (.N64 Files)?"},
    {57686, "The memory card has not been formatted!"},
    {57687, "File not found. \nPlease input a file with extension .N64 again."},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {61204, "123-456-STD"},
    {61205, " Game %1"},
    {61206, "Game File (*.N64)"},
    {61207, ".N64"},
    {61208, "If you cancel the BACKUP operation, the .N64 file will not be created. Do you want to "
            "cancel this operation?"},
    {61209, "Select New Game"},
    {61211, "Select .N64 file"},
    {61212, "Ombrel database file (*.N64)"},
    {61213, "Are you sure you want to RESTORE data from the .N64 file to the memory card?\n"
            "All previous information stored on the memory card will be deleted."},
    {61215, "No more game save can be copied because N64 allows 16 game save only"},
    {61216, "Memory card not recognized.\nPlease click \"Cancel\" and re-insert the memory card to "
            "try again \nor click \"OK\" to format the card."},
    {61218, "Data file error"},
    {61250, "Unreadable block%1"},
    {61251, "Unreadable page%1"},
    {61260, "Memory card ID area damaged"},
    {61261, "Memory card damaged: game saves share pages"},
    {61400, "&Memory Card"},
    {61401, "&Change Page"},
    {61402, "&Edit"},
    {61403, "&Data File"},
    {61404, "&Help"},
    {61405, "Ombrel Help"},
    {61410, "About Ombrel"},
    {61411, "Vellox Firmware Version :"},
    {61412, "Ombrel Version :"},
    {61413, "1.10.950"},
    {61430, "Notes Editing"},
    {61431, "&OK"},
    {61432, "&Cancel"},
    {61433, "Memory card could not be read completely"},
    {61434, "No database file chosen: Data File, Select file or Create new file"},
    // Backup, Restore, Re-Format and Duplicate dialogs.
    {61440, "Backup Memory Card"},
    {61441, "Restore Memory Card"},
    {61442, "Re-Format Memory Card"},
    {61443, "Duplicate Memory Card"},
    {61444, "&Start"},
    {61445, "&Browse ..."},
    {61446, "Backup to:"},
    {61447, "Restore from:"},
    {61448, "Click \"Start\" to re-format the memory card.\n\nPlease note that this operation will "
            "erase contents of the memory card."},
    // Jump Relative dialog of the page commands.
    {61460, "Jump Relative"},
    {61461, "Number of pages:"},
    {61462, "&Forward"},
    {61463, "&Backward"},
    {61464, "&Cancel"},
    {61465, "&Help"},
    {61466, "Please enter an integer between 1 and 64."},
    // E-mail dialog; the e-mail programs of this desktop in the client list.
    {61470, "E-mail"},
    {61471, "E-Mail client:"},
    {61472, "Run:"},
    {61473, "Browse ..."},
    {61474, "&Launch"},
    {61475, "Desktop e-mail program"},
    {61476, "Thunderbird"},
    {61477, "Evolution"},
    {61478, "KMail"},
    {61479, "Program (*)"},
    {61502, "%1\nThe file is too short: it does not hold every used block of a memory card. "
            "Nothing has been written to the memory card."},
    {61510, "The Vellox reported a failure while transferring frame %1 of the memory card.\n"
            "The operation was stopped."},
    {61511, "The Vellox reported a failure while transferring page %1 of the controller pak.\n"
            "The operation was stopped."},
    {61512, "No card in the reader: waiting for it, %1 s at most."},
    {61513, "Another card is in the reader: waiting for the card the operation began with."},
    {61514, "A card is in the reader again: going on."},
    {61515, "The Vellox does not answer: waiting for it."},
    {61516, "No card to go on with after %1 s of waiting (--wait): Cancel."},
    {61517, "%1 left"},
    {62100, "%1\nThis file does not exist."},
    {62101, "%1\nThis is a folder, not a file."},
    {62102, "%1\nYou have no permission to use this file or its folder."},
    {62103, "%1\nThis file is too large to be a database file."},
    {62104, "%1\nThis file could not be read."},
    {62105, "%1\nThe file could not be created in its folder. Nothing was changed."},
    {62106, "%1\nThe file could not be written. Nothing was changed."},
    {62107, "%1\nThe file could not be saved. Nothing was changed."},
    {62108, "%1\nThis file does not have the size of a database file. Nothing was changed."},
    {62110, "The operation was stopped: there was not enough memory to carry it on."},
    {62111, "The operation was stopped by an unexpected error:\n%1"},
    {62120, "The reader is busy with another operation.\nTry again when it has finished."},
    {62121, "Copying ..."},
    {62122, "Deleting ..."},
    {62123, "Preparing for Undelete ..."},
    {62124, "%1\nThe game save was deleted in this database file, which is no longer the current "
            "file. Nothing was undeleted."},
    {62125, "The game save was deleted while the reader served the other kind of card. Nothing "
            "was undeleted."},
    {62126, "The memory card in the reader is not the one the game save was deleted from. "
            "Nothing was undeleted."},
    {62127, "[Title Not Copied]"},
    {62128, "%1\nThe game save cannot be written there: this is not a file on this computer."},
    {64100, "something else"},
    {64101, "a PlayStation database file (.GME)"},
    {64102, "an N64 database file (.N64)"},
    {64103, "a raw PlayStation card image"},
    {64104, "a PSP/Vita card"},
    {64105, "a raw N64 pak image"},
    {64106, "four N64 paks in one file"},
    {64107, "a combined emulator save file"},
    {64110, "%1 bytes, the size of no card, pak or database file"},
    {64111, "131072 bytes, but frame 0 does not begin \"MC\" and no pak's ID block or inode "
            "table holds: neither a PlayStation card nor four paks"},
    {64112, "%1 bytes, but no pak's ID block or inode table holds"},
    {64113, "131200 bytes, but no PSP/Vita card header"},
    {64114, "%1 bytes, a single save; use save-import to place it into a database file"},
    {64120, "no kind of card or pak file has the extension \"%1\""},
    {64121, "PSP/Vita cards carry a signature that cannot be made here; they are read only"},
    {64122, "combined emulator save files are read only; write a .mpk or .pak file"},
    {64123, "the input holds a PlayStation card, which cannot be written as an N64 file"},
    {64124, "the input holds an N64 pak, which cannot be written as a PlayStation file"},
    {64125, "--pak must be 1, 2, 3 or 4"},
    {64130, "%1 is not a card, pak or database file: %2"},
    {64131, "cannot write %1: %2"},
    {64132, "%1 already exists; add --yes to replace it"},
    {64133, "The notes of %1 are not carried into the image."},
    {64136, "%1 (%2) -> %3 (%4)"},
    {64140, "there is no save at position %1"},
    {64141, "the file is not %1 of its layout's size; use convert first"},
    {64142, "%1 bytes: not a .mcs or .note save"},
    {64143, "a PlayStation save cannot go into an N64 database file"},
    {64144, "an N64 note cannot go into a PlayStation database file"},
    {64145, "%1 is not a listing position"},
    {64150, "the file is %1 bytes, not the %2 bytes of its layout; it holds %3; use convert"},
    {64152, "header: state mirror of frame 0 is %1, the card's header frame begins %2"},
    {64153, "block %1: header state mirror %2, directory state %3"},
    {64154, "block %1: header link mirror %2, directory link %3"},
    {64155, "block %1: directory checksum %2, should be %3"},
    {64156, "block %1: link %2 points outside blocks 1..15"},
    {64157, "block %1: link points into block %2, which is free or another save's"},
    {64158, "block %1: the save of block %2 ends here without a last-block state"},
    {64159, "block %1: state %2, but no save's chain reaches it"},
    {64160, "ID block: checksum A is %1, its words sum to %2"},
    {64161, "ID block: second checksum B is %1, should be %2 (0xFFF2 - A)"},
    {64162, "ID block: the copy at page-0 byte %1 differs from the primary block"},
    {64163, "inode table on page %1: checksum %2, should be %3"},
    {64164, "inode table: the copy on page 2 differs from page 1"},
    {64165, "note entry %1: its chain reaches page %2, outside pages 5..127"},
    {64166, "note entry %1: its chain reaches page %2, which is marked free"},
    {64167, "note entries %1 and %2 both hold page %3"},
    {64170, "%1: no inconsistency found"},
    {64171, "%1 is left as it was: repair cannot mend these findings without guessing:"},
    {64172, "%1: %2 finding(s) repaired"},
    {64173, "%1: repair %2 finding(s)?"},
    {64174, "%1: nothing to repair"},
    {64175, "warning: %1 is %2 bytes, not a database file of its layout: it holds %3; use "
            "\"ombrel-cli convert\" to make a database file of it"},
    {64176, "warning: %1 is not a database file of its layout: %2"},
    {64177, "header byte 20 (restore mark) is %1, not 0x01: Restore writes nothing of the image "
            "to a card"},
    {64178, "note: header %1 (%2): %3 where a new file has %4; nothing reads this field"},
    {64179, "signature"},
    {64180, "reserved"},
    {64181, "version"},
    {64200, "&Tools"},
    {64201, "&Convert image..."},
    {64202, "&Export save..."},
    {64203, "&Import save..."},
    {64204, "C&heck file"},
    {64205, "&Repair file"},
    {64206, "Convert a card or pak image between database files and the files of other programs"},
    {64207, "Write the selected save of the file panel to a single-save file"},
    {64208, "Place a .mcs or .note save into the current database file"},
    {64209, "Check the current database file for inconsistencies"},
    {64210, "Repair what the check finds in the current database file"},
    {64211, "Convert From"},
    {64212, "Convert To"},
    {64213, "Export Save"},
    {64214, "Import Save"},
    {64215, "All files (*)"},
    {64216, "Single save (*.mcs *.ps1);;Cheat and save devices (*.psx *.mcb *.mcx *.pda);;"
            "Raw blocks (*)"},
    {64217, "Single note (*.note);;Raw pages (*)"},
    {64218, "Single saves (*.mcs *.ps1 *.psx *.mcb *.mcx *.pda *.psv *.PSV *.note *.raw *.srm);;"
            "All files (*)"},
    {64219, "Database files (*.GME *.N64);;Card images (*.mcr *.mcd *.mc *.bin *.ddf *.vm1 "
            "*.srm);;Pak images (*.mpk *.pak);;All files (*)"},
    {64220, "Select a save in the file panel first."},
    {64221, "The save is written to %1."},
    {64222, "Place the save of %1 into %2?"},
    {64223, "%1 holds %2.\nConvert it into a new database file?"},
    {64224, "%1 holds %2, which does not go into a database file of the current card mode."},
    {64225, "The save of %1 is placed into %2."},
    {64226, "This file fails the check: %1 finding(s)."},
    {64227, "Repair"},
    {64228, "%1: %2 finding(s):"},
    {64229, "New Database File"},
    {64230, "Choose Pak"},
    {64231, "%1 holds four paks. Which one is converted?"},
    {64232, "Pak %1"},
    {64300, "Nothing has been copied that could be pasted. Copy a game save first, then paste it."},
    {64306, "a PlayStation save cannot go onto an N64 controller pak"},
    {64307, "an N64 note cannot go onto a PlayStation memory card"},
    {65000, "No serial port was found on this system. Connect the reader, or name its port "
            "with --port DEVICE."},
    {65001, "COM%1 %2: no such device (an adapter that was unplugged, or a wrong name)."},
    {65002, "COM%1 %2: permission denied: you are not in the port's group %3. Run "
            "sudo usermod -aG %3 $USER, then log out and in again."},
    {65003, "COM%1 %2: permission denied: you were added to the port's group %3 after this "
            "session began. Log out and in again."},
    {65004, "COM%1 %2: permission denied: you may not read and write this port."},
    {65005, "COM%1 %2: busy: %3 has it open. Close that program, then try again."},
    {65006, "COM%1 %2: busy: another program has it open. Close it, then try again."},
    {65007, "COM%1 %2: no device behind it (a built-in port without hardware)."},
    {65008, "COM%1 %2: cannot be opened: %3"},
    {65009, "COM%1 %2: no answer. Is the reader connected to this port and powered?"},
    {65010, "COM%1 %2: no answer, and %3 has it open too and may be taking the reader's "
            "answers. Close that program, then try again."},
    {65011, "COM%1 %2: a device answered, but the handshake with it failed."},
    {65012, "COM%1 %2: the reader answered."},
    {65013, "A USB-serial adapter is plugged in but has no serial port (%1): brltty, the "
            "braille display daemon, is running and has claimed it. Without a braille display: "
            "sudo apt-get remove brltty, then unplug the adapter and plug it in again."},
    {65014, "A USB-serial adapter is plugged in but has no serial port (%1): its port appeared "
            "and vanished, or no driver took it. Unplug it and plug it in again."},
    {65015, "brltty, the braille display daemon, is running: it claims some USB-serial adapters "
            "(CH340, CH341, some CP210x) as soon as they are plugged in. Without a braille "
            "display: sudo apt-get remove brltty, then plug the adapter in again."},
    {65100, "Copied \"%1\" from the memory card"},
    {65101, "Copied \"%1\" from %2"},
    {65102, "Pasted \"%1\" onto the memory card"},
    {65103, "Pasted \"%1\" into %2"},
    {65104, "Deleted \"%1\" from the memory card"},
    {65105, "Deleted \"%1\" from %2"},
    {65106, "Undeleted \"%1\" on the memory card"},
    {65107, "Undeleted \"%1\" in %2"},
    {65108, "%1\nThe data folder could not be made: database files cannot be kept there until "
            "it can."},
    {65109, "The game save cannot be dragged out of the file panel: %1"},
    {65110, "no folder could be made for the file"},
    {65200, "&Paste '%1'\tCtrl+V"},
    {65201, "Page %1"},
    {65202, "Page unknown"},
    {65203, "Counted from the page the card showed when it went in: the Vellox does not tell the "
            "page. After a fast move, or a move back past the first page, the page is unknown."},
    {65204, "%1%"},
    {65300, "The memory card did not keep what was written to frame %1 (%2): it still reads back "
            "otherwise after being written again.\nThe operation has stopped."},
    {65301, "The controller pak did not keep what was written to page %1 (%2): it still reads "
            "back otherwise after being written again.\nThe operation has stopped."},
    {65302, "the directory of the card"},
    {65303, "note %1"},
    {65304, "no game save"},
    {65305, "The memory card in the Vellox does not answer for frame %1.\nClick \"Retry\" to try "
            "again."},
    {65306, "The controller pak in the Vellox does not answer for page %1.\nClick \"Retry\" to "
            "try again."},
    {65307, "%1\nThis is not a regular file (it is a pipe, a device or a socket), so it is not "
            "read or written."},
    {65308, "%1\nAnother program changed this file after it was read, so nothing was changed. "
            "Try again on the file as it is now."},
    {65309, "%1\nThis file is not marked to be restored (byte 20 of its header holds %2, not 1), "
            "so nothing would be written. Nothing was written to the memory card."},
    {65310, "%1\nThe header of this file marks every block free, while its directory lists game "
            "saves: only the directory would be written, without the saves. Nothing was written to "
            "the memory card."},
    {65311, "Error is found while writing memory card!"},
    {65312, "%1\nThis is a link to a file that does not exist. No file is created where it "
            "points."},
    {65313, "&Read Back Whole-Card Writes"},
    {65314, "Restore, Re-Format and Duplicate read back every frame they write and write again "
            "what the card did not keep; it about doubles their time"},
    {65315, "Reading back what was written added %1 s."},
    {65316, "Reading back what was written added %1 s (--no-verify leaves it out)."},
    {65317, "page %1 is in use in the inode table but no note holds it: its space is lost; the "
            "repair frees it"},
    {65318, " Blocks used by no game save=%1"},
    {65319, " Pages used by no note=%1"},
    {65320, " The inode table and its copy differ"},
    {65321, "Space is used by no game save"},
    {65322, "The paste stopped while the directory of the memory card was written. The entries "
            "already written were put back as they were, so the card lists as it did before the "
            "paste."},
    {65400, "%1\nThe history of changes could not record this change, so nothing was changed. "
            "Free some disk space, or turn on the setting to go on without history."},
    {65410, "Paste"},
    {65411, "Delete"},
    {65412, "Undelete"},
    {65413, "Restore"},
    {65414, "Re-format"},
    {65415, "Duplicate"},
    {65416, "Note edit"},
    {65417, "Repair"},
    {65418, "Import"},
    {65419, "Backup"},
    {65420, "Undo"},
    {65421, "Redo"},
    {65422, " of '%1'"},
    {65423, " onto the card"},
    {65424, " in %1"},
    {65425, "&Undo %1"},
    {65426, "&Redo %1"},
    {65427, "Undo %1?\nWhat the change overwrote is written back."},
    {65428, "Redo %1?\nWhat the change wrote is written again."},
    {65429, "Undone: %1."},
    {65430, "Redone: %1."},
    {65431, "%1 is not undone: %2 no longer holds what the change wrote; it was changed since. "
            "Nothing was written. What the change overwrote can be saved as a file with "
            "\"history export\"."},
    {65432, "%1 is not redone: %2 no longer holds what the undo left; it was changed since. "
            "Nothing was written."},
    {65433, "%1 cannot be taken back or redone: what it kept is no longer in the history."},
    {65434, "%1: the file could not be written. Nothing was changed."},
    {65435, "There is no change to undo."},
    {65436, "There is no change to redo."},
    {65437, "There is no change numbered %1 in the history."},
    {65438, "An interrupted change is in the history: %1 (record %2, %3). "
            "\"ombrel-cli undo %4\" takes it back."},
    {65439, "%1 record(s) removed; the history keeps %2 bytes."},
    {65440, "What record %1 kept is saved as %2."},
    {65441, "Record %1 kept no card or file."},
    {65442, "The history of changes cannot be used: %1"},
    {65444, "The change was not made: the history of changes could not record it (%1). Free "
            "some disk space, or turn on the setting to go on without history."},
    {65445, "%1 is not taken back or redone: the card in the reader is not the card the change "
            "left. Nothing was written. What the change kept can be saved as a file with "
            "\"history export\"."},
    {65446, "%1 is not taken back or redone: the card was changed since; a frame the change "
            "wrote no longer holds what it wrote. Nothing was written. What the change kept can "
            "be saved as a file with \"history export\"."},
    {65447, "The copy of the card that is kept before it is overwritten could not be made: frame "
            "%1 does not read. Click \"OK\" to write the card without a copy, or \"Cancel\" to "
            "leave it as it is."},
    {65448, "&Keep a copy of the card first (adds about %1 s)"},
    {65449, " on the card"},
    {65450, "%1 was interrupted before it could record how far it got. Undoing it writes back "
            "everything it kept onto the card in the reader. Is that card the one it was made "
            "on?"},
    {65460, "frame %1 does not read"},
    {65461, "page %1 does not read"},
    {65462, "half-capacity card: frames 512 to 1023 repeat frames 0 to 511, so the card holds "
            "64 KB, not the 128 KB it claims; a write to block 8 or beyond lands on blocks 0 to 7 "
            "and destroys the directory"},
    {65463, "This memory card holds only half of what it claims (a half-capacity clone): its "
            "frames 512 to 1023 repeat frames 0 to 511. The write would reach beyond its real "
            "capacity and overwrite the directory, so nothing was written."},
    {65464, "The card check found nothing wrong."},
    {65465, "The card check found %1 thing(s) wrong:"},
    {65466, "Check &Card"},
    {65467, "Read the whole memory card and list what does not read, directory faults and a "
            "card that holds only half of what it claims"},
    {65470, "&Undo"},
    {65471, "&Redo"},
    {65472, "&History..."},
    {65473, "History of Changes"},
    {65474, "Time (UTC)"},
    {65475, "What"},
    {65476, "Where"},
    {65477, "Title"},
    {65478, "State"},
    {65479, "&Undo back to here"},
    {65480, "&Save as database file..."},
    {65481, "Undo it now?"},
    {65482, "Save what the change kept as a database file instead?"},
    {65500, "%1 bytes: no single PlayStation save (a .mcs, .ps1, .psx, .mcb, .mcx, .pda, "
            ".PSV or raw-block save holds 1 to 15 blocks of 8192 bytes after a header of 128, "
            "54, 132 or no bytes)"},
    {65501, "%1 bytes: no single N64 note (a .note holds 32 bytes marked CA FE at bytes 6 and "
            "7, then 1 to 123 pages of 256 bytes; raw pages hold the pages alone)"},
    {65502, "%1 bytes, the size of a %2, but its first block does not begin \"SC\" at byte %3"},
    {65503, "a PS2 save of the PS3 (.PSV); only PlayStation saves are taken"},
    {65504, "a PS3 save (.PSV) whose header gives %1 bytes of save for the %2 bytes it holds"},
    {65505, "%1 bytes: %2, not a single save; convert it or restore it"},
    {65506, "%1 bytes: a PS2 memory card, which this program does not serve"},
    {65507, "%1 bytes: a whole PlayStation card behind a 256-byte header, not a single save"},
    {65508, "%1: raw blocks keep the save's directory name in the file's name, and this name "
            "is none (name the file after it, as BASLUS-00594GAME)"},
    {65509, "%1: raw pages keep the note's game code and publisher code in the file's name "
            "(name the file as NSME-01 or NSME-01-NAME, or use a .note file)"},
    {65510, ".mcs save"},
    {65511, "save of a cheat or save device (.psx, .mcb, .mcx, .pda)"},
    {65512, "raw-block save"},
    {65513, "PS3 save (.PSV)"},
    {65514, ".note save"},
    {65515, "raw-page note"},
    {65516, "a .PSV save carries the PS3's signature, which cannot be made here; .PSV files "
            "are read only (write .mcs, .psx or raw blocks)"},
    {65517, "no single PlayStation save is written as \"%1\" (write .mcs, .ps1, .psx, .mcb, "
            ".mcx, .pda, or raw blocks under another name)"},
    {65518, "no single N64 note is written as \"%1\" (write .note, or raw pages under another "
            "name)"},
    {65519, "%1 bytes, the size of a .mcs save, but its byte 0 is %2, not a first block's 81, "
            "and its first block does not begin \"SC\""},
    {65520, "North America"},
    {65521, "Europe"},
    {65522, "Japan"},
    {65523, "a .PSV file of neither a PlayStation nor a PS2 save (%1 at 0x38, %2 at 0x3C)"},
    {65524, "%1, %2"},
    {65525, "%1  [%2]"},
    {65526, "%1 block(s)"},
    {65527, "%1 page(s)"},
    {65528, "%1 #%2 %3 (%4)"},
    {65530, "Nothing is written: these saves do not fit; they need %1, and %2 are left:%3"},
    {65531, "Nothing is written: a pak holds 16 notes, and these do not fit:%1"},
    {65532, "Nothing is written: %1 cannot be placed: %2"},
    {65533, "Nothing is written: %1 holds %2, but %3 holds %4; the cards merged must be of one "
            "card mode"},
    {65535, "unknown layout %1; the layouts are %2"},
    {65536, "%1 holds no saves to split"},
    {65537, "%1 per-game cards written in %2"},
    {65538, "These files exist already:\n%1\nReplace them?"},
    {65539, "%1 saves of %2 cards put into %3"},
    {65540, "%1 cannot go onto its game's card: %2"},
    {65541, "%1 is a card image: the notes of the database files are not carried into it."},
    {65550, "&Split into Per-Game Cards..."},
    {65551, "Write one card image per game, named and placed for an emulator or card device"},
    {65552, "&Merge Cards..."},
    {65553, "Put the saves of several cards into one card image or database file"},
    {65554, "Split into Per-Game Cards"},
    {65555, "Which card is split into one card per game?"},
    {65556, "The memory card in the reader"},
    {65557, "The current database file %1"},
    {65558, "A card image or database file..."},
    {65559, "Where do the per-game cards go? (for the game ID SLUS-00594)"},
    {65560, "Raw card images: SLUS-00594.mcd"},
    {65561, "DuckStation, per game by serial: SLUS-00594_1.mcd"},
    {65562, "MemCard PRO, sd2psX and kin: SLUS-00594/SLUS-00594-1.mcd"},
    {65563, "Beetle PSX (RetroArch), first card: SLUS-00594.srm"},
    {65564, "MiSTer PSX core: SLUS-00594.sav"},
    {65565, "Raw paks, by the notes' game code: NSME.mpk"},
    {65566, "MiSTer N64 core, controller 1: NSME_1.cpk"},
    {65567, "Split into Per-Game Cards: the folder for the cards"},
    {65568, "Merge Cards: the cards to merge"},
    {65569, "Merge Cards: the card image or database file made"},
    {65570, "Cards and database files (*.GME *.gme *.N64 *.n64 *.mcd *.mcr *.mc *.bin *.ddf *.srm "
            "*.vm1 *.vmp *.VMP *.sav *.mpk *.pak *.cpk);;All files (*)"},
    {65571, "Database file (*.GME);;Card image (*.mcd *.mcr *.mc *.bin *.srm)"},
    {65572, "Database file (*.N64);;Pak image (*.mpk *.pak)"},
    {65600, "%1 holds %2, which does not go onto a card of the current card mode."},
    {65601, "Card images (*.mcd *.mcr *.mc *.bin *.ddf *.srm *.vm1 *.vmp *.VMP *.sav);;"
            "All files (*)"},
    {65602, "Pak images (*.mpk *.pak *.cpk *.srm);;All files (*)"},
    {65603, "%1 holds four paks. Which one is taken?"},
    {65650, "begun"},
    {65651, "done"},
    {65652, "stopped"},
    {65653, "undone"},
    {65654, "%1 at frame %2"},
    {65655, "%1 card"},
    {65750, " page %1"},
    {65751, "Record %1 is no stopped restore that can be finished where it stopped."},
    {65752, "Finished %1 from frame %2."},
    {65753, "Finish it from frame %1 instead, onto the same card?"},
    {65754, "Finish %1 from frame %2? It goes only onto the card it stopped on."},
    {65755, "History Se&ttings..."},
    {65756, "History Settings"},
    {65757, "&Go on without history when a change cannot be recorded"},
    {65758, "&Size cap of the kept data (MB):"},
    {65800, "the folder %1 for the history of changes could not be made: %2"},
    {65801, "What was written stands, but history record %1 could not be finished: %2\nThe "
            "history shows it as begun."},
    {65802, "The oldest records could not be removed to keep the history of changes within "
            "its size cap: %1"},
    {65803, "What was written stands, but history record %1 could not be marked %2: %3"},
    {65804, "What was written stands, but the save's title could not be added to history "
            "record %1: %2"},
    {65805, "Nothing was changed, but history record %1 of the change could not be removed: "
            "%2\nThe history shows it as begun."},
    {65810, "%1  %2  %3  %4%5  %6%7"},
    {65811, "  '%1'"},
    {65812, "  (record %1)"},
    {65870, "US"},
    {65871, "EU"},
    {65872, "JP"},
    {65873, "%1 %2"},
    {65874, "&Finish where it stopped..."},
    {65900, "The paste stopped on the game save it was to replace, so part of that save may "
            "already be overwritten. The history of changes kept it as it was: Edit > Undo (or "
            "\"ombrel-cli undo\") puts it back."},
    {65901, "The paste stopped on the game save it was to replace, so part of that save may "
            "already be overwritten. The history of changes did not keep it: it cannot be put "
            "back."},
    {65950, "ombrel-cli: %1"},
    {65951, "no command given"},
    {65952, "unknown command %1"},
    {65953, "wrong number of arguments for %1"},
    {65954, "unknown option %1"},
    {65955, "--port needs a device"},
    {65956, "--virtual= needs an image file"},
    {65957, "--wait needs a number of seconds, 0 to 86400"},
    {65958, "--pak needs a pak number 1 to 4"},
    {65959, "--layout needs a layout name"},
    {65960, "page takes next, previous, fast-forward, fast-backward or jump N (N from -64 to 64, "
            "not 0)"},
    {65961, "merge takes an output and at least one input"},
    {65962, "history takes nothing, prune, export ID FILE, or resume ID"},
    {65963, "history export: ID is a record number"},
    {65964, "history resume: ID is a record number"},
    {65965, "undo: ID is a record number"},
    {65966, "page: an N64 pak has no pages to change"},
    {65967, "the card image is not one the virtual reader takes"},
    {65968, "port: %1\nmode: %2\nfirmware: %3"},
    {65969, "status: %1"},
    {65970, "status: %1 %2"},
    {65971, "ports:%1"},
    {65972, "ports: none found"},
    {65973, "unreadable directory frame %1"},
    {65974, "unreadable frame %1"},
    {65975, "unreadable page %1"},
    {65976, "  unreadable: %1"},
    {65977, "  directory: %1"},
    {65978, "  half-capacity: %1"},
    {65979, "status bar: %1"},
    {65980, "OK"},
    {65981, "Cancel"},
    {65982, "Yes"},
    {65983, "No"},
    {65984, "Retry"},
    {65985, "Abort"},
    {65986, "Ignore"},
    {65990, "usage: ombrel-cli [--port DEVICE]... [--virtual[=IMAGE]] [--yes] [--wait SECONDS] "
            "[--verbose] [--json] [--pak N] [--four-paks] [--layout NAME] [--no-snapshot] "
            "[--no-verify] COMMAND [ARGS]"},
    {65991, "commands:"},
    {66050, "%1 stopped before its end: the card holds part of what it was to write, and the "
            "restore stays stopped."},
    {66051, "%1 was not finished: nothing was written, and the restore stays stopped."},
    {66052, "Finishing %1 from frame %2, onto the card it stopped on."},
    {66100, "find the reader; print its port, card mode and firmware"},
    {66101, "print the reader's status code and its text"},
    {66102, "print the listing of the inserted card"},
    {66103, "move a multi-page card's page (N: -64..64, not 0); list it"},
    {66104, "print the listing of a .GME or .N64 file, or of a card or pak image"},
    {66105, "create an empty .GME or .N64 file (never overwrites)"},
    {66106, "copy the whole card into a .GME or .N64 file"},
    {66107, "write the card image of a .GME or .N64 file, or a card or pak image,\n"
            "to the card"},
    {66108, "re-format the card (asks first when it holds a format)"},
    {66109, "list every inconsistency of a .GME or .N64 file"},
    {66110, "mend what file-check finds, where no guess is needed"},
    {66111, "convert between database files and card or pak images"},
    {66112, "write a save of a database file (or the card); OUT's extension picks the form:\n"
            ".mcs .ps1, .psx .mcb .mcx .pda, .note, any other raw"},
    {66113, "place a single save into a database file (or onto the card): .mcs .ps1,\n"
            ".psx .mcb .mcx .pda, .PSV, .note or raw, told by its bytes"},
    {66114, "copy a save between the card and database files, over a save or into free room"},
    {66115, "delete a save on the card or in a database file (asks first)"},
    {66116, "list the changes made (newest first); prune to the size cap; save what a\n"
            "record kept; finish a stopped restore where it stopped (asks first)"},
    {66117, "take back the newest change, or every change back to record ID (asks first)"},
    {66118, "make the change the newest undo took back again (asks first)"},
    {66119, "read the whole card and list unreadable frames, directory faults and half capacity"},
    {66120, "one card per game from the card, a database file or an image, into FOLDER as\n"
            "--layout names them (asks before replacing files)"},
    {66121, "the saves of cards, images or database files of one card mode into one card\n"
            "image or database file (all or nothing)"},
    {66122, "a serial device to search (repeatable; COM1, COM2, ...)"},
    {66123, "use a virtual reader with the three-page demo card or IMAGE"},
    {66124, "answer every question with Yes/OK"},
    {66125, "with --yes: how long to wait for a pulled or changed card in one\n"
            "operation, asking its status 4 times a second (default 30);\n"
            "then answer Cancel. 0 cancels at the first question"},
    {66126, "show the ports tried and the status reports"},
    {66127, "restore, format: do not read back what is written (about half\n"
            "the time; a write the card did not keep goes unnoticed)"},
    {66128, "list, page, file-list, file-check, history, card-check: print\n"
            "one JSON document"},
    {66129, "convert, split, merge, restore, file-list: read (or write) pak N\n"
            "of four, 1 to 4 (default 1)"},
    {66130, "convert: a .mpk or .pak output holds four paks"},
    {66131, "split: where the per-game cards go, for game ID SLUS-00594:\n"
            "raw SLUS-00594.mcd (the default), duckstation SLUS-00594_1.mcd,\n"
            "memcardpro SLUS-00594/SLUS-00594-1.mcd, beetle SLUS-00594.srm,\n"
            "mister SLUS-00594.sav; an N64 pak: mister NSME_1.cpk, the others\n"
            "NSME.mpk (NSME the notes' game code)"},
    {66132, "restore, format: keep no copy of the card before writing it (by\n"
            "default the whole card is read and kept first, so that the write\n"
            "can be undone)"},
    {66133, "usage: ombrel [--port DEVICE]... [--virtual[=IMAGE]] [FILE]\n"
            "  --port DEVICE     the serial port standing for COM1, COM2, ... (repeatable)\n"
            "  --virtual[=IMAGE] a virtual reader with the three-page demo card or IMAGE\n"
            "  FILE              a .GME or .N64 database file to make current\n"},
    {66134, "only one file may be given"},
    {66135, "ombrel: %1"},
    {66136, "Ombrel is running already but did not answer; this start ends"},
    {66137, "%1; later starts are not handed to this window"},
    {66138, "no private runtime folder (XDG_RUNTIME_DIR) for the socket"},
    {66139, "cannot open %1: %2"},
    {66140, "cannot lock %1: %2"},
    {66141, "cannot listen on %1: %2"},
    {66150, "The undo of %1 stopped before its end: the card holds part of what it was to write "
            "back, and the change stays %2. An undo again is refused, as the card no longer holds "
            "what the change wrote; what the change kept can be saved as a file with \"history "
            "export\"."},
    {66151, "The redo of %1 stopped before its end: the card holds part of what it was to write "
            "again, and the change stays %2. A redo again is refused, as the card no longer holds "
            "what the undo left; what the change kept can be saved as a file with \"history "
            "export\"."},
    {66152, "%1 is not taken back: nothing was written, and the change stays %2."},
    {66153, "%1 is not redone: nothing was written, and the change stays %2."},
    {66154, "The undo of %1 stopped before its end: the card holds part of what it was to write "
            "back, and the change stays %2. Undo it again with this card in the reader to write "
            "the rest."},
    {66155, "The redo of %1 stopped before its end: the card holds part of what it was to write "
            "again, and the change stays %2. Redo it again with this card in the reader to write "
            "the rest."},
    {66156, "Undoing ..."},
    {66157, "Redoing ..."},
};

// Item texts of menu 128 and of the two panels' context menus (resources 331 and 351), sorted by
// command id. 57667 and 57669 are also string ids with unrelated texts: the two tables are apart.
constexpr Entry kMenuEntries[] = {
    {kCmdReformat, "Re-&Format"},
    {kCmdDuplicate, "&Duplicate"},
    {kCmdDelete, "&Delete\tDel"},
    {kCmdBackup, "&Backup"},
    {kCmdRestore, "&Restore"},
    {kCmdSelectFile, "&Select file"},
    {kCmdCardPanelCopy, "&Copy"},
    {kCmdCardPanelPaste, "&Paste"},
    {kCmdCardPanelDelete, "&Delete"},
    {kCmdRefresh, "Refres&h"},
    {kCmdEmail, "&E-mail"},
    {kCmdFilePanelCopy, "&Copy"},
    {kCmdFilePanelPaste, "&Paste"},
    {kCmdFilePanelDelete, "&Delete"},
    {kCmdFilePanelEdit, "&Edit"},
    {kCmdCreateNewFile, "&Create new file"},
    {kCmdNextPage, "&Next Page"},
    {kCmdPreviousPage, "&Previous Page"},
    {kCmdFastForward, "&Fast Forward"},
    {kCmdFastBackward, "Fast &Backward"},
    {kCmdJumpRelative, "&Jump Relative"},
    {kCmdMultiPageCard, "&Used with Massive Memory Card 1440"},
    {kCmdCopy, "&Copy\tCtrl+C"},
    {kCmdPaste, "&Paste\tCtrl+V"},
    {kCmdUndelete, "&Undelete"},
    {kCmdAbout, "&About Ombrel..."},
    {kCmdExit, "E&xit"},
    {kCmdHelpContents, "&Contents"},
    {kCmdHelpIndex, "&Index       Shift+F1"},
};

// Status-bar prompts of the menu commands, sorted by command id.
constexpr Entry kPromptEntries[] = {
    {kCmdReformat, "Erase the memory card and give it a fresh, empty format"},
    {kCmdDuplicate, "Copy the whole memory card onto one or more other cards"},
    {kCmdDelete, "Delete the selected game save"},
    {kCmdBackup, "Copy the whole memory card into a database file"},
    {kCmdRestore, "Write a database file back onto the memory card"},
    {kCmdSelectFile, "Choose the database file shown in the right panel"},
    {kCmdRefresh, "Search for the Vellox and read the memory card again"},
    {kCmdEmail, "Start your e-mail program"},
    {kCmdCreateNewFile, "Create a new, empty database file and show it"},
    {kCmdNextPage, "Move a multi-page memory card to its next page"},
    {kCmdPreviousPage, "Move a multi-page memory card to its previous page"},
    {kCmdFastForward, "Move a multi-page memory card several pages forward"},
    {kCmdFastBackward, "Move a multi-page memory card several pages backward"},
    {kCmdJumpRelative, "Move a multi-page memory card by a number of pages"},
    {kCmdMultiPageCard, "Tell the program that the card is a Massive Memory Card 1440"},
    {kCmdCopy, "Copy the selected game save"},
    {kCmdPaste, "Paste the copied game save onto the selected place"},
    {kCmdUndelete, "Bring back the game save deleted last"},
    {kCmdAbout, "Show the program version and the Vellox firmware version"},
    {kCmdExit, "Quit the program"},
    {kCmdHelpContents, "Show the contents of the help"},
    {kCmdHelpIndex, "Point at a part of the window to get help on it"},
};

// Tells at compile time whether a table's ids rise strictly from row to row, by comparing
// neighbours. That is enough for the whole table, since the order carries over from one pair to
// the next. The array is taken by reference so that its length N is deduced; as a plain pointer
// the length would be lost. It has to stay constexpr, and the tables with it, because the
// assertions below evaluate it while compiling.
template <std::size_t N> constexpr bool sortedById(const Entry (&entries)[N]) {
    // Starts at 1 because each step looks back at row i - 1. The test inside is >= and not >, so
    // equal neighbours are refused as well: ids 65100, 65100 fail just as 65101, 65100 do. With a
    // repeated id the search would find the first of the two rows, and the second text could never
    // be shown.
    for (std::size_t i = 1; i < N; ++i)
        if (entries[i - 1].id >= entries[i].id)
            return false;
    // Reached when no neighbouring pair was out of order. A table of a single row gets here
    // without entering the loop and counts as sorted.
    return true;
}
// The binary search in lookUp gives wrong answers on an unsorted table without any sign of it: a
// text that is there may come back empty. Stopping the build here keeps that from happening after
// a row is added. A new text goes where its number belongs, for example 62129 between 62128 and
// 64100, not at the end. The check covers order and duplicates; it does not show that an id
// constant has a row, so a constant and its text must be added together.
static_assert(sortedById(kEntries), "string table entries must be sorted by id");
// The rows of this table are written with named constants, so their order cannot be read off the
// source: what counts is the constants' values, not their names or the order of the menus. Giving
// a command another number can therefore break the build here, and the cure is to move its row, in
// this table and in the prompts' table if it has one there.
static_assert(sortedById(kMenuEntries), "menu text entries must be sorted by command id");
// The prompts are checked on their own because they are a separate, shorter list: the copy, paste,
// delete and edit commands of the two panels' context menus have item texts but no prompts. A
// command added to one table does not have to be added to the other, but in each table it must
// stand at its place by value.
static_assert(sortedById(kPromptEntries), "menu prompts must be sorted by command id");

// The binary search behind text, menuText and menuPrompt. It requires a table that has passed
// sortedById; a new table handed to it needs its own assertion above. The result is a view of the
// stored literal, so nothing is copied and the caller has nothing to free. An id that is not in
// the table gives an empty view, whose data() is a null pointer, so code that passes data() on to
// a C function has to test for empty first.
template <std::size_t N> std::string_view lookUp(const Entry (&entries)[N], int id) {
    // Finds the first row whose id is not less than the one asked for, halving the range at each
    // step. The comparison takes a row on the left and a bare number on the right, which is the
    // order lower_bound calls it in; this way no dummy row has to be built for the key.
    auto it = std::lower_bound(std::begin(entries), std::end(entries), id,
                               [](const Entry& e, int key) { return e.id < key; });
    // lower_bound gives the place where the id would stand, not proof that it is there, so both
    // tests are needed. Asked for 57355, which has no row, it stops at 57356, and the unequal id
    // turns that into an empty view instead of a neighbour's text. Asked for a number above the
    // last row it returns the end, which must not be read; that is why the test against the end
    // comes first and the && keeps it->id from being evaluated.
    return it != std::end(entries) && it->id == id ? it->text : std::string_view{};
}

// Pairs of a status code and the string id of its text. The second number is an id of the general
// table and not a text, so several codes can share one wording: 0x23, 0x40 and 0x41 all lead to
// kStatusReaderWithCard. The rows are scanned from the top, so they need no order and have no
// assertion. If a code were listed twice, the upper row would win and the lower one would never be
// reached, which matters when a named status constant is added beside the plain numbers.
constexpr std::pair<int, int> kStatusTexts[] = {
    {0x20, kStatusDeviceNotRecognised},
    {0x21, kStatusSoftwareProblem},
    {0x22, kStatusCardNotInserted},
    {0x23, kStatusReaderWithCard},
    {0x24, kStatusCardNotRecognized},
    {0x25, kStatusNewCard},
    {0x26, kStatusDataFileError},
    {0x40, kStatusReaderWithCard},
    {0x41, kStatusReaderWithCard},
    {status::kCardNotFormatted, kStatusNotFormatted},
    {status::kPakIdAreaDamaged, kStatusPakIdAreaDamaged},
    {status::kPakDamaged, kStatusPakDamaged},
    {status::kCardReadIncompletely, kStatusCardReadIncompletely},
    {status::kSpaceLost, kStatusOrphans},
    {status::kReaderNotFound, kStatusReaderNotFound},
};

} // namespace

// Gives a general text by its string id, with its marks such as %1 still unfilled; a text that has
// marks goes through format instead. The view points into the constant table and stays valid for
// the whole run. An unknown id gives an empty view, and format and statusText pass that on as an
// empty result, so a missing row shows up as a blank message and not as a failure.
std::string_view text(int id) {
    // Searches the general table alone. A command id passed here by mistake may still find
    // something: 57667 is also a string id, and its text here is the request to insert another
    // target card, which has nothing to do with a menu item.
    return lookUp(kEntries, id);
}

// Shorthand for texts with one mark, so that callers need not write braces around a single
// argument. For example, format(65201, "3") takes "Page %1" and gives "Page 3". Marks above %1 are
// not filled by this form: a text with %1 and %2 would keep its "%2" visibly in the result, so
// such a text needs the overload that takes a list.
std::string format(int id, std::string_view arg) {
    // The braces decide which function is called. A braced list prefers the overload taking an
    // initializer_list, which does the work; written as format(id, arg) the call would pick this
    // same function again and never come to an end.
    return format(id, {arg});
}

// Builds a text with its marks filled: %1 takes the first argument, %2 the second, up to %9. The
// marks are numbered rather than taken in turn, so a text may name its arguments in whatever order
// its sentence needs without a change to the callers. A mark with no argument for it stays in the
// result as written, and surplus arguments are ignored; neither is reported. An unknown id gives
// an empty string whatever the arguments are. The arguments are views that must stay valid during
// the call; their characters are copied, so they may be temporaries.
std::string format(int id, std::initializer_list<std::string_view> args) {
    // One pass over the text: a mark inside an argument (a title or a path holding "%2") stays as
    // it is, and a mark the text holds twice is filled in both places.
    const std::string_view s = text(id);
    // The result is put together in a string of its own, because the source is a view of a
    // constant literal and cannot be changed in place. Arguments go into this string and the loop
    // reads from s, so what has been inserted is never scanned for marks.
    std::string filled;
    // A first guess at the size, to spare some reallocation while characters are added one by one.
    // It is no limit: arguments longer than their two-character marks make the string grow past
    // it, as a file path usually does.
    filled.reserve(s.size());
    // i counts positions in the text with its marks, not in the result, whose length drifts away
    // from it as soon as a mark is filled. A pass handles one plain character, or a whole mark of
    // two characters.
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Reads the character after the current one as a digit, whatever the current one is;
        // whether this is a mark at all is decided on the next line. At the last character there
        // is nothing to read after it, and 0 stands for no mark. The conversion to an unsigned
        // type lets one upper bound reject everything else: '3' gives 3, ':' gives 10, and a blank
        // gives 32 - 48 = -16, which wraps to a huge number. Bytes of accented letters also land
        // above 9, whether char is signed or not.
        const std::size_t number = i + 1 < s.size() ? std::size_t(s[i + 1] - '0') : 0;
        // All conditions must hold before the two characters count as a mark. The lower bound
        // keeps "%0" as plain text and also keeps number - 1 below from wrapping around; the
        // comparison with args.size() keeps the read inside the list. One digit is the most that
        // is read, so "%10" means the first argument followed by a 0, and a text can address nine
        // arguments at most. In "%1%", the text of id 65204, the argument "40" gives "40%": the
        // second '%' is the last character, has the number 0 and is copied as it stands.
        if (s[i] == '%' && number >= 1 && number <= 9 && number <= args.size()) {
            // Marks count from 1 and the list from 0, hence the - 1: %2 reads the element at
            // offset 1. An initializer_list has no index operator, so the element is reached
            // through its begin pointer, with the offset cast to the signed type that pointer
            // arithmetic uses. An empty argument adds nothing and simply makes the mark disappear;
            // texts such as " of '%1'" therefore keep their quotes and blanks around it.
            filled += *(args.begin() + std::ptrdiff_t(number - 1));
            // Steps over the digit of the mark, while the loop's own increment steps over the '%'.
            // Without this line the digit would be copied as the next plain character, and "Page
            // %1" with the argument "5" would come out as "Page 51".
            ++i;
        } else {
            // Copies one character that begins no fillable mark. A '%' whose number has no
            // argument also comes here, and its digit follows on the next pass, so "%3" with two
            // arguments appears whole in the result. That makes a forgotten argument visible in
            // the message instead of leaving a silent gap.
            filled += s[i];
        }
    }
    // Returned as a string of its own, unlike the views of the other functions here: it depends
    // neither on the table nor on the arguments, and the caller may keep or change it.
    return filled;
}

// Gives the wording for a status code in two steps: the code is looked up among the status pairs,
// and the string id found there goes through text. The codes are small numbers of their own and
// not string ids, so passing one straight to text would find nothing or something unrelated. The
// text comes back with its marks unfilled, if it has any, because format is not involved.
std::string_view statusText(int code) {
    // A plain scan is enough for so short a list and puts no order on it. Both numbers of a pair
    // are copied, which costs nothing for two ints. The first match ends the search, even if the
    // string id behind it had no row in the general table; the result would then be empty, the
    // same as for an unknown code.
    for (auto [c, id] : kStatusTexts)
        if (c == code)
            return text(id);
    return {};
}

// Gives the label of a menu item by its command id. The label comes back as stored, with the '&'
// before its access key and, for some items, a tab followed by the shortcut, as in
// "&Copy\tCtrl+C". A menu can use these; code that shows the label as plain text has to take them
// out first.
std::string_view menuText(int commandId) {
    // Searches the menu table, which keeps the commands of the main menu and those of the context
    // menus apart: the general Copy command has a label with its shortcut, while the Copy commands
    // of the two panels have the bare "&Copy". The right label depends on passing the id of the
    // very item that is shown.
    return lookUp(kMenuEntries, commandId);
}

// Gives the sentence the status bar shows for a menu command, by the same command id that menuText
// takes. An empty result is normal here and no sign of a wrong id: the context menu commands of
// the two panels, such as kCmdFilePanelEdit, have a label but no prompt. A caller must be ready to
// show nothing for them.
std::string_view menuPrompt(int commandId) {
    // Uses the prompts' own table, so a prompt can be reworded without touching the label of its
    // item. The prompts hold no '&' or tab and no numbered marks, so they can be shown as they
    // are, without format.
    return lookUp(kPromptEntries, commandId);
}

} // namespace ombrel::str
