#pragma once
// The card panel's view of the card kept in step with the reader: the 250 ms status poll, which
// empties the listing when the card goes and reads the card again when it comes back, and
// Refresh, which reads what the listing needs (frame 0 and the directory with titles and icons
// of a PlayStation card, pages 0 to 4 of an N64 pak), recognises unformatted and unrecognised
// cards and offers to format them.
//
// Nothing here runs by itself: the owner calls tick() every 250 ms (a Qt timer in the program,
// the test directly) and passes Busy on from operations that use the reader.
#include "card/PsDirectory.h"
#include "ops/CardIdentity.h"
#include "ops/Listing.h"
#include "ops/Operation.h"
#include "platform/UserInteraction.h"
#include "reader/Reader.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace ombrel::ops {

class CardReadWatch;

// What a Refresh does besides building the listing: show the busy cursor meanwhile, and read the
// card or list the root item alone.
enum class WaitCursor { Show, Hide };
enum class CardReading { ReadCard, RootOnly };

// The status poll asks the reader while its gate is open. A poll closes it; a card that is gone
// or back, or an accepted format, opens it again. A declined question leaves it closed until the
// Refresh command opens it.
enum class PollGate { Open, Closed };

class CardRefresh {
public:
    CardRefresh(Reader& reader, UserInteraction& user);
    // A refresh whose every call runs inside a job of the window's reader work: useFor() gives
    // it the job's reader and user before each call.
    CardRefresh() : m_reader(nullptr), m_user(nullptr) {}
    void useFor(const OperationContext& context) {
        m_reader = &context.reader;
        m_user = &context.user;
    }
    CardRefresh(const CardRefresh&) = delete;
    CardRefresh& operator=(const CardRefresh&) = delete;

    // The Re-format command, run when the user accepts formatting. Without one (the command-line
    // tool) accepting runs nothing: the poll still opens its gate, and a refresh ends with the
    // root item alone instead of reading the card again.
    void setReformat(std::function<void()> reformat) { m_reformat = std::move(reformat); }
    // True once after the user accepted formatting while no Re-format command was set: the
    // window runs the command itself once the reader work is over.
    bool takeReformatAccepted() { return std::exchange(m_reformatAccepted, false); }
    // Called whenever the listing has changed and will not change again until the next call:
    // at the end of every Refresh and when the poll empties it. It runs on the thread that runs
    // the refresh; a panel on another thread takes a copy of listing() there.
    void setListingChanged(std::function<void()> changed) { m_listingChanged = std::move(changed); }
    // Low-colour displays do not animate icons.
    void setLowColourDisplay(bool low) { m_lowColourDisplay = low; }

    // Builds the listing anew.
    void Refresh(WaitCursor cursor = WaitCursor::Show, CardReading reading = CardReading::ReadCard);
    // One status query and the reaction to it.
    void PollStatus();
    // One step of the 250 ms timer. Returns true when the panel is to run one step of its icon
    // animation (drawing and advancing the frame counter are the panel's).
    bool tick();

    // An operation starts or ends using the reader: polling is suspended meanwhile.
    void setBusy(bool busy) { m_busy = busy; }
    // Polling starts again after a declined question (the Refresh command).
    void openPollGate() { m_pollGate = PollGate::Open; }

    PollGate pollGate() const { return m_pollGate; }
    bool CardShown() const { return m_cardShown; }
    bool busy() const { return m_busy; }
    std::uint16_t CardRemoved() const { return m_cardRemoved; }
    bool CardFormatted() const { return m_cardFormatted; }
    Byte lastStatus() const { return m_lastStatus; }
    // True when the last Refresh listed a card's contents (perhaps with unreadable entries).
    bool cardListed() const { return m_cardListed; }

    // What the card panel shows.
    const Listing& listing() const { return m_listing; }
    // The directory of the PlayStation card as the last Refresh listed it.
    const ps::DirectoryTables& directory() const { return m_directory; }

    // A card that came in, as the first Refresh that listed it (or found it unformatted) read it:
    // told once per card that comes in (and once for the card in the reader at the start), not by
    // every poll or refresh.
    struct InsertedCard {
        CardMode mode = CardMode::Unknown;
        Fingerprint fingerprint{};
        bool atStart = false; // no card has gone out since the refresh began
    };
    std::optional<InsertedCard> takeInsertedCard() { return std::exchange(m_insertedCard, {}); }

private:
    enum class Pass { Done, Again };

    Pass refreshPass(CardReading reading, bool& declined, int& questions);
    Pass readPass(CardReadWatch& card, bool& declined, int& questions);
    // After a pass that listed a card, or found one unformatted (or a pak unrecognised) and left
    // it so: the card that came in, when none was told since.
    void noteInsertedCard(const CardReadWatch& card);
    // The card went out: the next one listed is told.
    void cardWentOut();
    Pass unformattedCard(CardReadWatch& card, bool& declined, int& questions);
    void listPlayStation(CardReadWatch& card);
    void listN64(CardReadWatch& card, bool idAreaDamaged, bool inodeTablesDiffer);
    void unrecognisedPak();
    // Pages 0..4 that could not be read, listed in place of the notes.
    void listUnreadablePages(const CardReadWatch& card);
    // The card went while it was being read: the listing keeps the root alone.
    void cardGone();
    // Reads the icons of the saves, each save's icon shown in every block of the save. One
    // status query comes before each block; the pass ends at the first that does not answer ready.
    ps::IconSlots readIcons(CardReadWatch& card, const ps::DirectoryTables& directory);
    bool cardStillReady();
    // Runs the Re-format command; false (the acceptance recorded) when there is none.
    bool runReformat();
    void emptyListing();
    void listingChanged();
    Answer ask(int textId);
    void showBusyCursor(bool show);

    Reader* m_reader;
    UserInteraction* m_user;
    Listing m_listing;
    std::function<void()> m_listingChanged;
    std::function<void()> m_reformat;
    bool m_lowColourDisplay = false;

    Byte m_lastStatus = 0;
    PollGate m_pollGate = PollGate::Open;
    bool m_cardShown = true;
    bool m_busy = false;
    std::uint16_t m_cardRemoved = 0;
    bool m_cardFormatted = true;
    // Reported while the card is ready: a damaged pak's own status in place of "card ready".
    int m_readyStatus = status::kCardReady;
    bool m_cardListed = false;
    bool m_cursorShown = false;
    bool m_reformatAccepted = false;
    ps::DirectoryTables m_directory;
    bool m_awaitingCard = true;
    bool m_cardWentOut = false;
    std::optional<InsertedCard> m_insertedCard;
};

} // namespace ombrel::ops
