/*
 * Checks the captions DescribeChoice builds for a product's choices, the packed text ids
 * GetRatingCaptionId returns, and how QueryParamTable keeps or clears positions. A shared context
 * fixes six params and a comma as decimal separator, and a parameterized table pairs a product,
 * choice, value and option flag with the exact caption expected. The language tests load each
 * language from the program's DBF folder through the CCurrentLanguage singleton and reset it at
 * the end, so later tests do not start with a language left loaded.
 */
#include "reference/ref_choice_captions.h"

#include <gtest/gtest.h>

#include "app/current_language.h"
#include "app/message_text.h"
#include "linear_test_support.h"
#include "ref_test_support.h"

namespace {

// Values 1 to 6 of the cases line up with these params in order: value 1 gives 300 (a height of 3
// m, 300 outlets), value 5 gives 105 (height 1,05 m) and value 6 gives 1 (a single outlet).
CRefChoiceContext Context() {
  CRefChoiceContext context;
  context.params = {300, 200, 5, 150, 105, 1};
  context.decimalSeparator = ',';
  return context;
}

struct CaptionCase {
  const char* name;
  int product, choice, value;
  bool asOption;
  const char* expected;
};

// Lets gtest print a failing case by its name instead of by its raw bytes.
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

const CaptionCase kCaptions[] = {
    {"a cable entry with its range", 0, kChoiceCableEntry, 21, true,
     "Cable entry by grommet : 4...6 mm"},
    {"a cable entry without a range", 0, kChoiceCableEntry, 11, true, "Cable entry by gland"},
    {"a height keeps two decimals", 0, kChoiceStraight, 5, true, "Height 1,05 m"},
    {"a whole height", 0, kChoiceStraight, 1, true, "Height 3 m"},
    // The option and the family caption name the member's length: the first straight of
    // the box ranges is 5 m long, the second 3 m; the number is the outlets per element.
    {"a length option of a box range", 4, kChoiceStraight, 1, true,
     "Lengths of 5 m with 300 outlets (per line)"},
    {"its family caption stops before its details", 4, kChoiceStraight, 1, false,
     "Lengths of 5 m with 300 outlets "},
    {"the 3 m member of a box range", 4, kChoiceStraight, 2, false,
     "Lengths of 3 m with 200 outlets "},
    {"the 3 m complement option of a box range", 4, kChoiceComplement, 2, true,
     "Lengths of 3 m with 105 outlets (per line)"},
    {"a light line's first straight is 3 m long", 1, kChoiceStraight, 1, false,
     "Lengths of 3 m with 300 outlets "},
    {"one outlet", 3, kChoiceStraight, 6, true, "1 outlet per section"},
    {"one outlet of a family", 4, kChoiceStraight, 6, false, "Lengths of 3 m with 1 outlet "},
    {"complementary lengths", 3, kChoiceComplement, 1, false, "Complementary lengths of 2 m"},
    {"a line mode of the luminaire line", 0, kChoiceLineMode, 2, false,
     "Luminaires beside the line"},
    {"fixings of a box range", 8, kChoiceFixing, 3, false, "Ceiling and wall supports"},
    {"no fixing", 1, kChoiceFixing, 36, false, "Without fixing"},
    {"feed units of light lines", 1, kChoiceFeed, 7, false, "Centre feed unit"},
    {"a transformer connection", 3, kChoiceFeed, 30, false, "Transformer connection"},
    {"an unknown value describes nothing", 3, kChoiceFixing, 9, false, ""},
};

class RefChoiceCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

// The expected captions are English, and the texts object is held across the call.
TEST_P(RefChoiceCaptionTest, ChoicesReadAsTheirCaptions) {
  const CEnglishTexts texts;
  const CaptionCase& c = GetParam();
  EXPECT_EQ(DescribeChoice(c.product, c.choice, c.value, c.asOption, false, Context()), c.expected);
}

// Instances are named Case0, Case1 and so on by index, because gtest test names may hold only
// letters, digits and underscores, and the case names have spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RefChoiceCaptionTest, ::testing::ValuesIn(kCaptions),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(RefChoiceCaptionRulesTest, TwoCircuitLengthsShareTheirOutlets) {
  const CEnglishTexts texts;
  CRefChoiceContext context = Context();
  context.conductors = 2;
  // 5 outlets: the halves of 6, the second one less outside the special mode 2.
  EXPECT_EQ(DescribeChoice(2, kChoiceStraight, 3, false, false, context),
            "Lengths of 3 m with 3+2 outlets ");
  // With special mode 2 the second half gets its full share, so 6 splits as 3+3.
  context.specialMode = 2;
  EXPECT_EQ(DescribeChoice(2, kChoiceStraight, 3, false, false, context),
            "Lengths of 3 m with 3+3 outlets ");
  EXPECT_EQ(DescribeChoice(2, kChoiceStraight, 1, false, false, context),
            "Lengths of 5 m with 150+151 outlets ");
}

// Every caption that a product can show has its words in both languages.
TEST(RefChoiceCaptionRulesTest, EveryCaptionHasItsTextInBothLanguages) {
  // Each pass resets the language, points it at the program's catalogue folder and loads the
  // language before any caption is built.
  for (const char* language : {"044", "033"}) {
    CCurrentLanguage::Instance().Reset();
    CLanguageSetup setup;
    setup.catalogueFolder = std::string(TVR_PROGRAM_DIR) + "/DBF/";
    CCurrentLanguage::Instance().SetSetup(setup);
    CCurrentLanguage::Instance().LoadLanguage(language);
    for (int product = 0; product <= 9; ++product) {
      for (int choice : {0, 1, 2, 4, 5, 6, 8})
        for (int value = 0; value <= 45; ++value)
          for (bool option : {false, true}) {
            // The fifth argument is true only for value 2, so both settings of that flag are
            // checked.
            const std::string text =
                DescribeChoice(product, choice, value, option, value == 2, Context());
            EXPECT_EQ(text.find("MSG_"), std::string::npos) << language << " " << text;
          }
      for (int family = 1; family <= 7; ++family)
        for (int group = 0; group <= 4; ++group)
          for (int mode = 0; mode <= 2; ++mode) {
            // GetRatingCaptionId may rewrite its code argument, as the later test shows it set to
            // 30 or 6, so every call gets a fresh copy of the group.
            int code = group;
            const std::uint32_t id = GetRatingCaptionId(product, family, code, mode);
            // The id packs two text numbers, one in the low 16 bits and one in the high 16 bits; a
            // zero half stands for no text and is skipped.
            for (std::uint32_t number : {id & 0xFFFF, id >> 16}) {
              if (number == 0) continue;
              EXPECT_FALSE(LookupText(int(number)).empty()) << language << " " << number;
            }
          }
    }
  }
  CCurrentLanguage::Instance().Reset();
}

TEST(RefRatingCaptionTest, TitlesGroupsAndFamilies) {
  int code = 0;
  // Product 9 gives only a high half, and the code is left at 0.
  EXPECT_EQ(GetRatingCaptionId(9, 3, code, 0), 32268u << 16);
  EXPECT_EQ(code, 0);
  code = 0;
  // Here both halves are filled and the code is rewritten to 30; the low half 32026 is the same id
  // that code 5 returns below.
  EXPECT_EQ(GetRatingCaptionId(4, 3, code, 0), (32023u << 16) | 32026u);
  EXPECT_EQ(code, 30);
  code = 0;
  EXPECT_EQ(GetRatingCaptionId(1, 3, code, 0), (32028u << 16) | 32244u);
  EXPECT_EQ(code, 6);
  code = 2;  // family 1, group 2
  EXPECT_EQ(GetRatingCaptionId(4, 1, code, 0), 31057u);
  code = 1;  // family 5 of a light line, below family index 4
  EXPECT_EQ(GetRatingCaptionId(0, 1, code, 0), 32236u);
  code = 1;
  EXPECT_EQ(GetRatingCaptionId(0, 1, code, 2), 32078u);
  code = 3;
  EXPECT_EQ(GetRatingCaptionId(0, 4, code, 0), 32069u);
  code = 2;
  EXPECT_EQ(GetRatingCaptionId(4, 3, code, 0), 31154u);
  code = 5;  // family 30 has no fifth group: its title
  EXPECT_EQ(GetRatingCaptionId(4, 3, code, 0), 32026u);
}

TEST(RefParamTableTest, PositionsTheCatalogueHasKeepTheirStates) {
  const std::string catalogue = SampleRefSetup().catalogueFolder;
  std::array<int, 7> states{};
  std::array<int, 5> connections{};
  states[5] = 4;  // only the first five count: nothing to ask
  // With the first five states all zero nothing is asked, so even a missing folder succeeds and
  // states[5] keeps its 4.
  EXPECT_TRUE(QueryParamTable("/nonexistent/", 3, states, connections, nullptr));
  EXPECT_EQ(states[5], 4);

  states = {3, 2, 2, 2, 2, 1, 1};
  std::array<int, 9> connectors{};
  // Against the real catalogue, the states at positions the catalogue has are kept and all the
  // others are reset to 0; connections 1 and 2 get 0 and 1 in their low 16 bits with 54 in the
  // high bits, and every connector stays -1.
  ASSERT_TRUE(QueryParamTable(catalogue, 3, states, connections, &connectors));
  EXPECT_EQ(states, (std::array<int, 7>{3, 2, 0, 0, 0, 0, 0}));  // the QD rows sit at 1 and 2
  EXPECT_EQ(connections[1], 0 | (54 << 16));
  EXPECT_EQ(connections[2], 1 | (54 << 16));
  EXPECT_EQ(connectors, (std::array<int, 9>{-1, -1, -1, -1, -1, -1, -1, -1, -1}));

  states = {1, 1, 1, 1, 1, 1, 1};
  // With positions to ask and no catalogue, the query fails and clears every state.
  EXPECT_FALSE(QueryParamTable("/nonexistent/", 3, states, connections, nullptr));
  EXPECT_EQ(states, (std::array<int, 7>{}));
}

}  // namespace
