#include "components/SoundPlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

SoundPlayer::SoundPlayer(QObject *parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play(const QString &path)
{
    ++m_requestCount;
    m_lastPath = path;
    emit playRequested(path);

    if (!QFileInfo(path).isFile()) return;
    if (QMediaDevices::defaultAudioOutput().isNull()) return;

    if (!m_effect) m_effect = new QSoundEffect(this);
    const QUrl source = QUrl::fromLocalFile(path);
    // A source that failed to load is loaded afresh (the file may have been
    // mended since); QSoundEffect ignores setting the source it already has.
    if (m_effect->source() != source || m_effect->status() == QSoundEffect::Error) {
        m_effect->setSource(QUrl());
        m_effect->setSource(source);
    }
    m_effect->stop();
    m_effect->setLoopCount(1);
    m_effect->play();  // plays once loading has finished
}
