/*
 * Shared fixture for the grid control's UI tests. SetUp fills a 30 x 10 CEditableModel with fixed
 * sizes and "r,c" texts, then wraps it in a shown CGridControl sized so the client area stays 300
 * x 200 beside both scroll bars; TearDown destroys the control before the model it was built on.
 * Helpers turn cells into client points and send synthetic mouse and key events, so tests drive
 * the control much as a user would.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "grid/grid_cell_format.h"
#include "grid/ui/grid_control.h"

// A grid model that lets every cell be edited (unless told otherwise) and records the
// edits it is told of.
class CEditableModel : public CGridModel {
 public:
  struct Edit {
    int row, column;
    bool result;
  };
  using CGridModel::CGridModel;

  // Counts every query, so tests can assert whether the control asked before editing; the answer
  // is the same for every cell.
  bool CanEditCell(int, int) override {
    ++asked;
    return editable;
  }
  // Records each finished edit in call order, with its result.
  void OnCellEdited(int row, int column, bool result) override {
    edits.push_back({row, column, result});
  }

  bool editable = true;
  int asked = 0;
  std::vector<Edit> edits;
};

// 30 rows 20 high and 10 columns 50 wide, 1 fixed row and column, each cell reading
// "r,c", in a window whose client area is 300 x 200 while both scroll bars show.
class GridWindowTest : public ::testing::Test {
 public:  // the helpers serve tables of lambdas too
  void SetUp() override {
    m_model = std::make_unique<CEditableModel>(30, 10, 1, 1);
    for (int row = 0; row < 30; ++row) m_model->PutRowHeight(row, 20);
    for (int column = 0; column < 10; ++column) m_model->PutColumnWidth(column, 50);
    for (int row = 0; row < 30; ++row) {
      for (int column = 0; column < 10; ++column) {
        m_model->SetCellText(row, column, std::to_string(row) + "," + std::to_string(column), 0,
                             false);
      }
    }
    m_grid = std::make_unique<CGridControl>(*m_model);
    m_grid->setFrameShape(QFrame::NoFrame);
    // The scroll bar extent is added to both sides so the viewport stays 300 x 200 with both bars
    // shown; NoFrame keeps a frame out of that size.
    const int bar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid.get());
    m_grid->resize(300 + bar, 200 + bar);
    m_grid->show();
    // Waiting for exposure gives the widget its real geometry before UpdateScrollBars recomputes
    // the ranges.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_grid.get()));
    m_grid->UpdateScrollBars();
  }
  void TearDown() override {
    // The control goes first because it was built on a reference to the model.
    m_grid.reset();
    m_model.reset();
  }

  QWidget* Client() const { return m_grid->viewport(); }
  QPoint Center(int row, int column) const {
    return m_grid->GetCellRangeRect({row, column, row, column}).center();
  }
  QRect CellRect(int row, int column) const {
    return m_grid->GetCellRangeRect({row, column, row, column});
  }
  void Send(QEvent::Type type, const QPoint& point, Qt::MouseButton button,
            Qt::MouseButtons buttons) {
    // Mouse events go to the viewport with a global position mapped from it, since the points are
    // in client coordinates.
    QMouseEvent event(type, point, Client()->mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Client(), &event);
  }
  void Press(const QPoint& point, Qt::MouseButton button = Qt::LeftButton) {
    Send(QEvent::MouseButtonPress, point, button, button);
  }
  void Move(const QPoint& point, Qt::MouseButtons buttons = Qt::LeftButton) {
    Send(QEvent::MouseMove, point, Qt::NoButton, buttons);
  }
  void Release(const QPoint& point) {
    Send(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
  }
  void Click(const QPoint& point) {
    Press(point);
    Release(point);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(m_grid.get(), static_cast<Qt::Key>(key), modifiers);
  }
  std::string TextAt(int row, int column) const {
    const CGridCellFormat* cell = m_model->GetTextCell(row, column);
    return cell ? std::string(cell->GetText()) : std::string("-");
  }

  std::unique_ptr<CEditableModel> m_model;
  std::unique_ptr<CGridControl> m_grid;
};
