#include "help/AboutWindow.h"

#include "components/WindowPlacement.h"
#include "help/AboutPicture.h"

#include <QLabel>
#include <QPixmap>

AboutWindow::AboutWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("关于"));
    setModal(true);
    setGeometry(50, 50, 232, 215);
    setFixedSize(232, 215);
    centreOverParent(this);

    // A sunken one-pixel frame around the 214 × 125 picture.
    图片框1 = new QLabel(this);
    图片框1->setObjectName(QStringLiteral("图片框1"));
    图片框1->setGeometry(7, 52, 216, 128);
    图片框1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    图片框1->setLineWidth(1);
    图片框1->setAlignment(Qt::AlignCenter);

    showAbout();
}

void AboutWindow::showAbout()
{
    图片框1->setPixmap(QPixmap::fromImage(aboutPicture()));
}

void openAboutWindow(QWidget *parent)
{
    AboutWindow window(parent);
    window.exec();
}
