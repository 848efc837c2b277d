// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QClipboard>
#include <QTableView>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/sample_grid_model.h"

class CellDelegate;
class QAbstractButton;

// The sample grid: a fixed heading row and column, 50 rows of x and y, an in-place editor that
// opens on the current cell with F2, Enter or a typed character and closes with Enter. Tab
// leaves the grid. Shift with the arrow keys or a click, or a drag, selects a rectangle of
// sample cells; a plain move selects the current cell alone.
// With no editor open, Ctrl+V pastes a block of cells, Ctrl+C copies the selected cells, Ctrl+A
// selects the 100 sample cells, Delete clears the selected ones and Ctrl+Z undoes the last
// paste, clear, import or typing into a cell. A block pasted into an open editor closes it,
// with the cell's text from before it opened, and pastes from that cell.
class SampleGrid : public QTableView {
    Q_OBJECT

public:
    explicit SampleGrid(QWidget* parent = nullptr);

    using QTableView::edit;

    const std::string& Cell(int column, int row) const { return model_.Cell(column, row); }
    void SetCell(int column, int row, std::string text);
    const SampleTable& Table() const { return model_.Table(); }

    // The sample cells that SetCell changes while one of these lives become one step that
    // Ctrl+Z undoes, also when the change ends on a failure.
    class UndoStep {
    public:
        explicit UndoStep(SampleGrid& grid);
        UndoStep(const UndoStep&) = delete;
        UndoStep& operator=(const UndoStep&) = delete;
        ~UndoStep();

    private:
        SampleGrid& grid_;
    };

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
    struct OldText {
        int column;
        int row;
        std::string text;
    };
    using Step = std::vector<OldText>;

    bool RunsClipboardCommand(const QKeyEvent& event);
    void PasteBlock(QClipboard::Mode mode = QClipboard::Clipboard);
    void PasteBlockFromEditor(QWidget* editor, QClipboard::Mode mode);
    void CopySelection() const;
    void SelectSample();
    void ClearSelectedCells();
    void Undo();
    // The selected cells' rectangle as grid columns and rows; the current cell when none is.
    QRect SelectedCells() const;
    void BeginStep();
    void EndStep();
    void PushStep(Step step);
    void RecordTyping();
    void SetSizes();
    void UpdateCorner();
    void PaintCorner();

    SampleGridModel model_;
    CellDelegate* delegate_;
    QAbstractButton* corner_;
    // The old texts of the step being recorded, each cell once, and the steps to undo.
    bool recording_ = false;
    std::array<std::array<bool, SampleSize>, 2> recorded_{};
    Step step_;
    std::vector<Step> undoSteps_;
    size_t undoBytes_ = 0;
    // While the editor is open: its cell and the text the typing there started from.
    std::optional<OldText> typing_;
    // Whether the last mouse press extended the selection, which opens no editor.
    bool extendingPress_ = false;
};
