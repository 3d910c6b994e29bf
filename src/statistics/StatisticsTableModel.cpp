#include "statistics/StatisticsTableModel.h"

StatisticsTableModel::StatisticsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int StatisticsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StatisticsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kStatisticsColumnCount;
}

QVariant StatisticsTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() ||
        index.column() >= kStatisticsColumnCount)
        return {};
    return statisticsCellText(m_rows[static_cast<std::size_t>(index.row())], index.column());
}

QVariant StatisticsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kStatisticsColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return statisticsHeadings()[static_cast<std::size_t>(section)];
}

void StatisticsTableModel::clear()
{
    if (m_rows.empty()) return;
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    endResetModel();
}

void StatisticsTableModel::append(const std::vector<StatisticsRow> &rows)
{
    if (rows.empty()) return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    endInsertRows();
}
