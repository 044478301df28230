// Update prices and the price-list dialog of the layout window, on the QD sample.

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "app/current_language.h"
#include "app/profile.h"
#include "app/ui/command_ids.h"
#include "export/ui/layout_exports.h"
#include "export/ui/price_base_dlg.h"
#include "model/bom/bom_column_kind.h"
#include "model/bom/bom_grid.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"
#include "platform/text_conversions.h"
#include "ranges/range_test_support.h"
#include "support/environment_guard.h"
#include "support/temp_folder.h"
#include "view/ui/bom_view.h"
#include "view/ui/child_frame.h"

namespace {

// Drives the layout window's price commands against the QD sample through a child frame built over
// a freshly opened document. SetUp sets the article folder, the fallback language texts and the
// catalogue list before the profile and document are made, so the document opens with them in
// place. The frame takes the document and sends every error text into m_reports. Tests issue
// commands with OnCommand and read the results back from the document's BOM and totals, from the
// cells the bill pane shows, and from the price dialog's line edits, found by numeric object name.
// They also step the document's undo manager, and screenshots go under the test output folder.
class PriceCommandsTest : public RangeTest {
 protected:
  void SetUp() override {
    RangeTest::SetUp();
    CRunEnvironment::Instance().SetArticleFolder(TVR_PROGRAM_DIR "/BD/");
    // The texts of the program's English file, for the screenshots.
    CLanguageSetup language;
    language.catalogueFolder = TVR_PROGRAM_DIR "/DBF/";
    CCurrentLanguage::Instance().SetSetup(language);
    CCurrentLanguage::Instance().LoadLanguage(CCurrentLanguage::kFallbackLanguage);
    // The catalogue list of the program's start-up (catalog.dbf): the runs are known.
    CRunEnvironment::Instance().SetCatalogues({{"QDA", "QD A"}, {"QDT", "QD T"}});
    // The profile reads this INI from the temporary folder, so every test starts from the same
    // single design setting whatever the machine holds.
    m_folder.WriteFile("TVR.INI", "[Design]\nSplit=1\n");
    m_profile = std::make_unique<CProfile>(m_folder.File("TVR.INI"));
    CDocEnvironment environment;
    // The document keeps a raw pointer to the profile; m_profile is declared before m_document, so
    // it is destroyed after it.
    environment.profile = m_profile.get();
    environment.settingsFolder = m_folder.Folder();
    m_document = std::make_unique<CDorneDoc>(environment);
    ASSERT_TRUE(m_document->OnOpenDocument(TVR_PROGRAM_DIR "/examples/qd_sample.run").ok);
    // The frame is built on a reference to the document, which is why TearDown resets the frame
    // before the document.
    m_frame = std::make_unique<CChildFrame>(*m_document, CDorneView::CContext());
    // Errors are collected instead of shown, so a test can require that none occurred or count
    // them.
    m_frame->SetErrorReporter([this](const QString& text) { m_reports.push_back(text); });
    m_frame->resize(900, 640);
    m_frame->show();
  }
  void TearDown() override {
    // Frame first, then document, then the language singleton, so nothing still refers to a
    // document or texts that are already gone.
    m_frame.reset();
    m_document.reset();
    CCurrentLanguage::Instance().Reset();
    RangeTest::TearDown();
  }
  // Rows of the first run's BOM start at 1; a line without a unit price reads as "0", so an
  // unpriced bill gives 0.0 rather than a failure.
  double UnitPrice(int row = 1) const {
    return TextToDouble(m_document->GetRuns()
                            .front()
                            ->GetBOM()
                            .GetLineFieldText(row, kBOMKindUnitPrice)
                            .value_or("0"));
  }
  // Every cell of the first run's page in the bill pane, as shown.
  std::vector<std::string> ShownBill() const {
    // The lower pane is not always a BOM view; a failed cast or a missing page 1 yields an empty
    // vector, which then fails comparisons with a filled bill.
    auto* bom = dynamic_cast<CBOMView*>(m_frame->LowerPane());
    CBOMGrid* page = bom != nullptr ? bom->GetPage(1) : nullptr;
    std::vector<std::string> cells;
    if (page == nullptr) return cells;
    // Cells are collected row by row, so two vectors are equal only when every cell matches in the
    // same place.
    for (int row = 0; row < page->GetRowCount(); ++row) {
      for (int column = 0; column < page->GetColumnCount(); ++column)
        cells.push_back(page->GetCellText(row, column));
    }
    return cells;
  }
  // Null until a price command has opened the dialog, hence the ASSERT_NE before each use.
  CPriceBaseDlg* Dialog() const { return m_frame->Exports().PriceDialog(); }
  // Dialog fields are looked up by an object name that is their decimal id, e.g. 1007 becomes
  // "1007".
  QLineEdit* Edit(int id) const { return Dialog()->findChild<QLineEdit*>(QString::number(id)); }
  static void Save(QWidget& widget, const char* name) {
    // The output folder may not exist yet, and grab().save would fail silently without it.
    QDir().mkpath(QStringLiteral(TVR_TEST_OUTPUT_DIR));
    widget.grab().save(QStringLiteral(TVR_TEST_OUTPUT_DIR "/") + QLatin1String(name));
  }

  CTempFolder m_folder{"price-commands"};
  std::unique_ptr<CProfile> m_profile;
  std::unique_ptr<CDorneDoc> m_document;
  std::unique_ptr<CChildFrame> m_frame;
  std::vector<QString> m_reports;
};

TEST_F(PriceCommandsTest, UpdatePricesFillsTheBillAndUndoTakesItBack) {
  CCommandState state;
  // UpdateCommand returns whether the frame handles the id; the state it fills must show the
  // command as enabled before it is run.
  ASSERT_TRUE(m_frame->UpdateCommand(kIdUpdatePrices, state));
  EXPECT_TRUE(state.enabled);
  const double before = UnitPrice();
  const std::vector<std::string> shownBefore = ShownBill();
  ASSERT_TRUE(m_frame->OnCommand(kIdUpdatePrices));
  const std::vector<std::string> shownPriced = ShownBill();
  // Pricing must change what the pane shows, not only the model, so the displayed cells are
  // compared as well as the unit price.
  EXPECT_NE(shownPriced, shownBefore);
  EXPECT_TRUE(m_reports.empty()) << m_reports.front().toStdString();
  EXPECT_GT(UnitPrice(), 0);
  EXPECT_NE(UnitPrice(), before);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->isVisible());
  // After pricing, the dialog opens with a positive amount in field 1007.
  EXPECT_GT(TextToDouble(Edit(1007)->text().toStdString()), 0);
  Save(*Dialog(), "price_list_dialog.png");
  // Undo returns the number of steps taken back: the whole price update must be exactly one step.
  ASSERT_EQ(m_document->GetUndo().Undo(), 1);
  EXPECT_EQ(UnitPrice(), before);
  // The pages that come back with each step show the cells of their own design.
  EXPECT_EQ(ShownBill(), shownBefore);
  // Redo must bring back the same displayed cells that pricing produced, not a recomputed variant.
  ASSERT_EQ(m_document->GetUndo().Redo(), 1);
  EXPECT_EQ(ShownBill(), shownPriced);
}

// The title named an empty project in brackets ("Price list  []"); it names the price
// list the prices come from, the first by default.
TEST_F(PriceCommandsTest, TheDialogsTitleNamesThePriceList) {
  ASSERT_TRUE(m_frame->OnCommand(kIdUpdatePrices));
  ASSERT_NE(Dialog(), nullptr);
  const QString title = Dialog()->windowTitle();
  // The bracketed name in the title must match the document's BaseDate property checked next, so
  // both come from the same price list.
  EXPECT_TRUE(title.endsWith(QStringLiteral("  [Public 2026]"))) << title.toStdString();
  EXPECT_EQ(m_document->GetDocProperty("BaseDate"), "Public 2026");
}

TEST_F(PriceCommandsTest, RateAndPercentageFollowEachOther) {
  ASSERT_TRUE(m_frame->OnCommand(kIdUpdatePrices));
  ASSERT_NE(Dialog(), nullptr);
  // Rate and percent are complements: 12.5 gives 1 - 12.5/100 = 0.875, and 0 gives 1.000, shown
  // with three decimals.
  const std::pair<const char*, const char*> percents[] = {{"12.5", "0.875"}, {"0", "1.000"}};
  for (const auto& [percent, rate] : percents) {
    Edit(1080)->clear();
    // Keystrokes rather than setText, so the dialog's per-edit handlers run as they would for a
    // user.
    QTest::keyClicks(Edit(1080), QString::fromLatin1(percent));
    EXPECT_EQ(Edit(1079)->text().toStdString(), rate);
    EXPECT_EQ(Edit(1080)->text().toStdString(), percent) << "no echo into the field typed";
  }
  Edit(1079)->clear();
  // The opposite direction: a rate of 0.950 gives (1 - 0.950) * 100 = 5.0 percent, shown with one
  // decimal.
  QTest::keyClicks(Edit(1079), QStringLiteral("0.950"));
  EXPECT_EQ(Edit(1080)->text().toStdString(), "5.0");
  // Only clicking button 1078 stores the rate in the document; typing alone is not checked to do
  // so.
  Dialog()->findChild<QPushButton*>(QStringLiteral("1078"))->click();
  EXPECT_FLOAT_EQ(m_document->GetSalesCoefficient(), 0.95f);
}

TEST_F(PriceCommandsTest, ATypedWholeSaleTotalIsSpreadOverTheRuns) {
  ASSERT_TRUE(m_frame->OnCommand(kIdUpdatePrices));
  ASSERT_NE(Dialog(), nullptr);
  const double shown = TextToDouble(Edit(1007)->text().toStdString());
  // About 80 percent of the shown amount, rounded down to a whole number, e.g. 1234.5 becomes 987.
  const double typed = std::floor(shown * 0.8);
  Edit(1007)->setText(QString::number(typed, 'f', 0));
  // setText fires no keystroke handlers, so Apply alone must read the typed total.
  Dialog()->Apply();
  // Cutting the total by about a fifth must pull the sales coefficient below 0.85.
  EXPECT_LT(m_document->GetSalesCoefficient(), 0.85f);
  const CDorneDoc::CTotals* all = m_document->GetTotals(0);
  ASSERT_NE(all, nullptr);
  // Column 4 of the overall totals (index 0) must equal the typed amount exactly, with no rounding
  // drift.
  EXPECT_DOUBLE_EQ((*all)[4], typed);
  double sum = 0;
  // Run totals are indexed from 1 to GetRunCount; their column-4 values must add up to the typed
  // amount.
  for (int n = 1; n <= m_document->GetRunCount(); ++n) {
    const double value = (*m_document->GetTotals(n))[4];
    // Runs from the second on must carry whole amounts; the first run is not checked for this.
    if (n >= 2) {
      EXPECT_EQ(value, std::floor(value)) << n;
    }
    sum += value;
  }
  EXPECT_DOUBLE_EQ(sum, typed);
  // The same total again changes nothing.
  const float rate = m_document->GetSalesCoefficient();
  // Applying the unchanged total again must leave the coefficient bit-for-bit equal.
  Dialog()->Apply();
  EXPECT_EQ(m_document->GetSalesCoefficient(), rate);
}

TEST_F(PriceCommandsTest, TheTotalsPageSumsThePricedBill) {
  ASSERT_TRUE(m_frame->OnCommand(kIdUpdatePrices));
  // The dialog is closed so that the frame's screenshot shows the totals page uncovered.
  Dialog()->close();
  auto* bom = dynamic_cast<CBOMView*>(m_frame->LowerPane());
  ASSERT_NE(bom, nullptr);
  CBOMGrid* totals = bom->GetFirstPage();
  ASSERT_NE(totals, nullptr);
  bom->RecomputeTotals(1, 0);
  double sum = 0;
  for (CRun* run : m_document->GetRuns()) {
    // Row 0 of each BOM is skipped, as elsewhere in these tests; a line without a total price adds
    // 0.
    for (int row = 1; row < run->GetBOM().GetLineCount(); ++row)
      sum += TextToDouble(run->GetBOM().GetLineFieldText(row, kBOMKindTotalPrice).value_or("0"));
  }
  // The overall total's column 0 must match the summed line totals of all runs to within 1e-6.
  EXPECT_NEAR((*m_document->GetTotals(0))[0], sum, 1e-6);
  ASSERT_TRUE(bom->SelectPage(0));
  Save(*m_frame, "cost_summary.png");
}

TEST_F(PriceCommandsTest, PicturesAreProposedUnderTheRunAndViewName) {
  std::vector<std::string> proposed;
  // Records each path the frame proposes, then returns an empty string, which the frame treats as
  // a cancel, so no file is written.
  m_frame->SetFileChooser([&](const std::string&, const std::string&, const std::string& path) {
    proposed.push_back(path);
    return QString();  // cancelled: nothing written
  });
  m_frame->SetDocumentPath("/jobs/Plant.run");
  m_document->SetCurrentRun(m_document->GetRuns().front());
  // With BOM page 1 the proposals carry the current run's name; after page 0 is selected the
  // picture is named "Total" instead.
  m_document->SetBomPage(1);
  m_document->SetViewPreset(8);
  const std::string run = m_document->GetRuns().front()->GetPropText("Name");
  ASSERT_TRUE(m_frame->OnCommand(kIdExportPicture));
  ASSERT_TRUE(m_frame->OnCommand(kIdExportDxf));
  m_document->SetBomPage(0);
  ASSERT_TRUE(m_frame->OnCommand(kIdExportPicture));
  // Pictures add the view name ("top" for preset 8) and .jpg to the document's base name; the DXF
  // gets only the run name.
  const std::vector<std::string> expected = {"/jobs/Plant - " + run + " - top.jpg",
                                             "/jobs/Plant - " + run + ".dxf",
                                             "/jobs/Plant - Total - top.jpg"};
  EXPECT_EQ(proposed, expected);
}

TEST_F(PriceCommandsTest, ThePartNumberToolsArticlesJoinTheCurrentRunAsOneStep) {
  // The stand-in is found along PATH and reads its choice from the file named here.
  CEnvironmentGuard environment({"PATH", "TVR_PARTNUM_PICKS"});
  // The program folder is put ahead of the existing PATH so the part-number tool is found there.
  environment.Set("PATH", std::string(TVR_PROGRAM_DIR) + ":" + std::getenv("PATH"));
  // The picks file holds one line, an article and a quantity separated by a semicolon; the
  // quantity of 4 is asserted below.
  environment.Set("TVR_PARTNUM_PICKS", m_folder.WriteFile("picks.txt", "QDA40ED430;4\n"));
  CRun& run = *m_document->GetCurrentRun();
  // FindLine gives a row below 1 when the article is absent, so the test starts from a bill
  // without it.
  ASSERT_LT(run.GetBOM().FindLine("QDA40ED430"), 1);
  ASSERT_TRUE(m_frame->OnCommand(kIdImportPartNumbers));
  EXPECT_TRUE(m_reports.empty()) << m_reports.front().toStdString();
  const int row = m_document->GetCurrentRun()->GetBOM().FindLine("QDA40ED430");
  ASSERT_GT(row, 0);
  EXPECT_EQ(m_document->GetCurrentRun()->GetBOM().GetLineQuantity(row), 4);
  // One undo must remove the imported article, so the import counts as a single step.
  ASSERT_EQ(m_document->GetUndo().Undo(), 1);
  EXPECT_LT(m_document->GetCurrentRun()->GetBOM().FindLine("QDA40ED430"), 1);
}

TEST_F(PriceCommandsTest, AMissingPartNumberToolIsToldAndChangesNothing) {
  CEnvironmentGuard environment({"PATH"});
  // With no tool on PATH, the command still reports itself as handled but must send exactly one
  // error and add no BOM line.
  environment.Set("PATH", "/nonexistent");
  const int lines = m_document->GetCurrentRun()->GetBOM().GetLineCount();
  ASSERT_TRUE(m_frame->OnCommand(kIdImportPartNumbers));
  EXPECT_EQ(m_reports.size(), 1u);
  EXPECT_EQ(m_document->GetCurrentRun()->GetBOM().GetLineCount(), lines);
}

}  // namespace
