/*
 * Checks the labels made for each run and drawn in the annotation layers: the information label's
 * lines, where run and section labels sit, which of two labels of one kind a run keeps, when a
 * refresh rebuilds, the merged totals table, the support icon and the title block logo. The
 * fixture builds a three-run scene. It gives every run the same range tables, catalogue and
 * calibre, and turns every layer on. Draw renders the annotation layers into a recorder, and
 * LabelRect measures one label's box under the same view mapping, so the two can be compared in
 * device pixels. Labels exist only after UpdateTitleBlock or UpdateRunAnnotations has run, so each
 * test calls one of them before looking labels up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/app_settings.h"
#include "app/message_text.h"
#include "layout_scene.h"
#include "model/annotation/annotation.h"
#include "model/annotation/annotation_list.h"
#include "model/bom/bom_grid.h"
#include "model/document/dorne_doc.h"
#include "model/run/range_rules.h"
#include "model/run/run.h"
#include "platform/folders.h"
#include "view/annotation_drawing.h"
#include "view/annotation_icons.h"
#include "view/annotation_update.h"
#include "view/display_layers.h"
#include "view/draw_context.h"
#include "view/draw_recorder.h"
#include "view/nominal_font_measurer.h"
#include "view/view_window.h"

namespace {

// Draw and LabelRect fit the view to this same device size, so the rects from LabelRect and the
// points of drawn calls can be compared directly.
constexpr CSize kTarget{1200, 900};

// A grey 24-bit bitmap file of the size (a width of whole 4-byte scan lines).
void WriteBitmap(const std::string& path, std::uint32_t width, std::uint32_t height) {
  // The pixel bytes are all 0x80. Rows get no padding, so width times 3 must be a multiple of 4: a
  // width of 60 gives rows of 180 bytes, and 60 by 20 gives 54 + 3600 = 3654 bytes.
  std::vector<std::uint8_t> b(54 + width * 3 * height, 0x80);
  // Writes value over size bytes, low byte first, as the bitmap header fields are little-endian.
  const auto put = [&b](std::size_t at, std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  // The 54 header bytes are cleared first, so fields not set below read as zero and not as grey.
  std::fill(b.begin(), b.begin() + 54, 0);
  b[0] = 'B';
  b[1] = 'M';
  // The file size field takes the whole buffer, header included.
  put(2, static_cast<std::uint32_t>(b.size()), 4);
  // The pixel data begins right after the 14-byte file header and the 40-byte info header whose
  // size is written next.
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, width, 4);
  put(22, height, 4);
  // One colour plane and 24 bits a pixel, matching the three bytes per pixel sized above.
  put(26, 1, 2);
  put(28, 24, 2);
  // The stream is a temporary, so the file is closed at the end of this statement, before any test
  // reads it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class AnnotationRunLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_document = BuildLayoutScene(3, 4);
    // Only the IP codes "1" and "2" have option texts; the information label test relies on "2"
    // showing as "IP 55" and on "9" showing as it is.
    m_tables.options = {{"1", "IP 41"}, {"2", "IP 55"}};
    for (CRun* run : m_document->GetRuns()) {
      run->AttachRangeTables(m_tables);
      run->SetCatalog("QDA");
      run->SetProp("Calibre", "06");
    }
    m_options = SceneOptionsFromSettings(CAppSettings(), false);
    // Every layer is switched on, so the counts of drawn calls per layer depend only on what the
    // labels produce.
    m_options.layers.fill(true);
  }

  CRun& Run(std::size_t i) { return *m_document->GetRuns().at(i); }

  // Scans the list in order and returns the first annotation of that kind owned by the run, or
  // nullptr; a test that checks which of two labels survived relies on that first match.
  const CAnnotation* Owned(const CRun* run, int kind) const {
    const CAnnotationList& list = m_document->Annotations();
    for (std::size_t i = 0; i < list.Size(); ++i)
      if (list.At(i)->GetKind() == kind && list.At(i)->GetOwnerRun() == run) return list.At(i);
    return nullptr;
  }

  // A fresh recorder is used on each call, so the returned calls belong to this pass alone. The
  // dxf flag stays set in m_options after the call.
  std::vector<CDrawRecorder::Call> Draw(bool dxf = false) {
    CDrawRecorder recorder;
    CNominalFontMeasurer measurer;
    CDrawContext dc(recorder, measurer, kTarget);
    CViewWindow::FromDocument(*m_document).ApplyTo(dc.Mapping(), kTarget);
    m_options.dxf = dxf;
    DrawAnnotationLayers(dc, *m_document, m_options);
    return recorder.Calls();
  }

  // Measures with the same fitted mapping as Draw. The result may be empty, so callers assert on
  // it before using the rect.
  std::optional<CRect> LabelRect(const CAnnotation& a) {
    CDrawRecorder recorder;
    CNominalFontMeasurer measurer;
    CDrawContext dc(recorder, measurer, kTarget);
    CViewWindow::FromDocument(*m_document).ApplyTo(dc.Mapping(), kTarget);
    return AnnotationLabelRect(dc, *m_document, a, m_options);
  }

  static int Count(const std::vector<CDrawRecorder::Call>& calls, const std::string& layer,
                   const std::string& kind) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
      return call.layer == layer && call.kind == kind;
    }));
  }

  std::unique_ptr<CDorneDoc> m_document;
  CRangeTables m_tables;
  CSceneDrawOptions m_options;
  // A copy of the default label settings, which tests can change without touching the settings of
  // other tests.
  CLabelStyleSlots m_slots = CAppSettings().labels;
};

// Each case sets run 0's IP and SUPP and rebuilds only that run's labels. It then checks which
// substrings the information text holds and which it lacks, with the weight shown only when the
// weights flag is on. SUPP "12/345" yields 12 supports and 345 kg, while "0" and "x/y" show no
// supports line.
TEST_F(AnnotationRunLabelsTest, TheInformationLabelShowsProtectionWeightAndSupports) {
  // Both captions come from the message texts, so the cases look for the same lookup and not for
  // fixed words.
  const std::string weight = StringText(61455);
  const std::string supports = StringText(30198);
  const struct {
    const char* ip;
    const char* supp;
    bool weights;
    std::vector<std::string> shown, hidden;
  } cases[] = {
      {"2", "", false, {"\n\tIP 55"}, {weight, supports, "<ICO"}},
      {" ", "12/345", true, {weight + "\t345 kg", supports + "\t12  ", "\n\t<ICO1 >"}, {"IP "}},
      {"", "12/345", false, {supports + "\t12  "}, {weight}},
      {"9", "0", true, {"\n\t9"}, {weight, supports}},
      {"", "x/y", true, {}, {weight, supports, "<ICO"}},
  };
  for (const auto& c : cases) {
    Run(0).SetProp("IP", c.ip);
    Run(0).SetProp("SUPP", c.supp);
    UpdateRunAnnotations(*m_document, Run(0), m_slots, c.weights);
    const CAnnotation* info = Owned(&Run(0), CAnnotation::kRunInfo);
    ASSERT_NE(info, nullptr);
    for (const std::string& text : c.shown)
      EXPECT_NE(info->GetText().find(text), std::string::npos) << c.supp << "\n" << info->GetText();
    for (const std::string& text : c.hidden)
      EXPECT_EQ(info->GetText().find(text), std::string::npos) << c.supp << "\n" << info->GetText();
  }
}

TEST_F(AnnotationRunLabelsTest, LabelsOfDifferentRunsDoNotLieOnEachOther) {
  // Calibre "10" gives run 2 a section of its own, while runs 0 and 1 keep "06" and share one; so
  // the section labels checked here are those of runs 0 and 2.
  Run(2).SetProp("Calibre", "10");
  UpdateTitleBlock(*m_document, m_slots);
  Draw();
  std::vector<CRect> rects;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto info = LabelRect(*Owned(&Run(i), CAnnotation::kRunInfo));
    ASSERT_TRUE(info);
    rects.push_back(*info);
  }
  const auto section0 = LabelRect(*Owned(&Run(0), CAnnotation::kSection));
  const auto section2 = LabelRect(*Owned(&Run(2), CAnnotation::kSection));
  ASSERT_TRUE(section0 && section2);
  rects.push_back(*section0);
  rects.push_back(*section2);
  // Two rects are disjoint when one lies wholly left of, right of, above or below the other. Edges
  // that touch count as disjoint, because the comparisons use <=.
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const CRect& a = rects[i];
      const CRect& b = rects[j];
      EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
          << i << " overlaps " << j;
    }
  // Runs of one catalogue and rating show the same section: their labels share a place.
  EXPECT_EQ(Owned(&Run(1), CAnnotation::kSection)->GetOffset(),
            Owned(&Run(0), CAnnotation::kSection)->GetOffset());
  // Run 0's information label stays at offset {0, 0}.
  EXPECT_EQ(Owned(&Run(0), CAnnotation::kRunInfo)->GetOffset(),
            (std::array<std::int32_t, 2>{0, 0}));
}

TEST_F(AnnotationRunLabelsTest, EveryRunHasADefaultPlaceOfItsOwn) {
  // Runs 5 and beyond once took the places of runs 1 to 4.
  m_document = BuildLayoutScene(9, 2);
  // Nine different calibres, so every run has a section of its own and each of the nine section
  // labels must have a distinct place.
  const char* calibres[] = {"06", "08", "10", "12", "16", "20", "25", "32", "40"};
  for (std::size_t i = 0; i < 9; ++i) {
    Run(i).AttachRangeTables(m_tables);
    Run(i).SetCatalog("QDA");
    Run(i).SetProp("Calibre", calibres[i]);
  }
  UpdateTitleBlock(*m_document, m_slots);
  for (int kind : {CAnnotation::kRunInfo, CAnnotation::kSection}) {
    std::vector<std::array<std::int32_t, 2>> places;
    std::vector<CRect> rects;
    for (std::size_t i = 0; i < 9; ++i) {
      const CAnnotation* label = Owned(&Run(i), kind);
      ASSERT_NE(label, nullptr) << "run " << i << " kind " << kind;
      places.push_back(label->GetOffset());
      const auto rect = LabelRect(*label);
      ASSERT_TRUE(rect);
      rects.push_back(*rect);
    }
    // Distinct offsets alone would not be enough, so the rects measured at those offsets are also
    // checked pairwise for overlap.
    for (std::size_t i = 0; i < places.size(); ++i)
      for (std::size_t j = i + 1; j < places.size(); ++j) {
        EXPECT_NE(places[i], places[j]) << "kind " << kind << ": runs " << i << " and " << j;
        const CRect& a = rects[i];
        const CRect& b = rects[j];
        EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                    b.bottom <= a.top)
            << "kind " << kind << ": run " << i << " overlaps " << j;
      }
  }
}

// A second label of each of three kinds is appended to run 1 at offset 77,88. After the refresh
// the list is back to its former size and Owned, which returns the first match, finds the appended
// one. So the earlier label was removed, and no new one was made.
TEST_F(AnnotationRunLabelsTest, ASecondLabelOfARunGoesAndTheLaterOneStays) {
  UpdateTitleBlock(*m_document, m_slots);
  CAnnotationList& list = m_document->Annotations();
  const std::size_t count = list.Size();
  std::vector<CAnnotation*> later;
  for (int kind : {CAnnotation::kRunInfo, CAnnotation::kSection, CAnnotation::kBom}) {
    auto second = std::make_unique<CAnnotation>(kind);
    second->SetOwnerRun(&Run(1));
    second->SetOffset(77, 88);
    later.push_back(&list.Append(std::move(second)));
  }
  UpdateTitleBlock(*m_document, m_slots);
  EXPECT_EQ(list.Size(), count);
  for (CAnnotation* a : later) {
    ASSERT_TRUE(list.Contains(a)) << a->GetKind();
    EXPECT_EQ(Owned(&Run(1), a->GetKind()), a) << a->GetKind();
  }
}

// Run returns true only when it rebuilt the labels. A second call with nothing changed returns
// false, and a turned view does not count as a change, while a rebuilt scene does.
TEST_F(AnnotationRunLabelsTest, TheRefreshRunsOnlyWhenWhatItDependsOnChanged) {
  CAnnotationRefresh refresh;
  EXPECT_TRUE(refresh.Run(*m_document, m_slots, false));
  EXPECT_FALSE(refresh.Run(*m_document, m_slots, false));
  m_document->SetViewAngles(20, 40, 0);
  m_document->TurnView(25, 45, 0);
  m_document->SettleView();
  EXPECT_FALSE(refresh.Run(*m_document, m_slots, false)) << "the view turned";
  m_document->RebuildScene();
  EXPECT_TRUE(refresh.Run(*m_document, m_slots, false)) << "the scene built anew";
  CAnnotationList& list = m_document->Annotations();
  const std::size_t count = list.Size();
  // An automatic label deleted comes back at the next paint.
  list.Remove(const_cast<CAnnotation*>(Owned(&Run(1), CAnnotation::kRunInfo)));
  EXPECT_TRUE(refresh.Run(*m_document, m_slots, false));
  EXPECT_EQ(list.Size(), count);
  EXPECT_FALSE(refresh.Run(*m_document, m_slots, false));
  Run(0).SetProp("Name", "Renamed");
  // Changing a property is not detected by Run itself; without MarkStale the renamed text would
  // not appear.
  refresh.MarkStale();  // the document's notice of the change
  EXPECT_TRUE(refresh.Run(*m_document, m_slots, false));
  EXPECT_NE(Owned(&Run(0), CAnnotation::kRunInfo)->GetText().find("Renamed"), std::string::npos);
  EXPECT_TRUE(refresh.Run(*m_document, m_slots, true)) << "the weights setting changed";
  // Toggles the lowest flag bit of the dimension slot, which is enough to count as a changed label
  // setting.
  m_slots[kLabelDimension].flags ^= 1;
  EXPECT_TRUE(refresh.Run(*m_document, m_slots, true)) << "a label setting changed";
  m_document->SetCurrentRunOnly(!m_document->IsCurrentRunOnly());
  EXPECT_TRUE(refresh.Run(*m_document, m_slots, true)) << "other runs shown";
  EXPECT_FALSE(refresh.Run(*m_document, m_slots, true));
  // Picks run 2 when run 1 is current and run 1 otherwise, so the current run always changes.
  const auto other = [this] { return m_document->GetCurrentRun() == &Run(1) ? &Run(2) : &Run(1); };
  m_document->SetCurrentRunOnly(false);
  // This absorbs the change of turning current-run-only off; its result is ignored, so the next
  // check sees only the change of current run.
  refresh.Run(*m_document, m_slots, true);
  ASSERT_GE(m_document->SetCurrentRun(other()), 0);
  // With all runs shown, which run is current does not change the labels. Once only the current
  // run is shown, it does.
  EXPECT_FALSE(refresh.Run(*m_document, m_slots, true)) << "another run current, all shown";
  m_document->SetCurrentRunOnly(true);
  EXPECT_TRUE(refresh.Run(*m_document, m_slots, true));
  ASSERT_GE(m_document->SetCurrentRun(other()), 0);
  EXPECT_TRUE(refresh.Run(*m_document, m_slots, true)) << "another run shown alone";
}

TEST_F(AnnotationRunLabelsTest, TheTotalsTableListsTheLinesOfEveryRunMerged) {
  m_document->SetCurrentRunOnly(false);
  const struct {
    std::size_t run;
    const char* reference;
    int quantity;
  } lines[] = {{0, "REF-A", 2}, {1, "REF-A", 3}, {1, "REF-B", 1}, {2, "REF-C", 4}};
  for (const auto& line : lines)
    Run(line.run).GetBOM().AddRefQuantity(line.reference, line.quantity);
  // Every run is marked built, since the table is drawn only when all runs are built.
  for (CRun* run : m_document->GetRuns()) run->SetPartsState(1);
  UpdateTitleBlock(*m_document, m_slots);
  std::vector<std::string> texts;
  for (const auto& call : Draw())
    if (call.layer == "BOM" && call.kind == "Text") texts.push_back(call.text);
  const auto shown = [&texts](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  for (const char* text : {"REF-A", "REF-B", "REF-C", "5", "1", "4"})
    EXPECT_TRUE(shown(text)) << text;
  // The quantity 2 of a single run must not appear on its own; it is absorbed into the 5 of REF-A.
  EXPECT_FALSE(shown("2")) << "run quantities are merged";
  Run(2).SetPartsState(0);
  EXPECT_EQ(Count(Draw(), "BOM", "Text"), 0) << "shown only when every run is built";
}

TEST_F(AnnotationRunLabelsTest, TheSupportIconIsDrawnOnScreenAndLeftOutOfDxf) {
  // A non-zero support count puts the support icon on run 0's information label. Only that run is
  // shown, so exactly one bitmap is expected.
  Run(0).SetProp("SUPP", "3");
  m_document->SetCurrentRunOnly(true);
  m_document->SetCurrentRun(&Run(0));
  UpdateTitleBlock(*m_document, m_slots);
  const auto bitmaps = [](const std::vector<CDrawRecorder::Call>& calls) {
    std::vector<CRect> found;
    for (const auto& call : calls)
      if (call.layer == "INFO" && call.kind == "Bitmap")
        found.push_back({call.points[0].x, call.points[0].y, call.points[1].x, call.points[1].y});
    return found;
  };
  const std::vector<CRect> screen = bitmaps(Draw());
  ASSERT_EQ(screen.size(), 1u);
  // The icon is 32 by 32 device pixels, whatever the view's scale.
  EXPECT_EQ(screen[0].right - screen[0].left, 32);
  EXPECT_EQ(screen[0].bottom - screen[0].top, 32);
  const auto info = LabelRect(*Owned(&Run(0), CAnnotation::kRunInfo));
  ASSERT_TRUE(info);
  // Device y grows downward, so a bottom above the label's bottom together with a left right of
  // its left keeps the icon within the label's box.
  EXPECT_GT(screen[0].left, info->left);
  EXPECT_LT(screen[0].bottom, info->bottom);
  EXPECT_TRUE(bitmaps(Draw(true)).empty());
  // An icon number the program has no icon for gives nullptr.
  EXPECT_EQ(AnnotationIcon(384), nullptr) << "an icon the program does not have";
}

TEST_F(AnnotationRunLabelsTest, TheTitleBlockShowsTheLogoOfTheProgramFolderAboveItsLines) {
  UpdateTitleBlock(*m_document, m_slots);
  const std::string logo = tvr::platform::ProgramFolder() + kTitleBlockLogoFile;
  // Any logo file from an earlier run is removed first, so the first draw surely has none.
  std::filesystem::remove(logo);
  EXPECT_EQ(Count(Draw(), "CART", "Bitmap"), 0) << "no logo file";
  WriteBitmap(logo, 60, 20);
  std::vector<CDrawRecorder::Call> calls = Draw();
  // The file is removed before the assertions, so a failing assertion leaves no logo behind for
  // other tests.
  std::filesystem::remove(logo);
  const auto found = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
    return call.layer == "CART" && call.kind == "Bitmap";
  });
  ASSERT_NE(found, calls.end());
  const CAnnotation* title = nullptr;
  for (std::size_t i = 0; i < m_document->Annotations().Size(); ++i)
    if (m_document->Annotations().At(i)->GetKind() == CAnnotation::kTitleBlock)
      title = m_document->Annotations().At(i);
  ASSERT_NE(title, nullptr);
  const auto box = LabelRect(*title);
  ASSERT_TRUE(box);
  const CPoint topLeft = found->points[0];
  const CPoint bottomRight = found->points[1];
  EXPECT_EQ(bottomRight.x, box->right);
  // The logo's bottom right corner sits on the title block's top right corner.
  EXPECT_EQ(bottomRight.y, box->top) << "above the lines, not on them";
  // The 60 by 20 bitmap keeps its 3 to 1 proportion when scaled.
  EXPECT_EQ(bottomRight.x - topLeft.x, 3 * (bottomRight.y - topLeft.y)) << "the logo's shape";
  EXPECT_EQ(Count(Draw(true), "CART", "Bitmap"), 0);
}

}  // namespace
