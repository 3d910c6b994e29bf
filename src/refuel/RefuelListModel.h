#pragma once

#include "refuel/RefuelRecords.h"

#include <QAbstractTableModel>

/// The rows of the refuelling list (超级列表框1): the program's only copy of
/// the loaded log. One row of nine texts per record.
class RefuelListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RefuelListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const std::vector<RefuelRow> &rows() const { return m_rows; }
    /// The texts of @p row and @p column; empty outside the list.
    QString cell(int row, int column) const;
    void setRows(std::vector<RefuelRow> rows);
    void clear() { setRows({}); }

private:
    std::vector<RefuelRow> m_rows;
    QStringList m_headings;
};
