// libFuzzer target: `parkour --check-ad-journal FILE --ad-rules JSON`. The
// input's first line is the --ad-rules text, the rest the saved journal.
// Rules are read or refused; a journal is checked (exit 0 or 3) or refused
// with a message (exit 2), never a crash, whatever its lines hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/ad_journal_file.hpp"
#include "app/exit_codes.hpp"
#include "app/field_reader.hpp"
#include "app/json_text.hpp"
#include "scratch.hpp"

using namespace parkour::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzScratch scratch("parkour-journal-fuzz", ".jsonl");
    const std::filesystem::path& file = scratch.path;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = text.find('\n');
    const std::string_view rulesText = text.substr(0, newline);
    const std::string_view journal = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

    AdJournalRules rules;
    if (auto j = parseJsonText(rulesText, "--ad-rules"); j) {
        auto read = readAdJournalRules(FieldReader("--ad-rules"), j.value());
        if (read) rules = read.value();
        else if (read.error().message.rfind("--ad-rules: ", 0) != 0) std::abort();
    }
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(journal.data(), static_cast<std::streamsize>(journal.size()));
    }
    std::ostringstream out, err;
    const int code = checkAdJournalFile(file, rules, out, err);
    if (code == static_cast<int>(ExitCode::Invalid)) {
        if (err.str().empty()) std::abort();
    } else if (code != static_cast<int>(ExitCode::Ok) && code != static_cast<int>(ExitCode::ConditionFailed)) {
        std::abort();
    }
    return 0;
}
