/*
 * Checks a database file against its own redundant data (mirrors, checksums, block and page
 * chains) and mends it where one part tells what another should hold. checkDatabase settles the
 * file size first, because the later steps read at fixed offsets, then runs the PlayStation or the
 * N64 checks, which add to one list of findings. repairDatabase starts from that same list,
 * refuses the whole file if a single finding is unrepairable, and otherwise works on a copy:
 * orphans are freed first, then what depends on them is rebuilt. headerNotes stands apart: it
 * reports header bytes that nothing reads, and its notes do not count as findings.
 */
#include "convert/FileCheck.h"
#include "card/PakIdArea.h"
#include "card/PakIdBlock.h"
#include "card/PakInode.h"
#include "card/PsDirectory.h"
#include "convert/PakShape.h"
#include "convert/WholeImage.h"
#include "dbfile/DatabaseHeader.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeHeader.h"
#include "res/CardSafetyTexts.h"
#include "res/StringTable.h"
#include "res/ToolTexts.h"
#include <algorithm>
#include <array>
#include <cstdio>

namespace ombrel::convert {

namespace {

// The digits argument is a minimum width, padded with zeros: hex(10) gives "0x0A" and hex(10, 4)
// gives "0x000A". A larger value is written in full.
std::string hex(unsigned value, int digits = 2) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string number(std::size_t value) {
    return std::to_string(value);
}

// Collects the findings of one run in the order the checks add them. take() moves the list out, so
// it is called once, at the end.
class Findings {
public:
    // The arguments are views, often into temporary strings made by hex() and number() that die
    // when the call ends. The text is therefore formatted here at once and the views are not kept.
    void add(FindingCode code, int where, bool repairable, int textId,
             std::initializer_list<std::string_view> args) {
        m_list.push_back(Finding{code, where, str::format(textId, args), repairable});
    }
    std::vector<Finding> take() { return std::move(m_list); }

private:
    std::vector<Finding> m_list;
};

// Header fields that nothing reads: not this program, not Restore, not a console. Every writer
// here puts a new file's values there; other programs' backups hold others (0x08 in byte 12, 0x0D
// in byte 14), and such a file is sound. A signature or version that holds only zeros was wiped,
// and repair writes it back. Past byte 19 a .N64 header depends on its writer and is not judged.
struct UnreadField {
    std::size_t first;
    std::size_t length;
    int nameId;
    // headerNotes skips such a row for a .N64 file. restoreWipedFields does not look at this flag,
    // which holds as long as no row sets both flags.
    bool gmeOnly;
    bool restoredWhenWiped;
};

constexpr std::size_t kSignatureField = db::kSignatureLength + 1; // the text and its 0 end
constexpr std::size_t kVersionLength = sizeof db::kVersionValue;
// One past the last link mirror entry; the mirror has 16 entries, one for each block 0..15, though
// entry 0 describes no save block.
constexpr std::size_t kLinkMirrorsEnd = db::kLinkMirrorOffset + ps::kBlockCount;

// Offsets count from the start of the file. The state mirror and link mirror entries 1..15 have no
// row here, because checkMirrors judges those.
constexpr UnreadField kUnreadFields[] = {
    {0, kSignatureField, str::kHeaderFieldSignature, false, true},
    {kSignatureField, db::kVersionOffset - kSignatureField, str::kHeaderFieldReserved, false,
     false},
    {db::kVersionOffset, kVersionLength, str::kHeaderFieldVersion, false, true},
    {db::kLinkMirrorOffset, 1, str::kHeaderFieldReserved, true, false}, // link mirror entry 0
    {kLinkMirrorsEnd, db::kHeaderSize - kLinkMirrorsEnd, str::kHeaderFieldReserved, true, false},
};

bool allZero(ConstBytes bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](Byte b) { return b == 0; });
}

// Two hex digits a byte with blanks between them, such as "4D 43"; no bytes give an empty string.
std::string byteList(ConstBytes bytes) {
    std::string text;
    for (Byte b : bytes) {
        char hexByte[4];
        std::snprintf(hexByte, sizeof hexByte, "%02X", unsigned(b));
        if (!text.empty())
            text += ' ';
        text += hexByte;
    }
    return text;
}

// The end is inclusive: first 12 with length 4 reads "bytes 12..15".
std::string byteRange(const UnreadField& field) {
    return field.length == 1
               ? "byte " + number(field.first)
               : "bytes " + number(field.first) + ".." + number(field.first + field.length - 1);
}

// --- PlayStation ---------------------------------------------------------------------------

ConstBytes frameAt(ConstBytes file, int frame) {
    // Card frame 0..15 as it lies in the file, behind the database header. subspan does not check
    // its bounds, so the file size must have been settled before.
    return file.subspan(db::gme::frameOffset(std::size_t(frame)), ps::kFrameSize);
}

// Compares the header's copies of each block's state and link with the directory frames. The
// frames are taken as the truth, so each difference found here is repairable by rewriting the
// mirror.
void checkMirrors(ConstBytes file, Findings& findings) {
    const Byte headerByte = frameAt(file, 0)[ps::kDirStateOffset];
    if (file[db::kStateMirrorOffset] != headerByte)
        findings.add(FindingCode::StateMirror, 0, true, str::kFindingFrameZeroMirror,
                     {hex(file[db::kStateMirrorOffset]), hex(headerByte)});
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
        ConstBytes frame = frameAt(file, b);
        const Byte state = frame[ps::kDirStateOffset];
        const Byte link = frame[ps::kDirLinkOffset];
        const Byte mirrorState = file[db::kStateMirrorOffset + std::size_t(b)];
        const Byte mirrorLink = file[db::kLinkMirrorOffset + std::size_t(b)];
        // A deleted block shows in the mirrors as free with any link.
        const bool stateAgrees =
            ps::isFreeState(state) ? ps::isFreeState(mirrorState) : mirrorState == state;
        if (!stateAgrees)
            findings.add(FindingCode::StateMirror, b, true, str::kFindingStateMirror,
                         {number(std::size_t(b)), hex(mirrorState), hex(state)});
        if (!ps::isFreeState(state) && mirrorLink != link)
            findings.add(FindingCode::LinkMirror, b, true, str::kFindingLinkMirror,
                         {number(std::size_t(b)), hex(mirrorLink), hex(link)});
    }
}

// Covers the frames of free blocks too, since their checksum is compared whatever the state says.
// Frame 0 is the header frame and is left out.
void checkDirectoryChecksums(ConstBytes file, Findings& findings) {
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
        ps::DirectoryFrame frame(frameAt(file, b).first<ps::kFrameSize>());
        const Byte expected = ps::DirectoryChecksum(frame);
        if (frame[ps::kDirChecksumOffset] != expected)
            findings.add(
                FindingCode::DirectoryChecksum, b, true, str::kFindingDirectoryChecksum,
                {number(std::size_t(b)), hex(frame[ps::kDirChecksumOffset]), hex(expected)});
    }
}

// Follows every save of the image's directory from its first block. A block reached by no save,
// or by two, and a chain whose states do not run first, middle..., last are findings; none of
// them can be mended without guessing which byte is wrong.
void checkChains(ConstBytes file, Findings& findings) {
    std::array<Byte, ps::kBlockCount> state{};
    std::array<Byte, ps::kBlockCount> link{};
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
        state[std::size_t(b)] = frameAt(file, b)[ps::kDirStateOffset];
        link[std::size_t(b)] = frameAt(file, b)[ps::kDirLinkOffset];
    }
    // Shared by all the chains walked below. It finds a block claimed twice, ends a chain that
    // loops back on itself, and afterwards shows which blocks no save reached.
    std::array<bool, ps::kBlockCount> reached{};
    for (int first = ps::kFirstSaveBlock; first <= ps::kLastSaveBlock; ++first) {
        if (state[std::size_t(first)] != ps::kFirstBlock)
            continue;
        reached[std::size_t(first)] = true;
        int block = first;
        int length = 1;
        while (link[std::size_t(block)] != ps::kNoLink) {
            // The link holds the block number less one: 0x04 leads to block 5 and 0x0E to block
            // 15, while 0x0F would give 16 and is out of range. This test must come before next is
            // used as an index, as the arrays have 16 entries.
            const int next = link[std::size_t(block)] + 1;
            if (!ps::isSaveBlock(next)) {
                findings.add(FindingCode::LinkOutOfRange, block, false,
                             str::kFindingPsLinkOutOfRange,
                             {number(std::size_t(block)), hex(link[std::size_t(block)])});
                break;
            }
            const Byte nextState = state[std::size_t(next)];
            // A chain may only go on into a middle or last block that nobody holds yet. A free
            // block, the first block of another save, or a block already reached ends the walk,
            // with the finding placed on the block whose link is wrong.
            if (reached[std::size_t(next)] || ps::isFreeState(nextState) ||
                nextState == ps::kFirstBlock) {
                findings.add(FindingCode::LinkIntoOtherSave, block, false,
                             str::kFindingPsLinkIntoOtherSave,
                             {number(std::size_t(block)), number(std::size_t(next))});
                break;
            }
            reached[std::size_t(next)] = true;
            block = next;
            ++length;
        }
        // False when the walk stopped at a bad link, which already has its finding; the end state
        // is judged only for a chain that closed with kNoLink. A save of one block keeps the state
        // of a first block, so length 1 needs no last-block state.
        const bool ends = link[std::size_t(block)] == ps::kNoLink;
        const bool endState = length == 1 || state[std::size_t(block)] == ps::kLastBlock;
        if (ends && !endState)
            findings.add(FindingCode::BrokenChain, block, false, str::kFindingChainEndsEarly,
                         {number(std::size_t(block)), number(std::size_t(first))});
    }
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
        const Byte s = state[std::size_t(b)];
        // Left by a paste that stopped in its directory writes: the repair frees it.
        if ((s == ps::kMiddleBlock || s == ps::kLastBlock) && !reached[std::size_t(b)])
            findings.add(FindingCode::Orphan, b, true, str::kFindingBlockUnreached,
                         {number(std::size_t(b)), hex(s)});
    }
}

// --- N64 -----------------------------------------------------------------------------------

ConstBytes pageAt(ConstBytes file, int page) {
    return file.subspan(db::n64file::pageOffset(std::size_t(page)), n64::kPageSize);
}

// The primary block's words and its first checksum A hold: a block that is not blank and whose
// A is the sum of its words. B is then made from A, whatever B holds.
bool primaryWordsHold(ConstBytes block) {
    // The blank test is needed because the sum of zero words is zero, so a wiped block would match
    // its own zero checksum.
    return !allZero(block) && readBe16(block.data() + n64::kIdChecksumOffset) == idChecksum(block);
}

void checkIdArea(ConstBytes file, Findings& findings) {
    ConstBytes page0 = pageAt(file, n64::kIdPage);
    ConstBytes block = page0.subspan(n64::kIdBlockOffsets[0], n64::kIdBlockSize);
    const std::uint16_t a = readBe16(block.data() + n64::kIdChecksumOffset);
    const std::uint16_t sum = idChecksum(block);
    // Without a primary block that holds, there is nothing to take B and the copies from.
    const bool primaryHolds = primaryWordsHold(block);
    if (!primaryHolds)
        findings.add(FindingCode::IdChecksum, int(n64::kIdBlockOffsets[0]), false,
                     str::kFindingIdChecksum, {hex(a, 4), hex(sum, 4)});
    const std::uint16_t b = readBe16(block.data() + n64::kIdChecksum2Offset);
    // The cast keeps the difference to 16 bits, so it wraps when A is larger than the complement.
    // B is derived from the A stored in the block, even if that A is wrong; the finding is then
    // marked unrepairable through primaryHolds.
    const std::uint16_t expectedB = std::uint16_t(n64::kIdChecksumComplement - a);
    if (b != expectedB)
        findings.add(FindingCode::IdSecondChecksum, int(n64::kIdBlockOffsets[0]), primaryHolds,
                     str::kFindingIdSecondChecksum, {hex(b, 4), hex(expectedB, 4)});
    // Starts at 1 because offset 0 of the list is the primary block itself. The copies are
    // compared byte for byte, checksums included.
    for (std::size_t i = 1; i < std::size(n64::kIdBlockOffsets); ++i) {
        ConstBytes copy = page0.subspan(n64::kIdBlockOffsets[i], n64::kIdBlockSize);
        if (!std::equal(copy.begin(), copy.end(), block.begin()))
            findings.add(FindingCode::IdCopy, int(n64::kIdBlockOffsets[i]), primaryHolds,
                         str::kFindingIdCopy, {number(n64::kIdBlockOffsets[i])});
    }
}

// The two inode pages agree apart from their checksum bytes.
bool inodePagesAgree(ConstBytes table, ConstBytes copy) {
    // The checksum byte is passed over so that two tables with the same links count as equal even
    // when one or both checksums are damaged.
    for (std::size_t i = 0; i < n64::kPageSize; ++i)
        if (i != n64::kInodeChecksumOffset && table[i] != copy[i])
            return false;
    return true;
}

// Whether the table on page 1 may be taken as the one to keep: its checksum holds, or the copy
// has the same entries (so only checksum bytes are wrong).
bool inodeTableRepairable(ConstBytes table, ConstBytes copy) {
    // If the entries differ and page 1 fails its checksum, the repair is refused even when the
    // copy's checksum holds, since the repair writes from page 1 to the copy and not the other
    // way.
    return inodeChecksumValid(table) || inodePagesAgree(table, copy);
}

void checkInodeTables(ConstBytes file, Findings& findings) {
    ConstBytes table = pageAt(file, n64::kInodePage);
    ConstBytes copy = pageAt(file, n64::kInodeCopyPage);
    const bool repairable = inodeTableRepairable(table, copy);
    for (int page : {n64::kInodePage, n64::kInodeCopyPage}) {
        ConstBytes bytes = pageAt(file, page);
        if (!inodeChecksumValid(bytes))
            findings.add(FindingCode::InodeChecksum, page, repairable, str::kFindingInodeChecksum,
                         {number(std::size_t(page)), hex(bytes[n64::kInodeChecksumOffset]),
                          hex(inodeChecksum(bytes))});
    }
    // Compares the checksum byte too, unlike inodePagesAgree. With equal entries and one bad
    // checksum, both an InodeChecksum and an InodeCopy finding result, and one repair settles
    // both.
    if (!std::equal(table.begin(), table.end(), copy.begin()))
        findings.add(FindingCode::InodeCopy, n64::kInodeCopyPage, repairable,
                     str::kFindingInodeCopy, {});
}

// Follows every used note along its own chain, as the listing counts it, and reports links that
// leave the data pages and pages that two notes hold.
void checkNoteChains(ConstBytes file, Findings& findings) {
    ConstBytes table = pageAt(file, n64::kInodePage);
    ConstBytes notes = file.subspan(db::n64file::kNoteTableOffset, n64::kNoteTableSize);
    // Stored as the entry number + 1 so that 0 can mean "no note": a page of entry 0 holds 1, and
    // the messages subtract 1 again.
    std::array<int, n64::kPageCount> owner{}; // the entry number + 1 holding each page
    for (int entry = 0; entry < n64::kMaxNotes; ++entry) {
        const int start =
            notes[std::size_t(entry) * n64::kNoteEntrySize + n64::kNoteStartPageOffset];
        // Start page 0 marks an entry that is not in use, so it holds no pages.
        if (start == 0)
            continue;
        // Pages seen in this note's own walk, kept apart from owner so that a chain looping back
        // on itself ends quietly instead of being reported as shared with itself.
        std::array<bool, n64::kPageCount> own{};
        int page = start;
        for (int count = 0; count < n64::kDataPageCount; ++count) {
            // Must precede the two array accesses below, as a start page or link is a raw byte and
            // may lie beyond the pages of the pak.
            if (!isPakDataPage(page)) {
                findings.add(FindingCode::LinkOutOfRange, entry, false,
                             str::kFindingNoteLinkOutOfRange,
                             {number(std::size_t(entry)), number(std::size_t(page))});
                break;
            }
            if (own[std::size_t(page)])
                break;
            own[std::size_t(page)] = true;
            // The first note to reach a page stays its owner, and the walk goes on, so each
            // further page the two notes share gets its own finding.
            if (int other = owner[std::size_t(page)]; other != 0)
                findings.add(FindingCode::SharedPages, page, false, str::kFindingSharedPage,
                             {number(std::size_t(other - 1)), number(std::size_t(entry)),
                              number(std::size_t(page))});
            else
                owner[std::size_t(page)] = entry + 1;
            const Byte link = inodeLink(table, page);
            if (link == n64::kInodeLastPage)
                break;
            // The page itself belongs to the note, but the table marks it free, so the chain has
            // no proper end. The missing rest cannot be found again, hence not repairable.
            if (link == n64::kInodeFreePage) {
                findings.add(FindingCode::LinkIntoOtherSave, page, false,
                             str::kFindingNoteLinkToFree,
                             {number(std::size_t(entry)), number(std::size_t(page))});
                break;
            }
            page = link;
        }
    }
    // Pages the inode table has in use that no note holds (a paste that stopped before its note
    // entry was written): the repair frees them.
    for (int page = n64::kFirstDataPage; page <= n64::kLastDataPage; ++page)
        if (owner[std::size_t(page)] == 0 && inodeLink(table, page) != n64::kInodeFreePage)
            findings.add(FindingCode::Orphan, page, true, str::kFindingOrphanPage,
                         {number(std::size_t(page))});
}

// A signature or version field that holds only zeros gets a new file's bytes back.
void restoreWipedFields(Bytes header) {
    const db::DatabaseHeaderBytes fresh = db::newDatabaseHeader();
    for (const UnreadField& field : kUnreadFields) {
        Bytes held = header.subspan(field.first, field.length);
        // A field with even one byte other than zero is left alone, since it may be the values of
        // another program.
        if (field.restoredWhenWiped && allZero(held))
            std::copy_n(fresh.begin() + std::ptrdiff_t(field.first), field.length, held.begin());
    }
}

bool layoutSize(ConstBytes file, bool playStation) {
    return file.size() == (playStation ? db::gme::kFileSize : db::n64file::kFileSize);
}

} // namespace

// The switch has no default label, so a compiler can warn when a new code lacks a case; a value
// without one falls through to "unknown".
std::string_view findingName(FindingCode code) {
    switch (code) {
    case FindingCode::FileSize:
        return "file-size";
    case FindingCode::RestoreMark:
        return "restore-mark";
    case FindingCode::StateMirror:
        return "state-mirror";
    case FindingCode::LinkMirror:
        return "link-mirror";
    case FindingCode::DirectoryChecksum:
        return "directory-checksum";
    case FindingCode::LinkOutOfRange:
        return "link-out-of-range";
    case FindingCode::LinkIntoOtherSave:
        return "link-into-other-save";
    case FindingCode::BrokenChain:
        return "broken-chain";
    case FindingCode::Orphan:
        return "orphan";
    case FindingCode::IdChecksum:
        return "id-checksum";
    case FindingCode::IdSecondChecksum:
        return "id-second-checksum";
    case FindingCode::IdCopy:
        return "id-copy";
    case FindingCode::InodeChecksum:
        return "inode-checksum";
    case FindingCode::InodeCopy:
        return "inode-copy";
    case FindingCode::SharedPages:
        return "shared-pages";
    case FindingCode::UnreadHeader:
        return "unread-header";
    }
    return "unknown";
}

// A kind other than GmeDatabase is checked as an N64 file.
std::vector<Finding> checkDatabase(ConstBytes file, ImageKind kind) {
    Findings findings;
    const bool playStation = kind == ImageKind::GmeDatabase;
    if (!layoutSize(file, playStation)) {
        // The size is wrong, so the message also says what the file looks like: the name of the
        // kind detected or, for an unknown one, the detection's own description.
        const Detection found = detectImage(file, playStation ? ".gme" : ".n64");
        const std::string what =
            found.kind == ImageKind::Unknown ? found.found : std::string(kindName(found.kind));
        const std::size_t size = playStation ? db::gme::kFileSize : db::n64file::kFileSize;
        findings.add(FindingCode::FileSize, 0, false, str::kFindingFileSize,
                     {number(file.size()), number(size), what});
        // No other check may run on such a file, as frameAt and pageAt would read outside it. The
        // one finding is unrepairable, so repairDatabase stops as well.
        return findings.take();
    }
    if (playStation) {
        if (file[db::kRestorableOffset] != db::gme::kRestorable)
            findings.add(FindingCode::RestoreMark, int(db::kRestorableOffset), true,
                         str::kFindingRestoreMark, {hex(file[db::kRestorableOffset])});
        checkMirrors(file, findings);
        checkDirectoryChecksums(file, findings);
        checkChains(file, findings);
    } else {
        checkIdArea(file, findings);
        checkInodeTables(file, findings);
        checkNoteChains(file, findings);
    }
    return findings.take();
}

std::vector<Finding> headerNotes(ConstBytes file, ImageKind kind) {
    Findings notes;
    const bool playStation = kind == ImageKind::GmeDatabase;
    // A file of the wrong size gets no notes; checkDatabase is the one to report it.
    if (!layoutSize(file, playStation))
        return notes.take();
    const db::DatabaseHeaderBytes fresh = db::newDatabaseHeader();
    for (const UnreadField& field : kUnreadFields) {
        if (field.gmeOnly && !playStation)
            continue;
        const ConstBytes held = file.subspan(field.first, field.length);
        const ConstBytes expected = ConstBytes(fresh).subspan(field.first, field.length);
        // Compared with a newly made header. A difference is only information, so the note is
        // marked as not repairable and repairDatabase does not see it.
        if (!std::equal(held.begin(), held.end(), expected.begin()))
            notes.add(
                FindingCode::UnreadHeader, int(field.first), false, str::kNoteUnreadHeader,
                {byteRange(field), str::text(field.nameId), byteList(held), byteList(expected)});
    }
    return notes.take();
}

// Works all or nothing: result.bytes stays empty both when there is nothing to mend and when a
// finding is unrepairable, and unrepairable tells the two apart. The input file is not changed.
RepairResult repairDatabase(ConstBytes file, ImageKind kind) {
    RepairResult result;
    const std::vector<Finding> findings = checkDatabase(file, kind);
    for (const Finding& finding : findings)
        if (!finding.repairable)
            result.unrepairable.push_back(finding);
    if (!result.unrepairable.empty() || findings.empty())
        return result;
    // Counts findings, not bytes or steps; one rewrite may settle several of them.
    result.repaired = int(findings.size());
    result.bytes.assign(file.begin(), file.end());
    // A view into result.bytes, so that vector must not change its size from here on.
    Bytes bytes(result.bytes);
    const bool playStation = kind == ImageKind::GmeDatabase;
    // True when at least one finding has one of the given codes, so that a part without a finding
    // is not rewritten.
    auto has = [&](std::initializer_list<FindingCode> codes) {
        return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
            return std::find(codes.begin(), codes.end(), f.code) != codes.end();
        });
    };

    restoreWipedFields(bytes);
    if (playStation) {
        // An orphan block is freed, in its directory frame and its mirrors.
        for (const Finding& f : findings) {
            if (f.code != FindingCode::Orphan)
                continue;
            const std::size_t block = std::size_t(f.where);
            Bytes frame = bytes.subspan(db::gme::frameOffset(block), ps::kFrameSize);
            // The mirrors are set here as well, because a block whose mirror matched its old state
            // has no mirror finding, and the rebuild below might not run.
            frame[ps::kDirStateOffset] = ps::kNeverUsedBlock;
            frame[ps::kDirLinkOffset] = ps::kNoLink;
            frame[ps::kDirLinkHighOffset] = ps::kNoLink;
            bytes[db::kStateMirrorOffset + block] = ps::kNeverUsedBlock;
            bytes[db::kLinkMirrorOffset + block] = ps::kNoLink;
        }
        if (has({FindingCode::RestoreMark}))
            bytes[db::kRestorableOffset] = db::gme::kRestorable;
        // Comes after the orphans are freed, since the header is built from the card image and has
        // to see the new states.
        if (has({FindingCode::StateMirror, FindingCode::LinkMirror})) {
            // The mirrors as a backup writes them; link mirror entry 0, between the mirrors, is
            // an unread field and stays.
            const db::DatabaseHeaderBytes header =
                backupHeader(bytes.subspan(db::gme::kImageOffset, ps::kCardSize), ps::kFrameSize);
            const auto from = [&](std::size_t at) { return header.begin() + std::ptrdiff_t(at); };
            std::copy(from(db::kStateMirrorOffset), from(db::kLinkMirrorOffset),
                      bytes.begin() + std::ptrdiff_t(db::kStateMirrorOffset));
            std::copy(from(db::kLinkMirrorOffset + 1), from(kLinkMirrorsEnd),
                      bytes.begin() + std::ptrdiff_t(db::kLinkMirrorOffset + 1));
        }
        // Last of the PlayStation steps: the checksum spans bytes 0..126, which include the state
        // and link bytes changed above.
        for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b)
            ps::sealDirectoryFrame(
                bytes.subspan(db::gme::frameOffset(std::size_t(b))).first<ps::kFrameSize>());
        return result;
    }

    Bytes page0 = bytes.subspan(db::n64file::pageOffset(n64::kIdPage), n64::kPageSize);
    // The primary block is known to hold here. Had it not, its IdChecksum finding would have been
    // unrepairable and ended the repair earlier.
    if (has({FindingCode::IdSecondChecksum, FindingCode::IdCopy})) {
        repairPakIdArea(page0);
    }
    Bytes table = bytes.subspan(db::n64file::pageOffset(n64::kInodePage), n64::kPageSize);
    Bytes copy = bytes.subspan(db::n64file::pageOffset(n64::kInodeCopyPage), n64::kPageSize);
    for (const Finding& f : findings) {
        if (f.code != FindingCode::Orphan)
            continue;
        // An inode entry takes two bytes, so page 5 is at bytes 10 and 11, and the second one
        // carries the free mark.
        table[2 * std::size_t(f.where)] = 0;
        table[2 * std::size_t(f.where) + 1] = n64::kInodeFreePage;
    }
    // The order matters: the checksum is made after the orphans are freed, and the finished page
    // is then copied whole, so both pages end up identical. Page 1 may serve as the source because
    // inodeTableRepairable accepted it.
    setInodeChecksum(table);
    std::copy(table.begin(), table.end(), copy.begin());
    return result;
}

} // namespace ombrel::convert
