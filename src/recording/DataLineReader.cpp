#include "recording/DataLineReader.h"

#include "acquisition/FrameText.h"

#include <QIODevice>

namespace {
// Longer lines come in pieces of this size; none of them is a frame line
// past the first, so a damaged file still ends at its first bad line.
constexpr qint64 kMaxLine = 1 << 16;
}  // namespace

DataLineReader::DataLineReader(QIODevice &file) : m_file(file), m_buffer(kMaxLine) {}

DataLineReader::Line DataLineReader::next()
{
    if (m_file.atEnd()) return {Status::End, {}};
    const qint64 read = m_file.readLine(m_buffer.data(), kMaxLine);
    if (read < 0) return {Status::ReadFailed, {}};
    std::string_view text(m_buffer.data(), static_cast<std::size_t>(read));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return {text.starts_with(kFrameStartText) ? Status::Frame : Status::NotAFrame, text};
}
