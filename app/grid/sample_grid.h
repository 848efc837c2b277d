// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTableView>
#include <string>

#include "app/grid/sample_grid_model.h"

class CellDelegate;
class QAbstractButton;

// The sample grid: a fixed heading row and column, 50 rows of x and y, an in-place editor that
// opens on the current cell with F2, Enter or a typed character and closes with Enter. Tab
// leaves the grid. Shift with the arrow keys or a click, or a drag, selects a rectangle of
// sample cells; a plain move selects the current cell alone.
// With no editor open, Ctrl+V pastes a block of cells, Ctrl+C copies the selected cells, Ctrl+A
// selects the 100 sample cells, Delete clears the selected ones and Ctrl+Z undoes the last
// paste, clear, import or typing into a cell, each a step of the window's SampleHistory, through
// which the grid writes every sample cell. A block pasted into an open editor closes it, with
// the cell's text from before it opened, and pastes from that cell.
class SampleGrid : public QTableView {
    Q_OBJECT

public:
    explicit SampleGrid(QWidget* parent = nullptr);

    using QTableView::edit;

    // The cells that the window's history writes, and the history itself, which the window
    // owns; set once, before the first write.
    SampleCells& Cells() { return model_; }
    void UseHistory(SampleHistory& history) { history_ = &history; }
    SampleHistory& History() const { return *history_; }

    const std::string& Cell(int column, int row) const { return model_.Cell(column, row); }
    // Within a SampleHistory::Step, a change that Ctrl+Z undoes.
    void SetCell(int column, int row, std::string text);
    const SampleTable& Table() const { return model_.Table(); }
    // Makes the sample cell the current one, selected alone and scrolled into view.
    void SetCurrentCell(int column, int row);

signals:
    // A character typed into a cell, as a Windows-1251 byte, before the cell takes it.
    void keyPress(char& key);
    // A block was pasted: `rows` rows of the grid took cells of the block's `dataLines` lines,
    // and `groupsJoined` tells whether separators of digit groups were taken out.
    void blockPasted(int rows, qsizetype dataLines, bool groupsJoined);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool RunsClipboardCommand(const QKeyEvent& event);
    void PasteBlock(const QString& text);
    void PasteBlockFromEditor(QWidget* editor, const QString& text);
    void CopySelection() const;
    void SelectSample();
    void ClearSelectedCells();
    void Type(const QModelIndex& index, const QString& text);
    // The selected cells' rectangle as grid columns and rows; the current cell when none is.
    QRect SelectedCells() const;
    void SetSizes();
    void UpdateCorner();
    void PaintCorner();

    SampleGridModel model_;
    CellDelegate* delegate_;
    QAbstractButton* corner_;
    SampleHistory* history_ = nullptr;
    // Whether the last mouse press extended the selection, which opens no editor.
    bool extendingPress_ = false;
};
