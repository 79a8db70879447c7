#include "flipbook/turnsound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>

namespace tonquil {

namespace {

// The longest sound kept: the start of a longer file.
constexpr qint64 maxSoundMs = 10000;
// More than the longest sound kept needs, even at the highest bit rate.
constexpr qint64 maxFileBytes = 4 << 20;

} // namespace

TurnSound::TurnSound(const QString &file, QObject *parent)
    : QObject(parent)
    , m_file(file)
{
}

TurnSound::~TurnSound()
{
    // The device reads the samples until it stops: it goes before they do.
    delete m_sink;
}

void TurnSound::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_clip = decodeMp3(file.read(maxFileBytes), maxSoundMs);
    if (m_clip.isEmpty())
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(m_clip.sampleRate);
    format.setChannelCount(m_clip.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    m_samples.setBuffer(&m_clip.samples);
    if (!m_samples.open(QIODevice::ReadOnly))
        return;
    m_sink = new QAudioSink(device, format, this);
}

void TurnSound::play()
{
    if (!m_on)
        return;
    Q_EMIT played();
    prepare();
    if (!m_sink)
        return;
    m_sink->stop();
    m_samples.seek(0);
    m_sink->start(&m_samples);
}

} // namespace tonquil
