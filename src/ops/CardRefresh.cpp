#include "ops/CardRefresh.h"
#include "card/PakCheck.h"
#include "card/PakListing.h"
#include "card/PakTables.h"
#include "card/PsEntries.h"
#include "ops/CardReadWatch.h"
#include "ops/ListingEntries.h"
#include "ops/ReaderFrameSource.h"
#include "ops/ReaderSearch.h"
#include "reader/Protocol.h"
#include "res/CardSafetyTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <array>

namespace ombrel::ops {

namespace {

// Pending events are dispatched this many times after a format question, so that the window
// repaints before the card is read again.
// The unformatted-card question is asked at most this often in one refresh, so that a user
// (or a script) who keeps accepting a format that does not take cannot keep it going forever.
constexpr int kMaxFormatQuestions = 20;

bool isCardReady(Byte status) {
    return status == protocol::kStatusReady || status == protocol::kStatusPresent ||
           status == protocol::kStatusPresentToo;
}

} // namespace

CardRefresh::CardRefresh(Reader& reader, UserInteraction& user) : m_reader(&reader), m_user(&user) {
    emptyListing();
}

bool CardRefresh::tick() {
    if (m_reader->readerState() == ReaderState::NotFound || m_busy)
        return false;
    if (m_pollGate == PollGate::Open || m_lastStatus == 0)
        PollStatus();
    return m_reader->isPlayStation() && !m_lowColourDisplay;
}

void CardRefresh::PollStatus() {
    const Byte status = m_reader->GetStatus();
    m_lastStatus = status;
    m_pollGate = PollGate::Closed;
    switch (status) {
    case protocol::kStatusUnformatted:
    case protocol::kStatusReadError:
        m_user->reportStatus(status::kCardNotRecognized);
        // Declining leaves the last status standing with the gate closed: polling stops until
        // the gate is opened again.
        if (ask(str::kNotRecognizedQuestion) == Answer::Ok) {
            m_pollGate = PollGate::Open;
            runReformat();
        }
        break;
    case protocol::kStatusNoCard:
    case protocol::kStatusNoCardToo:
        m_cardRemoved = 1;
        cardWentOut();
        m_pollGate = PollGate::Open;
        m_readyStatus = status::kCardReady;
        if (m_cardShown) {
            m_user->reportStatus(status::kCardNotInserted);
            emptyListing();
            listingChanged();
            m_cardShown = false;
        }
        break;
    case protocol::kNoAnswer:
        reportReaderLost(*m_reader, *m_user);
        break;
    default:
        if (isCardReady(status)) {
            m_cardShown = true;
            if (m_cardRemoved == 1)
                Refresh();
            m_cardRemoved = 0;
            m_user->reportStatus(m_readyStatus);
        }
        m_lastStatus = 0;
        break;
    }
}

void CardRefresh::Refresh(WaitCursor cursor, CardReading reading) {
    if (cursor == WaitCursor::Show)
        showBusyCursor(true);
    bool declined = false;
    int questions = 0;
    while (refreshPass(reading, declined, questions) == Pass::Again) {
    }
    if (m_cardListed && !m_listing.unreadableFrames.empty() &&
        m_readyStatus == status::kCardReady) {
        // Said again by every poll while this card stays in.
        m_readyStatus = status::kCardReadIncompletely;
        m_user->reportStatus(m_readyStatus);
    }
    m_busy = false;
    if (cursor == WaitCursor::Show)
        showBusyCursor(false);
    listingChanged();
}

CardRefresh::Pass CardRefresh::refreshPass(CardReading reading, bool& declined, int& questions) {
    // Set anew by every pass, so that a card formatted between two passes counts as formatted.
    m_cardFormatted = true;
    m_busy = true;
    m_cardListed = false;
    m_readyStatus = status::kCardReady;
    m_directory.reset();
    emptyListing();
    if (reading == CardReading::RootOnly || m_reader->readerState() == ReaderState::NotFound)
        return Pass::Done;

    ReaderFrameSource reader(*m_reader);
    CardReadWatch card(reader);
    const Pass pass = readPass(card, declined, questions);
    noteInsertedCard(card);
    return pass;
}

CardRefresh::Pass CardRefresh::readPass(CardReadWatch& card, bool& declined, int& questions) {
    std::array<Byte, protocol::kN64FrameSize> frame0{};
    if (!card.readFrame(0, frame0)) {
        // No card: the poll refreshes once one is ready. Any other failure says nothing about
        // the card's contents, so it is not taken for an unformatted card.
        if (card.cardGone()) {
            cardGone();
        } else {
            m_user->reportStatus(status::kCardNotRecognized);
            addUnreadableEntry(m_listing, 0);
            m_listing.expanded = true;
        }
        return Pass::Done;
    }
    if (!m_reader->isPlayStation()) {
        // A pak whose saves are sound is listed even when its ID area is damaged.
        const std::optional<PakIdAreaCheck> check = CheckPak(card);
        if (check && check->state() != PakIdAreaState::Unformatted) {
            listN64(card, check->state() == PakIdAreaState::Damaged, check->inodeTablesDiffer);
        } else if (card.cardGone()) {
            cardGone();
        } else if (!card.unreadableFrames().empty()) {
            m_user->reportStatus(status::kCardNotRecognized);
            listUnreadablePages(card);
        } else {
            unrecognisedPak();
        }
        return Pass::Done;
    }
    if (!ps::IsFormatted(std::span(frame0).first<ps::kFrameSize>()))
        return unformattedCard(card, declined, questions);
    listPlayStation(card);
    return Pass::Done;
}

void CardRefresh::listPlayStation(CardReadWatch& card) {
    m_user->reportStatus(status::kCardReady);
    UnreadableBlocks unreadable{};
    ps::ProductCodes codes;
    // Frames that could not be read are flagged in unreadable, and listed so.
    [[maybe_unused]] const bool allRead = ps::ScanDirectory(card, m_directory, &unreadable, &codes);
    addDirectoryEntries(m_listing, m_directory, ps::titlesFrom(card, ps::TitleCut::CardPanel),
                        ps::ListingSide::Card, unreadable);
    addProductCodes(m_listing, codes);
    if (card.cardGone()) {
        m_directory.reset();
        cardGone();
        return;
    }
    m_listing.expanded = true;
    m_cardListed = true;
    // Blocks behind a directory frame that could not be read are not known to be orphans.
    const bool directoryRead = card.unreadableFrames().empty();
    if (const int orphans = directoryRead ? ps::orphanBlockCount(m_directory) : 0; orphans > 0) {
        m_listing.totals = str::format(str::kListingOrphanBlocks, std::to_string(orphans));
        m_readyStatus = status::kSpaceLost;
        m_user->reportStatus(m_readyStatus);
    }
    addIcons(m_listing, readIcons(card, m_directory));
    markUnreadableSaveFrames(m_listing, card.unreadableFrames());
}

ps::IconSlots CardRefresh::readIcons(CardReadWatch& card, const ps::DirectoryTables& directory) {
    return ps::readIconSlots(card, directory, [this] { return cardStillReady(); });
}

CardRefresh::Pass CardRefresh::unformattedCard(CardReadWatch& card, bool& declined,
                                               int& questions) {
    m_user->reportStatus(status::kCardNotFormatted);
    m_cardFormatted = false;
    if (!declined && questions < kMaxFormatQuestions) {
        ++questions;
        if (ask(str::kNotFormattedQuestion) == Answer::Ok) {
            if (!runReformat())
                return Pass::Done;
        } else {
            declined = true;
        }
        showBusyCursor(false);
        return Pass::Again;
    }
    // The user declined: the reader is searched again, and the icon pass runs over whatever
    // directory the card holds without listing anything. Those tables are not kept: they describe
    // no listed entry.
    if (!searchReaderAgain(*m_reader, *m_user))
        return Pass::Done; // no reader to read icons from: the next poll tells what it finds
    ps::DirectoryTables unlisted;
    // Icons of the frames read; unread frames list no save.
    [[maybe_unused]] const bool allRead = ps::ScanDirectory(card, unlisted);
    readIcons(card, unlisted);
    return Pass::Done;
}

void CardRefresh::listN64(CardReadWatch& card, bool idAreaDamaged, bool inodeTablesDiffer) {
    PakDirectory directory;
    PakTables tables;
    if (!readPakDirectory(card, directory)) {
        if (card.cardGone())
            return cardGone();
        m_user->reportStatus(status::kCardReady);
        return listUnreadablePages(card);
    }
    BuildPakTables(directory, tables, false);
    const PakListing notes = presentPakNotes(tables, directory.noteTable, directory.inodeTable);
    // While this pak stays in, the poll's ready report says what is wrong with it.
    m_readyStatus = notes.crossLinked        ? status::kPakDamaged
                    : idAreaDamaged          ? status::kPakIdAreaDamaged
                    : notes.orphanPages > 0 ? status::kSpaceLost
                                             : status::kCardReady;
    m_user->reportStatus(m_readyStatus);
    // One status query per chain position, as many as a pak has data pages at most: notes that
    // share pages add positions but no queries. The first query of a note comes before it is
    // listed, the others after it.
    int queries = 0;
    for (const PakNoteItem& note : notes.notes) {
        for (int page = 0; page < std::max(note.pageCount, 1); ++page) {
            if (queries++ < n64::kDataPageCount && !cardStillReady())
                return;
            if (page == 0)
                m_listing.entries.push_back(pakNoteEntry(note));
        }
    }
    m_listing.expanded = true;
    m_listing.totals = notes.totalsText;
    if (inodeTablesDiffer)
        *m_listing.totals += str::text(str::kListingInodeCopyDiffers);
    m_cardListed = true;
}

void CardRefresh::listUnreadablePages(const CardReadWatch& card) {
    // Notes named or chained by pages that could not be read would be guesses, and a pak whose
    // check could not read its pages is not known to be unformatted: the pages are listed.
    for (int page : card.unreadableFrames())
        addUnreadableEntry(m_listing, page);
    m_listing.expanded = true;
    m_cardListed = true;
}

void CardRefresh::noteInsertedCard(const CardReadWatch& card) {
    // An unformatted card or unrecognised pak the user chose to keep is told too, as it reads:
    // what left it so may be a change that can still be undone.
    const bool kept = m_cardListed || (!m_cardFormatted && !card.cardGone());
    if (!m_awaitingCard || !kept || !card.fingerprint())
        return;
    m_insertedCard =
        InsertedCard{m_reader->isPlayStation() ? CardMode::PlayStation : CardMode::N64,
                     *card.fingerprint(), !m_cardWentOut};
    m_awaitingCard = false;
}

void CardRefresh::cardWentOut() {
    m_awaitingCard = true;
    m_cardWentOut = true;
    m_insertedCard.reset();
}

void CardRefresh::cardGone() {
    cardWentOut();
    emptyListing();
    m_cardListed = false;
    m_user->reportStatus(status::kCardNotInserted);
}

void CardRefresh::emptyListing() {
    m_listing = cardRootListing(m_reader->isPlayStation() ? CardMode::PlayStation : CardMode::N64);
}

void CardRefresh::listingChanged() {
    if (m_listingChanged)
        m_listingChanged();
}

void CardRefresh::unrecognisedPak() {
    m_cardFormatted = false;
    m_user->reportStatus(status::kCardNotRecognized);
    if (ask(str::kNotRecognizedQuestion) == Answer::Ok)
        runReformat();
    showBusyCursor(false);
}

bool CardRefresh::runReformat() {
    if (!m_reformat) {
        m_reformatAccepted = true;
        return false;
    }
    m_reformat();
    return true;
}

bool CardRefresh::cardStillReady() {
    return m_reader->GetStatus() == protocol::kStatusReady;
}

Answer CardRefresh::ask(int textId) {
    return m_user->showMessage(Message{std::string(str::text(str::kProgramTitle)),
                                      std::string(str::text(textId)), Buttons::OkCancel,
                                      MessageIcon::Error});
}

void CardRefresh::showBusyCursor(bool show) {
    if (show == m_cursorShown)
        return;
    m_cursorShown = show;
    m_user->setBusyCursor(show);
}

} // namespace ombrel::ops
