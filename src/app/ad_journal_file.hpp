#pragma once
// `parkour --check-ad-journal FILE`: holds a saved journal to the ad rules,
// reading it line by line (a journal of any length in constant memory).

#include <filesystem>
#include <ostream>

#include "app/ad_journal_rules.hpp"

namespace parkour::app {

// Lists every broken rule on `out` (up to kMaxListed, then how many more)
// and a last line with the count. Exit 0 when no rule was broken, 3 when one
// was, 2 when the file cannot be read or a line is not a JSON object (the
// message on `err` names the line).
int checkAdJournalFile(const std::filesystem::path& file, const AdJournalRules& rules, std::ostream& out,
                       std::ostream& err);

inline constexpr std::size_t kMaxListed = 1000;

}  // namespace parkour::app
