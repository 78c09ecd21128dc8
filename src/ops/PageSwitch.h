#pragma once
// Moving a multi-page PlayStation card to another page: the moves of the "Change Page" commands,
// the page count of Jump Relative, when the commands may be chosen, and the move itself with its
// failure message. After a move that succeeded the caller has the card read again.
#include "ops/Operation.h"
#include "platform/CardMode.h"
#include "platform/SettingsStore.h"
#include <optional>
#include <string_view>

namespace ombrel::ops {

// A ChangePage request: the kind of move and the count of pages (0 for the fast moves, whose
// step the reader knows).
struct PageMove {
    PageMoveKind kind = PageMoveKind::Forward;
    int count = 0;
    bool operator==(const PageMove&) const = default;
};

// Pages Jump Relative moves at least and at most.
inline constexpr int kJumpPagesMin = 1;
inline constexpr int kJumpPagesMax = 64;

// The move of a direct page command (Next Page, Previous Page, Fast Forward, Fast Backward);
// nothing for any other command id.
std::optional<PageMove> pageMoveOfCommand(int commandId);
// The move of Jump Relative's Forward or Backward button by `pages`.
PageMove jumpMove(bool forward, int pages);
// The page count typed into Jump Relative: a whole number from 1 to 64, surrounding blanks
// allowed; nothing for any other input.
std::optional<int> jumpPageCount(std::string_view text);

// The five page moves may be chosen on a PlayStation reader whose card answers exactly "ready".
bool pageMoveEnabled(CardMode mode, Byte status);
// "Used with Massive Memory Card 1440" may be chosen in PlayStation mode only.
bool multiPageItemEnabled(CardMode mode);

// Moves the card with the busy cursor shown. False, after telling the user, when the reader did
// not confirm the move.
[[nodiscard]] bool changePage(Reader& reader, UserInteraction& user, PageMove move,
                              bool multiPageSetting);

// The multi-page flag of every page move as the settings hold it: set when "DatelFlag" is not 0.
inline bool multiPageSettingOf(const SettingsStore& settings) {
    return settings.getInt(settings::kDatelFlag, 0) != 0;
}

// The "Used with Massive Memory Card 1440" setting, passed to every page move. It reads off until
// load(), which the window calls when it is first shown; toggle() flips it and stores it (0 or 1).
class MultiPageSetting {
public:
    explicit MultiPageSetting(SettingsStore& settings) : m_settings(settings) {}
    void load() { m_value = multiPageSettingOf(m_settings); }
    void toggle() {
        m_value = !m_value;
        m_settings.setInt(settings::kDatelFlag, m_value ? 1 : 0);
    }
    bool value() const { return m_value; }

private:
    SettingsStore& m_settings;
    bool m_value = false;
};

} // namespace ombrel::ops
