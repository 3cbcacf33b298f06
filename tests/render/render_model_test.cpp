// What the window draws and where its screenshots go, without GL: rich-text
// colour runs, text wrapping and alignment, screenshot names and their writer.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/screenshot_path.hpp"
#include "render/rich_text.hpp"
#include "render/screenshot_writer.hpp"
#include "render/text_layout.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::Color;
using render::TextRun;

constexpr Color kWhite = Color::white();
constexpr Color kRed{1, 0, 0, 1};

// The expected runs for one text, compared whole, so a case also fails if neighbouring runs of the
// same look are not merged, as "abc" in the nested bold case must be.
struct RichCase {
    const char* text;
    std::vector<TextRun> runs;
};

TEST(RichText, SplitsIntoColourRunsAsPlainTextReads) {
    // The tag's hex digits divided by 255, so the comparison with the parsed colour holds exactly:
    // 3d is 61, giving 61/255, and ff gives 1.
    const Color blue{0x3d / 255.0f, 0xa5 / 255.0f, 1.0f, 1.0f};
    const RichCase cases[] = {
        {"plain", {{"plain", kWhite}}},
        {"<color=#3da5ff>POLICE</color> PARKOUR", {{"POLICE", blue}, {" PARKOUR", kWhite}}},
        {"<color=red>a<color=#fff>b</color>c</color>d", {{"a", kRed}, {"b", kWhite}, {"c", kRed}, {"d", kWhite}}},
        {"<b>bold</b> <size=40>big</size>", {{"bold", kWhite, true}, {" big", kWhite}}},
        {"<b>a<b>b</b>c</b>d</b>", {{"abc", kWhite, true}, {"d", kWhite}}},  // nested, and a stray close
        {"a < b <u>x</u>", {{"a < b <u>x</u>", kWhite}}},    // not tags: shown as written
        {"<color=#zz>odd</color>", {{"odd", kWhite}}},       // an unreadable colour keeps the current one
        {"</color>extra close", {{"extra close", kWhite}}},  // never pops the text's own colour
        {"<color=#ff000080>half", {{"half", {1, 0, 0, 128 / 255.0f}}}},
        {"", {}},
    };
    for (const RichCase& c : cases) EXPECT_EQ(render::parseRichText(c.text, kWhite), c.runs) << c.text;
    // With the last argument false the tags are not read: the same text comes back as one plain
    // run, its markup kept as letters.
    EXPECT_EQ(render::parseRichText("<b>x</b>", kWhite, false), (std::vector<TextRun>{{"<b>x</b>", kWhite}}));
}

TEST(RichText, TextAlphaFadesColouredRuns) {
    // The tag's six digits carry no alpha, so the 0.5 expected below can only come from the text's
    // own colour.
    auto runs = render::parseRichText("<color=#00ff00>x</color>", Color{1, 1, 1, 0.5f});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
}

TEST(TextLayout, WrapsAtWordsAndAligns) {
    const render::Font boxes = render::Font::boxes();  // every letter 0.6 × size wide
    const float size = 10;                             // 6 px a letter
    const engine::UiRect rect{0, 0, 60, 100};          // ten letters a line
    auto glyphs =
        render::layoutText(boxes, {{"aaaa bbbb cccc", kWhite}}, size, rect, engine::Text::Alignment::UpperLeft);
    // Fourteen characters but twelve glyphs, since the two spaces give none. Index 4 is therefore
    // the first b and index 8 the first c.
    ASSERT_EQ(glyphs.size(), 12u);
    // "aaaa bbbb" fits; "cccc" wraps onto the second line, at the left edge.
    EXPECT_FLOAT_EQ(glyphs[4].quad.min.y, glyphs[0].quad.min.y);
    // y grows upwards here, so the second line has the smaller value.
    EXPECT_LT(glyphs[8].quad.min.y, glyphs[0].quad.min.y);
    EXPECT_NEAR(glyphs[8].quad.min.x, glyphs[0].quad.min.x, 1e-4);

    auto centred = render::layoutText(boxes, {{"ab", kWhite}}, size, rect, engine::Text::Alignment::MiddleCenter);
    ASSERT_EQ(centred.size(), 2u);
    // A box glyph's quad starts 0.08 of the size, 0.8 px, right of where its letter begins, so
    // that is taken off to get the text's own edge. Two letters are 12 px wide, which in a 60 px
    // line puts left at 24 and right at 36, with 24 px over on both sides.
    const float left = centred[0].quad.min.x - size * 0.08f, right = left + 12;
    EXPECT_NEAR(left, 60 - right, 1e-3);  // as much room on either side
    EXPECT_GT(centred[0].quad.min.y, 30);
    EXPECT_LT(centred[0].quad.max.y, 70);

    // A word longer than the line breaks where it must, and a zero-width box still lays out.
    EXPECT_EQ(render::layoutText(boxes, {{"abcdefghijklmnop", kWhite}}, size, {0, 0, 0, 0},
                                 engine::Text::Alignment::UpperLeft)
                  .size(),
              16u);
    // At size 0 there is nothing to draw, so the result is empty, unlike the zero-width box above,
    // which keeps all its letters.
    EXPECT_TRUE(render::layoutText(boxes, {{"x", kWhite}}, 0, rect, engine::Text::Alignment::UpperLeft).empty());
}

TEST(Utf8, MalformedBytesReadAsReplacement) {
    EXPECT_EQ(render::decodeUtf8("a\xC3\xA9"), U"a\u00e9");
    // FF can never start a character, and the final C3 lacks its second byte; each becomes one
    // U+FFFD and the b between them survives. The literal is split because a b straight after \xFF
    // would be read as another hex digit.
    EXPECT_EQ(render::decodeUtf8("\xFF"
                                 "b\xC3"),
              U"\uFFFD"
              "b\uFFFD");
}

TEST(ScreenshotPath, RelativeNamesGoToTheFolderAndNothingProtectedIsOverwritten) {
    test_support::TempDir dir;
    namespace fs = std::filesystem;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data / "sprites");
    parkour::app::ScreenshotRules rules;
    rules.folder = dir.path() / "shots";
    rules.scenario = dir.path() / "scenario.png";  // an odd name, but it is the scenario
    // The journal sits inside the screenshot folder, so even a plain relative name can hit it.
    rules.journal = dir.path() / "shots" / "journal.png";
    rules.dataRoot = data;
    const fs::path saved = dir.path() / "saved";  // the prefs store's folder
    fs::create_directories(saved);
    { std::ofstream(saved / "prefs.sqlite3") << "store"; }
    rules.dataDir = saved;
    { std::ofstream(dir.path() / "phone.json") << "{}"; }
    rules.inputs = {dir.path() / "phone.json"};
    // Both links have .png names outside the protected places, so only following them shows what
    // they would overwrite.
    fs::create_symlink(saved / "prefs.sqlite3", dir.path() / "store.png");
    fs::create_symlink(dir.path() / "phone.json", dir.path() / "phone.png");

    auto ok = parkour::app::resolveScreenshotPath("menu/a.png", rules);
    ASSERT_TRUE(ok) << ok.error().message;
    // The folder "shots/menu" did not exist before the call; resolving the name created it, while
    // a.png itself is still unwritten.
    EXPECT_EQ(ok.value(), fs::weakly_canonical(dir.path() / "shots" / "menu" / "a.png"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "shots" / "menu"));

    struct Refused {
        std::string name;
        const char* says;
    };
    const Refused refused[] = {
        {"x.jpg", "not a .png"},
        {"../scenario.png", "the scenario"},
        {"journal.png", "the journal"},
        {"./sub/../journal.png", "the journal"},
        {(data / "sprites" / "splash_0.png").string(), "the game's data"},
        {"../data/new.png", "the game's data"},
        {"../saved/shot.png", "the saved data"},
        {"../store.png", "the saved data"},  // a link onto the store itself
        {"../phone.png", "a file the run reads"},
    };
    for (const Refused& r : refused) {
        auto res = parkour::app::resolveScreenshotPath(r.name, rules);
        ASSERT_FALSE(res) << r.name;
        // The reason is checked too, so a name refused by the wrong rule still fails.
        EXPECT_NE(res.error().message.find(r.says), std::string::npos) << res.error().message;
    }
    // The store still holds the five bytes of "store": refusing the names left it untouched.
    EXPECT_EQ(fs::file_size(saved / "prefs.sqlite3"), 5u);
    // With no folder given, shots go beside the journal. A bare journal name has an empty parent,
    // which becomes ".", and without a journal the folder is "screenshots".
    EXPECT_EQ(parkour::app::screenshotFolder(std::nullopt, fs::path("out/j.jsonl")), fs::path("out"));
    EXPECT_EQ(parkour::app::screenshotFolder(std::nullopt, fs::path("j.jsonl")), fs::path("."));
    EXPECT_EQ(parkour::app::screenshotFolder(std::nullopt, std::nullopt), fs::path("screenshots"));
}

TEST(ScreenshotWriter, WritesInTheBackgroundAndNamesWhatFailed) {
    test_support::TempDir dir;
    render::ScreenshotWriter writer;
    render::PixelImage img{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    writer.save(img, dir / "a.png");
    // This folder is never created, so the write fails. It stands between two good saves to show
    // that a failure does not stop the later ones.
    writer.save(img, dir / "no such folder" / "b.png");
    writer.save(img, dir / "c.png");
    // Saving runs in the background, so the files and the error can be checked only after finish
    // returns.
    engine::Status st = writer.finish();
    ASSERT_FALSE(st);
    EXPECT_NE(st.error().message.find("b.png"), std::string::npos);
    EXPECT_EQ(st.error().message.find("a.png"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "a.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "c.png"));
    EXPECT_TRUE(writer.finish());  // a failure is reported once
}

}  // namespace
