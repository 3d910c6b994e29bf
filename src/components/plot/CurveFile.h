#pragma once

#include <QString>

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Curve files: the points of one chart channel as text, one point a line,
// "x<TAB>y" with each number in its shortest text that reads back to the same
// double (so a saved curve loads back bit for bit). x is the time in seconds
// since 1970-01-01 UTC. Lines end in LF when written; CR LF is accepted when
// read. A file with no lines is an empty curve.

struct CurvePoint {
    double x = 0;
    double y = 0;
};

enum class CurveFileStatus {
    Ok,
    Missing,     ///< no file at the path
    Unreadable,  ///< the file exists but cannot be opened or read
    Malformed,   ///< a line is not two numbers separated by a tab
};

struct CurveFileContent {
    CurveFileStatus status = CurveFileStatus::Ok;
    std::vector<CurvePoint> points;  ///< empty unless status is Ok
    int badLine = 0;                 ///< Malformed: the first bad line, counted from 1
};

/// Appends "x<TAB>y\n" to @p out.
void appendCurveLine(std::string &out, double x, double y);

/// Reads curve text. Every non-empty line must be a point: one bad line makes
/// the whole text Malformed (a file that is not a curve file loads nothing
/// rather than part of itself). Blank lines are passed over.
CurveFileContent parseCurveText(std::string_view text);

/// Writes @p text to @p path through a temporary file that replaces the old
/// one only when everything was written; false when anything failed.
bool writeCurveText(const QString &path, std::string_view text);

/// Writes @p points as a curve file; false when the file cannot be written.
bool writeCurveFile(const QString &path, std::span<const CurvePoint> points);

/// Reads the curve file at @p path.
CurveFileContent readCurveFile(const QString &path);
