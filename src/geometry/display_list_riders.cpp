// Boxes that coincide with a listed box ride with its node (see CDisplayList). A group is
// its head and the head's riders, always next to one another in the list.

#include "geometry/box.h"
#include "geometry/display_list.h"

#include <utility>
#include <vector>

CDisplayNode* CDisplayList::FindCoincidingHead(const CDisplayNode& node) const {
  if (m_noRiders || node.flags != 0) return nullptr;
  for (CDisplayNode* other : m_candidates) {
    if (HeadOf(*other) == nullptr && other->flags == 0 &&
        m_rules.AnswerAlike(*node.box, *other->box))
      return other;
  }
  return nullptr;
}

CDisplayNode* CDisplayList::HeadOf(const CDisplayNode& node) const {
  if (!(node.riding & CDisplayNode::kRider)) return nullptr;
  return m_riderLinks.find(&node)->second.head;
}

CDisplayNode* CDisplayList::GroupFirst(CDisplayNode* node) const {
  CDisplayNode* head = HeadOf(*node);
  if (head == nullptr) head = node;
  return HasRiders(*head) ? m_riderLinks.find(head)->second.first : head;
}

CDisplayNode* CDisplayList::GroupLast(CDisplayNode* node) const {
  CDisplayNode* head = HeadOf(*node);
  if (head == nullptr) head = node;
  return HasRiders(*head) ? m_riderLinks.find(head)->second.last : head;
}

void CDisplayList::SetHead(CDisplayNode& rider, CDisplayNode* head) {
  if (head == nullptr) return ForgetRiding(rider);
  m_riderLinks[&rider] = {head, nullptr, nullptr};
  rider.riding = CDisplayNode::kRider;
}

void CDisplayList::SetGroup(CDisplayNode& head, CDisplayNode* first, CDisplayNode* last) {
  m_riderLinks[&head] = {nullptr, first, last};
  head.riding = CDisplayNode::kGroupHead;
}

void CDisplayList::ForgetRiding(CDisplayNode& node) {
  if (node.riding == 0) return;
  m_riderLinks.erase(&node);
  node.riding = 0;
}

void CDisplayList::EndGroupIfAlone(CDisplayNode& head) {
  if (GroupFirst(&head) == &head && GroupLast(&head) == &head) ForgetRiding(head);
}

std::size_t CDisplayList::RiderCount(const CDisplayNode& node) const {
  if (!HasRiders(node)) return 0;
  const RiderLinks& group = m_riderLinks.find(&node)->second;
  std::size_t count = 0;
  for (const CDisplayNode* x = group.first; x != group.last; x = x->next) ++count;
  return count;  // the group's nodes less the head
}

void CDisplayList::AddRider(CDisplayNode* node, CDisplayNode* head) {
  AddRider(node, head, m_rules.CompareDepth(*node->box, *head->box, 0, 0) < 0);
}

void CDisplayList::AddRider(CDisplayNode* node, CDisplayNode* head, bool behind) {
  // Where the insertion would put it among its twins: before them when they lie in front.
  CDisplayNode* const first = GroupFirst(head);
  CDisplayNode* const last = GroupLast(head);
  SetHead(*node, head);
  node->stamp = head->stamp;
  ++m_riders;
  SetGroup(*head, behind ? node : first, behind ? last : node);
  CDisplayNode* next = behind ? first : last->next;
  if (next == nullptr) return Append(node);
  LinkBefore(node, next);
  CDisplayNode* const run[] = {node};
  LabelRun(run);
}

void CDisplayList::RemoveRider(CDisplayNode* node) {
  CDisplayNode* head = HeadOf(*node);
  RiderLinks& group = m_riderLinks.find(head)->second;
  if (group.first == node) group.first = node->next;
  if (group.last == node) group.last = node->prev;
  EndGroupIfAlone(*head);
  --m_riders;
  ForgetRiding(*node);
}

CDisplayNode* CDisplayList::HandOverToRider(CDisplayNode* head) {
  // The rider next to the leaving head takes its box's place in the node, which keeps its
  // edges and screen cells; the rider's own node goes instead. The boxes left keep their
  // order.
  CDisplayNode* rider =
      head->prev != nullptr && HeadOf(*head->prev) == head ? head->prev : head->next;
  CBox* const riderBox = rider->box;
  BoxNodes* entry = m_boxes.Find(riderBox);
  if (entry->first == rider) {
    entry->first = head;
  } else if (CDisplayNode** second = m_secondNodes.Find(riderBox); second && *second == rider) {
    *second = head;
  }
  if (m_cursor == head) m_cursor = nullptr;
  else if (m_cursor == rider) m_cursor = head;
  rider->box = head->box;
  head->box = riderBox;
  head->key = rider->key;
  RiderLinks& group = m_riderLinks.find(head)->second;
  if (group.first == rider) group.first = head;
  if (group.last == rider) group.last = head;
  EndGroupIfAlone(*head);
  --m_riders;
  ForgetRiding(*rider);
  return rider;
}

void CDisplayList::LetRidersGo(CDisplayNode* head) {
  // Each rider goes in again on its own, compared with every box it meets.
  std::vector<CBox*> riders;
  CDisplayNode* const last = GroupLast(head);
  for (CDisplayNode* x = GroupFirst(head);; x = x->next) {
    if (x != head) riders.push_back(x->box);
    if (x == last) break;
  }
  for (CBox* box : riders) Remove(*box);
  m_noRiders = true;
  for (CBox* box : riders) Insert(*box);
  m_noRiders = false;
}

void CDisplayList::ExpandGroups(std::vector<CDisplayNode*>& order) const {
  if (m_riders == 0) return;
  std::vector<CDisplayNode*> expanded;
  expanded.reserve(order.size());
  for (CDisplayNode* node : order) {
    if (!HasRiders(*node)) {
      expanded.push_back(node);
      continue;
    }
    CDisplayNode* const last = GroupLast(node);
    for (CDisplayNode* x = GroupFirst(node);; x = x->next) {
      expanded.push_back(x);
      if (x == last) break;
    }
  }
  order = std::move(expanded);
}
