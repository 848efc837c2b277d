// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractTableModel>
#include <array>
#include <string>

#include "history/sample_history.h"
#include "stats/sample_table.h"

// The grid's cells as Windows-1251 texts, addressed like the grid: column 0 and row 0 are the
// headings, columns 1..2 of rows 1..50 the sample. The model's items are the sample cells only;
// the headings are its header data, so that no view can edit them. Its cells are written only
// through the sample's history, the cell editor's typing included.
class SampleGridModel : public QAbstractTableModel, public SampleCells {
    Q_OBJECT

public:
    static constexpr int ColumnCount = 3;
    static constexpr int RowCount = SampleSize + 1;

    using QAbstractTableModel::QAbstractTableModel;

    const std::string& Cell(int column, int row) const override;
    void SetCell(int column, int row, std::string text) override;
    const SampleTable& Table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::array<std::string, ColumnCount> headingRow_;
    std::array<std::string, SampleSize> headingColumn_;
    SampleTable table_;
};
