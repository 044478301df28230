#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "geometry/small_list.h"
#include "geometry/uninitialized_allocator.h"

class CBox;
struct CDisplayNode;

// A grid of cells over the window area of the scene, each listing the display nodes
// whose box bounds meet it, so that a new box meets only the boxes whose bounds may
// overlap its own. Bounds outside the grid are clamped to its border cells, which keeps
// every overlap (only the speed suffers); a node whose box spans too many cells is kept
// in a separate list that every query visits. Clearing keeps the cells' storage.
//
// Bounds without width (or without height) are kept apart from the others: two such
// boxes never overlap with an area, so a design of thousands of zero-size boxes at one
// point, all in one cell, does not make every query meet all of them.
//
// A cell where many boxes much smaller than the cells start (small parts packed in one
// spot of a design whose other boxes set the cell size) gets a finer grid of its own for
// them, so that a query there meets only the small boxes near its own bounds.
//
// A node filed in one list only (one cell, or the oversize list) knows its place there, so
// that removing it costs no search even where thousands of nodes share a cell (zero-size
// boxes at one point); a node in several cells is searched for in each, as a query of its
// bounds visits them all anyway.
//
// The cells a grid files at once (CBandFiling) list their nodes side by side in one store
// for each band, each cell counted before any is filled, rather than each in a block of its
// own grown as nodes come: a scene's cells list hundreds of thousands of entries, most in
// lists of two or three. A cell changed afterwards (an Add or a Remove) moves its entries
// to a list of its own, which grows as it needs; so do the cells of a grid filed node by node.
//
// Every entry keeps its node's step (its place in a re-sort's insertion order), so that a
// re-sort looking for the earlier steps a box meets reads neither the nodes met nor those
// of later steps: a grid filed by bands alone since its layout lists each cell in step
// order, and such a query stops in each cell at the first later step.
class CScreenGrid {
 public:
  // A node as a cell lists it, with its step as filed (see Add and CBandFiling). Packed
  // to 12 bytes: a scene's cells list hundreds of thousands of entries, most in lists of
  // two, which then fit the heap's 32-byte blocks instead of taking 48.
#pragma pack(push, 4)
  struct Entry {
    CDisplayNode* node = nullptr;
    std::uint32_t step = 0;
  };
#pragma pack(pop)
  static_assert(sizeof(Entry) == 12);
  using EntryList = CSmallList<Entry>;

  // Where a node is filed; kept by the node, and packed: a scene holds tens of thousands of
  // nodes. A node in cells spans at most kMaxCellsPerNode of them, so at most 64 columns and
  // 64 rows; a grid has at most kMostSide columns and rows, and kMostCells cells.
  struct Filing {
    std::uint16_t x0 = 0;
    std::uint16_t y0 = 0;
    // 1 + the cell whose finer grid holds the node, 0 for none.
    std::uint32_t home : 27 = 0;
    std::uint32_t flatness : 2 = 0;  // kFlatX, kFlatY
    std::uint32_t filed : 1 = 0;
    std::uint32_t oversize : 1 = 0;
    std::uint32_t clamped : 1 = 0;
    // The node's place in the one list that holds it (a single cell's or the oversize
    // list), so that it leaves that list without a search; only a hint, checked before use,
    // as a place past this field's reach does not fit it.
    std::uint32_t slot : 20 = 0;
    std::uint32_t columns : 6 = 0;  // x1 - x0
    std::uint32_t rows : 6 = 0;     // y1 - y0
    std::int32_t x1() const { return filed ? x0 + static_cast<std::int32_t>(columns) : -1; }
    std::int32_t y1() const { return filed ? y0 + static_cast<std::int32_t>(rows) : -1; }
  };
  static_assert(sizeof(Filing) == 12);

  // A box's window bounds as the grid reads them, which a caller that reads many boxes
  // anyway may take once for it (Bounds).
  // Bounds of a box without a finite projection hold no number on the left, which no
  // finite box has, rather than a flag of their own: bounds narrowed (NarrowBounds) and
  // widened again keep it, in their 16 bytes.
  struct Bounds {
    double left = std::numeric_limits<double>::quiet_NaN();
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool finite() const { return !std::isnan(left); }
    // StrictlyOverlap of the two boxes, by their bounds.
    bool StrictlyOverlaps(const Bounds& other) const {
      return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
  };
  static_assert(sizeof(Bounds) == 32);
  static Bounds BoundsOf(const CBox& box);
  // Bounds rounded outward to floats, in half the room: what a re-sort keeps of every box of
  // the scene while it lays the grid out and files it (Layout, CBandFiling). Filed by the
  // wider bounds, a node may be listed in a cell its box does not reach, which only costs a
  // query an overlap test that fails. Flat bounds are filed apart, though, and floats within
  // a step or two of each other may stand for flat bounds or not: for those the box's own
  // bounds are read again (Widened).
  struct NarrowBounds {
    float left = std::numeric_limits<float>::quiet_NaN();
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    static NarrowBounds Of(const Bounds& bounds);
    bool finite() const { return !std::isnan(left); }
    // Finite, and the floats leave open whether the box's bounds are flat: flat bounds
    // between two floats become two floats a step apart, and a step is at most 2^-23 of
    // either (or the least step there is). Every band of a filing asks it of every node.
    bool MayBeFlat() const {
      auto near = [](float low, float high) {
        return high - low <= (std::fabs(low) + std::fabs(high)) * 0x1p-23f + 0x1p-149f;
      };
      return finite() && (near(left, right) || near(top, bottom));
    }
    // The floats as bounds, which hold the box's.
    Bounds Floats() const { return {left, top, right, bottom}; }
    // Bounds that hold the box's, flat exactly where the box's are: the floats, or the box's
    // own where the floats leave its flatness open.
    Bounds Widened(const CBox& box) const;
  };
  static_assert(sizeof(NarrowBounds) == 16);
  // Bounds narrowed, one for each box, with the box's own bounds at the same place for those
  // that may be flat (the others are never read): a caller that kept them as it projected
  // the boxes spares the layout and the filing reading those boxes again, scattered in
  // memory, band after band. Without them the boxes are read.
  struct NarrowedBounds {
    NarrowedBounds(std::span<const NarrowBounds> narrowed, std::span<const Bounds> own = {})
        : narrow(narrowed), ownOfFlat(own) {}
    NarrowedBounds(const std::vector<NarrowBounds>& narrowed) : narrow(narrowed) {}
    std::size_t size() const { return narrow.size(); }
    // NarrowBounds::Widened of place k, whose box boxOf() gives when it must be read.
    template <class BoxOf>
    Bounds Widened(std::size_t k, BoxOf&& boxOf) const {
      if (!narrow[k].MayBeFlat()) return narrow[k].Floats();
      return ownOfFlat.empty() ? BoundsOf(boxOf()) : ownOfFlat[k];
    }
    std::span<const NarrowBounds> narrow;
    std::span<const Bounds> ownOfFlat;
  };
  // What a layout reads of the boxes' bounds as a whole: the area the finite ones cover and
  // the larger side of each that has one. A caller that takes the bounds piece by piece may
  // gather it alongside, a spread for each piece, merged in the pieces' order.
  struct Spread {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool any = false;
    using Sizes = std::vector<double, CUninitializedAllocator<double>>;
    Sizes sizes;
    void Add(const Bounds& bounds);
    // Add, with the size written at `next`, moved past it, rather than kept: pieces then
    // lay their sizes out side by side in one array.
    void Add(const Bounds& bounds, double*& next);
    void Merge(const Spread& other);

   private:
    // Widens the area to cover that rectangle.
    void Cover(double l, double t, double r, double b);
  };

  CScreenGrid();
  ~CScreenGrid();
  CScreenGrid(const CScreenGrid&) = delete;
  CScreenGrid& operator=(const CScreenGrid&) = delete;
  CScreenGrid(CScreenGrid&&) noexcept = default;
  CScreenGrid& operator=(CScreenGrid&&) noexcept = default;

  // Lays the cells out for boxes like these (their current window bounds) and empties
  // the grid.
  void Layout(std::span<CBox* const> boxes);
  // The same from the boxes' bounds narrowed beforehand, one for each box, and the spread of
  // those bounds widened (boxes of crowded cells are read again, for their finer grids). The
  // finer grids are laid out by the CBandFiling that files the grid next, each by the band of
  // its cell: a filing must follow before anything else is filed or looked up.
  void Layout(std::span<CBox* const> boxes, const NarrowedBounds& bounds, Spread spread);
  // Empties the grid and forgets the layout: the next Add lays it out around its box.
  void Reset();
  // Nodes that spoil the layout: filed in the oversize list or clamped at the border.
  std::size_t MisfitCount() const { return m_oversize.size() + m_clamped; }

  // Files the node by its box's current window bounds, with the node's step; a box with a
  // non-finite projection is not filed.
  void Add(CDisplayNode* node);
  // The same with the node's box's current bounds, taken beforehand.
  void Add(CDisplayNode* node, const Bounds& bounds);
  // Add of many nodes in turn on several threads, once laid out: node k by
  // bounds[boundsOf[k]] (bounds[k] when boundsOf is empty) widened by its box, with step k,
  // the same cells listing their nodes in the same order. Each band files the rows of cells of its
  // own share, all bands at the same time, each once (File); then Finish. When stop is seen set,
  // some nodes are left unfiled. Each node's bands are noted once for all bands to read, rather
  // than every band reading every node's bounds.
  class CBandFiling {
   public:
    CBandFiling(CScreenGrid& grid, std::span<CDisplayNode* const> nodes,
                const NarrowedBounds& bounds, std::span<const std::uint32_t> boundsOf,
                std::size_t bands);
    std::size_t Bands() const { return m_clamped.size(); }
    void File(std::size_t band, const std::atomic<bool>* stop);
    void Finish();

   private:
    // The rows of cells of a band, from the first to past the last.
    std::pair<std::int32_t, std::int32_t> RowsOf(std::size_t band) const;
    Bounds BoundsOfNode(std::size_t k) const;
    // Of File, with several bands: every node noted for the bands that may file it, once,
    // rather than each band reading the bounds of every node. The nodes go in pieces, each
    // noted by whichever band's thread takes it up first; a band goes on once all are.
    void NoteNodesOfBands(const std::atomic<bool>* stop);
    void NotePiece(std::size_t piece, const std::atomic<bool>* stop);
    // Calls visit(k) for every node the band may file (and a few more), k growing, until it
    // returns false.
    template <class Visit>
    void VisitNodesOfBand(std::size_t band, Visit&& visit) const;
    CScreenGrid& m_grid;
    std::span<CDisplayNode* const> m_nodes;
    NarrowedBounds m_bounds;
    std::span<const std::uint32_t> m_boundsOf;
    std::vector<std::size_t> m_clamped;  // by band
    // By node: the first band that may file it, with kSpansBands when later ones may too.
    // A byte a node, of one allocation: the bands' own lists of nodes, freed on the
    // bands' threads, stayed resident and raised the peak of a layout's opening.
    static constexpr std::uint8_t kSpansBands = 0x80;
    std::vector<std::uint8_t> m_noted;
    std::atomic<std::size_t> m_piecesTaken = 0;
    std::atomic<std::size_t> m_piecesNoted = 0;
    // Whether the bands fill the cells' stores (a grid laid out and empty) rather than one
    // band adding every node in turn.
    bool m_packed = false;
  };
  void Remove(CDisplayNode* node);
  // How many times removing a node searched a list for it, finer grids included.
  std::size_t RemovalSearches() const;

  // Calls visit(node) for every filed node whose cells meet the box's bounds (a node may
  // come more than once). Returns false, visiting nothing, when the box spans too many
  // cells for a query to pay: the caller then scans every node itself.
  template <class Visit>
  bool Query(const CBox& box, Visit&& visit) const;
  // The same for the given bounds (those of BoundsOf), visiting visit(entry) only for the
  // entries of steps before `before`; a visit with EndOfList() hears it after each list
  // visited, whose entries come in step order when StepOrdered().
  bool StepOrdered() const { return m_stepOrdered; }
  template <class Visit>
  bool QueryEarlier(const Bounds& bounds, std::uint32_t before, Visit&& visit) const;

 private:
  static constexpr std::uint8_t kFlatX = 1;  // no width
  static constexpr std::uint8_t kFlatY = 2;  // no height
  static constexpr std::size_t kFlatnessKinds = 4;
  static constexpr std::int64_t kMaxCellsPerNode = 64;
  static constexpr std::int64_t kMaxCellsPerQuery = 1024;
  // The most columns or rows (Filing::x0, y0) and cells (Filing::home) of a grid.
  static constexpr double kMostSide = 65535.0;
  static constexpr double kMostCells = double{1 << 25};
  // A box at least this many times smaller than a cell is small; a cell where this many
  // small boxes start gets a finer grid for them.
  static constexpr double kSmallRatio = 8.0;
  static constexpr std::size_t kCrowdedCell = 64;
  // Whether the cells the bounds reach (CellRange) can be more than a node is filed in.
  // They reach at most one column more than the box's width in cells, and one row more than
  // its height: a margin of two more keeps the test on the safe side of any rounding.
  static bool MayBeOversize(const Bounds& box, double cellSize);

  void LayoutArea(double left, double top, double right, double bottom, double cellSize,
                  double leastCells);
  void LayoutFineGrids(std::span<CBox* const> boxes, const NarrowedBounds& bounds);
  // Lays out the finer grids still to be laid out of the cells from `from` to past `to`.
  void LayoutFineGridsOfCells(std::size_t from, std::size_t to);
  // Where a box's bounds start on screen and their larger side.
  struct CStart {
    double x = 0.0;
    double y = 0.0;
    double size = 0.0;
    bool finite = false;
  };
  static CStart StartOf(const Bounds& bounds);
  // The cells a box's bounds reach, from (x0, y0) to (x1, y1).
  struct CCellRange {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = -1;
    std::int32_t y1 = -1;
    bool clamped = false;
    std::uint8_t flatness = 0;
    std::int64_t Cells() const { return (std::int64_t{x1} - x0 + 1) * (std::int64_t{y1} - y0 + 1); }
  };
  // The filing of a node in the cells of that range.
  static Filing FilingOf(const CCellRange& range);
  // The cell a small box starts in (its low corner's, within the grid), or none.
  bool HomeCell(const CStart& start, std::size_t& cell) const;
  // Query and QueryEarlier: the entries of steps before `before`, the cells of a grid in
  // step order (stepOrdered, the top grid's) left at their first later step.
  template <class Visit>
  bool QueryEntries(const Bounds& bounds, std::uint32_t before, bool stepOrdered,
                    Visit& visit) const;
  template <class Visit>
  static void VisitEarlier(std::span<const Entry> list, std::uint32_t before, bool stepOrdered,
                           Visit& visit);
  template <class Visit>
  void QueryCells(const CCellRange& range, std::uint32_t before, bool stepOrdered,
                  Visit& visit) const;
  template <class Visit>
  void QueryFine(const Bounds& bounds, const CCellRange& range, std::uint32_t before,
                 bool stepOrdered, Visit& visit) const;
  // Add without the bookkeeping of the step order: the filing of a band or of a finer grid.
  void File(CDisplayNode* node, const Bounds& bounds, std::uint32_t step);
  bool CellRange(const Bounds& bounds, CCellRange& range) const;
  static std::uint8_t Flatness(const Bounds& bounds);
  void ClearCells();
  std::size_t CellCount() const {
    return static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
  }
  std::size_t CellIndex(std::int32_t cx, std::int32_t cy) const {
    return static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_columns) +
           static_cast<std::size_t>(cx);
  }
  // A cell's entries: in the store of its row's band (begin, size), or, once spilled, in a
  // list of its own (m_spilled[begin]).
  struct CCell {
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
  };
  static constexpr std::uint32_t kSpilled = ~std::uint32_t{0};
  using Store = std::vector<Entry, CUninitializedAllocator<Entry>>;
  const Entry* StoreOfRow(std::int32_t cy) const {
    return m_stores[m_storeOfRow[static_cast<std::size_t>(cy)]].data();
  }
  std::span<const Entry> Entries(const CCell& cell, const Entry* store) const {
    if (cell.size != kSpilled) return {store + cell.begin, cell.size};
    const EntryList& list = m_spilled[cell.begin];
    return {list.begin(), list.size()};
  }
  // The cell's own list, its entries moved there first when they are in a store.
  EntryList& SpilledCell(std::uint8_t flatness, std::int32_t cx, std::int32_t cy);
  // A place past the slot's reach is kept cut short: Drop finds another node there, or none,
  // and searches.
  static void SetSlot(Filing& filing, std::size_t place) {
    filing.slot = static_cast<std::uint32_t>(place & ((std::size_t{1} << 20) - 1));
  }
  static bool InOneList(const Filing& filing) {
    return filing.oversize || (filing.columns == 0 && filing.rows == 0);
  }
  void Drop(EntryList& list, CDisplayNode* node);
  double m_cellSize = 0.0;  // 0: no layout yet
  double m_left = 0.0;
  double m_top = 0.0;
  std::int32_t m_columns = 0;
  std::int32_t m_rows = 0;
  // The cells of each flatness; those of flat bounds are made when first needed.
  std::array<std::vector<CCell>, kFlatnessKinds> m_cells;
  // The stores of the bands last filed, and which holds each row's cells; store 0 for all
  // rows when no band filed the cells of this layout.
  std::vector<Store> m_stores;
  std::vector<std::uint16_t> m_storeOfRow;
  // The lists of the cells spilled so far (the first m_spilledUsed), kept with their
  // storage when the cells are emptied.
  std::vector<EntryList> m_spilled;
  std::size_t m_spilledUsed = 0;
  EntryList m_oversize;
  // Laid out (or reset) and nothing filed since; and whether every list holds its entries
  // in step order, as when bands filed a fresh grid and nothing was added or removed since.
  bool m_fresh = true;
  bool m_stepOrdered = false;
  std::size_t m_clamped = 0;
  // The finer grids of crowded cells: for each cell 1 + its grid's index, or 0; empty
  // while there is none. A finer grid has no finer grids itself.
  std::vector<std::uint32_t> m_fineOf;
  std::vector<std::unique_ptr<CScreenGrid>> m_fine;
  // By finer grid: its boxes, while it is still to be laid out (Layout).
  std::vector<std::vector<CBox*>> m_fineBoxes;
  bool m_isFine = false;
  std::size_t m_removalSearches = 0;
};

template <class Visit>
bool CScreenGrid::Query(const CBox& box, Visit&& visit) const {
  auto visitNode = [&visit](const Entry& entry) { visit(entry.node); };
  return QueryEntries(BoundsOf(box), std::numeric_limits<std::uint32_t>::max(), false, visitNode);
}

template <class Visit>
bool CScreenGrid::QueryEarlier(const Bounds& bounds, std::uint32_t before, Visit&& visit) const {
  return QueryEntries(bounds, before, m_stepOrdered, visit);
}

template <class Visit>
bool CScreenGrid::QueryEntries(const Bounds& bounds, std::uint32_t before, bool stepOrdered,
                               Visit& visit) const {
  CCellRange range;
  if (m_cellSize <= 0.0 || !CellRange(bounds, range)) return true;
  const std::int64_t cells = range.Cells();
  // A finer grid lies within its parent's cell, so a query of any size visits it whole.
  if (cells > kMaxCellsPerQuery && !m_isFine) return false;
  QueryCells(range, before, stepOrdered, visit);
  if (!m_fine.empty()) QueryFine(bounds, range, before, stepOrdered, visit);
  return true;
}

template <class Visit>
void CScreenGrid::VisitEarlier(std::span<const Entry> list, std::uint32_t before, bool stepOrdered,
                               Visit& visit) {
  for (const Entry& entry : list) {
    if (entry.step < before) {
      visit(entry);
    } else if (stepOrdered) {
      break;
    }
  }
  if constexpr (requires { visit.EndOfList(); }) visit.EndOfList();
}

template <class Visit>
void CScreenGrid::QueryCells(const CCellRange& range, std::uint32_t before, bool stepOrdered,
                             Visit& visit) const {
  const std::uint8_t flatness = range.flatness;
  for (std::uint8_t kind = 0; kind < kFlatnessKinds; ++kind) {
    // Bounds flat along an axis that the box is flat along too cannot overlap it.
    if ((kind & flatness) != 0 || m_cells[kind].size() < CellCount()) continue;
    const CCell* const cells = m_cells[kind].data();
    for (std::int32_t cy = range.y0; cy <= range.y1; ++cy) {
      const Entry* const store = StoreOfRow(cy);
      for (std::int32_t cx = range.x0; cx <= range.x1; ++cx)
        VisitEarlier(Entries(cells[CellIndex(cx, cy)], store), before, stepOrdered, visit);
    }
  }
  VisitEarlier({m_oversize.begin(), m_oversize.size()}, before, stepOrdered, visit);
}

template <class Visit>
void CScreenGrid::QueryFine(const Bounds& bounds, const CCellRange& range, std::uint32_t before,
                            bool stepOrdered, Visit& visit) const {
  // A small box reaches less than a cell beyond the cell it starts in.
  for (std::int32_t cy = std::max(range.y0 - 1, 0); cy <= range.y1; ++cy) {
    for (std::int32_t cx = std::max(range.x0 - 1, 0); cx <= range.x1; ++cx) {
      if (const std::uint32_t fine = m_fineOf[CellIndex(cx, cy)])
        m_fine[fine - 1]->QueryEntries(bounds, before, stepOrdered, visit);
    }
  }
}
