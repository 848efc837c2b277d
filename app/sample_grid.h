#pragma once

#include <QTableView>
#include <string>

#include "app/sample_grid_model.h"

class CellDelegate;
class QAbstractButton;

// The sample grid: a fixed heading row and column, 50 rows of x and y, an in-place editor that
// opens with F2, Enter or a typed character and closes with Enter. Tab leaves the grid.
class SampleGrid : public QTableView {
    Q_OBJECT

public:
    explicit SampleGrid(QWidget* parent = nullptr);

    const std::string& Cell(int column, int row) const { return model_.Cell(column, row); }
    void SetCell(int column, int row, std::string text) {
        model_.SetCell(column, row, std::move(text));
    }
    const SampleTable& Table() const { return model_.Table(); }

signals:
    // A character typed into a cell, as a Windows-1251 byte, before the cell takes it.
    void keyPress(char& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetSizes();
    void UpdateCorner();
    void PaintCorner();

    SampleGridModel model_;
    CellDelegate* delegate_;
    QAbstractButton* corner_;
};
