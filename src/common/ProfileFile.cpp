#include "common/ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>
#include <vector>

namespace {

enum class Encoding { Utf8, Legacy };

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

#ifdef Q_OS_WIN
constexpr Encoding kPlatformEncoding = Encoding::Legacy;
constexpr QByteArrayView kPlatformLineEnd("\r\n");
#else
constexpr Encoding kPlatformEncoding = Encoding::Utf8;
constexpr QByteArrayView kPlatformLineEnd("\n");
#endif

// The legacy code page: what older copies of the program wrote on Windows.
// On Linux that is GBK, read and written as GB18030, which holds GBK
// unchanged and can also encode every other character.
QStringDecoder decoderFor(Encoding encoding)
{
    constexpr auto flags = QStringConverter::Flag::Stateless;
    if (encoding == Encoding::Utf8) return QStringDecoder(QStringConverter::Utf8, flags);
#ifdef Q_OS_WIN
    return QStringDecoder(QStringConverter::System, flags);
#else
    return QStringDecoder("GB18030", flags);
#endif
}

QStringEncoder encoderFor(Encoding encoding)
{
    constexpr auto flags = QStringConverter::Flag::Stateless;
    if (encoding == Encoding::Utf8) return QStringEncoder(QStringConverter::Utf8, flags);
#ifdef Q_OS_WIN
    return QStringEncoder(QStringConverter::System, flags);
#else
    return QStringEncoder("GB18030", flags);
#endif
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString ignored = decoder(bytes);
    return !decoder.hasError();
}

// A file is UTF-8 when most of its lines that are not plain ASCII are valid
// UTF-8: one damaged line does not turn a UTF-8 file into a GBK one (whose
// lines are hardly ever valid UTF-8), so its keys are still found and what
// is written stays UTF-8.
Encoding encodingOf(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Bom)) return Encoding::Utf8;
    if (isAscii(bytes)) return kPlatformEncoding;
    qsizetype valid = 0, invalid = 0;
    for (qsizetype pos = 0; pos < bytes.size();) {
        qsizetype lf = bytes.indexOf('\n', pos);
        if (lf < 0) lf = bytes.size();
        const QByteArrayView line = QByteArrayView(bytes).sliced(pos, lf - pos);
        if (!isAscii(line)) ++(isValidUtf8(line) ? valid : invalid);
        pos = lf + 1;
    }
    return valid > invalid ? Encoding::Utf8 : Encoding::Legacy;
}

// UTF-16 files (Windows editors save them so) are recognised by their byte
// order mark and worked on as UTF-8 text, then written back as they came.
std::optional<QStringConverter::Encoding> utf16Of(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE")) return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF")) return QStringConverter::Utf16BE;
    return std::nullopt;
}

QByteArray utf8FromUtf16(const QByteArray &bytes, QStringConverter::Encoding utf16)
{
    QStringDecoder decoder(utf16, QStringConverter::Flag::Stateless);
    return QString(decoder(QByteArrayView(bytes).sliced(2))).toUtf8();
}

QByteArray lineEndOf(const QByteArray &bytes)
{
    if (bytes.contains("\r\n")) return "\r\n";
    if (bytes.contains('\n')) return "\n";
    return kPlatformLineEnd.toByteArray();
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimmedBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front())) s = s.sliced(1);
    while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
    return s.toString();
}

// Names compare without ASCII case, as the Windows profile functions do.
QString foldedName(QStringView name)
{
    QString folded = trimmedBlanks(name);
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}

// Decodes the bytes of one line (or part of one). A character cut off at
// the end becomes U+FFFD as it would anywhere else: the legacy decoder drops
// an incomplete last sequence, which would read "[setup" and a stray lead
// byte as the section "setup". A line end after the bytes makes the decoder
// see the cut; it is never part of a line's bytes.
QString decodeLine(QStringDecoder &decoder, QByteArrayView raw)
{
    QString text = decoder(raw.toByteArray() + '\n');
    if (text.endsWith(u'\n')) text.chop(1);
    return text;
}

enum class LineKind { Other, Section, Key };

// One line of the file by byte offsets, so that a write can splice new text
// into the bytes without touching anything else.
struct ProfileLine {
    qsizetype begin = 0;       // first byte
    qsizetype end = 0;         // end of the text, before CR LF or LF
    qsizetype next = 0;        // first byte of the next line
    qsizetype valueBegin = 0;  // key lines: first byte of the value, after '=' and blanks
    LineKind kind = LineKind::Other;
    QString name;  // section or key name, folded
};

// '=', blanks and line breaks are bytes below 0x40, which no multi-byte
// character of UTF-8 or GBK/GB18030 contains: splitting the raw bytes at
// them is safe. '[' and ']' can be the second byte of a GBK character, so
// section headers and comments are recognised in the decoded text.
std::vector<ProfileLine> splitLines(const QByteArray &bytes, Encoding encoding)
{
    QStringDecoder decoder = decoderFor(encoding);
    std::vector<ProfileLine> lines;
    qsizetype pos = bytes.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
    while (pos < bytes.size()) {
        ProfileLine line;
        line.begin = pos;
        const qsizetype lf = bytes.indexOf('\n', pos);
        if (lf < 0) {
            line.end = line.next = bytes.size();
        } else {
            line.next = lf + 1;
            line.end = (lf > pos && bytes[lf - 1] == '\r') ? lf - 1 : lf;
        }
        pos = line.next;

        const QByteArrayView raw = QByteArrayView(bytes).sliced(line.begin, line.end - line.begin);
        const QString text = trimmedBlanks(decodeLine(decoder, raw));
        if (text.startsWith(u';')) {
            // comment
        } else if (text.startsWith(u'[')) {
            const qsizetype close = text.indexOf(u']');
            line.kind = LineKind::Section;
            line.name =
                foldedName(QStringView(text).sliced(1, (close < 0 ? text.size() : close) - 1));
        } else if (const qsizetype eq = raw.indexOf('='); eq >= 0) {
            line.kind = LineKind::Key;
            line.name = foldedName(decodeLine(decoder, raw.first(eq)));
            line.valueBegin = line.begin + eq + 1;
            while (line.valueBegin < line.end &&
                   (bytes[line.valueBegin] == ' ' || bytes[line.valueBegin] == '\t'))
                ++line.valueBegin;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

struct KeyLookup {
    const ProfileLine *section = nullptr;  // the section's header line
    const ProfileLine *key = nullptr;      // the key's line
    const ProfileLine *lastKey = nullptr;  // last key line of the section, else its header
};

KeyLookup findKey(const std::vector<ProfileLine> &lines, const QString &section, const QString &key)
{
    const QString wantedSection = foldedName(section);
    const QString wantedKey = foldedName(key);
    KeyLookup found;
    for (const ProfileLine &line : lines) {
        if (line.kind == LineKind::Section) {
            if (found.section) break;  // the section has ended
            if (line.name == wantedSection) found.section = found.lastKey = &line;
        } else if (found.section && line.kind == LineKind::Key) {
            found.lastKey = &line;
            if (!found.key && line.name == wantedKey) found.key = &line;
        }
    }
    return found;
}

bool holdsLineBreak(const QString &s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

}  // namespace

QString readProfileString(const QString &path, const QString &section, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    const std::optional<QStringConverter::Encoding> utf16 = utf16Of(bytes);
    if (utf16) bytes = utf8FromUtf16(bytes, *utf16);
    const Encoding encoding = utf16 ? Encoding::Utf8 : encodingOf(bytes);
    const std::vector<ProfileLine> lines = splitLines(bytes, encoding);
    const KeyLookup found = findKey(lines, section, key);
    if (!found.key) return {};
    QStringDecoder decoder = decoderFor(encoding);
    const QString value =
        decodeLine(decoder, QByteArrayView(bytes).sliced(found.key->valueBegin,
                                                         found.key->end - found.key->valueBegin));
    return trimmedBlanks(value);
}

bool writeProfileString(const QString &path, const QString &section, const QString &key,
                        const QString &value)
{
    if (trimmedBlanks(section).isEmpty() || trimmedBlanks(key).isEmpty()) return false;
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value)) return false;
    if (key.contains(u'=') || section.contains(u']')) return false;

    QByteArray bytes;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) return false;
        bytes = existing.readAll();
        if (existing.error() != QFileDevice::NoError) return false;
        existing.close();
    }
    const std::optional<QStringConverter::Encoding> utf16 = utf16Of(bytes);
    const QByteArray original = bytes;
    if (utf16) bytes = utf8FromUtf16(bytes, *utf16);

    const Encoding encoding = utf16 ? Encoding::Utf8 : encodingOf(bytes);
    const QByteArray lineEnd = lineEndOf(bytes);
    QStringEncoder encoder = encoderFor(encoding);
    const QByteArray encodedValue = encoder(value);
    const QByteArray encodedKey = encoder(trimmedBlanks(key));

    const std::vector<ProfileLine> lines = splitLines(bytes, encoding);
    const KeyLookup found = findKey(lines, section, key);
    QByteArray updated;
    if (found.key) {
        // Same line: the text up to the value stays, the value and any
        // blanks after it are replaced, the line end stays.
        updated = bytes.first(found.key->valueBegin) + encodedValue + bytes.sliced(found.key->end);
    } else if (found.section) {
        const ProfileLine &after = *found.lastKey;
        QByteArray insert;
        if (after.end == after.next) insert += lineEnd;  // last line had no line end
        insert += encodedKey + '=' + encodedValue + lineEnd;
        updated = bytes;
        updated.insert(after.next, insert);
    } else {
        updated = bytes;
        if (!updated.isEmpty() && !updated.endsWith('\n')) updated += lineEnd;
        const QByteArray encodedSection = encoder(trimmedBlanks(section));
        updated += '[' + encodedSection + ']' + lineEnd;
        updated += encodedKey + '=' + encodedValue + lineEnd;
    }

    if (updated == bytes && existing.exists()) return true;
    if (utf16) {
        QStringEncoder toUtf16(*utf16, QStringConverter::Flag::Stateless);
        updated = original.first(2) + QByteArray(toUtf16(QString::fromUtf8(updated)));
    }

    // The whole new file is written beside the old one and replaces it only
    // when every byte is on disk; on any failure (a full disk, a folder that
    // refuses new files) the old file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(updated) != updated.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
