#include "frame/TripReport.h"

#include "common/NumberText.h"
#include "frame/FrameDecoder.h"
#include "frame/FrameText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kDefaultBaud = 1200;
constexpr int kBandWidth = 1000;  // r/min per band above engine off

int bandOf(unsigned engineSpeed)
{
    if (engineSpeed == 0) return 0;
    return std::min<int>(1 + static_cast<int>(engineSpeed / kBandWidth), kEngineSpeedBandCount - 1);
}

QString durationText(double seconds)
{
    if (seconds < 60) return numberText(std::round(seconds * 10) / 10) + QStringLiteral("秒");
    const long long whole = std::llround(seconds);
    const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    QString text;
    if (hours > 0) text += QString::number(hours) + QStringLiteral("小时");
    return text + QString::number(minutes) + QStringLiteral("分") + QString::number(rest) +
           QStringLiteral("秒");
}

QString percentText(double share)
{
    return numberText(roundTo2(share * 100)) + QStringLiteral("%");
}

}  // namespace

double frameSecondsAtBaud(int baud)
{
    return kFrameBytes * 10.0 / (baud > 0 ? baud : kDefaultBaud);
}

void TripReportBuilder::addLine(std::string_view text)
{
    const RawReading raw = decodeFrameRaw(text);
    Sample s;
    s.faultCode = raw.faultCode;
    s.battery = raw.batteryVoltage;
    s.coolant = raw.coolantTemperature;
    s.engineSpeed = raw.engineSpeed;
    s.speed = raw.vehicleSpeed;
    s.distance = raw.distance;
    s.fuel = raw.fuelUsed;
    addFrame(frameFacts(text, raw), s);
}

void TripReportBuilder::addFrame(const FrameFacts &facts, const Sample &sample)
{
    if (m_check.check(facts) == FrameVerdict::Taken) add(sample);
}

void TripReportBuilder::add(const Sample &s)
{
    ++m_frames;
    if (m_frames == 1) {
        m_firstDistance = s.distance;
        m_firstFuel = s.fuel;
    } else if (s.distance < m_lastDistance || s.fuel < m_lastFuel) {
        m_countersReset = true;
    }
    m_lastDistance = s.distance;
    m_lastFuel = s.fuel;
    m_maxSpeed = std::max(m_maxSpeed, s.speed);
    m_speedSum += s.speed;
    if (s.speed == 0 && s.engineSpeed > 0) ++m_idlingFrames;
    // A value its source could not give is no extreme.
    if (!isNotGivenRaw(Field::CoolantTemperature, s.coolant))
        m_maxCoolant = std::max(m_maxCoolant.value_or(0), s.coolant);
    if (!isNotGivenRaw(Field::BatteryVoltage, s.battery))
        m_minBattery = std::min(m_minBattery.value_or(s.battery), s.battery);
    ++m_bandFrames[static_cast<std::size_t>(bandOf(s.engineSpeed))];

    // A fault arrives when the code changes to one (as the fault-code field
    // does); a code that stays is one arrival, and its frames in a row tell
    // a fault that lasted from a code of a single frame.
    if (s.faultCode != m_lastCode) {
        m_currentFault = m_faults.size();
        if (isReportedFault(s.faultCode.view())) {
            const std::string code(s.faultCode.view());
            auto known = std::find_if(m_faults.begin(), m_faults.end(),
                                      [&](const TripFaultAppearance &f) { return f.code == code; });
            if (known == m_faults.end())
                known = m_faults.insert(m_faults.end(), {code, m_frames, 0});
            ++known->arrivals;
            m_currentFault = static_cast<std::size_t>(known - m_faults.begin());
            m_currentRun = 0;
        }
    }
    if (m_currentFault < m_faults.size()) {
        TripFaultAppearance &shown = m_faults[m_currentFault];
        ++shown.frames;
        shown.longestRun = std::max(shown.longestRun, ++m_currentRun);
    }
    m_lastCode = s.faultCode;
}

TripReport TripReportBuilder::report(double frameSeconds) const
{
    TripReport r;
    r.frames = m_frames;
    r.seconds = m_frames * frameSeconds;
    r.faults = m_faults;
    r.linesSkipped = m_check.notWhole();
    r.framesSetAside = m_check.setAside();
    for (int b = 0; b < kEngineSpeedBandCount; ++b)
        r.bandSeconds[static_cast<std::size_t>(b)] =
            m_bandFrames[static_cast<std::size_t>(b)] * frameSeconds;
    if (m_frames == 0) return r;

    // Scale factors are multiplied, as the decoder does, so the texts match
    // the fields'.
    r.distance = (double(m_lastDistance) - double(m_firstDistance)) * 0.1;
    if (isNotGivenRaw(Field::FuelUsed, m_firstFuel) || isNotGivenRaw(Field::FuelUsed, m_lastFuel))
        r.fuel.reset();
    else
        r.fuel = (double(m_lastFuel) - double(m_firstFuel)) * 0.01;
    r.countersReset = m_countersReset;
    if (r.distance > 0 && r.fuel) r.averageConsumption = *r.fuel / r.distance * 100.0;
    r.maxSpeed = static_cast<int>(m_maxSpeed);
    r.averageSpeed = double(m_speedSum) / double(m_frames);
    r.idlingShare = double(m_idlingFrames) / double(m_frames);
    if (m_maxCoolant) r.maxCoolant = *m_maxCoolant * 0.1;
    if (m_minBattery) r.minBattery = *m_minBattery * 0.001;
    return r;
}

const std::array<QString, kEngineSpeedBandCount> &engineSpeedBandNames()
{
    static const std::array<QString, kEngineSpeedBandCount> names{
        QStringLiteral("熄火"),      QStringLiteral("1-999"),     QStringLiteral("1000-1999"),
        QStringLiteral("2000-2999"), QStringLiteral("3000-3999"), QStringLiteral("4000-4999"),
        QStringLiteral("5000以上")};
    return names;
}

std::vector<std::pair<QString, QString>> tripReportItems(const TripReport &r)
{
    std::vector<std::pair<QString, QString>> items;
    const auto item = [&items](const char16_t *name, const QString &value) {
        items.emplace_back(QString::fromUtf16(name), value);
    };
    item(u"帧数", QString::number(r.frames));
    if (!r.incompleteNote.isEmpty())
        item(u"未读完", r.incompleteNote + QStringLiteral("，报告只含已读入的行"));
    if (r.linesSkipped > 0)
        item(u"跳过的行",
             QStringLiteral("%1 行不是完整的帧（如被截断的末行），未计入").arg(r.linesSkipped));
    if (r.framesSetAside > 0)
        item(u"剔除的帧",
             QStringLiteral("%1 帧不可能为真（时钟超过24:00、计数跳变或含第二个帧头），未计入")
                 .arg(r.framesSetAside));
    item(u"时长", durationText(r.seconds));
    const bool any = r.frames > 0;
    const QString none = QStringLiteral("无");
    // Counters and extremes as the fields show them; averages to 2 decimals.
    const auto value = [&](double v, const QString &unit) {
        return any ? numberText(v) + unit : none;
    };
    const auto average = [&](double v, const QString &unit) {
        return any ? numberText(roundTo2(v)) + unit : none;
    };
    item(u"里程", value(r.distance, QStringLiteral(" 公里")));
    const auto given = [&](const std::optional<double> &v, const QString &unit) {
        return v ? value(*v, unit) : none;
    };
    item(u"油量", given(r.fuel, QStringLiteral(" 升")));
    item(u"平均油耗", r.averageConsumption ? numberText(roundTo2(*r.averageConsumption)) +
                                                 QStringLiteral(" 升/百公里")
                      : r.fuel ? QStringLiteral("无（里程不足）")
                               : none);
    if (r.countersReset)
        item(u"注意", QStringLiteral("行车电脑的计数在途中清零过，里程和油量为末值减首值"));
    item(u"最高车速", value(r.maxSpeed, QStringLiteral(" 公里/小时")));
    item(u"平均车速", average(r.averageSpeed, QStringLiteral(" 公里/小时")));
    item(u"停车怠速时间", any ? percentText(r.idlingShare) : none);
    item(u"最高水温", given(r.maxCoolant, QStringLiteral(" 度")));
    item(u"最低电瓶电压", given(r.minBattery, QStringLiteral(" V")));

    // Faults that lasted, with how long; codes of a single frame apart, as a
    // disturbed line makes them.
    QStringList faults, glitches;
    const double frameSeconds = r.frames > 0 ? r.seconds / double(r.frames) : 0;
    for (const TripFaultAppearance &f : r.faults) {
        const QString code = QString::fromStdString(f.code);
        if (f.persisted())
            faults << QStringLiteral("%1（第%2帧首次出现，共%3次，持续%4）")
                          .arg(code)
                          .arg(f.firstFrame)
                          .arg(f.arrivals)
                          .arg(durationText(double(f.frames) * frameSeconds));
        else
            glitches << QStringLiteral("%1（第%2帧）").arg(code).arg(f.firstFrame);
    }
    item(u"故障码", faults.isEmpty() ? none : faults.join(QStringLiteral("；")));
    if (!glitches.isEmpty())
        item(u"单帧故障码",
             QStringLiteral("%1个，各只出现一帧，多为线路干扰：").arg(glitches.size()) +
                 glitches.join(QStringLiteral("；")));

    const auto &bands = engineSpeedBandNames();
    for (int b = 0; b < kEngineSpeedBandCount; ++b) {
        const double seconds = r.bandSeconds[static_cast<std::size_t>(b)];
        const QString name = b == 0 ? QStringLiteral("转速 熄火")
                                    : QStringLiteral("转速 ") + bands[static_cast<std::size_t>(b)] +
                                          QStringLiteral(" 转/分");
        items.emplace_back(name, any ? durationText(seconds) + QStringLiteral("（") +
                                           percentText(seconds / r.seconds) + QStringLiteral("）")
                                     : none);
    }
    return items;
}

QString tripReportText(const TripReport &report)
{
    QString text = QStringLiteral("行程报告\n");
    for (const auto &[name, value] : tripReportItems(report))
        text += name + QStringLiteral("：") + value + u'\n';
    return text;
}
