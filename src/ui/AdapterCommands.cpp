// Reading an OBD-II adapter: the source chosen in the settings, and the
// fault codes of a car read and cleared through the adapter (the menu
// entries, the confirmation before clearing, the listing in the fault
// page's grid).
#include "acquisition/SerialReception.h"
#include "components/DialogService.h"
#include "components/MessageCatalogue.h"
#include "components/PortSettings.h"
#include "faults/FaultLookup.h"
#include "settings/SetupIni.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>

void MainWindow::connectVehicleCodes()
{
    connect(m_menus.读取车辆故障码, &QAction::triggered, this, [this] {
        if (!m_reception->readFaultCodes()) m_dialogs.showMessage(messageBox(Msg::AdapterNeeded));
    });
    connect(m_menus.清除车辆故障码, &QAction::triggered, this, [this] {
        if (!m_reception->talkingToAdapter()) {
            m_dialogs.showMessage(messageBox(Msg::AdapterNeeded));
            return;
        }
        // Clearing also resets the car's readiness monitors: asked first.
        if (m_dialogs.showMessage(messageBox(Msg::ConfirmClearVehicleCodes)) != MessageAnswer::Yes)
            return;
        if (!m_reception->clearFaultCodes()) m_dialogs.showMessage(messageBox(Msg::AdapterNeeded));
    });
    connect(m_reception, &SerialReception::vehicleIdRead, this,
            [this](const QString &vin) { m_vehicleId = vin; });
    connect(m_reception, &SerialReception::faultCodesRead, this,
            [this](const QStringList &stored, const QStringList &pending, bool ok) {
                // A failed read is said, never shown as a car without codes.
                if (!ok) {
                    m_dialogs.showMessage(messageBox(Msg::VehicleCodesNotRead));
                    return;
                }
                selectCommandPage(kCommandFaultPage, true);
                m_faults->showVehicleCodes(stored, pending, m_vehicleId);
            });
    connect(m_reception, &SerialReception::faultCodesCleared, this, [this](bool ok) {
        m_dialogs.showMessage(
            messageBox(ok ? Msg::VehicleCodesCleared : Msg::VehicleCodesNotCleared));
        // What the car holds now, after the clear or in spite of it.
        if (ok) m_reception->readFaultCodes();
    });
}

void MainWindow::applySourceChoice(bool forceAdapter)
{
    const SourceChoice choice = readSourceChoice(m_files.programFolder);
    const bool adapter = forceAdapter || choice.adapter;
    m_reception->setSource(adapter ? ReceptionSource::Adapter : ReceptionSource::TripComputer,
                           choice.adapterBaud);
    // The serial page's rate is the trip computer's (a replay times its
    // frames by it too): while an adapter is read it does not apply, and the
    // box says where the adapter's rate is chosen instead of offering a rate
    // that is not in use.
    m_c.组合框_波特率->setEnabled(!adapter);
    m_c.组合框_波特率->setToolTip(
        adapter ? QStringLiteral("从OBD-II适配器接收时不用此波特率；适配器的波特率（现为%1）"
                                 "在“功能”菜单的“参数设置”中选择")
                      .arg(choice.adapterBaud == 0 ? kAutomaticBaudText.toString()
                                                   : QString::number(choice.adapterBaud))
                : QString());
}
