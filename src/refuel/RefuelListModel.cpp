#include "refuel/RefuelListModel.h"

RefuelListModel::RefuelListModel(QObject *parent)
    : QAbstractTableModel(parent), m_headings(refuelListHeadings())
{}

int RefuelListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RefuelListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kRefuelColumnCount;
}

QVariant RefuelListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    if (role == Qt::ToolTipRole && index.column() != kRefuelNote) return {};
    return cell(index.row(), index.column());
}

QVariant RefuelListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= m_headings.size()) return {};
    return m_headings.at(section);
}

QString RefuelListModel::cell(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= kRefuelColumnCount)
        return {};
    return m_rows[size_t(row)][size_t(column)];
}

void RefuelListModel::setRows(std::vector<RefuelRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}
