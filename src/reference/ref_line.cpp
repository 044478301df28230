/*
 * Keeps a reference line's priced items merged and in order, and does the rounding of their
 * amounts. Items come in through AddItemNode one at a time or through AddItemNodes in bulk. Both
 * drop items without a reference or with a quantity below 1, merge a repeat of the same reference
 * and kind through MergeItem, and order nodes by RefKindRank. Amounts are in hundredths and unit
 * prices in ten-thousandths, so RefPricedAmount divides by 100 through HalfUpQuotient, and
 * SetItemAmount inverts that. Assign copies a line field by field.
 */
#include "reference/ref_line.h"

#include <algorithm>
#include <array>
#include <map>

int RefKindRank(int kind) {
  constexpr std::array<int, 6> kRanks = {1, 2, 6, 4, 3, 5};
  if (kind < 0 || kind >= static_cast<int>(kRanks.size())) return 7;
  return kRanks[static_cast<std::size_t>(kind)];
}

namespace {

// value / divisor for a positive divisor, a remainder of half the divisor or more away
// from zero.
std::int64_t HalfUpQuotient(std::int64_t value, std::int64_t divisor) {
  // C++ division truncates toward zero, so the remainder has the value's sign; doubling it tests
  // half the divisor on either side. With 100: 250 gives 3, -250 gives -3, and 249 gives 2.
  const std::int64_t whole = value / divisor, rest = value % divisor;
  if (2 * rest >= divisor) return whole + 1;
  if (2 * rest <= -divisor) return whole - 1;
  return whole;
}

}  // namespace

std::int64_t RefPricedAmount(std::int64_t unitPrice, std::int64_t quantity) {
  return HalfUpQuotient(unitPrice * quantity, 100);
}

void CRefLine::SetItemAmount(std::size_t index, std::int64_t amount) {
  if (index >= m_items.size()) return;
  CRefItemNode& item = m_items[index];
  item.amount = amount;
  if (item.quantity > 0 && RefPricedAmount(item.unitPrice, item.quantity) != amount) {
    // The price is the inverse of RefPricedAmount. An amount of 1234 with quantity 3 gives 123400
    // / 3 = 41133, and 41133 x 3 / 100 = 1233.99 rounds back to 1234. The result is clamped
    // because unitPrice holds only 32 bits.
    const std::int64_t unit = HalfUpQuotient(amount * 100, item.quantity);
    item.unitPrice =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(unit, INT32_MIN, INT32_MAX));
  }
}

void CRefLine::Assign(const CRefLine* source) {
  FreeItemNodes();
  if (!source) {
    *this = CRefLine();
    return;
  }
  if (source == this) return;
  name = source->name;
  comment = source->comment;
  group = source->group;
  productKind = source->productKind;
  rating = source->rating;
  conductors = source->conductors;
  connection = source->connection;
  fixingSpacing = source->fixingSpacing;
  length = source->length;
  lineQuantity = source->lineQuantity;
  count = source->count;
  lineMode = source->lineMode;
  extraCode = source->extraCode;
  components = source->components;
  slots = source->slots;
  sections = source->sections;
  // Items are rebuilt through AddItemNode, not copied, so a source item without a reference or
  // with a quantity below 1 is dropped here.
  for (const CRefItemNode& item : source->m_items) AddItemNode(item);
}

void CRefLine::AddItemNode(const CRefItemNode& item) {
  if (item.reference.empty() || item.quantity < 1) return;
  auto same = std::find_if(m_items.begin(), m_items.end(), [&](const CRefItemNode& node) {
    return node.reference == item.reference && node.kind == item.kind;
  });
  if (same != m_items.end()) {
    MergeItem(*same, item);
    return;
  }
  const int rank = RefKindRank(item.kind);
  // The item goes before the first node of strictly higher rank, so items of equal rank keep the
  // order they arrived in.
  auto place = std::find_if(m_items.begin(), m_items.end(), [&](const CRefItemNode& node) {
    return RefKindRank(node.kind) > rank;
  });
  m_items.insert(place, item);
}

void CRefLine::MergeItem(CRefItemNode& same, const CRefItemNode& item) {
  // A weighted mean of two prices can pass 32 bits on the way.
  if (same.unitPrice != item.unitPrice) {
    // The mean is truncated: 100 units at 2000 and 50 at 3500 give 375000 / 150 = 2500.
    const std::int64_t total =
        std::int64_t{item.unitPrice} * item.quantity + std::int64_t{same.unitPrice} * same.quantity;
    const std::int64_t count = std::int64_t{same.quantity} + item.quantity;
    same.unitPrice = static_cast<std::int32_t>(total / count);
  }
  // The newcomer's texts and labour replace the node's own; the summed quantity is capped at
  // INT32_MAX.
  same.reference = item.reference;
  same.designation = item.designation;
  same.quantity = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{same.quantity} + item.quantity, INT32_MAX));
  same.labour = item.labour;
}

// Adding one item at a time merges it into the node of its reference and kind or puts
// it after every node of its rank or below: the nodes in the order of their first
// appearance, stably sorted by rank.
void CRefLine::AddItemNodes(const std::vector<CRefItemNode>& items) {
  // Looking up (reference, kind) in a map finds each item's node in log n steps, where AddItemNode
  // scans the list.
  std::map<std::pair<std::string, int>, std::size_t> index;
  // Existing nodes are indexed before the new items, so new items merge into them as well as into
  // each other.
  std::vector<CRefItemNode> nodes = std::move(m_items);
  for (std::size_t i = 0; i < nodes.size(); ++i)
    index.emplace(std::pair{nodes[i].reference, nodes[i].kind}, i);
  for (const CRefItemNode& item : items) {
    if (item.reference.empty() || item.quantity < 1) continue;
    const auto found = index.find(std::pair{item.reference, item.kind});
    if (found != index.end()) {
      MergeItem(nodes[found->second], item);
      continue;
    }
    index.emplace(std::pair{item.reference, item.kind}, nodes.size());
    nodes.push_back(item);
  }
  // New nodes are appended and then stably sorted by rank, so first-appearance order survives
  // within a rank. Merging never moves a node, which gives the order AddItemNode would produce.
  std::stable_sort(nodes.begin(), nodes.end(), [](const CRefItemNode& a, const CRefItemNode& b) {
    return RefKindRank(a.kind) < RefKindRank(b.kind);
  });
  m_items = std::move(nodes);
}

std::int32_t CRefLine::Component(int function) const {
  if (function < 0 || function >= kComponentCount) return 0;
  return components[static_cast<std::size_t>(function)];
}
