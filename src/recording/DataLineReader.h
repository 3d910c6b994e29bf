#pragma once

#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

class QIODevice;

/// Reads a data file line by line: each line without its line end, and
/// whether it is a frame line (begins with "FFFE"). Shared by the replay,
/// the statistics list and the converter, which all stop at the first line
/// that is not a frame.
///
/// CR LF, LF and CR alone all end a line. A line longer than
/// kMaxDataLineLength is one line that is not a frame (its text cut to that
/// length); the lines after it are read as they are.
class DataLineReader {
public:
    enum class Status {
        Frame,      ///< a line beginning with "FFFE"
        NotAFrame,  ///< any other line
        End,        ///< no more lines
        ReadFailed,
    };
    struct Line {
        Status status = Status::End;
        std::string_view text;  ///< valid until the next call of next()
    };

    explicit DataLineReader(QIODevice &file);
    Line next();

private:
    bool fill();

    QIODevice &m_file;
    std::vector<char> m_buffer;
    qsizetype m_begin = 0;  // first unread byte in m_buffer
    qsizetype m_end = 0;    // end of the bytes read into m_buffer
    bool m_skipLf = false;  // the last line ended with CR: a LF next belongs to it
    bool m_failed = false;
    std::string m_line;  // a line that spans two reads
};

/// Longest line kept; a data file's frame lines hold 56 characters.
inline constexpr qsizetype kMaxDataLineLength = 1 << 16;
