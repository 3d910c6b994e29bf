#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

/// Plays a WAV file once (Qt Multimedia's QSoundEffect). The program holds
/// one player, shared by the settings window and the fault-code alert. A
/// missing file or the lack of an audio device means silence, never an error.
/// Every request is counted and announced, so tests see what was asked
/// without needing audio.
class SoundPlayer : public QObject {
    Q_OBJECT

public:
    explicit SoundPlayer(QObject *parent = nullptr);
    ~SoundPlayer() override;

    /// Starts playing @p path once; a sound still playing is cut off.
    void play(const QString &path);

    int requestCount() const { return m_requestCount; }
    QString lastRequestedPath() const { return m_lastPath; }

signals:
    /// Emitted for every play request, before anything is loaded.
    void playRequested(const QString &path);

private:
    QSoundEffect *m_effect = nullptr;  // made on the first sound that exists
    int m_requestCount = 0;
    QString m_lastPath;
};
