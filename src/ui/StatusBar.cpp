#include "ui/StatusBar.h"

#include <QLabel>

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    const int widths[PartCount] = {120, 90, 120, 0};
    for (int i = 0; i < PartCount; ++i) {
        m_parts[i] = new QLabel(this);
        m_parts[i]->setObjectName(QStringLiteral("状态条1_%1").arg(i));
        if (widths[i] > 0) m_parts[i]->setMinimumWidth(widths[i]);
        addPermanentWidget(m_parts[i], widths[i] > 0 ? 0 : 1);
    }
}

void StatusBar::setPart(int index, const QString &text, const QString &toolTip)
{
    m_parts[index]->setText(text);
    m_parts[index]->setToolTip(toolTip);
}

QString StatusBar::part(int index) const
{
    return m_parts[index]->text();
}

QString StatusBar::partToolTip(int index) const
{
    return m_parts[index]->toolTip();
}
