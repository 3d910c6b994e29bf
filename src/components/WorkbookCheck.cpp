#include "components/WorkbookCheck.h"

#include <QFile>

#include <zlib.h>

#include <cstring>
#include <vector>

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

constexpr qint64 kChunk = 1 << 16;

// Reads @p n bytes at @p offset of @p file into @p out.
bool readAt(QFile &file, qint64 offset, qint64 n, QByteArray &out)
{
    out.resize(n);
    return file.seek(offset) && file.read(out.data(), n) == n;
}

// Inflates one entry (deflated or stored) as it is read from the file, a
// chunk at a time, keeping only its first and last bytes, and checks size,
// checksum and, for XML, its closing tag.
bool checkEntry(QFile &file, qint64 offset, qint64 packed, int method, quint32 crc, quint32 size,
                const QByteArray &name, QString *problem)
{
    const QString entry = QString::fromUtf8(name);
    if (method != 0 && method != 8)
        return fail(problem, entry + QStringLiteral(": 未知的压缩方式"));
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

    z_stream z{};
    if (method == 8 && inflateInit2(&z, -MAX_WBITS) != Z_OK) return fail(problem, entry);
    std::vector<uchar> in(kChunk), out(kChunk);
    int rc = Z_OK;
    qint64 left = packed;
    bool readFailed = !file.seek(offset);
    while (!readFailed && left > 0 && rc != Z_STREAM_END) {
        const qint64 n = file.read(reinterpret_cast<char *>(in.data()), qMin(left, kChunk));
        if (n <= 0) {
            readFailed = true;
            break;
        }
        left -= n;
        if (method == 0) {
            take(in.data(), n);
            continue;
        }
        z.next_in = in.data();
        z.avail_in = uInt(n);
        do {
            z.next_out = out.data();
            z.avail_out = uInt(kChunk);
            rc = inflate(&z, Z_NO_FLUSH);
            take(out.data(), kChunk - z.avail_out);
        } while (rc == Z_OK && (z.avail_in > 0 || z.avail_out == 0));
        if (rc == Z_BUF_ERROR && z.avail_in == 0) rc = Z_OK;  // wants the next chunk
        if (rc != Z_OK && rc != Z_STREAM_END) break;
    }
    if (method == 8) inflateEnd(&z);
    if (readFailed || (method == 8 && rc != Z_STREAM_END) || (method == 0 && left > 0))
        return fail(problem, entry + QStringLiteral(": 数据不完整"));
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

// The file is read a chunk at a time, never mapped or loaded whole: the
// workbook of a million rows is some 50 MB.
bool workbookIsWhole(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(problem, file.errorString());
    const qint64 size = file.size();
    if (size < kEndOfDirectorySize) return fail(problem, QStringLiteral("文件为空"));

    // The end-of-directory record: the last one in the file (a comment of up
    // to 64 KB may follow it).
    const qint64 tailStart = qMax<qint64>(0, size - kEndOfDirectorySize - 0xFFFF);
    QByteArray tailBytes;
    if (!readAt(file, tailStart, size - tailStart, tailBytes))
        return fail(problem, file.errorString());
    const auto *tail = reinterpret_cast<const uchar *>(tailBytes.constData());
    qint64 at = tailBytes.size() - kEndOfDirectorySize;
    while (at >= 0 && le32(tail + at) != kEndOfDirectory) --at;
    if (at < 0) return fail(problem, QStringLiteral("没有目录"));
    const qint64 end = tailStart + at;
    const quint16 count = le16(tail + at + 10);
    const qint64 directoryStart = le32(tail + at + 16);
    if (count == 0) return fail(problem, QStringLiteral("没有内容"));
    if (directoryStart > end) return fail(problem, QStringLiteral("目录损坏"));

    QByteArray directoryBytes;
    if (!readAt(file, directoryStart, end - directoryStart, directoryBytes))
        return fail(problem, QStringLiteral("目录损坏"));
    const auto *directory = reinterpret_cast<const uchar *>(directoryBytes.constData());
    const qint64 directorySize = directoryBytes.size();
    qint64 entry = 0;  // within the directory
    QByteArray localHeader;
    for (int i = 0; i < count; ++i) {
        if (entry + kDirectoryEntrySize > directorySize ||
            le32(directory + entry) != kDirectoryEntry)
            return fail(problem, QStringLiteral("目录损坏"));
        const uchar *e = directory + entry;
        const int method = le16(e + 10);
        const quint32 crc = le32(e + 16);
        const quint32 packed = le32(e + 20);
        const quint32 unpacked = le32(e + 24);
        const quint16 nameLength = le16(e + 28);
        const quint16 extraLength = le16(e + 30);
        const quint16 commentLength = le16(e + 32);
        const qint64 local = le32(e + 42);
        if (entry + kDirectoryEntrySize + nameLength > directorySize)
            return fail(problem, QStringLiteral("目录损坏"));
        const QByteArray name(reinterpret_cast<const char *>(e + kDirectoryEntrySize), nameLength);
        if (local + kLocalHeaderSize > size ||
            !readAt(file, local, kLocalHeaderSize, localHeader) ||
            le32(reinterpret_cast<const uchar *>(localHeader.constData())) != kLocalHeader)
            return fail(problem, QString::fromUtf8(name) + QStringLiteral(": 数据损坏"));
        const auto *h = reinterpret_cast<const uchar *>(localHeader.constData());
        const qint64 data = local + kLocalHeaderSize + le16(h + 26) + le16(h + 28);
        if (data + packed > size)
            return fail(problem, QString::fromUtf8(name) + QStringLiteral(": 数据不完整"));
        if (!checkEntry(file, data, packed, method, crc, unpacked, name, problem)) return false;
        entry += kDirectoryEntrySize + nameLength + extraLength + commentLength;
    }
    return true;
}
