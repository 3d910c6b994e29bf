#pragma once

#include <QtGlobal>

#include <string_view>
#include <vector>

class QIODevice;

/// Reads a data file line by line: each line without its line end, and
/// whether it is a frame line (begins with "FFFE"). Shared by the replay,
/// the statistics list and the converter, which all stop at the first line
/// that is not a frame.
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
    QIODevice &m_file;
    std::vector<char> m_buffer;
};
