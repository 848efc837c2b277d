// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_grid_model.h"

#include <algorithm>

#include "app/cp1251.h"

const std::string& SampleGridModel::Cell(int column, int row) const {
    if (row == 0) return headingRow_.at(column);
    if (column == 0) return headingColumn_.at(row - 1);
    return table_.Cell(column, row);
}

void SampleGridModel::SetCell(int column, int row, std::string text) {
    if (row == 0) {
        headingRow_.at(column) = std::move(text);
        // The corner's text belongs to the column headings' row.
        emit headerDataChanged(Qt::Horizontal, std::max(column - 1, 0), std::max(column - 1, 0));
    } else if (column == 0) {
        headingColumn_.at(row - 1) = std::move(text);
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    } else {
        table_.SetCell(column, row, std::move(text));
        const QModelIndex changed = index(row - 1, column - 1);
        emit dataChanged(changed, changed);
    }
}

int SampleGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SampleSize;
}

int SampleGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount - 1;
}

QVariant SampleGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return FromCp1251(Cell(index.column() + 1, index.row() + 1));
}

QVariant SampleGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return FromCp1251(Cell(section + 1, 0));
    return FromCp1251(Cell(0, section + 1));
}

Qt::ItemFlags SampleGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
