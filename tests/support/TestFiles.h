#pragma once
// Files the tests read and write.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

/// The shipped chart settings, data/ini.cfg.
inline QString shippedSettingsPath()
{
    return QStringLiteral(ORDAVIA_DATA_DIR "/ini.cfg");
}

/// Writes @p content to @p path (replacing what is there) and returns the path.
inline QString writeTestFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
    return path;
}
