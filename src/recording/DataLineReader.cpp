#include "recording/DataLineReader.h"

#include "acquisition/FrameText.h"

#include <QIODevice>

#include <algorithm>

namespace {
constexpr qsizetype kReadSize = 1 << 16;
}  // namespace

DataLineReader::DataLineReader(QIODevice &file) : m_file(file), m_buffer(kReadSize) {}

// Reads the next piece of the file into the buffer; false at the end or on
// a read error.
bool DataLineReader::fill()
{
    m_begin = m_end = 0;
    const qint64 read = m_file.read(m_buffer.data(), kReadSize);
    if (read < 0) m_failed = true;
    if (read <= 0) return false;
    m_end = read;
    return true;
}

DataLineReader::Line DataLineReader::next()
{
    m_line.clear();
    bool tooLong = false;
    bool any = false;
    std::string_view text;
    for (;;) {
        if (m_begin == m_end && !fill()) {
            if (m_failed) return {Status::ReadFailed, {}};
            if (!any) return {Status::End, {}};
            text = m_line;
            break;
        }
        if (m_skipLf) {
            m_skipLf = false;
            if (m_buffer[m_begin] == '\n' && ++m_begin == m_end) continue;
        }
        const char *begin = m_buffer.data() + m_begin;
        const char *end = m_buffer.data() + m_end;
        const char *stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        any = true;
        const qsizetype length = stop - begin;
        const bool lineEnds = stop != end;
        if (lineEnds && m_line.empty() && length <= kMaxDataLineLength) {
            // The whole line lies in the buffer: handed out in place.
            text = std::string_view(begin, std::size_t(length));
        } else {
            const qsizetype room = kMaxDataLineLength - qsizetype(m_line.size());
            m_line.append(begin, std::size_t(std::min(room, length)));
            tooLong = tooLong || length > room;
            text = m_line;
        }
        m_begin += length;
        if (lineEnds) {
            m_skipLf = m_buffer[m_begin] == '\r';
            ++m_begin;
            break;
        }
    }
    const bool frame = !tooLong && text.starts_with(kFrameStartText);
    return {frame ? Status::Frame : Status::NotAFrame, text};
}
