#pragma once

#include "recording/DataLineReader.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <string_view>

class DialogService;
class StatusBar;
struct MainWindowControls;
struct SharedState;

/// Reads the open data file (state.historyFileHandle) line by line for the
/// history replay and the statistics list, with the steps both share: the
/// progress bar (maximum the file length / 58, position the lines read), the
/// status texts, the annotation timer, the "FFFE" test with the "无效文件"
/// message, and the end steps (save and port buttons enabled, file closed,
/// timer stopped). Lines are read in slices of a few milliseconds between
/// which the event loop runs, so the window answers while a long file is read.
class DataFileReading : public QObject {
    Q_OBJECT

public:
    struct Handlers {
        /// Asked before each line; false ends the reading there.
        std::function<bool()> goOn;
        /// A line that begins with "FFFE", without its line end.
        std::function<void(std::string_view line)> line;
        /// After each slice, before the "无效文件" message and at the end.
        std::function<void()> sliceEnded;
        /// After the end steps.
        std::function<void()> finished;
    };

    DataFileReading(SharedState &state, MainWindowControls &controls, StatusBar &statusBar,
                    DialogService &dialogs, QObject *parent = nullptr);

    /// Starts reading the file just opened, @p length bytes long.
    void start(qint64 length, Handlers handlers);
    bool isRunning() const { return m_slice.isActive(); }

private:
    void readSlice();
    void endSlice();
    void finish();

    SharedState &m_state;
    MainWindowControls &m_c;
    StatusBar &m_statusBar;
    DialogService &m_dialogs;
    Handlers m_handlers;
    std::optional<DataLineReader> m_lines;  // over the open data file while reading
    QTimer m_slice;
    int m_linesRead = 0;
};
