#include "components/plot/CurveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <charconv>

namespace {

// The longest shortest-round-trip text of a double is 24 characters
// ("-2.2250738585072014e-308"); room for two of them, a tab and a newline.
constexpr size_t kMaxLineLength = 64;

std::string_view trimmedSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool readDouble(std::string_view s, double &out)
{
    s = trimmedSpaces(s);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

void appendCurveLine(std::string &out, double x, double y)
{
    char buf[kMaxLineLength];
    char *p = std::to_chars(buf, buf + sizeof buf, x).ptr;
    *p++ = '\t';
    p = std::to_chars(p, buf + sizeof buf, y).ptr;
    *p++ = '\n';
    out.append(buf, p);
}

CurveFileContent parseCurveText(std::string_view text)
{
    CurveFileContent content;
    // Every point line holds at least "0\t0"; reserving for the densest text
    // would overshoot, a typical line is about 20 bytes.
    content.points.reserve(text.size() / 20 + 1);
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        ++lineNumber;

        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trimmedSpaces(line).empty()) continue;

        const size_t tab = line.find('\t');
        CurvePoint p;
        if (tab == std::string_view::npos || !readDouble(line.substr(0, tab), p.x) ||
            !readDouble(line.substr(tab + 1), p.y)) {
            content.status = CurveFileStatus::Malformed;
            content.badLine = lineNumber;
            content.points.clear();
            content.points.shrink_to_fit();
            return content;
        }
        content.points.push_back(p);
    }
    return content;
}

bool writeCurveText(const QString &path, std::string_view text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const auto size = static_cast<qint64>(text.size());
    // The flush shows a full disk that the buffered write does not.
    if (file.write(text.data(), size) != size || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeCurveFile(const QString &path, std::span<const CurvePoint> points)
{
    std::string text;
    text.reserve(points.size() * 24);
    for (const CurvePoint &p : points) appendCurveLine(text, p.x, p.y);
    return writeCurveText(path, text);
}

CurveFileContent readCurveFile(const QString &path)
{
    CurveFileContent content;
    QFile file(path);
    if (!file.exists()) {
        content.status = CurveFileStatus::Missing;
        return content;
    }
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        content.status = CurveFileStatus::Unreadable;
        return content;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        content.status = CurveFileStatus::Unreadable;
        return content;
    }
    return parseCurveText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}
