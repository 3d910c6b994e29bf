#pragma once
// Damage inside a database that still opens: one table's page overwritten.

#include "components/Database.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

/// Overwrites the first page of @p table in the database @p path (key
/// @p password) with garbage. The file still opens; reading the table fails.
inline void damageTablePage(const QString &path, const QString &password, const QString &table)
{
    qlonglong page = 0, pageSize = 0;
    {
        Database db;
        ASSERT_TRUE(db.openMdb(path, password));
        const int root =
            db.query(QStringLiteral("select rootpage from sqlite_master where name = ?"), {table});
        ASSERT_GE(root, 0);
        page = db.readField(root, QStringLiteral("rootpage")).toLongLong();
        const int size = db.query(QStringLiteral("pragma page_size"));
        pageSize = db.readField(size, QStringLiteral("page_size")).toLongLong();
    }
    ASSERT_GT(page, 1);
    ASSERT_GT(pageSize, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((page - 1) * pageSize + 16));
    ASSERT_EQ(file.write(QByteArray(int(pageSize) - 64, '\xA5')), pageSize - 64);
}
