/*
 * Builds the file in one zeroed buffer, with each helper writing through a span into its own part.
 * The note slots and the pak's note table are left as zeros.
 */
#include "dbfile/N64FileCreate.h"
#include "card/PakIdBlock.h"
#include "card/PakInode.h"
#include "dbfile/DatabaseHeader.h"
#include <algorithm>

namespace ombrel {

namespace {

using namespace db::n64file;

void writeHeader(Bytes file) {
    db::DatabaseHeaderBytes header = db::newDatabaseHeader();
    header[db::kRestorableOffset] = kNewFileRestorable;
    std::fill_n(header.begin() + db::kStateMirrorOffset, kNewFileMirrorSize, kNewFileMirrorFill);
    std::copy(header.begin(), header.end(), file.begin());
}

void writeIdArea(Bytes page0) {
    IdBlockBytes block{};
    std::copy(std::begin(n64::kIdFormatBytes), std::end(n64::kIdFormatBytes),
              block.begin() + n64::kIdFormatOffset);
    // The checksums must be set after the format bytes they cover and before the block is copied
    // to its places in the page.
    setIdChecksums(block);
    placeIdBlockCopies(page0, block);
}

void writeInodeTable(Bytes inodeTable) {
    std::copy(std::begin(kNewInodeFiller), std::end(kNewInodeFiller),
              inodeTable.begin() + kNewInodeFillerOffset);
    for (int page = n64::kFirstDataPage; page <= n64::kLastDataPage; ++page)
        markInodeFree(inodeTable, page);
    // Comes last, since marking a page free changes the entries that the checksum is taken over.
    setInodeChecksum(inodeTable);
}

// A view, so writes through it land in the file buffer; the inode page, for example, starts at
// byte 4,416.
Bytes page(Bytes file, int number) {
    return file.subspan(pageOffset(std::size_t(number)), n64::kPageSize);
}

} // namespace

std::vector<Byte> newN64FileImage() {
    std::vector<Byte> file(kFileSize, 0);
    writeHeader(file);
    writeIdArea(page(file, n64::kIdPage));
    writeInodeTable(page(file, n64::kInodePage));
    Bytes inodeTable = page(file, n64::kInodePage);
    // Copied only once the table is complete, so that both pages carry the same entries and
    // checksum.
    std::copy(inodeTable.begin(), inodeTable.end(), page(file, n64::kInodeCopyPage).begin());
    return file;
}

std::optional<FileError> CreateN64File(FileStore& store, const std::filesystem::path& path) {
    return store.commit(path, newN64FileImage());
}

} // namespace ombrel
