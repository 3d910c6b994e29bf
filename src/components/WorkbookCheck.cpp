#include "components/WorkbookCheck.h"

#include <QFile>

#include <zlib.h>

#include <cstring>

namespace {

// Zip record signatures and sizes (PKWARE APPNOTE).
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr int kEndOfDirectorySize = 22;
constexpr int kDirectoryEntrySize = 46;
constexpr int kLocalHeaderSize = 30;

quint32 le32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const uchar *p)
{
    return quint16(p[0] | p[1] << 8);
}

bool fail(QString *problem, const QString &text)
{
    if (problem) *problem = text;
    return false;
}

// The end tag an XML part must close with: "</name>" of its root element.
QByteArray rootEndTag(const QByteArray &start)
{
    qsizetype pos = 0;
    for (;;) {
        pos = start.indexOf('<', pos);
        if (pos < 0 || pos + 1 >= start.size()) return {};
        const char next = start.at(pos + 1);
        if (next != '?' && next != '!') break;
        ++pos;
    }
    qsizetype end = pos + 1;
    while (end < start.size() && !strchr(" \t\r\n/>", start.at(end))) ++end;
    return "</" + start.mid(pos + 1, end - pos - 1) + '>';
}

// Inflates one entry (deflated or stored), keeping only its first and last
// bytes, and checks size, checksum and, for XML, its closing tag.
bool checkEntry(const uchar *data, qint64 dataSize, int method, quint32 crc, quint32 size,
                const QByteArray &name, QString *problem)
{
    const QString entry = QString::fromUtf8(name);
    QByteArray head, tail;
    quint32 sum = crc32(0, nullptr, 0);
    quint64 total = 0;
    auto take = [&](const uchar *bytes, qint64 n) {
        sum = crc32(sum, bytes, uInt(n));
        total += quint64(n);
        if (head.size() < 256)
            head.append(reinterpret_cast<const char *>(bytes), qMin<qint64>(n, 256));
        tail.append(reinterpret_cast<const char *>(bytes), n);
        if (tail.size() > 256) tail = tail.right(256);
    };
    if (method == 0) {
        take(data, dataSize);
    } else if (method == 8) {
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return fail(problem, entry);
        z.next_in = const_cast<uchar *>(data);
        z.avail_in = uInt(dataSize);
        uchar out[1 << 16];
        int rc = Z_OK;
        while (rc == Z_OK) {
            z.next_out = out;
            z.avail_out = sizeof out;
            rc = inflate(&z, Z_NO_FLUSH);
            take(out, qint64(sizeof out - z.avail_out));
            if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
        }
        inflateEnd(&z);
        if (rc != Z_STREAM_END) return fail(problem, entry + QStringLiteral(": 数据不完整"));
    } else {
        return fail(problem, entry + QStringLiteral(": 未知的压缩方式"));
    }
    if (total != size || sum != crc) return fail(problem, entry + QStringLiteral(": 校验失败"));
    if (name.endsWith(".xml") || name.endsWith(".rels")) {
        const QByteArray endTag = rootEndTag(head);
        const QByteArray last = tail.trimmed();
        if (endTag.isEmpty() || (!last.endsWith(endTag) && !last.endsWith("/>")))
            return fail(problem, entry + QStringLiteral(": XML不完整"));
    }
    return true;
}

}  // namespace

bool workbookIsWhole(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(problem, file.errorString());
    const qint64 size = file.size();
    const uchar *bytes = size > 0 ? file.map(0, size) : nullptr;
    if (!bytes || size < kEndOfDirectorySize) return fail(problem, QStringLiteral("文件为空"));

    // The end-of-directory record: the last one in the file (a comment may follow it).
    qint64 end = size - kEndOfDirectorySize;
    while (end >= 0 && le32(bytes + end) != kEndOfDirectory) --end;
    if (end < 0) return fail(problem, QStringLiteral("没有目录"));
    const quint16 count = le16(bytes + end + 10);
    qint64 entry = le32(bytes + end + 16);
    if (count == 0) return fail(problem, QStringLiteral("没有内容"));

    for (int i = 0; i < count; ++i) {
        if (entry + kDirectoryEntrySize > end || le32(bytes + entry) != kDirectoryEntry)
            return fail(problem, QStringLiteral("目录损坏"));
        const int method = le16(bytes + entry + 10);
        const quint32 crc = le32(bytes + entry + 16);
        const quint32 packed = le32(bytes + entry + 20);
        const quint32 unpacked = le32(bytes + entry + 24);
        const quint16 nameLength = le16(bytes + entry + 28);
        const quint16 extraLength = le16(bytes + entry + 30);
        const quint16 commentLength = le16(bytes + entry + 32);
        const qint64 local = le32(bytes + entry + 42);
        if (entry + kDirectoryEntrySize + nameLength > end)
            return fail(problem, QStringLiteral("目录损坏"));
        const QByteArray name(reinterpret_cast<const char *>(bytes + entry + kDirectoryEntrySize),
                              nameLength);
        if (local + kLocalHeaderSize > size || le32(bytes + local) != kLocalHeader)
            return fail(problem, QString::fromUtf8(name) + QStringLiteral(": 数据损坏"));
        const qint64 data =
            local + kLocalHeaderSize + le16(bytes + local + 26) + le16(bytes + local + 28);
        if (data + packed > size)
            return fail(problem, QString::fromUtf8(name) + QStringLiteral(": 数据不完整"));
        if (!checkEntry(bytes + data, packed, method, crc, unpacked, name, problem)) return false;
        entry += kDirectoryEntrySize + nameLength + extraLength + commentLength;
    }
    return true;
}
