// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <string_view>
#include <utility>

#include "app/application.h"
#include "app/cp1251.h"
#include "app/grid/cell_delegate.h"
#include "app/grid/heading_view.h"
#include "sample_file/pasted_block.h"

namespace {

// Sizes include the 1-pixel line at the right or bottom of each cell.
constexpr int RowPitch = 24 + 1;
constexpr int HeadingColumnWidth = 30 + 1;
constexpr int XColumnWidth = 76 + 1;
constexpr int YColumnWidth = 72 + 1;

}  // namespace

SampleGrid::SampleGrid(QWidget* parent) : QTableView(parent), delegate_(new CellDelegate(this)) {
    setHorizontalHeader(new HeadingView(Qt::Horizontal, this));
    setVerticalHeader(new HeadingView(Qt::Vertical, this));
    setModel(&model_);
    setItemDelegate(delegate_);
    connect(delegate_, &CellDelegate::keyPress, this, &SampleGrid::keyPress);
    connect(delegate_, &CellDelegate::textTyped, this, &SampleGrid::Type);
    // Like the grid's own paste, it may run out of memory.
    connect(delegate_, &CellDelegate::blockPasteAsked, this,
            [this](QWidget* editor, const QString& text) {
                Application::WithDefaultErrorBox(
                    [this, editor, text] { PasteBlockFromEditor(editor, text); })();
            });
    setShowGrid(false);
    // Every selection the grid's keys and mouse make is one rectangle of sample cells, which
    // Ctrl+C and Delete take as a whole.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    SetSizes();
    setCornerButtonEnabled(false);
    corner_ = findChild<QAbstractButton*>();
    corner_->installEventFilter(this);
    connect(&model_, &QAbstractItemModel::headerDataChanged, this, &SampleGrid::UpdateCorner);
    setCurrentIndex(model_.index(0, 0));
}

void SampleGrid::SetCell(int column, int row, std::string text) {
    history_->Write(column, row, std::move(text));
}

void SampleGrid::Type(const QModelIndex& index, const QString& text) {
    history_->Type(index.column() + 1, index.row() + 1, ToCp1251(text));
}

void SampleGrid::SetCurrentCell(int column, int row) {
    const QModelIndex cell = model_.index(row - 1, column - 1);
    setCurrentIndex(cell);
    scrollTo(cell);
}

bool SampleGrid::RunsClipboardCommand(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Paste)) {
        PasteBlock(QApplication::clipboard()->text());
    } else if (event.matches(QKeySequence::Copy)) {
        CopySelection();
    } else if (event.matches(QKeySequence::SelectAll)) {
        SelectSample();
    } else if (event.matches(QKeySequence::Undo)) {
        history_->Undo();
    } else if (event.key() == Qt::Key_Delete &&
               (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        ClearSelectedCells();
    } else {
        return false;
    }
    return true;
}

void SampleGrid::PasteBlock(const QString& text) {
    const QModelIndex current = currentIndex();
    if (text.isEmpty() || !current.isValid()) return;
    const int firstColumn = current.column() + 1;
    const int firstRow = current.row() + 1;
    // Read where the clipboard keeps it: only the cells that fit are copied out.
    const QStringView clipboardText(text);
    const PastedBlock block = ReadPastedBlock(
        std::u16string_view(clipboardText.utf16(), static_cast<size_t>(clipboardText.size())),
        static_cast<size_t>(SampleSize - firstRow + 1),
        static_cast<size_t>(SampleTable::ColumnY - firstColumn + 1), [](std::u16string_view cell) {
            return ToCp1251(QStringView(cell.data(), static_cast<qsizetype>(cell.size())));
        });
    // As in the cell editor: a text cut to the limit would be a different number.
    if (block.cellPastTheLimit) {
        QApplication::beep();
        return;
    }
    {
        const SampleHistory::Step step(*history_);
        for (size_t line = 0; line < block.lines.size(); ++line) {
            const std::vector<std::string>& cells = block.lines[line];
            for (size_t cell = 0; cell < cells.size(); ++cell) {
                SetCell(firstColumn + static_cast<int>(cell), firstRow + static_cast<int>(line),
                        cells[cell]);
            }
        }
    }
    emit blockPasted(static_cast<int>(block.lines.size()),
                     static_cast<qsizetype>(block.dataLineCount), block.groupSeparatorsRemoved);
}

// As if the editor had not opened: what was typed there goes, and the block pastes as Ctrl+V
// without an editor would, one step for Ctrl+Z.
void SampleGrid::PasteBlockFromEditor(QWidget* editor, const QString& text) {
    history_->DiscardTyping();
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    PasteBlock(text);
}

// Rows end with CR LF and cells are parted by TABs, as spreadsheets take them; the texts go as
// they stand, with the locale's decimal separator that a spreadsheet under the same locale reads.
void SampleGrid::CopySelection() const {
    const QRect cells = SelectedCells();
    std::string text;
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        for (int column = cells.left(); column <= cells.right(); ++column) {
            if (column != cells.left()) text += '\t';
            text += Cell(column, row);
        }
        text += "\r\n";
    }
    QApplication::clipboard()->setText(FromCp1251(text));
}

void SampleGrid::SelectSample() {
    selectionModel()->select(
        QItemSelection(model_.index(0, 0), model_.index(SampleSize - 1, SampleTable::ColumnY - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void SampleGrid::ClearSelectedCells() {
    const QRect cells = SelectedCells();
    const SampleHistory::Step step(*history_);
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        for (int column = cells.left(); column <= cells.right(); ++column) SetCell(column, row, {});
    }
}

QRect SampleGrid::SelectedCells() const {
    QRect cells;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        cells |= QRect(index.column() + 1, index.row() + 1, 1, 1);
    }
    if (cells.isEmpty()) {
        const QModelIndex current = currentIndex();
        cells = QRect(current.column() + 1, current.row() + 1, 1, 1);
    }
    return cells;
}

void SampleGrid::SetSizes() {
    horizontalHeader()->setFixedHeight(RowPitch);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->resizeSection(0, XColumnWidth);
    horizontalHeader()->resizeSection(1, YColumnWidth);
    // The last column takes up what the scroll bar of this style leaves over.
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setFixedWidth(HeadingColumnWidth);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(RowPitch);
}

bool SampleGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A click that extends the selection does not open the editor on a cell it already held.
    if (trigger == SelectedClicked && extendingPress_) return false;
    return QTableView::edit(index, trigger, event);
}

void SampleGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Each change reached the cell as it was typed, so the cell holds the final text already.
    history_->EndTyping();
    QTableView::closeEditor(editor, hint);
}

void SampleGrid::keyPressEvent(QKeyEvent* event) {
    const bool editing = state() == QAbstractItemView::EditingState;
    // An open editor keeps its own clipboard keys and undo. The grid's commands may run out of
    // memory like any other command, and are reported by the same one catch; one that did has
    // taken its key all the same.
    if (!editing) {
        bool ran = true;
        Application::WithDefaultErrorBox([&] { ran = RunsClipboardCommand(*event); })();
        if (ran) return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !editing) {
        edit(currentIndex());
        return;
    }
    // Backspace opens the editor too and, with the whole text selected there, clears it.
    if (event->key() == Qt::Key_Backspace && !editing) {
        edit(currentIndex(), QAbstractItemView::AnyKeyPressed, event);
        return;
    }
    // Other keys that type no character (Delete, Escape) leave the cell alone.
    if (!event->text().isEmpty() && !TypesCharacter(*event)) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SampleGrid::mousePressEvent(QMouseEvent* event) {
    extendingPress_ = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    // A plain press starts from the current cell alone, so that it moves to the cell pressed,
    // and only a press on the current cell opens the editor, as with nothing more selected.
    if (!extendingPress_ && selectionModel()->selectedIndexes().size() > 1) {
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    }
    QTableView::mousePressEvent(event);
}

bool SampleGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && event->type() == QEvent::Paint) {
        PaintCorner();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void SampleGrid::UpdateCorner() {
    corner_->setAccessibleName(FromCp1251(model_.Cell(0, 0)));
    corner_->update();
}

void SampleGrid::PaintCorner() {
    QPainter painter(corner_);
    painter.setFont(font());
    HeadingView::PaintFixedCell(painter, corner_->rect(), FromCp1251(model_.Cell(0, 0)));
}
