/*
 * Takes a buffer for a pak when its length is exact and at least one of three structures still
 * holds, so a partly damaged pak is still recognised.
 */
#include "convert/PakShape.h"
#include "card/PakIdArea.h"
#include "card/PakInode.h"
#include <algorithm>

namespace ombrel::convert {

bool inodeTableHolds(ConstBytes table) {
    if (!inodeChecksumValid(table))
        return false;
    for (int page = n64::kFirstDataPage; page <= n64::kLastDataPage; ++page) {
        // A link is judged only by its range; loops or two pages with the same successor are not
        // noticed here.
        Byte link = inodeLink(table, page);
        if (link != n64::kInodeLastPage && link != n64::kInodeFreePage && !isPakDataPage(link))
            return false;
    }
    return true;
}

bool looksLikePak(ConstBytes pak) {
    if (pak.size() != n64::kPakSize)
        return false;
    auto page = [&](int number) {
        return pak.subspan(std::size_t(number) * n64::kPageSize, n64::kPageSize);
    };
    const PakIdAreaCheck id =
        checkPakIdArea(page(n64::kIdPage), page(n64::kInodePage), page(n64::kInodeCopyPage));
    return id.primaryHolds || inodeTableHolds(page(n64::kInodePage)) ||
           inodeTableHolds(page(n64::kInodeCopyPage));
}

} // namespace ombrel::convert
