// The places of a run's owned elements against the list itself, through the steps a run
// takes: filing, releasing one element (the last one takes its place) and
// letting the last go, as the run's destruction does.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "model/element/dev.h"
#include "model/run/owned_places.h"

namespace {

using Owned = COwnedPlaces::Owned;

// Release of the element at that place, as CRun::Disown does it; it goes to `gone`.
void Release(Owned& owned, COwnedPlaces& places, std::uint32_t at, Owned& gone) {
  places.Erase(owned, owned[at].get(), at);
  gone.push_back(std::move(owned[at]));
  if (at + 1 != owned.size()) {
    owned[at] = std::move(owned.back());
    places.Renumber(owned[at].get(), static_cast<std::uint32_t>(owned.size() - 1), at);
  }
  owned.pop_back();
}

void ExpectPlaces(const Owned& owned, const COwnedPlaces& places, const Owned& gone,
                  const char* fault) {
  EXPECT_EQ(places.Size(), owned.size()) << fault;
  for (std::size_t i = 0; i < owned.size(); ++i)
    EXPECT_EQ(places.Find(owned, owned[i].get()), i) << fault;
  for (const auto& element : gone) EXPECT_FALSE(places.Find(owned, element.get())) << fault;
  EXPECT_FALSE(places.Find(owned, nullptr)) << fault;
}

TEST(OwnedPlacesTest, FindsEveryElementAtItsPlaceThroughReleasesAndGrowth) {
  struct Row {
    const char* fault;
    int count;     // elements filed, the table growing on the way
    int releases;  // then released at random places
  };
  const Row rows[] = {
      {"a lone element is lost", 1, 0},
      {"growth loses a place", 500, 0},
      {"a released element is still found, or its successor lost", 500, 200},
      {"an element moved into a hole keeps its old place", 60, 59},
  };
  std::mt19937 random(7);
  for (const Row& row : rows) {
    Owned owned, gone;
    COwnedPlaces places;
    for (int i = 0; i < row.count; ++i) {
      places.Reserve(owned, owned.size() + 1);
      owned.push_back(std::make_unique<CDev>());
      places.Insert(owned, static_cast<std::uint32_t>(owned.size() - 1));
    }
    for (int i = 0; i < row.releases; ++i) {
      Release(owned, places, static_cast<std::uint32_t>(random() % owned.size()), gone);
    }
    ExpectPlaces(owned, places, gone, row.fault);
    // Destruction: each last element goes, out of the list first.
    while (!owned.empty()) {
      std::unique_ptr<CDev> last = std::move(owned.back());
      owned.pop_back();
      places.Erase(owned, last.get(), static_cast<std::uint32_t>(owned.size()));
      gone.push_back(std::move(last));
    }
    ExpectPlaces(owned, places, gone, row.fault);
  }
}

}  // namespace
