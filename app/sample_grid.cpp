#include "sample_grid.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>

#include "app/cell_delegate.h"
#include "app/cp1251.h"
#include "app/heading_view.h"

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
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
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

void SampleGrid::keyPressEvent(QKeyEvent* event) {
    const bool editing = state() == QAbstractItemView::EditingState;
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
