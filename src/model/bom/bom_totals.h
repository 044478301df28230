#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/bom/bom_line_index.h"

class CBOMGrid;

// The total page's title, which its item numbers take as their prefix as a run page's
// take its run's name.
constexpr int kMsgTotalPageTitle = 30043;

// One run page as the totals see it: its grid and whether its run is complete (a run
// that is not keeps the total page hidden rather than showing partial totals).
struct CBOMTotalsPage {
  const CBOMGrid* grid = nullptr;
  bool complete = true;
};

// The total page of the bill-of-materials view: the lines of every run page merged by
// reference (groups merged too), and, when asked, the summed values of each merged line.
// The summed values are the total page's own (it has no run): they are kept here, per
// total line, and written into the cells of the columns of their kinds.
class CBOMTotals {
 public:
  // The summed fields, in the order of their rules: the first three are weighted by the
  // quantity, the next four added, the next three made from those sums (the laying time
  // per piece, the discount that the sales price gives, the sales price per piece), the
  // last two take the text of the last run.
  static constexpr std::size_t kAddendCount = 7;
  static constexpr std::size_t kNumberCount = 10;
  static constexpr std::array<std::string_view, 12> kFields = {
      "PrixU",  "CoefVente", "PoidsU", "PrixT",  "PrixV",   "PoidsT",
      "TPoseT", "TPoseU",    "Remise", "PrixVU", "Comment", "Designation"};
  static constexpr std::string_view kPackQuantity = "Qte_Indiv";
  static constexpr std::string_view kRunPackQuantity = "HBv2_Single_Qty";

  struct CResult {
    bool allComplete = true;
    bool packaging = false;  // pack rounding was in force (every run complete, option on)
  };

  // Clears the total grid and merges the pages' lines into it; with values, the summed
  // fields too, and with packaging a quantity that is not a whole number of packs is
  // rounded up to one (its total price, sales price and weight then left empty).
  CBOMTotals() { m_keyMaker.SetCutsGroupSuffix(true); }

  CResult Compute(CBOMGrid& total, std::span<const CBOMTotalsPage> pages, bool values,
                  bool packaging);

  // The total page's value of a field for its line row; nothing when not computed.
  std::optional<std::string> GetValue(int row, std::string_view field) const;
  std::int64_t GetPackQuantity(int row) const;

 private:
  struct CLineSums {
    std::array<double, kAddendCount> sums{};
    std::array<std::string, 2> texts;
    std::int64_t packQuantity = 0;
    std::array<std::string, kFields.size()> shown;
    bool valued = false;
  };

  // A total line before it reaches the grid: the first reference text met, the summed
  // quantity.
  struct CMerged {
    std::string reference;
    std::int64_t quantity = 0;
  };

  // What a line of a run's page adds to its total line's values, read on any thread.
  // Its texts are not among them: only the last run's count, read once per total line
  // (copying them from every line cost more in freeing than in reading).
  struct CLineValues {
    std::int64_t packQuantity = 0;
    std::array<double, kAddendCount> addends{};  // the first three weighted by the quantity
  };

  // The run line whose texts a total line shows.
  struct CLastLine {
    const CBOMGrid* page = nullptr;
    int row = 0;
  };

  // The values of each line of the page (by row) that has a quantity.
  static void ReadValues(const CBOMGrid& page, std::vector<CLineValues>& values);
  // With the values read, the summed fields too.
  void MergePage(const CBOMGrid& page, std::vector<CLineValues>* values);
  static void AddLineValues(const CLineValues& read, CLineSums& sums);
  void ReadLastTexts();
  void FillGrid(CBOMGrid& total, bool values);
  void FinishLine(CBOMGrid& total, int row, bool packaging);
  void WriteCells(CBOMGrid& total, int row) const;

  std::vector<CMerged> m_merged;                 // by total row - 1
  std::vector<CLineSums> m_lines;                // by total row
  std::vector<CLastLine> m_lastLines;            // by total row - 1, with values
  std::vector<std::vector<CLineValues>> m_read;  // by page, then by row
  bool m_valuesShown = false;
  std::unordered_map<std::string, std::size_t> m_keys;  // line key -> index in m_merged
  CBOMLineIndex m_keyMaker;
};
