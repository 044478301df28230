#include "geometry/screen_grid.h"

#include "geometry/box.h"
#include "geometry/display_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// How many nodes a band files between looks at the stop flag.
constexpr std::size_t kNodesBetweenLooks = 256;

// Pieces of the nodes noted for the bands of a filing, each by one thread.
std::size_t NotedPieces(std::size_t bands) { return 2 * bands; }

// The cell index of a window coordinate, and whether it had to be clamped. Past the
// clamping of the negative side, truncation floors: no call to floor() on this hot path.
std::int32_t CellOf(double value, double origin, double cellSize, std::int32_t count,
                    bool& clamped) {
  const double cell = (value - origin) / cellSize;
  if (cell < 0.0) {
    clamped = true;
    return 0;
  }
  if (cell >= count) {
    clamped = true;
    return count - 1;
  }
  return static_cast<std::int32_t>(cell);
}

// Whether a coordinate's cell (CellOf) is at least a given one. Every band of a filing
// asks it of every node's top and bottom, and the division made each time took most of a
// band's time: two coordinates found once tell it for all but those near the cell's edge.
// CellOf never decreases as the coordinate grows, so a coordinate at most one whose cell is
// below falls below too, and one at least one whose cell is reached reaches it.
class CCellReached {
 public:
  CCellReached(double origin, double cellSize, std::int32_t count, std::int32_t cell)
      : m_origin(origin), m_cellSize(cellSize), m_count(count), m_cell(cell) {
    m_below = origin + (cell - 0.5) * cellSize;
    if (Exact(m_below)) m_below = -std::numeric_limits<double>::infinity();
    m_reached = origin + (cell + 0.5) * cellSize;
    if (!Exact(m_reached)) m_reached = std::numeric_limits<double>::infinity();
  }

  bool operator()(double value) const {
    if (value <= m_below) return false;
    if (value >= m_reached) return true;
    return Exact(value);
  }

 private:
  bool Exact(double value) const {
    bool clamped = false;
    return CellOf(value, m_origin, m_cellSize, m_count, clamped) >= m_cell;
  }

  double m_origin, m_cellSize;
  std::int32_t m_count, m_cell;
  double m_below = 0.0, m_reached = 0.0;
};

constexpr float kMostFloat = std::numeric_limits<float>::max();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The float next to a finite one toward minus (or plus) infinity, from its bits: a call
// for each of hundreds of thousands of sides held the re-sort up.
float NextDown(float value) {
  if (value == 0.0f) return -std::numeric_limits<float>::denorm_min();
  const auto bits = std::bit_cast<std::uint32_t>(value);
  return std::bit_cast<float>(value > 0.0f ? bits - 1 : bits + 1);
}

float NextUp(float value) { return -NextDown(-value); }

// The largest float at most the value, and the least at least it (NaN stays).
float Below(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value >= kMostFloat) return kMostFloat;
  if (value < -kMostFloat) return -kInfinity;
  const auto near = static_cast<float>(value);
  return near > value ? NextDown(near) : near;
}

float Above(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value <= -kMostFloat) return -kMostFloat;
  if (value > kMostFloat) return kInfinity;
  const auto near = static_cast<float>(value);
  return near < value ? NextUp(near) : near;
}

// Visits the boxes in order, asking for the memory of the next ones meanwhile: a scene's
// boxes stand far apart in memory.
template <class Visit>
void VisitFetchingAhead(std::span<CBox* const> boxes, Visit&& visit) {
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (i + kAhead < boxes.size()) boxes[i + kAhead]->Prefetch();
    visit(boxes[i]);
  }
}

}  // namespace

CScreenGrid::CScreenGrid() = default;

CScreenGrid::~CScreenGrid() = default;

CScreenGrid::Bounds CScreenGrid::BoundsOf(const CBox& box) {
  const C3DPoint& low = box.GetProjectedMin();
  const C3DPoint& high = box.GetProjectedMax();
  if (!box.HasFiniteProjection()) return {};
  return {low.x, low.y, high.x, high.y};
}

CScreenGrid::NarrowBounds CScreenGrid::NarrowBounds::Of(const Bounds& bounds) {
  if (!bounds.finite()) return {};
  return {Below(bounds.left), Below(bounds.top), Above(bounds.right), Above(bounds.bottom)};
}

CScreenGrid::Bounds CScreenGrid::NarrowBounds::Widened(const CBox& box) const {
  // The floats of bounds not finite are those of Bounds() too.
  return MayBeFlat() ? BoundsOf(box) : Floats();
}

void CScreenGrid::Layout(std::span<CBox* const> boxes) {
  // The boxes are read once, but those of bounds that may be flat.
  std::vector<NarrowBounds> bounds;
  bounds.reserve(boxes.size());
  Spread spread;
  spread.sizes.reserve(boxes.size());
  VisitFetchingAhead(boxes, [&](const CBox* box) {
    bounds.push_back(NarrowBounds::Of(BoundsOf(*box)));
    spread.Add(bounds.back().Widened(*box));
  });
  Layout(boxes, bounds, std::move(spread));
  LayoutFineGridsOfCells(0, m_fineOf.size());
}

void CScreenGrid::Spread::Add(const Bounds& bounds) {
  const CStart start = StartOf(bounds);
  if (!start.finite) return;
  Cover(bounds.left, bounds.top, bounds.right, bounds.bottom);
  if (start.size > 0.0) sizes.push_back(start.size);
}

void CScreenGrid::Spread::Add(const Bounds& bounds, double*& next) {
  const CStart start = StartOf(bounds);
  if (!start.finite) return;
  Cover(bounds.left, bounds.top, bounds.right, bounds.bottom);
  if (start.size > 0.0) *next++ = start.size;
}

void CScreenGrid::Spread::Cover(double l, double t, double r, double b) {
  left = any ? std::min(left, l) : l;
  top = any ? std::min(top, t) : t;
  right = any ? std::max(right, r) : r;
  bottom = any ? std::max(bottom, b) : b;
  any = true;
}

void CScreenGrid::Spread::Merge(const Spread& other) {
  if (other.any) Cover(other.left, other.top, other.right, other.bottom);
  sizes.insert(sizes.end(), other.sizes.begin(), other.sizes.end());
}

void CScreenGrid::Layout(std::span<CBox* const> boxes, const NarrowedBounds& bounds,
                         Spread spread) {
  Spread::Sizes& sizes = spread.sizes;
  // A finer grid serves boxes smaller than a pixel as well.
  const double leastCellSize = m_isFine ? 1.0 / 64 : 1.0;
  double cellSize = leastCellSize;
  if (!sizes.empty()) {
    const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    cellSize = std::max(*middle, leastCellSize);
  }
  // A cell for each box at most: two took the scene's cells and their entries a megabyte
  // further at 80,000 boxes, which the queries did not win back in speed.
  const double boxCells = static_cast<double>(bounds.size());
  LayoutArea(spread.left, spread.top, spread.right, spread.bottom, cellSize,
             std::max(boxCells, m_isFine ? 64.0 : 4096.0));
  m_fineOf.clear();
  m_fine.clear();
  m_fineBoxes.clear();
  if (!m_isFine) LayoutFineGrids(boxes, bounds);
}

CScreenGrid::CStart CScreenGrid::StartOf(const Bounds& bounds) {
  CStart start;
  start.finite = bounds.finite();
  if (!start.finite) return start;
  start.x = bounds.left;
  start.y = bounds.top;
  start.size = std::max(bounds.right - bounds.left, bounds.bottom - bounds.top);
  return start;
}

bool CScreenGrid::HomeCell(const CStart& start, std::size_t& cell) const {
  if (m_isFine || !start.finite) return false;
  if (start.size * kSmallRatio > m_cellSize) return false;
  bool clamped = false;
  const std::int32_t cx = CellOf(start.x, m_left, m_cellSize, m_columns, clamped);
  const std::int32_t cy = CellOf(start.y, m_top, m_cellSize, m_rows, clamped);
  cell = CellIndex(cx, cy);
  return !clamped;
}

void CScreenGrid::LayoutFineGrids(std::span<CBox* const> boxes, const NarrowedBounds& bounds) {
  std::vector<std::uint32_t> count(CellCount(), 0);
  std::size_t cell = 0;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    if (HomeCell(StartOf(bounds.Widened(k, [&]() -> const CBox& { return *boxes[k]; })), cell))
      ++count[cell];
  }
  std::vector<std::vector<CBox*>> crowded;
  for (std::size_t c = 0; c < count.size(); ++c) {
    if (count[c] < kCrowdedCell) continue;
    if (m_fineOf.empty()) m_fineOf.assign(CellCount(), 0);
    crowded.emplace_back().reserve(count[c]);
    m_fineOf[c] = static_cast<std::uint32_t>(crowded.size());
  }
  if (crowded.empty()) return;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    if (HomeCell(StartOf(bounds.Widened(k, [&]() -> const CBox& { return *boxes[k]; })), cell) &&
        m_fineOf[cell] != 0)
      crowded[m_fineOf[cell] - 1].push_back(boxes[k]);
  }
  // Each finer grid reads its boxes again, scattered in memory: the grids are laid out by the
  // bands that file them, on their threads (stacks of runs laid on one another crowded
  // hundreds of cells, whose layouts held up the filing of a large layout opened).
  for (std::size_t f = 0; f < crowded.size(); ++f) {
    m_fine.push_back(std::make_unique<CScreenGrid>());
    m_fine.back()->m_isFine = true;
  }
  m_fineBoxes = std::move(crowded);
}

void CScreenGrid::LayoutFineGridsOfCells(std::size_t from, std::size_t to) {
  if (m_fineBoxes.empty()) return;
  for (std::size_t cell = from; cell < std::min(to, m_fineOf.size()); ++cell) {
    const std::uint32_t fine = m_fineOf[cell];
    if (fine == 0 || m_fineBoxes[fine - 1].empty()) continue;
    m_fine[fine - 1]->Layout(m_fineBoxes[fine - 1]);
    std::vector<CBox*>().swap(m_fineBoxes[fine - 1]);
  }
}

void CScreenGrid::LayoutArea(double left, double top, double right, double bottom, double cellSize,
                             double leastCells) {
  // About as many cells as boxes at most (Layout), so that laying out and clearing stay cheap.
  const double cells = std::min(leastCells, kMostCells);
  const double width = right - left;
  const double height = bottom - top;
  if (width / cellSize * (height / cellSize) > cells) cellSize = std::sqrt(width * height / cells);
  // Two columns or rows to spare, for the rounding of ceil below.
  m_cellSize = std::max({cellSize, 1.0, width / (kMostSide - 2.0), height / (kMostSide - 2.0)});
  m_left = left;
  m_top = top;
  m_columns =
      static_cast<std::int32_t>(std::clamp(std::ceil(width / m_cellSize) + 1.0, 1.0, cells));
  m_rows = static_cast<std::int32_t>(
      std::clamp(std::ceil(height / m_cellSize) + 1.0, 1.0, cells / m_columns + 1.0));
  // A grid reset or laid out with nothing filed since has its cells empty already.
  if (!m_fresh) ClearCells();
  if (m_cells[0].size() < CellCount()) m_cells[0].resize(CellCount());
  if (m_stores.empty()) m_stores.emplace_back();
  m_storeOfRow.assign(static_cast<std::size_t>(m_rows), 0);
  m_oversize.clear();
  m_clamped = 0;
  // Empty lists are in any order.
  m_fresh = m_stepOrdered = true;
}

void CScreenGrid::ClearCells() {
  for (auto& cells : m_cells) std::fill(cells.begin(), cells.end(), CCell());
  for (std::size_t i = 0; i < m_spilledUsed; ++i) m_spilled[i].clear();
  m_spilledUsed = 0;
}

std::uint8_t CScreenGrid::Flatness(const Bounds& bounds) {
  return static_cast<std::uint8_t>((bounds.left < bounds.right ? 0 : kFlatX) |
                                   (bounds.top < bounds.bottom ? 0 : kFlatY));
}

CScreenGrid::EntryList& CScreenGrid::SpilledCell(std::uint8_t flatness, std::int32_t cx,
                                                 std::int32_t cy) {
  auto& cells = m_cells[flatness];
  if (cells.size() < CellCount()) cells.resize(CellCount());
  CCell& cell = cells[CellIndex(cx, cy)];
  if (cell.size == kSpilled) return m_spilled[cell.begin];
  if (m_spilledUsed == m_spilled.size()) m_spilled.emplace_back();
  EntryList& list = m_spilled[m_spilledUsed];
  for (const Entry& entry : Entries(cell, StoreOfRow(cy))) list.push_back(entry);
  cell = {static_cast<std::uint32_t>(m_spilledUsed++), kSpilled};
  return list;
}

void CScreenGrid::Reset() {
  ClearCells();
  m_oversize.clear();
  m_clamped = 0;
  // Empty lists are in any order.
  m_fresh = m_stepOrdered = true;
  m_cellSize = 0.0;
  m_fineOf.clear();
  m_fine.clear();
  m_fineBoxes.clear();
}

bool CScreenGrid::MayBeOversize(const Bounds& box, double cellSize) {
  const double columns = (box.right - box.left) / cellSize + 3.0;
  const double rows = (box.bottom - box.top) / cellSize + 3.0;
  return !(columns * rows <= static_cast<double>(kMaxCellsPerNode));
}

bool CScreenGrid::CellRange(const Bounds& bounds, CCellRange& range) const {
  if (!bounds.finite()) return false;
  bool clamped = false;
  range.x0 = CellOf(bounds.left, m_left, m_cellSize, m_columns, clamped);
  range.y0 = CellOf(bounds.top, m_top, m_cellSize, m_rows, clamped);
  range.x1 = CellOf(bounds.right, m_left, m_cellSize, m_columns, clamped);
  range.y1 = CellOf(bounds.bottom, m_top, m_cellSize, m_rows, clamped);
  range.clamped = clamped;
  range.flatness = Flatness(bounds);
  return true;
}

CScreenGrid::Filing CScreenGrid::FilingOf(const CCellRange& range) {
  Filing filing;
  filing.filed = 1;
  filing.flatness = range.flatness;
  filing.clamped = range.clamped ? 1 : 0;
  if (range.Cells() > kMaxCellsPerNode) {
    filing.oversize = 1;
    return filing;
  }
  filing.x0 = static_cast<std::uint16_t>(range.x0);
  filing.y0 = static_cast<std::uint16_t>(range.y0);
  filing.columns = static_cast<std::uint32_t>(range.x1 - range.x0);
  filing.rows = static_cast<std::uint32_t>(range.y1 - range.y0);
  return filing;
}

void CScreenGrid::Add(CDisplayNode* node) { Add(node, BoundsOf(*node->box)); }

void CScreenGrid::Add(CDisplayNode* node, const Bounds& bounds) {
  File(node, bounds, node->step);
  m_fresh = m_stepOrdered = false;
}

void CScreenGrid::File(CDisplayNode* node, const Bounds& bounds, std::uint32_t step) {
  Filing& filing = node->filing;
  filing = Filing();
  if (!bounds.finite()) return;
  if (m_cellSize <= 0.0) {
    // No layout yet: cells of this box's size around it.
    const double size = std::max({bounds.right - bounds.left, bounds.bottom - bounds.top, 1.0});
    LayoutArea(bounds.left - 32 * size, bounds.top - 32 * size, bounds.left + 32 * size,
               bounds.top + 32 * size, size, 4096.0);
  }
  m_fresh = false;
  std::size_t home = 0;
  if (!m_fine.empty() && HomeCell(StartOf(bounds), home) && m_fineOf[home] != 0) {
    m_fine[m_fineOf[home] - 1]->File(node, bounds, step);
    filing.home = static_cast<std::uint32_t>(home + 1);
    return;
  }
  CCellRange range;
  CellRange(bounds, range);
  filing = FilingOf(range);
  if (filing.clamped) ++m_clamped;
  if (filing.oversize) {
    SetSlot(filing, m_oversize.size());
    m_oversize.push_back({node, step});
    return;
  }
  for (std::int32_t cy = range.y0; cy <= range.y1; ++cy) {
    for (std::int32_t cx = range.x0; cx <= range.x1; ++cx) {
      EntryList& list = SpilledCell(range.flatness, cx, cy);
      SetSlot(filing, list.size());  // read only for a single cell
      list.push_back({node, step});
    }
  }
}

CScreenGrid::CBandFiling::CBandFiling(CScreenGrid& grid, std::span<CDisplayNode* const> nodes,
                                      const NarrowedBounds& bounds,
                                      std::span<const std::uint32_t> boundsOf, std::size_t bands)
    : m_grid(grid), m_nodes(nodes), m_bounds(bounds), m_boundsOf(boundsOf) {
  // Steps filed in turn into lists empty before keep every list in step order.
  grid.m_stepOrdered = grid.m_fresh;
  // Without a layout the first Add lays the grid out, and cells that list nodes already
  // take more only one by one: one band does it all.
  m_packed = grid.m_cellSize > 0.0 && !grid.m_isFine && grid.m_fresh;
  grid.m_fresh = false;
  m_clamped.assign(m_packed ? std::clamp<std::size_t>(bands, 1, std::size_t(grid.m_rows)) : 1, 0);
  if (!m_packed) return;
  if (Bands() > 1 && Bands() < kSpansBands) m_noted.resize(nodes.size());
  if (grid.m_stores.size() < Bands()) grid.m_stores.resize(Bands());
  for (std::size_t band = 0; band < Bands(); ++band) {
    const auto [rowFrom, rowTo] = RowsOf(band);
    std::fill(grid.m_storeOfRow.begin() + rowFrom, grid.m_storeOfRow.begin() + rowTo,
              static_cast<std::uint16_t>(band));
  }
  // The bands share the tables of cells, which must not grow meanwhile: those of every
  // flatness met are made first.
  std::array<bool, kFlatnessKinds> met{};
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    if (const Bounds box = BoundsOfNode(k); box.finite()) met[Flatness(box)] = true;
  }
  for (std::uint8_t kind = 0; kind < kFlatnessKinds; ++kind) {
    if (met[kind] && grid.m_cells[kind].size() < grid.CellCount())
      grid.m_cells[kind].resize(grid.CellCount());
  }
}

CScreenGrid::Bounds CScreenGrid::CBandFiling::BoundsOfNode(std::size_t k) const {
  // Every band reads the bounds of every node: the node, scattered in memory, is read only
  // for the box of bounds that may be flat, when the caller kept none of those.
  return m_bounds.Widened(m_boundsOf.empty() ? k : m_boundsOf[k],
                          [&]() -> const CBox& { return *m_nodes[k]->box; });
}

void CScreenGrid::CBandFiling::Finish() {
  for (std::size_t& count : m_clamped) {
    m_grid.m_clamped += count;
    count = 0;
  }
}

std::pair<std::int32_t, std::int32_t> CScreenGrid::CBandFiling::RowsOf(std::size_t band) const {
  const auto rows = static_cast<std::size_t>(m_grid.m_rows);
  return {static_cast<std::int32_t>(rows * band / Bands()),
          static_cast<std::int32_t>(rows * (band + 1) / Bands())};
}

void CScreenGrid::CBandFiling::NoteNodesOfBands(const std::atomic<bool>* stop) {
  const std::size_t pieces = NotedPieces(Bands());
  for (std::size_t piece = m_piecesTaken.fetch_add(1, std::memory_order_relaxed); piece < pieces;
       piece = m_piecesTaken.fetch_add(1, std::memory_order_relaxed)) {
    NotePiece(piece, stop);
    if (m_piecesNoted.fetch_add(1, std::memory_order_acq_rel) + 1 == pieces)
      m_piecesNoted.notify_all();
  }
  // The pieces left are under way on threads that took them, which wait for nothing.
  for (std::size_t noted = m_piecesNoted.load(std::memory_order_acquire); noted < pieces;
       noted = m_piecesNoted.load(std::memory_order_acquire))
    m_piecesNoted.wait(noted, std::memory_order_acquire);
}

void CScreenGrid::CBandFiling::NotePiece(std::size_t piece, const std::atomic<bool>* stop) {
  const std::size_t pieces = NotedPieces(Bands());
  const CScreenGrid& grid = m_grid;
  const std::size_t from = m_nodes.size() * piece / pieces;
  const std::size_t to = m_nodes.size() * (piece + 1) / pieces;
  for (std::size_t k = from; k < to; ++k) {
    if (stop != nullptr && (k - from) % kNodesBetweenLooks == 0 &&
        stop->load(std::memory_order_relaxed))
      return;
    const Bounds box = BoundsOfNode(k);
    // The first band files the nodes not finite and the oversize ones, whatever their rows.
    if (!box.finite()) {
      m_noted[k] = 0;
      continue;
    }
    bool clamped = false;
    const std::int32_t top = CellOf(box.top, grid.m_top, grid.m_cellSize, grid.m_rows, clamped);
    const std::int32_t bottom =
        CellOf(box.bottom, grid.m_top, grid.m_cellSize, grid.m_rows, clamped);
    const auto first = static_cast<std::uint8_t>(grid.m_storeOfRow[static_cast<std::size_t>(top)]);
    const auto last =
        static_cast<std::uint8_t>(grid.m_storeOfRow[static_cast<std::size_t>(bottom)]);
    const bool oversize = first != 0 && MayBeOversize(box, grid.m_cellSize);
    m_noted[k] = static_cast<std::uint8_t>((oversize ? 0 : first) |
                                           (oversize || last != first ? kSpansBands : 0));
  }
}

template <class Visit>
void CScreenGrid::CBandFiling::VisitNodesOfBand(std::size_t band, Visit&& visit) const {
  for (std::size_t k = 0; k < m_nodes.size(); ++k) {
    if (!m_noted.empty()) {
      // Nodes of a later band, or of an earlier one that reach no further, are not ours.
      const std::uint8_t noted = m_noted[k];
      const std::size_t first = noted & ~kSpansBands;
      if (first > band || (first < band && (noted & kSpansBands) == 0)) continue;
    }
    if (!visit(k)) return;
  }
}

void CScreenGrid::CBandFiling::File(std::size_t band, const std::atomic<bool>* stop) {
  CScreenGrid& grid = m_grid;
  auto stopped = [stop](std::size_t k) {
    return stop != nullptr && k % kNodesBetweenLooks == 0 && stop->load(std::memory_order_relaxed);
  };
  if (!m_packed) {
    grid.LayoutFineGridsOfCells(0, grid.m_fineOf.size());
    for (std::size_t k = 0; k < m_nodes.size() && !stopped(k); ++k)
      grid.File(m_nodes[k], BoundsOfNode(k), static_cast<std::uint32_t>(k));
    return;
  }
  const auto [rowFrom, rowTo] = RowsOf(band);
  // A finer grid lies within one cell, of one band: laid out whatever becomes of the filing.
  grid.LayoutFineGridsOfCells(grid.CellIndex(0, rowFrom), grid.CellIndex(0, rowTo));
  const bool first = band == 0;
  auto ours = [&](std::int32_t row) { return row >= rowFrom && row < rowTo; };
  // Whether bounds lie over this band's rows as they are filed (a node of a finer grid by
  // its home cell, in its top row).
  const CCellReached pastOurRows(grid.m_top, grid.m_cellSize, grid.m_rows, rowTo);
  const CCellReached reachingOurRows(grid.m_top, grid.m_cellSize, grid.m_rows, rowFrom);
  auto overOurRows = [&](const Bounds& box) {
    return !pastOurRows(box.top) && reachingOurRows(box.bottom);
  };
  auto fineHome = [&grid](const Bounds& box, std::size_t& home) {
    return !grid.m_fine.empty() && grid.HomeCell(StartOf(box), home) && grid.m_fineOf[home] != 0;
  };
  // Each cell of our rows is counted first, then given its place in the band's store. Both
  // read only the nodes noted for this band, when noted: every band reading every node took
  // most of a band's time.
  if (!m_noted.empty()) NoteNodesOfBands(stop);
  // Where the count stopped, if it did: the filing stops there too, the cells counted for no
  // node beyond.
  std::size_t counted = m_nodes.size();
  std::size_t visited = 0;
  VisitNodesOfBand(band, [&](std::size_t k) {
    if (stopped(visited++)) {
      counted = k;
      return false;
    }
    const Bounds box = BoundsOfNode(k);
    std::size_t home = 0;
    if (!box.finite() || !overOurRows(box) || fineHome(box, home)) return true;
    CCellRange range;
    grid.CellRange(box, range);
    if (range.Cells() > kMaxCellsPerNode) return true;
    CCell* const cells = grid.m_cells[range.flatness].data();
    for (std::int32_t cy = std::max(range.y0, rowFrom); cy <= std::min(range.y1, rowTo - 1); ++cy) {
      for (std::int32_t cx = range.x0; cx <= range.x1; ++cx) ++cells[grid.CellIndex(cx, cy)].size;
    }
    return true;
  });
  std::uint32_t entries = 0;
  for (auto& cells : grid.m_cells) {
    if (cells.size() < grid.CellCount()) continue;
    for (std::size_t c = grid.CellIndex(0, rowFrom); c < grid.CellIndex(0, rowTo); ++c) {
      cells[c].begin = entries;
      entries += cells[c].size;
      cells[c].size = 0;
    }
  }
  Store& store = grid.m_stores[band];
  // Made to measure: a store grown by doubling holds unused room for as long as the filing.
  store.clear();
  store.reserve(entries);
  store.resize(entries);
  std::size_t clamped = 0;
  visited = 0;
  VisitNodesOfBand(band, [&](std::size_t k) {
    if (k >= counted || stopped(visited++)) return false;
    CDisplayNode* node = m_nodes[k];
    const Bounds box = BoundsOfNode(k);
    if (!box.finite()) {
      if (first) node->filing = Filing();
      return true;
    }
    // The bands file only the nodes over their rows, and the first the oversize ones as
    // well: a node's rows, and whether it can be oversize, are known before the rest of its
    // filing.
    if (!overOurRows(box) && !(first && MayBeOversize(box, grid.m_cellSize))) return true;
    std::size_t home = 0;
    if (fineHome(box, home)) {
      // A finer grid lies within one cell, so one band has it all.
      if (!ours(static_cast<std::int32_t>(home / static_cast<std::size_t>(grid.m_columns))))
        return true;
      node->filing = Filing();
      grid.m_fine[grid.m_fineOf[home] - 1]->File(node, box, static_cast<std::uint32_t>(k));
      node->filing.home = static_cast<std::uint32_t>(home + 1);
      return true;
    }
    CCellRange range;
    grid.CellRange(box, range);
    Filing filing = FilingOf(range);
    if (filing.oversize) {
      if (!first) return true;
      SetSlot(filing, grid.m_oversize.size());
      grid.m_oversize.push_back({node, static_cast<std::uint32_t>(k)});
    } else {
      CCell* const cells = grid.m_cells[range.flatness].data();
      for (std::int32_t cy = std::max(range.y0, rowFrom); cy <= std::min(range.y1, rowTo - 1);
           ++cy) {
        for (std::int32_t cx = range.x0; cx <= range.x1; ++cx) {
          CCell& cell = cells[grid.CellIndex(cx, cy)];
          SetSlot(filing, cell.size);  // read only for a single cell
          store[cell.begin + cell.size++] = {node, static_cast<std::uint32_t>(k)};
        }
      }
      if (!ours(range.y0)) return true;
    }
    if (filing.clamped) ++clamped;
    node->filing = filing;
    return true;
  });
  m_clamped[band] = clamped;
}

void CScreenGrid::Remove(CDisplayNode* node) {
  // A removal moves the last entry of a list into the node's place.
  m_fresh = m_stepOrdered = false;
  Filing& filing = node->filing;
  if (filing.home != 0) {
    const std::uint32_t home = filing.home;
    filing.home = 0;
    if (home - 1 < m_fineOf.size() && m_fineOf[home - 1] != 0)
      return m_fine[m_fineOf[home - 1] - 1]->Remove(node);
    filing = Filing();  // filed before the last layout
    return;
  }
  if (!filing.filed) return;
  if (filing.clamped) --m_clamped;
  if (filing.oversize) {
    Drop(m_oversize, node);
  } else {
    for (std::int32_t cy = filing.y0; cy <= filing.y1(); ++cy) {
      for (std::int32_t cx = filing.x0; cx <= filing.x1(); ++cx)
        Drop(SpilledCell(static_cast<std::uint8_t>(filing.flatness), cx, cy), node);
    }
  }
  filing = Filing();
}

std::size_t CScreenGrid::RemovalSearches() const {
  std::size_t searches = m_removalSearches;
  for (const auto& fine : m_fine) searches += fine->RemovalSearches();
  return searches;
}

void CScreenGrid::Drop(EntryList& list, CDisplayNode* node) {
  // The slot is trusted only when it holds the node: any other filing is searched for.
  std::size_t place = node->filing.slot;
  if (!InOneList(node->filing) || place >= list.size() || list[place].node != node) {
    ++m_removalSearches;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [node](const Entry& entry) { return entry.node == node; });
    if (it == list.end()) return;
    place = static_cast<std::size_t>(it - list.begin());
  }
  CDisplayNode* const moved = list.back().node;
  list[place] = list.back();
  list.pop_back();
  if (moved != node && InOneList(moved->filing)) SetSlot(moved->filing, place);
}
