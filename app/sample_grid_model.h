// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractTableModel>
#include <array>
#include <string>

#include "stats/sample_table.h"

// The grid's cells as Windows-1251 texts, addressed like the grid: column 0 and row 0 are the
// headings, columns 1..2 of rows 1..50 the sample. The model's items are the sample cells only;
// the headings are its header data, so that no view can edit them.
class SampleGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int ColumnCount = 3;
    static constexpr int RowCount = SampleSize + 1;

    using QAbstractTableModel::QAbstractTableModel;

    const std::string& Cell(int column, int row) const;
    void SetCell(int column, int row, std::string text);
    const SampleTable& Table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::array<std::string, ColumnCount> headingRow_;
    std::array<std::string, SampleSize> headingColumn_;
    SampleTable table_;
};
