// Typing into an input field as a player does: the field's rules decide what
// sticks, the text component shows it, and listeners hear each keystroke and
// then the end of the edit.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace engine::test {
namespace {

// Canvas/NameField with a Text child for the typed text and one for the hint.
struct NameField : ::testing::Test {
    World world;
    GameObject* root = nullptr;
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* hint = nullptr;
    // One entry is added for each onValueChanged call and, in ends, one for each onEndEdit call.
    // Tests compare whole vectors, so a missing, extra or misplaced report fails.
    std::vector<std::string> changes;
    std::vector<std::string> ends;

    void SetUp() override {
        root = world.createObject("Canvas");
        root->addComponent<RectTransform>();
        GameObject* o = world.createObject("NameField", root);
        o->addComponent<RectTransform>();
        shown = world.createObject("Text", o)->addComponent<Text>();
        hint = world.createObject("Placeholder", o)->addComponent<Text>();
        hint->text = "Enter your name";
        // The field is added after its two Text children exist, so they can be linked to it
        // straight away.
        field = o->addComponent<InputField>();
        field->textComponent = shown;
        field->placeholder = hint;
        field->onValueChanged.addListener([&](std::string s) { changes.push_back(std::move(s)); });
        field->onEndEdit.addListener([&](std::string s) { ends.push_back(std::move(s)); });
    }
};

// One row of typing rules: the keys in typed go in and expected is what stays. A limit of 0 means
// no limit, as the rows that keep longer text with 0 show.
struct Typing {
    const char* name;
    InputContentType type;
    int limit;
    const char* typed;
    const char* expected;
    friend void PrintTo(const Typing& t, std::ostream* os) { *os << t.name; }
};

// Reuses the NameField scene and adds the row as a parameter, so each row starts with a fresh,
// empty field.
class FieldRules : public NameField, public ::testing::WithParamInterface<Typing> {};

TEST_P(FieldRules, KeepOnlyWhatTheFieldAllows) {
    const Typing& c = GetParam();
    field->contentType = c.type;
    field->characterLimit = c.limit;
    // typeText() succeeds even when some keys are refused. Filtering shows in the text, not in the
    // status.
    ASSERT_TRUE(field->typeText(c.typed).ok());
    EXPECT_EQ(field->text, c.expected);
    // However many keys were typed, one typeText() call ends the edit once, with the filtered
    // text.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], c.expected);
    // Code setting the text obeys the same rules as a player typing it.
    field->setTextWithoutNotify(c.typed);
    EXPECT_EQ(field->text, c.expected);
}

using CT = InputContentType;
// Limits count kept characters: with limit 4, "a b c d" becomes "A B ", trailing space included.
// Four two-byte letters with limit 3 keep three letters, which are six bytes. Names drop leading
// spaces, squeeze double ones, and raise only the first letter of a word, so "o'neil" gives
// "O'neil" and not "O'Neil". In the email row the second @ and the second of two adjacent dots go.
// The literal "a\xFF" "b\xC3" is split because a b right after \xFF would be read as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldRules,
    ::testing::Values(
        Typing{"StandardTakesAnything", CT::Standard, 0, "Ab 1!<b>", "Ab 1!<b>"},
        Typing{"LimitCutsTheTail", CT::Standard, 5, "Officer Dan", "Offic"},
        Typing{"LimitCountsCharactersNotBytes", CT::Standard, 3, "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F",
               "\xC3\x84\xC3\x96\xC3\x9C"},
        Typing{"SingleLine", CT::Standard, 0, "a\nb\tc", "abc"},
        Typing{"InvalidUtf8Dropped", CT::Standard, 0, "a\xFF" "b\xC3", "ab"},
        Typing{"IntegerMinusOnlyFirst", CT::IntegerNumber, 0, "-12a3-4", "-1234"},
        Typing{"IntegerLimit", CT::IntegerNumber, 3, "98765", "987"},
        Typing{"DecimalOnePoint", CT::DecimalNumber, 0, "3.1.4x", "3.14"},
        Typing{"AlphanumericDropsSymbols", CT::Alphanumeric, 0, "ab_c 12!", "abc12"},
        Typing{"NameCapitalisesWords", CT::Name, 0, "  john o'neil  SMITH", "John O'neil Smith"},
        Typing{"NameOneApostrophe", CT::Name, 0, "d'ar'cy", "D'arcy"},
        Typing{"NameNoDigits", CT::Name, 0, "r2d2", "Rd"},
        Typing{"NameLimitAfterFiltering", CT::Name, 4, "a b c d", "A B "},
        Typing{"EmailOneAt", CT::EmailAddress, 0, "cop@station@city..gov", "cop@stationcity.gov"},
        Typing{"PinDigitsOnly", CT::Pin, 4, "12-a345", "1234"}),
    [](const ::testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

TEST_F(NameField, EachKeystrokeIsHeardThenTheEndOfTheEdit) {
    // Gives the field old text without a report, so the changes checked later come from typing
    // alone.
    field->setTextWithoutNotify("Old");
    EXPECT_TRUE(changes.empty());
    field->contentType = CT::Name;

    // Worked through: "a" replaces "Old" and is raised to "A", "1" is refused and reports nothing,
    // "b" gives "Ab". That makes two changes and one end.
    ASSERT_TRUE(field->typeText("a1b").ok());
    // Focus selected "Old", so the first letter replaced it; the digit was refused.
    EXPECT_EQ(changes, (std::vector<std::string>{"A", "Ab"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Ab"}));
    EXPECT_EQ(shown->text, "Ab");
    EXPECT_FALSE(hint->enabled());
}

TEST_F(NameField, RefusedKeysKeepTheOldText) {
    field->contentType = CT::IntegerNumber;
    field->setTextWithoutNotify("12");
    // Focus selects the old text, but only an accepted key replaces it. All three letters are
    // refused here, so "12" stays and no change is reported, though the edit still ends and
    // reports "12".
    ASSERT_TRUE(field->typeText("xyz").ok());
    EXPECT_EQ(field->text, "12");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(ends, (std::vector<std::string>{"12"}));
}

TEST_F(NameField, TypingNothingClearsAndShowsThePlaceholder) {
    field->setTextWithoutNotify("Dan");
    EXPECT_FALSE(hint->enabled());
    // Empty input is not the same as refused input: typing "" clears the old text, while keys that
    // are all refused keep it. The clearing counts as one change and is followed by one end.
    ASSERT_TRUE(field->typeText("").ok());
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(changes, (std::vector<std::string>{""}));
    EXPECT_EQ(ends, (std::vector<std::string>{""}));
    EXPECT_EQ(shown->text, "");
    EXPECT_TRUE(hint->enabled());
}

TEST_F(NameField, PinIsMaskedOnScreen) {
    field->contentType = CT::Pin;
    ASSERT_TRUE(field->typeText("4821").ok());
    EXPECT_EQ(field->text, "4821");
    // Only the text component gets the mask, one star for each digit. Code that reads field->text
    // still sees the real digits.
    EXPECT_EQ(shown->text, "****");
}

TEST_F(NameField, TypedTagsAreShownNotObeyed) {
    ASSERT_TRUE(field->typeText("<b>Dan</b>").ok());
    // plainText() strips tags from rich text, so getting them back here shows that typed text is
    // not treated as markup.
    EXPECT_EQ(shown->plainText(), "<b>Dan</b>");
}

TEST_F(NameField, LockedFieldTakesNoTyping) {
    field->setTextWithoutNotify("Dan");
    // The lock is put on the root, two levels above the text component, to show that the field
    // obeys groups on its parents.
    root->addComponent<CanvasGroup>()->interactable = false;
    Status s = field->typeText("Eve");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().message.find("InputField 'Canvas/NameField'"), std::string::npos) << s.error().message;
    // The error names both the field that refused and the group that caused it, in the same words
    // a refused button uses.
    EXPECT_NE(s.error().message.find("CanvasGroup on 'Canvas' is not interactable"), std::string::npos);
    EXPECT_EQ(field->text, "Dan");
    // A refused edit never starts, so unlike an edit whose keys were all refused it reports no end
    // either.
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(ends.empty());
}

TEST_F(NameField, SetTextNotifiesOnlyOnChange) {
    field->setText("Dan");
    // The second call sets the same text and so reports nothing. Setting text from code is not an
    // edit, which is why ends stays empty.
    field->setText("Dan");
    EXPECT_EQ(changes, (std::vector<std::string>{"Dan"}));
    EXPECT_TRUE(ends.empty());
}

}  // namespace
}  // namespace engine::test
