#include "ui/MainWindow.h"

#include "app/SharedState.h"
#include "components/DialogService.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>

MainWindow::MainWindow(SharedState &state, DialogService &dialogs, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Ordavia"));
    setGeometry(50, 50, 640, 480);

    m_serialPort = new QSerialPort(this);
    m_serialPort->setObjectName(QStringLiteral("串口_接收"));
}

MainWindow::~MainWindow()
{
    // Each step runs whatever an earlier one found; none reports anything.
    m_serialPort->close();
    if (m_state.historyFileHandle) m_state.historyFileHandle->close();
}

bool MainWindow::confirmClose()
{
    const MessageAnswer answer = m_dialogs.showMessage(
        {QStringLiteral("您确定离开吗？"), QStringLiteral("提示"), MessageButtons::YesNo,
         MessageIcon::Question});
    return answer == MessageAnswer::Yes;
}

void MainWindow::endProgram()
{
    // exit(), not quit(): quit() would send close events and ask the question.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}
