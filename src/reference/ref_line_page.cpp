/*
 * Fills and applies the page where the user describes a reference line. The Ref*Entries functions
 * turn choice tables 2, 3 and 4 into combo entries with a selection. BeginRefLineEdit reads state
 * table 1 to pick a member of each component family and to set a new line's defaults.
 * ApplyRefLinePage writes the typed values back and adjusts the mode, slots, sections and family
 * choices. It then has the context recount components before it applies line defaults. The
 * remaining helpers give the title, the field limits and the parsing of typed numbers.
 */
#include "reference/ref_line_page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "app/message_text.h"
#include "app/typed_field.h"
#include "platform/number_text.h"

namespace {

constexpr std::array<int, 4> kMsgGroups = {31001, 31002, 32059, 32060};
constexpr std::array<int, kRefProductCount> kMsgProducts = {32064, 32063, 32231, 32062, 32061,
                                                            32419, 32276, 32420, 32233};
constexpr int kMsgNewLine = 31010;
constexpr std::array<const char*, 5> kConductorTexts = {"2", "4", "2+2", "4+2", "4+4"};
constexpr std::array<const char*, 8> kCircuitTexts = {
    "1 x (3L+PE)", "2 x (3L+PE)",      "3 x (L+N+PE)",     "4 x (L+N+PE)",
    "3 x (2L+PE)", "1 x (3L+PE) IP54", "2 x (3L+PE) IP54", "6 x (2L+PE)"};

// Selects the line's value, or the first entry for a line that has no name yet.
CRefComboFill Select(std::vector<CRefComboEntry> entries, const CRefLine& line, int value) {
  CRefComboFill fill;
  fill.entries = std::move(entries);
  if (line.name.empty()) {
    fill.selected = fill.entries.empty() ? -1 : 0;
    return fill;
  }
  for (std::size_t i = fill.entries.size(); i-- > 0;)
    if (fill.entries[i].data == value) {
      fill.selected = static_cast<int>(i);
      return fill;
    }
  fill.entries.push_back({"???", value});
  fill.selected = static_cast<int>(fill.entries.size()) - 1;
  fill.failed = true;
  return fill;
}

// The member of a family with the greatest value, the product's states read before the
// line's counts; a later member wins only when strictly greater.
int ChooseMember(const std::vector<int>& table, const CRefLine& line,
                 const std::vector<int>& tableMembers, const std::vector<int>& lineMembers) {
  // The choice starts at the first table member and moves only on a strictly greater value, so
  // ties keep the earlier member. With table values 2, 5, 5 for functions 3, 4 and 5 the choice is
  // 4. A line whose Component(5) is 7 then moves it to 5; a count of 5 would not.
  int choice = tableMembers.front();
  int best = table[static_cast<std::size_t>(choice)];
  for (int member : tableMembers)
    if (table[static_cast<std::size_t>(member)] > best)
      choice = member, best = table[static_cast<std::size_t>(member)];
  for (int member : lineMembers)
    if (line.Component(member) > best) choice = member, best = line.Component(member);
  return choice;
}

bool IsQpKind(int kind) { return kind == 4 || kind == 7 || kind == 8; }

void ChooseFeed(CRefLineEditContext& context, const std::vector<int>& table) {
  const int kind = context.Line().productKind;
  // Function 29 is a candidate only for kinds other than 0, and 30 and 31 only for kinds 4 and 8.
  // The line's count of 28 is compared too, so 28 can win only through a count already on the
  // line.
  std::vector<int> members = {0, 1};
  if (kind != 0) members.push_back(29);
  if (kind == 4 || kind == 8) members.insert(members.end(), {30, 31});
  std::vector<int> lineMembers = {0, 1};
  if (kind != 0) lineMembers.insert(lineMembers.end(), {29, 28});
  if (kind == 4 || kind == 8) lineMembers.insert(lineMembers.end(), {30, 31});
  context.choices[kFamilyFeed] = ChooseMember(table, context.Line(), members, lineMembers);
}

void ChooseFamilies(CRefLineEditContext& context, const std::vector<int>& table, bool newLine) {
  CRefLine& line = context.Line();
  const int kind = line.productKind;
  ChooseFeed(context, table);
  int& straight = context.choices[kFamilyStraight];
  int& complement = context.choices[kFamilyComplement];
  if (kind != 0) {
    straight = ChooseMember(table, line, {3, 4, 5}, {3, 4, 5});
    complement = ChooseMember(table, line, {6, 7}, {6, 7});
    // For kinds 4, 7 and 8, a line with no count on the chosen straight member but one on the
    // complement switches straight: complement 6 gives 4, and 7 gives 3.
    if (IsQpKind(kind) && line.Component(straight) == 0 && line.Component(complement) != 0)
      straight = complement == 6 ? 4 : 3;
    if ((kind == 1 || kind == 2) && newLine && table[8] == 1) line.components[8] = -1;
  } else {
    // Kind 0 takes its straight member from functions 3 to 8, and its complement is always 2.
    straight = ChooseMember(table, line, {3, 4, 5, 6, 7, 8}, {3, 4, 5, 6, 7, 8});
    complement = 2;
  }
  int& fixing = context.choices[kFamilyFixing];
  fixing = ChooseMember(table, line, {9, 10, 11, 12, 44}, {9, 10, 11, 12, 44});
  // Only components 9 to 12 are checked here; 44 is left out.
  const bool noFixings = std::all_of(line.components.begin() + 9, line.components.begin() + 13,
                                     [](std::int32_t v) { return v == 0; });
  // A new kind-0 line without fixing counts takes fixing 44 whenever its state is non-zero, over
  // ChooseMember's result.
  if (newLine && kind == 0 && noFixings && table[44] != 0) fixing = 44;
  context.choices[kFamilyLuminaireFixing] = ChooseMember(table, line, {13, 14, 15}, {13, 14, 15});
}

void SetNewLineDefaults(CRefLineEditContext& context, const std::vector<int>& table) {
  CRefLine& line = context.Line();
  const int kind = line.productKind;
  if (kind == 0) line.fixingSpacing = 50;
  // For kinds 4, 7 and 8, component 8 becomes 1 when state 8 is above 3, otherwise 0.
  if (IsQpKind(kind)) line.components[8] = table[8] > 3 ? 1 : 0;
  // A kind-3 line on fixing 10 gets a fixing spacing of at most 200 cm.
  if (kind == 3 && context.choices[kFamilyFixing] == 10)
    line.fixingSpacing = std::min(line.fixingSpacing, 200);
}

}  // namespace

int RefGroupMessage(int group) {
  return group >= 0 && group < 4 ? kMsgGroups[static_cast<std::size_t>(group)] : 0;
}

int RefProductMessage(int kind) {
  return kind >= 0 && kind < kRefProductCount ? kMsgProducts[static_cast<std::size_t>(kind)] : 0;
}

std::string RefLinePageTitle(const CRefLine& line) {
  std::string title = StringText(RefGroupMessage(line.group)) + " - " +
                      StringText(RefProductMessage(line.productKind)) + " - ";
  // The title reads group - product - name, with the new-line text for a line without a name,
  // followed by five spaces.
  title += line.name.empty() ? StringText(kMsgNewLine) : line.name;
  return title + "     ";
}

CRefComboFill RefRatingEntries(CRefLineEditContext& context) {
  std::vector<CRefComboEntry> entries;
  // Zero ratings are skipped; each entry shows the amperes followed by " A" and keeps the rating
  // as its data.
  for (int rating : context.GetChoiceTable(2))
    if (rating != 0) entries.push_back({std::to_string(rating) + " A", rating});
  return Select(std::move(entries), context.Line(), context.Line().rating);
}

CRefComboFill RefConductorEntries(CRefLineEditContext& context) {
  const int kind = context.Line().productKind;
  // In special mode 2, kinds 1 and 2 show conductor entries 1 and 4 as "3" and "3+3"; their data
  // stays 1 and 4.
  const bool special = context.Config().SpecialMode() == 2 && (kind == 1 || kind == 2);
  std::vector<CRefComboEntry> entries;
  const std::vector<int> flags = context.GetChoiceTable(3);
  // Bounding the loop by both the table size and the text count keeps a longer table from indexing
  // past the texts.
  for (std::size_t i = 0; i < flags.size() && i < kConductorTexts.size(); ++i) {
    if (flags[i] == 0) continue;
    std::string text = kConductorTexts[i];
    if (special && i == 1) text = "3";
    if (special && i == 4) text = "3+3";
    entries.push_back({text, static_cast<int>(i)});
  }
  return Select(std::move(entries), context.Line(), context.Line().conductors);
}

CRefComboFill RefConnectionEntries(CRefLineEditContext& context) {
  std::vector<CRefComboEntry> entries;
  const std::vector<int> slots = context.GetChoiceTable(4);
  for (std::size_t i = 0; i < slots.size() && i < kCircuitTexts.size(); ++i)
    if (slots[i] > 0) entries.push_back({kCircuitTexts[i], static_cast<int>(i)});
  return Select(std::move(entries), context.Line(), context.Line().connection);
}

void BeginRefLineEdit(CRefLineEditContext& context, bool newLine) {
  CRefLine& line = context.Line();
  context.lightingFixingCode = 0;
  const std::vector<int> table = context.GetChoiceTable(1);
  // With a short state table, only lightingFixingCode has been reset and the line stays as it was.
  if (table.size() < CRefConfig::kStateCount) return;
  // A line of non-zero kind with no count takes mode 2 when state 46 exceeds state 45, and mode 1
  // otherwise.
  if (line.productKind != 0 && line.count == 0) line.lineMode = table[46] > table[45] ? 2 : 1;
  ChooseFamilies(context, table, newLine);
  // The bitwise AND keeps only those bits of component 42 that state 42 also has set.
  line.components[42] &= table[42];
  context.count = line.count;
  if (newLine) SetNewLineDefaults(context, table);
}

void ApplyRefLinePage(CRefLineEditContext& context, const CRefLinePageInput& input) {
  CRefLine& line = context.Line();
  const int previousRating = line.rating;
  line.rating = input.rating;
  line.conductors = input.conductors;
  line.connection = input.connection;
  line.length = input.length;
  line.count = context.count = input.count;
  // Choosing tap-off boxes switches to mode 3 and clears every slot once; a line already in mode 3
  // keeps its slots.
  if (input.tapOffBoxes && line.lineMode != 3) {
    line.lineMode = 3;
    line.slots.fill(0);
  }
  std::vector<int> table = context.GetChoiceTable(1);
  // With a short table, the typed values are kept, but the sections and family choices are not
  // touched.
  if (table.size() < CRefConfig::kStateCount) return;
  if (input.luminaireBoxes && line.lineMode == 3) {
    // Back from the tap-off boxes: the slots counted their positions, not the line's.
    line.lineMode = table[46] > table[45] ? 2 : 1;
    line.slots.fill(0);
    table = context.GetChoiceTable(1);
  }
  int flag = context.connectionFlag ? 1 : 0;
  // The template flag goes in as 0 or 1, and the existing sections are resized to the typed count.
  line.ResizeSections(line.count, table.data(), &flag, 0);
  const int kind = line.productKind;
  int& feed = context.choices[kFamilyFeed];
  if (IsQpKind(kind) && table[8] == 0) line.components[8] = 0;
  if (IsQpKind(kind) && table[8] == 7) line.components[8] = 1;
  // A rating newly set to 100 moves the feed to 29 when state 29 beats state 0. Ratings of 401 and
  // above send feeds 30 and 31 back to 0.
  if (line.rating == 100 && previousRating != 100 && table[29] > table[0]) feed = 29;
  if (line.rating >= 401 && (feed == 30 || feed == 31)) feed = 0;
  // A kind-1 line at 25 A prefers straight 3, complement 6 (else 7) and feed 0, each where the
  // table offers it.
  if (kind == 1 && line.rating == 25) {
    if (table[3] != 0) context.choices[kFamilyStraight] = 3;
    if (table[6] != 0 || table[7] != 0) context.choices[kFamilyComplement] = table[6] ? 6 : 7;
    if (table[0] != 0) feed = 0;
  }
  // Counts are recomputed from the new choices before the line defaults are applied to them.
  context.ComputeComponentCounts(0);
  context.ApplyLineDefaults(line);
}

bool RefBoxKindOffered(const CRefLine& line, const CRefConfig& config) {
  const bool lighting = line.productKind == 1 || line.productKind == 2;
  return lighting && (config.QyaPairs()[0] != 0 || config.QyaPairs()[1] != 0);
}

int RefBoxKindEntry(const CRefLine& line, const CRefConfig& config) {
  // Entry 0 is the tap-off boxes and entry 1 the other kind. A line in mode 3 always shows entry
  // 0.
  if (line.lineMode == 3) return 0;
  // A saved line keeps its kind: only a line being created starts on the tap-off boxes.
  const bool newLine = line.name.empty() && line.count == 0;
  return newLine && RefBoxKindOffered(line, config) ? 0 : 1;
}

bool RefLineCanValidate(const CRefLine& line, int length, int count, bool luminaireFlag) {
  bool a = length > 0;
  const bool b = count > 0;
  // A length above 0 is always needed. Kind 0 in modes 10 and above also needs the luminaire flag
  // and a count, and group 3 needs a count except for kinds 1 and 2.
  if (line.productKind == 0 && line.lineMode >= 10) a = a && luminaireFlag && b;
  if (line.group == 3 && line.productKind != 1 && line.productKind != 2) a = a && b;
  return a;
}

CRefFieldLimit RefLengthLimit(const CRefLine& line) {
  if (line.productKind != kRefProductQYX) return {0, 9999};
  // A QYX line allows 74 m when component 36 is set, and 75 m otherwise.
  return {0, line.components[36] != 0 ? 74 : 75};
}

CRefFieldLimit RefCountLimit(const CRefLine& line) {
  if (line.productKind == 0 && (line.lineMode == 10 || line.lineMode == 11)) return {0, 500};
  return {0, 9999};
}

std::optional<int> ReadRefLength(const CRefLine& line, const std::string& text,
                                 const std::string& caption, std::string& problem) {
  const CRefFieldLimit limit = RefLengthLimit(line);
  if (line.productKind != kRefProductQYX)
    return ReadWholeField(text, caption, limit.min, limit.max, problem);
  // The text is read at two and at six decimals; when the two agree after scaling by 10000, it has
  // no digits past hundredths. "74.5" passes as 74, because a fraction lowers the limit to 74 and
  // the value is truncated. "75" passes, and "75.5" fails with the range 0 to 74.
  const auto hundredths = ParseTypedScaled(text, 2);
  const bool exact = hundredths && ParseTypedScaled(text, 6) == *hundredths * 10000;
  const int maxWhole = hundredths && *hundredths % 100 != 0 ? 74 : 75;
  if (exact && *hundredths >= limit.min * 100 && *hundredths / 100 <= maxWhole)
    return static_cast<int>(*hundredths / 100);
  problem = FieldRangeMessage(caption, std::to_string(limit.min), std::to_string(maxWhole), false);
  return std::nullopt;
}

std::optional<int> ParseRefField(const std::string& text, CRefFieldLimit limit) {
  // Only spaces are trimmed; from_chars rejects a leading '+' and any trailing text. " 12 " reads
  // 12, while "1 2", "12a" and out-of-range values give nothing.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(' ');
  int value = 0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  auto [ptr, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || ptr != end || value < limit.min || value > limit.max)
    return std::nullopt;
  return value;
}

int RefTypedAmount(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  const std::size_t last = text.find_last_not_of(' ');
  constexpr int kLargest = std::numeric_limits<int>::max();
  bool positive = false;
  // Any non-digit, a sign included, gives the largest int, as does a number too large for int.
  // Blank text or all zeros gives 0, and "00042" gives 42.
  for (std::size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return kLargest;
    positive = positive || text[i] != '0';
  }
  if (!positive) return 0;
  return ParseRefField(text, CRefFieldLimit{0, kLargest}).value_or(kLargest);
}

int RefSlotUnitTotal(const CRefLine& line) {
  int units = 0;
  // Only the low 16 bits of each of the 200 slots are summed, so the total stays below 200 x 65535
  // and fits in an int.
  for (std::int32_t slot : line.slots) units += CRefLine::SlotUnits(slot);
  return units;
}
