// What a reader sees of a rich-text label.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/world/world.hpp"
#include "engine/ui/text.hpp"

namespace engine::test {
namespace {

// Checks which tags vanish from a label and which stay as plain characters. Each Stripping row
// goes straight through stripRichText(), and the last test reads a Text component through
// plainText(), with rich text on and then off.
struct Stripping {
    const char* written;
    const char* seen;
    friend void PrintTo(const Stripping& s, std::ostream* os) { *os << '"' << s.written << '"'; }
};

class PlainText : public ::testing::TestWithParam<Stripping> {};

TEST_P(PlainText, StripsOnlyTheTagsTheRendererObeys) {
    EXPECT_EQ(stripRichText(GetParam().written), GetParam().seen);
}

// A tag is removed on its own, with no need for a matching partner: in "<color=<b>x" the <b> goes
// and the broken "<color=" before it stays. A color tag without a value is not a tag either.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainText,
    ::testing::Values(Stripping{"<color=#FFD700>x2</color> <b>Bonus</b>", "x2 Bonus"},
                      Stripping{"<size=48><i>Level</i> 3</size>", "Level 3"},
                      Stripping{"<color=red><b>NEW</b></color>!", "NEW!"},
                      // Not tags: shown as written.
                      Stripping{"a < b > c", "a < b > c"}, Stripping{"<u>under</u>", "<u>under</u>"},
                      Stripping{"<color=>x", "<color=>x"}, Stripping{"5 <b", "5 <b"},
                      Stripping{"<color=<b>x", "<color=x"}));

TEST(Text, RichTextOffShowsTagsAsWritten) {
    World world;
    auto* label = world.createObject("Label")->addComponent<Text>();
    label->text = "<b>x</b>";
    EXPECT_EQ(label->plainText(), "x");
    // Rich text is on by default, as the read above shows. The stored text keeps its tags, so
    // switching the flag changes the next read without setting the text again.
    label->richText = false;
    EXPECT_EQ(label->plainText(), "<b>x</b>");
}

}  // namespace
}  // namespace engine::test
