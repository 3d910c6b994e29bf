#pragma once

#include <QString>

// Our reader and writer of Windows-style initialisation files ("[section]"
// lines followed by "key=value" lines), as setup.ini is written.
//
// Section and key names match without regard to ASCII case; blanks around
// names and values are passed over; lines starting with ';' are comments.
// When a section or key occurs twice, the first one counts.
//
// Encoding is decided per file: a file with a UTF-16 byte order mark is
// UTF-16 (either byte order); a file that starts with a UTF-8 byte order
// mark, or most of whose non-ASCII lines are valid UTF-8, is UTF-8; any other
// file is read in the legacy code page of older copies of the program: GBK
// (decoded as its superset GB18030) on Linux, the ANSI code page on Windows.
// A file holding only ASCII, and a new file, take the platform's own
// encoding: UTF-8 on Linux, the ANSI code page on Windows. A file is always
// written in the encoding it was read in.

/// The value of @p key in @p section of the file at @p path, as written
/// (without the blanks around it). Empty when the file, the section or the
/// key is missing.
QString readProfileString(const QString &path, const QString &section, const QString &key);

/// Writes one key and keeps every other byte of the file: an existing key
/// gets the new value on its own line; a missing key is added after the
/// last key line of its section; a missing section is added at the end of
/// the file. The new text is written in the file's own encoding (a GBK file
/// stays GBK) and added lines take the file's own line ending (CR LF when
/// the file has any, else LF; a new file, or one without any line break:
/// CR LF on Windows, LF elsewhere).
/// The file is created when missing. The whole new file is written beside
/// the old one, which it replaces only once every byte is on disk: a failed
/// write (a full disk, a folder that refuses new files) leaves the old file
/// as it was.
///
/// False when the file cannot be read or written (nothing changed), or when a name is empty
/// or a name or the value holds a line break (which would break the file).
bool writeProfileString(const QString &path, const QString &section, const QString &key,
                        const QString &value);
