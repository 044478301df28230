#include "geometry/chain_memo.h"

#include "geometry/box_owner.h"

#include <limits>
#include <optional>

namespace {

bool IsWalkDirection(int direction) { return direction >= 0 && direction <= 5; }

// Questions about one subject answered by plain walks before the memory takes over.
constexpr int kPlainQuestions = 16;
// Entries of the memory taken out one by one when it forgets; more empty the maps whole.
constexpr std::size_t kErasedOneByOne = 256;
// Steps a walk takes before the places or the memory answer: most questions are about
// elements next to one another, which a step or two settles at less cost than looking both
// places up or going through the memory's maps.
constexpr int kStepsBeforeKept = 8;
constexpr int kWholeWalk = std::numeric_limits<int>::max();

// The walk taken on by up to `steps` steps: whether it met the target, none when it did
// not and has not ended.
std::optional<bool> WalkMeets(CNeighbourWalk& walk, const CBoxOwner* target, int steps) {
  for (int step = 0; step < steps; ++step) {
    const CBoxOwner* next = walk.Next();
    if (next == target) return true;
    if (next == nullptr) return false;
  }
  return std::nullopt;
}

// Two walks taken on in step by up to `steps` steps each: true once either meets its
// target, false once both have ended, none when neither happened.
std::optional<bool> WalksInStepMeet(CNeighbourWalk& walkA, const CBoxOwner* targetA,
                                    CNeighbourWalk& walkB, const CBoxOwner* targetB, int steps) {
  for (int step = 0; step < steps; ++step) {
    if (walkA.Ended() && walkB.Ended()) return false;
    if (walkA.Next() == targetA || walkB.Next() == targetB) return true;
  }
  if (walkA.Ended() && walkB.Ended()) return false;
  return std::nullopt;
}

// The two walks of MeetsEither taken in step by up to `steps` steps each, as
// WalksInStepMeet takes them, but with no eye kept on links that run in a circle: so few
// steps cannot go round one for ever, and keeping that eye cost every other step a link
// followed again. True once either meets its target, false once both have ended, none
// when neither happened.
std::optional<bool> ShortWalksMeet(const CBoxOwner& a, int directionA, const CBoxOwner& b,
                                   int directionB, int steps) {
  const CBoxOwner* atA = IsWalkDirection(directionA) ? &a : nullptr;
  const CBoxOwner* atB = IsWalkDirection(directionB) ? &b : nullptr;
  for (int step = 0; step < steps && (atA != nullptr || atB != nullptr); ++step) {
    // A walk back at its start has ended, as one at its chain's end.
    if (atA != nullptr) {
      atA = atA->GetNeighbour(directionA);
      if (atA == &b) return true;
      if (atA == &a) atA = nullptr;
    }
    if (atB != nullptr) {
      atB = atB->GetNeighbour(directionB);
      if (atB == &a) return true;
      if (atB == &b) atB = nullptr;
    }
  }
  if (atA == nullptr && atB == nullptr) return false;
  return std::nullopt;
}

}  // namespace

// m_path holds every element either map has an entry for (some more than once), so that
// forgetting a few costs what was remembered rather than the maps' size: the comparer
// forgets on every insertion. Past some hundreds, emptying the maps whole is cheaper.
void CChainMemo::Reset() {
  ForgetSubject();
  if (m_places) m_places->Clear();
}

void CChainMemo::KeepPlaces() {
  if (!m_places) m_places = std::make_unique<CChainPlaces>();
}

void CChainMemo::ForgetSubject() {
  m_subject = nullptr;
  m_questions = 0;
  m_ownWalk = CNeighbourWalk();
  m_ownDirection = -1;
  if (m_path.size() > kErasedOneByOne) {
    m_ownMet.Clear();
    m_meetsSubject.Clear();
  } else {
    for (const CBoxOwner* element : m_path) {
      m_ownMet.Erase(element);
      m_meetsSubject.Erase(element);
    }
  }
  m_path.clear();
}

void CChainMemo::SetSubject(const CBoxOwner* subject) {
  if (subject == m_subject || m_places) return;
  ForgetSubject();
  m_subject = subject;
}

bool CChainMemo::Meets(const CBoxOwner& start, int direction, const CBoxOwner* target) {
  if (!IsWalkDirection(direction) || target == nullptr) return false;
  CNeighbourWalk walk(&start, direction);
  if (m_places) {
    if (const std::optional<bool> met = WalkMeets(walk, target, kStepsBeforeKept)) return *met;
    if (const std::optional<bool> meets = m_places->Meets(start, direction, *target)) return *meets;
    return *WalkMeets(walk, target, kWholeWalk);
  }
  if (m_subject == nullptr || ++m_questions <= kPlainQuestions)
    return start.MeetsToward(direction, target);
  if (const std::optional<bool> met = WalkMeets(walk, target, kStepsBeforeKept)) return *met;
  return RememberedMeets(start, direction, target);
}

bool CChainMemo::RememberedMeets(const CBoxOwner& start, int direction, const CBoxOwner* target) {
  if (&start == m_subject) return OwnWalkMeets(direction, target);
  if (target == m_subject) return WalkMeetsSubject(start, direction);
  return start.MeetsToward(direction, target);
}

bool CChainMemo::MeetsEither(const CBoxOwner& a, int directionA, const CBoxOwner& b,
                             int directionB) {
  const bool remembering = m_subject != nullptr && (m_questions += 2) > kPlainQuestions;
  // Plain walks, taken in step: of two elements on one chain, the walk from the one in
  // front meets the other after as many steps as lie between them, and the other walk,
  // which would have run on to the chain's end, goes no further than that either. A design
  // read from a file lists each run's elements from the chain's far end, so that its scene
  // would take the long walk first for nearly every pair.
  if (const std::optional<bool> met =
          ShortWalksMeet(a, directionA, b, directionB, kStepsBeforeKept))
    return *met;
  // Longer walks keep their eye on circles, from the start again.
  CNeighbourWalk walkA(&a, IsWalkDirection(directionA) ? directionA : -1);
  CNeighbourWalk walkB(&b, IsWalkDirection(directionB) ? directionB : -1);
  if (const std::optional<bool> met = WalksInStepMeet(walkA, &b, walkB, &a, kStepsBeforeKept))
    return *met;
  // A walk that ended already met all it could.
  if (remembering) {
    return (!walkA.Ended() && RememberedMeets(a, directionA, &b)) ||
           (!walkB.Ended() && RememberedMeets(b, directionB, &a));
  }
  if (m_places) {
    // The walks not ended are answered by places.
    const std::optional<bool> aMeets = walkA.Ended() ? false : m_places->Meets(a, directionA, b);
    const std::optional<bool> bMeets = walkB.Ended() ? false : m_places->Meets(b, directionB, a);
    if (aMeets == true || bMeets == true) return true;
    if (aMeets == false && bMeets == false) return false;
  }
  return *WalksInStepMeet(walkA, &b, walkB, &a, kWholeWalk);
}

bool CChainMemo::OwnWalkMeets(int direction, const CBoxOwner* target) {
  if (direction != m_ownDirection) {
    m_ownWalk = CNeighbourWalk(m_subject, direction);
    m_ownDirection = direction;
    for (const CBoxOwner* element : m_path) m_ownMet.Erase(element);
  }
  if (m_ownMet.Find(target) != nullptr) return true;
  // Walk on only as far as this question needs.
  while (const CBoxOwner* next = m_ownWalk.Next()) {
    m_ownMet[next] = true;
    m_path.push_back(next);
    if (next == target) return true;
  }
  return false;
}

bool CChainMemo::WalkMeetsSubject(const CBoxOwner& start, int direction) {
  if (const std::uint32_t known = Known(&start, direction)) return known == 2;
  // The walk has met every element that start can reach once it ends; stopping at an
  // element with a known answer adds what that element can reach.
  const std::size_t first = m_path.size();
  m_path.push_back(&start);
  bool meets = false;
  CNeighbourWalk walk(&start, direction);
  while (const CBoxOwner* next = walk.Next()) {
    if (next == m_subject) {
      meets = true;
      break;
    }
    if (const std::uint32_t known = Known(next, direction)) {
      meets = known == 2;
      break;
    }
    m_path.push_back(next);
  }
  // Every element on the path reaches what the rest of the walk met.
  for (std::size_t i = first; i < m_path.size(); ++i) Store(m_path[i], direction, meets);
  return meets;
}

std::uint32_t CChainMemo::Known(const CBoxOwner* element, int direction) const {
  const std::uint32_t* bits = m_meetsSubject.Find(element);
  return bits == nullptr ? 0 : (*bits >> (2 * direction)) & 3u;
}

void CChainMemo::Store(const CBoxOwner* element, int direction, bool meets) {
  std::uint32_t& bits = m_meetsSubject[element];
  bits = (bits & ~(3u << (2 * direction))) | ((meets ? 2u : 1u) << (2 * direction));
}
