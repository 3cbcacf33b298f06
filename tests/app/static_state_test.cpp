// The game's static state has one owner: every static data member of the
// game's classes is on the reset list (a new one that does not join fails
// here), and the reset puts each back to its launch value after the game has
// booted and every member that can be changed has been.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/scene_services.hpp"
#include "engine/core/static_state.hpp"
#include "engine/platform/paths.hpp"
#include "engine/world/world.hpp"
#include "support/frame.hpp"

namespace app_test {
namespace {

namespace fs = std::filesystem;

// The folders of the game's own classes.
constexpr const char* kGameFolders[] = {"shell", "level", "opponents", "ui", "menu", "ads", "analytics", "platform"};

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string withoutComments(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i);
            if (i == std::string::npos) break;
            ++i;
            continue;
        }
        if (i < text.size()) out += text[i];
    }
    return out;
}

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The last identifier of a declarator such as "std::vector<int> name".
std::string lastIdentifier(const std::string& s) {
    std::size_t end = s.size();
    while (end > 0 && !identChar(s[end - 1])) --end;
    std::size_t begin = end;
    while (begin > 0 && identChar(s[begin - 1])) --begin;
    return s.substr(begin, end - begin);
}

// "Class::member" for every static data member of a non-template class in a
// header: what a class keeps for the process. Functions, constants and the
// statics inside function bodies are not state of the class.
std::set<std::string> staticMembers(const std::string& header) {
    const std::string text = withoutComments(header);
    std::set<std::string> out;
    std::vector<std::string> scopes;  // the class of each open brace, "" for any other
    std::string pendingClass;         // a class head seen, its brace not yet
    bool pendingTemplate = false, templateBefore = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool wordStart = identChar(c) && (i == 0 || !identChar(text[i - 1]));
        const bool afterEnum = i >= 5 && text.compare(i - 5, 5, "enum ") == 0;
        if (wordStart && !afterEnum && (text.compare(i, 6, "class ") == 0 || text.compare(i, 7, "struct ") == 0)) {
            std::size_t j = text.find(' ', i) + 1;
            std::size_t k = j;
            while (k < text.size() && identChar(text[k])) ++k;
            std::size_t next = text.find_first_not_of(" \t\n", k);
            const bool parameter = next != std::string::npos && (text[next] == '>' || text[next] == ',' || text[next] == '=');
            const std::size_t stop = text.find_first_of(";{(", k);
            if (!parameter && stop != std::string::npos && text[stop] == '{') {
                pendingClass = text.substr(j, k - j);
                pendingTemplate = templateBefore;
            }
        }
        if (wordStart && text.compare(i, 8, "template") == 0) templateBefore = true;
        if (c == ';') templateBefore = false;
        if (c == '{') {
            templateBefore = false;
            scopes.push_back(pendingTemplate ? "<template>" : pendingClass);
            pendingClass.clear();
            pendingTemplate = false;
            continue;
        }
        if (c == '}') {
            if (!scopes.empty()) scopes.pop_back();
            continue;
        }
        if (!wordStart || text.compare(i, 7, "static ") != 0) continue;
        if (scopes.empty() || scopes.back().empty() || scopes.back() == "<template>") continue;
        // The declaration up to its ';', split at top-level commas; a '(' at
        // the top before any '=' makes it a function.
        std::vector<std::string> declarators(1);
        bool function = false, initialiser = false;
        int depth = 0;
        std::size_t j = i + 7;
        for (; j < text.size(); ++j) {
            const char d = text[j];
            if (depth == 0 && d == ';') break;
            if (depth == 0 && d == '(' && !initialiser) {
                function = true;  // its body, if any, is walked as any other braces
                break;
            }
            if (depth == 0 && d == '{') initialiser = true;  // name{value}
            if (d == '<' || d == '(' || d == '[' || d == '{') ++depth;
            if (d == '>' || d == ')' || d == ']' || d == '}') --depth;
            if (depth == 0 && d == '=') initialiser = true;
            if (depth == 0 && d == ',') {
                declarators.emplace_back();
                initialiser = false;
                continue;
            }
            if (!initialiser) declarators.back() += d;
        }
        if (function) continue;
        const std::string head = declarators.front();
        i = j;
        if ( head.find("constexpr") != std::string::npos || head.rfind("const ", 0) == 0 ||
            head.rfind("inline const ", 0) == 0 || head.find("static_assert") != std::string::npos)
            continue;
        for (const auto& d : declarators) out.insert(scopes.back() + "::" + lastIdentifier(d));
    }
    return out;
}

TEST(StaticState, EveryStaticOfTheGamesClassesJoinsTheResetList) {
    std::set<std::string> joined;
    for (const auto& m : engine::StaticState::members()) joined.insert(m.name);

    const fs::path src = engine::dataRoot().parent_path() / "src";
    int headers = 0;
    for (const char* folder : kGameFolders) {
        if (!fs::exists(src / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(src / folder)) {
            if (e.path().extension() != ".hpp") continue;
            ++headers;
            for (const auto& name : staticMembers(readAll(e.path())))
                EXPECT_TRUE(joined.count(name))
                    << name << " (" << e.path().lexically_relative(src).string()
                    << ") is a static of the game without a place on the reset list: name it in the class's "
                       "PARKOUR_STATICS line (engine/core/static_state.hpp)";
        }
    }
    EXPECT_GT(headers, 0) << "no game headers under " << src;
}

TEST(StaticState, TheScannerFindsStaticMembersAndNothingElse) {
    const std::string header = R"(
        class Flags {
        public:
            static inline bool a = false, b = true;  // two at once
            static std::function<void()> hook;
            static inline std::map<std::string, int> table{{"x", 1}};
            static constexpr int kLimit = 3;
            static const std::string& Name();
            static void Reset() { static int calls = 0; ++calls; }
            struct Inner { static inline int depth = 0; };
        };
        template <class T>
        class PerType { static inline T* instance = nullptr; };
        enum class Mode { A, B };
    )";
    EXPECT_EQ(staticMembers(header),
              (std::set<std::string>{"Flags::a", "Flags::b", "Flags::hook", "Flags::table", "Inner::depth"}));
}

TEST(StaticState, TheResetPutsEveryStaticBackAfterTheGameRan) {
    std::map<std::string, bool> changed;  // by hand (true) or by the boot (false)
    {
        engine::resetStatics();
        engine::World w;
        w.makeCurrent();
        w.logger().setStderr(false);
        parkour::app::registerAllTypes(w);
        ASSERT_TRUE(parkour::app::installSceneLoading(w, engine::dataRoot()));
        parkour::app::bootstrapGame(w);
        ASSERT_TRUE(w.scenes().loadNow(0));
        // The splash, the ad and analytics start-ups, the menu.
        for (int i = 0; i < 10 * 60; ++i) w.frame(test_support::kFrame);

        for (const auto& m : engine::StaticState::members()) {
            if (m.change) m.change();
            if (!m.atStart()) changed[m.name] = static_cast<bool>(m.change);
        }
        engine::resetStatics();
        for (const auto& m : engine::StaticState::members())
            EXPECT_TRUE(m.atStart()) << m.name << " is not back at its launch value after the reset";
    }
    // The boot itself left singletons and flags behind, which the reset cleared.
    std::size_t byBoot = 0;
    for (const auto& [name, byHand] : changed) byBoot += !byHand;
    EXPECT_GT(byBoot, 3u);
    engine::resetStatics();
}

}  // namespace
}  // namespace app_test
