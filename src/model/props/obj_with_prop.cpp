/*
 * Implements the property list of CObjWithProp inside a side block that Side creates on first
 * need: Props reads without creating it, and EditProps calls OnPropsEdited before handing the list
 * out. Changes go through SetPropValue and SetPropAt; loading goes through StorePairs, which gives
 * the same result as SetPropValue applied to each pair in one pass. GetHandle shares a
 * pointer-to-this that the destructor nulls, so queued property-window messages can see that the
 * object is gone.
 */
#include "model/props/obj_with_prop.h"

#include "platform/archive.h"
#include "model/props/prop_window_notifier.h"

#include <algorithm>
#include <unordered_map>
#include <limits>
#include <stdexcept>

CObjWithProp::CObjWithProp() = default;

// Going through assignment leaves the new object without a handle of its own.
CObjWithProp::CObjWithProp(const CObjWithProp& other) : CObjWithProp() { *this = other; }

CObjWithProp& CObjWithProp::operator=(const CObjWithProp& other) {
  if (this == &other) return *this;
  // The copy is built before anything changes, so a throw while copying leaves this object
  // untouched.
  PropList copy;
  copy.reserve(other.Props().size());
  for (const auto& prop : other.Props()) copy.push_back(std::make_unique<CProp>(*prop));
  // An empty source creates no side block; an existing list is cleared.
  if (!copy.empty()) Side().props = std::move(copy);
  else if (m_side) m_side->props.clear();
  OnPropsEdited();
  return *this;
}

CObjWithProp::~CObjWithProp() {
  // Queued messages that still hold a handle now see a dead object.
  if (m_side && m_side->self) *m_side->self = nullptr;
}

const CObjWithProp::PropList& CObjWithProp::Props() const {
  static const PropList kNone;
  // Without a side block a static empty list is returned, so reading never allocates.
  return m_side ? m_side->props : kNone;
}

CObjWithProp::CSide& CObjWithProp::Side() const {
  if (!m_side) m_side = std::make_unique<CSide>();
  return *m_side;
}

CObjWithProp::PropList& CObjWithProp::EditProps() {
  OnPropsEdited();
  return Side().props;
}

CObjHandle CObjWithProp::GetHandle() const {
  CSide& side = Side();
  // The first call creates the shared target and later calls share it; const_cast is needed
  // because GetHandle is const.
  if (!side.self) side.self = std::make_shared<CObjWithProp*>(const_cast<CObjWithProp*>(this));
  return CObjHandle(side.self);
}

void CObjWithProp::Serialize(CArchiveWriter& archive) const {
  const PropList& props = Props();
  // The throw comes before any byte is written.
  if (props.size() > std::numeric_limits<std::uint16_t>::max())
    throw std::length_error("more properties than the stored form can count");
  archive.WriteWord(static_cast<std::uint16_t>(props.size()));
  for (const auto& prop : props) prop->Serialize(archive);
}

void CObjWithProp::Serialize(CArchiveReader& archive) {
  const std::uint16_t count = archive.ReadWord();
  // A zero count returns before RequireCount and leaves the list as it is.
  if (count == 0) return;  // most objects store none
  archive.RequireCount(count, kMinStoredPropBytes, "property list");
  // Read every pair before changing anything, so a damaged list changes nothing.
  std::vector<CProp> pairs(count);
  // Every pair is read into the temporary vector, so a throw here leaves the list unchanged.
  for (auto& pair : pairs) pair.Serialize(archive);
  StorePairs(pairs);
}

// What SetPropValue would make of the pairs one after the other (a name keeps its first
// position and its last value, an empty value removes it), with one hashed look-up per
// pair instead of a search of the list, so that a long list loads in linear time.
void CObjWithProp::StorePairs(std::vector<CProp>& pairs) {
  // No pairs means no EditProps and so no OnPropsEdited.
  if (pairs.empty()) return;
  PropList& props = EditProps();
  // The keys are views into names owned by CProps behind unique_ptrs; growing the vector moves
  // only the pointers, so the views stay valid.
  std::unordered_map<std::string_view, std::size_t> positions;
  positions.reserve(props.size() + pairs.size());
  for (std::size_t i = 0; i < props.size(); ++i) positions.emplace(props[i]->GetName(), i);
  for (CProp& pair : pairs) {
    const auto found = positions.find(pair.GetName());
    if (found != positions.end()) {
      std::unique_ptr<CProp>& slot = props[found->second];
      if (pair.GetValue().empty()) {
        // The key is erased before the reset because its view points into the property being
        // destroyed. For example, [A=1] with pairs A=2, B=x, A="", A=3 becomes [B=x, A=3], as with
        // SetPropValue.
        positions.erase(found);
        slot.reset();  // gone; compacted below
      } else {
        slot->SetValue(pair.GetValue());
      }
    } else if (!pair.GetValue().empty()) {
      props.push_back(std::make_unique<CProp>(std::move(pair)));
      positions.emplace(props.back()->GetName(), props.size() - 1);
    }
  }
  // Compaction comes last, once the position map is no longer read, so shifting indexes does not
  // matter.
  std::erase(props, nullptr);
}

CObjWithProp* CObjWithProp::GetNextObject() const { return nullptr; }
CObjWithProp* CObjWithProp::GetPrevObject() const { return nullptr; }
CObjWithProp* CObjWithProp::GetNextSameName() const { return nullptr; }
CObjWithProp* CObjWithProp::GetPrevSameName() const { return nullptr; }

// `how` is ignored; the target itself is told to show.
void CObjWithProp::GoToObject(CObjWithProp* target, int /*how*/) {
  if (target) target->NotifyPropDialog(kPropMsgShowObject);
}

std::vector<int> CObjWithProp::GetPages() const { return {}; }

int CObjWithProp::GetPageWord(int page) const {
  (void)page;
  return 0;
}

int CObjWithProp::FindIndex(std::string_view name) const {
  const PropList& props = Props();
  for (std::size_t i = 0; i < props.size(); ++i)
    if (props[i]->GetName() == name) return static_cast<int>(i);
  return -1;
}

const CProp* CObjWithProp::FindProp(std::string_view name) const {
  const int index = FindIndex(name);
  return index < 0 ? nullptr : Props()[static_cast<std::size_t>(index)].get();
}

std::string CObjWithProp::GetPropValue(std::string_view name) const {
  const CProp* prop = FindProp(name);
  return prop ? prop->GetValue() : std::string();
}

bool CObjWithProp::SetPropValue(std::string_view name, std::string_view value) {
  const int index = FindIndex(name);
  // An existing name goes to SetPropAt with its one-based position.
  if (index >= 0) return SetPropAt(index + 1, value);
  // An absent name with an empty value changes nothing and fires no OnPropsEdited.
  if (value.empty()) return false;
  EditProps().push_back(std::make_unique<CProp>(std::string(name), std::string(value)));
  return true;
}

std::string CObjWithProp::GetPropAt(int index) const {
  if (index < 1 || index > static_cast<int>(Props().size())) return {};
  return Props()[static_cast<std::size_t>(index - 1)]->GetValue();
}

bool CObjWithProp::SetPropAt(int index, std::string_view value) {
  // The range check reads Props, so a bad index does not fire OnPropsEdited.
  if (index < 1 || index > static_cast<int>(Props().size())) return false;
  PropList& props = EditProps();
  if (value.empty()) {
    props.erase(props.begin() + (index - 1));
    return true;
  }
  CProp& prop = *props[static_cast<std::size_t>(index - 1)];
  // An equal value still fires OnPropsEdited through EditProps but reports no change.
  if (prop.GetValue() == value) return false;
  prop.SetValue(std::string(value));
  return true;
}

int CObjWithProp::IndexOfProp(const CProp* prop) const {
  const PropList& props = Props();
  for (std::size_t i = 0; i < props.size(); ++i)
    if (props[i].get() == prop) return static_cast<int>(i);
  return -1;
}

int CObjWithProp::AddProp(std::unique_ptr<CProp> prop) {
  if (!prop) return -1;
  // For an existing name only the value is taken; the passed object is destroyed on return, and
  // the result is the name's position, or -1 if an empty value removed it.
  if (FindIndex(prop->GetName()) >= 0) {
    SetPropValue(prop->GetName(), prop->GetValue());
    return FindIndex(prop->GetName());
  }
  // A new name with an empty value is not stored and gives -1.
  if (prop->GetValue().empty()) return -1;
  PropList& props = EditProps();
  props.push_back(std::move(prop));
  return static_cast<int>(props.size()) - 1;
}

void CObjWithProp::RemoveHBv2Props() {
  if (!m_side) return;
  // OnPropsEdited fires even when no name matches.
  OnPropsEdited();
  std::erase_if(m_side->props,
                [](const auto& prop) { return prop->GetName().starts_with("HBv2_"); });
}

int CObjWithProp::NotifyPropDialog(int message) {
  if (!ReachesPropWindow()) return 0;
  CPropWindowNotifier* notifier = GetPropWindowNotifier();
  if (!notifier || !notifier->PropWindowExists()) return 0;
  // A refresh is queued with a handle, so the target may be gone when it arrives; other messages
  // are sent at once with the raw pointer.
  if (message == kPropMsgRefresh) notifier->PostPropMessage(kPropMsgShowObject, GetHandle());
  else notifier->SendPropMessage(message, this);
  return 1;
}
