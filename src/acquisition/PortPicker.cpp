#include "acquisition/PortPicker.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSerialPortInfo>
#include <QStyle>

namespace {

class SystemPorts : public PortEnumerator {
public:
    std::vector<PortDescription> ports() const override
    {
        std::vector<PortDescription> list;
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            list.push_back({info.systemLocation(), info.description()});
        return list;
    }
};

}  // namespace

const PortEnumerator &systemPortEnumerator()
{
    static const SystemPorts ports;
    return ports;
}

PortPicker::PortPicker(QLineEdit *box, const PortEnumerator *ports)
    : QObject(box), m_box(box), m_ports(ports ? ports : &systemPortEnumerator())
{
    setObjectName(QStringLiteral("串口列表"));
    m_menu = new QMenu(box);
    m_menu->setObjectName(QStringLiteral("菜单_串口列表"));
    connect(m_menu, &QMenu::aboutToShow, this, &PortPicker::refresh);
    m_arrow = box->addAction(QApplication::style()->standardIcon(QStyle::SP_ArrowDown),
                             QLineEdit::TrailingPosition);
    m_arrow->setObjectName(QStringLiteral("按钮_串口列表"));
    m_arrow->setToolTip(QStringLiteral("选择系统中的串口"));
    connect(m_arrow, &QAction::triggered, this,
            [this] { m_menu->popup(m_box->mapToGlobal(QPoint(0, m_box->height()))); });
}

void PortPicker::refresh()
{
    m_menu->clear();
    for (const PortListEntry &entry : portListEntries(m_ports->ports())) {
        QAction *item = m_menu->addAction(entry.text);
        item->setEnabled(!entry.device.isEmpty());
        connect(item, &QAction::triggered, this, [this, device = entry.device] {
            m_box->setText(device);
            m_box->setFocus();
        });
    }
}
